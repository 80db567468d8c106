/*
 * Tracks under one mutex whether warming pays. Picture start and end times tell whether the viewer
 * paused before the last picture. notePage counts plain documents since the last one with
 * diagrams, and stages the warm-up page at the first diagram. pageUrl gives that page's URL only
 * while all three favour warming.
 */
#include "capture/devtools/diagram_warm_up.h"

#include <utility>

#include "capture/staging/diagram_warm_up_page.h"
#include "capture/staging/file_url.h"

namespace ondrel::devtools {

DiagramWarmUp::DiagramWarmUp(std::optional<DrawingAssets> assets) : assets_(std::move(assets)) {}

void DiagramWarmUp::pictureStarts(Clock::time_point now) {
  const std::lock_guard lock(mutex_);
  // Measured from the end of the previous picture; the first picture has no end before it, so it
  // counts as no pause.
  pausedBeforeLast_ = lastEnd_ && now - *lastEnd_ >= kPause;
}

void DiagramWarmUp::pictureEnds(Clock::time_point now) {
  const std::lock_guard lock(mutex_);
  lastEnd_ = now;
}

void DiagramWarmUp::notePage(bool hadDiagrams) {
  const std::lock_guard lock(mutex_);
  if (!hadDiagrams) {
    if (plainPictures_ < kPlainPicturesToCool) ++plainPictures_;
    return;
  }
  plainPictures_ = 0;
  if (!staged_) stageLocked();
}

std::optional<std::string> DiagramWarmUp::pageUrl() const {
  const std::lock_guard lock(mutex_);
  if (pageUrl_.empty() || plainPictures_ >= kPlainPicturesToCool || !pausedBeforeLast_) {
    return std::nullopt;
  }
  return pageUrl_;
}

void DiagramWarmUp::stageLocked() {
  staged_ = true;
  if (!assets_) return;
  std::optional<CaptureFile> staged = stageDiagramWarmUpPage(*assets_);
  if (!staged) return;
  page_.emplace(std::move(*staged));
  if (std::optional<std::string> url = fileUrl(page_->path())) pageUrl_ = std::move(*url);
}

}  // namespace ondrel::devtools
