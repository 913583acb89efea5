#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

// The readers take paths, so each input is written to a file in memory-backed
// storage first: one file per target and process, rewritten for every input
// and removed when the process ends normally.
class FuzzInputFile {
public:
    explicit FuzzInputFile(const char* extension)
    {
        const char* dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        m_path = std::string(dir) + "/tolvane-fuzz-" + std::to_string(getpid()) + extension;
    }
    ~FuzzInputFile() { std::remove(m_path.c_str()); }
    FuzzInputFile(const FuzzInputFile&) = delete;
    FuzzInputFile& operator=(const FuzzInputFile&) = delete;

    const std::string& Path() const { return m_path; }

    const std::string& Write(const uint8_t* data, size_t size) const
    {
        if (FILE* file = std::fopen(m_path.c_str(), "wb")) {
            if (size > 0)
                std::fwrite(data, 1, size, file);
            std::fclose(file);
        }
        return m_path;
    }

private:
    std::string m_path;
};
