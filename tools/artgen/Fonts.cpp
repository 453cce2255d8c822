// The three bitmap fonts. Each glyph is drawn inside its rectangle of the game's
// glyph tables and kept clear of every neighbour's rectangle, since the tables
// let rectangles touch and overlap by a pixel.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "play/GlyphTables.h"
#include "tools/artgen/Art.h"
#include "tools/artgen/Theme.h"

namespace {
struct Box {
    int x1, y1, x2, y2;  // x2, y2 exclusive
};

bool Overlaps(const Box& a, const Box& b) { return a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2; }

// The part of glyph i's rectangle that no other glyph's rectangle touches, as a box
// cut down one side at a time (the side that loses the least).
Box FreeBox(const GlyphRecord* table, int i) {
    const GlyphRecord& g = table[i];
    Box b{g.x1, g.y1, g.x2, g.y2};
    for (int k = 0; table[k].character; ++k) {
        if (k == i || table[k].character == ' ') continue;  // a space has no ink to collide with
        Box o{table[k].x1, table[k].y1, table[k].x2, table[k].y2};
        if (!Overlaps(b, o)) continue;
        Box cuts[4] = {{std::max(b.x1, o.x2), b.y1, b.x2, b.y2},
                       {b.x1, b.y1, std::min(b.x2, o.x1), b.y2},
                       {b.x1, std::max(b.y1, o.y2), b.x2, b.y2},
                       {b.x1, b.y1, b.x2, std::min(b.y2, o.y1)}};
        int best = -1, bestArea = -1;
        for (int c = 0; c < 4; ++c) {
            int area = std::max(0, cuts[c].x2 - cuts[c].x1) * std::max(0, cuts[c].y2 - cuts[c].y1);
            if (area > bestArea) {
                bestArea = area;
                best = c;
            }
        }
        b = cuts[best];
    }
    return b;
}

// The mask made w wide by repeating its middle column: the strokes that cross
// the middle (a 0's top and bottom) grow longer, the sides keep their weight.
Mask WidenedAtMiddle(const Mask& m, int w) {
    if (w <= m.w) return m;
    Mask out = m;
    out.w = w;
    out.a.assign(size_t(w) * m.h, 0.0f);
    const int half = m.w / 2, extra = w - m.w;
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < w; ++x) {
            const int from = x < half ? x : (x < half + extra ? half : x - extra);
            out.a[size_t(y) * w + x] = m.a[size_t(y) * m.w + from];
        }
    return out;
}

struct FontLook {
    int capHeightPx;        // ink height of a capital or a digit, outline included
    int digitHeightPx = 0;  // digits and colon, when taller than the letters
    int outlinePx;
    float boldPx;   // extra stroke weight, in pixels of the glyph
    bool capitals;  // letters drawn as small capitals (glyphs are top-aligned)
    // Digits drawn as wide as their advance allows, leaving this gap before the next
    // glyph: the table's digit advances vary a lot, and centred narrow digits read as
    // "0 2:37". 0 keeps each digit at its natural width, centred.
    int evenDigitGapPx = 0;
    // The same for letters, so narrow capitals (I, J, L, E, N) do not leave wide gaps.
    int evenLetterGapPx = 0;
    // How far a glyph may be widened to fill its advance (0: as far as it takes).
    // A 0 widened so far is widened at its middle instead, so its sides keep the
    // weight of the other digits' strokes.
    float maxStretch = 0;
    TextStyle style;  // fill colours and outline colour
};

