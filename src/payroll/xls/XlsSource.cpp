#include "payroll/xls/XlsSource.h"

namespace tolvane {

struct XlsSource::State {};

XlsSource::XlsSource() = default;
XlsSource::~XlsSource() = default;

WorkbookStatus XlsSource::Open(const std::string&) { return WorkbookStatus::NotAWorkbook; }

std::vector<std::string> XlsSource::SheetNames() const { return {}; }

WorkbookStatus XlsSource::ReadSheet(size_t, std::vector<SheetCell>& cells) {
    cells.clear();
    return WorkbookStatus::NotAWorkbook;
}

std::unique_ptr<SheetSource> MakeXlsSource() { return std::make_unique<XlsSource>(); }

}  // namespace tolvane
