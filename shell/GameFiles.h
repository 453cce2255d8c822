// What the game's own files share: pictures loaded from beside the program,
// little-endian numbers, and saves that never leave half a file behind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class KGraphic;

// A picture beside the program ("data\\menu.tga"), with its alpha; a file that
// cannot be read still gives a picture object.
KGraphic* LoadGamePicture(const char* fileName);

void PutLittleEndian(uint8_t* bytes, uint32_t value);  // 4 bytes, lowest first
uint32_t GetLittleEndian(const uint8_t* bytes);

// The suffix of a save's temporary file beside it, for every file the game saves.
inline constexpr const char* kTemporarySuffix = ".tmp";
// Writes the whole file as path + temporarySuffix, then renames it over path and
// flushes the folder; false, with the old file as it was, when any step fails.
bool WriteWholeFile(const std::string& path, const void* bytes, size_t size, const char* temporarySuffix);
