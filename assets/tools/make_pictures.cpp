// Draws every picture of the game pixel by pixel and writes them into one folder:
// the background, the nine discs, the arrow, the victory and About pictures (24-bit BMP)
// and the window icon (ICO, 256 colours). The output depends on nothing but this file,
// so running it again gives the same bytes as the files committed in assets/pictures.
//
// Usage: make_pictures <output-dir>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    // The ordering compares r, then g, then b, which is what lets Rgb be the key of the std::map
    // in Ico and Xpm. The brace initialisers of the colours below also rely on this field order.
    auto operator<=>(const Rgb&) const = default;
};

constexpr Rgb White{255, 255, 255};
constexpr Rgb Black{0, 0, 0};
constexpr Rgb Teal{0, 128, 128};
constexpr Rgb DiscBlue{0, 0, 255};
constexpr Rgb BandTop{19, 204, 255};
constexpr Rgb BandBottom{254, 254, 255};
constexpr Rgb HandPink{255, 159, 159};
constexpr Rgb HandShine{255, 200, 200};

// ---------------------------------------------------------------------------------------
// Canvas and shapes

class Canvas {
public:
    // Each pixel starts as the ground colour. The width is widened to size_t before the
    // multiplication, so the product is not computed in int.
    Canvas(int width, int height, Rgb ground)
        : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, ground) {}

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    // Unlike Set, this does no bounds check, so x and y must lie inside. On a canvas 32 wide,
    // At(32, 0) would read the first pixel of row 1.
    Rgb At(int x, int y) const { return pixels_[Index(x, y)]; }
    // Shapes may run past the edge; what lies outside is dropped.
    void Set(int x, int y, Rgb colour) {
        // Without the test, x = -1 would land on the last pixel of the row above instead of being
        // dropped.
        if (Inside(x, y)) pixels_[Index(x, y)] = colour;
    }
    // Inclusive bounds.
    void FillRect(int left, int top, int right, int bottom, Rgb colour) {
        // A range whose right is below its left, or whose bottom is below its top, paints nothing.
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x) Set(x, y, colour);
    }

private:
    // Row by row from the top: on a canvas 32 wide, (5, 2) is index 2 * 32 + 5 = 69.
    size_t Index(int x, int y) const { return static_cast<size_t>(y) * width_ + x; }
    int width_, height_;
    std::vector<Rgb> pixels_;
};

// A set of pixels built from simple figures, painted at once with a one-pixel outline.
class Shape {
public:
    // The mask starts with no pixel in it. It has to be as large as the canvas it is painted on
    // and as any shape it is combined with through Subtract; ShapeOf sees to that.
    Shape(int width, int height) : width_(width), height_(height), in_(static_cast<size_t>(width) * height) {}

    void Add(int x, int y) {
        // Points outside are dropped before the bounds are widened, so the bounds stay within the
        // grid.
        if (!Inside(x, y)) return;
        in_[static_cast<size_t>(y) * width_ + x] = true;
        left_ = std::min(left_, x), right_ = std::max(right_, x);
        top_ = std::min(top_, y), bottom_ = std::max(bottom_, y);
    }
    void AddRect(int left, int top, int right, int bottom) {
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x) Add(x, y);
    }
    // Pixel centres on integer coordinates; the radii may be fractional.
    void AddEllipse(double cx, double cy, double rx, double ry) {
        // The box reaches one past the truncated far side, so a fractional centre or radius loses
        // no pixel; the test inside rejects the extra ones. With cx = 8 and rx = 3.5, columns 4 to
        // 12 are tried and 5 to 11 are kept on the centre row.
        for (int y = static_cast<int>(cy - ry); y <= static_cast<int>(cy + ry) + 1; ++y)
            for (int x = static_cast<int>(cx - rx); x <= static_cast<int>(cx + rx) + 1; ++x) {
                // Both radii are divisors and so must not be zero.
                const double dx = (x - cx) / rx, dy = (y - cy) / ry;
                if (dx * dx + dy * dy <= 1.0) Add(x, y);
            }
    }
    // The two crossing rectangles leave the four corners open, and an ellipse at each corner's
    // centre fills them. The extra 0.4 makes the curve leave the straight side more gently without
    // passing it: with radius 1 just the corner pixel is lost, as its squared distance 2 exceeds
    // 1.4 * 1.4 = 1.96. The sides should be at least twice the radius apart, or the corner
    // ellipses spill past the opposite side.
    void AddRoundRect(int left, int top, int right, int bottom, int radius) {
        AddRect(left + radius, top, right - radius, bottom);
        AddRect(left, top + radius, right, bottom - radius);
        for (const int cx : {left + radius, right - radius})
            for (const int cy : {top + radius, bottom - radius}) AddEllipse(cx, cy, radius + 0.4, radius + 0.4);
    }
    void AddTriangle(int x0, int y0, int x1, int y1, int x2, int y2);
    void AddText(int left, int top, std::string_view text, int scale);
    // Unites a shifted copy of the other shape with this one. An empty shape adds nothing, and
    // pixels shifted over the edge are dropped by Add.
    void AddShape(const Shape& other, int dx, int dy) {
        for (int y = other.top_; y <= other.bottom_; ++y)
            for (int x = other.left_; x <= other.right_; ++x)
                if (other.Has(x, y)) Add(x + dx, y + dy);
    }

    // Works by index, not by coordinates, so both shapes must have the same width and height;
    // otherwise an index would mean different pixels or run past the shorter mask.
    void Subtract(const Shape& other) {
        for (size_t i = 0; i < in_.size(); ++i) in_[i] = in_[i] && !other.in_[i];
    }
    // Keeps rows top..bottom only.
    void Crop(int top, int bottom) {
        // Rows are merely compared with the limits, so a limit beyond the grid is harmless: top =
        // 0 or bottom = height leaves that side uncut.
        for (int y = 0; y < height_; ++y)
            if (y < top || y > bottom)
                for (int x = 0; x < width_; ++x) in_[static_cast<size_t>(y) * width_ + x] = false;
    }

    // Anything beyond the grid counts as not in the shape. Paint relies on this to ask for
    // neighbours at the edge, so a shape cut off by the canvas border is outlined along that
    // border too.
    bool Has(int x, int y) const { return Inside(x, y) && in_[static_cast<size_t>(y) * width_ + x]; }

    // Pixels with a neighbour outside the shape (left, right, above, below) take the outline.
    void Paint(Canvas& canvas, Rgb fill, Rgb outline) const {
        for (int y = top_; y <= bottom_; ++y)
            for (int x = left_; x <= right_; ++x) {
                if (!Has(x, y)) continue;
                // Diagonal neighbours are not looked at: a pixel that lacks just a diagonal
                // neighbour keeps the fill colour, which holds the outline to one pixel.
                const bool edge = !Has(x - 1, y) || !Has(x + 1, y) || !Has(x, y - 1) || !Has(x, y + 1);
                canvas.Set(x, y, edge ? outline : fill);
            }
    }
    // With the same colour for inside and outline, the shape comes out flat over its full extent.
    void Fill(Canvas& canvas, Rgb colour) const { Paint(canvas, colour, colour); }

