#pragma once

#include <windows.h>

#include "base/Result.h"
#include "file/NativeFile.h"

namespace tolvane {

// The errno value nearest to a Win32 error, so that the front ends' messages
// and the rules above the file layer see one kind of code everywhere.
int ErrnoOfWin32(DWORD error);

inline Error Win32Failure(ErrorKind kind, DWORD error = ::GetLastError())
{
    return {kind, ErrnoOfWin32(error)};
}

inline HANDLE HandleOf(NativeHandle handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

inline NativeHandle NativeOf(HANDLE handle)
{
    return reinterpret_cast<NativeHandle>(handle);
}

}  // namespace tolvane
