// Workbooks written by other spreadsheet programs and libraries, read cell by
// cell and compared with what reference readers see in them. The corpus lives
// outside the project (MANIFEST.tsv lists each file, the outcome expected of
// us and where the expected cells come from); without it the test is skipped.
// Its later batch, in incoming/, has the same layout and is read alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "crypto/DocumentCipher.h"
#include "file/FileIo.h"
#include "workbook/SheetReader.h"
#include "workbook/WorkbookKind.h"

namespace tolvane {
namespace {

namespace fs = std::filesystem;

const fs::path kCorpus = TOLVANE_REALBOOKS;
// The folders that hold a MANIFEST.tsv with its files and expected/.
const fs::path kBatches[] = {kCorpus, kCorpus / "incoming"};

std::vector<std::string> SplitTabs(const std::string& line)
{
    std::vector<std::string> fields;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, '\t'))
        fields.push_back(field);
    if (!line.empty() && line.back() == '\t')
        fields.emplace_back();
    return fields;
}

struct ManifestRow {
    fs::path folder;
    std::string file;
    std::string outcome;  // "bug: ...", "ok: ...", "low: ...", "design: ..."
    std::string cellsFrom;
};

// The rows of every batch's manifest; a batch without one is missing.
std::vector<ManifestRow> ReadManifests(std::vector<fs::path>& missing)
{
    std::vector<ManifestRow> rows;
    for (const fs::path& folder : kBatches) {
        std::ifstream in(folder / "MANIFEST.tsv");
        if (!in) {
            missing.push_back(folder);
            continue;
        }
        std::string line;
        std::getline(in, line);  // header
        while (std::getline(in, line)) {
            const auto fields = SplitTabs(line);
            if (fields.size() >= 5)
                rows.push_back({folder, fields[0], fields[3], fields[4]});
        }
    }
    return rows;
}

// Where our outcome is not "reads as the references do": files refused on purpose.
const std::map<std::string, WorkbookStatus> kRefused = {
    {"apache__duplicate-filename.xlsx", WorkbookStatus::Damaged},  // one part name, two entries
    {"SheetJS__crlf_CRLFX5_4.XLS", WorkbookStatus::TooOld},
    {"apache__testEXCEL_4.xls", WorkbookStatus::TooOld},
};
// Where the reference reader is the one that differs: LibreOffice recalculates
// formulas instead of taking the cached result the file holds, and lists Excel
// 5 module sheets, which hold no cells. Row 0 stands for the whole sheet.
const std::set<std::tuple<std::string, std::string, uint32_t, uint32_t>> kReferenceQuirks = {
    {"apache__60284.xls", "Tpad", 9, 11},  // cached #NAME?, recalculated #VALUE!
    {"apache__60284.xls", "Module1", 0, 0},
};
// A sheet without a name gets the spreadsheet's default for its place in the
// workbook; LibreOffice counts its default names differently.
const std::map<std::pair<std::string, std::string>, std::string> kReferenceSheetNames = {
    {{"apache__64130.xls", "Sheet2"}, "Sheet1"},
};

struct ExpectedCell {
    std::string kind;
    std::string value;
};

// Files no reference reader here opens: the cells their own project's tests name.
struct NamedCell {
    std::string file, sheet;
    uint32_t row, col;
    std::string text;
};
const std::vector<NamedCell> kNamedCells = {
    {"apache__49609.xlsx", "FAM", 1, 2, "Cycle"},
};
using ExpectedSheet = std::map<std::pair<uint32_t, uint32_t>, ExpectedCell>;

// A dump made by this reader before a fault was mended: the duration [h]:mm:ss
// of a 1904 workbook no longer has the date-system offset added.
const std::map<std::tuple<std::string, uint32_t, uint32_t>, ExpectedCell> kMendedSince = {
    {{"tafia__date_1904.xls", 3, 1}, {"date", "10.632060185185185"}},
};

