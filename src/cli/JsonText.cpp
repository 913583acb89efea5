#include "cli/JsonText.h"

#include <algorithm>
#include <charconv>

#include <nlohmann/json.hpp>

#include "text/GbkConvert.h"
#include "text/TextUtils.h"

namespace tolvane::cli {

using namespace std::string_view_literals;

namespace {

// Well-formed UTF-8 as the Unicode standard's table of byte sequences has
// it: no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsWellFormedUtf8(std::string_view text)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    for (size_t i = 0; i < size;) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        size_t length = 0;
        unsigned char low = 0x80, high = 0xBF;  // range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (size - i < length || bytes[i + 1] < low || bytes[i + 1] > high)
            return false;
        for (size_t k = 2; k < length; ++k) {
            if (bytes[i + k] < 0x80 || bytes[i + k] > 0xBF)
                return false;
        }
        i += length;
    }
    return true;
}

bool NeedsEscape(std::string_view text)
{
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == '"' || c == '\\')
            return true;
    }
    return false;
}

// Printable ASCII but the quote and the backslash: written as it is.
bool IsPlain(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x20 && byte < 0x80 && c != '"' && c != '\\';
    });
}

}  // namespace

void JsonText::Separate()
{
    if (m_afterKey)
        m_afterKey = false;
    else if (!m_first)
        m_text += ',';
    m_first = false;
}

void JsonText::String(std::string_view utf8)
{
    if (!IsPlain(utf8) && (NeedsEscape(utf8) || !IsWellFormedUtf8(utf8))) {
        // Escapes and replacement characters exactly as the library writes them.
        m_text += nlohmann::ordered_json(std::string(utf8))
                      .dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        return;
    }
    m_text += '"';
    m_text += utf8;
    m_text += '"';
}

void JsonText::Key(std::string_view name)
{
    Separate();
    String(name);
    m_text += ':';
    m_afterKey = true;
}

void JsonText::Value(std::string_view utf8)
{
    Separate();
    String(utf8);
}

void JsonText::Value(int64_t number)
{
    Separate();
    Number(number);
}

void JsonText::Number(int64_t number)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    m_text.append(digits, end);
}

void JsonText::Value(bool flag)
{
    Separate();
    m_text += flag ? "true" : "false";
}

void JsonText::GbkString(std::string_view gbk)
{
    // Accounts and amounts are ASCII: they need no converter.
    if (IsAscii(gbk))
        String(gbk);
    else
        String(GbkToUtf8(gbk));
}

void JsonText::Record(const DecipheredRecord& record)
{
    // The member names are fixed: written as they are, not looked at.
    Separate();
    m_text += R"({"record":)"sv;
    Number(record.recordNo);
    m_text += R"(,"account":)"sv;
    GbkString(record.account);
    m_text += R"(,"name":)"sv;
    GbkString(record.name);
    m_text += R"(,"amount":)"sv;
    GbkString(record.amount);
    m_text += R"(,"cents":)"sv;
    Number(record.cents);
    m_text += '}';
}

void JsonText::Records(const PayrollRecords& records)
{
    BeginArray();
    for (const PayrollRecord& record : records)
        Record({record.recordNo, record.account, record.name, record.amount, record.cents});
    EndArray();
}

}  // namespace tolvane::cli
