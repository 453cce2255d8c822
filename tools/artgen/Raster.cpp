// Canvas, shapes, masks and text for the art generator.
#include "tools/artgen/Raster.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace {
// Turns shapes, masks and lines of text into coverage values and blends paint through them onto a
// float canvas. The shape helpers wrap a distance function in a lambda and hand it to FillShape,
// which samples it at pixel centres and calls Canvas::Blend. Text runs from RenderLine through
// Trimmed into a Mask, which DrawText places and DrawStyled lays down in layers with DrawMask.
// Pixels are stored premultiplied while colours go in and come out straight, so Get divides by
// alpha where Set and Blend multiply. The font is the one piece of shared state, loaded at the
// first call of Font.
float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
}  // namespace

Rgba Hex(uint32_t rgb, float alpha) {
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, alpha};
}
Rgba Mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Rgba Scaled(Rgba c, float k) { return {Clamp01(c.r * k), Clamp01(c.g * k), Clamp01(c.b * k), c.a}; }
Rgba WithAlpha(Rgba c, float alpha) { return {c.r, c.g, c.b, alpha}; }

// --- Canvas ----------------------------------------------------------------------------------
Canvas::Canvas(int width, int height) : w_(width), h_(height), p_(size_t(width) * height * 4, 0.0f) {}

Rgba Canvas::Get(int x, int y) const {
    // Outside the canvas reads as transparent black, so CopyFrom and Crop may reach past an edge
    // without checks of their own.
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return {};
    const float* q = &p_[(size_t(y) * w_ + x) * 4];
    // Without this test an empty pixel would divide by zero below.
    if (q[3] <= 0) return {};
    return {q[0] / q[3], q[1] / q[3], q[2] / q[3], q[3]};
}

// Replaces the pixel, alpha included, instead of compositing. A colour with alpha 0 is stored as
// four zeros, so its rgb cannot be read back.
void Canvas::Set(int x, int y, Rgba s) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    float* q = &p_[(size_t(y) * w_ + x) * 4];
    q[0] = s.r * s.a;
    q[1] = s.g * s.a;
    q[2] = s.b * s.a;
    q[3] = s.a;
}

void Canvas::Blend(int x, int y, Rgba s, float coverage) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    // Coverage acts as extra alpha: white at alpha 0.5 with coverage 0.5 gives a = 0.25, and over
    // opaque black leaves 0.25 in each colour and 0.25 + 0.75 = 1 in alpha.
    float a = Clamp01(s.a * coverage);
    if (a <= 0) return;
    float* q = &p_[(size_t(y) * w_ + x) * 4];
    float k = 1 - a;
    q[0] = s.r * a + q[0] * k;
    q[1] = s.g * a + q[1] * k;
    q[2] = s.b * a + q[2] * k;
    q[3] = a + q[3] * k;
}

// Transparent source pixels overwrite too, so a block that reaches past the source clears that
// part of the target. Draw is the one that keeps what lies beneath.
void Canvas::CopyFrom(const Canvas& src, int sx, int sy, int w, int h, int dx, int dy) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) Set(dx + x, dy + y, src.Get(sx + x, sy + y));
}

void Canvas::Draw(const Canvas& src, int dx, int dy, float opacity) {
    for (int y = 0; y < src.h_; ++y)
        for (int x = 0; x < src.w_; ++x) {
            Rgba s = src.Get(x, y);
            Blend(dx + x, dy + y, s, opacity);
        }
}

Canvas Canvas::Crop(int x, int y, int w, int h) const {
    Canvas out(w, h);
    out.CopyFrom(*this, x, y, w, h, 0, 0);
    return out;
}

std::vector<uint8_t> Canvas::ToRgba8() const {
    std::vector<uint8_t> out(size_t(w_) * h_ * 4);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            Rgba s = Get(x, y);
            uint8_t* o = &out[(size_t(y) * w_ + x) * 4];
            // Rounds to the nearest step instead of cutting off, so full coverage that came out as
            // 0.999 is still written as 255.
            o[0] = uint8_t(std::lround(Clamp01(s.r) * 255));
            o[1] = uint8_t(std::lround(Clamp01(s.g) * 255));
            o[2] = uint8_t(std::lround(Clamp01(s.b) * 255));
            o[3] = uint8_t(std::lround(Clamp01(s.a) * 255));
            // An alpha below about 0.002 rounds to 0; its colour is dropped as well, so invisible
            // pixels come out the same whatever was painted there.
            if (o[3] == 0) o[0] = o[1] = o[2] = 0;
        }
    return out;
}

