#include "output/FormLayout.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "output/ApplicationForm.h"
#include "support/ExampleForm.h"
#include "text/GbkConvert.h"
#include "text/GbkLiteral.h"

namespace tolvane {
namespace {

// "text@column/cells" for every glyph of a layout, in order.
std::string Glyphs(const FormLayout& layout)
{
    std::string listed;
    for (const FormGlyph& glyph : layout.glyphs)
        listed += (listed.empty() ? "" : " ") + glyph.utf8 + "@" + std::to_string(glyph.row) + ":" +
            std::to_string(glyph.column) + "/" + std::to_string(glyph.cells);
    return listed;
}

TEST(FormLayout, PutsEachCharacterInItsCellsAsATextScreenDoes)
{
    struct Case {
        const char* what;
        Text form;
        const char* glyphs;
        int rows;
        int columns;
    } const cases[] = {
        // The first row is blank in these, so it is no title.
        {"ASCII one cell, GBK two", Utf8ToGbk("\na中b"), "a@1:0/1 中@1:1/2 b@1:3/1", 2, 4},
        {"spaces of both widths take their cells", Utf8ToGbk("\n 　x"), "x@1:3/1", 2, 4},
        {"a tab moves to the next multiple of eight", Utf8ToGbk("\nab\tc"), "a@1:0/1 b@1:1/1 c@1:8/1", 2, 9},
        {"a byte that starts no character takes one cell", Text("\n\xFFx"), "\xEF\xBF\xBD@1:0/1 x@1:1/1", 2,
            2},
        {"a lead byte at the end of its row", Text("\nx\x81\r\ny"), "x@1:0/1 \xEF\xBF\xBD@1:1/1 y@2:0/1", 3,
            2},
        {"blank rows at the end do not count", Utf8ToGbk("\nab\r\n\t\r\n  \r\n"), "a@1:0/1 b@1:1/1", 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FormLayout layout = LayOutForm(c.form);
        EXPECT_EQ(Glyphs(layout), c.glyphs);
        EXPECT_EQ(layout.rows, c.rows);
        EXPECT_EQ(layout.columns, c.columns);
        EXPECT_TRUE(layout.title.empty());
        EXPECT_TRUE(layout.strokes.empty());
    }
}

TEST(FormLayout, BoxPiecesBecomeWholeLinesAndTheFirstRowTheTitle)
{
    const FormLayout heavy = LayOutForm(Utf8ToGbk("  标 题 \r\n┏━┳┓\r\n┗━┻┛\r\n"));
    EXPECT_EQ(heavy.title, "标 题");
    EXPECT_TRUE(heavy.glyphs.empty());
    EXPECT_EQ(heavy.rows, 3);
    EXPECT_EQ(heavy.columns, 8);
    // In half cells across and half rows down: the middle of row 1 is 3.
    const std::vector<FormStroke> expected = {
        {2, 3, 14, 3, true},   // top, through the T
        {2, 5, 14, 5, true},   // bottom
        {2, 3, 2, 5, true},    // left
        {10, 3, 10, 5, true},  // the divider joins top and bottom
        {14, 3, 14, 5, true},  // right
    };
    EXPECT_EQ(heavy.strokes, expected);
    EXPECT_EQ(heavy.boxLeft, 2);
    EXPECT_EQ(heavy.boxRight, 14);

    const FormLayout light = LayOutForm(Utf8ToGbk("\n┌─┐x"));
    ASSERT_EQ(light.strokes.size(), 3u);
    EXPECT_TRUE(std::none_of(
        light.strokes.begin(), light.strokes.end(), [](const FormStroke& s) { return s.heavy; }));
    EXPECT_EQ(Glyphs(light), "x@1:6/1");
}

TEST(FormLayout, ALineReachesTheLineItMeets)
{
    struct Case {
        const char* what;
        const char* form;
        std::vector<FormStroke> strokes;
    } const cases[] = {
        // Half rows 2..4 from the bar, 4..6 from the T whose own arm starts at 5.
        {"a bar over a T with no arm up", "\n┃\n┳━", {{0, 5, 8, 5, true}, {2, 2, 2, 6, true}}},
        {"a bar after a line with no arm left", "\n━┃", {{0, 3, 6, 3, true}, {6, 2, 6, 4, true}}},
        {"pieces that point nowhere near stay as they are", "\n┃\n\n━",
            {{0, 7, 4, 7, true}, {2, 2, 2, 4, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LayOutForm(Utf8ToGbk(c.form)).strokes, c.strokes);
    }
}

bool HasStroke(const FormLayout& layout, const FormStroke& wanted)
{
    return std::find(layout.strokes.begin(), layout.strokes.end(), wanted) != layout.strokes.end();
}

TEST(FormLayout, TheApplicationFormIsOneClosedBoxOfEightyTwoColumns)
{
    const FormLayout layout = LayOutForm(ApplicationFormText(test::ExampleFormValues()));
    EXPECT_EQ(layout.title, GbkToUtf8(GBK("Zerv银行柜台代发业务申请单")));
    EXPECT_EQ(layout.rows, 41);
    EXPECT_EQ(layout.columns, 82);
    // Borders from the top row (1) to the bottom row (40), each one line.
    EXPECT_TRUE(HasStroke(layout, {10, 3, 162, 3, true}));
    EXPECT_TRUE(HasStroke(layout, {10, 81, 162, 81, true}));
    EXPECT_TRUE(HasStroke(layout, {10, 3, 10, 81, true}));
    EXPECT_TRUE(HasStroke(layout, {162, 3, 162, 81, true}));
    EXPECT_EQ(layout.boxLeft, 10);
    EXPECT_EQ(layout.boxRight, 162);

    // The values start right after the label column's divider (cells 22, 23).
    const std::string glyphs = Glyphs(layout);
    EXPECT_NE(glyphs.find("1@2:24/1 1@2:25/1 0@2:26/1"), std::string::npos);
    EXPECT_NE(glyphs.find("测@4:24/2 试@4:26/2"), std::string::npos);
    EXPECT_NE(glyphs.find("0@8:24/1 4@8:25/1 2@8:26/1 0@8:27/1 7@8:28/1"), std::string::npos);
    // "%18d" puts the count's last digit in the cell before the divider at 42.
    EXPECT_NE(glyphs.find("3@10:38/1 0@10:39/1 0@10:40/1 0@10:41/1"), std::string::npos);
}

TEST(FormLayout, AValueWiderThanItsCellMovesOnlyItsRowsBorder)
{
    ApplicationFormValues values = test::ExampleFormValues();
    values.unitName = GBK("一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十");  // 60 bytes
    const FormLayout layout = LayOutForm(ApplicationFormText(values));
    EXPECT_EQ(layout.columns, 86);
    EXPECT_TRUE(HasStroke(layout, {170, 8, 170, 10, true}));
    EXPECT_TRUE(HasStroke(layout, {162, 3, 162, 8, true}));
    EXPECT_TRUE(HasStroke(layout, {162, 10, 162, 81, true}));
}

}  // namespace
}  // namespace tolvane
