// On Windows libcrypto, libzip, libxlsxwriter and SQLite are linked into the program
// itself, so each is always there. The probes keep the tests' hook, which
// lets a suite walk the path of a missing library on either system.

#include <atomic>
#include <cstring>

#include "base/ondemand/OnDemandLibrary.h"
#include "base/ondemand/OnDemandProbes.h"

namespace tolvane {

namespace {

std::atomic<const char*> g_hiddenPrefix {""};

bool Hidden(const char* library)
{
    const char* hidden = g_hiddenPrefix;
    return *hidden != '\0' && std::strncmp(library, hidden, std::strlen(hidden)) == 0;
}

}  // namespace

void HideOnDemandLibrariesForTest(const char* prefix)
{
    g_hiddenPrefix = prefix ? prefix : "";
}

bool ZipLoads()
{
    return !Hidden("libzip");
}

bool XlsxWriterLoads()
{
    return !Hidden("libxlsxwriter");
}

bool CryptoLoads()
{
    return !Hidden("libcrypto");
}

bool SqliteLoads()
{
    return !Hidden("libsqlite3");
}

}  // namespace tolvane
