/*
 * Measures how far a point lies from segments, polygons, boxes and block letters, and turns that
 * distance into pixel coverage. BlockText builds its glyphs once in the constructor, as polygons
 * laid out from left to right; distance() then combines them per point, with min joining shapes
 * and max intersecting or subtracting them. Those combinations keep the sign right, but the value
 * can be less than the true distance.
 */
#include "tools/mediagen/Shapes.h"

#include "tools/mediagen/DetMath.h"

#include <algorithm>
#include <cmath>

namespace trenzel::mediagen {

// Projects p onto the line and limits the foot to the segment, so a and b must differ. For a = (0,
// 0), b = (4, 0), p = (6, 0), h is 24 / 16, held to 1, and the distance is 2.
double sdSegment(Vec2 p, Vec2 a, Vec2 b)
{
    double px = p.x - a.x, py = p.y - a.y, bx = b.x - a.x, by = b.y - a.y;
    double h = clamp01((px * bx + py * by) / (bx * bx + by * by));
    double dx = px - bx * h, dy = py - by * h;
    return std::sqrt(dx * dx + dy * dy);
}

// Keeps the smallest squared distance to an edge and takes one root at the end. Needs at least one
// vertex and no two equal neighbours, the last and first included; either winding works.
double sdPolygon(Vec2 p, const std::vector<Vec2>& v)
{
    double d = (p.x - v[0].x) * (p.x - v[0].x) + (p.y - v[0].y) * (p.y - v[0].y);
    double s = 1.0;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        double ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
        double wx = p.x - v[i].x, wy = p.y - v[i].y;
        double h = clamp01((wx * ex + wy * ey) / (ex * ex + ey * ey));
        double bx = wx - ex * h, by = wy - ey * h;
        d = std::min(d, bx * bx + by * by);
        // Counts the edges crossed by a ray from p towards +x, each flipping the sign. The >= and
        // < pair gives a shared vertex to just one of two rising edges, so it isn't counted twice.
        bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = ex * wy > ey * wx;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

// Outside, the positive overshoots form a right triangle: (4, 5) against the unit box gives 3 and
// 4, so 5. Inside, the larger negative wins: (0.5, 0.9) gives -0.1.
double sdBox(Vec2 p, double x0, double y0, double x1, double y1)
{
    double cx = (x0 + x1) * 0.5, cy = (y0 + y1) * 0.5;
    double dx = std::fabs(p.x - cx) - (x1 - x0) * 0.5;
    double dy = std::fabs(p.y - cy) - (y1 - y0) * 0.5;
    double ox = std::max(dx, 0.0), oy = std::max(dy, 0.0);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(dx, dy), 0.0);
}

double coverage(double distance, double pixel) { return clamp01(0.5 - distance / pixel); }

namespace {

std::vector<Vec2> rect(double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

} // namespace

BlockText::BlockText(const std::string& text, const LetterStyle& style) : style_(style)
{
    const double s = style.stroke, h = style.stroke * 0.9, c = style.chamfer;
    double x = 0;
    for (size_t k = 0; k < text.size(); ++k) {
        char ch = text[k];
        Glyph g;
        double w = style.width;
        auto add = [&g](std::vector<Vec2> poly, double band = 0, std::vector<Vec2> cut = {}) {
            g.pieces.push_back({std::move(poly), band, std::move(cut)});
        };
        switch (ch) {
        case 'T':
            w *= 1.05;
            add(rect(0, 1 - h, w, 1));
            // The stem runs up into the middle of the bar: if they only touched, the seam would
            // have distance 0 and show as half coverage.
            add(rect(w / 2 - s / 2, 0, w / 2 + s / 2, 1 - h / 2));
            break;
        case 'R':
            add(rect(0, 0, s, 1));
            add({{0, 0.42}, {w - c, 0.42}, {w, 0.42 + c}, {w, 1 - c}, {w - c, 1}, {0, 1}}, h);
            add({{w * 0.40, 0.42 + h}, {w * 0.40 + s * 1.3, 0.42 + h}, {w, 0}, {w - s * 1.3, 0}});
            break;
        case 'E':
            w *= 0.92;
            add(rect(0, 0, s, 1));
            add(rect(0, 1 - h, w, 1));
            add(rect(0, 0.5 - h / 2, w * 0.78, 0.5 + h / 2));
            add(rect(0, 0, w, h));
            break;
        case 'N':
            add(rect(0, 0, s, 1));
            add(rect(w - s, 0, w, 1));
            add({{0, 1}, {s * 1.3, 1}, {w, 0}, {w - s * 1.3, 0}});
            break;
        case 'Z':
            add(rect(0, 1 - h, w, 1));
            add(rect(0, 0, w, h));
            add({{w - s * 1.35, 1 - h / 2}, {w, 1 - h / 2}, {s * 1.35, h / 2}, {0, h / 2}});
            break;
        case 'L':
            w *= 0.86;
            add(rect(0, 0, s, 1));
            add(rect(0, 0, w, h));
            break;
        case 'W':
            w *= 1.2;
            add(rect(0, 0, s, 1));
            add(rect(w - s, 0, w, 1));
            add(rect(w / 2 - s / 2, 0, w / 2 + s / 2, 0.62));
            add(rect(0, 0, w, h));
            break;
        case 'A':
            add({{0, 0}, {0, 1 - c}, {c, 1}, {w - c, 1}, {w, 1 - c}, {w, 0}}, s, rect(s, -1, w - s, h + 0.001));
            add(rect(0, 0.40, w, 0.40 + h));
            break;
        case 'I':
            w = s;
            add(rect(0, 0, s, 1));
            break;
        case 'G':
            add(rect(0, 0, s, 1));
            add(rect(0, 1 - h, w, 1));
            add(rect(0, 0, w, h));
            add(rect(w - s, 0, w, 0.5));
            add(rect(w * 0.48, 0.5 - h, w, 0.5));
            break;
        default:
            w *= 0.5;
            break;
        }
        g.x = x;
        g.w = w;
        glyphs_.push_back(std::move(g));
        x += w + style.gap;
    }
    // Takes back the gap after the last letter. "AI" in the default style: 0.72 + 0.16 + 0.17 +
    // 0.16 - 0.16 = 1.05.
    width_ = x - style.gap;
}

double BlockText::distance(Vec2 p) const
{
    // Slants the letters by moving the point the other way, so the glyphs stay upright. Outlines
    // are exact, distances away from them approximate.
    p.x -= style_.shear * p.y;
    double best = 1e9;
    const double c = style_.chamfer;
    for (const Glyph& g : glyphs_) {
        Vec2 q{p.x - g.x, p.y};
        // Far from the letter's box the box distance is a lower bound; skip the pieces.
        double box = sdBox(q, 0, 0, g.w, 1);
        if (box > best) continue;
        double d = 1e9;
        for (const Piece& piece : g.pieces) {
            double e = sdPolygon(q, piece.poly);
            // Keeps only the strip from the edge to band deep. With band 0.15, e = -0.05 stays
            // -0.05, while e = -0.3 becomes 0.15, which is the hole.
            if (piece.band > 0) e = std::max(e, -e - piece.band);
            if (!piece.cut.empty()) e = std::max(e, -sdPolygon(q, piece.cut));
            d = std::min(d, e);
        }
        // At 2 * c or narrower the corner cuts would meet or cross; the default I, 0.17 wide
        // against 0.32, keeps square ends.
        if (g.w > 2 * c) {
            // Cut the outer corners of every letter: the face's one mark of style.
            std::vector<Vec2> cut = {{c, 0}, {g.w - c, 0}, {g.w, c}, {g.w, 1 - c}, {g.w - c, 1}, {c, 1}, {0, 1 - c}, {0, c}};
            d = std::max(d, sdPolygon(q, cut));
        }
        best = std::min(best, d);
    }
    return best;
}

} // namespace trenzel::mediagen
