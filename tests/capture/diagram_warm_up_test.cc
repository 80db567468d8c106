// When the pages a kept browser makes ready are warmed by drawing a diagram: only after a
// document with diagrams, when the viewer paused before the last picture, until enough plain
// documents came, never without Mermaid; and the staged warm-up page goes with its owner.

#include "capture/devtools/diagram_warm_up.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/scratch_folder.h"

namespace ondrel::devtools {
namespace {

using namespace std::chrono_literals;
using Clock = DiagramWarmUp::Clock;

const DrawingAssets kAllAssets{"file:///opt/viewer/ondrel-assets/", true, true, true};

// Plays pictures against a warm-up on a clock of its own. A test's scratch folder, where the
// warm-up page is staged, outlives it.
struct Viewer {
  explicit Viewer(std::optional<DrawingAssets> assets = kAllAssets) : warmUp(std::move(assets)) {}

  // A picture after `pause` that shows a page with or without diagrams.
  void shows(bool hadDiagrams, Clock::duration pause) {
    now += pause;
    warmUp.pictureStarts(now);
    warmUp.notePage(hadDiagrams);
    now += 200ms;
    warmUp.pictureEnds(now);
  }

  DiagramWarmUp warmUp;
  Clock::time_point now = Clock::now();
};

std::filesystem::path pathOf(const std::string& fileUrl) {
  EXPECT_TRUE(fileUrl.starts_with("file://")) << fileUrl;
  std::string path = fileUrl.substr(7);
  if (path.size() > 2 && path[2] == ':') path.erase(0, 1);  // "/C:/..." on Windows
  return std::filesystem::path(path);
}

std::string textOf(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(DiagramWarmUpTest, WarmsOnlyAfterADiagramThatCameAfterAPause) {
  const test::ScratchFolder scratch;
  Viewer viewer;
  viewer.shows(false, 5s);
  EXPECT_FALSE(viewer.warmUp.pageUrl()) << "no diagram yet";
  viewer.shows(true, 10ms);
  EXPECT_FALSE(viewer.warmUp.pageUrl()) << "back to back";
  viewer.shows(true, DiagramWarmUp::kPause);
  const std::optional<std::string> url = viewer.warmUp.pageUrl();
  ASSERT_TRUE(url);
  const std::string page = textOf(pathOf(*url));
  EXPECT_NE(page.find("<script src=\"file:///opt/viewer/ondrel-assets/mermaid/mermaid.min.js\">"),
            std::string::npos);
  EXPECT_NE(page.find("graph TD"), std::string::npos);
  EXPECT_NE(page.find("window.ondrelDrawing"), std::string::npos);

  // A document that had none keeps it warm; pictures that come back to back do not.
  viewer.shows(false, 2s);
  EXPECT_EQ(viewer.warmUp.pageUrl(), url);
  viewer.shows(false, 50ms);
  EXPECT_FALSE(viewer.warmUp.pageUrl());
}

TEST(DiagramWarmUpTest, CoolsAfterEnoughPlainDocumentsInARow) {
  const test::ScratchFolder scratch;
  Viewer viewer;
  viewer.shows(true, 2s);
  for (int plain = 1; plain < DiagramWarmUp::kPlainPicturesToCool; ++plain) {
    viewer.shows(false, 2s);
    EXPECT_TRUE(viewer.warmUp.pageUrl()) << plain;
  }
  viewer.shows(false, 2s);
  EXPECT_FALSE(viewer.warmUp.pageUrl());
  viewer.shows(true, 2s);
  EXPECT_TRUE(viewer.warmUp.pageUrl());
}

TEST(DiagramWarmUpTest, NeverWarmsWithoutMermaid) {
  const test::ScratchFolder scratch;
  DrawingAssets noMermaid = kAllAssets;
  noMermaid.mermaid = false;
  for (const std::optional<DrawingAssets>& assets :
       {std::optional(noMermaid), std::optional<DrawingAssets>()}) {
    Viewer viewer(assets);
    viewer.shows(true, 2s);
    viewer.shows(true, 2s);
    EXPECT_FALSE(viewer.warmUp.pageUrl());
  }
}

TEST(DiagramWarmUpTest, TheWarmUpPageGoesWithItsOwner) {
  const test::ScratchFolder scratch;
  std::filesystem::path page;
  {
    Viewer viewer;
    viewer.shows(true, 0s);
    viewer.shows(true, 2s);
    const std::optional<std::string> url = viewer.warmUp.pageUrl();
    ASSERT_TRUE(url);
    page = pathOf(*url);
    EXPECT_TRUE(std::filesystem::is_regular_file(page));
    // Staged once, however many diagrams come.
    viewer.shows(true, 2s);
    EXPECT_EQ(viewer.warmUp.pageUrl(), url);
  }
  EXPECT_FALSE(std::filesystem::exists(page));
}

}  // namespace
}  // namespace ondrel::devtools
