#include "crypto/CipherWarmUp.h"

#include <system_error>

#include "base/ondemand/CryptoWarmUp.h"

namespace tolvane {

CipherWarmUp::CipherWarmUp()
{
    try {
        m_thread = std::jthread(WarmUpCrypto);
    } catch (const std::system_error&) {
        // No thread to spare: the first cipher call does the work itself.
    }
}

}  // namespace tolvane
