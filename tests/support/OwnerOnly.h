#pragma once

#include <filesystem>
#include <string>

#ifdef _WIN32
// clang-format off
#include <windows.h>

#include <aclapi.h>
#include <sddl.h>
// clang-format on
#endif

#include "file/PathText.h"

namespace tolvane::test {

// Whether files keep the access list they are given. Wine does not: it
// answers every file with one list made from the Unix mode bits.
inline bool FilesKeepTheirAccessLists()
{
#ifdef _WIN32
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return !ntdll || !GetProcAddress(ntdll, "wine_get_version");
#else
    return true;
#endif
}

// Whether only the file's owner may read or write it: mode 0600 on POSIX; on
// Windows a protected access list (nothing inherited from the folder) whose
// every entry allows the owner, by its own SID or as OWNER RIGHTS.
inline bool IsOwnerOnly(const std::string& path)
{
#ifdef _WIN32
    PSID owner = nullptr;
    PACL list = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(PathFromUtf8(path).c_str(), SE_FILE_OBJECT,
            OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner, nullptr, &list, nullptr,
            &descriptor) != ERROR_SUCCESS)
        return false;
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    bool only = list && GetSecurityDescriptorControl(descriptor, &control, &revision) &&
        (control & SE_DACL_PROTECTED) && list->AceCount > 0;
    PSID ownerRights = nullptr;
    only = only && ConvertStringSidToSidW(L"S-1-3-4", &ownerRights);
    for (DWORD i = 0; only && i < list->AceCount; ++i) {
        void* entry = nullptr;
        only = GetAce(list, i, &entry) && static_cast<ACE_HEADER*>(entry)->AceType == ACCESS_ALLOWED_ACE_TYPE;
        if (only) {
            PSID sid = &static_cast<ACCESS_ALLOWED_ACE*>(entry)->SidStart;
            only = EqualSid(sid, owner) || EqualSid(sid, ownerRights);
        }
    }
    LocalFree(ownerRights);
    LocalFree(descriptor);
    return only;
#else
    namespace fs = std::filesystem;
    return (fs::status(PathFromUtf8(path)).permissions() & fs::perms::all) ==
        (fs::perms::owner_read | fs::perms::owner_write);
#endif
}

}  // namespace tolvane::test
