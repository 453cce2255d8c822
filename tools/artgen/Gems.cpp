// The seven gems, the selection frame, the special overlays, the pointer and
// the icon. Every gem has its own colour and its own outline, so players who
// do not tell the colours apart still tell the gems apart.
#include <algorithm>
#include <cmath>
#include <functional>

#include "tools/artgen/Art.h"
#include "tools/artgen/Theme.h"

namespace {
constexpr float kPi = 3.14159265f;

struct GemLook {
    uint32_t color;
    int sides;          // polygon outline; 0 for the special outlines below
    float rotationDeg;  // of the first vertex
};

// Ruby round, emerald cut, sapphire rhombus, topaz trillion, amethyst hexagon,
// diamond star, citrine heart.
const GemLook kLooks[kGemKindCount] = {
    {0xf0223f, 16, 0}, {0x19c46a, 0, 0}, {0x2f7bff, 4, -90}, {0xffcf26, 3, -90},
    {0xa54dff, 6, 0},  {0xd8f0ff, 0, 0}, {0xff8420, 0, 0},
};

std::vector<Vec2> Outline(int kind, float cx, float cy, float r) {
    std::vector<Vec2> p;
    const GemLook& look = kLooks[kind];
    if (kind == 1) {  // emerald cut: a tall octagon with clipped corners
        float hw = r * 0.66f, hh = r * 1.0f, k = r * 0.26f;
        p = {{cx - hw + k, cy - hh}, {cx + hw - k, cy - hh}, {cx + hw, cy - hh + k}, {cx + hw, cy + hh - k},
             {cx + hw - k, cy + hh}, {cx - hw + k, cy + hh}, {cx - hw, cy + hh - k}, {cx - hw, cy - hh + k}};
    } else if (kind == 5) {  // five-pointed star
        for (int i = 0; i < 10; ++i) {
            float a = -kPi / 2 + i * kPi / 5;
            float rr = (i & 1) ? r * 0.5f : r * 1.05f;
            p.push_back({cx + std::cos(a) * rr, cy + 0.06f * r + std::sin(a) * rr});
        }
    } else if (kind == 6) {  // heart
        for (int i = 0; i < 40; ++i) {
            float t = 2 * kPi * i / 40;
            float x = 16 * std::pow(std::sin(t), 3.0f);
            float y = -(13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t));
            p.push_back({cx + x * r / 16.5f, cy + y * r / 16.5f});
        }
    } else {
        float scaleY = look.sides == 3 ? 1.08f : (look.sides == 6 ? 0.84f : 1.0f);
        for (int i = 0; i < look.sides; ++i) {
            float a = (look.rotationDeg * kPi / 180) + 2 * kPi * i / look.sides;
            float rr = look.sides == 4 ? r * 1.05f : r;
            float sx = look.sides == 4 ? 0.82f : 1.0f;
            p.push_back({cx + std::cos(a) * rr * sx, cy + std::sin(a) * rr * scaleY});
        }
    }
    // Centre the outline's box on (cx, cy): a heart or a triangle whose box hangs
    // low or high reads as sitting off its cell.
    float l = 1e9f, t = 1e9f, rt = -1e9f, b = -1e9f;
    for (const Vec2& v : p) {
        l = std::min(l, v.x);
        t = std::min(t, v.y);
        rt = std::max(rt, v.x);
        b = std::max(b, v.y);
    }
    const float dx = cx - (l + rt) * 0.5f, dy = cy - (t + b) * 0.5f;
    for (Vec2& v : p) {
        v.x += dx;
        v.y += dy;
    }
    return p;
}

Vec2 Centroid(const std::vector<Vec2>& p) {
    Vec2 c;
    for (auto& v : p) {
        c.x += v.x;
        c.y += v.y;
    }
    c.x /= p.size();
    c.y /= p.size();
    return c;
}

