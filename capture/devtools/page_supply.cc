/*
 * Hands out the pages a browser shows documents in. Made-ready pages, the count still on their way
 * and one laid-out page are held under a mutex that is let go before the browser is waited on.
 * open takes a made-ready page or asks for a blank one, then attaches it. prepareNext, called as a
 * picture ends, asks for the next page so that its renderer starts meanwhile. Warm-up timing is
 * noted at both calls.
 */
#include "capture/devtools/page_supply.h"

#include <algorithm>

#include "capture/devtools/json_fields.h"

namespace ondrel::devtools {
namespace {

using nlohmann::json;
using platform::Deadline;

// How long a page made ready may take to say it has warmed up: a renderer
// that is done answers at once.
constexpr std::chrono::milliseconds kWarmPagePatience(50);

}  // namespace

PageSupply::PageSupply(ProtocolConnection& connection, Lifetime lifetime,
                       std::optional<DrawingAssets> diagramAssets)
    : connection_(connection),
      lifetime_(lifetime),
      networkBlock_(connection),
      dialogAnswers_(connection),
      warmUp_(std::move(diagramAssets)) {}

std::optional<PageLease> PageSupply::open(const Deadline& deadline) {
  warmUp_.pictureStarts();
  std::optional<PreparedPage> page = takePrepared();
  // A warmed page that has not loaded in time is dropped, and a blank page is asked for on the
  // caller's clock instead.
  if (page && page->warmed) {
    if (std::optional<PageLease> warm = warmPage(std::move(*page), deadline)) return warm;
    page.reset();
  }
  if (!page) page = preparePage(Start::kBlank, deadline);
  if (!page) return std::nullopt;
  return attach(std::move(*page), deadline);
}

// A page still warming up would keep the caller waiting for it: it goes, and
// a blank one takes its place.
std::optional<PageLease> PageSupply::warmPage(PreparedPage page, const Deadline& deadline) {
  std::optional<PageLease> lease = attach(std::move(page), deadline);
  // Waits no longer than kWarmPagePatience, and no longer than the caller's deadline.
  if (!lease || !lease->page().hasLoadedFile(deadline.atMost(kWarmPagePatience))) {
    return std::nullopt;
  }
  return lease;
}

std::optional<PageLease> PageSupply::attach(PreparedPage page, const Deadline& deadline) {
  // The answer to the Target.createTarget request sent in preparePage is read only now, so the
  // browser had the time between pictures to make the page.
  const std::optional<std::string> targetId =
      nonEmptyStringIn(connection_.answer(page.targetRequest, deadline), "targetId");
  if (!targetId) {
    connection_.noteFailure(answerLacks("Target.createTarget", "targetId"));
    return std::nullopt;
  }
  std::optional<PageTarget> attached = PageTarget::attach(connection_, *targetId, deadline);
  if (!attached) return std::nullopt;
  return PageLease(std::move(page.context), std::move(*attached));
}

void PageSupply::prepareNext(const Deadline& deadline) {
  warmUp_.pictureEnds();
  if (!startsPreparing()) return;
  std::optional<PreparedPage> page = preparePage(Start::kWarmedWhenDue, deadline);
  // preparing_ is lowered even when asking failed, so a failed request does not block later ones.
  const std::lock_guard lock(mutex_);
  --preparing_;
  if (page) prepared_.push_back(std::move(*page));
}

void PageSupply::readyPages(std::size_t pages) {
  const std::lock_guard lock(mutex_);
  readyPages_ = std::max<std::size_t>(pages, 1);
}

bool PageSupply::startsPreparing() {
  const std::lock_guard lock(mutex_);
  // Example: with readyPages_ 2, one page prepared and one on its way, 1 + 1 >= 2, so nothing more
  // is asked for.
  if (lifetime_ == Lifetime::kOnePage || laidOut_ || prepared_.size() + preparing_ >= readyPages_) {
    return false;
  }
  ++preparing_;
  return true;
}

std::optional<PageSupply::PreparedPage> PageSupply::takePrepared() {
  const std::lock_guard lock(mutex_);
  if (prepared_.empty()) return std::nullopt;
  PreparedPage page = std::move(prepared_.front());
  prepared_.pop_front();
  return page;
}

bool PageSupply::holdsLaidOutPage() const {
  const std::lock_guard lock(mutex_);
  return laidOut_.has_value();
}

void PageSupply::keepLaidOut(PageLease page, LayoutKey key, std::int32_t height) {
  // Declared before the lock guard, so the earlier page is destroyed after the lock is released.
  std::optional<LaidOutPage> earlier;
  const std::lock_guard lock(mutex_);
  // The page kept before goes once the lock is let go, as its context's
  // disposal is a message to the browser.
  earlier = std::exchange(laidOut_, LaidOutPage{std::move(page), std::move(key), height});
}

std::optional<std::pair<PageLease, std::int32_t>> PageSupply::takeLaidOut(const LayoutKey& key) {
  std::optional<LaidOutPage> kept;
  {
    const std::lock_guard lock(mutex_);
    kept = std::exchange(laidOut_, std::nullopt);
  }
  // The kept page is taken out even when its key differs, so it is destroyed here, outside the
  // lock.
  if (!kept || !(kept->key == key)) return std::nullopt;
  return std::pair{std::move(kept->page), kept->height};
}

// The context is waited for, as its page needs its id; the page is only
// asked for.
std::optional<PageSupply::PreparedPage> PageSupply::preparePage(Start start,
                                                                const Deadline& deadline) {
  std::optional<BrowserContext> context = contextForPage(deadline);
  if (!context) return std::nullopt;
  const std::optional<std::string> warmUpUrl =
      start == Start::kWarmedWhenDue ? warmUp_.pageUrl() : std::nullopt;
  // A context with an empty id adds no browserContextId to the request.
  json params = {{"url", warmUpUrl.value_or("about:blank")}};
  if (!context->id().empty()) params["browserContextId"] = context->id();
  const std::optional<std::int64_t> request =
      connection_.request("Target.createTarget", std::move(params), {}, deadline);
  if (!request) return std::nullopt;
  return PreparedPage{std::move(*context), *request, warmUpUrl.has_value()};
}

std::optional<BrowserContext> PageSupply::contextForPage(const Deadline& deadline) {
  // A browser for one page reuses its own context; a kept browser creates a fresh context for
  // every page asked for.
  if (lifetime_ == Lifetime::kOnePage) return BrowserContext::browsersOwn(connection_);
  return BrowserContext::create(connection_, deadline);
}

}  // namespace ondrel::devtools
