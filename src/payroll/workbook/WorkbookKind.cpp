#include "payroll/workbook/WorkbookKind.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "payroll/compound/CompoundFileProbe.h"

namespace tolvane {

WorkbookKind DetectWorkbookKind(const std::string& path, std::string_view extension)
{
    static constexpr unsigned char kZip[] = {'P', 'K', 3, 4};

    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, Closer> file(std::fopen(path.c_str(), "rb"));
    unsigned char head[kCompoundFileSignature.size()] = {};
    const size_t got = file ? std::fread(head, 1, sizeof head, file.get()) : 0;
    if (got >= sizeof kZip && std::memcmp(head, kZip, sizeof kZip) == 0)
        return WorkbookKind::Xlsx;
    if (got == sizeof head && std::memcmp(head, kCompoundFileSignature.data(), sizeof head) == 0) {
        // A password-protected .xlsx is a compound file too; its reader knows to say so.
        if (ProbeCompoundFile(file.get()) == CompoundFileKind::EncryptedPackage)
            return WorkbookKind::Xlsx;
        return WorkbookKind::Xls;
    }
    return extension == "xlsx" ? WorkbookKind::Xlsx : WorkbookKind::Xls;
}

}  // namespace tolvane