private:
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    int width_, height_;
    std::vector<bool> in_;
    // Bounds of all that was ever added, so painting skips the empty rest; removing pixels
    // (Subtract, Crop) leaves them as they are.
    int left_ = std::numeric_limits<int>::max(), top_ = std::numeric_limits<int>::max();
    // With these starting values, the first Add sets all four bounds, and loops over the bounds of
    // an empty shape run zero times.
    int right_ = -1, bottom_ = -1;
};

// Tests the pixels of the surrounding box against the three edges: a pixel belongs to the triangle
// when it lies on the same side of all of them. The corners may be given in either turning
// direction.
void Shape::AddTriangle(int x0, int y0, int x1, int y1, int x2, int y2) {
    const auto side = [](int ax, int ay, int bx, int by, int px, int py) {
        // Twice the signed area of the triangle a, b, p: its sign tells the side of the line a-b
        // on which p lies, and zero means on the line. For a = (0,0), b = (4,0), p = (1,2) it is 4
        // * 2 - 0 * 1 = 8.
        return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
    };
    // The sign gives the turning direction of the corners and so the sign that inside pixels must
    // have.
    const int area = side(x0, y0, x1, y1, x2, y2);
    for (int y = std::min({y0, y1, y2}); y <= std::max({y0, y1, y2}); ++y)
        for (int x = std::min({x0, x1, x2}); x <= std::max({x0, x1, x2}); ++x) {
            const int a = side(x0, y0, x1, y1, x, y), b = side(x1, y1, x2, y2, x, y), c = side(x2, y2, x0, y0, x, y);
            // Zero passes in both cases, so pixels on the edges belong to the triangle. Since a +
            // b + c equals area, a flat triangle (area 0) keeps just the pixels lying exactly on
            // its line.
            if (area > 0 ? (a >= 0 && b >= 0 && c >= 0) : (a <= 0 && b <= 0 && c <= 0)) Add(x, y);
        }
}

// Taking the size from the canvas lets shape and canvas share coordinates and clip at the same
// border.
Shape ShapeOf(const Canvas& canvas) { return Shape(canvas.Width(), canvas.Height()); }

void FillEllipse(Canvas& canvas, double cx, double cy, double rx, double ry, Rgb colour) {
    // The mask covers the whole canvas even for a tiny ellipse, but painting then scans just the
    // ellipse's bounds.
    Shape shape = ShapeOf(canvas);
    shape.AddEllipse(cx, cy, rx, ry);
    shape.Fill(canvas, colour);
}

// ---------------------------------------------------------------------------------------
// A 5 by 7 font with a descender row, holding the letters the pictures use.

constexpr int GlyphWidth = 5;
// Seven rows for the letter and one below the baseline, used by the comma and by g, j, p and y.
constexpr int GlyphRows = 8;
// One blank column separates neighbouring letters.
constexpr int GlyphAdvance = GlyphWidth + 1;
using Glyph = std::array<std::string_view, GlyphRows>;

