#pragma once

#include <functional>
#include <optional>
#include <string>

#include "output/LocalClock.h"
#include "text/Text.h"

class QPagedPaintDevice;
class QWidget;

namespace tolvane {

// What the screens ask of the desktop: message boxes, file and folder
// choosers, opening a page or file, the clock. The program uses QtPlatform;
// tests install a scripted one with SetPlatform.
class Platform {
public:
    virtual ~Platform() = default;

    // A modal message box with an OK button. Texts are GBK; "\r\n" breaks lines.
    // An empty caption shows the application's name.
    virtual void ShowMessage(QWidget* owner, const Text& text, const Text& caption) = 0;

    // A modal question with "确定" and "取消", "取消" the default (Enter and
    // Escape answer it): true only when the user chose "确定".
    virtual bool AskToGoOn(QWidget* owner, const Text& text, const Text& caption) = 0;

    struct OpenFileRequest {
        Text filter;         // GBK, in the program's "name|patterns|name|patterns|" form
        std::string folder;  // initial folder, platform encoding; may be empty
    };
    // The chosen file's full path (platform encoding), or nothing when cancelled.
    virtual std::optional<std::string> OpenFile(QWidget* owner, const OpenFileRequest& request) = 0;

    struct SaveFileRequest {
        Text title;               // GBK
        std::string initialPath;  // proposed folder and name, platform encoding
        Text filter;              // GBK, as for OpenFileRequest
    };
    // Where the user chose to save (platform encoding), or nothing when cancelled.
    virtual std::optional<std::string> SaveFile(QWidget* owner, const SaveFileRequest& request) = 0;

    // The chosen folder (platform encoding, no trailing separator unless it is
    // the root), or nothing when cancelled. The chooser starts in `folder`
    // when it is not empty.
    virtual std::optional<std::string> ChooseFolder(
        QWidget* owner, const Text& title, const std::string& folder) = 0;

    // Asks for one line of text in a modal box (caption and label GBK); the
    // text typed (GBK), or nothing when cancelled.
    virtual std::optional<Text> AskText(QWidget* owner, const Text& caption, const Text& label) = 0;

    // Shows the print preview of a document on A4 paper, from which the user
    // prints it. `paint` draws the document on the device it is given; a
    // print to a PDF file proposes `pdfPath` (platform encoding).
    using Painter = std::function<void(QPagedPaintDevice& device)>;
    virtual void PreviewPrint(
        QWidget* owner, const Text& title, const std::string& pdfPath, const Painter& paint) = 0;

    // Opens a web address or a file with the desktop's default program; false
    // when the desktop has none to hand it to.
    virtual bool OpenWithDesktop(const std::string& addressOrPath) = 0;

    // A message box like ShowMessage's with `path` (platform encoding) on a
    // line of its own under `text`, selectable so the clerk can copy it.
    virtual void ShowPathMessage(
        QWidget* owner, const Text& text, const std::string& path, const Text& caption) = 0;

    virtual LocalClock Now() = 0;
};

Platform& CurrentPlatform();
// Installs `platform` (not owned) in place of the real one; nullptr restores it.
void SetPlatform(Platform* platform);

}  // namespace tolvane
