// Packages whose writers left a relationship to a string table or to the
// styles without the part, or a string table of no bytes: the cells that do
// not need the part read as they are.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "HandMadePackage.h"

namespace tolvane {
namespace {

using Kind = CellValue::Kind;
using test::Parts;

const std::string kRelationship = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// An inline account, a number in a date style and, where the table is read, its one string.
const std::string kCells = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>6222020200012345678</t></is></c>"
                           "<c r=\"C1\" s=\"1\"><v>1500.5</v></c></row>";
const std::string kCellsAndString = kCells + "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>0</v></c></row>";
const std::string kDateStyle = "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/></cellXfs>";

// Puts another relationship of `kind` ahead of the workbook's own, pointing to `target`.
void RelateFirst(Parts& parts, const std::string& kind, const std::string& target)
{
    std::string& rels = parts["xl/_rels/workbook.xml.rels"];
    const size_t first = rels.find("<Relationship ");
    rels.insert(first,
        "<Relationship Id=\"rId9\" Type=\"" + kRelationship + "/" + kind + "\" Target=\"" + target + "\"/>");
}

struct RelatedPartCase {
    const char* name;
    test::WorkbookParts workbook;
    std::function<void(Parts&)> change;
    std::vector<std::pair<Kind, std::string>> cells;  // kind, text of each cell read
};

const std::vector<RelatedPartCase> kRelatedPartCases = {
    {"StringTableRelationshipWithoutItsPart", {kCells, {"<t>a</t>"}},
        [](Parts& parts) { parts.erase("xl/sharedStrings.xml"); },
        {{Kind::Text, "6222020200012345678"}, {Kind::Number, ""}}},
    {"StringTableOfNoBytes", {kCells, {"<t>a</t>"}}, [](Parts& parts) { parts["xl/sharedStrings.xml"] = ""; },
        {{Kind::Text, "6222020200012345678"}, {Kind::Number, ""}}},
    {"StringTableRelatedTwiceTheFirstWithoutItsPart", {kCellsAndString, {"<t>a</t>"}},
        [](Parts& parts) { RelateFirst(parts, "sharedStrings", "gone.xml"); },
        {{Kind::Text, "6222020200012345678"}, {Kind::Number, ""}, {Kind::Text, "a"}}},
    {"StylesRelationshipWithoutItsPart", {kCells, {}, kDateStyle},
        [](Parts& parts) { parts.erase("xl/styles.xml"); },
        {{Kind::Text, "6222020200012345678"}, {Kind::Number, ""}}},
    {"StylesRelatedTwiceTheFirstWithoutItsPart", {kCells, {}, kDateStyle},
        [](Parts& parts) { RelateFirst(parts, "styles", "gone.xml"); },
        {{Kind::Text, "6222020200012345678"}, {Kind::Date, ""}}},
};

class RelatedParts : public ::testing::TestWithParam<RelatedPartCase> { };

TEST_P(RelatedParts, CellsThatDoNotNeedThePartRead)
{
    const RelatedPartCase& book = GetParam();
    Parts parts = test::MinimalWorkbook(book.workbook);
    book.change(parts);
    test::TempFolder folder;
    const std::string path = folder.File("book.xlsx");
    test::WriteZip(path, parts);

    const std::string bytes = test::ReadAll(path);
    for (const ByteInput& input : {ByteInput(path), ByteInput::InMemory(bytes, "book.xlsx")}) {
        const test::SheetRead read = test::ReadFirstSheet(input);
        ASSERT_EQ(read.status, WorkbookStatus::Ok);
        ASSERT_EQ(read.cells.size(), book.cells.size());
        for (size_t i = 0; i < book.cells.size(); ++i) {
            SCOPED_TRACE("cell " + std::to_string(i));
            EXPECT_EQ(read.cells[i].value.kind, book.cells[i].first);
            EXPECT_EQ(read.cells[i].value.text, book.cells[i].second);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Xlsx, RelatedParts, ::testing::ValuesIn(kRelatedPartCases),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace tolvane
