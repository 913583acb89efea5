#pragma once

namespace tolvane {

// The address of `name` in the shared library `soname`, which is opened on
// the first call for it rather than when the program starts. A library that
// cannot be opened, or lacks the function, ends the program with the
// dynamic loader's own status, as a missing library at start-up would.
void* OnDemandSymbol(const char* soname, const char* name);

// The same without ending the program: null when the library cannot be
// opened or lacks the function. For asking whether a library is there
// before an operation that needs it (OnDemandProbes.h).
void* OptionalSymbol(const char* soname, const char* name);

// For tests: OptionalSymbol answers null for every library whose soname
// starts with `prefix`, as for one that is not installed; an empty prefix
// hides none. Functions already looked up are not affected.
void HideOnDemandLibrariesForTest(const char* prefix);

}  // namespace tolvane

// Defines the C function `name` (declared by the library's own header, so a
// wrong signature does not compile) as a call through to the library's own
// function, looked up once by `lookup(#name)`. `params` and `args` are the
// parenthesised parameter list and argument list.
#define TOLVANE_ON_DEMAND_VIA(lookup, result, name, params, args)                                            \
    extern "C" result name params                                                                            \
    {                                                                                                        \
        static const auto real = reinterpret_cast<decltype(&::name)>(lookup(#name));                         \
        return real args;                                                                                    \
    }

// The same, looked up in `soname` by OnDemandSymbol.
#define TOLVANE_ON_DEMAND(soname, result, name, params, args)                                                \
    TOLVANE_ON_DEMAND_VIA([](const char* symbol) { return ::tolvane::OnDemandSymbol(soname, symbol); },      \
        result, name, params, args)
