#include "file/ScratchFile.h"

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

namespace tolvane {

ScratchFile::ScratchFile(std::string_view prefix)
{
    const char* folder = std::getenv("TMPDIR");
    m_path = std::string(folder && *folder ? folder : "/tmp") + "/" + std::string(prefix) + "-XXXXXX";
    const int fd = mkstemp(m_path.data());
    if (fd < 0)
        m_path.clear();
    else
        close(fd);
}

ScratchFile::~ScratchFile()
{
    if (!m_path.empty())
        std::remove(m_path.c_str());
}

}  // namespace tolvane
