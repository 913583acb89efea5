#include "output/FormLayout.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "text/GbkConvert.h"
#include "text/TextUtils.h"

namespace tolvane {

namespace {

enum Arm : unsigned {
    kUp = 1,
    kDown = 2,
    kLeft = 4,
    kRight = 8
};

struct BoxPiece {
    char32_t codePoint;
    unsigned arms;
    bool heavy;
};

// The box-drawing characters of GBK's table (A9A4..A9EF hold these), light and heavy.
constexpr BoxPiece kBoxPieces[] = {
    {U'─', kLeft | kRight, false},
    {U'━', kLeft | kRight, true},
    {U'│', kUp | kDown, false},
    {U'┃', kUp | kDown, true},
    {U'┌', kDown | kRight, false},
    {U'┏', kDown | kRight, true},
    {U'┐', kDown | kLeft, false},
    {U'┓', kDown | kLeft, true},
    {U'└', kUp | kRight, false},
    {U'┗', kUp | kRight, true},
    {U'┘', kUp | kLeft, false},
    {U'┛', kUp | kLeft, true},
    {U'├', kUp | kDown | kRight, false},
    {U'┣', kUp | kDown | kRight, true},
    {U'┤', kUp | kDown | kLeft, false},
    {U'┫', kUp | kDown | kLeft, true},
    {U'┬', kDown | kLeft | kRight, false},
    {U'┳', kDown | kLeft | kRight, true},
    {U'┴', kUp | kLeft | kRight, false},
    {U'┻', kUp | kLeft | kRight, true},
    {U'┼', kUp | kDown | kLeft | kRight, false},
    {U'╋', kUp | kDown | kLeft | kRight, true},
};

const BoxPiece* FindBoxPiece(char32_t codePoint)
{
    for (const BoxPiece& piece : kBoxPieces)
        if (piece.codePoint == codePoint)
            return &piece;
    return nullptr;
}

char32_t FirstCodePoint(std::string_view utf8)
{
    if (utf8.empty())
        return 0;
    const auto lead = static_cast<unsigned char>(utf8[0]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (static_cast<size_t>(length) > utf8.size())
        return 0xFFFD;
    char32_t value = length == 1 ? lead : lead & (0xFF >> (length + 1));
    for (int i = 1; i < length; ++i)
        value = (value << 6) | (static_cast<unsigned char>(utf8[static_cast<size_t>(i)]) & 0x3F);
    return value;
}

bool IsGbkLead(unsigned char byte)
{
    return byte >= 0x81 && byte <= 0xFE;
}

bool IsGbkTrail(unsigned char byte)
{
    return byte >= 0x40 && byte <= 0xFE && byte != 0x7F;
}

// Unit strokes along one line, merged where they touch.
using Runs = std::map<std::pair<int, bool>, std::vector<std::pair<int, int>>>;

void Merge(const Runs& runs, bool horizontal, std::vector<FormStroke>& strokes)
{
    for (const auto& run : runs) {
        const std::pair<int, bool>& key = run.first;
        std::vector<std::pair<int, int>> sorted = run.second;
        std::sort(sorted.begin(), sorted.end());
        std::pair<int, int> current = sorted.front();
        auto emit = [&](std::pair<int, int> span) {
            if (horizontal)
                strokes.push_back({span.first, key.first, span.second, key.first, key.second});
            else
                strokes.push_back({key.first, span.first, key.first, span.second, key.second});
        };
        for (size_t i = 1; i < sorted.size(); ++i) {
            if (sorted[i].first <= current.second) {
                current.second = std::max(current.second, sorted[i].second);
            } else {
                emit(current);
                current = sorted[i];
            }
        }
        emit(current);
    }
}

// A box piece where it stands: its row and its extent in half cells.
struct PlacedPiece {
    int row;
    int left;
    int right;
    unsigned arms;
    bool heavy;
};

// Strokes for the pieces, each arm from the middle of its cells to their
// edge. A piece also reaches towards a neighbour whose arm points at it (a
// "┃" over a "┳"), so a line of the box never stops half a row short of the
// line it meets.
void DrawPieces(const std::vector<PlacedPiece>& pieces, std::vector<FormStroke>& strokes)
{
    std::map<std::pair<int, int>, unsigned> armsAt;    // by row and middle
    std::map<std::pair<int, int>, unsigned> armsFrom;  // by row and each edge: the arm reaching it
    for (const PlacedPiece& piece : pieces) {
        armsAt[{piece.row, (piece.left + piece.right) / 2}] |= piece.arms;
        if (piece.arms & kLeft)
            armsFrom[{piece.row, piece.left}] |= kRight;
        if (piece.arms & kRight)
            armsFrom[{piece.row, piece.right}] |= kLeft;
    }
    auto has = [](const auto& map, std::pair<int, int> key, unsigned arm) {
        const auto found = map.find(key);
        return found != map.end() && (found->second & arm) != 0;
    };

    Runs across;  // by y and weight: spans of x
    Runs down;    // by x and weight: spans of y
    for (const PlacedPiece& piece : pieces) {
        const int middle = (piece.left + piece.right) / 2;
        const int top = 2 * piece.row;
        const bool up = (piece.arms & kUp) || has(armsAt, {piece.row - 1, middle}, kDown);
        const bool downward = (piece.arms & kDown) || has(armsAt, {piece.row + 1, middle}, kUp);
        const bool left = (piece.arms & kLeft) || has(armsFrom, {piece.row, piece.left}, kLeft);
        const bool right = (piece.arms & kRight) || has(armsFrom, {piece.row, piece.right}, kRight);
        if (left)
            across[{top + 1, piece.heavy}].push_back({piece.left, middle});
        if (right)
            across[{top + 1, piece.heavy}].push_back({middle, piece.right});
        if (up)
            down[{middle, piece.heavy}].push_back({top, top + 1});
        if (downward)
            down[{middle, piece.heavy}].push_back({top + 1, top + 2});
    }
    Merge(across, true, strokes);
    Merge(down, false, strokes);
}

}  // namespace

FormLayout LayOutForm(std::string_view form)
{
    FormLayout layout;
    std::vector<PlacedPiece> pieces;
    int row = 0;
    size_t start = 0;
    while (start < form.size()) {
        size_t end = form.find('\n', start);
        if (end == std::string_view::npos)
            end = form.size();
        std::string_view line = form.substr(start, end - start);
        start = end + 1;
        if (line.ends_with('\r'))
            line.remove_suffix(1);

        std::vector<FormGlyph> glyphs;
        bool drawsBox = false;
        bool blank = true;
        int column = 0;
        for (size_t i = 0; i < line.size();) {
            const auto byte = static_cast<unsigned char>(line[i]);
            if (byte == '\t') {
                column = (column / 8 + 1) * 8;
                ++i;
                continue;
            }
            const bool wide =
                IsGbkLead(byte) && i + 1 < line.size() && IsGbkTrail(static_cast<unsigned char>(line[i + 1]));
            const int cells = wide ? 2 : 1;
            const std::string utf8 = byte < 0x80 ? std::string(1, line[i]) : GbkToUtf8(line.substr(i, cells));
            i += static_cast<size_t>(cells);
            const char32_t codePoint = FirstCodePoint(utf8);

            if (const BoxPiece* piece = FindBoxPiece(codePoint)) {
                drawsBox = true;
                pieces.push_back({row, 2 * column, 2 * (column + cells), piece->arms, piece->heavy});
                blank = false;
            } else if (codePoint != U' ' && codePoint != U'　') {
                glyphs.push_back({row, column, cells, utf8});
                blank = false;
            }
            column += cells;
        }

        if (row == 0 && !drawsBox && !blank) {
            Text title(line);
            layout.title = GbkToUtf8(TrimText(title));
            glyphs.clear();
        }
        layout.glyphs.insert(layout.glyphs.end(), glyphs.begin(), glyphs.end());
        if (!blank) {
            layout.rows = row + 1;
            layout.columns = std::max(layout.columns, column);
        }
        ++row;
    }

    DrawPieces(pieces, layout.strokes);
    layout.boxLeft = 0;
    layout.boxRight = 2 * layout.columns;
    if (!layout.strokes.empty()) {
        layout.boxLeft = layout.boxRight;
        layout.boxRight = 0;
        for (const FormStroke& stroke : layout.strokes) {
            layout.boxLeft = std::min({layout.boxLeft, stroke.x1, stroke.x2});
            layout.boxRight = std::max({layout.boxRight, stroke.x1, stroke.x2});
        }
    }
    return layout;
}

}  // namespace tolvane
