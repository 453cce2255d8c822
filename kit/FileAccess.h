// Reading and saving the game's own files so that nothing from outside can hang,
// crash or wipe them: only regular files are read, a file that exists but could
// not be read is never replaced, saves go through symbolic links to the real file,
// and every save that failed is told to the player once, at shutdown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

enum class FileReadStatus {
    Ok,
    Missing,     // no such file: the caller keeps its defaults
    Unreadable,  // exists, but opening or reading failed (permissions, I/O)
    Directory,   // a folder where a file belongs
    NotRegular,  // a FIFO, socket or device: reading it could block or never end
    TooLarge,    // more than the caller's limit
};

// Reads at most maxBytes of a regular file into bytes (cleared first). With
// refuseLonger, a longer file is TooLarge; otherwise only its first maxBytes are
// taken. Never blocks on a FIFO. A file that exists but could not be read is kept
// from being replaced by a later SaveWholeFile of the same path, and said on stderr.
FileReadStatus ReadGameFile(const std::string& path, size_t maxBytes, bool refuseLonger, std::vector<uint8_t>& bytes);
// The player's words for a failed read ("is a directory", ...); empty for Ok.
const char* DescribeFileRead(FileReadStatus status);
// Whether path names a regular file that can be opened for reading; otherwise
// failure tells why. For files that another library opens itself (sounds).
bool CheckGameFile(const std::string& path, FileReadStatus& failure);

// Writes the whole file under a name of this process's own beside the real file
// (following any symbolic links at path), then renames it over the real file and
// flushes the folder. What saves killed midway left there is cleared first. False,
// with the old file as it was, when any step fails or the file was found unreadable
// by ReadGameFile; the reason is kept for TakeFailedSavesReport.
bool SaveWholeFile(const std::string& path, const void* bytes, size_t size);
// What a file holds now (at most the maxBytes of UpdateWholeFile; null when there is
// no such file) in, what it is to hold out.
using FileUpdate = std::function<std::vector<uint8_t>(const std::vector<uint8_t>* current)>;
// SaveWholeFile of what update makes of the file's present bytes; no other game's
// save of a file in that folder comes between the reading and the replacing. A file
// that is there but cannot be read is not replaced.
bool UpdateWholeFile(const std::string& path, size_t maxBytes, const FileUpdate& update);
// From now on saves of an empty path (a file with no usable folder) fail quietly; the
// next report tells the player why, once, in these words.
void RefuseSaves(const std::string& reason);
// The saves that failed since the start (or the last report): "path: reason" each.
std::vector<std::string> FailedSaves();
// The text that tells the player which files could not be written and why, also
// written to stderr; the failures are then forgotten. Empty when every save succeeded.
std::string TakeFailedSavesReport();
// Forgets the files kept from replacement and the failed saves (between test runs).
void ResetFileAccess();
