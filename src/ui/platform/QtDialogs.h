#pragma once

#include <memory>

#include "ui/platform/Platform.h"

class QFileDialog;
class QMessageBox;

namespace tolvane {

// The message box and file dialogs of the desktop, built in one place so the
// screenshot tool shows exactly the ones the program runs.
std::unique_ptr<QMessageBox> MakeMessageBox(QWidget* owner, const Text& text, const Text& caption);
std::unique_ptr<QFileDialog> MakeOpenFileDialog(QWidget* owner, const Platform::OpenFileRequest& request);
std::unique_ptr<QFileDialog> MakeSaveFileDialog(QWidget* owner, const Platform::SaveFileRequest& request);
// The folder chooser starts in `folder` (platform encoding) while it exists.
std::unique_ptr<QFileDialog> MakeFolderDialog(QWidget* owner, const Text& title, const std::string& folder);

}  // namespace tolvane