Canvas MakeFontSheet(const GlyphRecord* table, int w, int h, const FontLook& look) {
    Canvas sheet(w, h);
    const float kRenderPx = 160;
    Mask refLetter = TextMask("H", kRenderPx);
    Mask refDigit = TextMask("0", kRenderPx);
    for (int i = 0; table[i].character; ++i) {
        char ch = char(table[i].character);
        if (ch == ' ') continue;
        bool digit = std::isdigit((unsigned char)ch) || ch == ':';
        char shape = look.capitals ? char(std::toupper((unsigned char)ch)) : ch;
        Mask big = TextMask(std::string(1, shape), kRenderPx);
        const Mask& ref = digit ? refDigit : refLetter;
        Box free = FreeBox(table, i);
        int o = look.outlinePx;
        int core = (digit && look.digitHeightPx > 0 ? look.digitHeightPx : look.capHeightPx) - 2 * o;
        int boxW = free.x2 - free.x1 - 2 * o, boxH = free.y2 - table[i].y1 - 2 * o;
        float scale = float(core) / ref.h;
        int tw = std::clamp(int(std::lround(big.w * scale)), 1, std::max(1, boxW));
        int th = std::clamp(int(std::lround(big.h * scale)), 1, std::max(1, boxH));
        int top = int(std::lround((big.oy - ref.oy) * scale));
        top = std::clamp(top, 0, std::max(0, boxH - th));
        if (look.boldPx > 0) {
            int grow = int(std::lround(look.boldPx / scale));
            big = Dilated(big, grow);
            tw = std::min(tw + int(std::lround(look.boldPx)), std::max(1, boxW));
            th = std::min(th + int(std::lround(look.boldPx)), std::max(1, boxH));
            top = std::clamp(top - int(std::lround(look.boldPx * 0.5f)), 0, std::max(0, boxH - th));
        }
        const int naturalW = tw;
        int left = (boxW - tw) / 2;
        const bool isDigit = std::isdigit((unsigned char)ch);  // a colon keeps round dots
        const int gap = isDigit ? look.evenDigitGapPx : (std::isalpha((unsigned char)ch) ? look.evenLetterGapPx : 0);
        if (gap > 0) {
            const int wanted = table[i].advance - gap - 2 * o;
            int fitted =
                look.maxStretch > 0 ? std::min(wanted, int(std::lround(tw * look.maxStretch))) : std::max(tw, wanted);
            if (ch == '0' && look.maxStretch > 0) fitted = std::max(tw, wanted);
            if (look.maxStretch > 0 && tw > wanted) fitted = wanted;  // a wide letter gives way to keep the gap
            tw = std::clamp(fitted, 1, std::max(1, boxW));
            // the ink starts half the gap after the pen, and what the stretch did not fill is shared on both sides
            const int start = gap / 2 + std::max(0, wanted - tw) / 2;
            left = std::clamp(table[i].x1 + start - free.x1, 0, std::max(0, boxW - tw));
            if (look.maxStretch <= 0) left = std::clamp(table[i].x1 - free.x1, 0, boxW - tw);  // ink starts at the pen
        }
        Mask m = ch == '0' && look.maxStretch > 0 ? WidenedAtMiddle(Resampled(big, naturalW, th), tw)
                                                  : Resampled(big, tw, th);
        m.ox = free.x1 + o + left;
        m.oy = table[i].y1 + o + top;
        // each glyph is painted on its own canvas the size of its free box, which clips it
        Canvas glyph(w, h);
        if (o > 0) DrawMask(glyph, Dilated(m, o), Solid(look.style.outline));
        DrawMask(glyph, m, VerticalGradient(float(m.oy), float(m.oy + th), look.style.top, look.style.bottom));
        for (int y = free.y1; y < free.y2; ++y)
            for (int x = free.x1; x < free.x2; ++x) sheet.Set(x, y, glyph.Get(x, y));
    }
    return sheet;
}
}  // namespace

Canvas MakeClockFont() {
    FontLook look;
    look.capHeightPx = 15;
    look.outlinePx = 1;
    look.boldPx = 0.45f;
    look.capitals = false;
    look.evenDigitGapPx = 1;
    look.style.top = Hex(0xffffff);
    look.style.bottom = Hex(0xbfe4ff);
    look.style.outline = Hex(0x140a38, 0.95f);
    return MakeFontSheet(kClockDigitGlyphs, 96, 48, look);
}

Canvas MakeScoreFont() {
    FontLook look;
    look.capHeightPx = 25;
    look.outlinePx = 1;
    look.boldPx = 0.8f;
    look.capitals = false;
    look.evenDigitGapPx = 1;
    look.style.top = Hex(0xfff6d8);
    look.style.bottom = Hex(0xffa726);
    look.style.outline = Hex(0x2a0f55, 1.0f);
    return MakeFontSheet(kScoreDigitGlyphs, 224, 32, look);
}

Canvas MakeMenuFont() {
    FontLook look;
    look.capHeightPx = 9;
    look.digitHeightPx = 11;  // the table's smallest digit box; scores read better a little larger
    look.outlinePx = 0;
    look.boldPx = 0.35f;
    look.capitals = true;
    look.evenDigitGapPx = 2;
    look.evenLetterGapPx = 2;
    look.maxStretch = 1.4f;
    look.style.top = Hex(0x2a1a66);
    look.style.bottom = Hex(0x1a0e45);
    return MakeFontSheet(kMenuAlphabetGlyphs, 128, 128, look);
}
