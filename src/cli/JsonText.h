#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "payroll/PayrollRecord.h"
#include "verify/VerifyEncryptedFile.h"

namespace tolvane::cli {

// Compact JSON written straight into a string, byte for byte as
// nlohmann::json's dump() (no indent, UTF-8 kept, bad UTF-8 replaced) writes
// the same values, without building a tree of values first: a payroll's
// records are thousands of small objects, and the tree cost more than the
// file's decipherment.
class JsonText {
public:
    std::string& Text() { return m_text; }
    void Reserve(size_t bytes) { m_text.reserve(bytes); }

    void BeginObject()
    {
        Separate();
        m_text += '{';
        m_first = true;
    }
    void EndObject()
    {
        m_text += '}';
        m_first = false;
    }
    void BeginArray()
    {
        Separate();
        m_text += '[';
        m_first = true;
    }
    void EndArray()
    {
        m_text += ']';
        m_first = false;
    }

    // A member's name; its value is the next thing written.
    void Key(std::string_view name);
    void Value(std::string_view utf8);
    void Value(const char* utf8) { Value(std::string_view(utf8)); }
    void Value(int64_t number);
    void Value(bool flag);

    // The records as an array of {record, account, name, amount, cents}, texts in UTF-8.
    void Records(const PayrollRecords& records);
    // One element of such an array.
    void Record(const DecipheredRecord& record);

private:
    void Separate();
    void String(std::string_view utf8);
    void GbkString(std::string_view gbk);
    void Number(int64_t number);

    std::string m_text;
    bool m_first = true;
    bool m_afterKey = false;
};

}  // namespace tolvane::cli
