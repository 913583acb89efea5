#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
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

// The parts stored uncompressed in a zip made in memory; nothing when libzip refuses.
std::optional<std::string> PackParts(const std::vector<std::string_view>& parts)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_error_fini(&error);
    if (!buffer)
        return std::nullopt;
    // The buffer outlives the archive, which writes the package into it on closing.
    zip_source_keep(buffer);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, nullptr);
    bool packed = archive != nullptr;
    for (size_t i = 0; packed && i < parts.size(); ++i) {
        zip_source_t* source = zip_source_buffer(archive, parts[i].data(), parts[i].size(), 0);
        const zip_int64_t index =
            source ? zip_file_add(archive, kPartNames[i], source, ZIP_FL_OVERWRITE) : -1;
        if (index < 0) {
            zip_source_free(source);
            packed = false;
        } else {
            zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
        }
    }
    if (archive && (!packed || zip_close(archive) != 0)) {
        zip_discard(archive);
        packed = false;
    }
    std::optional<std::string> package;
    if (packed && zip_source_open(buffer) == 0) {
        zip_stat_t info;
        if (zip_source_stat(buffer, &info) == 0 && (info.valid & ZIP_STAT_SIZE)) {
            std::string bytes(info.size, '\0');
            if (zip_source_read(buffer, bytes.data(), bytes.size()) == zip_int64_t(bytes.size()))
                package = std::move(bytes);
        }
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    return package;
}

}  // namespace

// The XML parts of an .xlsx workbook, separated by "\n====\n", packed into a
// zip as they are: unlike whole files, whose parts are deflated, this lets
// the fuzzer change the XML the reader parses.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> parts;
    for (size_t start = 0; start <= text.size() && parts.size() < std::size(kPartNames);) {
        const size_t end = std::min(text.find(kPartBreak, start), text.size());
        parts.push_back(text.substr(start, end - start));
        start = end + kPartBreak.size();
    }
    if (const std::optional<std::string> package = PackParts(parts))
        FuzzWorkbook(*tolvane::MakeXlsxReader(), *package, "fuzz.xlsx");
    return 0;
}
