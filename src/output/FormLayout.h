#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tolvane {

// Where a printed form puts each character, on a grid of cells in which an
// ASCII byte takes one cell and a double-byte GBK character two, the way a
// GBK text screen shows it; so a row's columns line up with every other row.
// Box-drawing characters become strokes, merged into whole lines, so the
// lines of the box join whatever font prints the text.
struct FormGlyph {
    int row = 0;
    int column = 0;
    int cells = 1;     // 1 or 2
    std::string utf8;  // the character
};

// A straight line, in half cells across (x) and half rows down (y), so that
// the middle of a two-cell character and of a row fall on whole units.
struct FormStroke {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    bool heavy = true;

    bool operator==(const FormStroke&) const = default;
};

struct FormLayout {
    int columns = 0;    // cells of the widest row
    int rows = 0;       // rows up to the last that is not blank
    std::string title;  // UTF-8: the first row, when it draws no box, centred over the box
    int boxLeft = 0;    // the box's extent in half cells, for centring the title
    int boxRight = 0;
    std::vector<FormGlyph> glyphs;  // every character that is not a space, a tab or a box piece
    std::vector<FormStroke> strokes;
};

// Lays out a GBK form text (rows ending in "\n" or "\r\n"). A tab moves to
// the next multiple of eight cells; a byte that starts no GBK character
// takes one cell and shows as U+FFFD.
FormLayout LayOutForm(std::string_view gbkForm);

}  // namespace tolvane
