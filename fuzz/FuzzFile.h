#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

// The readers take paths, so each input is written to a file in memory-backed
// storage first. One file per process, rewritten for every input.
inline const std::string& FuzzInputPath(const char* extension)
{
    static const std::string path = [&] {
        const char* dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        return std::string(dir) + "/tolvane-fuzz-" + std::to_string(getpid()) + extension;
    }();
    return path;
}

inline const std::string& WriteFuzzInput(const uint8_t* data, size_t size, const char* extension)
{
    const std::string& path = FuzzInputPath(extension);
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        if (size > 0)
            std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    return path;
}
