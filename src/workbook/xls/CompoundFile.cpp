#include "workbook/xls/CompoundFile.h"

#include <array>
#include <memory>

#include "workbook/compound/CompoundStreams.h"

namespace tolvane::xls {

namespace {

// Excel 4.0 and older wrote their records straight into the file.
bool StartsLikeOldExcel(const ByteInput& source)
{
    std::array<uint8_t, 8> head {};
    Result<ByteStream> file = source.Open();
    return file && file->Read(reinterpret_cast<char*>(head.data()), head.size()) == head.size() &&
        IsOldExcelFileStart(head);
}

}  // namespace

WorkbookStatus ReadWorkbookStream(const ByteInput& source, ReadBuffer& stream, Biff& biff, uint64_t maxBytes)
{
    stream.clear();
    std::unique_ptr<CompoundStreams> file;
    if (const WorkbookStatus status = CompoundStreams::Open(source, file); status != WorkbookStatus::Ok) {
        if (status == WorkbookStatus::NotAWorkbook && StartsLikeOldExcel(source))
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
