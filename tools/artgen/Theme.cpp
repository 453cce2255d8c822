// The night-sky jewel look shared by every sheet.
#include "tools/artgen/Theme.h"

#include <algorithm>
#include <cmath>

namespace theme {

// Paints the shared backdrop, panels, buttons and lettering straight onto a Canvas. Everything is
// layered from back to front, so the order of calls decides what covers what: NightSky overwrites
// its rectangle with opaque pixels and belongs first, while the panels use translucent fills that
// let the layer below show through. BoardWell builds its rim with GlassCard, and PillButton and
// SkyLabel pick between the Plain and Lit text styles. No state is kept between calls.
void NightSky(Canvas& c, int x0, int y0, int w, int h, uint32_t seed, float density,
              const std::vector<Area>& starless) {
    // The vignette centre lies a little above the middle, at 42% of the height. maxR is therefore
    // measured to the bottom corners, the farthest ones.
    float cx = x0 + w * 0.5f, cy = y0 + h * 0.42f;
    float maxR = std::hypot(w * 0.5f, h * 0.58f);
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            // Runs from 0 on the first row to 1 on the last; max avoids dividing by zero when h is
            // 1.
            float t = float(y - y0) / std::max(1, h - 1);
            // The curve holds the top colour longer than a straight blend: halfway down, t = 0.5
            // gives 0.15 + 0.2 = 0.35.
            Rgba col = Mix(kSkyTop, kSkyBottom, t * t * 0.6f + t * 0.4f);
            // a faint nebula glow up right and a violet bloom low left
            float n1 = std::exp(-(std::pow((x - (x0 + w * 0.78f)) / (w * 0.35f), 2.0f) +
                                  std::pow((y - (y0 + h * 0.2f)) / (h * 0.3f), 2.0f)));
            float n2 = std::exp(-(std::pow((x - (x0 + w * 0.15f)) / (w * 0.4f), 2.0f) +
                                  std::pow((y - (y0 + h * 0.9f)) / (h * 0.35f), 2.0f)));
            col = Mix(col, Hex(0x3a2a8a), n1 * 0.35f);
            col = Mix(col, Hex(0x5a1a6e), n2 * 0.35f);
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / maxR;
            // Brightness falls slowly at first and then faster: about 0.88 at half of maxR, 0.45
            // at the corners.
            float vignette = 1.0f - 0.55f * std::pow(std::min(1.0f, d), 2.2f);
            col = Scaled(col, vignette);
            // Forces the pixel opaque, whatever mixing and scaling left in alpha.
            col.a = 1;
            c.Set(x, y, col);
        }
    Lcg rng(seed);
    // The integer division comes first: 640 x 480 gives 341, and a density of 0.5 then gives 170.
    // An area under 900 pixels gets no stars.
    int stars = int(w * h / 900 * density);
    for (int i = 0; i < stars; ++i) {
        float sx = x0 + rng.Unit() * w, sy = y0 + rng.Unit() * h;
        // Multiplying two draws favours small values, so big stars are rare.
        float size = 0.35f + rng.Unit() * rng.Unit() * 1.1f;
        float bright = 0.25f + rng.Unit() * 0.6f;
        Rgba tint = Mix(Hex(0xffffff), rng.Unit() < 0.5f ? Hex(0xb9c8ff) : Hex(0xffe2b8), rng.Unit() * 0.7f);
        const float reach = 4.5f;  // the twinkle's arm and its soft end
        bool hidden = false;
        for (const Area& a : starless)
            hidden = hidden || (sx > a.l - reach && sx < a.r + reach && sy > a.t - reach && sy < a.b + reach);
        // Skipped only after all of the star's random draws are made, so adding a starless area
        // removes stars without moving the others.
        if (hidden) continue;
        FillCircle(c, sx, sy, size, Solid(WithAlpha(tint, bright)));
        // The test is on size, not on bright: the product of the two draws must exceed 0.85 / 1.1,
        // about 0.77.
        if (size > 1.2f) {  // the brightest get a soft cross twinkle
            StrokeLine(c, {sx - 3.5f, sy}, {sx + 3.5f, sy}, 0.6f, WithAlpha(tint, bright * 0.35f));
            StrokeLine(c, {sx, sy - 3.5f}, {sx, sy + 3.5f}, 0.6f, WithAlpha(tint, bright * 0.35f));
        }
    }
}

