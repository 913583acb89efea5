// Three .xls workbooks from other writers that this reader used to get
// wrong: an Excel 95 book in the Mac Central European code page, empty
// LABEL records without their option byte, and an RC4 stream with zero
// padding after the last sheet. They live in the shared corpus beside the
// checkout (never copied here); without it the test is skipped. Each sheet
// must read as the reference reader's dump of it says, cell by cell.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "workbook/SheetReader.h"

namespace tolvane {
namespace {

namespace fs = std::filesystem;

const fs::path kIncoming = fs::path(TOLVANE_REALBOOKS) / "incoming";

// The expected dump: per sheet, in workbook order, its cells as
// (row, column) -> (kind, value).
using ExpectedCells = std::map<std::pair<uint32_t, uint32_t>, std::pair<std::string, std::string>>;
std::vector<std::pair<std::string, ExpectedCells>> ReadExpected(const fs::path& path)
{
    std::vector<std::pair<std::string, ExpectedCells>> sheets;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::stringstream split(line);
        for (std::string field; std::getline(split, field, '\t');)
            fields.push_back(field);
        if (fields.size() == 2 && fields[0] == "#SHEET")
            sheets.emplace_back(fields[1], ExpectedCells {});
        else if (fields.size() >= 4 && !sheets.empty() && line[0] != '#')
            sheets.back().second[{uint32_t(std::stoul(fields[0])), uint32_t(std::stoul(fields[1]))}] = {
                fields[2], fields[3]};
    }
    return sheets;
}

TEST(XlsIncomingBooks, ReadAsTheReferenceReadersSee)
{
    if (!fs::is_directory(kIncoming))
        GTEST_SKIP() << "no corpus at " << kIncoming;
    for (const char* name : {"PHPOffice__maccentraleurope.biff5.xls", "nissl-lab__optional_label_options.xls",
             "PHPOffice__pwtest.xls"}) {
        SCOPED_TRACE(name);
        const auto expected = ReadExpected(kIncoming / "expected" / (std::string(name) + ".tsv"));
        ASSERT_FALSE(expected.empty());
        const std::unique_ptr<SheetReader> source = MakeXlsReader();
        ASSERT_EQ(source->Open((kIncoming / name).string()), WorkbookStatus::Ok);
        const std::vector<std::string> names = source->SheetNames();
        ASSERT_EQ(names.size(), expected.size());
        for (size_t sheet = 0; sheet < names.size(); ++sheet) {
            SCOPED_TRACE(names[sheet]);
            EXPECT_EQ(names[sheet], expected[sheet].first);
            std::vector<SheetCell> cells;
            ASSERT_EQ(source->ReadSheet(sheet, cells), WorkbookStatus::Ok);
            const ExpectedCells& want = expected[sheet].second;
            EXPECT_EQ(cells.size(), want.size());
            for (const SheetCell& cell : cells) {
                const auto found = want.find({cell.row, cell.col});
                ASSERT_NE(found, want.end()) << cell.row << "," << cell.col;
                const auto& [kind, value] = found->second;
                if (kind == "text")
                    EXPECT_EQ(cell.value.text, value) << cell.row << "," << cell.col;
                else
                    EXPECT_NEAR(cell.value.number, std::stod(value), 1e-9) << cell.row << "," << cell.col;
            }
        }
    }
}

}  // namespace
}  // namespace tolvane