// Paints one faceted jewel into the canvas around (cx, cy) with outer radius r.
void PaintJewel(Canvas& c, int kind, float cx, float cy, float r, bool shadow) {
    std::vector<Vec2> outer = Outline(kind, cx, cy, r);
    Vec2 mid = Centroid(outer);
    Rgba base = Hex(kLooks[kind].color);
    Rgba dark = Scaled(base, 0.45f);
    if (kind == 5) dark = Hex(0x5a7fb8);
    if (shadow) {
        Mask m = MaskOfShape(int(cx - r) - 4, int(cy - r) - 4, int(cx + r) + 6, int(cy + r) + 7,
                             [&](float x, float y) { return CoverOf(SdPolygon(x - 1, y - 2, outer)); });
        DrawMask(c, Blurred(m, 1), Solid(Hex(0x05021a, 0.55f)));
    }
    // body, then the crown facets over it
    FillPolygon(c, outer, Solid(dark));
    float tableScale = kind == 5 ? 0.42f : (kind == 6 ? 0.5f : 0.55f);
    std::vector<Vec2> inner;
    for (auto& v : outer)
        inner.push_back(
            {mid.x + (v.x - mid.x) * tableScale - r * 0.04f, mid.y + (v.y - mid.y) * tableScale - r * 0.05f});
    const Vec2 light{-0.55f, -0.83f};
    size_t n = outer.size();
    for (size_t i = 0; i < n; ++i) {
        size_t j = (i + 1) % n;
        Vec2 e{outer[j].x - outer[i].x, outer[j].y - outer[i].y};
        float len = std::hypot(e.x, e.y);
        Vec2 normal{e.y / len, -e.x / len};
        // facing of the facet relative to the mid point
        Vec2 out{(outer[i].x + outer[j].x) * 0.5f - mid.x, (outer[i].y + outer[j].y) * 0.5f - mid.y};
        if (normal.x * out.x + normal.y * out.y < 0) {
            normal.x = -normal.x;
            normal.y = -normal.y;
        }
        float lit = normal.x * light.x + normal.y * light.y;
        float k = 0.78f + 0.42f * lit + ((i & 1) ? 0.05f : -0.04f);
        Rgba facet = Scaled(base, k);
        if (lit > 0.5f) facet = Mix(facet, Hex(0xffffff), (lit - 0.5f) * 0.5f);
        FillPolygon(c, {outer[i], outer[j], inner[j], inner[i]}, Solid(facet));
    }
    // the table: a bright flat face with a gradient toward the light
    float top = 1e9f, bottom = -1e9f;
    for (auto& v : inner) {
        top = std::min(top, v.y);
        bottom = std::max(bottom, v.y);
    }
    FillPolygon(c, inner, VerticalGradient(top, bottom, Mix(base, Hex(0xffffff), 0.45f), Scaled(base, 1.05f)));
    // facet edges and rim
    for (size_t i = 0; i < n; ++i) StrokeLine(c, inner[i], outer[i], 0.6f, Hex(0xffffff, 0.22f));
    for (size_t i = 0; i < n; ++i) StrokeLine(c, inner[i], inner[(i + 1) % n], 0.6f, Hex(0xffffff, 0.35f));
    for (size_t i = 0; i < n; ++i)
        StrokeLine(c, outer[i], outer[(i + 1) % n], 1.1f, WithAlpha(Scaled(dark, 0.7f), 0.9f));
    // the highlight; no sparkle, which repeated over every cell of the board reads as noise
    float hx = mid.x - r * 0.28f, hy = mid.y - r * 0.34f;
    FillShape(
        c, int(hx - r * 0.4f), int(hy - r * 0.3f), int(hx + r * 0.4f) + 1, int(hy + r * 0.3f) + 1,
        [&](float x, float y) {
            float dx = (x - hx) / (r * 0.30f), dy = (y - hy) / (r * 0.17f);
            float d = dx * dx + dy * dy;
            return d >= 1 ? 0.0f : (1 - d) * (SdPolygon(x, y, outer) < -1 ? 1.0f : 0.0f);
        },
        Solid(Hex(0xffffff, 0.75f)));
}

// Overlays: a bright core inside a dark outline and a soft dark halo. The board
// draws them at half opacity, where a thin rim washes out over the yellow and
// white gems; a wide dark outline still draws the shape over any gem.
const Rgba kSymbol = Hex(0xffffff);
const Rgba kSymbolRim = Hex(0x12062e);
constexpr int kRimPx = 2;

// The mark whose coverage is m: halo, outline, then the core in paint.
void DrawRimmed(Canvas& c, const Mask& m, const Paint& core) {
    DrawMask(c, Blurred(Dilated(m, kRimPx + 1), 1), Solid(WithAlpha(kSymbolRim, 0.85f)));
    DrawMask(c, Dilated(m, kRimPx), Solid(kSymbolRim));
    DrawMask(c, m, core);
}

