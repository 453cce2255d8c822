// Small services from the platform: where the game's files live, error boxes,
// two millisecond clocks, opening links, and keeping the player's files and saying
// goodbye where the platform outlives the program.
#pragma once

#include <cstdint>

class KSystem {
public:
    // The executable's folder, and from it where the game's files live. Run from its
    // build folder (data/ beside a program folder it may write to) everything stays
    // beside the program; installed, the read-only data comes from the installed data
    // folder and the player's files go to the per-user folder (~/.local/share/zirp).
    // An installed game whose per-user folder cannot be used (too long a path, not
    // reachable, no home) says so on stderr and keeps no files at all.
    static void FindProgramFolder();
    static bool IsInstalled();  // the player's files are per-user
    // DATA/name for the game's own read-only files, with backslashes turned into
    // slashes; one shared buffer that the next call overwrites.
    static const char* MakePath(const char* name);
    // The same for the player's files (settings, high scores): beside the program
    // when run from the build folder, in the per-user folder (made on demand) when
    // installed. Its own buffer, overwritten by the next call.
    static const char* MakeUserPath(const char* name);
    // Files kept in the folder the game was started from when run from the build
    // folder (name as it is), in the per-user folder when installed. Shares
    // MakeUserPath's buffer. Both give an empty path when the per-user folder was refused.
    static const char* MakeStartFolderPath(const char* name);
    static void ErrorBox(const char* caption, const char* text);  // modal, OK only
    static uint32_t GetMilliseconds();                            // tick count, or the held time
    // While held, GetMilliseconds answers this time (a frame recorded or replayed
    // reads one time however often it asks).
    static void HoldMilliseconds(uint32_t milliseconds);
    static void ReleaseMilliseconds();
    static void Sleep(uint32_t milliseconds);  // on the precise clock
    static void InitPreciseTimer();
    static uint32_t GetPreciseMilliseconds();  // counter x 1000 / frequency, mod 2^32
    // Default handler, no shell; false when no handler could open it.
    static bool OpenLink(const char* target);
    // Makes the player's files written so far outlast the program where the
    // platform's storage has to be told; elsewhere nothing.
    static void KeepWrittenFiles();
    // saveAll runs when the program is being left without a quit request (its
    // surface closed or reloaded under it); where that cannot happen, never.
    static void OnLeave(void (*saveAll)());
    // Tells the player the game has ended where its surface stays on show after it;
    // elsewhere nothing.
    static void ShowEnded();
};
