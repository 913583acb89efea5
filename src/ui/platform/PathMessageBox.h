#pragma once

#include <memory>
#include <string>

#include "text/Text.h"

class QMessageBox;
class QWidget;

namespace tolvane {

// A message box with `text` (GBK) and under it `path` (platform encoding) on a
// line of its own; its text can be selected and copied, for a path the
// desktop could not open.
std::unique_ptr<QMessageBox> MakePathMessageBox(
    QWidget* owner, const Text& text, const std::string& path, const Text& caption);

}  // namespace tolvane
