#include "payroll/xls/CompoundFile.h"

#include <array>
#include <fstream>
#include <memory>

#include "payroll/compound/CompoundStreams.h"

namespace tolvane::xls {

namespace {

// Excel 4.0 and older wrote their records straight into the file.
bool StartsLikeOldExcel(const std::string& path)
{
    std::array<uint8_t, 8> head {};
    std::ifstream file(path, std::ios::binary);
    file.read(reinterpret_cast<char*>(head.data()), head.size());
    return file.gcount() == std::streamsize(head.size()) && IsOldExcelFileStart(head);
}

}  // namespace

WorkbookStatus ReadWorkbookStream(
    const std::string& path, std::vector<uint8_t>& stream, Biff& biff, uint64_t maxBytes)
{
    stream.clear();
    std::unique_ptr<CompoundStreams> file;
    if (const WorkbookStatus status = CompoundStreams::Open(path, file); status != WorkbookStatus::Ok) {
        if (status == WorkbookStatus::NotAWorkbook && StartsLikeOldExcel(path))
            return WorkbookStatus::TooOld;
        return status;
    }
    const char* name = "Workbook";
    biff = Biff::V8;
    if (!file->HasStream(name)) {
        name = "Book";
        biff = Biff::V5;
    }
    return file->Read(name, stream, maxBytes);
}

}  // namespace tolvane::xls
