// Where a browser's pages come from, against a browser played in memory: the commands that open a
// blank page, the contexts made, prepared and disposed of, and the measured page kept for the
// picture that follows.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "capture/devtools/network_block.h"
#include "capture/devtools/page_supply.h"
#include "tests/capture/reactive_channel.h"
#include "tests/support/scratch_folder.h"

namespace ondrel::devtools {
namespace {

using nlohmann::json;
using platform::Deadline;

// Tests PageSupply against PlayedBrowser, a browser scripted over ReactiveChannel that answers
// each command as it is sent. Each test builds a Fixture and drives the supply through open,
// prepareNext, notePage and the laid-out page calls. It then checks the commands sent, their order
// and their parameters, through commands(), sentSince and sentNamed. The played browser numbers
// its contexts, pages and sessions, so the Nth context made is context-N and page N is attached as
// session-N; tests use this to tell which page a lease holds, and kNever lets every call wait
// without a deadline.
const Deadline kNever = Deadline::never();

// A browser that makes the contexts and pages it is asked for: page N is attached as session N.
struct PlayedBrowser {
  // A refused createTarget returns before the page counter moves, so the first page granted after
  // refusals is still page-1.
  bool refusePages = false;
  // What a page says when asked whether the file it was opened at has loaded.
  bool filesLoaded = false;
  // Sent before the answer to the next createTarget: requests of other pages.
  std::vector<json> alsoSent;
  // Both counters are incremented before use, so the first context is context-1 and the first page
  // is page-1.
  int contexts = 0;
  int pages = 0;

  // Answers every command at once: context and page ids come from the counters, a session id from
  // the target's number, Runtime.evaluate with filesLoaded, and anything else with an empty
  // object.
  void operator()(ReactiveChannel& channel, const json& command) {
    const std::string method = command["method"];
    if (method == "Target.createBrowserContext") {
      channel.answer(command, {{"browserContextId", "context-" + std::to_string(++contexts)}});
    } else if (method == "Target.createTarget") {
      createTarget(channel, command);
    } else if (method == "Target.attachToTarget") {
      const std::string target = command["params"]["targetId"];
      // Drops the five letters of "page-", so page-7 is attached as session-7.
      channel.answer(command, {{"sessionId", "session-" + target.substr(5)}});
    } else if (method == "Runtime.evaluate") {
      // The answer has the result.value shape that PageTarget::hasLoadedFile reads, so the
      // supply's loaded check sees filesLoaded.
      channel.answer(command, {{"result", {{"type", "boolean"}, {"value", filesLoaded}}}});
    } else {
      channel.answer(command, json::object());
    }
  }

  void createTarget(ReactiveChannel& channel, const json& command) {
    if (refusePages) {
      // An error answer rather than silence: the supply sees a refusal on a connection that still
      // works.
      channel.queue({{"id", command["id"]}, {"error", {{"message", "refused"}}}});
      return;
    }
    // std::exchange empties alsoSent, so these messages precede only this one answer and later
    // pages come without them.
    for (const json& other : std::exchange(alsoSent, {})) channel.queue(other);
    channel.answer(command, {{"targetId", "page-" + std::to_string(++pages)}});
  }
};

// Members are built in declaration order: channel and browser before the connection, the
// connection before the supply that borrows it, and they are destroyed in reverse.
struct Fixture {
  explicit Fixture(PageSupply::Lifetime lifetime = PageSupply::Lifetime::kManyPages,
                   std::optional<DrawingAssets> diagramAssets = std::nullopt)
      : supply(connection, lifetime, std::move(diagramAssets)) {
    // Set once the supply is built; the lambda captures this, so the fixture must not move while
    // commands flow.
    channel.react = [this](ReactiveChannel& played, const json& command) {
      browser(played, command);
    };
  }

