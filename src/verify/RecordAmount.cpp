#include "verify/RecordAmount.h"

#include "verify/LeadingInteger.h"

namespace tolvane {

std::optional<int64_t> RecordAmountCents(std::string_view amount)
{
    // The pieces between dots as SplitText cuts them (a last empty piece is
    // none), as views: the first two and how many there are.
    std::string_view pieces[2];
    size_t count = 0;
    size_t start = 0;
    for (size_t found = amount.find('.'); found != std::string_view::npos; found = amount.find('.', start)) {
        if (count < 2)
            pieces[count] = amount.substr(start, found - start);
        ++count;
        start = found + 1;
    }
    if (start < amount.size()) {
        if (count < 2)
            pieces[count] = amount.substr(start);
        ++count;
    }
    if (count == 0)
        return 0;

    // Anything beyond a trillion yuan is out of range anyway; the bound keeps
    // the multiplication far from overflowing.
    constexpr int64_t kLargestYuan = 1'000'000'000'000;
    const auto yuan = ReadLeadingInteger(pieces[0]);
    if (!yuan || yuan->value > kLargestYuan || yuan->value < -kLargestYuan)
        return std::nullopt;
    int64_t cents = yuan->value * 100;

    if (count == 2) {
        const std::string_view decimals = pieces[1];
        if (decimals.size() > 2)
            return std::nullopt;
        const auto value = ReadLeadingInteger(decimals);
        const int64_t d = value ? value->value : 0;  // two bytes always fit
        cents += decimals.size() == 1 ? d * 10 : d;
    }
    return cents;
}

}  // namespace tolvane