// --- Shapes -------------------------------------------------------------------------------------
void FillShape(Canvas& c, int x0, int y0, int x1, int y1, const Coverage& cov, const Paint& paint, float opacity) {
    // Clipping here spares the coverage and paint calls for pixels that Blend would throw away,
    // and lets callers pass boxes that hang over the edges.
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, c.Width());
    y1 = std::min(y1, c.Height());
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            float k = cov(px, py);
            if (k <= 0) continue;
            c.Blend(x, y, paint(px, py), k * opacity);
        }
}

// Measures the distance to an inner rectangle shrunk by the radius, then takes the radius off
// again, which rounds the corners. For a box 0..10 with radius 2, the point (12, 5) has qx = 7 - 3
// = 4 and qy = -3, so the result is 4 - 2 = 2 pixels outside.
float SdRoundRect(float x, float y, float l, float t, float r, float b, float radius) {
    float cx = (l + r) * 0.5f, cy = (t + b) * 0.5f;
    // The radius should be no more than half the shorter side, or these half sizes turn negative;
    // at exactly half, the ends become semicircles.
    float hx = (r - l) * 0.5f - radius, hy = (b - t) * 0.5f - radius;
    float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

float SdCircle(float x, float y, float cx, float cy, float radius) { return std::hypot(x - cx, y - cy) - radius; }

float SdSegment(float x, float y, Vec2 a, Vec2 b) {
    float px = x - a.x, py = y - a.y, bx = b.x - a.x, by = b.y - a.y;
    float len2 = bx * bx + by * by;
    // Clamping the projection to 0..1 makes points beyond an end measure to that end. A segment of
    // zero length would divide by zero, so it counts as the point a.
    float h = len2 > 0 ? Clamp01((px * bx + py * by) / len2) : 0;
    return std::hypot(px - bx * h, py - by * h);
}

// The size comes from the nearest edge and the sign from counting edge crossings to the right of
// the point. Starting j at the last vertex closes the outline. With no vertices the loop does not
// run and the result is far outside, so nothing is painted.
float SdPolygon(float x, float y, const std::vector<Vec2>& v) {
    float d = 1e9f;
    bool inside = false;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        d = std::min(d, SdSegment(x, y, v[j], v[i]));
        // The two strict comparisons must differ, so a vertex level with the point is not counted
        // twice, and a horizontal edge is skipped before its zero height could be a divisor.
        if (((v[i].y > y) != (v[j].y > y)) && (x < (v[j].x - v[i].x) * (y - v[i].y) / (v[j].y - v[i].y) + v[i].x))
            inside = !inside;
    }
    return inside ? -d : d;
}

Paint Solid(Rgba c) {
    return [c](float, float) { return c; };
}

Paint VerticalGradient(float top, float bottom, Rgba a, Rgba b) {
    // Rows beyond either end keep that end's colour, and the floor of 1e-3 avoids a division by
    // zero when top and bottom coincide. From 0 to 40, y = 10 gives a quarter of the way to b.
    return [=](float, float y) { return Mix(a, b, Clamp01((y - top) / std::max(bottom - top, 1e-3f))); };
}

void FillRoundRect(Canvas& c, float l, float t, float r, float b, float radius, const Paint& paint, float opacity) {
    // The box is a pixel wider than the shape because CoverOf still gives partial coverage up to
    // half a pixel outside the outline.
    FillShape(
        c, int(std::floor(l)) - 1, int(std::floor(t)) - 1, int(std::ceil(r)) + 1, int(std::ceil(b)) + 1,
        [=](float x, float y) { return CoverOf(SdRoundRect(x, y, l, t, r, b, radius)); }, paint, opacity);
}

