// Text drawn by copying glyph rectangles out of one picture.
#pragma once

#include <cstdint>

class KGraphic;

// Where one character's image lies in the font picture and how far the pen moves.
struct GlyphRecord {
    uint8_t character;  // 0 ends the table
    int16_t x1, y1;     // top-left corner in the picture
    int16_t x2, y2;     // bottom-right corner, exclusive
    int16_t advance;    // pen movement after the glyph
};

class KBitmapFont {
public:
    KBitmapFont(const char* picturePath, const GlyphRecord* table);  // loads the picture
    ~KBitmapFont();

    void DrawText(const char* text, int x, int y, int spacing = 0);       // from the pen to the right
    void DrawTextRight(const char* text, int x, int y, int spacing = 0);  // ending at x
    int GetTextWidth(const char* text, int spacing = 0) const;            // -1 for an empty text
    int FindGlyph(unsigned char character) const;                         // record index or -1

private:
    KGraphic* picture_ = nullptr;
    const GlyphRecord* table_ = nullptr;
};
