#include <algorithm>
#include <iterator>
#include <string_view>
#include <vector>
#include <zip.h>

#include "FuzzWorkbook.h"

namespace {

// The parts of a package, in the order the input gives their contents.
constexpr const char* kPartNames[] = {
    "_rels/.rels",
    "xl/workbook.xml",
    "xl/_rels/workbook.xml.rels",
    "xl/worksheets/sheet1.xml",
    "xl/sharedStrings.xml",
    "xl/styles.xml",
    "xl/worksheets/sheet2.xml",
    "xl/worksheets/sheet3.xml",
    "xl/worksheets/sheet4.xml",
};
constexpr std::string_view kPartBreak = "\n====\n";

// Stores the parts uncompressed in a zip at `path`; false when libzip refuses.
bool WritePackage(const std::string& path, const std::vector<std::string_view>& parts)
{
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    for (size_t i = 0; i < parts.size(); ++i) {
        zip_source_t* source = zip_source_buffer(archive, parts[i].data(), parts[i].size(), 0);
        const zip_int64_t index =
            source ? zip_file_add(archive, kPartNames[i], source, ZIP_FL_OVERWRITE) : -1;
        if (index < 0) {
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
        zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    if (zip_close(archive) == 0)
        return true;
    zip_discard(archive);
    return false;
}

}  // namespace

// The XML parts of an .xlsx workbook, separated by "\n====\n", packed into a
// zip as they are: unlike whole files, whose parts are deflated, this lets
// the fuzzer change the XML the reader parses.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const FuzzInputFile input(".xlsx");
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> parts;
    for (size_t start = 0; start <= text.size() && parts.size() < std::size(kPartNames);) {
        const size_t end = std::min(text.find(kPartBreak, start), text.size());
        parts.push_back(text.substr(start, end - start));
        start = end + kPartBreak.size();
    }
    if (WritePackage(input.Path(), parts))
        FuzzWorkbook(*tolvane::MakeXlsxSource(), input.Path(), size);
    return 0;
}