  // The commands sent from the `from`th on.
  std::vector<json> sentSince(std::size_t from) const {
    const std::vector<json> all = channel.commands();
    // The start is clamped to the count, so a `from` of 9 with 4 commands gives an empty list
    // instead of running past the end.
    return {all.begin() + std::ptrdiff_t(std::min(from, all.size())), all.end()};
  }

  std::vector<json> sentNamed(const std::string& method) const {
    std::vector<json> named;
    for (const json& command : channel.commands()) {
      if (command["method"] == method) named.push_back(command);
    }
    return named;
  }

  ReactiveChannel channel;
  PlayedBrowser browser;
  ProtocolConnection connection{channel};
  PageSupply supply;
};

// Only the method names, so whole sequences can be compared in order.
std::vector<std::string> methodsOf(const std::vector<json>& commands) {
  std::vector<std::string> methods;
  for (const json& command : commands) methods.push_back(command["method"]);
  return methods;
}

TEST(PageSupplyTest, OpensEachPageBlankInAContextOfItsOwn) {
  // Nothing is prepared yet, so this open takes four steps: a context, a blank target in it, a
  // flattened attach, and Page.enable on the new session.
  Fixture f;
  const std::optional<PageLease> page = f.supply.open(kNever);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->targetId(), "page-1");
  EXPECT_EQ(page->contextId(), "context-1");
  const std::vector<json> sent = f.channel.commands();
  ASSERT_EQ(methodsOf(sent),
            (std::vector<std::string>{"Target.createBrowserContext", "Target.createTarget",
                                      "Target.attachToTarget", "Page.enable"}));
  EXPECT_EQ(sent[1]["params"], json({{"url", "about:blank"}, {"browserContextId", "context-1"}}));
  EXPECT_EQ(sent[2]["params"], json({{"targetId", "page-1"}, {"flatten", true}}));
  EXPECT_EQ(sent[3]["sessionId"], "session-1");

  // Contexts are never shared: the second open makes context-2 while the first lease is still
  // held.
  const std::optional<PageLease> next = f.supply.open(kNever);
  ASSERT_TRUE(next);
  EXPECT_EQ(next->contextId(), "context-2");
  EXPECT_FALSE(f.connection.broken());
}

TEST(PageSupplyTest, HeldRequestsAreAnsweredWhileAPageOpens) {
  Fixture f;
  // An event from another page's session, queued ahead of the createTarget answer so the supply
  // meets it while it waits to open.
  f.browser.alsoSent = {{{"method", kRequestHeld},
                         {"params", {{"requestId", "r1"}, {"request", {{"url", "http://x/"}}}}},
                         {"sessionId", "session-other"}}};
  ASSERT_TRUE(f.supply.open(kNever));
  std::vector<json> failed = f.sentNamed("Fetch.failRequest");
  ASSERT_EQ(failed.size(), 1u);
  // It is failed once, on the session that sent it.
  EXPECT_EQ(failed[0]["sessionId"], "session-other");
}

TEST(PageSupplyTest, ALeaseThatGoesDisposesOfThePagesContextWithoutWaiting) {
  Fixture f;
  std::optional<PageLease> page = f.supply.open(kNever);
  ASSERT_TRUE(page);
  const std::size_t before = f.channel.commands().size();
  // Answers the connection has not read yet; one more after the reset shows the dispose was sent
  // without waiting for its answer.
  const std::size_t unread = f.channel.unread();

  page.reset();
  std::vector<json> sent = f.sentSince(before);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["method"], "Target.disposeBrowserContext");
  EXPECT_EQ(sent[0]["params"], json({{"browserContextId", "context-1"}}));
  // Disposing of a context is a browser-wide command, so it carries no page session.
  EXPECT_FALSE(sent[0].contains("sessionId"));
  EXPECT_EQ(f.channel.unread(), unread + 1);
}

