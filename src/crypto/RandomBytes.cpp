#include "crypto/RandomBytes.h"

#include <openssl/rand.h>

#include "base/ondemand/OnDemandProbes.h"

namespace tolvane {

std::optional<std::string> RandomBytes(int size)
{
    if (!CryptoLoads())
        return std::nullopt;
    std::string bytes(static_cast<size_t>(size), '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), size) != 1)
        return std::nullopt;
    return bytes;
}

}  // namespace tolvane
