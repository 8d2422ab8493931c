#pragma once
// Text metrics and line layout of the toolkit. They depend on the font size only, never on the
// glyphs, so every machine lays text out alike.

#include "sgui/Geometry.h"

#include <string>
#include <vector>

namespace sgui {

// drawText alignment: bits 0-1 horizontal, bits 2-3 vertical.
enum TextAlignment : int {
    ALIGN_LEFT = 0,
    ALIGN_RIGHT = 2,
    ALIGN_HCENTER = 3,
    ALIGN_TOP = 0,
    ALIGN_BOTTOM = 2 << 2,
    ALIGN_VCENTER = 3 << 2,
    ALIGN_CENTER = ALIGN_HCENTER | ALIGN_VCENTER,
};

// A character above code 127 is one font size wide, any other half of it (rounded down).
int charWidth(wchar_t c, int fontSize);
// The widest line; lines end at '\n'.
int textWidth(const std::wstring& text, int fontSize);
// One font size per line.
int textHeight(const std::wstring& text, int fontSize);

struct TextLayout {
    // Baseline of the first line; each further line is one line height lower.
    float x = 0;
    float y = 0;
    float lineHeight = 0;
    // The lines that are drawn, top to bottom.
    std::vector<std::wstring> lines;
};

// Lays the text out in the rectangle: lines break at '\n' and before a character that would
// make the line wider than the rectangle; lines stop once the next would not fit in its height
// (the first line is always drawn). A rectangle with right == left becomes the text's own box.
TextLayout layoutText(const std::wstring& text, Rect rect, int alignment, int fontSize);

} // namespace sgui
