#ifndef ONDREL_CAPTURE_DEVTOOLS_DIAGRAM_WARM_UP_H_
#define ONDREL_CAPTURE_DEVTOOLS_DIAGRAM_WARM_UP_H_

#include <chrono>
#include <mutex>
#include <optional>
#include <string>

#include "capture/staging/capture_file.h"
#include "capture/staging/drawing_assets.h"

namespace ondrel::devtools {

// Whether the pages a kept browser makes ready start at a page that draws a
// diagram (docs/diagram-warm-up.md). A fresh renderer spends most of a
// diagram's picture compiling Mermaid; one that has drawn a diagram draws the
// next in a fraction of that time.
//
// Warming takes the browser a diagram's work between two pictures, so it is
// done only when it pays: while documents with diagrams keep coming (from
// one that had them until kPlainPicturesToCool in a row had none) and the
// viewer paused at least kPause before the last picture, as a person looking
// at each does. Pictures that come back to back, as thumbnails do, leave no
// time for it and would only wait for the processor.
class DiagramWarmUp {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr int kPlainPicturesToCool = 8;
  static constexpr std::chrono::milliseconds kPause{1000};

  // `assets` are where the warm-up page loads Mermaid from; none, or none
  // with Mermaid: pages are never warmed.
  explicit DiagramWarmUp(std::optional<DrawingAssets> assets);
  DiagramWarmUp(const DiagramWarmUp&) = delete;
  DiagramWarmUp& operator=(const DiagramWarmUp&) = delete;

  // A picture starts at `now`, and another picture ended at `now`.
  void pictureStarts(Clock::time_point now = Clock::now());
  void pictureEnds(Clock::time_point now = Clock::now());
  // The page shown for a picture had diagrams, or had none.
  void notePage(bool hadDiagrams);

  // The URL a page made ready now is to be opened at: the warm-up page when
  // warming pays, else nothing (a blank page).
  std::optional<std::string> pageUrl() const;

 private:
  // Staged at the first diagram and kept, as pages opened at it may still
  // be loading it.
  void stageLocked();

  const std::optional<DrawingAssets> assets_;
  mutable std::mutex mutex_;
  std::optional<CaptureFile> page_;
  std::string pageUrl_;
  bool staged_ = false;  // tried, whether or not it could be
  int plainPictures_ = kPlainPicturesToCool;
  std::optional<Clock::time_point> lastEnd_;
  bool pausedBeforeLast_ = false;
};

}  // namespace ondrel::devtools

#endif  // ONDREL_CAPTURE_DEVTOOLS_DIAGRAM_WARM_UP_H_
