/*
 * Builds the warm-up page: a fixed Mermaid flowchart is turned into staged GFM page text with the
 * built-in style and the same assets a document gets, then written out as a capture file.
 */
#include "capture/staging/diagram_warm_up_page.h"

#include <string>
#include <string_view>

#include "capture/staging/gfm_staging.h"
#include "capture/staging/gfm_style.h"

namespace ondrel {
namespace {

// The kinds of node and edge most diagrams start with.
constexpr std::string_view kWarmUpDocument =
    "```mermaid\n"
    "graph TD\n"
    "  A[Start] --> B{Ready?}\n"
    "  B -->|yes| C[Draw]\n"
    "  B -->|no| A\n"
    "```\n";

}  // namespace

std::optional<CaptureFile> stageDiagramWarmUpPage(const DrawingAssets& assets) {
  // Without Mermaid the page would draw nothing, so no file is written.
  if (!assets.mermaid) return std::nullopt;
  const std::string page =
      gfmStagedPageText(MarkdownDocument{kWarmUpDocument}, builtInGfmStyle(), assets);
  return CaptureFile::make(u"diagram-warm-up.md", u".htm", page);
}

}  // namespace ondrel
