#include "payroll/SeparatedSource.h"

#include <algorithm>
#include <limits>

#include "text/GbkLiteral.h"
#include "text/TextUtils.h"

namespace tolvane {

SeparatedSource::SeparatedSource(ValidationState& state, const TextList& ownBankPrefixes)
    : m_state(state), m_checker(state, ownBankPrefixes)
{
    m_state.m_accountIndex.clear();
}

void SeparatedSource::OnSourceSize(uint64_t bytes)
{
    // Room for the records a source of this size holds at typical line lengths,
    // so a long source neither rehashes its index nor copies its record text
    // over and over. Capped: a huge file of long lines needs no such guess.
    constexpr uint64_t kTypicalLineBytes = 32;
    constexpr uint64_t kMostReserved = 4'000'000;
    m_state.m_accountIndex.reserve(static_cast<size_t>(std::min(bytes / kTypicalLineBytes, kMostReserved)));
    // Record text past the record limit is not kept.
    constexpr uint64_t kMostKeptText = uint64_t(kMaxRecords) * 64;
    m_state.m_recordText.reserve(static_cast<size_t>(std::min(bytes + bytes / 16, kMostKeptText)));
}

bool SeparatedSource::DetectSeparator(std::string_view line)
{
    for (const char* candidate : {"~|", "~#"}) {
        m_fields.clear();
        SplitText(line, candidate, m_fields);
        if (m_fields.size() == 3 || m_fields.size() == 4) {
            m_separator = candidate;
            return true;
        }
    }
    return false;
}

void SeparatedSource::CountRecord()
{
    ++m_recordNo;
    // The shown count is an int; the record numbers in the messages keep counting past it.
    if (m_state.m_recordCount < std::numeric_limits<int>::max())
        ++m_state.m_recordCount;
}

bool SeparatedSource::OnLongLine()
{
    CountRecord();
    m_checker.RejectLongLine(m_recordNo);
    return true;
}

bool SeparatedSource::OnLine(std::string_view line)
{
    if (line.empty())
        return true;
    if (m_separator.empty() && !DetectSeparator(line)) {
        m_state.m_errorText = GBK("分隔符错误!");
        m_state.m_valid = 0;
        return false;
    }
    CountRecord();
    m_fields.clear();
    SplitText(line, m_separator, m_fields);
    m_checker.Check(line, m_recordNo, m_fields);
    return true;
}

}  // namespace tolvane
