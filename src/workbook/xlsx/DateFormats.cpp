#include "workbook/xlsx/DateFormats.h"

namespace tolvane {

namespace {

// Days from 1970-01-01 to a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + int64_t(doe) - 719468;
}

bool IsLeapYear(int64_t y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

unsigned DaysInMonth(int64_t y, unsigned m)
{
    static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

class Scanner {
public:
    explicit Scanner(std::string_view text) : m_text(text) { }
    bool AtEnd() const { return m_at == m_text.size(); }
    bool Take(char c)
    {
        if (AtEnd() || m_text[m_at] != c)
            return false;
        ++m_at;
        return true;
    }
    std::optional<unsigned> Digits(size_t count)
    {
        if (m_at + count > m_text.size())
            return std::nullopt;
        unsigned value = 0;
        for (size_t i = 0; i < count; ++i) {
            const char c = m_text[m_at + i];
            if (c < '0' || c > '9')
                return std::nullopt;
            value = value * 10 + unsigned(c - '0');
        }
        m_at += count;
        return value;
    }
    // Digits after a decimal point, as a fraction.
    double Fraction()
    {
        double fraction = 0, scale = 0.1;
        while (!AtEnd() && m_text[m_at] >= '0' && m_text[m_at] <= '9') {
            fraction += (m_text[m_at++] - '0') * scale;
            scale /= 10;
        }
        return fraction;
    }
    bool TimeZone()
    {
        if (Take('Z'))
            return AtEnd();
        if (Take('+') || Take('-'))
            return Digits(2) && Take(':') && Digits(2) && AtEnd();
        return AtEnd();
    }

private:
    std::string_view m_text;
    size_t m_at = 0;
};

std::optional<double> ScanTime(Scanner& scan)
{
    const auto h = scan.Digits(2);
    if (!h || !scan.Take(':'))
        return std::nullopt;
    const auto m = scan.Digits(2);
    if (!m)
        return std::nullopt;
    unsigned s = 0;
    double fraction = 0;
    if (scan.Take(':')) {
        const auto seconds = scan.Digits(2);
        if (!seconds)
            return std::nullopt;
        s = *seconds;
        if (scan.Take('.'))
            fraction = scan.Fraction();
    }
    if (*h > 24 || *m > 59 || s > 59 || (*h == 24 && (*m || s || fraction > 0)))
        return std::nullopt;
    return ((*h * 60.0 + *m) * 60.0 + s + fraction) / 86400.0;
}

}  // namespace

std::optional<double> IsoDateToSerial(std::string_view iso)
{
    Scanner scan(iso);
    if (iso.size() > 2 && iso[2] == ':') {
        const auto time = ScanTime(scan);
        if (!time || !scan.TimeZone())
            return std::nullopt;
        return *time;
    }
    const auto y = scan.Digits(4);
    if (!y || !scan.Take('-'))
        return std::nullopt;
    const auto m = scan.Digits(2);
    if (!m || *m < 1 || *m > 12 || !scan.Take('-'))
        return std::nullopt;
    const auto d = scan.Digits(2);
    if (!d || *d < 1 || *d > DaysInMonth(*y, *m))
        return std::nullopt;
    double time = 0;
    if (scan.Take('T')) {
        const auto t = ScanTime(scan);
        if (!t)
            return std::nullopt;
        time = *t;
    }
    if (!scan.TimeZone())
        return std::nullopt;

    // Serial 1 is 1900-01-01, and the 1900 system counts a 29 February 1900 that
    // never was (serial 60), so dates before March 1900 sit one day lower.
    double serial = double(DaysFromCivil(*y, *m, *d) - DaysFromCivil(1899, 12, 30));
    if (serial < 61)
        serial -= 1;
    return serial + time;
}

}  // namespace tolvane