TEST(PageSupplyTest, APreparedPageIsTakenByTheNextPicture) {
  Fixture f;
  std::optional<PageLease> page = f.supply.open(kNever);
  ASSERT_TRUE(page);
  page.reset();
  f.supply.prepareNext(kNever);
  // The counts below stay at two: one from the first open, one from the first preparation.
  f.supply.prepareNext(kNever);  // one on its way already
  EXPECT_EQ(f.sentNamed("Target.createBrowserContext").size(), 2u);
  ASSERT_EQ(f.sentNamed("Target.createTarget").size(), 2u);
  EXPECT_EQ(f.sentNamed("Target.createTarget")[1]["params"]["browserContextId"], "context-2");
  // The page is asked for, not waited for: its answer is still unread.
  EXPECT_EQ(f.channel.unread(), 1u);

  const std::size_t before = f.channel.commands().size();
  const std::optional<PageLease> next = f.supply.open(kNever);
  ASSERT_TRUE(next);
  EXPECT_EQ(next->targetId(), "page-2");
  EXPECT_EQ(next->contextId(), "context-2");
  // Context and target were made ahead, so only the attach and Page.enable remain.
  EXPECT_EQ(methodsOf(f.sentSince(before)),
            (std::vector<std::string>{"Target.attachToTarget", "Page.enable"}));

  // Taken: the page after asks again.
  ASSERT_TRUE(f.supply.open(kNever));
  // The prepared page served one open; the third open found none and made context-3.
  EXPECT_EQ(f.sentNamed("Target.createBrowserContext").size(), 3u);
}

// A diagram shown after a pause: the page made ready after it is opened at the warm-up page.
std::string warmUpUrlAfterADiagram(Fixture& f) {
  // Contexts run as: picture 0 opens context-1 and prepares context-2; picture 1 takes context-2
  // and prepares context-3, the one opened at the warm-up page.
  for (int picture = 0; picture < 2; ++picture) {
    // Sleeping kPause before the second picture gives the pause the warm-up waits for before it
    // warms.
    if (picture == 1) std::this_thread::sleep_for(DiagramWarmUp::kPause);
    EXPECT_TRUE(f.supply.open(kNever));
    f.supply.notePage(true);
    f.supply.prepareNext(kNever);
  }
  const std::vector<json> pages = f.sentNamed("Target.createTarget");
  // The url of the last target asked for, the one prepared after the second diagram; empty when no
  // target was sent.
  return pages.empty() ? "" : std::string(pages.back()["params"]["url"]);
}

TEST(PageSupplyTest, AWarmedPageIsTakenOnlyOnceItHasLoaded) {
  const test::ScratchFolder scratch;  // where the warm-up page is staged
  const DrawingAssets assets{"file:///opt/ondrel-assets/", false, false, true};
  for (const bool loaded : {true, false}) {
    SCOPED_TRACE(loaded ? "loaded" : "still loading");
    Fixture f(PageSupply::Lifetime::kManyPages, assets);
    // What the played page answers to the supply's loaded check, run as Runtime.evaluate when the
    // warmed page is opened.
    f.browser.filesLoaded = loaded;
    const std::string warmUpUrl = warmUpUrlAfterADiagram(f);
    ASSERT_TRUE(warmUpUrl.starts_with("file:///")) << warmUpUrl;
    EXPECT_NE(warmUpUrl.find("diagram-warm-up"), std::string::npos);

    const std::size_t before = f.channel.commands().size();
    const std::optional<PageLease> page = f.supply.open(kNever);
    ASSERT_TRUE(page);
    // A warmed page is attached like a prepared blank one, then asked whether its file has loaded.
    std::vector<std::string> expected = {"Target.attachToTarget", "Page.enable",
                                         "Runtime.evaluate"};
    if (loaded) {
      // Served as it is: context-3, the one made after the second diagram.
      EXPECT_EQ(page->contextId(), "context-3");
    } else {
      // It goes, and a blank page takes its place.
      for (const char* method : {"Target.disposeBrowserContext", "Target.createBrowserContext",
                                 "Target.createTarget", "Target.attachToTarget", "Page.enable"}) {
        expected.push_back(method);
      }
      // context-3 was disposed of and its blank replacement made within the same open, so the
      // lease holds context-4.
      EXPECT_EQ(page->contextId(), "context-4");
      EXPECT_EQ(f.sentNamed("Target.createTarget").back()["params"]["url"], "about:blank");
    }
    EXPECT_EQ(methodsOf(f.sentSince(before)), expected);
  }
}

