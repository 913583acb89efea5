#include "crypto/CipherWarmUp.h"

#include <system_error>

#include <pthread.h>
#include <sched.h>

#include "base/ondemand/CryptoWarmUp.h"

namespace tolvane {

namespace {

// A new thread starts on its creator's core, and the kernel moves it only
// after some milliseconds: longer than a whole verification lasts, so the
// two would take turns on one core. Any other core the process may use
// lets them run at once.
void KeepOffThisCore(std::jthread& thread)
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    const int here = sched_getcpu();
    if (here < 0 || sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return;
    CPU_CLR(here, &allowed);
    if (CPU_COUNT(&allowed) > 0)
        (void)pthread_setaffinity_np(thread.native_handle(), sizeof allowed, &allowed);
}

}  // namespace

CipherWarmUp::CipherWarmUp()
{
    try {
        m_thread = std::jthread(WarmUpCrypto);
    } catch (const std::system_error&) {
        // No thread to spare: the first cipher call does the work itself.
        return;
    }
    KeepOffThisCore(m_thread);
}

}  // namespace tolvane
