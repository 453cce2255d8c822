// The four high-score tables (one per mode, three places per difficulty), their
// files beside the program, and their drawing on the menu's high-score page.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/PlayState.h"
#include "common/Prefs.h"

constexpr int kHighScoreNameBytes = 32;                                 // zero-terminated when there is room
constexpr int kHighScoreEntryBytes = 36;                                // name, then a little-endian 32-bit score
constexpr int kHighScorePlaces = 3;                                     // places per difficulty
constexpr int kHighScoreEntries = kHighScorePlaces * kDifficultyCount;  // 9: 3d..3d+2 are difficulty d
constexpr int kHighScoreFileBytes = kHighScoreEntries * kHighScoreEntryBytes;  // 324

struct HighScoreEntry {
    char name[kHighScoreNameBytes];  // may lack a terminator when read from a file
    uint32_t score;                  // points, or seconds taken in the million race
};

struct HighScoreTable {
    HighScoreEntry entries[kHighScoreEntries];
};

// The live tables, in GameMode order; they start as the built-in initial tables.
extern HighScoreTable highScoreTables[kGameModeCount];
// What the options page's reset brings back, in GameMode order.
extern const HighScoreTable defaultHighScores[kGameModeCount];
// The tables of a fresh install, before any file is read, in GameMode order.
extern const HighScoreTable initialHighScores[kGameModeCount];

// --- Files -------------------------------------------------------------------------
const char* HighScoreFileName(GameMode mode);  // "data\s60", "data\s5mn", "data\smil", "data\srelx"
void LoadHighScores();                         // every table whose file can be read
// Every table into its file, merged with what the file holds by then: the places
// another game saved there since this run read it join this run's, the best three
// of each difficulty stay. The live tables become what was saved.
void SaveHighScores();
// Reads a table file beside the program; false (table untouched) when it cannot
// be opened. Only whole records are taken from a file shorter than 324 bytes.
bool LoadHighScoreFile(HighScoreTable& table, const char* fileName);
// A table file's bytes over the table, as LoadHighScoreFile applies them (no file touched).
void DecodeHighScoreTable(const uint8_t* bytes, size_t size, HighScoreTable& table);
// Writes the 324 bytes through a temporary file renamed over the old one; false,
// with the old file as it was, when any step fails.
bool SaveHighScoreFile(const HighScoreTable& table, const char* fileName);
// The built-in defaults over every live table; every place read from the files is
// gone for good, also from the merge of the next save.
void ResetHighScores();
// The tables as a fresh run has them, before any file is read.
void RestartHighScores();
// One table of this run (mine, grown from asRead, the table as this run read or last
// wrote the file, or reset since) merged with onDisk, what the file holds now. Places
// of onDisk not in asRead join mine, the game's own built-in places once only; per
// difficulty the best three are kept, on a tie the place in a file first comes first.
// A difficulty where nobody else wrote keeps mine exactly.
HighScoreTable MergeHighScoreTables(GameMode mode, const HighScoreTable& mine, const HighScoreTable& asRead,
                                    bool resetSinceRead, const HighScoreTable& onDisk);

// --- Ranking ---------------------------------------------------------------------------
// Where results are ranked. Live: the mode's table at Prefs::difficulty. StandIn:
// three places of the ranking's own, which an insertion changes instead (a replay
// asks for the name exactly where its recording did and leaves the tables alone).
// None: no result earns a place (a game whose deal was chosen).
enum class Ranking { Live, StandIn, None };
void RankResults(Ranking ranking, const uint32_t (&standInScores)[kHighScorePlaces]);
void RankResultsLive();
// The scores of the three places a result of this mode is ranked against now.
void RankedPlaceScores(GameMode mode, uint32_t (&scores)[kHighScorePlaces]);
// Whether PlayState::result earns a place at Prefs::difficulty in the mode's table.
bool ResultQualifies();
// Puts PlayState::result and the name into its place; the old third place drops out.
// Then calls onPlaceWon when it is set (a page keeps its tables at once).
void InsertHighScore(const char* name);
extern void (*onPlaceWon)();
// The name of an entry as a terminated string, never beyond its 32-byte field.
void CopyEntryName(const HighScoreEntry& entry, char (&out)[kHighScoreNameBytes + 1]);

// --- Drawing ------------------------------------------------------------------------------
void DrawHighScoreTable(GameMode mode);  // names and values with menuFont
int DurationHours(int32_t seconds);
int DurationMinutes(int32_t seconds);
int DurationSeconds(int32_t seconds);
