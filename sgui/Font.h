#pragma once

#include "sgui/Geometry.h"
#include "sgui/TextLayout.h"

#include <memory>
#include <string>

class FTFont;

namespace sgui {

// An FTGL texture font; its face size is its size in pixels at 72 dpi.
class Font {
public:
    // Throws InitializeError("Font::Font()") when the file cannot be loaded.
    Font(const std::string& path, int size);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& getPath() const { return path_; }
    int getSize() const { return size_; }
    float getLineHeight() const { return static_cast<float>(size_); }
    int textWidth(const std::wstring& text) const { return sgui::textWidth(text, size_); }
    int textHeight(const std::wstring& text) const { return sgui::textHeight(text, size_); }
    // One line with its baseline at pen, in the font's own space (y up); needs a GL context.
    void render(const std::wstring& line, Point pen) const;

private:
    std::string path_;
    int size_;
    std::unique_ptr<FTFont> font_;
};

// Draws the text laid out by layoutText in the current colour, in the current modelview space
// (y down); nothing when font is null.
void drawText(const Font* font, const std::wstring& text, const Rect& rect, int alignment);

} // namespace sgui
