// The game's own files: pictures, little-endian numbers and whole-file saves.
#include "shell/GameFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "kit/KGraphic.h"
#include "kit/KSystem.h"

namespace {
// Flushes the folder's entry for a renamed file, so the rename itself survives a crash.
void SyncFolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}
}  // namespace

// Loads pictures that the caller must delete, and turns 32-bit numbers into four bytes and back
// whatever the machine's byte order.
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
    // The cast comes first because a byte of 128 or more, promoted to int, would overflow when
    // shifted by 24.
    for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    return value;
}

// A crash or a full disk leaves either the old file or the new one, never half of one.
bool WriteWholeFile(const std::string& path, const void* bytes, size_t size, const char* temporarySuffix) {
    const std::string temporary = path + temporarySuffix;
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) return false;
    bool ok = std::fwrite(bytes, 1, size, file) == size;
    ok = std::fflush(file) == 0 && ok;
    ok = fsync(fileno(file)) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    if (ok) ok = std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        std::remove(temporary.c_str());
        return false;
    }
    SyncFolderOf(path);
    return true;
}
