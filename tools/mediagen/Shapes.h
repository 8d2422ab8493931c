#pragma once
// Signed distance functions for the vector drawings (logo, warning sign, reticle) and the block
// letters of the game's own logotype face. Negative inside, positive outside, in shape units.

#include <string>
#include <vector>

namespace trenzel::mediagen {

struct Vec2 {
    double x = 0, y = 0;
};

double sdSegment(Vec2 p, Vec2 a, Vec2 b);
double sdPolygon(Vec2 p, const std::vector<Vec2>& poly); // any simple polygon
double sdBox(Vec2 p, double x0, double y0, double x1, double y1);

// Anti-aliased coverage of a shape from its distance and the size of one pixel in shape units.
double coverage(double distance, double pixel);

// The block face: letters of height 1 standing on y = 0 (y up), drawn from filled polygons and
// polygon outlines, their outer corners cut at 45 degrees.
struct LetterStyle {
    double width = 0.72;  // of a normal letter
    double stroke = 0.17; // stem thickness
    double chamfer = 0.16;
    double gap = 0.16;    // between letters
    double shear = 0.0;   // x offset per unit of height (italic)
};

class BlockText {
public:
    // Letters outside the face (T R E N Z L W A I G) are skipped as spaces.
    BlockText(const std::string& text, const LetterStyle& style);

    double width() const { return width_; }
    double distance(Vec2 p) const; // p in letter units, the text starting at x = 0

private:
    struct Piece {
        std::vector<Vec2> poly;
        double band = 0;       // 0: filled; else the outline of this thickness inside the polygon
        std::vector<Vec2> cut; // subtracted when not empty
    };
    struct Glyph {
        double x = 0, w = 0;
        std::vector<Piece> pieces;
    };
    std::vector<Glyph> glyphs_;
    LetterStyle style_;
    double width_ = 0;
};

} // namespace trenzel::mediagen
