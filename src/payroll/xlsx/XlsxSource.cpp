#include "payroll/xlsx/XlsxSource.h"

namespace tolvane {

struct XlsxSource::State {};

XlsxSource::XlsxSource() = default;
XlsxSource::~XlsxSource() = default;

WorkbookStatus XlsxSource::Open(const std::string&) { return WorkbookStatus::NotAWorkbook; }

std::vector<std::string> XlsxSource::SheetNames() const { return {}; }

WorkbookStatus XlsxSource::ReadSheet(size_t, std::vector<SheetCell>& cells) {
    cells.clear();
    return WorkbookStatus::NotAWorkbook;
}

std::unique_ptr<SheetSource> MakeXlsxSource() { return std::make_unique<XlsxSource>(); }

}  // namespace tolvane
