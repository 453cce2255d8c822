// Text as glyph rectangles copied from one picture, pen moving right by each advance.
#include "kit/KBitmapFont.h"

#include <cstring>

#include "kit/KGraphic.h"

KBitmapFont::KBitmapFont(const char* picturePath, const GlyphRecord* table) {
    picture_ = new KGraphic();
    // A failed load has shown its boxes; the font then draws nothing.
    picture_->LoadPicture(picturePath, true, false, true);
    table_ = table;
}

KBitmapFont::~KBitmapFont() {
    delete picture_;  // the picture frees its texture itself
}

int KBitmapFont::FindGlyph(unsigned char character) const {
    if (picture_ == nullptr || table_ == nullptr) {
        return -1;
    }
    for (int index = 0; table_[index].character != 0; ++index) {
        if (table_[index].character == character) {
            return index;
        }
    }
    return -1;
}

void KBitmapFont::DrawText(const char* text, int x, int y, int spacing) {
    if (picture_ == nullptr || text == nullptr) {
        return;
    }
    int pen = x;
    for (const char* c = text; *c != '\0'; ++c) {
        int index = FindGlyph(static_cast<unsigned char>(*c));
        if (index < 0) {
            continue;  // unknown characters take no room
        }
        const GlyphRecord& glyph = table_[index];
        picture_->BlitAlpha(glyph.x1, glyph.y1, glyph.x2, glyph.y2, pen, y);
        pen += glyph.advance + spacing;
    }
}

void KBitmapFont::DrawTextRight(const char* text, int x, int y, int spacing) {
    if (picture_ == nullptr || text == nullptr) {
        return;
    }
    int pen = x;
    for (size_t i = std::strlen(text); i > 0; --i) {
        int index = FindGlyph(static_cast<unsigned char>(text[i - 1]));
        if (index < 0) {
            continue;
        }
        const GlyphRecord& glyph = table_[index];
        // The advance boxes end exactly at x.
        pen -= glyph.advance + spacing;
        picture_->BlitAlpha(glyph.x1, glyph.y1, glyph.x2, glyph.y2, pen, y);
    }
}

int KBitmapFont::GetTextWidth(const char* text, int spacing) const {
    if (picture_ == nullptr || text == nullptr || table_ == nullptr || text[0] == '\0') {
        return -1;
    }
    int width = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        int index = FindGlyph(static_cast<unsigned char>(*c));
        if (index >= 0) {
            width += table_[index].advance + spacing;
        }
    }
    return width;
}
