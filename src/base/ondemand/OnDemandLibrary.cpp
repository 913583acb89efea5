#include "base/ondemand/OnDemandLibrary.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include <dlfcn.h>
#include <unistd.h>

namespace tolvane {

namespace {

// The loader's status for a program whose libraries cannot be loaded.
constexpr int kLoaderFailure = 127;

[[noreturn]] void Fail(const char* soname)
{
    const char* reason = dlerror();
    std::fprintf(stderr, "cannot load %s: %s\n", soname, reason ? reason : "unknown error");
    _exit(kLoaderFailure);
}

std::atomic<const char*> g_hiddenPrefix {""};

}  // namespace

void HideOnDemandLibrariesForTest(const char* prefix)
{
    g_hiddenPrefix = prefix ? prefix : "";
}

void* OptionalSymbol(const char* soname, const char* name)
{
    const char* hidden = g_hiddenPrefix;
    if (*hidden != '\0' && std::strncmp(soname, hidden, std::strlen(hidden)) == 0)
        return nullptr;
    // Opening an open library again only counts it; it is never closed.
    void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    return library ? dlsym(library, name) : nullptr;
}

void* OnDemandSymbol(const char* soname, const char* name)
{
    // A failed dlopen or dlsym leaves its reason for Fail's dlerror().
    void* symbol = OptionalSymbol(soname, name);
    if (!symbol)
        Fail(soname);
    return symbol;
}

}  // namespace tolvane
