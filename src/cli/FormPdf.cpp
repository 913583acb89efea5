#include "cli/FormPdf.h"

#include <cerrno>
#include <climits>
#include <cstring>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tolvane::cli {

namespace {

constexpr const char* kHelperName = "tolvane-form-pdf";

// The folder of this very program, from the kernel rather than argv[0].
std::string OwnFolder()
{
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return {};
    const std::string self(path, static_cast<size_t>(length));
    return self.substr(0, self.find_last_of('/'));
}

std::string FindHelper()
{
    const std::string folder = OwnFolder();
    if (folder.empty())
        return {};
    for (const std::string& candidate :
        {folder + "/" + kHelperName, folder + "/../libexec/tolvane/" + kHelperName}) {
        struct stat info { };
        if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

}  // namespace

std::string RenderFormPdf(const std::string& formPath, const std::string& pdfPath)
{
    const std::string helper = FindHelper();
    if (helper.empty())
        return std::string("the form printer ") + kHelperName + " is not installed beside tolvane-cli";

    // Arguments go to the helper as they are: no shell ever sees them.
    std::string arguments[] = {helper, formPath, pdfPath};
    char* argv[] = {arguments[0].data(), arguments[1].data(), arguments[2].data(), nullptr};
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, helper.c_str(), nullptr, nullptr, argv, environ);
    if (spawned != 0)
        return "cannot start " + helper + ": " + std::strerror(spawned);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return "lost the form printer: " + std::string(std::strerror(errno));
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return {};
    return "the form could not be rendered as PDF: " + pdfPath;
}

}  // namespace tolvane::cli
