#include "verify/RecordAmount.h"

#include "text/TextUtils.h"
#include "verify/LeadingInteger.h"

namespace tolvane {

std::optional<int64_t> RecordAmountCents(const Text& amount)
{
    TextList pieces;
    SplitText(amount, ".", pieces);
    if (pieces.empty())
        return 0;

    // Anything beyond a trillion yuan is out of range anyway; the bound keeps
    // the multiplication far from overflowing.
    constexpr int64_t kLargestYuan = 1'000'000'000'000;
    const auto yuan = ReadLeadingInteger(pieces[0]);
    if (!yuan || yuan->value > kLargestYuan || yuan->value < -kLargestYuan)
        return std::nullopt;
    int64_t cents = yuan->value * 100;

    if (pieces.size() == 2) {
        const Text& decimals = pieces[1];
        if (decimals.size() > 2)
            return std::nullopt;
        const auto value = ReadLeadingInteger(decimals);
        const int64_t d = value ? value->value : 0;  // two bytes always fit
        cents += decimals.size() == 1 ? d * 10 : d;
    }
    return cents;
}

}  // namespace tolvane
