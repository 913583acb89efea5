#pragma once

#include <string_view>

#include "text/Text.h"

namespace tolvane {

// A set of prefixes that answers "does this text start with any of them" in
// one binary search, however many there are. A prefix that starts with a
// shorter one of the set adds nothing and is dropped, so of the sorted
// prefixes only the last one not after the text can be its prefix.
class PrefixTable {
public:
    explicit PrefixTable(const TextList& prefixes);

    bool MatchesStartOf(std::string_view text) const;

private:
    TextList m_sorted;
};

}  // namespace tolvane
