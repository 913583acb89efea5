#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "workbook/xlsx/ZipPackage.h"

namespace {

using namespace tolvane;

// Every chunk the package hands over, joined, with the status it ends with.
std::pair<WorkbookStatus, std::string> ReadEntry(
    const ZipPackage& package, const std::string& name, uint64_t maxBytes, size_t& chunks)
{
    std::string bytes;
    const WorkbookStatus status = package.Read(
        name,
        [&](std::string_view chunk) {
            if (chunk.empty())
                std::abort();  // a chunk holds bytes
            ++chunks;
            bytes.append(chunk);
            return WorkbookStatus::Ok;
        },
        maxBytes);
    return {status, std::move(bytes)};
}

}  // namespace

// The zip package over any bytes. Whatever opens, an entry never hands over
// more than the limit; a read within the limit gives a prefix of what a
// read without one gives (the same bytes when it ends Ok), read again it
// gives the same; names differing in case or slashes find the same entry.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<ZipPackage> package;
    if (ZipPackage::Open(ByteInput::InMemory(bytes, "fuzz.xlsx"), package) != WorkbookStatus::Ok)
        return 0;
    for (const std::string name : {"xl/workbook.xml", "[Content_Types].xml", "xl/worksheets/sheet1.xml"}) {
        std::string other = name;
        for (char& c : other)
            c = c == '/' ? '\\' : char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        if (package->Contains(name) != package->Contains(other))
            std::abort();
        if (!package->Contains(name))
            continue;
        size_t chunks = 0;
        const auto whole = ReadEntry(*package, name, kMaxInflatedPartBytes, chunks);
        if (ReadEntry(*package, other, kMaxInflatedPartBytes, chunks) != whole)
            std::abort();
        const auto limited = ReadEntry(*package, name, 1000, chunks);
        if (limited.second.size() > 1000 || !whole.second.starts_with(limited.second) ||
            (limited.first == WorkbookStatus::Ok && whole.first == WorkbookStatus::Ok &&
                limited.second != whole.second))
            std::abort();
    }
    return 0;
}
