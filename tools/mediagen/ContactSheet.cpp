// Review sheet of all textures; not shipped with the game.

#include "tools/mediagen/Textures.h"

#include "tools/mediagen/Canvas.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace trenzel::mediagen {

namespace {

// 5 x 7 capitals, digits and the few marks file names use; one byte per row, bit 4 leftmost.
struct Glyph5x7 {
    // In 'T', the row 0x1F lights all five columns and 0x04 only the middle one.
    char ch;
    std::uint8_t rows[7];
};

const Glyph5x7 kFont[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}}, {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}}, {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}}, {'_', {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1F}},
    {' ', {0, 0, 0, 0, 0, 0, 0}},
};

// Lower-case letters use the capitals' shapes. A character without a glyph gives null, which
// drawLabel shows as a blank of normal width.
const Glyph5x7* findGlyph(char ch)
{
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    for (const Glyph5x7& g : kFont)
        if (g.ch == ch) return &g;
    return nullptr;
}

// Each font dot becomes a square of scale by scale pixels, and pixels outside the canvas are
// dropped. Text does not wrap: at scale 3 a character advances 18 pixels, so 28 characters fit the
// width of a 512-pixel box.
void drawLabel(Canvas& c, int x, int y, const std::string& text, int scale)
{
    for (char ch : text) {
        const Glyph5x7* g = findGlyph(ch);
        if (g)
            for (int row = 0; row < 7; ++row)
                for (int col = 0; col < 5; ++col)
                    if (g->rows[row] & (0x10 >> col))
                        for (int sy = 0; sy < scale; ++sy)
                            for (int sx = 0; sx < scale; ++sx) {
                                int px = x + col * scale + sx, py = y + row * scale + sy;
                                if (px >= 0 && py >= 0 && px < c.width() && py < c.height()) c.at(px, py) = {1, 1, 1, 1};
                            }
        // Five columns plus one empty column separate the letters.
        x += 6 * scale;
    }
}

std::string sizeText(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

} // namespace

void writeContactSheet(const std::string& path)
{
    const int box = 512, pad = 16, label = 40, columns = 4;
    const auto& recipes = textureRecipes();
    // Rounds up so that a partly filled last row gets its space: 9 recipes need 3 rows.
    int rows = static_cast<int>((recipes.size() + columns - 1) / columns);
    Canvas sheet(columns * (box + pad) + pad, rows * (box + pad + label) + pad);
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x) sheet.at(x, y) = {0.1, 0.1, 0.1, 1};
    for (size_t k = 0; k < recipes.size(); ++k) {
        // The texture lives for one pass of the loop, so the sheet holds just one source image at
        // a time besides itself.
        Canvas tex = recipes[k].make();
        int ox = pad + static_cast<int>(k % columns) * (box + pad);
        int oy = pad + static_cast<int>(k / columns) * (box + pad + label);
        // Whole-number enlargement (at most 4) or reduction, so texels stay readable.
        int w = tex.width(), h = tex.height();
        // Integer division keeps the factor whole. A 200 x 100 texture gets min(4, 2, 5) = 2; one
        // larger than the box gets 0, which max raises to 1.
        int up = std::max(1, std::min(4, std::min(box / w, box / h)));
        // Rounds up so that the longer side fits the box: 1024 x 512 gives 2 and is drawn as 512 x
        // 256. A texture that fits gets 1, so up and down are not both above 1.
        int down = std::max(1, std::max((w + box - 1) / box, (h + box - 1) / box));
        int sw = w * up / down, sh = h * up / down;
        for (int y = 0; y < sh; ++y)
            for (int x = 0; x < sw; ++x) {
                // Box filter over the source texels this pixel covers.
                Rgba acc;
                int n = 0;
                // With down = 2, pixel 5 averages texels 10 and 11. With up = 4, the range for
                // pixel 5 is empty (1 to 1), and the second condition still takes texel 1, so n is
                // at least 1.
                for (int sy = y * down / up; sy < (y + 1) * down / up || sy == y * down / up; ++sy)
                    for (int sx = x * down / up; sx < (x + 1) * down / up || sx == x * down / up; ++sx) {
                        const Rgba& p = tex.at(std::min(sx, w - 1), std::min(sy, h - 1));
                        acc.r += p.r;
                        acc.g += p.g;
                        acc.b += p.b;
                        acc.a += p.a;
                        ++n;
                    }
                // The average is taken on premultiplied values, so fully transparent texels do not
                // tint the edges.
                acc = {acc.r / n, acc.g / n, acc.b / n, acc.a / n};
                // An opaque checkerboard of 16-pixel squares lies behind the texture, so
                // transparent areas can be told from dark ones.
                double grey = (((x / 16) + (y / 16)) % 2) ? 0.3 : 0.2;
                sheet.at(ox + x, oy + y) = over(acc, {grey, grey, grey, 1});
            }
        // The label is placed below the full box, not below the drawn image, so labels in a row
        // line up whatever the texture heights. At scale 3 the text is 21 pixels high and, with
        // the 8-pixel gap, fits the 40 reserved.
        drawLabel(sheet, ox, oy + box + 8, std::string(recipes[k].name) + " " + sizeText(w, h), 3);
    }
    sheet.savePng(path);
}

} // namespace trenzel::mediagen
