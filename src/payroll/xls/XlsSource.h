#pragma once

#include "payroll/workbook/SheetSource.h"

namespace tolvane {

// Reads .xls workbooks (BIFF8, and BIFF5 from the Excel 95 era) from their
// compound-file container without a spreadsheet program.
class XlsSource final : public SheetSource {
public:
    XlsSource();
    ~XlsSource() override;

    WorkbookStatus Open(const ByteInput& workbook) override;
    std::vector<std::string> SheetNames() const override;
    WorkbookStatus ReadSheet(size_t index, std::vector<SheetCell>& cells) override;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace tolvane
