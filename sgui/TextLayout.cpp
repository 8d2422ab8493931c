/*
 * Measures text by counting characters and breaks it into the lines that fit a rectangle.
 * layoutText first takes the size of the unwrapped text for alignment, then fills lines character
 * by character until the text or the height runs out.
 */
#include "sgui/TextLayout.h"

namespace sgui {

int charWidth(wchar_t c, int fontSize)
{
    // The unsigned cast makes a negative wchar_t, where that type is signed, count as wide. Font
    // size 13 gives widths 13 and 6.
    return static_cast<unsigned long>(c) > 127 ? fontSize : fontSize / 2;
}

int textWidth(const std::wstring& text, int fontSize)
{
    int widest = 0;
    int line = 0;
    for (wchar_t c : text) {
        if (c == L'\n') {
            line = 0;
            continue;
        }
        line += charWidth(c, fontSize);
        if (line > widest)
            widest = line;
    }
    return widest;
}

int textHeight(const std::wstring& text, int fontSize)
{
    // Empty text still counts as one line, and a trailing '\n' adds one.
    int lines = 1;
    for (wchar_t c : text)
        if (c == L'\n')
            ++lines;
    return lines * fontSize;
}

TextLayout layoutText(const std::wstring& text, Rect rect, int alignment, int fontSize)
{
    const float lineHeight = static_cast<float>(fontSize);
    const float width = static_cast<float>(textWidth(text, fontSize));
    const float height = static_cast<float>(textHeight(text, fontSize));
    if (rect.right == rect.left)
        rect = Rect(width, 0, 0, lineHeight);

    TextLayout layout;
    layout.lineHeight = lineHeight;
    switch (alignment & 3) {
    case 3: layout.x = rect.left + (rect.width() - width) / 2; break;
    case 2: layout.x = rect.right - width; break;
    default: layout.x = rect.left; break;
    }
    // y is a baseline, so the first line sits one line height below the top.
    layout.y = rect.top + lineHeight;
    switch ((alignment >> 2) & 3) {
    // One line of size 12 in a height of 40 gets 12 + 14 - 1 = 25 below the top.
    case 3: layout.y += (rect.height() - height) / 2 - 1; break;
    case 2: layout.y = rect.bottom - height; break;
    default: break;
    }

    // The line being drawn counts from the start, so a rectangle one line high holds one line.
    float used = lineHeight;
    std::size_t i = 0;
    for (;;) {
        std::wstring line;
        float lineWidth = 0;
        while (i < text.size()) {
            const wchar_t c = text[i];
            if (c == L'\n') {
                ++i;
                break;
            }
            const float w = static_cast<float>(charWidth(c, fontSize));
            // At least one character per line: a character wider than the rectangle would
            // otherwise never be placed.
            if (!line.empty() && lineWidth + w > rect.width())
                break;
            line += c;
            lineWidth += w;
            ++i;
        }
        layout.lines.push_back(line);
        // A '\n' at the very end was consumed above, so no empty line follows it.
        if (i >= text.size())
            break;
        // With size 12 and height 30, the second line brings this to 24 and fits; a third would
        // need 36.
        used += lineHeight;
        if (used > rect.height())
            break;
    }
    return layout;
}

} // namespace sgui
