#include "support/RunProgram.h"

#include <thread>

#include <windows.h>

#include "file/win32/CommandLine.h"

namespace tolvane::test {

namespace {

std::wstring Wide(const std::string& utf8)
{
    if (utf8.empty())
        return {};
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
    return wide;
}

void ReadAllOf(HANDLE from, std::string& into)
{
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(from, buffer, sizeof buffer, &got, nullptr) && got > 0)
        into.append(buffer, got);
}

struct Pipe {
    HANDLE read = nullptr;
    HANDLE write = nullptr;
    // The child inherits the end it reads or writes; the other stays ours.
    bool Make(bool childReads)
    {
        SECURITY_ATTRIBUTES inherit {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        if (!CreatePipe(&read, &write, &inherit, 0))
            return false;
        return SetHandleInformation(childReads ? write : read, HANDLE_FLAG_INHERIT, 0) != 0;
    }
    static void Close(HANDLE& handle)
    {
        if (handle != nullptr)
            CloseHandle(handle);
        handle = nullptr;
    }
    ~Pipe()
    {
        Close(read);
        Close(write);
    }
};

}  // namespace

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
    const std::string& folder, const std::string& input)
{
    ProgramRun run;
    Pipe in;
    Pipe out;
    Pipe err;
    if (!in.Make(true) || !out.Make(false) || !err.Make(false))
        return run;

    const std::wstring application = Wide(program);
    std::wstring line;
    AppendQuotedArgument(line, application);
    for (const std::string& argument : arguments) {
        line += L' ';
        AppendQuotedArgument(line, Wide(argument));
    }
    const std::wstring where = Wide(folder);

    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in.read;
    startup.hStdOutput = out.write;
    startup.hStdError = err.write;
    PROCESS_INFORMATION process {};
    const BOOL started = CreateProcessW(application.c_str(), line.data(), nullptr, nullptr, TRUE,
        CREATE_NO_WINDOW, nullptr, where.empty() ? nullptr : where.c_str(), &startup, &process);
    // The child holds its own ends now; ours go, so each stream ends with it.
    Pipe::Close(in.read);
    Pipe::Close(out.write);
    Pipe::Close(err.write);
    if (!started)
        return run;
    CloseHandle(process.hThread);

    // Input, output and errors go at once, so a full pipe never stops the child.
    std::thread errors([&] { ReadAllOf(err.read, run.err); });
    std::thread feed([&] {
        DWORD written = 0;
        if (!input.empty())
            WriteFile(in.write, input.data(), static_cast<DWORD>(input.size()), &written, nullptr);
        Pipe::Close(in.write);
    });
    ReadAllOf(out.read, run.out);
    errors.join();
    feed.join();

    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    if (GetExitCodeProcess(process.hProcess, &status))
        run.status = static_cast<int>(status);
    CloseHandle(process.hProcess);
    return run;
}

}  // namespace tolvane::test