// k scales the alpha of every layer, so a lower value fades shadow, fill, sheen and borders
// together.
void GlassCard(Canvas& c, float l, float t, float r, float b, float radius, float k) {
    // drop shadow first so the card floats
    Mask sh = MaskOfShape(int(l) - 2, int(t), int(r) + 3, int(b) + 5,
                          [=](float x, float y) { return CoverOf(SdRoundRect(x, y, l, t + 3, r, b + 3, radius)); });
    DrawMask(c, Blurred(sh, 3), Solid(Hex(0x05021a, 0.45f * k)));
    FillRoundRect(c, l, t, r, b, radius, VerticalGradient(t, b, Hex(0x6c5cd6, 0.28f * k), Hex(0x3b2a8f, 0.22f * k)));
    // sheen over the top third
    FillShape(
        c, int(l), int(t), int(r) + 1, int(t + (b - t) * 0.4f) + 1,
        [=](float x, float y) { return CoverOf(SdRoundRect(x, y, l + 1, t + 1, r - 1, b - 1, radius - 1)); },
        VerticalGradient(t, t + (b - t) * 0.4f, Hex(0xffffff, 0.10f * k), Hex(0xffffff, 0.0f)));
    // The half-pixel inset centres a one-pixel line on the outermost pixels of the card. The dark
    // line that follows sits one pixel further in.
    StrokeRoundRect(c, l + 0.5f, t + 0.5f, r - 0.5f, b - 0.5f, radius, 1.0f, Hex(0xcfc6ff, 0.45f * k));
    StrokeRoundRect(c, l + 1.5f, t + 1.5f, r - 1.5f, b - 1.5f, radius - 1, 1.0f, Hex(0x120a3a, 0.25f * k));
}

void FrostPanel(Canvas& c, float l, float t, float r, float b, float radius) {
    FillRoundRect(c, l, t, r, b, radius, VerticalGradient(t, b, Hex(0xf4f0ff, 0.96f), Hex(0xd9d0fb, 0.96f)));
    StrokeRoundRect(c, l + 0.5f, t + 0.5f, r - 0.5f, b - 0.5f, radius, 1.0f, Hex(0xffffff, 0.8f));
    // This dark line lies one pixel outside the given box, so the panel covers slightly more than
    // l..r and t..b.
    StrokeRoundRect(c, l - 0.5f, t - 0.5f, r + 0.5f, b + 0.5f, radius + 1, 1.0f, Hex(0x120a3a, 0.5f));
}

void BoardWell(Canvas& c, int left, int top, int cols, int rows, int pitch) {
    // The well's size follows from the cells: 8 columns at a pitch of 40 span 320 pixels. The rim
    // adds 7 more on each side, and its shadow reaches lower still.
    float r = float(left + cols * pitch), b = float(top + rows * pitch);
    // outer rim of the well
    GlassCard(c, left - 7.0f, top - 7.0f, r + 7.0f, b + 7.0f, 12, 1.0f);
    FillRoundRect(c, left - 1.0f, top - 1.0f, r + 1.0f, b + 1.0f, 6,
                  VerticalGradient(float(top), b, Hex(0x0a0822, 0.92f), Hex(0x160b33, 0.92f)));
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col) {
            // Neighbours in a row or column differ in parity, which makes the checker pattern; the
            // top left cell is even and gets the stronger tint.
            bool odd = (row + col) & 1;
            float x = float(left + col * pitch), y = float(top + row * pitch);
            // Each cell is inset by one pixel on every side, leaving a two-pixel dark gap between
            // neighbours.
            FillRoundRect(c, x + 1, y + 1, x + pitch - 1, y + pitch - 1, 5,
                          Solid(odd ? Hex(0x8f7fff, 0.06f) : Hex(0xbfb4ff, 0.11f)));
        }
    // inner shadow along the top edge sells the depth
    FillShape(
        c, left - 1, top - 1, int(r) + 1, top + 10,
        [=](float x, float y) { return CoverOf(SdRoundRect(x, y, left - 1.0f, top - 1.0f, r + 1, b + 1, 6)); },
        VerticalGradient(float(top), top + 10.0f, Hex(0x000000, 0.45f), Hex(0x000000, 0.0f)));
    StrokeRoundRect(c, left - 1.5f, top - 1.5f, r + 1.5f, b + 1.5f, 7, 1.0f, Hex(0xcfc6ff, 0.35f));
}

// Sets only the fields it needs; the rest, such as outline and glow, keep TextStyle's defaults.
// The other style builders work the same way.
TextStyle Plain(float size) {
    TextStyle s;
    s.size = size;
    s.top = Hex(0xeae6ff);
    s.bottom = kLabel;
    s.shadow = Hex(0x05021a, 0.7f);
    s.shadowBlur = 1;
    s.shadowDy = 1;
    return s;
}

// Sets an outline and a glow but no shadow. Callers may adjust the returned copy, as PillButton
// does with glowStrength.
TextStyle Lit(float size, int glowRadius) {
    TextStyle s;
    s.size = size;
    s.top = Hex(0xffffff);
    s.bottom = Hex(0xfff1d0);
    s.outline = Hex(0xd9781f, 0.9f);
    s.outlineWidth = 1;
    s.glow = kWarm;
    s.glowRadius = glowRadius;
    s.glowStrength = 1.1f;
    return s;
}

TextStyle Heading(float size) {
    TextStyle s;
    s.size = size;
    s.top = Hex(0xfff4d6);
    s.bottom = kWarm;
    s.shadow = Hex(0x05021a, 0.8f);
    s.shadowBlur = 2;
    s.shadowDy = 2;
    s.glow = Hex(0xff9f4a, 0.35f);
    s.glowRadius = 4;
    return s;
}

