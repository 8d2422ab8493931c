/*
 * Loads a face through FTGL and draws text with it: drawText gets the lines and their origin from
 * layoutText, then calls render for each line under a flipped matrix.
 */
#include "sgui/Font.h"

#include "sgui/Error.h"

#include <FTGL/ftgl.h>
#include <GL/gl.h>

namespace sgui {

Font::Font(const std::string& path, int size) : path_(path), size_(size)
{
    if (path.empty() || size <= 0)
        throw InitializeError("Font::Font()");
    font_ = std::make_unique<FTTextureFont>(path.c_str());
    if (font_->Error() != 0 || !font_->FaceSize(static_cast<unsigned>(size), 72))
        throw InitializeError("Font::Font()");
}

// Defined here because unique_ptr needs the complete FTFont to delete it.
Font::~Font() = default;

void Font::render(const std::wstring& line, Point pen) const
{
    if (!line.empty())
        font_->Render(line.c_str(), static_cast<int>(line.size()), FTPoint(pen.x, pen.y));
}

void drawText(const Font* font, const std::wstring& text, const Rect& rect, int alignment)
{
    if (!font)
        return;
    const TextLayout layout = layoutText(text, rect, alignment, font->getSize());

    glEnable(GL_TEXTURE_2D);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslatef(layout.x, layout.y, 0);
    // FTGL draws upward; the toolkit's y grows downward.
    glScalef(1, -1, 1);
    // Baselines step down in flipped space: a line height of 12 gives 0, -12, -24, which appear 0,
    // 12 and 24 below layout.y.
    float pen = 0;
    for (const std::wstring& line : layout.lines) {
        font->render(line, Point(0, pen));
        pen -= layout.lineHeight;
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    glPopMatrix();
}

} // namespace sgui
