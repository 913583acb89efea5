// Names an output folder may hold, through the clean-up that removes what
// killed writers left as their lock file lists it: only names of ours may
// go, and every one of ours that is listed must. The input is a listing, one
// name a line; each name a file system takes is made as an empty file in a
// folder of the run's own, and every line, made or not, is on the list.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include "file/StagedFile.h"

namespace {

const std::string& Folder()
{
    static const std::string folder = [] {
        std::string pattern = "/tmp/tolvane-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            std::abort();
        return pattern;
    }();
    return folder;
}

std::set<std::string> Names(const std::string& folder)
{
    std::set<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    while (const dirent* entry = dir ? ::readdir(dir) : nullptr)
        if (std::string_view(entry->d_name) != "." && std::string_view(entry->d_name) != "..")
            names.insert(entry->d_name);
    if (dir)
        ::closedir(dir);
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& folder = Folder();
    for (const std::string& name : Names(folder))
        ::unlink((folder + "/" + name).c_str());

    std::vector<std::string> listed;
    std::string_view listing(reinterpret_cast<const char*>(data), size);
    while (!listing.empty()) {
        const size_t end = std::min(listing.find('\n'), listing.size());
        const std::string name(listing.substr(0, end));
        listing.remove_prefix(std::min(end + 1, listing.size()));
        listed.push_back(name);
        if (name.empty() || name == "." || name == ".." || name.size() > 255 ||
            name.find_first_of(std::string_view("/\0", 2)) != std::string::npos)
            continue;
        const int fd = ::open((folder + "/" + name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0)
            ::close(fd);
    }

    const std::set<std::string> before = Names(folder);
    tolvane::RemoveStagedFiles(folder, listed);
    const std::set<std::string> after = Names(folder);
    for (const std::string& name : before)
        if (after.count(name) == tolvane::IsStagedFileName(name))
            __builtin_trap();
    return 0;
}
