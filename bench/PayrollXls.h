#pragma once

// A payroll workbook (account, name, amount) in the .xls format, as many rows
// as asked below a header row, written into a temporary folder for the .xls
// benchmarks. Laid out the way common writers lay it out: every account a
// shared string of its own, one name shared by all rows, amounts as NUMBER
// records, the shared-string table split into CONTINUE records.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/CompoundTestFile.h"

namespace bench {

class PayrollXls {
public:
    explicit PayrollXls(int rows)
    {
        std::string folder = (std::filesystem::temp_directory_path() / "tolvane-bench-XXXXXX").string();
        if (!mkdtemp(folder.data()))
            std::abort();
        m_folder = folder;
        m_path = (m_folder / "payroll.xls").string();
        WriteCompoundFile(WorkbookStream(rows));
    }
    ~PayrollXls()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    PayrollXls(const PayrollXls&) = delete;
    PayrollXls& operator=(const PayrollXls&) = delete;

    const std::string& Path() const { return m_path; }

private:
    using Bytes = std::vector<uint8_t>;
    static constexpr size_t kMostBodyBytes = 8224;

    static void U16(Bytes& out, uint32_t v)
    {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    }
    static void U32(Bytes& out, uint32_t v)
    {
        U16(out, v & 0xFFFF);
        U16(out, v >> 16);
    }
    static void F64(Bytes& out, double v)
    {
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        U32(out, static_cast<uint32_t>(bits));
        U32(out, static_cast<uint32_t>(bits >> 32));
    }
    static void Record(Bytes& out, uint16_t type, const Bytes& body)
    {
        U16(out, type);
        U16(out, static_cast<uint32_t>(body.size()));
        out.insert(out.end(), body.begin(), body.end());
    }
    static Bytes Bof(uint16_t kind)
    {
        Bytes body;
        U16(body, 0x0600);
        U16(body, kind);
        U32(body, 0);
        U32(body, 0);
        return body;
    }
    static Bytes Cell(uint32_t row, uint32_t col)
    {
        Bytes body;
        U16(body, row);
        U16(body, col);
        U16(body, 0);  // format: General
        return body;
    }

    // The shared strings, each a count, an 8-bit option byte and its
    // characters; a string that would not fit the record opens a CONTINUE.
    static void SharedStrings(Bytes& out, const std::vector<std::string>& strings)
    {
        Bytes body;
        U32(body, static_cast<uint32_t>(strings.size()));
        U32(body, static_cast<uint32_t>(strings.size()));
        uint16_t type = 0x00FC;
        for (const std::string& text : strings) {
            if (body.size() + 3 + text.size() > kMostBodyBytes) {
                Record(out, type, body);
                body.clear();
                type = 0x003C;
            }
            U16(body, static_cast<uint32_t>(text.size()));
            body.push_back(0);
            body.insert(body.end(), text.begin(), text.end());
        }
        Record(out, type, body);
    }

    static Bytes WorkbookStream(int rows)
    {
        std::vector<std::string> strings = {"account", "name", "amount", "zhang"};
        for (int row = 1; row <= rows; ++row)
            strings.push_back(std::to_string(6228480000000000LL + row));

        Bytes sheet;
        Record(sheet, 0x0809, Bof(0x0010));
        Bytes dimensions;
        U32(dimensions, 0);
        U32(dimensions, static_cast<uint32_t>(rows) + 1);
        U16(dimensions, 0);
        U16(dimensions, 3);
        U16(dimensions, 0);
        Record(sheet, 0x0200, dimensions);
        for (uint32_t col = 0; col < 3; ++col) {
            Bytes label = Cell(0, col);
            U32(label, col);
            Record(sheet, 0x00FD, label);
        }
        for (int row = 1; row <= rows; ++row) {
            const auto at = static_cast<uint32_t>(row);
            Bytes account = Cell(at, 0);
            U32(account, 3 + at);
            Record(sheet, 0x00FD, account);
            Bytes name = Cell(at, 1);
            U32(name, 3);
            Record(sheet, 0x00FD, name);
            Bytes amount = Cell(at, 2);
            F64(amount, 1000 + row % 4000 + 0.5);
            Record(sheet, 0x0203, amount);
        }
        Record(sheet, 0x000A, {});

        // The globals, then the sheet their BOUNDSHEET points at.
        auto globals = [&](uint32_t sheetOffset) {
            Bytes out;
            Record(out, 0x0809, Bof(0x0005));
            SharedStrings(out, strings);
            Bytes boundSheet;
            U32(boundSheet, sheetOffset);
            boundSheet.push_back(0);  // visible
            boundSheet.push_back(0);  // worksheet
            const std::string_view name = "Sheet1";
            boundSheet.push_back(static_cast<uint8_t>(name.size()));
            boundSheet.push_back(0);  // 8-bit characters
            boundSheet.insert(boundSheet.end(), name.begin(), name.end());
            Record(out, 0x0085, boundSheet);
            Record(out, 0x000A, {});
            return out;
        };
        Bytes stream = globals(0);
        stream = globals(static_cast<uint32_t>(stream.size()));
        stream.insert(stream.end(), sheet.begin(), sheet.end());
        return stream;
    }

    void WriteCompoundFile(const Bytes& stream) const
    {
        tolvane::test::CompoundTestFile file;
        file.children = {{"Workbook", std::string(stream.begin(), stream.end())}};
        std::ofstream out(m_path, std::ios::binary | std::ios::trunc);
        out << file.Build();
        if (!out.flush())
            std::abort();
    }

    std::filesystem::path m_folder;
    std::string m_path;
};

}  // namespace bench
