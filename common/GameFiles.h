// What the game's own files share: pictures loaded from beside the program and
// little-endian numbers (reading and saving safely is kit/FileAccess.h).
#pragma once

#include <cstddef>
#include <cstdint>

class KGraphic;

// A picture beside the program ("data\\menu.tga"), with its alpha; a file that
// cannot be read still gives a picture object.
KGraphic* LoadGamePicture(const char* fileName);

void PutLittleEndian(uint8_t* bytes, uint32_t value);  // 4 bytes, lowest first
uint32_t GetLittleEndian(const uint8_t* bytes);
