#pragma once

#include "payroll/workbook/SheetSource.h"

namespace tolvane {

// Reads .xlsx workbooks (a zip package of XML parts) without a spreadsheet program.
class XlsxSource final : public SheetSource {
public:
    XlsxSource();
    ~XlsxSource() override;

    WorkbookStatus Open(const ByteInput& workbook) override;
    std::vector<std::string> SheetNames() const override;
    WorkbookStatus ReadSheet(size_t index, std::vector<SheetCell>& cells) override;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace tolvane