// Both dump formats: "#SHEET name" or "#SHEET index name status count", then
// "row col kind value [plain amount]".
std::vector<std::pair<std::string, ExpectedSheet>> ReadExpected(const fs::path& path)
{
    std::vector<std::pair<std::string, ExpectedSheet>> sheets;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        const auto fields = SplitTabs(line);
        if (fields.empty())
            continue;
        if (fields[0] == "#SHEET") {
            sheets.emplace_back(fields.size() >= 5 ? fields[2]
                    : fields.size() >= 2           ? fields[1]
                                                   : "",
                ExpectedSheet());
        } else if (fields[0][0] != '#' && fields.size() >= 4 && !sheets.empty()) {
            const uint32_t row = uint32_t(std::stoul(fields[0]));
            const uint32_t col = uint32_t(std::stoul(fields[1]));
            sheets.back().second[{row, col}] = {fields[2], fields[3]};
        }
    }
    return sheets;
}

std::string Escaped(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string KindName(CellValue::Kind kind)
{
    switch (kind) {
    case CellValue::Kind::Text:
        return "text";
    case CellValue::Kind::Number:
        return "num";
    case CellValue::Kind::Boolean:
        return "bool";
    case CellValue::Kind::Error:
        return "err";
    case CellValue::Kind::Date:
    case CellValue::Kind::Duration:  // the references have no kind of their own for it
        return "date";
    case CellValue::Kind::Empty:
        break;
    }
    return "empty";
}

bool SameNumber(const std::string& expected, double actual)
{
    if (expected == "True" || expected == "TRUE" || expected == "true")
        return actual == 1;
    if (expected == "False" || expected == "FALSE" || expected == "false")
        return actual == 0;
    char* end = nullptr;
    const double number = std::strtod(expected.c_str(), &end);
    return end && *end == '\0' && std::fabs(number - actual) <= 1e-9 * std::max(1.0, std::fabs(number));
}

std::string Hex(const crypto::Bytes& bytes)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    for (const uint8_t b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

// Whether a cell matches, and if not, how it differs.
std::string Difference(const ExpectedCell& expected, const CellValue& actual)
{
    const std::string kind = KindName(actual.kind);
    const bool sameKind = expected.kind == kind || (expected.kind == "error" && kind == "err");
    bool sameValue = false;
    std::string shown;
    if (actual.kind == CellValue::Kind::Text || actual.kind == CellValue::Kind::Error) {
        shown = Escaped(actual.text);
        if (expected.value.starts_with("len=")) {  // the digest form: "len=N" and the text's SHA-1
            const auto hash = crypto::Hash(crypto::HashKind::Sha1,
                {crypto::ByteView(reinterpret_cast<const uint8_t*>(actual.text.data()), actual.text.size())});
            shown = "len=" + std::to_string(actual.text.size()) + "\tsha1=" + Hex(hash);
        }
        sameValue = shown == expected.value;
    } else {
        shown = std::to_string(actual.number);
        sameValue = SameNumber(expected.value, actual.number);
    }
    if (sameKind && sameValue)
        return {};
    return "expected " + expected.kind + " " + expected.value + ", read " + kind + " " + shown;
}

std::unique_ptr<SheetReader> SourceFor(const fs::path& path)
{
    std::string extension = path.extension().string();
    if (!extension.empty())
        extension.erase(0, 1);
    return DetectWorkbookKind(path.string(), extension) == WorkbookKind::Xlsx ? MakeXlsxReader()
                                                                              : MakeXlsReader();
}

// The digest dump keeps its raw value in two columns; joined back, it compares as one.
std::vector<std::pair<std::string, ExpectedSheet>> ReadExpectedFor(const ManifestRow& row)
{
    const fs::path digest = row.folder / "expected" / (row.file + ".digest.tsv");
    if (!fs::exists(digest))
        return ReadExpected(row.folder / "expected" / (row.file + ".tsv"));
    std::vector<std::pair<std::string, ExpectedSheet>> sheets = ReadExpected(digest);
    std::ifstream in(digest);
    std::string line;
    size_t sheet = 0;
    bool first = true;
    while (std::getline(in, line)) {
        const auto fields = SplitTabs(line);
        if (fields.empty())
            continue;
        if (fields[0] == "#SHEET") {
            sheet += first ? 0 : 1;
            first = false;
        } else if (fields[0][0] != '#' && fields.size() >= 5 && sheet < sheets.size()) {
            auto& cell =
                sheets[sheet].second[{uint32_t(std::stoul(fields[0])), uint32_t(std::stoul(fields[1]))}];
            cell.value = fields[3] + "\t" + fields[4];
        }
    }
    return sheets;
}

TEST(RealBooks, ReadAsTheManifestSays)
{
    if (!fs::exists(kCorpus / "MANIFEST.tsv"))
        GTEST_SKIP() << "no workbook corpus at " << kCorpus << ": nothing compared";

    std::vector<fs::path> missing;
    const std::vector<ManifestRow> rows = ReadManifests(missing);
    EXPECT_TRUE(missing.empty()) << "no MANIFEST.tsv in " << missing.front();
    ASSERT_FALSE(rows.empty());
    for (const ManifestRow& row : rows) {
        SCOPED_TRACE(row.file + " (" + row.outcome.substr(0, row.outcome.find(':')) + ")");
        const fs::path path = row.folder / row.file;
        std::unique_ptr<SheetReader> source = SourceFor(path);
        const WorkbookStatus opened = source->Open(path.string());
        // The same bytes handed over in memory open alike.
        const std::string bytes = ReadFileBytes(path.string()).value_or(std::string());
        std::unique_ptr<SheetReader> inMemory = SourceFor(path);
        EXPECT_EQ(inMemory->Open(ByteInput::InMemory(bytes, row.file)), opened);
        if (opened == WorkbookStatus::Ok) {
            EXPECT_EQ(inMemory->SheetNames(), source->SheetNames());
        }

        if (const auto refused = kRefused.find(row.file); refused != kRefused.end()) {
            EXPECT_EQ(opened, refused->second);
            continue;
        }
        if (opened != WorkbookStatus::Ok) {
            ADD_FAILURE() << "not opened: status " << static_cast<int>(opened);
            continue;
        }
        const std::vector<std::string> names = source->SheetNames();
        std::vector<std::vector<SheetCell>> sheets(names.size());
        for (size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(source->ReadSheet(i, sheets[i]), WorkbookStatus::Ok) << names[i];
        for (const NamedCell& named : kNamedCells) {
            if (named.file != row.file)
                continue;
            const auto found = std::find(names.begin(), names.end(), named.sheet);
            ASSERT_NE(found, names.end()) << named.sheet;
            const std::vector<SheetCell>& cells = sheets[size_t(found - names.begin())];
            const auto cell = std::find_if(cells.begin(), cells.end(),
                [&](const SheetCell& c) { return c.row == named.row && c.col == named.col; });
            ASSERT_NE(cell, cells.end()) << named.sheet << " " << named.row << "," << named.col;
            EXPECT_EQ(cell->value.text, named.text);
        }
        if (row.cellsFrom == "none")
            continue;

        for (const auto& [name, expected] : ReadExpectedFor(row)) {
            if (kReferenceQuirks.count({row.file, name, 0, 0}))
                continue;
            const auto renamed = kReferenceSheetNames.find({row.file, name});
            const std::string& ours = renamed != kReferenceSheetNames.end() ? renamed->second : name;
            const auto found = std::find(names.begin(), names.end(), ours);
            if (found == names.end()) {
                ADD_FAILURE() << "no sheet named " << name;
                continue;
            }
            const std::vector<SheetCell>& cells = sheets[size_t(found - names.begin())];
            size_t matched = 0;
            for (const SheetCell& cell : cells) {
                const auto want = expected.find({cell.row, cell.col});
                if (want == expected.end()) {
                    ADD_FAILURE() << name << " " << cell.row << "," << cell.col << ": read "
                                  << KindName(cell.value.kind) << " but the references see no value";
                    continue;
                }
                ++matched;
                if (kReferenceQuirks.count({row.file, name, cell.row, cell.col}))
                    continue;
                const auto mended = kMendedSince.find({row.file, cell.row, cell.col});
                const std::string difference =
                    Difference(mended != kMendedSince.end() ? mended->second : want->second, cell.value);
                EXPECT_EQ(difference, "") << name << " " << cell.row << "," << cell.col;
            }
            EXPECT_EQ(matched, expected.size()) << name << ": cells the references see and we do not";
        }
    }
}

}  // namespace
}  // namespace tolvane
