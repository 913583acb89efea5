#pragma once

#include "ui/platform/Platform.h"

namespace tolvane {

// The desktop as Qt offers it: QMessageBox, QFileDialog, QInputDialog,
// QPrintPreviewDialog (from the print preview module), QDesktopServices.
class QtPlatform : public Platform {
public:
    void ShowMessage(QWidget* owner, const Text& text, const Text& caption) override;
    bool AskToGoOn(QWidget* owner, const Text& text, const Text& caption) override;
    std::optional<std::string> OpenFile(QWidget* owner, const OpenFileRequest& request) override;
    std::optional<std::string> SaveFile(QWidget* owner, const SaveFileRequest& request) override;
    std::optional<std::string> ChooseFolder(
        QWidget* owner, const Text& title, const std::string& folder) override;
    std::optional<Text> AskText(QWidget* owner, const Text& caption, const Text& label) override;
    void PreviewPrint(
        QWidget* owner, const Text& title, const std::string& pdfPath, const Painter& paint) override;
    bool OpenWithDesktop(const std::string& addressOrPath) override;
    void ShowPathMessage(
        QWidget* owner, const Text& text, const std::string& path, const Text& caption) override;
    LocalClock Now() override;
};

}  // namespace tolvane
