#include "payroll/workbook/WorkbookKind.h"

#include <cstdio>
#include <cstring>
#include <memory>

#ifdef TOLVANE_HAVE_XLS
#include "payroll/xls/BiffRecords.h"
#endif
#ifdef TOLVANE_HAVE_XLSX
#include "payroll/xlsx/CompoundFileProbe.h"
#endif

namespace tolvane {

WorkbookKind DetectWorkbookKind(const std::string& path, std::string_view extension)
{
    static constexpr unsigned char kZip[] = {'P', 'K', 3, 4};
    static constexpr unsigned char kCompoundFile[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, Closer> file(std::fopen(path.c_str(), "rb"));
    unsigned char head[sizeof kCompoundFile] = {};
    const size_t got = file ? std::fread(head, 1, sizeof head, file.get()) : 0;
    if (got >= sizeof kZip && std::memcmp(head, kZip, sizeof kZip) == 0)
        return WorkbookKind::Xlsx;
    if (got >= sizeof kCompoundFile && std::memcmp(head, kCompoundFile, sizeof kCompoundFile) == 0) {
#ifdef TOLVANE_HAVE_XLSX
        // A password-protected .xlsx is a compound file too; its reader knows to say so.
        if (ProbeCompoundFile(file.get()) == CompoundFileKind::EncryptedPackage)
            return WorkbookKind::Xlsx;
#endif
        return WorkbookKind::Xls;
    }
#ifdef TOLVANE_HAVE_XLS
    // Excel 4.0 and older: the .xls reader tells the user the format is too old.
    if (xls::IsOldExcelFileStart(std::span<const uint8_t>(head, got)))
        return WorkbookKind::Xls;
#endif
    return extension == "xlsx" ? WorkbookKind::Xlsx : WorkbookKind::Xls;
}

}  // namespace tolvane