void StrokeRoundRect(Canvas& c, float l, float t, float r, float b, float radius, float width, Rgba color) {
    // The absolute distance minus half the width turns the outline into a band centred on it. With
    // width 2, a point 1 pixel from the outline on either side gets coverage 0.5.
    FillShape(
        c, int(std::floor(l - width)) - 1, int(std::floor(t - width)) - 1, int(std::ceil(r + width)) + 1,
        int(std::ceil(b + width)) + 1,
        [=](float x, float y) { return CoverOf(std::fabs(SdRoundRect(x, y, l, t, r, b, radius)) - width * 0.5f); },
        Solid(color));
}

void FillCircle(Canvas& c, float cx, float cy, float radius, const Paint& paint, float opacity) {
    // The casts cut toward zero, which moves negative coordinates inward, so the margins are wider
    // than the soft edge needs.
    FillShape(
        c, int(cx - radius) - 2, int(cy - radius) - 2, int(cx + radius) + 3, int(cy + radius) + 3,
        [=](float x, float y) { return CoverOf(SdCircle(x, y, cx, cy, radius)); }, paint, opacity);
}

void FillPolygon(Canvas& c, const std::vector<Vec2>& poly, const Paint& paint, float opacity) {
    // The bounds start inside out; an empty polygon leaves them so, and FillShape then has no
    // pixels to visit.
    float l = 1e9f, t = 1e9f, r = -1e9f, b = -1e9f;
    for (auto& p : poly) {
        l = std::min(l, p.x);
        t = std::min(t, p.y);
        r = std::max(r, p.x);
        b = std::max(b, p.y);
    }
    // The lambda may hold poly by reference because FillShape finishes with it before returning;
    // storing it for later would leave it dangling.
    FillShape(
        c, int(std::floor(l)) - 1, int(std::floor(t)) - 1, int(std::ceil(r)) + 2, int(std::ceil(b)) + 2,
        [&poly](float x, float y) { return CoverOf(SdPolygon(x, y, poly)); }, paint, opacity);
}

void StrokeLine(Canvas& c, Vec2 a, Vec2 b, float width, Rgba color) {
    float l = std::min(a.x, b.x) - width, r = std::max(a.x, b.x) + width;
    float t = std::min(a.y, b.y) - width, bt = std::max(a.y, b.y) + width;
    // Distance to a segment is also measured around its ends, so lines get round caps that reach
    // half a width past a and b.
    FillShape(
        c, int(l) - 1, int(t) - 1, int(r) + 2, int(bt) + 2,
        [=](float x, float y) { return CoverOf(SdSegment(x, y, a, b) - width * 0.5f); }, Solid(color));
}

// --- Masks ----------------------------------------------------------------------------------------
Mask MaskOfShape(int x0, int y0, int x1, int y1, const Coverage& cov) {
    // The mask uses canvas coordinates, so cov sees the same pixel centres as in FillShape. x1 and
    // y1 are exclusive and must not lie below x0 and y0, since the differences size the array.
    Mask m;
    m.ox = x0;
    m.oy = y0;
    m.w = x1 - x0;
    m.h = y1 - y0;
    m.a.assign(size_t(m.w) * m.h, 0.0f);
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) m.a[y * m.w + x] = Clamp01(cov(x0 + x + 0.5f, y0 + y + 0.5f));
    return m;
}

static Mask Grown(const Mask& m, int by) {
    Mask g;
    g.w = m.w + 2 * by;
    g.h = m.h + 2 * by;
    // The offset moves back by the same border, so the picture stays where it was on the canvas.
    g.ox = m.ox - by;
    g.oy = m.oy - by;
    g.a.assign(size_t(g.w) * g.h, 0.0f);
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) g.a[(y + by) * g.w + x + by] = m.a[y * m.w + x];
    return g;
}

