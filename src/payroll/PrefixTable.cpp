#include "payroll/PrefixTable.h"

#include <algorithm>

namespace tolvane {

PrefixTable::PrefixTable(const TextList& prefixes) : m_sorted(prefixes)
{
    std::sort(m_sorted.begin(), m_sorted.end());
    // Sorted, a prefix comes right before the texts that start with it.
    TextList kept;
    for (Text& prefix : m_sorted) {
        if (kept.empty() || !prefix.starts_with(kept.back()))
            kept.push_back(std::move(prefix));
    }
    m_sorted = std::move(kept);
}

bool PrefixTable::MatchesStartOf(std::string_view text) const
{
    const auto after = std::upper_bound(m_sorted.begin(), m_sorted.end(), text,
        [](std::string_view value, const Text& prefix) { return value < std::string_view(prefix); });
    return after != m_sorted.begin() && text.starts_with(*(after - 1));
}

}  // namespace tolvane
