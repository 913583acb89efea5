// Times programs from their start to their first mapped top-level window:
// starts each, asks the X server every millisecond whether a child of the
// root window is viewable, then ends the program. The programs take turns,
// so each sees the same machine; one untimed round first warms the caches.
// For each program it prints the median, the quartiles and the extremes,
// and, from the second program on, its time over the first program's: the
// ratio of the medians and the median of the ratios within each round (one
// busy moment then moves both programs of the round alike).
// Usage: window-poller RUNS PROGRAM [PROGRAM...]   (each PROGRAM one word)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A window may go between listing it and asking for its attributes; the
// question then fails, and that window counts as not viewable.
int IgnoreError(Display*, XErrorEvent*)
{
    return 0;
}

bool AnyViewableTopLevel(Display* display)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return false;
    bool viewable = false;
    for (unsigned i = 0; i < count && !viewable; ++i) {
        XWindowAttributes attributes;
        viewable =
            XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable;
    }
    if (children)
        XFree(children);
    return viewable;
}

// Milliseconds to the first window, or a negative figure when none came.
double TimeToWindow(Display* display, const char* program)
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    double elapsed = -1;
    while (Clock::now() - start < std::chrono::seconds(10)) {
        if (AnyViewableTopLevel(display)) {
            elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            break;
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    // The next program starts on an empty screen.
    while (AnyViewableTopLevel(display))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return elapsed;
}

// The value at `fraction` of the way through sorted `values`.
double Quantile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5)];
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: window-poller RUNS PROGRAM [PROGRAM...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "window-poller: no X display\n");
        return 2;
    }
    XSetErrorHandler(IgnoreError);
    const int runs = std::max(1, std::atoi(argv[1]));
    std::vector<std::vector<double>> times(static_cast<size_t>(argc - 2));
    for (int run = -1; run < runs; ++run) {
        for (int p = 2; p < argc; ++p) {
            const double ms = TimeToWindow(display, argv[p]);
            if (ms < 0) {
                std::fprintf(stderr, "window-poller: %s showed no window\n", argv[p]);
                return 1;
            }
            if (run >= 0)
                times[static_cast<size_t>(p - 2)].push_back(ms);
        }
    }
    const std::vector<double>& reference = times.front();
    for (size_t p = 0; p < times.size(); ++p) {
        const std::vector<double>& t = times[p];
        std::printf("%s\n  median %6.1f ms  quartiles %6.1f-%6.1f  min %6.1f  max %6.1f  (%d runs)\n",
            argv[p + 2], Quantile(t, 0.5), Quantile(t, 0.25), Quantile(t, 0.75), Quantile(t, 0.0),
            Quantile(t, 1.0), runs);
        if (p == 0)
            continue;
        std::vector<double> ratios;
        for (size_t run = 0; run < t.size(); ++run)
            ratios.push_back(t[run] / reference[run]);
        std::printf("  over the first: %.3f (medians); per round median %.3f, quartiles %.3f-%.3f\n",
            Quantile(t, 0.5) / Quantile(reference, 0.5), Quantile(ratios, 0.5), Quantile(ratios, 0.25),
            Quantile(ratios, 0.75));
    }
    XCloseDisplay(display);
    return 0;
}
