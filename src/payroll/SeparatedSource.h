#pragma once

#include <cstdint>
#include <string_view>

#include "payroll/LineSplitter.h"
#include "payroll/RecordChecker.h"
#include "payroll/ValidationState.h"

namespace tolvane {

// Turns the lines of a separated source into records: skips empty lines,
// fixes the separator ("~|" or "~#") on the first non-empty line it can
// read, numbers the records and hands each one to the record checks. A line
// too long to read is a record that fails.
class SeparatedSource final : public LineSink {
public:
    SeparatedSource(ValidationState& state, const TextList& ownBankPrefixes);

    bool OnLine(std::string_view line) override;
    bool OnLongLine() override;
    void OnSourceSize(uint64_t bytes) override;

private:
    bool DetectSeparator(std::string_view line);
    void CountRecord();

    ValidationState& m_state;
    RecordChecker m_checker;
    Text m_separator;
    int64_t m_recordNo = 0;
    TextList m_fields;
};

}  // namespace tolvane