std::vector<Vec2> Arrow(float cx, float cy, float half, float shaft, float head, float headLen, bool vertical) {
    // a double-headed arrow along x, turned when vertical
    std::vector<Vec2> q = {{-half, 0},
                           {-half + headLen, -head},
                           {-half + headLen, -shaft},
                           {half - headLen, -shaft},
                           {half - headLen, -head},
                           {half, 0},
                           {half - headLen, head},
                           {half - headLen, shaft},
                           {-half + headLen, shaft},
                           {-half + headLen, head}};
    std::vector<Vec2> p;
    for (auto& v : q) p.push_back(vertical ? Vec2{cx + v.y, cy + v.x} : Vec2{cx + v.x, cy + v.y});
    return p;
}

// The symbol whose signed distance is sd, a white core inside its dark outline.
void RimmedSymbol(Canvas& c, const std::function<float(float x, float y)>& sd) {
    DrawRimmed(c, MaskOfShape(0, 0, c.Width(), c.Height(), [&](float x, float y) { return CoverOf(sd(x, y)); }),
               Solid(kSymbol));
}
}  // namespace

Canvas MakeGem(int kind, int size) {
    Canvas c(size, size);
    float r = size * 0.43f;
    PaintJewel(c, kind, size * 0.5f - 0.5f, size * 0.5f - 1.0f, r, size >= 24);
    return c;
}

Canvas MakeSelectionFrame() {
    Canvas c(44, 44);
    Mask ring = MaskOfShape(0, 0, 44, 44, [](float x, float y) {
        return CoverOf(std::fabs(SdRoundRect(x, y, 2.5f, 2.5f, 41.5f, 41.5f, 9)) - 1.3f);
    });
    DrawMask(c, Blurred(ring, 1), Solid(WithAlpha(theme::kWarm, 0.9f)));
    DrawMask(c, ring, VerticalGradient(0, 44, Hex(0xfff6dc), Hex(0xffb347)));
    // corner glints
    for (Vec2 p : {Vec2{6, 6}, Vec2{38, 38}}) {
        StrokeLine(c, {p.x - 4, p.y}, {p.x + 4, p.y}, 0.9f, Hex(0xffffff, 0.9f));
        StrokeLine(c, {p.x, p.y - 4}, {p.x, p.y + 4}, 0.9f, Hex(0xffffff, 0.9f));
    }
    return c;
}

// Four cool corner brackets: the keyboard's place reads apart from the warm ring of
// a picked gem, and the gem under it stays in view.
Canvas MakeBoardCursor() {
    Canvas c(44, 44);
    Mask brackets = MaskOfShape(0, 0, 44, 44, [](float x, float y) {
        constexpr float kIn = 3.0f, kOut = 41.0f, kArm = 11.0f;
        float d = 1e9f;
        for (float cx : {kIn, kOut}) {
            for (float cy : {kIn, kOut}) {
                const float ax = cx == kIn ? cx + kArm : cx - kArm;
                const float ay = cy == kIn ? cy + kArm : cy - kArm;
                d = std::min(d, SdSegment(x, y, {cx, cy}, {ax, cy}));
                d = std::min(d, SdSegment(x, y, {cx, cy}, {cx, ay}));
            }
        }
        return CoverOf(d - 1.6f);
    });
    DrawMask(c, Blurred(brackets, 1), Solid(WithAlpha(theme::kLink, 0.85f)));
    DrawMask(c, brackets, VerticalGradient(0, 44, Hex(0xf2fbff), theme::kLink));
    return c;
}

