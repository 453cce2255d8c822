// The game's look in one place: the night-sky palette, glass cards, buttons and
// the text styles every sheet shares.
#pragma once

#include <vector>

#include "tools/artgen/Raster.h"

namespace theme {

inline const Rgba kSkyTop = Hex(0x0b0a2a);
inline const Rgba kSkyBottom = Hex(0x2b0f4f);
inline const Rgba kLabel = Hex(0xd9d2ff);  // plain labels
inline const Rgba kWarm = Hex(0xffc45c);   // the glow of lit forms
inline const Rgba kWarmDeep = Hex(0xff8a3d);
inline const Rgba kLink = Hex(0x8fd3ff);

// A box on a sheet, right and bottom exclusive.
struct Area {
    float l, t, r, b;
};
// Deep indigo-to-violet gradient with a soft vignette and a seeded field of stars;
// no star (nor its twinkle) lands in a starless area, where a label or a see-through
// box will lie.
void NightSky(Canvas& c, int x0, int y0, int w, int h, uint32_t seed, float starDensity = 1.0f,
              const std::vector<Area>& starless = {});
// A rounded glass card: faint light fill, thin light border, a top sheen.
void GlassCard(Canvas& c, float l, float t, float r, float b, float radius, float strength = 1.0f);
// A frosted light panel for dark ink (tables, the name field).
void FrostPanel(Canvas& c, float l, float t, float r, float b, float radius);
// The board's sunken well with faint alternating cells.
void BoardWell(Canvas& c, int left, int top, int columns, int rows, int pitch);
// A pill-shaped button with its label, plain or lit (brighter, warm outline).
void PillButton(Canvas& c, float l, float t, float r, float b, const char* label, float size, bool lit);
// A label on the dark sky, plain or lit.
void SkyLabel(Canvas& c, const char* text, float x, float cy, float size, bool lit, Align align);
// The game's name drawn as a logo.
void Logo(Canvas& c, float cx, float cy, float size);

TextStyle Plain(float size);
TextStyle Lit(float size, int glowRadius = 3);  // smaller labels want a tighter glow
TextStyle Heading(float size);
TextStyle Body(float size);

}  // namespace theme
