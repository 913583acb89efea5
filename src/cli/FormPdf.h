#pragma once

#include <string>

namespace tolvane::cli {

// Renders the counter application form in the text file `formPath` as a
// one-page A4 PDF at `pdfPath`. The rendering needs Qt's painting, which this
// tool does not link so that it starts quickly; it is done by the helper
// program tolvane-form-pdf, found beside this program (or in
// ../libexec/tolvane/ for an installed one), never through PATH or a shell.
// Returns an empty text on success, otherwise the reason (UTF-8); the
// helper's own message has then gone to standard error.
std::string RenderFormPdf(const std::string& formPath, const std::string& pdfPath);

}  // namespace tolvane::cli
