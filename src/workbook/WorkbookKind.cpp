#include "workbook/WorkbookKind.h"

#include <cstring>

#include "workbook/compound/CompoundFileProbe.h"
#include "workbook/xls/BiffRecords.h"

namespace tolvane {

WorkbookKind DetectWorkbookKind(const ByteInput& workbook, std::string_view extension)
{
    static constexpr unsigned char kZip[] = {'P', 'K', 3, 4};

    Result<ByteStream> stream = workbook.Open();
    unsigned char head[kCompoundFileSignature.size()] = {};
    const size_t got = stream ? stream->Read(reinterpret_cast<char*>(head), sizeof head).value_or(0) : 0;
    if (got >= sizeof kZip && std::memcmp(head, kZip, sizeof kZip) == 0)
        return WorkbookKind::Xlsx;
    if (got == sizeof head && std::memcmp(head, kCompoundFileSignature.data(), sizeof head) == 0) {
        // A password-protected .xlsx is a compound file too; its reader knows to say so.
        if (ProbeCompoundFile(workbook) == CompoundFileKind::EncryptedPackage)
            return WorkbookKind::Xlsx;
        return WorkbookKind::Xls;
    }
    // Excel 4.0 and older: the .xls reader tells the user the format is too old.
    if (xls::IsOldExcelFileStart(std::span<const uint8_t>(head, got)))
        return WorkbookKind::Xls;
    return extension == "xlsx" ? WorkbookKind::Xlsx : WorkbookKind::Xls;
}

}  // namespace tolvane
