#include "cli/HelperProgram.h"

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

}  // namespace

std::string FindHelperProgram(const std::string& name)
{
    const std::string folder = OwnFolder();
    if (folder.empty())
        return {};
    for (const std::string& candidate : {folder + "/" + name, folder + "/../libexec/tolvane/" + name}) {
        struct stat info { };
        if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

HelperOutcome RunHelperProgram(const std::string& program, const std::vector<std::string>& arguments)
{
    std::vector<std::string> texts {program};
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    HelperOutcome outcome;
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (spawned != 0) {
        outcome.failure = "cannot start " + program + ": " + std::strerror(spawned);
        return outcome;
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            outcome.failure = "lost the form printer: " + std::string(std::strerror(errno));
            return outcome;
        }
    }
    outcome.ran = true;
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

}  // namespace tolvane::cli
