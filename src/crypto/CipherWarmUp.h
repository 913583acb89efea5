#pragma once

#include <thread>

namespace tolvane {

// Loads the crypto library and sets up the payroll files' cipher on a
// thread of its own, from construction on, while the caller goes on with
// its arguments and its input. Destruction waits for the thread, so it
// ends before the process does, whichever way the process leaves. A thread
// that cannot be started leaves the work to the first cipher call.
class CipherWarmUp {
public:
    CipherWarmUp();
    ~CipherWarmUp() = default;  // the thread joins itself
    CipherWarmUp(const CipherWarmUp&) = delete;
    CipherWarmUp& operator=(const CipherWarmUp&) = delete;

private:
    std::jthread m_thread;
};

}  // namespace tolvane
