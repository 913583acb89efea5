#pragma once

#ifdef _WIN32
#include <windows.h>
#endif

namespace tolvane::test {

// Whether this Windows program runs under wine, for the few cases where wine
// answers otherwise than Windows does; false on every other system.
inline bool UnderWine()
{
#ifdef _WIN32
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
    return false;
#endif
}

}  // namespace tolvane::test
