// The XML scanner: the events and status of every part, whatever pieces it
// arrives in.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "HandMadePackage.h"
#include "workbook/xlsx/CellStyles.h"
#include "workbook/xlsx/SharedStrings.h"
#include "workbook/xlsx/SheetPart.h"
#include "workbook/xlsx/XmlPart.h"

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

struct Read {
    WorkbookStatus status;
    std::string events;
};

// Reads `xml` in pieces of `piece` bytes.
Read ReadInPieces(std::string_view xml, size_t piece, size_t failAt = 0)
{
    Recorder recorder(failAt);
    const WorkbookStatus status = ParseXmlText(xml, recorder, piece);
    return {status, recorder.m_events};
}

struct XmlCase {
    const char* name;
    std::string xml;
    WorkbookStatus status;
    std::string events;  // those handed over, up to where a malformed part stops
};

const std::string kSheetNamespace = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

const std::vector<XmlCase> kXmlCases = {
    // What writers produce.
    {"DeclarationNamespacesPrefixes",
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<x:worksheet xmlns:x=\"" +
            kSheetNamespace +
            "\" xmlns:r=\"rel\"><x:sheetData><x:row r=\"1\"><x:c r=\"A1\" t=\"s\"><x:v>0</x:v>"
            "</x:c></x:row></x:sheetData></x:worksheet>",
        WorkbookStatus::Ok,
        "<worksheet xmlns:x=[http://schemas.openxmlformats.org/spreadsheetml/2006/main] "
        "xmlns:r=[rel]\n<sheetData\n<row r=[1]\n<c r=[A1] "
        "t=[s]\n<v\n#0</v\n</c\n</row\n</sheetData\n</worksheet\n"},
    {"QuotesAndWhiteSpaceInTags",
        "<?xml version='1.0' encoding='utf-8'?><a b = 'x\"y'\tc=\"p'q\"\n><d e='tab\there\nand line' /></a >",
        WorkbookStatus::Ok, "<a b=[x\"y] c=[p'q]\n<d e=[tab here and line]\n</d\n</a\n"},
    {"References",
        "<a v=\"&lt;&amp;&gt;&quot;&apos;&#65;&#x4e2d;\">&#24352;&#x4E09;&#x1F600;&amp;&#13;&#9;x</a>",
        WorkbookStatus::Ok,
        "<a v=[<&>\"'A\xE4\xB8\xAD]\n#\xE5\xBC\xA0\xE4\xB8\x89\xF0\x9F\x98\x80&\r\tx</a\n"},
    {"LineEnds", "<a>one\r\ntwo\rthree\n\r</a>", WorkbookStatus::Ok, "<a\n#one\ntwo\nthree\n\n</a\n"},
    {"ByteOrderMarkAndUtf8", "\xEF\xBB\xBF<a n=\"\xE5\xBC\xA0\">\xE4\xB8\x89 \xC3\xA9 \xF0\x9F\x98\x80</a>",
        WorkbookStatus::Ok, "<a n=[\xE5\xBC\xA0]\n#\xE4\xB8\x89 \xC3\xA9 \xF0\x9F\x98\x80</a\n"},
    {"BracketsAndGreaterThanInText", "<a>a]b]]c > d ]</a>", WorkbookStatus::Ok, "<a\n#a]b]]c > d ]</a\n"},
    {"WhiteSpaceAroundTheRoot", "  \n<a><b/></a>\r\n\t ", WorkbookStatus::Ok, "<a\n<b\n</b\n</a\n"},
    {"Comments", "<!-- made by x --><a>x<!-- b - <c> & \xE5\xBC\xA0 -->y</a><!---->", WorkbookStatus::Ok,
        "<a\n#xy</a\n"},

    // Less common markup, other encodings and malformed parts.
    {"DocumentType", "<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>", WorkbookStatus::Damaged, ""},
    {"CharacterData", "<a><b>1</b><![CDATA[<v>&amp;</v>]]></a>", WorkbookStatus::Ok,
        "<a\n<b\n#1</b\n#<v>&amp;</v></a\n"},
    {"Instruction", "<a><b>1</b><?target data?><c/></a>", WorkbookStatus::Ok,
        "<a\n<b\n#1</b\n<c\n</c\n</a\n"},
    {"DoubleHyphenInAComment", "<a><b>1</b><!-- a -- b --></a>", WorkbookStatus::Damaged, "<a\n<b\n#1</b\n"},
    {"OtherEncoding", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xE9</a>", WorkbookStatus::Ok,
        "<a\n#\xC3\xA9</a\n"},
    {"NameOutsideAscii", "<a><b>1</b><\xE5\xBC\xA0>x</\xE5\xBC\xA0></a>", WorkbookStatus::Ok,
        "<a\n<b\n#1</b\n<\xE5\xBC\xA0\n#x</\xE5\xBC\xA0\n</a\n"},
    {"CarriageReturnInAValue", "<a><b v=\"1\r\n2\"/></a>", WorkbookStatus::Ok, "<a\n<b v=[1 2]\n</b\n</a\n"},
    {"C1ControlInText", "<a><b>1</b>\xC2\x85</a>", WorkbookStatus::Ok, "<a\n<b\n#1</b\n#\xC2\x85</a\n"},
    {"AttributeTwice", "<a><b>1</b><c r=\"1\" r=\"2\"/></a>", WorkbookStatus::Damaged, "<a\n<b\n#1</b\n"},
    {"MismatchedEnd", "<a><b>1</b><c></d></a>", WorkbookStatus::Damaged, "<a\n<b\n#1</b\n<c\n"},
    {"CdataEndInText", "<a><b>1</b>x]]>y</a>", WorkbookStatus::Damaged, "<a\n<b\n#1</b\n"},
    {"UnknownEntity", "<a><b>1</b>&nbsp;</a>", WorkbookStatus::Damaged, "<a\n<b\n#1</b\n"},
    {"UpperCaseHexMarker", "<a><b>1</b>&#X41;</a>", WorkbookStatus::Damaged, "<a\n<b\n#1</b\n"},
    {"ReferenceToNul", "<a><b>1</b>&#0;</a>", WorkbookStatus::Damaged, "<a\n<b\n#1</b\n"},
    {"ControlCharacter", "<a><b>1</b>\x01</a>", WorkbookStatus::Damaged, "<a\n<b\n#1</b\n"},
    {"BrokenUtf8", "<a><b>1</b>\xE5\xBC</a>", WorkbookStatus::Damaged, "<a\n<b\n#1</b\n"},
    {"Unfinished", "<a><b>1</b><c", WorkbookStatus::Damaged, "<a\n<b\n#1</b\n"},
    {"JunkAfterTheRoot", "<a><b>1</b></a><a/>", WorkbookStatus::Damaged, "<a\n<b\n#1</b\n</a\n"},
    {"InstructionsAroundTheRoot", "<?mso-application progid=\"Excel.Sheet\"?>\n<a/><?end?>",
        WorkbookStatus::Ok, "<a\n</a\n"},
    {"ReservedInstructionTarget", "<a><b>1</b><?XML version=\"1.0\"?></a>", WorkbookStatus::Damaged,
        "<a\n<b\n#1</b\n"},
    {"LineEndsInCharacterData", "<a><![CDATA[x\r\ny\rz]]><![CDATA[]]></a>", WorkbookStatus::Ok,
        "<a\n#x\ny\nz</a\n"},
    {"CharacterDataOutsideTheRoot", "<a/><![CDATA[x]]>", WorkbookStatus::Damaged, "<a\n</a\n"},
    {"Latin1InAValue", "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><a v=\"\xFC\"/>", WorkbookStatus::Ok,
        "<a v=[\xC3\xBC]\n</a\n"},
    {"AsciiWithAByteOutsideIt", "<?xml version=\"1.0\" encoding=\"US-ASCII\"?><a><b>1</b>\xE9</a>",
        WorkbookStatus::Damaged, "<a\n<b\n#1</b\n"},
    {"UnknownEncoding", "<?xml version=\"1.0\" encoding=\"GBK\"?><a/>", WorkbookStatus::Damaged, ""},
    {"ManyAttributesOneTwice",
        "<a><b>1</b><c a1=\"\" a2=\"\" a3=\"\" a4=\"\" a5=\"\" a6=\"\" a7=\"\" a8=\"\" a9=\"\" b1=\"\" "
        "b2=\"\" "
        "b3=\"\" b4=\"\" b5=\"\" b6=\"\" b7=\"\" b8=\"\" a5=\"\"/></a>",
        WorkbookStatus::Damaged, "<a\n<b\n#1</b\n"},
    {"Empty", "", WorkbookStatus::Damaged, ""},
};