TEST(PageSupplyTest, PagesAreNotWarmedWithoutMermaid) {
  Fixture f;
  // The default fixture has no diagram assets, so the page made ready after the diagram stays
  // blank.
  EXPECT_EQ(warmUpUrlAfterADiagram(f), "about:blank");
}

TEST(PageSupplyTest, ABrowserOfOnePageShowsItInItsOwnContext) {
  Fixture f(PageSupply::Lifetime::kOnePage);
  // A one-page supply makes nothing ahead, so prepareNext sends no command.
  f.supply.prepareNext(kNever);
  EXPECT_TRUE(f.channel.sent.empty());

  std::optional<PageLease> page = f.supply.open(kNever);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->contextId(), "");
  // No context is created, and createTarget names only the url.
  EXPECT_EQ(
      methodsOf(f.channel.commands()),
      (std::vector<std::string>{"Target.createTarget", "Target.attachToTarget", "Page.enable"}));
  EXPECT_EQ(f.sentNamed("Target.createTarget")[0]["params"], json({{"url", "about:blank"}}));

  const std::size_t before = f.channel.sent.size();
  page.reset();
  // Releasing the lease sends nothing, because no context was made for it to dispose of.
  EXPECT_EQ(f.channel.sent.size(), before);
}

TEST(PageSupplyTest, ARefusedPageGivesItsContextBack) {
  Fixture f;
  f.browser.refusePages = true;
  EXPECT_FALSE(f.supply.open(kNever));
  std::vector<json> disposed = f.sentNamed("Target.disposeBrowserContext");
  ASSERT_EQ(disposed.size(), 1u);
  EXPECT_EQ(disposed[0]["params"]["browserContextId"], "context-1");
  // The context made for the refused page is given back, and the error answer leaves the
  // connection usable.
  EXPECT_FALSE(f.connection.broken());

  f.browser.refusePages = false;
  // With pages granted again, the next open succeeds in a fresh context.
  EXPECT_TRUE(f.supply.open(kNever));
}

TEST(PageSupplyTest, ABrowserGoneBeforeItAnsweredGivesNoPage) {
  Fixture f;
  // Only context creation is answered; createTarget never gets a reply.
  f.channel.react = [](ReactiveChannel& channel, const json& command) {
    if (command["method"] == "Target.createBrowserContext") {
      channel.answer(command, {{"browserContextId", "context-1"}});
    }
  };
  EXPECT_FALSE(f.supply.open(kNever));
  // Even without a deadline open returns with no page, and the connection is left marked broken.
  EXPECT_TRUE(f.connection.broken());
}

TEST(PageSupplyTest, HeldRequestsAreKeptAgainOnceTheSupplyIsGone) {
  ReactiveChannel channel;
  ProtocolConnection connection(channel);
  { PageSupply supply(connection, PageSupply::Lifetime::kManyPages); }
  channel.queue({{"method", kRequestHeld}, {"params", json::object()}});
  // With the supply gone, a held request stays queued for whoever waits on it, and no Fetch
  // command answers it.
  EXPECT_TRUE(connection.waitForEvent(kRequestHeld, "", kNever));
  EXPECT_TRUE(channel.sent.empty());
}

// The fields are url, content hash, width, height, tallest and network blocking, in the order the
// test below changes them; the values only need to stay fixed.
LayoutKey layoutKey() { return {"file:///tmp/a.html", 0x1234, 640, 480, 16384, false}; }

