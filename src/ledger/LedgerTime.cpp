#include "ledger/LedgerTime.h"

#include <cctype>
#include <ctime>

#include "output/ClockText.h"
#include "text/GbkConvert.h"
#include "text/GbkLiteral.h"

namespace tolvane {

namespace {

// The number of `digits` digits at `at`, or -1.
int Digits(const std::string& text, size_t at, size_t digits)
{
    if (at + digits > text.size())
        return -1;
    int value = 0;
    for (size_t i = at; i < at + digits; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

std::string LedgerTimeText(const LocalClock& clock)
{
    return FormatClock(clock, "%Y-%m-%d %H:%M:%S");
}

int64_t LedgerUnixTime(const LocalClock& clock)
{
    std::tm local = clock.local;
    local.tm_isdst = -1;  // as the zone has it on that day
    return static_cast<int64_t>(std::mktime(&local));
}

Text ClerkTime(const std::string& kept)
{
    const int year = Digits(kept, 0, 4), month = Digits(kept, 5, 2), day = Digits(kept, 8, 2);
    const int hour = Digits(kept, 11, 2), minute = Digits(kept, 14, 2);
    if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0)
        return Utf8ToGbk(kept);
    const std::string minutes = (minute < 10 ? "0" : "") + std::to_string(minute);
    return std::to_string(year) + GBK("年") + std::to_string(month) + GBK("月") + std::to_string(day) +
        GBK("日") + std::to_string(hour) + ":" + minutes;
}

}  // namespace tolvane
