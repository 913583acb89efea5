// tolvane-desktop.exe: starts the desktop program in the user's own folder,
// %APPDATA%\Tolvane, as the Linux package's launcher script does in the
// user's data folder. The program keeps config.dat in its working directory
// and finds bank.dat and demo.zip there; those two are refreshed whenever the
// installed copy beside this program differs from the user's (the content
// decides, not the dates). config.dat is never touched here.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <shlobj.h>
#include <windows.h>

namespace {

std::wstring ProgramFolder()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return L".";
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return path.substr(0, path.find_last_of(L"\\/"));
}

std::wstring UserFolder()
{
    PWSTR appData = nullptr;
    std::wstring folder;
    if (SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_CREATE, nullptr, &appData) == S_OK)
        folder = std::wstring(appData) + L"\\Tolvane";
    CoTaskMemFree(appData);
    return folder;
}

// The whole file, or nothing when it cannot be read; both files are small.
bool ReadWhole(const std::wstring& path, std::string& bytes)
{
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

void RefreshCopy(const std::wstring& supplied, const std::wstring& own)
{
    std::string suppliedBytes;
    std::string ownBytes;
    if (!ReadWhole(supplied, suppliedBytes))
        return;
    if (ReadWhole(own, ownBytes) && ownBytes == suppliedBytes)
        return;
    // Copied beside and renamed, so a full disk never leaves half a file.
    const std::wstring fresh = own + L".new";
    if (CopyFileW(supplied.c_str(), fresh.c_str(), FALSE) == 0)
        return;
    if (MoveFileExW(fresh.c_str(), own.c_str(), MOVEFILE_REPLACE_EXISTING) == 0)
        DeleteFileW(fresh.c_str());
}

// The command line after the launcher's own name, passed on as it came.
std::wstring ArgumentsAfterProgramName()
{
    const wchar_t* line = GetCommandLineW();
    bool quoted = false;
    for (; *line != L'\0'; ++line) {
        if (*line == L'"')
            quoted = !quoted;
        else if (!quoted && (*line == L' ' || *line == L'\t'))
            break;
    }
    return line;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    const std::wstring here = ProgramFolder();
    const std::wstring home = UserFolder();
    if (!home.empty() &&
        (CreateDirectoryW(home.c_str(), nullptr) != 0 || GetLastError() == ERROR_ALREADY_EXISTS)) {
        for (const wchar_t* file : {L"bank.dat", L"demo.zip"})
            RefreshCopy(here + L"\\" + file, home + L"\\" + file);
        SetCurrentDirectoryW(home.c_str());
    }

    const std::wstring program = here + L"\\tolvane.exe";
    std::wstring commandLine = L"\"" + program + L"\"" + ArgumentsAfterProgramName();
    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process {};
    if (CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
            &startup, &process) == 0)
        return 1;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return 0;
}
