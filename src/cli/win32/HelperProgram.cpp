#include "cli/HelperProgram.h"

#include <windows.h>

#include "file/NativeFile.h"
#include "file/PathText.h"
#include "file/win32/CommandLine.h"

namespace tolvane::cli {

namespace {

std::string OwnFolder()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return Utf8FromPath(std::filesystem::path(path).parent_path());
}

}  // namespace

std::string FindHelperProgram(const std::string& name)
{
    const std::string folder = OwnFolder();
    if (folder.empty())
        return {};
    const std::string candidate = PathInFolder(folder, name + ".exe");
    const Result<PathKind> kind = KindAt(candidate);
    return kind && *kind == PathKind::Regular ? candidate : std::string();
}

HelperOutcome RunHelperProgram(const std::string& program, const std::vector<std::string>& arguments)
{
    const std::wstring application = PathFromUtf8(program).wstring();
    std::wstring line;
    AppendQuotedArgument(line, application);
    for (const std::string& argument : arguments) {
        line += L' ';
        AppendQuotedArgument(line, PathFromUtf8(argument).wstring());
    }
    HelperOutcome outcome;
    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process {};
    if (!CreateProcessW(application.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
            &startup, &process)) {
        outcome.failure = "cannot start " + program + ": error " + std::to_string(GetLastError());
        return outcome;
    }
    CloseHandle(process.hThread);
    DWORD status = 0;
    if (WaitForSingleObject(process.hProcess, INFINITE) != WAIT_OBJECT_0 ||
        !GetExitCodeProcess(process.hProcess, &status)) {
        outcome.failure = "lost the form printer: error " + std::to_string(GetLastError());
        CloseHandle(process.hProcess);
        return outcome;
    }
    CloseHandle(process.hProcess);
    outcome.ran = true;
    outcome.status = static_cast<int>(status);
    return outcome;
}

}  // namespace tolvane::cli
