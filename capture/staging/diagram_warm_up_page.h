#ifndef ONDREL_CAPTURE_STAGING_DIAGRAM_WARM_UP_PAGE_H_
#define ONDREL_CAPTURE_STAGING_DIAGRAM_WARM_UP_PAGE_H_

#include <optional>

#include "capture/staging/capture_file.h"
#include "capture/staging/drawing_assets.h"

namespace ondrel {

// A page that draws one small flowchart with the same head and script as a
// document's drawn page, staged in the capture folder. A renderer that has
// shown it has Mermaid's code compiled, and draws a document's diagrams in a
// fraction of the time a fresh one takes. Nothing when `assets` has no
// Mermaid or the page could not be written.
std::optional<CaptureFile> stageDiagramWarmUpPage(const DrawingAssets& assets);

}  // namespace ondrel

#endif  // ONDREL_CAPTURE_STAGING_DIAGRAM_WARM_UP_PAGE_H_
