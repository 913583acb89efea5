# Cross build for 64-bit Windows with Debian's mingw-w64 compilers (posix thread
# model), against the libraries scripts/windows-deps builds into its cache:
#   cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
# Programs and tests run here under wine (CMAKE_CROSSCOMPILING_EMULATOR).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TOLVANE_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TOLVANE_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TOLVANE_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${TOLVANE_MINGW}-windres)
set(CMAKE_AR ${TOLVANE_MINGW}-gcc-ar-posix)
set(CMAKE_RANLIB ${TOLVANE_MINGW}-gcc-ranlib-posix)

# The cache's library folders: scripts/windows-deps lists the entries of its
# last run in roots.cmake; a build of one library passes the ones it needs.
if(NOT DEFINED TOLVANE_WINDOWS_CACHE)
  if(DEFINED ENV{TOLVANE_WINDOWS_CACHE})
    set(TOLVANE_WINDOWS_CACHE $ENV{TOLVANE_WINDOWS_CACHE})
  else()
    set(TOLVANE_WINDOWS_CACHE /var/cache/tolvane-windows)
  endif()
endif()
if(NOT DEFINED TOLVANE_WINDOWS_ROOTS AND EXISTS ${TOLVANE_WINDOWS_CACHE}/roots.cmake)
  include(${TOLVANE_WINDOWS_CACHE}/roots.cmake)
endif()
# try_compile projects see the same toolchain and must find the same folders.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TOLVANE_WINDOWS_CACHE TOLVANE_WINDOWS_ROOTS)

set(CMAKE_FIND_ROOT_PATH ${TOLVANE_WINDOWS_ROOTS} /usr/${TOLVANE_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The mingw zlib ships an import library beside its archive: take the archive.
set(ZLIB_USE_STATIC_LIBS ON)

# pkg-config reads the cross .pc files only, never the host's.
set(TOLVANE_PKG_PATH "")
foreach(root IN LISTS CMAKE_FIND_ROOT_PATH)
  list(APPEND TOLVANE_PKG_PATH ${root}/lib/pkgconfig ${root}/share/pkgconfig)
endforeach()
string(REPLACE ";" ":" TOLVANE_PKG_PATH "${TOLVANE_PKG_PATH}")
set(ENV{PKG_CONFIG_LIBDIR} ${TOLVANE_PKG_PATH})
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
set(PKG_CONFIG_EXECUTABLE ${TOLVANE_MINGW}-pkg-config)
if(NOT EXISTS /usr/bin/${PKG_CONFIG_EXECUTABLE})
  set(PKG_CONFIG_EXECUTABLE pkg-config)
endif()

# Qt's host tools (moc, uic, rcc) come from Debian's own Qt of the same version.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)

# Windows programs and DLLs carry the compiler's runtime (libgcc, libstdc++,
# winpthread) inside them, so only Qt's DLLs ship beside them; ASLR, DEP and
# high-entropy ASLR are switched on.
set(TOLVANE_PE_FLAGS "-static -Wl,--dynamicbase,--nxcompat,--high-entropy-va")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${TOLVANE_PE_FLAGS}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${TOLVANE_PE_FLAGS}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${TOLVANE_PE_FLAGS}")

# Tests and generated programs run under wine, in a prefix inside the build
# folder, with the cache's DLL folders on wine's PATH.
set(TOLVANE_WINE_DLL_PATH "")
foreach(root IN LISTS TOLVANE_WINDOWS_ROOTS)
  if(IS_DIRECTORY ${root}/bin)
    string(APPEND TOLVANE_WINE_DLL_PATH ":${root}/bin")
  endif()
endforeach()
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run ${CMAKE_BINARY_DIR}/wine
                                  "dlls=${TOLVANE_WINE_DLL_PATH}")
