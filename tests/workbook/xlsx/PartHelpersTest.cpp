// Rules that are easiest to see one input at a time.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "workbook/xlsx/CellReference.h"
#include "workbook/xlsx/DateFormats.h"
#include "workbook/xlsx/EscapedText.h"
#include "workbook/xlsx/PartNames.h"

namespace tolvane {
namespace {

TEST(PartNames, ResolveTargets)
{
    struct Case {
        const char* source;
        const char* target;
        std::optional<std::string> part;
    };
    const Case cases[] = {
        {"", "xl/workbook.xml", "xl/workbook.xml"},
        {"", "/xl/workbook.xml", "xl/workbook.xml"},
        {"xl/workbook.xml", "worksheets/sheet1.xml", "xl/worksheets/sheet1.xml"},
        {"xl/workbook.xml", "/xl/worksheets/sheet1.xml", "xl/worksheets/sheet1.xml"},
        {"xl/workbook.xml", "./worksheets/../worksheets/./sheet1.xml", "xl/worksheets/sheet1.xml"},
        {"xl/workbook.xml", "../customXml/item1.xml", "customXml/item1.xml"},
        {"xl/workbook.xml", "../../etc/passwd", std::nullopt},
        {"", "../workbook.xml", std::nullopt},
        {"xl/workbook.xml", "/", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResolvePartTarget(c.source, c.target), c.part) << c.source << " + " << c.target;
    }
    EXPECT_EQ(RelationshipsPartOf(""), "_rels/.rels");
    EXPECT_EQ(RelationshipsPartOf("xl/workbook.xml"), "xl/_rels/workbook.xml.rels");
}

TEST(CellReferences, ParseWithinTheSheetLimits)
{
    struct Case {
        const char* text;
        uint32_t row;  // 0: refused
        uint32_t col;
    };
    const Case cases[] = {
        {"A1", 1, 1},
        {"b3", 3, 2},
        {"Z9", 9, 26},
        {"AA10", 10, 27},
        {"XFD1048576", 1048576, 16384},
        {"XFE1", 0, 0},
        {"A1048577", 0, 0},
        {"A0", 0, 0},
        {"A", 0, 0},
        {"1", 0, 0},
        {"", 0, 0},
        {"A1B", 0, 0},
        {"AAAA1", 0, 0},
        {"A-1", 0, 0},
        {"A99999999999", 0, 0},
    };
    for (const Case& c : cases) {
        const auto position = ParseCellReference(c.text);
        if (c.row == 0) {
            EXPECT_FALSE(position) << c.text;
        } else {
            ASSERT_TRUE(position) << c.text;
            EXPECT_EQ(position->row, c.row) << c.text;
            EXPECT_EQ(position->col, c.col) << c.text;
        }
    }
}

TEST(DateFormats, IsoDatesToSerials)
{
    struct Case {
        const char* iso;
        std::optional<double> serial;
    };
    const Case cases[] = {
        {"1900-01-01", 1},
        {"1900-02-28", 59},
        {"1900-03-01", 61},  // serial 60 is the 29 February 1900 that never was
        {"2024-06-30", 45473},
        {"2024-02-29T06:00:00", 45351.25},
        {"2024-06-30T12:00:00.5Z", 45473.5 + 0.5 / 86400},
        {"2024-06-30T00:00:00+08:00", 45473},
        {"18:00:00", 0.75},
        {"2023-02-29", std::nullopt},
        {"2024-13-01", std::nullopt},
        {"2024-06-30T25:00:00", std::nullopt},
        {"2024-6-30", std::nullopt},
        {"2024-06-30x", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto serial = IsoDateToSerial(c.iso);
        ASSERT_EQ(serial.has_value(), c.serial.has_value()) << c.iso;
        if (serial) {
            EXPECT_NEAR(*serial, *c.serial, 1e-9) << c.iso;
        }
    }
}

TEST(EscapedText, Decodes)
{
    struct Case {
        const char* escaped;
        const char* text;
    };
    const Case cases[] = {
        {"plain_text", "plain_text"},
        {"_x0041__x0062_", "Ab"},
        {"_x005F_x0041_", "_x0041_"},
        {"_x005f_", "_"},
        {"_x5DE5_", "工"},
        {"_xD83D__xDE00_", "\xF0\x9F\x98\x80"},
        {"_xD83D_x", "\xEF\xBF\xBDx"},  // a lone surrogate
        {"_xDE00_", "\xEF\xBF\xBD"},
        {"_x0000_", "\xEF\xBF\xBD"},
        {"_x12G4_", "_x12G4_"},
        {"_x123_", "_x123_"},
        {"_x1234", "_x1234"},
    };
    for (const Case& c : cases) {
        std::string text = c.escaped;
        DecodeEscapedText(text);
        EXPECT_EQ(text, c.text) << c.escaped;
    }
}

}  // namespace
}  // namespace tolvane
