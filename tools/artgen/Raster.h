// A small float canvas with anti-aliased shapes, masks, blur and text: enough to
// paint the game's sheets, gems and dialog at build time.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;  // straight (not premultiplied), 0..1
};
Rgba Hex(uint32_t rgb, float alpha = 1.0f);  // 0xRRGGBB
Rgba Mix(Rgba a, Rgba b, float t);
Rgba Scaled(Rgba c, float brightness);  // rgb times brightness, clamped
Rgba WithAlpha(Rgba c, float alpha);

struct Vec2 {
    float x = 0, y = 0;
};

// Premultiplied pixels; blending is "source over".
class Canvas {
public:
    Canvas() = default;
    Canvas(int width, int height);
    int Width() const { return w_; }
    int Height() const { return h_; }
    Rgba Get(int x, int y) const;  // straight colour
    void Set(int x, int y, Rgba straight);
    void Blend(int x, int y, Rgba straight, float coverage);
    // Copies a block of another canvas (straight pixel values, alpha included).
    void CopyFrom(const Canvas& src, int sx, int sy, int w, int h, int dx, int dy);
    // Copies the whole of another canvas to (dx, dy).
    void CopyFrom(const Canvas& src, int dx, int dy) { CopyFrom(src, 0, 0, src.w_, src.h_, dx, dy); }
    // Composites a whole canvas over this one at (dx, dy) with an opacity.
    void Draw(const Canvas& src, int dx, int dy, float opacity = 1.0f);
    Canvas Crop(int x, int y, int w, int h) const;
    // 8-bit straight RGBA, top row first.
    std::vector<uint8_t> ToRgba8() const;

private:
    int w_ = 0, h_ = 0;
    std::vector<float> p_;  // premultiplied r, g, b, a
};

using Coverage = std::function<float(float x, float y)>;  // 0..1 at a pixel centre
using Paint = std::function<Rgba(float x, float y)>;

// Fills every pixel of the box (x0, y0)-(x1, y1) exclusive with paint times coverage.
void FillShape(Canvas& c, int x0, int y0, int x1, int y1, const Coverage& cov, const Paint& paint,
               float opacity = 1.0f);

// Signed distances (negative inside) for anti-aliased edges.
float SdRoundRect(float x, float y, float left, float top, float right, float bottom, float radius);
float SdCircle(float x, float y, float cx, float cy, float radius);
float SdSegment(float x, float y, Vec2 a, Vec2 b);  // unsigned distance to the segment
float SdPolygon(float x, float y, const std::vector<Vec2>& poly);
inline float CoverOf(float sd) { return sd <= -0.5f ? 1.0f : (sd >= 0.5f ? 0.0f : 0.5f - sd); }

Paint Solid(Rgba c);
Paint VerticalGradient(float top, float bottom, Rgba cTop, Rgba cBottom);

// Convenience shapes.
void FillRoundRect(Canvas& c, float l, float t, float r, float b, float radius, const Paint& paint,
                   float opacity = 1.0f);
void StrokeRoundRect(Canvas& c, float l, float t, float r, float b, float radius, float width, Rgba color);
void FillCircle(Canvas& c, float cx, float cy, float radius, const Paint& paint, float opacity = 1.0f);
void FillPolygon(Canvas& c, const std::vector<Vec2>& poly, const Paint& paint, float opacity = 1.0f);
void StrokeLine(Canvas& c, Vec2 a, Vec2 b, float width, Rgba color);

// A single-channel picture of coverage placed at (ox, oy).
struct Mask {
    int w = 0, h = 0, ox = 0, oy = 0;
    std::vector<float> a;
    float At(int x, int y) const { return (x < 0 || y < 0 || x >= w || y >= h) ? 0.0f : a[y * w + x]; }
};
Mask Blurred(const Mask& m, int radius);  // grows by 3 x radius on each side
Mask Dilated(const Mask& m, int radius);  // round max filter, grows by radius
Mask MaskOfShape(int x0, int y0, int x1, int y1, const Coverage& cov);
void DrawMask(Canvas& c, const Mask& m, const Paint& paint, float opacity = 1.0f);

// --- Text ------------------------------------------------------------------------------
// The coverage of a line of text at a pixel height (em size), origin at the left end
// of the baseline, trimmed to its ink; ox, oy are then relative to the origin.
Mask TextMask(const std::string& text, float pixelHeight);

struct TextStyle {
    float size = 16;
    Rgba top = Hex(0xffffff), bottom = Hex(0xffffff);  // fill gradient over the ink
    Rgba outline{};
    int outlineWidth = 0;
    Rgba shadow{};
    int shadowBlur = 0, shadowDx = 0, shadowDy = 0;
    Rgba glow{};
    int glowRadius = 0;
    float glowStrength = 1.0f;
};
enum class Align { Left, Center, Right };
// Draws the text with its ink centred vertically on cy; x is the left end, the
// centre or the right end by align. Returns the ink box width.
int DrawText(Canvas& c, const std::string& text, float x, float cy, const TextStyle& style, Align align = Align::Left);

// A mask resampled (area average) into a box of the given size.
Mask Resampled(const Mask& m, int w, int h);

// --- Deterministic noise -------------------------------------------------------------------
class Lcg {
public:
    explicit Lcg(uint32_t seed) : s_(seed) {}
    uint32_t Next() {
        s_ = s_ * 1103515245u + 12345u;
        return (s_ >> 16) & 0x7fff;
    }
    float Unit() { return Next() / 32767.0f; }  // 0..1
private:
    uint32_t s_;
};
