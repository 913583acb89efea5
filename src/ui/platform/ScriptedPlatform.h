#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include <QBuffer>
#include <QByteArray>
#include <QPdfWriter>

#include "text/GbkConvert.h"
#include "ui/platform/Platform.h"

namespace tolvane {

// A platform for tests and screenshots: answers come from queues, and every
// message and opened address is recorded. An empty queue answers "cancelled".
class ScriptedPlatform : public Platform {
public:
    struct Message {
        Text text;
        Text caption;
    };

    std::deque<std::optional<std::string>> nextFiles;
    std::deque<std::optional<std::string>> nextFolders;
    std::deque<std::optional<std::string>> nextSaves;
    std::vector<SaveFileRequest> saveRequests;
    std::vector<Message> messages;
    std::deque<bool> nextGoOns;      // answers to AskToGoOn: true for "确定"
    std::vector<Message> questions;  // what AskToGoOn asked
    std::vector<OpenFileRequest> fileRequests;
    std::vector<Text> folderTitles;
    std::vector<std::string> folderStarts;  // the folder each chooser started in
    std::vector<std::string> opened;
    bool desktopOpens = true;  // whether the desktop has a program to open them
    std::vector<std::string> messagePaths;
    std::deque<std::optional<Text>> nextTexts;
    std::vector<Text> textLabels;
    struct Print {
        Text title;
        std::string pdfPath;  // what a print to a file would propose
        QByteArray pdf;       // what the preview would have shown, as a PDF
    };
    std::vector<Print> prints;
    LocalClock clock;

    void ShowMessage(QWidget*, const Text& text, const Text& caption) override
    {
        messages.push_back({text, caption});
    }

    bool AskToGoOn(QWidget*, const Text& text, const Text& caption) override
    {
        questions.push_back({text, caption});
        if (nextGoOns.empty())
            return false;
        const bool answer = nextGoOns.front();
        nextGoOns.pop_front();
        return answer;
    }

    std::optional<std::string> OpenFile(QWidget*, const OpenFileRequest& request) override
    {
        fileRequests.push_back(request);
        return Pop(nextFiles);
    }

    std::optional<std::string> SaveFile(QWidget*, const SaveFileRequest& request) override
    {
        saveRequests.push_back(request);
        return Pop(nextSaves);
    }

    std::optional<std::string> ChooseFolder(QWidget*, const Text& title, const std::string& folder) override
    {
        folderTitles.push_back(title);
        folderStarts.push_back(folder);
        return Pop(nextFolders);
    }

    std::optional<Text> AskText(QWidget*, const Text&, const Text& label) override
    {
        textLabels.push_back(label);
        return Pop(nextTexts);
    }

    void PreviewPrint(QWidget*, const Text& title, const std::string& pdfPath, const Painter& paint) override
    {
        Print print {title, pdfPath, {}};
        QBuffer buffer(&print.pdf);
        buffer.open(QIODevice::WriteOnly);
        {
            QPdfWriter writer(&buffer);
            paint(writer);
        }
        prints.push_back(std::move(print));
    }

    bool OpenWithDesktop(const std::string& addressOrPath) override
    {
        opened.push_back(addressOrPath);
        return desktopOpens;
    }

    // Recorded as a message, the path on its own line, and in `messagePaths`.
    void ShowPathMessage(QWidget*, const Text& text, const std::string& path, const Text& caption) override
    {
        messages.push_back({text + "\r\n" + Utf8ToGbk(path), caption});
        messagePaths.push_back(path);
    }

    LocalClock Now() override { return clock; }

private:
    template <class T> static std::optional<T> Pop(std::deque<std::optional<T>>& queue)
    {
        if (queue.empty())
            return std::nullopt;
        auto answer = queue.front();
        queue.pop_front();
        return answer;
    }
};

// Installs a scripted platform for the lifetime of the object.
class ScopedPlatform {
public:
    explicit ScopedPlatform(Platform& platform) { SetPlatform(&platform); }
    ~ScopedPlatform() { SetPlatform(nullptr); }
    ScopedPlatform(const ScopedPlatform&) = delete;
    ScopedPlatform& operator=(const ScopedPlatform&) = delete;
};

}  // namespace tolvane