Mask Blurred(const Mask& m, int radius) {
    if (radius <= 0) return m;
    // Each of the three passes spreads ink by radius, so a border of 3 x radius holds all of it.
    // Three box averages come close to a Gaussian blur; radius 2 averages 5 cells and grows the
    // mask by 6 on each side.
    Mask g = Grown(m, radius * 3);
    std::vector<float> tmp(g.a.size());
    float norm = 1.0f / (2 * radius + 1);
    for (int pass = 0; pass < 3; ++pass) {
        // Rows are averaged into tmp and columns back into g.a. Averaging in place would feed
        // finished cells into their neighbours.
        for (int y = 0; y < g.h; ++y)
            for (int x = 0; x < g.w; ++x) {
                float s = 0;
                for (int k = -radius; k <= radius; ++k) s += g.At(x + k, y);
                tmp[y * g.w + x] = s * norm;
            }
        for (int y = 0; y < g.h; ++y)
            for (int x = 0; x < g.w; ++x) {
                float s = 0;
                for (int k = -radius; k <= radius; ++k) {
                    int yy = y + k;
                    if (yy >= 0 && yy < g.h) s += tmp[yy * g.w + x];
                }
                g.a[y * g.w + x] = s * norm;
            }
    }
    return g;
}

Mask Dilated(const Mask& m, int radius) {
    if (radius <= 0) return m;
    // The maximum is read from this untouched copy; reading from g would let ink just written
    // spread on across the mask.
    Mask src = Grown(m, radius);
    Mask g = src;
    for (int y = 0; y < g.h; ++y)
        for (int x = 0; x < g.w; ++x) {
            float best = 0;
            for (int dy = -radius; dy <= radius; ++dy)
                for (int dx = -radius; dx <= radius; ++dx) {
                    float d = std::hypot(float(dx), float(dy));
                    if (d > radius + 0.5f) continue;
                    // The rim of the disc is softened. With radius 1 a straight neighbour has
                    // weight 1, while a diagonal one at 1.414 gets 1.5 - 1.414 + 0.5 = 0.586.
                    float w = std::min(1.0f, radius + 0.5f - d + 0.5f);
                    best = std::max(best, src.At(x + dx, y + dy) * w);
                }
            g.a[y * g.w + x] = best;
        }
    return g;
}

void DrawMask(Canvas& c, const Mask& m, const Paint& paint, float opacity) {
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) {
            float k = m.a[y * m.w + x];
            if (k <= 0) continue;
            // Paint is asked in canvas coordinates, so a gradient's top and bottom must be given
            // on the canvas and not within the mask.
            int px = m.ox + x, py = m.oy + y;
            c.Blend(px, py, paint(px + 0.5f, py + 0.5f), k * opacity);
        }
}

Mask Resampled(const Mask& m, int w, int h) {
    Mask out;
    out.w = w;
    out.h = h;
    out.ox = 0;
    out.oy = 0;
    out.a.assign(size_t(w) * h, 0.0f);
    // An empty source or target returns zeros here, before the scale divides by the size.
    if (m.w == 0 || m.h == 0 || w == 0 || h == 0) return out;
    // Source pixels per target pixel. From 10 columns to 4, sx is 2.5, so target column 1 covers
    // 2.5 to 5: half of source column 2 and the whole of 3 and 4.
    float sx = float(m.w) / w, sy = float(m.h) / h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Area average of the source box that maps onto this pixel.
            float x0 = x * sx, x1 = (x + 1) * sx, y0 = y * sy, y1 = (y + 1) * sy;
            float sum = 0, area = 0;
            // The check against m.h is still needed, as rounding can put the last box's edge
            // slightly past the source.
            for (int yy = int(y0); yy < int(std::ceil(y1)) && yy < m.h; ++yy) {
                float wy = std::min(y1, float(yy + 1)) - std::max(y0, float(yy));
                for (int xx = int(x0); xx < int(std::ceil(x1)) && xx < m.w; ++xx) {
                    float wx = std::min(x1, float(xx + 1)) - std::max(x0, float(xx));
                    sum += m.a[yy * m.w + xx] * wx * wy;
                    area += wx * wy;
                }
            }
            out.a[y * w + x] = area > 0 ? sum / area : 0;
        }
    return out;
}