class XmlParts : public ::testing::TestWithParam<XmlCase> { };

TEST_P(XmlParts, GiveTheirEventsInAnyPieces)
{
    const XmlCase& xmlCase = GetParam();
    for (const size_t piece : {size_t(1), size_t(2), size_t(3), size_t(7), size_t(1) << 20}) {
        SCOPED_TRACE("pieces of " + std::to_string(piece));
        const Read read = ReadInPieces(xmlCase.xml, piece);
        EXPECT_EQ(read.status, xmlCase.status);
        EXPECT_EQ(read.events, xmlCase.events);
    }
}

INSTANTIATE_TEST_SUITE_P(Xml, XmlParts, ::testing::ValuesIn(kXmlCases),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// A reader that fails stops the part at that event; an empty element whose
// start failed is still ended.
TEST(XmlParts, StopAtTheEventWhereTheReaderFailed)
{
    const std::string xml = "<a><b x=\"1\"/><c>t</c><d/><e>u</e></a>";
    for (size_t failAt = 1; failAt <= 8; ++failAt) {
        SCOPED_TRACE("failing at event " + std::to_string(failAt));
        EXPECT_EQ(ReadInPieces(xml, 3, failAt).status, WorkbookStatus::Damaged);
    }
    EXPECT_EQ(ReadInPieces(xml, 3, 2).events, "<a\n<b x=[1]\n</b\n");
}

// The cells of a sheet with a comment or character data among them: each
// exactly once.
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

TEST(XmlParts, CommentsAndCharacterDataAmongCellsGiveEveryCellOnce)
{
    const SharedStrings strings;
    const CellStyles styles;
    const SheetContext context {strings, styles};
    const std::string rows =
        "<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"B1\" t=\"inlineStr\"><is><t>x</t></is>"
        "</c></row><row r=\"2\"><c r=\"A2\"><v>2</v></c><c r=\"B2\"/>";
    // The markup comes right after an empty element, then after text.
    for (const std::string& rest : {std::string("<!-- here --><c r=\"C2\"><v>3</v></c></row>"),
             std::string("<c r=\"C2\"><v>3</v><![CDATA[]]></c></row>")}) {
        const std::string xml = "<worksheet><sheetData>" + rows + rest + "</sheetData></worksheet>";
        for (const size_t piece : {size_t(1), size_t(5), size_t(1) << 20}) {
            CellList list;
            EXPECT_EQ(StreamSheetXml(xml, context, list, piece), WorkbookStatus::Ok);
            const std::vector<Cell> expected = {{1, 1, "", 1}, {1, 2, "x", 0}, {2, 1, "", 2}, {2, 3, "", 3}};
            EXPECT_EQ(list.cells, expected);
        }
    }
}

// A long cell text reads; a token of 16 MiB and more, or as many bytes
// without an event, do not.
TEST(XmlParts, LongTokensKeepTheirBound)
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
        CellList list;
        EXPECT_EQ(StreamSheetXml(sheet.xml, context, list, 1 << 20), sheet.status);
    }
}