// Keeps the supply's next page laid out for `key`; the Nth opened is in context N.
void keepNextPageLaidOut(Fixture& f, const LayoutKey& key, std::int32_t height) {
  // Nothing is prepared, so each call makes its own context and the Nth call uses context-N.
  std::optional<PageLease> page = f.supply.open(kNever);
  ASSERT_TRUE(page);
  // The lease moves into the supply along with the measured height.
  f.supply.keepLaidOut(std::move(*page), key, height);
}

TEST(LaidOutPageTest, ServesOneCallWithTheSameLayout) {
  Fixture f;
  ASSERT_NO_FATAL_FAILURE(keepNextPageLaidOut(f, layoutKey(), 2000));
  EXPECT_TRUE(f.supply.holdsLaidOutPage());
  const std::size_t before = f.channel.commands().size();
  // The same key hands back the kept lease with its height of 2000.
  const auto taken = f.supply.takeLaidOut(layoutKey());
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->first.targetId(), "page-1");
  EXPECT_EQ(taken->second, 2000);
  EXPECT_FALSE(f.supply.holdsLaidOutPage());
  EXPECT_EQ(f.supply.takeLaidOut(layoutKey()), std::nullopt);
  // Serving a kept page needs no command.
  EXPECT_TRUE(f.sentSince(before).empty());
}

TEST(LaidOutPageTest, AnyOtherLayoutReleasesTheKeptPage) {
  const auto changes = std::vector<std::function<void(LayoutKey&)>>{
      [](LayoutKey& key) { key.url += "?"; }, [](LayoutKey& key) { ++key.contentHash; },
      [](LayoutKey& key) { ++key.width; },    [](LayoutKey& key) { ++key.height; },
      [](LayoutKey& key) { ++key.tallest; },  [](LayoutKey& key) { key.blockNetwork = true; },
  };
  // One field changes at a time, each in a fresh fixture, so the kept page is always in context-1.
  for (std::size_t i = 0; i < changes.size(); ++i) {
    SCOPED_TRACE("field " + std::to_string(i));
    Fixture f;
    ASSERT_NO_FATAL_FAILURE(keepNextPageLaidOut(f, layoutKey(), 2000));
    const std::size_t before = f.channel.commands().size();
    LayoutKey other = layoutKey();
    changes[i](other);
    EXPECT_EQ(f.supply.takeLaidOut(other), std::nullopt);
    // The mismatched take also released the page, so the original key now finds nothing.
    EXPECT_EQ(f.supply.takeLaidOut(layoutKey()), std::nullopt);
    const std::vector<json> sent = f.sentSince(before);
    // Releasing is a single dispose of the kept page's context.
    ASSERT_EQ(methodsOf(sent), std::vector<std::string>{"Target.disposeBrowserContext"});
    EXPECT_EQ(sent[0]["params"]["browserContextId"], "context-1");
  }
}

TEST(LaidOutPageTest, AKeptPageMakesWayForTheNext) {
  Fixture f;
  LayoutKey taller = layoutKey();
  taller.height = 600;
  ASSERT_NO_FATAL_FAILURE(keepNextPageLaidOut(f, layoutKey(), 2000));
  ASSERT_NO_FATAL_FAILURE(keepNextPageLaidOut(f, taller, 2100));
  // Keeping a second page disposes of the first: context-1 goes and page-2 in context-2 stays.
  ASSERT_EQ(f.sentNamed("Target.disposeBrowserContext").size(), 1u);
  EXPECT_EQ(f.sentNamed("Target.disposeBrowserContext")[0]["params"]["browserContextId"],
            "context-1");
  const auto taken = f.supply.takeLaidOut(taller);
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->first.targetId(), "page-2");
  // The height is the one kept with the second page, 2100.
  EXPECT_EQ(taken->second, 2100);
}

}  // namespace
}  // namespace ondrel::devtools
