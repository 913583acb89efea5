#include "file/ScratchFile.h"

#include <windows.h>

#include "file/NativeFile.h"
#include "file/PathText.h"

namespace tolvane {

namespace {

bool IsAsciiText(const std::wstring& text)
{
    for (const wchar_t c : text)
        if (c == 0 || c > 0x7E)
            return false;
    return true;
}

// The temporary folder by a name C libraries can open: a user's folder with
// a Chinese name, say, is taken by its short form, which is ASCII.
std::wstring AsciiTempFolder()
{
    wchar_t folder[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH)
        return {};
    std::wstring path(folder, length);
    if (IsAsciiText(path))
        return path;
    wchar_t shortForm[MAX_PATH + 1];
    const DWORD shortLength = GetShortPathNameW(path.c_str(), shortForm, MAX_PATH + 1);
    if (shortLength == 0 || shortLength > MAX_PATH)
        return {};
    path.assign(shortForm, shortLength);
    return IsAsciiText(path) ? path : std::wstring();
}

}  // namespace

ScratchFile::ScratchFile(std::string_view prefix)
{
    const std::wstring folder = AsciiTempFolder();
    if (folder.empty())
        return;
    const std::string folderText = Utf8FromPath(folder);
    static const char kDigits[] = "0123456789abcdef";
    for (int attempt = 0; attempt < 8 && m_path.empty(); ++attempt) {
        unsigned char random[6];
        FillRandom(random, sizeof random);
        std::string name = std::string(prefix) + "-";
        for (const unsigned char byte : random) {
            name += kDigits[byte >> 4];
            name += kDigits[byte & 15];
        }
        const std::string path = PathInFolder(folderText, name + ".tmp");
        const HANDLE file = CreateFileW(PathFromUtf8(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
            FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            if (GetLastError() != ERROR_FILE_EXISTS)
                return;
            continue;
        }
        CloseHandle(file);
        m_path = path;
    }
    // The library's own default, tmpfile(), writes to the drive's root folder.
    if (!m_path.empty())
        m_libraryTemp = folderText;
}

ScratchFile::~ScratchFile()
{
    if (!m_path.empty())
        DeleteFileW(PathFromUtf8(m_path).c_str());
}

}  // namespace tolvane