TextStyle Body(float size) {
    TextStyle s;
    s.size = size;
    // Equal top and bottom colours make the text flat instead of graded.
    s.top = s.bottom = Hex(0xd4ccf7);
    s.shadow = Hex(0x05021a, 0.6f);
    s.shadowBlur = 1;
    s.shadowDy = 1;
    return s;
}

void PillButton(Canvas& c, float l, float t, float r, float b, const char* label, float size, bool lit) {
    // Half the height as radius turns the ends into half circles.
    float radius = (b - t) * 0.5f;
    if (lit) {
        Mask g = MaskOfShape(int(l) - 4, int(t) - 4, int(r) + 5, int(b) + 5, [=](float x, float y) {
            return CoverOf(SdRoundRect(x, y, l + 1, t + 1, r - 1, b - 1, radius));
        });
        // The halo goes down before the fill, so it shows mainly around the edge. The mask reaches
        // past the pill to give the blur room to spread.
        DrawMask(c, Blurred(g, 2), Solid(WithAlpha(kWarm, 0.35f)));
        FillRoundRect(c, l + 1, t + 1, r - 1, b - 1, radius - 1,
                      VerticalGradient(t, b, Hex(0xa98cff, 0.75f), Hex(0x6a3fd0, 0.8f)));
        StrokeRoundRect(c, l + 1.5f, t + 1.5f, r - 1.5f, b - 1.5f, radius - 1, 1.4f, Hex(0xffc45c, 0.95f));
    } else {
        FillRoundRect(c, l + 1, t + 1, r - 1, b - 1, radius - 1,
                      VerticalGradient(t, b, Hex(0x6c5cd6, 0.45f), Hex(0x2d1f78, 0.55f)));
        StrokeRoundRect(c, l + 1.5f, t + 1.5f, r - 1.5f, b - 1.5f, radius - 1, 1.0f, Hex(0xcfc6ff, 0.55f));
    }
    // sheen
    FillShape(
        c, int(l), int(t), int(r) + 1, int((t + b) * 0.5f) + 1,
        [=](float x, float y) { return CoverOf(SdRoundRect(x, y, l + 2, t + 2, r - 2, b - 2, radius - 2)); },
        VerticalGradient(t, (t + b) * 0.5f, Hex(0xffffff, lit ? 0.22f : 0.12f), Hex(0xffffff, 0)));
    TextStyle s = lit ? Lit(size, 2) : Plain(size);
    // Weakens the glow from the 1.1 that Lit sets, since the lit pill already has a halo of its
    // own.
    if (lit) s.glowStrength = 0.6f;
    DrawText(c, label, (l + r) * 0.5f, (t + b) * 0.5f, s, Align::Center);
}

void SkyLabel(Canvas& c, const char* text, float x, float cy, float size, bool lit, Align align) {
    // Lit labels take the default glow radius of 3 here, against 2 on a button.
    DrawText(c, text, x, cy, lit ? Lit(size) : Plain(size), align);
}

void Logo(Canvas& c, float cx, float cy, float size) {
    TextStyle s;
    s.size = size;
    s.top = Hex(0xfff8e6);
    s.bottom = Hex(0xffb347);
    s.outline = Hex(0x3a1470, 1.0f);
    // Outline and glow grow with the text: size 72 gives an outline of 4 and a glow radius of 12.
    // Below size 36 the outline stays at 1.
    s.outlineWidth = std::max(1, int(size / 18));
    s.shadow = Hex(0x05021a, 0.8f);
    s.shadowBlur = 2;
    s.shadowDy = 3;
    s.glow = Hex(0xb06cff, 0.6f);
    s.glowRadius = int(size / 6);
    DrawText(c, "Zirp", cx, cy, s, Align::Center);
    // a sparkle on the i
    float sx = cx + size * 0.19f, sy = cy - size * 0.52f;
    // The first pass draws an upright cross, the second a diagonal one. Its len counts along each
    // axis, so a diagonal arm is 0.13 * 1.41, about 0.18 of size, still shorter than the upright
    // 0.22.
    for (int k = 0; k < 2; ++k) {
        float len = size * (k == 0 ? 0.22f : 0.13f);
        Vec2 a{sx - len, sy}, b{sx + len, sy}, p{sx, sy - len}, q{sx, sy + len};
        if (k == 1) {
            a = {sx - len, sy - len};
            b = {sx + len, sy + len};
            p = {sx + len, sy - len};
            q = {sx - len, sy + len};
        }
        StrokeLine(c, a, b, 1.2f, Hex(0xffffff, 0.8f));
        StrokeLine(c, p, q, 1.2f, Hex(0xffffff, 0.8f));
    }
    // Drawn last, so the round core covers the point where the four strokes cross.
    FillCircle(c, sx, sy, size * 0.045f, Solid(Hex(0xffffff)));
}

}  // namespace theme