Canvas MakeOverlay(Overlay which) {
    switch (which) {
        case Overlay::Bomb: {  // 30 x 32, drawn at (6, 5) over the gem
            // kept low and narrow, so body, fuse and spark stay inside even the star's top arm
            Canvas c(30, 32);
            Mask body = MaskOfShape(0, 0, 30, 32, [](float x, float y) {
                return CoverOf(std::min(SdCircle(x, y, 14.5f, 19.5f, 8.0f), SdRoundRect(x, y, 12, 9, 17, 13, 1.2f)));
            });
            DrawRimmed(c, body, VerticalGradient(10, 28, Hex(0xffffff), Hex(0xb9b0e6)));
            FillCircle(c, 12, 16.5f, 2.2f, Solid(Hex(0xffffff)));
            FillRoundRect(c, 12, 9, 17, 13, 1.2f, Solid(Hex(0x4b4466)));
            // the fuse and its spark: a bright star inside the same dark outline
            Mask spark = MaskOfShape(0, 0, 30, 32, [](float x, float y) {
                const Vec2 at{17.5f, 6.0f};
                float d = SdSegment(x, y, {15, 9}, at) - 0.9f;
                for (int i = 0; i < 4; ++i) {
                    float a = i * 3.14159265f / 4;
                    float len = (i & 1) ? 2.4f : 3.4f;
                    Vec2 e{std::cos(a) * len, std::sin(a) * len};
                    d = std::min(d, SdSegment(x, y, {at.x - e.x, at.y - e.y}, {at.x + e.x, at.y + e.y}) - 0.7f);
                }
                return CoverOf(d);
            });
            DrawRimmed(c, spark, Solid(Hex(0xffe27a)));
            FillCircle(c, 17.5f, 6.0f, 1.3f, Solid(Hex(0xffffff)));
            return c;
        }
        case Overlay::Row: {  // 30 x 28 at (6, 7)
            Canvas c(30, 28);
            const std::vector<Vec2> p = Arrow(15, 14, 11.5f, 3, 7.5f, 8, false);
            RimmedSymbol(c, [&](float x, float y) { return SdPolygon(x, y, p); });
            return c;
        }
        case Overlay::Column: {  // 32 x 32 at (5, 5)
            Canvas c(32, 32);
            const std::vector<Vec2> p = Arrow(16, 16, 12.5f, 3, 7.5f, 8, true);
            RimmedSymbol(c, [&](float x, float y) { return SdPolygon(x, y, p); });
            return c;
        }
        case Overlay::Cross: {  // 30 x 30 at (6, 6)
            Canvas c(30, 30);
            const std::vector<Vec2> h = Arrow(15, 15, 12, 2.4f, 5.5f, 5.5f, false);
            const std::vector<Vec2> v = Arrow(15, 15, 12, 2.4f, 5.5f, 5.5f, true);
            RimmedSymbol(c, [&](float x, float y) { return std::min(SdPolygon(x, y, h), SdPolygon(x, y, v)); });
            return c;
        }
        case Overlay::Question: {  // 30 x 32 at (6, 5)
            Canvas c(30, 32);
            Mask ink = TextMask("?", 30);
            ink.ox = int(std::lround(15 - ink.w * 0.5f));
            ink.oy = int(std::lround(16 - ink.h * 0.5f));
            DrawRimmed(c, ink, VerticalGradient(float(ink.oy), float(ink.oy + ink.h), Hex(0xffffff), Hex(0xfff0c0)));
            return c;
        }
    }
    return Canvas(1, 1);
}

Canvas MakeLegendGem(Overlay which) {
    static const int kGemKinds[kOverlayCount] = {0, 2, 4, 1, 3};
    const int i = int(which);
    const OverlayPlacement& place = PlacementOf(SpecialOf(which));
    Canvas c = MakeGem(kGemKinds[i]);
    // a little stronger than on the board, so the legend reads at a glance
    c.Draw(MakeOverlay(which), place.dx, place.dy, 0.75f);
    return c;
}

Canvas MakeMouseCursor() {
    Canvas c(24, 32);
    // the tip is the hot spot at (3, 3)
    std::vector<Vec2> arrow = {{3, 3},         {3, 23.5f},     {8, 18.8f},    {11.8f, 27.2f},
                               {15.6f, 25.6f}, {11.9f, 17.4f}, {18.4f, 17.4f}};
    Mask m = MaskOfShape(0, 0, 24, 32, [&](float x, float y) { return CoverOf(SdPolygon(x, y, arrow)); });
    Mask sh = Blurred(m, 1);
    sh.ox += 1;
    sh.oy += 2;
    DrawMask(c, sh, Solid(Hex(0x000000, 0.5f)));
    DrawMask(c, Dilated(m, 1), Solid(Hex(0x1a0b3d)));
    DrawMask(c, m, VerticalGradient(3, 27, Hex(0xffffff), Hex(0xd5c8ff)));
    FillCircle(c, 7.2f, 15.5f, 1.6f, Solid(Hex(0xa54dff, 0.9f)));
    // nothing above or left of the tip's outline, so the tip reads as the hot spot
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x)
            if (x < 2 || y < 2) c.Set(x, y, Rgba{});
    return c;
}

Canvas MakeIcon(int size) {
    Canvas c(size, size);
    float s = float(size);
    float inset = s * 0.04f;
    FillRoundRect(c, inset, inset, s - inset, s - inset, s * 0.22f,
                  VerticalGradient(0, s, Hex(0x2a1a7a), Hex(0x12082e)));
    if (size >= 32)
        StrokeRoundRect(c, inset + 0.5f, inset + 0.5f, s - inset - 0.5f, s - inset - 0.5f, s * 0.22f,
                        std::max(1.0f, s / 64), Hex(0xcfc6ff, 0.5f));
    PaintJewel(c, 4, s * 0.5f, s * 0.52f, s * 0.34f, size >= 32);
    return c;
}