// Built on the first call and shared afterwards. A text with a new character needs its glyph added
// here, or AddText throws. A row string must be five characters long, since AddText reads columns
// 0 to 4 without checking the length.
const std::map<char, Glyph>& Font() {
    static const std::map<char, Glyph> font = {
        {' ', {".....", ".....", ".....", ".....", ".....", ".....", ".....", "....."}},
        {'!', {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#..", "....."}},
        {',', {".....", ".....", ".....", ".....", ".....", ".##..", "..#..", ".#..."}},
        {'.', {".....", ".....", ".....", ".....", ".....", ".##..", ".##..", "....."}},
        {'?', {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#..", "....."}},
        {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###.", "....."}},
        {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###.", "....."}},
        {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####", "....."}},
        {'3', {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###.", "....."}},
        {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#", "....."}},
        {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####.", "....."}},
        {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####.", "....."}},
        {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####", "....."}},
        {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".###.", "....."}},
        {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#", "....."}},
        {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#", "....."}},
        {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#....", "....."}},
        {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#..", "....."}},
        {'a', {".....", ".....", ".###.", "....#", ".####", "#...#", ".####", "....."}},
        {'b', {"#....", "#....", "#.##.", "##..#", "#...#", "#...#", "####.", "....."}},
        {'d', {"....#", "....#", ".##.#", "#..##", "#...#", "#...#", ".####", "....."}},
        {'e', {".....", ".....", ".###.", "#...#", "#####", "#....", ".###.", "....."}},
        {'f', {"..##.", ".#..#", ".#...", "###..", ".#...", ".#...", ".#...", "....."}},
        {'g', {".....", ".....", ".####", "#...#", "#...#", ".####", "....#", ".###."}},
        {'h', {"#....", "#....", "#.##.", "##..#", "#...#", "#...#", "#...#", "....."}},
        {'i', {"..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###.", "....."}},
        {'j', {"...#.", ".....", "..##.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
        {'k', {"#....", "#....", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "....."}},
        {'l', {".##..", "..#..", "..#..", "..#..", "..#..", "..#..", ".###.", "....."}},
        {'m', {".....", ".....", "##.#.", "#.#.#", "#.#.#", "#...#", "#...#", "....."}},
        {'n', {".....", ".....", "#.##.", "##..#", "#...#", "#...#", "#...#", "....."}},
        {'o', {".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###.", "....."}},
        {'p', {".....", ".....", "####.", "#...#", "#...#", "####.", "#....", "#...."}},
        {'r', {".....", ".....", "#.##.", "##..#", "#....", "#....", "#....", "....."}},
        {'s', {".....", ".....", ".####", "#....", ".###.", "....#", "####.", "....."}},
        {'t', {".#...", ".#...", "###..", ".#...", ".#...", ".#..#", "..##.", "....."}},
        {'u', {".....", ".....", "#...#", "#...#", "#...#", "#..##", ".##.#", "....."}},
        {'v', {".....", ".....", "#...#", "#...#", "#...#", ".#.#.", "..#..", "....."}},
        {'w', {".....", ".....", "#...#", "#...#", "#.#.#", "#.#.#", ".#.#.", "....."}},
        {'y', {".....", ".....", "#...#", "#...#", "#...#", ".####", "....#", ".###."}},
    };
    return font;
}

int TextWidth(std::string_view text, int scale) {
    // The gap after the last letter is not counted: eight characters at scale 6 take (8 * 6 - 1) *
    // 6 = 282 pixels. An empty text gives -scale.
    return (static_cast<int>(text.size()) * GlyphAdvance - 1) * scale;
}

void Shape::AddText(int left, int top, std::string_view text, int scale) {
    for (size_t i = 0; i < text.size(); ++i) {
        const auto glyph = Font().find(text[i]);
        // Stops the run instead of leaving a hole in the picture; main reports the message and
        // returns 1. The space has a blank glyph of its own because it goes through this lookup as
        // well.
        if (glyph == Font().end()) throw std::runtime_error(std::string("no glyph for '") + text[i] + "'");
        // At scale 2 the third letter (i = 2) starts 2 * 6 * 2 = 24 pixels right of the text's
        // left edge.
        const int glyphLeft = left + static_cast<int>(i) * GlyphAdvance * scale;
        // A '#' becomes a square of scale by scale pixels. The bounds of AddRect are inclusive,
        // hence the -1 that keeps neighbouring squares from overlapping.
        for (int row = 0; row < GlyphRows; ++row)
            for (int column = 0; column < GlyphWidth; ++column)
                if (glyph->second[row][column] == '#')
                    AddRect(glyphLeft + column * scale, top + row * scale, glyphLeft + (column + 1) * scale - 1,
                            top + (row + 1) * scale - 1);
    }
}

void DrawTextCentred(Canvas& canvas, int centreX, int top, std::string_view text, int scale, Rgb colour) {
    Shape shape = ShapeOf(canvas);
    // An odd width is centred exactly on centreX: a single letter at scale 1 covers centreX - 2 to
    // centreX + 2. An even width lies half a pixel to the left.
    shape.AddText(centreX - TextWidth(text, scale) / 2, top, text, scale);
    shape.Fill(canvas, colour);
}

// ---------------------------------------------------------------------------------------
// The main window's background: three pegs on a base bar above a fading band.

constexpr int BackgroundWidth = 627;
constexpr int BackgroundHeight = 407;
// With pegs 15 pixels wide, the centres fall on columns 101, 305 and 509, evenly 204 apart.
constexpr std::array<int, 3> PegLeftColumns = {94, 298, 502};
constexpr int PegWidth = 15;
constexpr int PegTopRow = 124;
constexpr int PegBodyTopRow = 126;
constexpr int PegShineColumn = 3;  // counted from the peg's left column
constexpr int PegShineLength = 3;
constexpr int BaseTopRow = 354;
constexpr int BaseBottomRow = 368;
// The row right after BaseBottomRow; the band fills everything from here to the foot of the
// canvas.
constexpr int BandTopRow = 369;

// Blends two colours at step/steps of the way from a to b, rounded to the nearest.
Rgb Blend(Rgb a, Rgb b, int step, int steps) {
    const auto mix = [&](uint8_t from, uint8_t to) {
        // The products are computed in int, so they cannot overflow a byte, and steps / 2 turns
        // the truncating division into rounding. From 204 to 254 at step 1 of 3: (408 + 254 + 1) /
        // 3 = 221, where the exact value is 220.67. steps must not be zero.
        return static_cast<uint8_t>((from * (steps - step) + to * step + steps / 2) / steps);
    };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b)};
}

void DrawPeg(Canvas& canvas, int left) {
    // The last column is inclusive: the peg at 94 ends at 108.
    const int right = left + PegWidth - 1;
    canvas.FillRect(left + 2, PegTopRow, right - 2, PegTopRow, Teal);  // the rounded top
    canvas.FillRect(left + 1, PegTopRow + 1, right - 1, PegTopRow + 1, Teal);
    // The body stops one row above the base, so peg and base meet without overlapping.
    canvas.FillRect(left, PegBodyTopRow, right, BaseTopRow - 1, Teal);
    // The highlight stroke: one pixel, then a short line down one column further left.
    canvas.Set(left + PegShineColumn + 1, PegBodyTopRow, White);
    // The highlight has to follow the teal rectangles, which would otherwise cover it. For the peg
    // at 94 it is pixel (98, 126), then column 97 on rows 127 to 129.
    canvas.FillRect(left + PegShineColumn, PegBodyTopRow + 1, left + PegShineColumn, PegBodyTopRow + PegShineLength,
                    White);
}

// The band fades in flat steps of two rows and one row by turns, first and last step exact.
void DrawBand(Canvas& canvas) {
    constexpr int TallStep = 2;
    const int rows = canvas.Height() - BandTopRow;
    // A pair of steps takes three rows, and a remainder adds one more step. Here 407 - 369 = 38
    // rows give 12 pairs and 2 rows left over, so 25 steps. With a remainder of 1 the last tall
    // step would run one row over the foot, where Set drops it.
    const int steps = rows / (TallStep + 1) * 2 + (rows % (TallStep + 1) == 0 ? 0 : 1);
    int row = BandTopRow;
    for (int step = 0; step < steps; ++step) {
        const int height = step % 2 == 0 ? TallStep : 1;
        // Dividing by steps - 1 makes the last step reach BandBottom exactly. It needs at least
        // two steps, as a single one would divide by zero.
        canvas.FillRect(0, row, canvas.Width() - 1, row + height - 1, Blend(BandTop, BandBottom, step, steps - 1));
        row += height;
    }
}

Canvas DrawBackground() {
    Canvas canvas(BackgroundWidth, BackgroundHeight, White);
    // Pegs end on row 353, the base fills rows 354 to 368 and the band starts at 369. The three do
    // not overlap, so their order does not matter.
    for (const int left : PegLeftColumns) DrawPeg(canvas, left);
    canvas.FillRect(0, BaseTopRow, canvas.Width() - 1, BaseBottomRow, Teal);
    DrawBand(canvas);
    return canvas;
}

// ---------------------------------------------------------------------------------------
// Disc k: a blue bar 20k + 19 pixels wide, centred, with rounded ends.

constexpr int DiscWidth = 199;
constexpr int DiscHeight = 19;
constexpr int DiscCount = 9;
constexpr int DiscCentreColumn = 99;
constexpr int DiscHalfWidthBase = 9;
constexpr int DiscHalfWidthStep = 10;
constexpr std::array<int, 3> DiscCornerCut = {3, 2, 1};  // pixels lost at each end, rows 0..2 and 18..16
constexpr int DiscShineRow = 4;
constexpr int DiscShineInset = 4;
constexpr int DiscShineLength = 6;

Canvas DrawDisc(int k) {
    Canvas canvas(DiscWidth, DiscHeight, White);
    // Half the width without the centre column. k = 1 gives 19, so columns 80 to 118, 39 pixels; k
    // = 9 gives 99, which fills columns 0 to 198. A larger k would be clipped.
    const int halfWidth = DiscHalfWidthBase + DiscHalfWidthStep * k;
    const int left = DiscCentreColumn - halfWidth, right = DiscCentreColumn + halfWidth;
    for (int row = 0; row < DiscHeight; ++row) {
        // Distance to the nearer of the top and bottom rows: 0 for rows 0 and 18, 9 for the middle
        // row 9. One table thus rounds both halves alike.
        const int fromEdge = std::min(row, DiscHeight - 1 - row);
        const int cut = fromEdge < static_cast<int>(DiscCornerCut.size()) ? DiscCornerCut[fromEdge] : 0;
        canvas.FillRect(left + cut, row, right - cut, row, DiscBlue);
    }
    // Drawn after the blue rows, which would cover it. For k = 1 it lies on row 4, columns 84 to
    // 89.
    canvas.FillRect(left + DiscShineInset, DiscShineRow, left + DiscShineInset + DiscShineLength - 1, DiscShineRow,
                    White);
    return canvas;
}

// ---------------------------------------------------------------------------------------
// The arrow: a pink hand at the top, its index finger pointing straight down.

constexpr int ArrowWidth = 32;
constexpr int ArrowHeight = 58;

Canvas DrawArrow() {
    Canvas canvas(ArrowWidth, ArrowHeight, White);
    // The parts of the hand overlap inside one shape, so Paint outlines the silhouette as a whole
    // and leaves no black lines where the parts meet.
    Shape hand = ShapeOf(canvas);
    hand.AddRoundRect(5, 6, 27, 29, 6);  // the back of the fist
    hand.AddEllipse(8, 29, 3.5, 4.5);    // three folded fingers, knuckles down
    hand.AddEllipse(12, 31, 3.0, 4.8);
    hand.AddEllipse(16, 31, 2.5, 4.5);
    hand.AddEllipse(25, 24, 3.5, 8.5);   // the thumb along the finger
    hand.AddRect(17, 26, 22, 55);        // the index finger, its tip in columns 19 and 20
    // The finger narrows from six pixels to four and then two; its tip rests on row 57, the last
    // row of the canvas.
    hand.AddRect(18, 56, 21, 56);
    hand.AddRect(19, 57, 20, 57);
    hand.Paint(canvas, HandPink, Black);

    // Column, first row, last row. The united shape has no inner outlines, so the lines that
    // separate the fingers are added by hand after painting.
    for (const auto& [x, top, bottom] : std::array<std::array<int, 3>, 4>{{{10, 27, 32}, {14, 27, 34}, {17, 26, 35},
                                                                            {22, 20, 31}}})
        canvas.FillRect(x, top, x, bottom, Black);  // the creases between fingers

    // A shape of its own, painted after the hand, so that its outline and white fill cover the top
    // of the fist on rows 6 to 8.
    Shape cuff = ShapeOf(canvas);
    cuff.AddRect(7, 0, 25, 8);
    cuff.Paint(canvas, White, Black);
    canvas.FillRect(8, 3, 24, 3, Black);

    // Single shine pixels, set last because painting the hand would overwrite them.
    for (const auto& [x, y] : std::array<std::array<int, 2>, 7>{{{9, 12}, {10, 11}, {11, 11}, {19, 30}, {19, 31},
                                                                 {19, 32}, {19, 33}}})
        canvas.Set(x, y, HandShine);
    return canvas;
}

// ---------------------------------------------------------------------------------------
// The window icon: the board in small, two discs on the left peg, one on the right and the
// pointing hand above it.

constexpr int IconSize = 32;

Canvas DrawIcon() {
    Canvas canvas(IconSize, IconSize, White);
    // Two columns per peg, rows 9 to 25; the base follows directly on row 26.
    for (const int left : {5, 15, 25}) canvas.FillRect(left, 9, left + 1, 25, Teal);
    canvas.FillRect(0, 26, IconSize - 1, 28, Teal);
    // The band is just three rows high here, so two of the colours between its ends stand for the
    // whole fade.
    canvas.FillRect(0, 29, IconSize - 1, 30, Blend(BandTop, BandBottom, 1, 3));
    canvas.FillRect(0, 31, IconSize - 1, 31, Blend(BandTop, BandBottom, 2, 3));

    constexpr int DiscThickness = 4;
    // Left, right, top. The lower discs start at row 22 and end at 25, right on the base; the
    // upper one ends at row 20, which leaves row 21 free between the two on the left peg.
    for (const auto& [left, right, top] : std::array<std::array<int, 3>, 3>{{{1, 10, 22}, {2, 9, 17}, {23, 28, 22}}}) {
        const int bottom = top + DiscThickness - 1;
        canvas.FillRect(left, top, right, bottom, DiscBlue);
        // The corners are overwritten with white, which works because the ground behind them is
        // white; none of them lies on a peg.
        for (const int x : {left, right})
            for (const int y : {top, bottom}) canvas.Set(x, y, White);  // rounded ends
    }

    Shape hand = ShapeOf(canvas);
    // The hand ends on row 7 in columns 25 and 26, straight above the right peg, whose top is on
    // row 9.
    hand.AddRoundRect(21, 0, 30, 4, 1);
    hand.AddRect(24, 5, 27, 6);
    hand.AddRect(25, 7, 26, 7);
    hand.Paint(canvas, HandPink, Black);
    return canvas;
}

// ---------------------------------------------------------------------------------------
// The victory picture: a three-dimensional title, two portraits and a speech bubble.

constexpr int VictoryWidth = 311;
constexpr int VictoryHeight = 233;
constexpr Rgb TitleFront{255, 150, 20};
constexpr Rgb TitleEdge{150, 60, 0};
constexpr Rgb TitleDepth{205, 95, 0};
constexpr Rgb Skin{255, 214, 170};
constexpr Rgb SkinShade{140, 80, 40};
constexpr Rgb Cheek{255, 170, 150};
constexpr Rgb Mouth{170, 30, 40};
constexpr Rgb FrameWood{120, 70, 30};
constexpr Rgb InkGrey{60, 60, 60};

// Filled by position in DrawVictory, so the order of the fields matters. With cap set, no hair is
// drawn and the hair colour paints the cap.
struct Look {
    Rgb backdrop, shirt, hair;
    bool glasses, cap;
};

void DrawTitle(Canvas& canvas, std::string_view text, int top) {
    constexpr int Scale = 6;
    constexpr int Depth = 4;
    // The depth is counted as part of the width, so letters and depth are centred together: (311 -
    // 282 - 4) / 2 = 12.
    const int left = (canvas.Width() - TextWidth(text, Scale) - Depth) / 2;
    Shape front = ShapeOf(canvas);
    front.AddText(left, top, text, Scale);
    Shape depth = ShapeOf(canvas);
    // Copies of the letters shifted down and to the right by 1 to 4 pixels merge into one slanted
    // body.
    for (int d = 1; d <= Depth; ++d) depth.AddShape(front, d, d);
    depth.Paint(canvas, TitleDepth, TitleEdge);
    // Must come after the depth, which would otherwise cover most of the letters' front.
    front.Paint(canvas, TitleFront, TitleEdge);
}

void DrawPortrait(Canvas& canvas, int left, int top, int width, int height, const Look& look) {
    constexpr int FrameThickness = 4;
    // A solid block of wood; the photo copied over it at the end leaves a rim four pixels wide.
    canvas.FillRect(left, top, left + width - 1, top + height - 1, FrameWood);

    // The sitter is drawn on a canvas of the frame's inside, so nothing spills over the frame.
    Canvas photo(width - 2 * FrameThickness, height - 2 * FrameThickness, look.backdrop);
    const int px = photo.Width() / 2;
    // Positions in the portrait are taken from px, faceY and the photo's size. For the 84 by 132
    // frames the photo is 76 by 124, so px = 38 and faceY = 124 * 2 / 5 + 3 = 52.
    const int faceY = photo.Height() * 2 / 5 + 3;

    Shape shirt = ShapeOf(photo);
    // The centre lies below the photo, so just the upper arch shows as shoulders; the shape drops
    // the rest.
    shirt.AddEllipse(px, photo.Height() + 6, photo.Width() / 2.0 - 2, 42);
    shirt.Paint(photo, look.shirt, Black);
    Shape neck = ShapeOf(photo);
    // Painted between shirt and face: it covers the collar, and the chin then covers its upper
    // end.
    neck.AddRect(px - 7, faceY + 20, px + 7, photo.Height() - 34);
    neck.Paint(photo, Skin, SkinShade);

    Shape ears = ShapeOf(photo);
    // The centres lie on the edge of the face, which is painted next and hides the inner halves of
    // the ears.
    ears.AddEllipse(px - 22, faceY + 2, 5, 7);
    ears.AddEllipse(px + 22, faceY + 2, 5, 7);
    ears.Paint(photo, Skin, SkinShade);
    Shape face = ShapeOf(photo);
    face.AddEllipse(px, faceY, 22, 27);
    face.Paint(photo, Skin, SkinShade);

    Shape hair = ShapeOf(photo);
    if (look.cap) {
        hair.AddEllipse(px, faceY - 10, 23, 19);
        // Cuts the ellipse down to a dome. The peak has to be added after this, as it reaches one
        // row below the cut and would lose that row.
        hair.Crop(0, faceY - 10);
        hair.AddRect(px - 4, faceY - 12, px + 34, faceY - 9);  // the peak, turned to one side
    } else {
        hair.AddEllipse(px, faceY - 17, 22, 11);
        // Six spikes, seven pixels apart and eight wide, so neighbours overlap. In C++ the
        // remainder keeps the sign of the dividend: spike = -21 gives -3 % 2 * 3 = -3 and a tip at
        // faceY - 36, spike = 7 gives +3 and faceY - 30, and even multiples stay at faceY - 33.
        for (int spike = -21; spike <= 14; spike += 7)
            hair.AddTriangle(px + spike, faceY - 22, px + spike + 3, faceY - 33 + (spike / 7) % 2 * 3, px + spike + 8,
                             faceY - 22);
        hair.AddRect(px - 23, faceY - 18, px - 19, faceY - 4);
        hair.AddRect(px + 19, faceY - 18, px + 23, faceY - 4);
    }
    hair.Paint(photo, look.hair, Black);

    for (const int side : {-1, 1}) {
        const int ex = px + side * 9;
        FillEllipse(photo, ex, faceY, 4.5, 3.5, White);
        // The pupil is shifted one pixel to the right in both eyes, not mirrored, so both look the
        // same way. It follows the white, which would hide it.
        FillEllipse(photo, ex + 1, faceY, 1.8, 2.2, Black);
        photo.FillRect(ex - 4, faceY - 6, ex + 4, faceY - 5, Black);  // eyebrows
        FillEllipse(photo, px + side * 14, faceY + 10, 3.5, 2.2, Cheek);
        if (look.glasses) {
            Shape rim = ShapeOf(photo);
            rim.AddEllipse(ex, faceY, 7, 6);
            Shape lens = ShapeOf(photo);
            lens.AddEllipse(ex, faceY, 5.8, 4.8);
            // Taking out the smaller ellipse leaves a ring, so the eye already painted stays
            // visible through it.
            rim.Subtract(lens);
            rim.Fill(photo, Black);
        }
    }
    // The bridge spans exactly from one rim to the other: the centres are 9 columns from px and
    // the rims 7 wide, which leaves px - 2 to px + 2.
    if (look.glasses) photo.FillRect(px - 2, faceY - 1, px + 2, faceY - 1, Black);
    photo.FillRect(px, faceY + 3, px + 1, faceY + 8, SkinShade);  // the nose

    // A wide grin: the lower half of an ellipse, teeth along its top.
    const int lips = faceY + 13;
    Shape grin = ShapeOf(photo);
    grin.AddEllipse(px, lips, 11, 8);
    // photo.Height() as the lower limit cuts nothing there; just the rows above the lips go.
    grin.Crop(lips, photo.Height());
    grin.Fill(photo, Mouth);
    // Starting from a copy of the grin makes the teeth follow its curve. Row lips itself is left
    // out and keeps the mouth's colour as an upper lip.
    Shape teeth = grin;
    teeth.Crop(lips + 1, lips + 3);
    teeth.Fill(photo, White);

    // Copied when the portrait is complete. The photo is smaller than the frame by its thickness
    // on each side, so the offset keeps the rim intact.
    for (int y = 0; y < photo.Height(); ++y)
        for (int x = 0; x < photo.Width(); ++x)
            canvas.Set(left + FrameThickness + x, top + FrameThickness + y, photo.At(x, y));
}

void DrawBubble(Canvas& canvas, int left, int top, int right, int bottom, int tailX,
                const std::vector<std::string_view>& lines) {
    constexpr int LineHeight = 12;
    Shape bubble = ShapeOf(canvas);
    bubble.AddRoundRect(left, top, right, bottom, 10);
    // The tail reaches two rows up into the bubble, so both form one shape and the outline runs
    // round them with no line across the joint.
    bubble.AddTriangle(tailX, bottom + 18, tailX + 6, bottom - 2, tailX + 18, bottom - 2);
    bubble.Paint(canvas, White, Black);
    // Centres the block of lines; the 2 is half of the four blank rows that a 12-row line leaves
    // under an 8-row glyph. With rows 76 to 146 and four lines: 111 - 24 + 2 = 89.
    const int textTop = (top + bottom) / 2 - static_cast<int>(lines.size()) * LineHeight / 2 + 2;
    for (size_t i = 0; i < lines.size(); ++i)
        DrawTextCentred(canvas, (left + right) / 2, textTop + static_cast<int>(i) * LineHeight, lines[i], 1, Black);
}

Canvas DrawVictory() {
    Canvas canvas(VictoryWidth, VictoryHeight, White);
    DrawTitle(canvas, "HEBAT !!", 6);

    constexpr int PortraitTop = 66, PortraitWidth = 84, PortraitHeight = 132, NameTop = 204;
    // Both portraits keep the same margin of 8: the right one starts at 311 - 8 - 84 = 219.
    constexpr int LeftPortrait = 8, RightPortrait = VictoryWidth - 8 - PortraitWidth;
    DrawPortrait(canvas, LeftPortrait, PortraitTop, PortraitWidth, PortraitHeight,
                 {{190, 225, 255}, {220, 40, 40}, {30, 30, 30}, true, false});
    DrawPortrait(canvas, RightPortrait, PortraitTop, PortraitWidth, PortraitHeight,
                 {{215, 245, 200}, {40, 140, 60}, {40, 60, 170}, false, true});
    DrawTextCentred(canvas, LeftPortrait + PortraitWidth / 2, NameTop, "Pelko", 2, InkGrey);
    DrawTextCentred(canvas, RightPortrait + PortraitWidth / 2, NameTop, "Dornesk", 2, InkGrey);

    // The bubble takes columns 100 to 210, between the left portrait, which ends at 91, and the
    // right one, which starts at 219. The tail ends at column 102, on the left speaker's side. The
    // longest line has 14 characters, 83 pixels of the 111 available.
    DrawBubble(canvas, 100, 76, 210, 146, 102,
               {"Gile lu, boy!", "Pelko beres", "juga akhirnya.", "Nyontek ya ??"});
    return canvas;
}

// ---------------------------------------------------------------------------------------
// The About picture: floral tiles framing a white disc with the credits.

constexpr int AboutWidth = 302;
constexpr int AboutHeight = 335;
constexpr int TilesAcross = 15;
constexpr int TilesDown = 16;
constexpr Rgb TileGround{20, 95, 70};
constexpr Rgb TileLine{10, 55, 40};
constexpr Rgb Leaf{130, 200, 90};
constexpr Rgb PetalRose{230, 85, 125};
constexpr Rgb PetalViolet{160, 90, 210};
constexpr Rgb FlowerHeart{250, 215, 60};
constexpr Rgb FrameGold{215, 170, 40};
constexpr Rgb Cream{255, 246, 220};
constexpr Rgb CreditInk{40, 40, 90};

void DrawTile(Canvas& canvas, int left, int top, int right, int bottom, Rgb petal) {
    canvas.FillRect(left, top, right, bottom, TileLine);
    // One pixel smaller on each side, so the line colour stays visible as the tile's border.
    canvas.FillRect(left + 1, top + 1, right - 1, bottom - 1, TileGround);
    // Half pixels matter here: a tile over columns 0 to 19 has its centre at 9.5, and integer
    // division would push the flower off centre.
    const double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0;
    for (const int dx : {-1, 1})
        for (const int dy : {-1, 1}) FillEllipse(canvas, cx + dx * 6.5, cy + dy * 6.5, 2.3, 2.3, Leaf);
    for (const auto& [dx, dy] : std::array<std::array<int, 2>, 4>{{{-4, 0}, {4, 0}, {0, -4}, {0, 4}}})
        FillEllipse(canvas, cx + dx, cy + dy, 3.3, 3.3, petal);
    // The heart goes on top of the petals, so it has to be painted last.
    FillEllipse(canvas, cx, cy, 2.2, 2.2, FlowerHeart);
}

Canvas DrawAbout() {
    Canvas canvas(AboutWidth, AboutHeight, White);
    // Multiplying before dividing spreads the leftover pixels, so tiles are 20 or 21 wide:
    // column(1) = 20, column(7) = 140, column(8) = 161, column(15) = 302. A tile ends one pixel
    // before the next begins, so there are no gaps and the last one meets the canvas edge.
    const auto column = [](int i) { return i * AboutWidth / TilesAcross; };
    const auto row = [](int j) { return j * AboutHeight / TilesDown; };
    for (int j = 0; j < TilesDown; ++j)
        for (int i = 0; i < TilesAcross; ++i) {
            // Just the outer ring of tiles is drawn; the space within is filled below.
            const bool border = i == 0 || j == 0 || i == TilesAcross - 1 || j == TilesDown - 1;
            if (border)
                DrawTile(canvas, column(i), row(j), column(i + 1) - 1, row(j + 1) - 1,
                         (i + j) % 2 == 0 ? PetalRose : PetalViolet);
        }
    // The area between the tiles: columns 20 to 280 and rows 20 to 313.
    const int innerLeft = column(1), innerTop = row(1);
    const int innerRight = column(TilesAcross - 1) - 1, innerBottom = row(TilesDown - 1) - 1;
    canvas.FillRect(innerLeft, innerTop, innerRight, innerBottom, FrameGold);
    // Inset by two pixels, which leaves the gold beneath as a frame.
    canvas.FillRect(innerLeft + 2, innerTop + 2, innerRight - 2, innerBottom - 2, Cream);

    const int cx = (innerLeft + innerRight) / 2, cy = (innerTop + innerBottom) / 2;
    // Half the inner width less a margin: 260 / 2 - 5 = 125. The width sets the limit because the
    // area is taller than wide.
    const double radius = (innerRight - innerLeft) / 2.0 - 5;
    // The slightly larger gold disc shows as a thin ring once the white one is painted over it.
    FillEllipse(canvas, cx, cy, radius + 1.5, radius + 1.5, FrameGold);
    FillEllipse(canvas, cx, cy, radius, radius, White);

    // A little tower above the title.
    const int towerBase = cy - 50;
    canvas.FillRect(cx - 40, towerBase, cx + 40, towerBase + 2, Teal);
    for (const int peg : {-27, 0, 27}) canvas.FillRect(peg + cx - 1, towerBase - 22, peg + cx + 1, towerBase - 1, Teal);
    // Each disc loses three pixels at both ends and sits six rows higher than the one before: 23,
    // 17 and 11 pixels wide, four thick, with two free rows between them.
    for (int disc = 0; disc < 3; ++disc)
        canvas.FillRect(cx - 27 - 11 + disc * 3, towerBase - 5 - disc * 6, cx - 27 + 11 - disc * 3,
                        towerBase - 2 - disc * 6, DiscBlue);

    DrawTextCentred(canvas, cx, cy - 36, "Tov Pelko 1.0", 2, TitleEdge);
    const std::array<std::string_view, 4> credits = {"made by Dornesk", "tested by the Pelko gang",
                                                     "thanks to all my friends", "for everybody who plays"};
    // The lines are 14 rows apart and start at cy - 6, so the last starts at cy + 36 and the
    // larger line at cy + 58 stays clear of it.
    for (size_t i = 0; i < credits.size(); ++i)
        DrawTextCentred(canvas, cx, cy - 6 + static_cast<int>(i) * 14, credits[i], 1, CreditInk);
    DrawTextCentred(canvas, cx, cy + 58, "Dornesk 2003", 2, TitleEdge);
    return canvas;
}

// ---------------------------------------------------------------------------------------
// File formats

class Bytes {
public:
    void U8(uint8_t v) { data_.push_back(v); }
    // Low byte first, as both BMP and ICO require; the comma operator guarantees that order.
    void U16(uint16_t v) { U8(v & 0xFF), U8(v >> 8); }
    // Low half first, which keeps the little-endian order: 3780 = 0x0EC4 is written as C4 0E 00
    // 00.
    void U32(uint32_t v) { U16(v & 0xFFFF), U16(v >> 16); }
    void Zeros(size_t n) { data_.insert(data_.end(), n, 0); }
    const std::vector<uint8_t>& Data() const { return data_; }

private:
    std::vector<uint8_t> data_;
};

// These sizes are used for offsets and totals, so they must match the number of bytes that Bmp and
// InfoHeader really write.
constexpr uint32_t FileHeaderSize = 14;
constexpr uint32_t InfoHeaderSize = 40;
constexpr uint16_t BitsTrueColour = 24;
constexpr uint16_t BitsPaletted = 8;
constexpr uint32_t PaletteSize = 256;
constexpr uint32_t PixelsPerMetre = 3780;  // 96 dots per inch

// Rounds the row up to a multiple of four bytes, as Windows bitmaps require: 199 pixels of 24 bits
// are 597 bytes and become 600; 32 pixels of one bit are 4 bytes and stay 4.
size_t RowBytes(int width, int bitsPerPixel) { return (static_cast<size_t>(width) * bitsPerPixel / 8 + 3) / 4 * 4; }

void InfoHeader(Bytes& out, int width, int height, uint16_t bits, uint32_t imageSize) {
    out.U32(InfoHeaderSize);
    out.U32(width);
    // A positive height means that the rows are stored bottom-up, so both writers start with the
    // last row. Ico passes twice the image's height.
    out.U32(height);
    out.U16(1);  // planes
    out.U16(bits);
    out.U32(0);  // no compression
    out.U32(imageSize);
    out.U32(PixelsPerMetre);
    out.U32(PixelsPerMetre);
    out.U32(0);  // colours used: all that the bit depth allows
    out.U32(0);
}

// 24-bit Windows bitmap, rows bottom-up, each padded to four bytes.
Bytes Bmp(const Canvas& canvas) {
    const size_t row = RowBytes(canvas.Width(), BitsTrueColour);
    const auto imageSize = static_cast<uint32_t>(row * canvas.Height());
    Bytes out;
    out.U8('B'), out.U8('M');
    out.U32(FileHeaderSize + InfoHeaderSize + imageSize);
    // Two reserved 16-bit fields, written as one zero.
    out.U32(0);
    // Offset of the pixels, 54: they follow the headers directly, since 24-bit images carry no
    // palette.
    out.U32(FileHeaderSize + InfoHeaderSize);
    InfoHeader(out, canvas.Width(), canvas.Height(), BitsTrueColour, imageSize);
    for (int y = canvas.Height() - 1; y >= 0; --y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            const Rgb c = canvas.At(x, y);
            // The format stores blue first, then green and red.
            out.U8(c.b), out.U8(c.g), out.U8(c.r);
        }
        // Must bring the row to exactly the size counted in imageSize: 600 - 199 * 3 = 3 bytes for
        // a disc.
        out.Zeros(row - static_cast<size_t>(canvas.Width()) * 3);
    }
    return out;
}

// An icon of one 8-bit image: the palette holds the colours in order of first use, the rest
// black; the AND mask is all zero, so no pixel is transparent.
Bytes Ico(const Canvas& canvas) {
    std::map<Rgb, uint8_t> palette;
    std::vector<Rgb> colours;
    // emplace inserts just colours not seen before, and their number is the count so far; colours
    // keeps the same order for writing the table. Past 255 the cast would wrap, but the size check
    // below throws before any index is written.
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x)
            if (palette.emplace(canvas.At(x, y), static_cast<uint8_t>(colours.size())).second)
                colours.push_back(canvas.At(x, y));
    if (colours.size() > PaletteSize) throw std::runtime_error("icon has more than 256 colours");
    // The table is written at full length because the headers announce no smaller count.
    colours.resize(PaletteSize, Black);

    const size_t xorRow = RowBytes(canvas.Width(), BitsPaletted), andRow = RowBytes(canvas.Width(), 1);
    // Both masks together: for the 32 by 32 icon (32 + 4) * 32 = 1152 bytes, and with header and
    // palette the image takes 40 + 1024 + 1152 = 2216.
    const auto maskedSize = static_cast<uint32_t>((xorRow + andRow) * canvas.Height());
    const uint32_t imageSize = InfoHeaderSize + PaletteSize * 4 + maskedSize;
    constexpr uint32_t IcoHeaderSize = 6, DirectoryEntrySize = 16;

    Bytes out;
    out.U16(0);  // reserved
    out.U16(1);  // an icon, not a cursor
    out.U16(1);  // one image
    // One byte per side: sizes up to 255 are stored as they are, and 256 wraps to 0, which the
    // format reads as 256.
    out.U8(static_cast<uint8_t>(canvas.Width()));
    out.U8(static_cast<uint8_t>(canvas.Height()));
    out.U8(0);   // 256 colours
    out.U8(0);   // reserved
    out.U16(1);  // planes
    out.U16(BitsPaletted);
    out.U32(imageSize);
    // The image starts right after the file header and its single directory entry, at byte 22.
    out.U32(IcoHeaderSize + DirectoryEntrySize);
    // In an icon the height counts the colour rows and the AND mask together, so 32 rows are given
    // as 64.
    InfoHeader(out, canvas.Width(), 2 * canvas.Height(), BitsPaletted, maskedSize);
    // Palette entries are four bytes: blue, green, red and a reserved zero.
    for (const Rgb c : colours) out.U8(c.b), out.U8(c.g), out.U8(c.r), out.U8(0);
    for (int y = canvas.Height() - 1; y >= 0; --y) {
        for (int x = 0; x < canvas.Width(); ++x) out.U8(palette.at(canvas.At(x, y)));
        out.Zeros(xorRow - canvas.Width());
    }
    out.Zeros(andRow * canvas.Height());
    return out;
}

// The same icon as a pixmap for the desktop's menus, which read no icon files: two
// characters a pixel, so that every colour of the palette has a name.
Bytes Xpm(const Canvas& canvas) {
    std::map<Rgb, std::string> names;
    std::vector<Rgb> colours;
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOP";  // 42 letters, 42 x 42 names
    // Leaves out the terminating zero of the string, which must not become part of a name.
    constexpr size_t LetterCount = sizeof Letters - 1;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x)
            if (!names.contains(canvas.At(x, y))) {
                // The number of the colour is written as two digits in base 42: 0 becomes "aa", 43
                // becomes "bb". The 1764 names suffice for the icon, whose 32 * 32 = 1024 pixels
                // cannot hold more colours. A larger canvas with more colours would index past the
                // letters.
                const size_t n = colours.size();
                names[canvas.At(x, y)] = {Letters[n / LetterCount], Letters[n % LetterCount]};
                colours.push_back(canvas.At(x, y));
            }
    std::string text = "/* XPM */\nstatic char *tov_pelko[] = {\n";
    // The XPM header string: width, height, number of colours and characters per pixel. The 2 must
    // agree with the length of the names.
    text += "\"" + std::to_string(canvas.Width()) + " " + std::to_string(canvas.Height()) + " " +
            std::to_string(colours.size()) + " 2\",\n";
    for (const Rgb c : colours) {
        // Exactly enough for '#', six hex digits and the terminating zero.
        char hex[8];
        std::snprintf(hex, sizeof hex, "#%02X%02X%02X", c.r, c.g, c.b);
        text += "\"" + names[c] + " c " + hex + "\",\n";
    }
    // Rows go from top to bottom here, unlike in the BMP and ICO data. The last one takes no
    // comma.
    for (int y = 0; y < canvas.Height(); ++y) {
        text += "\"";
        for (int x = 0; x < canvas.Width(); ++x) text += names[canvas.At(x, y)];
        text += y + 1 < canvas.Height() ? "\",\n" : "\"\n";
    }
    text += "};\n";
    Bytes out;
    for (const char c : text) out.U8(static_cast<uint8_t>(c));
    return out;
}

void Write(const std::string& folder, const std::string& name, const Bytes& bytes) {
    // The folder has to exist already, as opening a file does not create directories.
    const std::string path = folder + "/" + name;
    // Binary mode keeps Windows from turning bytes of value 10 into two bytes, which would damage
    // the pictures.
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.Data().data()), static_cast<std::streamsize>(bytes.Data().size()));
    // A failed open leaves the stream in a failed state and the write does nothing, so this one
    // test covers both.
    if (!file) throw std::runtime_error("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_pictures <output-dir>\n";
        // Wrong usage returns 2, to tell it apart from a failure while drawing or writing, which
        // returns 1.
        return 2;
    }
    const std::string folder = argv[1];
    // Pictures are written one after another, so when an error ends the run, those already written
    // stay in the folder.
    try {
        Write(folder, "background.bmp", Bmp(DrawBackground()));
        for (int k = 1; k <= DiscCount; ++k) Write(folder, "disc" + std::to_string(k) + ".bmp", Bmp(DrawDisc(k)));
        Write(folder, "arrow.bmp", Bmp(DrawArrow()));
        Write(folder, "victory.bmp", Bmp(DrawVictory()));
        Write(folder, "about.bmp", Bmp(DrawAbout()));
        // The icon is drawn anew for each format; DrawIcon has no input, so both files show the
        // same pixels.
        Write(folder, "icon.ico", Ico(DrawIcon()));
        Write(folder, "icon.xpm", Xpm(DrawIcon()));
    } catch (const std::exception& error) {
        std::cerr << "make_pictures: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
