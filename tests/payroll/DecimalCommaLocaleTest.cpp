#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include <locale.h>

#include "PayrollTestSupport.h"

namespace tolvane {
namespace {

using test::TempFolder;

using test::Shown;
using test::TempFolder;

#ifdef _WIN32
// A locale whose decimal mark is a comma, in force on this thread while the
// object lives: Windows keeps a C locale per thread once asked to.
class DecimalCommaLocale {
public:
    DecimalCommaLocale()
    {
        m_previousMode = _configthreadlocale(_ENABLE_PER_THREAD_LOCALE);
        if (const char* previous = std::setlocale(LC_ALL, nullptr))
            m_previous = previous;
        m_set = std::setlocale(LC_ALL, "German_Germany.1252") != nullptr ||
            std::setlocale(LC_ALL, "de-DE") != nullptr;
    }
    ~DecimalCommaLocale()
    {
        std::setlocale(LC_ALL, m_previous.c_str());
        _configthreadlocale(m_previousMode);
    }
    DecimalCommaLocale(const DecimalCommaLocale&) = delete;
    DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;

    bool InForce() const
    {
        char text[16];
        std::snprintf(text, sizeof text, "%.1f", 1.5);
        return m_set && std::string(text) == "1,5";
    }

private:
    int m_previousMode = 0;
    std::string m_previous = "C";
    bool m_set = false;
};
#else
// A locale whose decimal mark is a comma, in force on this thread while the
// object lives, as the desktop program's locale is once Qt has taken it from
// the environment. One is built with localedef when none is installed.
class DecimalCommaLocale {
public:
    DecimalCommaLocale()
    {
        m_locale = newlocale(LC_ALL_MASK, "de_DE.UTF-8", nullptr);
        if (m_locale == nullptr)
            m_locale = Build();
        if (m_locale != nullptr)
            m_previous = uselocale(m_locale);
    }
    ~DecimalCommaLocale()
    {
        if (m_locale == nullptr)
            return;
        uselocale(m_previous);
        freelocale(m_locale);
    }
    DecimalCommaLocale(const DecimalCommaLocale&) = delete;
    DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;

    bool InForce() const
    {
        char text[16];
        std::snprintf(text, sizeof text, "%.1f", 1.5);
        return m_locale != nullptr && std::string(text) == "1,5";
    }

private:
    locale_t Build()
    {
        const std::string target = m_folder.File("de_DE.UTF-8");
        const std::string command = "localedef -i de_DE -f UTF-8 '" + target + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0)
            return nullptr;
        // newlocale reads LOCPATH each time it loads a locale.
        const char* before = std::getenv("LOCPATH");
        const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
        ::setenv("LOCPATH", m_folder.Path().c_str(), 1);
        locale_t built = newlocale(LC_ALL_MASK, "de_DE.UTF-8", nullptr);
        if (saved)
            ::setenv("LOCPATH", saved->c_str(), 1);
        else
            ::unsetenv("LOCPATH");
        return built;
    }

    TempFolder m_folder;
    locale_t m_locale = nullptr;
    locale_t m_previous = LC_GLOBAL_LOCALE;
};
#endif

ValidationState ValidateWorkbook(const std::string& format)
{
    ValidationState state;
    state.m_srcPath = std::string(TOLVANE_TEST_DATA) + "/" + format + "/payroll." + format;
    RunValidation(state, ExcelSetting {}, {"6228"});
    return state;
}

// Amount cells are numbers; under a decimal comma they must still read
// "1500.5", never "1500,500000", and every record checks as it does in C.
TEST(DecimalCommaLocale, WorkbookRecordsReadAsUnderTheCLocale)
{
    const char* const formats[] = {"xlsx", "xls"};
    ValidationState plain[std::size(formats)];
    for (size_t i = 0; i < std::size(formats); ++i) {
        plain[i] = ValidateWorkbook(formats[i]);
        ASSERT_NE(plain[i].m_recordText.find("~|1500.5\r\n"), Text::npos)
            << formats[i] << ": " << Shown(plain[i].m_recordText);
    }

    DecimalCommaLocale comma;
    if (!comma.InForce())
        GTEST_SKIP() << "no locale with a decimal comma could be installed or built";
    for (size_t i = 0; i < std::size(formats); ++i) {
        const ValidationState state = ValidateWorkbook(formats[i]);
        EXPECT_EQ(Shown(state.m_recordText), Shown(plain[i].m_recordText)) << formats[i];
        EXPECT_EQ(Shown(state.m_messageText), Shown(plain[i].m_messageText)) << formats[i];
        EXPECT_EQ(state.m_totalCents, plain[i].m_totalCents) << formats[i];
        EXPECT_EQ(state.m_recordText.find(','), Text::npos) << formats[i];
    }
}

}  // namespace
}  // namespace tolvane