// --- Text -------------------------------------------------------------------------------------------
namespace {
bool ReadWhole(const char* path, std::vector<unsigned char>& out) {
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    std::fseek(f, 0, SEEK_END);
    long n = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    // Covers an empty file as well as a failed ftell, which returns -1.
    if (n <= 0) {
        std::fclose(f);
        return false;
    }
    out.resize(size_t(n));
    bool ok = std::fread(out.data(), 1, out.size(), f) == out.size();
    std::fclose(f);
    return ok;
}

// Every label is set in one bold rounded face, with a plain bold face to fall back on.
struct LoadedFont {
    // The font info keeps pointing into these bytes instead of copying them, so they must live as
    // long as info and not be resized after stbtt_InitFont.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    LoadedFont() {
        // The second path is tried only when the first file cannot be read.
        bool ok = ReadWhole("/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf", data) ||
                  ReadWhole("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", data);
        if (!ok || !stbtt_InitFont(&info, data.data(), 0)) {
            std::fprintf(stderr, "artgen: no usable font for the labels\n");
            std::exit(1);
        }
    }
};

// Loaded once on first use (safely, whichever painting thread comes first), then only read.
const stbtt_fontinfo& Font() {
    static const LoadedFont font;
    return font.info;
}

// Coverage of a line of text on a grid with the baseline origin at (pad, pad + ascent).
Mask RenderLine(const std::string& text, float px) {
    const stbtt_fontinfo& font = Font();
    // px is the em size, so the capitals come out smaller than px; DrawText measures them for that
    // reason.
    float scale = stbtt_ScaleForMappingEmToPixels(&font, px);
    int asc, desc, gap;
    stbtt_GetFontVMetrics(&font, &asc, &desc, &gap);
    // First pass: total advance.
    float pen = 0;
    std::vector<float> xs;
    for (size_t i = 0; i < text.size(); ++i) {
        // The cast keeps bytes above 127 from turning negative. Each byte is taken as one code
        // point, so multi-byte UTF-8 would come out as several glyphs.
        int ch = (unsigned char)text[i];
        xs.push_back(pen);
        int adv, lsb;
        stbtt_GetCodepointHMetrics(&font, ch, &adv, &lsb);
        pen += adv * scale;
        // Kerning goes in before the next pen position is stored, so the second pass places
        // letters with it; the last letter has no partner.
        if (i + 1 < text.size()) pen += stbtt_GetCodepointKernAdvance(&font, ch, (unsigned char)text[i + 1]) * scale;
    }
    // Room for strokes that reach outside their advance box; at px = 12 it is 8 pixels on each
    // side.
    int pad = int(px * 0.5f) + 2;
    int ascent = int(std::ceil(asc * scale));
    Mask m;
    m.w = int(std::ceil(pen)) + 2 * pad;
    // The descent is negative in stb_truetype, so subtracting it adds the part below the baseline.
    m.h = int(std::ceil((asc - desc) * scale)) + 2 * pad;
    m.ox = -pad;
    m.oy = -pad - ascent;
    m.a.assign(size_t(m.w) * m.h, 0.0f);
    for (size_t i = 0; i < text.size(); ++i) {
        int ch = (unsigned char)text[i];
        if (ch == ' ') continue;
        float x = xs[i];
        // The fraction goes to the rasteriser and the whole part into bx. A pen at 13.4 draws a
        // glyph shifted by 0.4 at column 13, so letter spacing is not rounded unevenly.
        float fx = x - std::floor(x);
        int x0, y0, x1, y1;
        stbtt_GetCodepointBitmapBoxSubpixel(&font, ch, scale, scale, fx, 0, &x0, &y0, &x1, &y1);
        int gw = x1 - x0, gh = y1 - y0;
        if (gw <= 0 || gh <= 0) continue;
        std::vector<unsigned char> bmp(size_t(gw) * gh);
        stbtt_MakeCodepointBitmapSubpixel(&font, bmp.data(), gw, gh, gw, scale, scale, fx, 0, ch);
        int bx = pad + int(std::floor(x)) + x0, by = pad + ascent + y0;
        for (int yy = 0; yy < gh; ++yy)
            for (int xx = 0; xx < gw; ++xx) {
                int tx = bx + xx, ty = by + yy;
                if (tx < 0 || ty < 0 || tx >= m.w || ty >= m.h) continue;
                float v = bmp[yy * gw + xx] / 255.0f;
                float& d = m.a[ty * m.w + tx];
                // Boxes of neighbouring letters can overlap, so coverage is added and capped;
                // plain assignment would let one glyph's empty corner erase the other's stroke.
                d = std::min(1.0f, d + v);
            }
    }
    return m;
}

