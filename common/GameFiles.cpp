// The game's own files: pictures and little-endian numbers.
#include "common/GameFiles.h"

#include "kit/KGraphic.h"
#include "kit/KSystem.h"

// Loads pictures from the program's own folder for the caller to own, and turns 32-bit numbers
// into four bytes and back, so the byte order never depends on the processor.
KGraphic* LoadGamePicture(const char* fileName) {
    KGraphic* picture = new KGraphic();
    picture->LoadPicture(KSystem::MakePath(fileName), true, false, true);
    return picture;
}

void PutLittleEndian(uint8_t* bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t GetLittleEndian(const uint8_t* bytes) {
    uint32_t value = 0;
    // The cast must come before the shift: a byte of 128 or more, shifted by 24 as a signed int,
    // would not fit.
    for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    return value;
}