// A string table holds its strings, rich text and phonetic runs set aside.
TEST(XmlParts, SharedStringsKeepTheirText)
{
    const std::string xml = "<sst><si><t>a&amp;b</t></si><si><r><t>\xE5\xBC\xA0</t></r><rPh><t>x</t></rPh>"
                            "<r><t xml:space=\"preserve\"> \xE4\xB8\x89</t></r></si><si><t/></si></sst>";
    for (const size_t piece : {size_t(1), size_t(4), size_t(1) << 20}) {
        SharedStrings table;
        ASSERT_EQ(ReadSharedStringsXml(xml, table, piece), WorkbookStatus::Ok);
        ASSERT_EQ(table.Count(), 3u);
        EXPECT_EQ(table.At(0), "a&b");
        EXPECT_EQ(table.At(1), "\xE5\xBC\xA0 \xE4\xB8\x89");
        EXPECT_EQ(table.At(2), "");
    }
}

// A string table of no bytes is an empty table; any other part of
// no bytes, and a table of blanks or of a declaration alone, stay malformed.
TEST(XmlParts, OnlyAStringTableMayBeEmpty)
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
        SharedStrings strings;
        EXPECT_EQ(ReadSharedStringsXml(table.xml, strings, 4), table.status);
        EXPECT_EQ(strings.Count(), 0u);
    }
    EXPECT_EQ(ReadInPieces("", 4).status, WorkbookStatus::Damaged);
}

}  // namespace
}  // namespace tolvane