// Finds the bounds of the ink and moves the offset with them, so the text keeps its place relative
// to the baseline. The threshold lies below 1/255, the faintest step a glyph bitmap can give.
Mask Trimmed(const Mask& m) {
    int l = m.w, t = m.h, r = -1, b = -1;
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x)
            if (m.a[y * m.w + x] > 0.002f) {
                l = std::min(l, x);
                r = std::max(r, x);
                t = std::min(t, y);
                b = std::max(b, y);
            }
    Mask out;
    // No ink at all, as for a text of spaces: the mask keeps width 0, which DrawText tests for.
    if (r < 0) {
        out.ox = m.ox;
        out.oy = m.oy;
        return out;
    }
    out.w = r - l + 1;
    out.h = b - t + 1;
    out.ox = m.ox + l;
    out.oy = m.oy + t;
    out.a.resize(size_t(out.w) * out.h);
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x) out.a[y * out.w + x] = m.a[(y + t) * m.w + x + l];
    return out;
}
}  // namespace

Mask TextMask(const std::string& text, float px) { return Trimmed(RenderLine(text, px)); }

// Layers go from back to front: shadow, glow, outline, fill. The gradient spans the bare ink, so a
// wider outline or glow does not shift its colours.
static void DrawStyled(Canvas& c, Mask ink, const TextStyle& s) {
    float top = float(ink.oy), bottom = float(ink.oy + ink.h);
    if (s.shadow.a > 0) {
        // The shadow is cast by the outlined letters when there is an outline, otherwise a thick
        // outline would hide most of it.
        Mask sh = Blurred(s.outlineWidth > 0 ? Dilated(ink, s.outlineWidth) : ink, s.shadowBlur);
        sh.ox += s.shadowDx;
        sh.oy += s.shadowDy;
        DrawMask(c, sh, Solid(s.shadow));
    }
    if (s.glow.a > 0 && s.glowRadius > 0) {
        // Thickening first keeps thin strokes from fading away in the blur. A radius of 2 thickens
        // by 1; the strength then lifts the result, capped at full coverage.
        Mask g = Blurred(Dilated(ink, std::max(1, s.glowRadius / 2)), s.glowRadius);
        for (float& v : g.a) v = std::min(1.0f, v * s.glowStrength);
        DrawMask(c, g, Solid(s.glow));
    }
    // The outline is a whole thickened silhouette, and the fill drawn next leaves only its rim in
    // view. It shows through wherever the fill is translucent.
    if (s.outlineWidth > 0 && s.outline.a > 0) DrawMask(c, Dilated(ink, s.outlineWidth), Solid(s.outline));
    DrawMask(c, ink, VerticalGradient(top, bottom, s.top, s.bottom));
}

int DrawText(Canvas& c, const std::string& text, float x, float cy, const TextStyle& s, Align align) {
    Mask ink = TextMask(text, s.size);
    if (ink.w == 0) return 0;
    float left = align == Align::Left ? x : (align == Align::Center ? x - ink.w * 0.5f : x - ink.w);
    // Replaces the offset from the pen origin, so x aligns the visible ink and not the first
    // letter's side bearing. Ink 41 wide centred on 100 starts at 79.5, rounded to 80.
    ink.ox = int(std::lround(left));
    // centre on the band between the x-height and the cap height, so labels with
    // and without descenders sit on the same line
    Mask cap = TextMask("H", s.size), ex = TextMask("x", s.size);
    // Half the average of the two heights: with capitals 12 and x 8 pixels high, the baseline goes
    // 5 below cy.
    float band = (cap.h + ex.h) * 0.25f;
    // Added, unlike ox, because oy holds the ink's place relative to the baseline and descenders
    // must stay below it.
    ink.oy += int(std::lround(cy + band));
    DrawStyled(c, ink, s);
    return ink.w;
}
