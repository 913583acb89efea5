#include "support/RunProgram.h"

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tolvane::test {

namespace {

void CloseBoth(int (&ends)[2])
{
    for (int& end : ends) {
        if (end >= 0)
            ::close(end);
        end = -1;
    }
}

}  // namespace

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
    const std::string& folder, const std::string& input)
{
    ProgramRun run;
    int in[2] = {-1, -1};
    int out[2] = {-1, -1};
    int err[2] = {-1, -1};
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
        CloseBoth(in);
        CloseBoth(out);
        CloseBoth(err);
        return run;
    }
    std::vector<char*> argv;
    std::string name = program;
    argv.push_back(name.data());
    std::vector<std::string> words = arguments;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    const pid_t child = ::fork();
    if (child == 0) {
        // Only calls that are safe after fork from here on.
        ::dup2(in[0], STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(err[1], STDERR_FILENO);
        if (!folder.empty() && ::chdir(folder.c_str()) != 0)
            ::_exit(127);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    if (child < 0) {
        ::close(in[1]);
        ::close(out[0]);
        ::close(err[0]);
        return run;
    }

    // Input, output and errors go at once, so a full pipe never stops the
    // child; a child that leaves its input unread must not end this program.
    if (!input.empty())
        std::signal(SIGPIPE, SIG_IGN);
    size_t written = 0;
    int inEnd = in[1];
    if (input.empty()) {
        ::close(inEnd);
        inEnd = -1;
    }
    pollfd ends[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {inEnd, POLLOUT, 0}};
    std::string* sinks[2] = {&run.out, &run.err};
    while (ends[0].fd >= 0 || ends[1].fd >= 0) {
        if (::poll(ends, 3, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (ends[i].fd < 0 || ends[i].revents == 0)
                continue;
            char buffer[4096];
            const ssize_t got = ::read(ends[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                sinks[i]->append(buffer, static_cast<size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                ::close(ends[i].fd);
                ends[i].fd = -1;
            }
        }
        if (ends[2].fd >= 0 && ends[2].revents != 0) {
            const ssize_t put = (ends[2].revents & POLLOUT) != 0
                ? ::write(ends[2].fd, input.data() + written, input.size() - written)
                : -1;
            if (put > 0)
                written += static_cast<size_t>(put);
            if (put < 0 || written == input.size()) {
                ::close(ends[2].fd);
                ends[2].fd = -1;
            }
        }
    }
    if (ends[2].fd >= 0)
        ::close(ends[2].fd);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace tolvane::test
