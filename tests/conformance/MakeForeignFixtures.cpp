// Writes the fixtures of tests/data/foreign: small workbooks shaped the way
// other programs write them, each showing one thing the readers must take.
// Built on request only (target make_foreign_fixtures); run it with the
// folder to write into, and commit what it wrote together with any change here.
#include <algorithm>
#include <cstdio>
#include <string>

#include "support/FileBytes.h"
#include "workbook/xls/EncryptedXls.h"
#include "workbook/xls/XlsTestFiles.h"
#include "workbook/xlsx/EncryptedPackages.h"
#include "workbook/xlsx/HandMadePackage.h"

namespace {

using namespace tolvane;
using test::Body;
using test::ReadAll;
using test::Rec;
using test::SheetSpec;
using test::WriteAll;

const char* const kDefaultPassword = "VelvetSweatshop";

// Header 账号/户名/金额 and two payroll rows, as an .xls sheet.
std::vector<Rec> PayrollRecords()
{
    using test::LabelWide;
    using test::Number;
    return {LabelWide(0, 0, u"账号"), LabelWide(0, 1, u"户名"), LabelWide(0, 2, u"金额"),
        LabelWide(1, 0, u"6222020200001234567"), LabelWide(1, 1, u"张三"), Number(1, 2, 1500.5),
        LabelWide(2, 0, u"6222020200007654321"), LabelWide(2, 1, u"李四"), Number(2, 2, 2000)};
}

// The same rows, the amounts and the second row wholly as formulas under the
// FORMULA ids of Excel 4 and 3, as some writers still store them.
std::vector<Rec> FormulaRecords()
{
    using test::FormulaNumber;
    using test::FormulaSpecial;
    using test::LabelWide;
    auto as = [](uint16_t type, Rec record) { return Rec {type, record.body}; };
    auto stringResult = [](std::u16string_view text) {
        return Rec {0x0207, Body().U16(static_cast<uint16_t>(text.size())).U8(1).Wide(text)};
    };
    return {LabelWide(0, 0, u"账号"), LabelWide(0, 1, u"户名"), LabelWide(0, 2, u"金额"),
        LabelWide(1, 0, u"6222020200001234567"), LabelWide(1, 1, u"张三"),
        as(0x0406, FormulaNumber(1, 2, 1500.5)), as(0x0406, FormulaSpecial(2, 0, 0)),
        stringResult(u"6222020200007654321"), as(0x0206, FormulaSpecial(2, 1, 0)), stringResult(u"李四"),
        as(0x0406, FormulaNumber(2, 2, 2000))};
}

void WriteXls(const std::string& path, const test::Bytes& stream)
{
    test::WriteCompoundFile(path, "Workbook", stream);
}

std::string PayrollSheetData(const std::string& amountStyle = {})
{
    return "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
           "<c r=\"C1\" t=\"s\"><v>2</v></c></row>"
           "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>3</v></c><c r=\"B2\" t=\"s\"><v>4</v></c>"
           "<c r=\"C2\"" +
        amountStyle + "><v>1500.5</v></c></row>";
}
const std::vector<std::string> kPayrollStrings = {
    "<t>账号</t>", "<t>户名</t>", "<t>金额</t>", "<t>6222020200001234567</t>", "<t>张三</t>"};

void WriteXlsx(const std::string& path, const test::WorkbookParts& workbook)
{
    test::WriteZip(path, test::MinimalWorkbook(workbook));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    const std::vector<SheetSpec> payroll {{test::SheetName(u"Sheet1"), PayrollRecords()}};

    WriteXls(folder + "formula_old_ids.xls",
        test::WorkbookStream({}, {{test::SheetName(u"Sheet1"), FormulaRecords()}}));
    WriteXls(folder + "default_password_rc4.xls",
        test::EncryptedWorkbookStream({}, payroll, test::XlsEncryption::Rc4, kDefaultPassword));
    WriteXls(folder + "default_password_cryptoapi.xls",
        test::EncryptedWorkbookStream({}, payroll, test::XlsEncryption::CryptoApi128, kDefaultPassword));
    WriteXls(folder + "real_password_rc4.xls",
        test::EncryptedWorkbookStream({}, payroll, test::XlsEncryption::Rc4, "secret"));
    // Excel 4.0: a bare record stream, no compound file.
    const test::Bytes excel4 = test::Serialize({{0x0409, Body().U16(0).U16(0x0010).U16(0)},
        {0x0003, Body().U16(0).U16(0).U8(0).U8(0).U8(0).F64(1)}, {0x000A, {}}});
    WriteAll(folder + "excel4.xls", std::string(excel4.begin(), excel4.end()));
    // A chart sheet with its own data in Excel 2 records, and no name.
    const std::vector<Rec> chartData {{0x0004, Body().U16(0).U16(1).U8(0).U8(0).U8(0).U8(4).Raw("Dawn")},
        {0x0003, Body().U16(1).U16(1).U8(0).U8(0).U8(0).F64(0.5)}};
    test::Bytes chart = test::WorkbookStream({}, {{test::SheetName(u""), chartData, 2}});
    const size_t chartBof = chart[20] | chart[21] << 8;  // the BOUNDSHEET offset, after the globals' BOF
    chart[chartBof + 6] = 0x20;                          // the substream is a chart's
    WriteXls(folder + "chart_with_data.xls", chart);

    WriteXlsx(folder + "empty_shared_string.xlsx",
        {"<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v/></c>"
         "<c r=\"C1\" t=\"s\"><v>1</v></c></row>",
            {"<t>6222020200001234567</t>", "<t>张三</t>"}});
    const std::string dateStyles =
        "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"46\"/></cellXfs>";
    const std::string extension =
        "<extLst><ext uri=\"{140A7094-0E35-4892-8432-C4D2E57EDEB5}\" "
        "xmlns:x15=\"http://schemas.microsoft.com/office/spreadsheetml/2010/11/main\">"
        "<x15:workbookPr chartTrackingRefBase=\"1\"/></ext></extLst>";
    WriteXlsx(folder + "date1904_with_extension.xlsx",
        {"<row r=\"1\"><c r=\"A1\" s=\"1\"><v>1</v></c><c r=\"B1\" s=\"2\"><v>10.632</v></c></row>", {},
            dateStyles, "date1904=\"1\"", extension});

    test::Parts backslashed;
    for (const auto& [name, content] : test::MinimalWorkbook({PayrollSheetData(), kPayrollStrings})) {
        std::string windowsName = name;
        std::replace(windowsName.begin(), windowsName.end(), '/', '\\');
        backslashed[windowsName] = content;
    }
    test::WriteZip(folder + "backslash_part_names.xlsx", backslashed);

    // Two entries named xl/worksheets/sheet1.xml: written under another name of
    // the same length, then renamed in both zip headers.
    test::Parts doubled = test::MinimalWorkbook({PayrollSheetData(), kPayrollStrings});
    doubled["xl/worksheets/sheetX.xml"] = "<worksheet><sheetData/></worksheet>";
    const std::string doubledPath = folder + "duplicate_part_names.xlsx";
    test::WriteZip(doubledPath, doubled);
    std::string zip = ReadAll(doubledPath);
    for (size_t at = zip.find("sheetX.xml"); at != std::string::npos; at = zip.find("sheetX.xml", at + 1))
        zip.replace(at, 10, "sheet1.xml");
    WriteAll(doubledPath, zip);

    const std::string plainPath = folder + "plain.xlsx.tmp";
    WriteXlsx(plainPath, {PayrollSheetData(), kPayrollStrings});
    const std::string plain = ReadAll(plainPath);
    std::remove(plainPath.c_str());
    test::WriteEncryptedWorkbook(
        folder + "default_password_agile.xlsx", test::EncryptAgile(plain, kDefaultPassword, 1000));
    test::WriteEncryptedWorkbook(
        folder + "default_password_standard.xlsx", test::EncryptStandard(plain, kDefaultPassword));
    test::WriteEncryptedWorkbook(
        folder + "real_password_agile.xlsx", test::EncryptAgile(plain, "secret", 1000));
    return 0;
}
