#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <zip.h>

#include "workbook/xlsx/ZipPackage.h"
#include "workbook/xlsx/ZipReader.h"

namespace {

using namespace tolvane;

// The whole entry through libzip; false on any error it reports.
bool ReadThroughLibzip(zip_t* archive, zip_uint64_t index, std::string& bytes)
{
    zip_file_t* file = zip_fopen_index(archive, index, 0);
    if (!file)
        return false;
    char buffer[65536];
    zip_int64_t got = 0;
    while ((got = zip_fread(file, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, size_t(got));
    zip_fclose(file);
    return got == 0;
}

// Every chunk the package hands over, joined, with the status it ends with.
std::pair<WorkbookStatus, std::string> ReadEntry(
    const ZipPackage& package, const std::string& name, uint64_t maxBytes)
{
    std::string bytes;
    const WorkbookStatus status = package.Read(
        name,
        [&bytes](std::string_view chunk) {
            bytes.append(chunk);
            return WorkbookStatus::Ok;
        },
        maxBytes);
    return {status, std::move(bytes)};
}

}  // namespace

// Our own zip reader against libzip: whenever ours takes an archive, libzip
// must open it too and list the same entries with the same sizes, and every
// entry ours reads must be what libzip reads, to the byte. On top of that,
// the package must answer for every entry as it does through libzip alone,
// within and beyond a size limit.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::unique_ptr<ZipReader> ours = ZipReader::OpenRegular(bytes);
    if (!ours)
        return 0;

    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(data, size, 0, &error);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    zip_error_fini(&error);
    if (!archive || zip_get_num_entries(archive, 0) != zip_int64_t(ours->EntryCount()))
        std::abort();
    std::vector<std::string> names;
    for (size_t i = 0; i < ours->EntryCount(); ++i) {
        const char* name = zip_get_name(archive, i, ZIP_FL_ENC_RAW);
        zip_stat_t info;
        zip_stat_init(&info);
        if (!name || ours->EntryName(i) != name || zip_stat_index(archive, i, 0, &info) != 0 ||
            !(info.valid & ZIP_STAT_SIZE) || info.size != ours->EntrySize(i) ||
            ((info.valid & ZIP_STAT_ENCRYPTION_METHOD) && info.encryption_method != ZIP_EM_NONE))
            std::abort();
        std::unique_ptr<char[]> inflated;
        std::string_view mine;
        std::string theirs;
        if (ours->Read(i, inflated, mine) && (!ReadThroughLibzip(archive, i, theirs) || theirs != mine))
            std::abort();
        names.emplace_back(name);
    }
    zip_discard(archive);

    names.emplace_back("xl/workbook.xml");
    const ByteInput input = ByteInput::InMemory(bytes, "fuzz.xlsx");
    std::unique_ptr<ZipPackage> package, general;
    const WorkbookStatus status = ZipPackage::Open(input, package);
    if (status != ZipPackage::OpenThroughLibrary(input, general))
        std::abort();
    if (status != WorkbookStatus::Ok)
        return 0;
    for (const std::string& name : names) {
        if (package->Contains(name) != general->Contains(name))
            std::abort();
        // Within the pieces our reader inflates whole, and far below them.
        for (const uint64_t maxBytes : {uint64_t(8) << 20, uint64_t(1000)}) {
            if (ReadEntry(*package, name, maxBytes) != ReadEntry(*general, name, maxBytes))
                std::abort();
        }
    }
    return 0;
}
