// The quick XML scanner against expat: the same events and status for every
// part, whatever pieces it arrives in, and the plain markup writers produce
// read by the scanner alone.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "HandMadePackage.h"
#include "workbook/xlsx/CellStyles.h"
#include "workbook/xlsx/SharedStrings.h"
#include "workbook/xlsx/SheetPart.h"
#include "workbook/xlsx/XmlPart.h"
#include "workbook/xlsx/XmlScanner.h"

namespace tolvane {
namespace {

// Every event in one string, text runs joined as the readers join them.
class Recorder final : public XmlHandler {
public:
    explicit Recorder(size_t failAt = 0) : m_failAt(failAt) { }

    void OnStart(std::string_view name, const char** attributes) override
    {
        m_events += "<";
        m_events += name;
        for (const char** at = attributes; at[0]; at += 2)
            m_events += std::string(" ") + at[0] + "=[" + at[1] + "]";
        Count();
    }
    void OnEnd(std::string_view name) override
    {
        m_events += "</";
        m_events += name;
        Count();
    }
    void OnText(std::string_view text) override
    {
        if (!m_inText)
            m_events += "#";
        m_inText = true;
        m_events += text;
    }

    std::string m_events;

private:
    void Count()
    {
        m_events += '\n';
        m_inText = false;
        if (++m_count == m_failAt)
            Fail(WorkbookStatus::Damaged);
    }
    size_t m_failAt;
    size_t m_count = 0;
    bool m_inText = false;
};

struct Routes {
    WorkbookStatus status;
    std::string events;
};

// Reads `xml` both ways in pieces of `piece` bytes, expecting the same.
Routes ReadBothWays(std::string_view xml, size_t piece, size_t failAt = 0)
{
    Recorder quick(failAt), expat(failAt);
    const WorkbookStatus quickStatus = ParseXmlText(xml, quick, XmlRoute::Scanner, piece);
    const WorkbookStatus expatStatus = ParseXmlText(xml, expat, XmlRoute::Expat, piece);
    EXPECT_EQ(quickStatus, expatStatus);
    EXPECT_EQ(quick.m_events, expat.m_events);
    return {expatStatus, expat.m_events};
}

// Whether the scanner reads `xml`, fed in pieces, to its end without expat.
bool ScannerTakesWhole(std::string_view xml, size_t piece)
{
    Recorder recorder;
    XmlScanner scanner(recorder);
    WorkbookStatus status = WorkbookStatus::Ok;
    for (size_t at = 0; at < xml.size() && status == WorkbookStatus::Ok; at += piece)
        status = scanner.Feed(xml.substr(at, piece));
    if (status == WorkbookStatus::Ok)
        scanner.Finish();
    return !scanner.Unsure();
}

struct XmlCase {
    const char* name;
    std::string xml;
    WorkbookStatus status;
    bool scanned;  // read by the scanner alone
};

const std::string kSheetNamespace = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

const std::vector<XmlCase> kXmlCases = {
    // What writers produce.
    {"DeclarationNamespacesPrefixes",
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<x:worksheet xmlns:x=\"" +
            kSheetNamespace + "\" xmlns:r=\"rel\"><x:sheetData><x:row r=\"1\"><x:c r=\"A1\" t=\"s\"><x:v>0</x:v>"
                              "</x:c></x:row></x:sheetData></x:worksheet>",
        WorkbookStatus::Ok, true},
    {"QuotesAndWhiteSpaceInTags",
        "<?xml version='1.0' encoding='utf-8'?><a b = 'x\"y'\tc=\"p'q\"\n><d e='tab\there\nand line' /></a >",
        WorkbookStatus::Ok, true},
    {"References",
        "<a v=\"&lt;&amp;&gt;&quot;&apos;&#65;&#x4e2d;\">&#24352;&#x4E09;&#x1F600;&amp;&#13;&#9;x</a>",
        WorkbookStatus::Ok, true},
    {"LineEnds", "<a>one\r\ntwo\rthree\n\r</a>", WorkbookStatus::Ok, true},
    {"ByteOrderMarkAndUtf8", "\xEF\xBB\xBF<a n=\"\xE5\xBC\xA0\">\xE4\xB8\x89 \xC3\xA9 \xF0\x9F\x98\x80</a>",
        WorkbookStatus::Ok, true},
    {"BracketsAndGreaterThanInText", "<a>a]b]]c > d ]</a>", WorkbookStatus::Ok, true},
    {"WhiteSpaceAroundTheRoot", "  \n<a><b/></a>\r\n\t ", WorkbookStatus::Ok, true},
    {"Comments", "<!-- made by x --><a>x<!-- b - <c> & \xE5\xBC\xA0 -->y</a><!---->", WorkbookStatus::Ok, true},

    // Handed to expat, which decides.
    {"DocumentType", "<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>", WorkbookStatus::Damaged, false},
    {"CharacterData", "<a><b>1</b><![CDATA[<v>&amp;</v>]]></a>", WorkbookStatus::Ok, false},
    {"Instruction", "<a><b>1</b><?target data?><c/></a>", WorkbookStatus::Ok, false},
    {"DoubleHyphenInAComment", "<a><b>1</b><!-- a -- b --></a>", WorkbookStatus::Damaged, false},
    {"OtherEncoding", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xE9</a>", WorkbookStatus::Ok, false},
    {"NameOutsideAscii", "<a><b>1</b><\xE5\xBC\xA0>x</\xE5\xBC\xA0></a>", WorkbookStatus::Ok, false},
    {"CarriageReturnInAValue", "<a><b v=\"1\r\n2\"/></a>", WorkbookStatus::Ok, false},
    {"C1ControlInText", "<a><b>1</b>\xC2\x85</a>", WorkbookStatus::Ok, false},
    {"AttributeTwice", "<a><b>1</b><c r=\"1\" r=\"2\"/></a>", WorkbookStatus::Damaged, false},
    {"MismatchedEnd", "<a><b>1</b><c></d></a>", WorkbookStatus::Damaged, false},
    {"CdataEndInText", "<a><b>1</b>x]]>y</a>", WorkbookStatus::Damaged, false},
    {"UnknownEntity", "<a><b>1</b>&nbsp;</a>", WorkbookStatus::Damaged, false},
    {"UpperCaseHexMarker", "<a><b>1</b>&#X41;</a>", WorkbookStatus::Damaged, false},
    {"ReferenceToNul", "<a><b>1</b>&#0;</a>", WorkbookStatus::Damaged, false},
    {"ControlCharacter", "<a><b>1</b>\x01</a>", WorkbookStatus::Damaged, false},
    {"BrokenUtf8", "<a><b>1</b>\xE5\xBC</a>", WorkbookStatus::Damaged, false},
    {"Unfinished", "<a><b>1</b><c", WorkbookStatus::Damaged, false},
    {"JunkAfterTheRoot", "<a><b>1</b></a><a/>", WorkbookStatus::Damaged, false},
    {"Empty", "", WorkbookStatus::Damaged, false},
};

class XmlRoutes : public ::testing::TestWithParam<XmlCase> { };

TEST_P(XmlRoutes, GiveTheSameEventsInAnyPieces)
{
    const XmlCase& xmlCase = GetParam();
    for (const size_t piece : {size_t(1), size_t(2), size_t(3), size_t(7), size_t(1) << 20}) {
        SCOPED_TRACE("pieces of " + std::to_string(piece));
        EXPECT_EQ(ReadBothWays(xmlCase.xml, piece).status, xmlCase.status);
        EXPECT_EQ(ScannerTakesWhole(xmlCase.xml, piece), xmlCase.scanned);
    }
}

INSTANTIATE_TEST_SUITE_P(Xml, XmlRoutes, ::testing::ValuesIn(kXmlCases),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// A reader that fails stops both routes at the same event; expat still ends
// an empty element whose start failed, and so does the scanner.
TEST(XmlRoutes, StopAtTheEventWhereTheReaderFailed)
{
    const std::string xml = "<a><b x=\"1\"/><c>t</c><d/><e>u</e></a>";
    for (size_t failAt = 1; failAt <= 8; ++failAt) {
        SCOPED_TRACE("failing at event " + std::to_string(failAt));
        const Routes routes = ReadBothWays(xml, 3, failAt);
        EXPECT_EQ(routes.status, WorkbookStatus::Damaged);
    }
    EXPECT_EQ(ReadBothWays(xml, 3, 2).events, "<a\n<b x=[1]\n</b\n");
}

// The cells of a sheet whose scanning stops part-way: those before the hand-over
// come from the scanner, the rest from expat, each exactly once.
struct Cell {
    uint32_t row, col;
    std::string text;
    double number;
    bool operator==(const Cell&) const = default;
};

class CellList final : public SheetCellSink {
public:
    bool OnCell(uint32_t row, uint32_t col, CellValue& value) override
    {
        cells.push_back({row, col, value.text, value.number});
        return true;
    }
    std::vector<Cell> cells;
};

TEST(XmlRoutes, HandOverPartWayGivesEveryCellOnce)
{
    const SharedStrings strings;
    const CellStyles styles;
    const SheetContext context {strings, styles};
    const std::string rows = "<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"B1\" t=\"inlineStr\"><is><t>x</t></is>"
                             "</c></row><row r=\"2\"><c r=\"A2\"><v>2</v></c><c r=\"B2\"/>";
    // What stops the scanner comes right after an empty element, then after text.
    for (const std::string& rest : {std::string("<!-- here --><c r=\"C2\"><v>3</v></c></row>"),
             std::string("<c r=\"C2\"><v>3</v><![CDATA[]]></c></row>")}) {
        const std::string xml = "<worksheet><sheetData>" + rows + rest + "</sheetData></worksheet>";
        for (const size_t piece : {size_t(1), size_t(5), size_t(1) << 20}) {
            CellList quick, expat;
            EXPECT_EQ(StreamSheetXml(xml, context, quick, XmlRoute::Scanner, piece), WorkbookStatus::Ok);
            EXPECT_EQ(StreamSheetXml(xml, context, expat, XmlRoute::Expat, piece), WorkbookStatus::Ok);
            EXPECT_EQ(quick.cells, expat.cells);
            EXPECT_EQ(quick.cells.size(), 4u);
        }
    }
}

// Tokens past the scanner's own limit go to expat, whose bound on a token
// still decides: a long cell text reads, a token of 16 MiB and more does not.
TEST(XmlRoutes, LongTokensKeepTheirBound)
{
    const SharedStrings strings;
    const CellStyles styles;
    const SheetContext context {strings, styles};
    const std::string longText(2 << 20, 'x');
    const std::string hugeValue(17 << 20, 'y');
    struct Long {
        std::string xml;
        WorkbookStatus status;
    };
    const Long cases[] = {
        {"<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>" + longText +
                "</t></is></c></row></sheetData></worksheet>",
            WorkbookStatus::Ok},
        {"<worksheet><sheetData><row r=\"1\" x=\"" + hugeValue + "\"/></sheetData></worksheet>",
            WorkbookStatus::TooLarge},
        {"<worksheet/>" + std::string(17 << 20, ' '), WorkbookStatus::TooLarge},
    };
    for (const Long& sheet : cases) {
        CellList quick, expat;
        EXPECT_EQ(StreamSheetXml(sheet.xml, context, quick, XmlRoute::Scanner, 1 << 20), sheet.status);
        EXPECT_EQ(StreamSheetXml(sheet.xml, context, expat, XmlRoute::Expat, 1 << 20), sheet.status);
        EXPECT_EQ(quick.cells, expat.cells);
    }
}

// A string table read either way holds the same strings.
TEST(XmlRoutes, SharedStringsAreTheSame)
{
    const std::string xml = "<sst><si><t>a&amp;b</t></si><si><r><t>\xE5\xBC\xA0</t></r><rPh><t>x</t></rPh>"
                            "<r><t xml:space=\"preserve\"> \xE4\xB8\x89</t></r></si><si><t/></si></sst>";
    for (const size_t piece : {size_t(1), size_t(4), size_t(1) << 20}) {
        SharedStrings quick, expat;
        ASSERT_EQ(ReadSharedStringsXml(xml, quick, XmlRoute::Scanner, piece), WorkbookStatus::Ok);
        ASSERT_EQ(ReadSharedStringsXml(xml, expat, XmlRoute::Expat, piece), WorkbookStatus::Ok);
        ASSERT_EQ(quick.Count(), 3u);
        ASSERT_EQ(expat.Count(), 3u);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(quick.At(i), expat.At(i));
    }
}

// A string table of no bytes is an empty table either way; any other part of
// no bytes, and a table of blanks or of a declaration alone, stay malformed.
TEST(XmlRoutes, OnlyAStringTableMayBeEmpty)
{
    struct Table {
        std::string xml;
        WorkbookStatus status;
    };
    const Table tables[] = {
        {"", WorkbookStatus::Ok},
        {" ", WorkbookStatus::Damaged},
        {"<?xml version=\"1.0\"?>", WorkbookStatus::Damaged},
    };
    for (const Table& table : tables) {
        SCOPED_TRACE("\"" + table.xml + "\"");
        SharedStrings quick, expat;
        EXPECT_EQ(ReadSharedStringsXml(table.xml, quick, XmlRoute::Scanner, 4), table.status);
        EXPECT_EQ(ReadSharedStringsXml(table.xml, expat, XmlRoute::Expat, 4), table.status);
        EXPECT_EQ(quick.Count(), 0u);
        EXPECT_EQ(expat.Count(), 0u);
    }
    EXPECT_EQ(ReadBothWays("", 4).status, WorkbookStatus::Damaged);
}

}  // namespace
}  // namespace tolvane
