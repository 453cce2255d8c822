// The high-score tables: built-in values, ranking, insertion and the table files.
#include "play/HighScores.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "kit/FileAccess.h"
#include "kit/KSystem.h"
#include "common/GameFiles.h"
#include "common/Prefs.h"

namespace {

struct BuiltInScores {
    const char* names[kHighScoreEntries];
    uint32_t initial[kHighScoreEntries];
    uint32_t defaults[kHighScoreEntries];
};

// In GameMode order. Million values are seconds taken: 02:37:12, 03:30:10, 04:21:37.
constexpr BuiltInScores kBuiltIn[kGameModeCount] = {
    {{"mara", "tom", "ines", "jules", "ben", "lena", "olaf", "nina", "theo"},
     {600, 450, 350, 300, 200, 100, 30, 20, 10},
     {600, 450, 400, 350, 300, 200, 100, 90, 50}},
    {{"ada", "finn", "rosa", "karl", "eva", "milo", "ida", "sam", "lou"},
     {3000, 2000, 1000, 3000, 2000, 1000, 3000, 2000, 1000},
     {3000, 2000, 1000, 3000, 2000, 1000, 3000, 2000, 1000}},
    {{"hugo", "lia", "paul", "zoe", "max", "emma", "leo", "clara", "noah"},
     {9432, 12610, 15697, 9432, 12610, 15697, 9432, 12610, 15697},
     {9432, 12610, 15697, 9432, 12610, 15697, 9432, 12610, 15697}},
    {{"anna", "jan", "greta", "otto", "mia", "felix", "lotte", "tim", "vera"},
     {2500, 2000, 1000, 3000, 2000, 1000, 3000, 2000, 800},
     {3000, 2000, 1000, 3000, 2000, 1000, 3000, 2000, 1000}},
};

// In GameMode order.
constexpr const char* kFileNames[kGameModeCount] = {
    "data\\s60",
    "data\\s5mn",
    "data\\smil",
    "data\\srelx",
};

// The order in which the tables meet their files.
constexpr GameMode kFileOrder[kGameModeCount] = {
    GameMode::OneMinute,
    GameMode::FiveMinutes,
    GameMode::Relaxed,
    GameMode::Million,
};

constexpr HighScoreTable MakeTable(const BuiltInScores& scores, bool defaults) {
    HighScoreTable table{};
    for (int i = 0; i < kHighScoreEntries; ++i) {
        const char* name = scores.names[i];
        for (int c = 0; name[c] != 0 && c < kHighScoreNameBytes - 1; ++c) table.entries[i].name[c] = name[c];
        table.entries[i].score = defaults ? scores.defaults[i] : scores.initial[i];
    }
    return table;
}

int ModeIndex(GameMode mode) {
    int index = static_cast<int>(mode);
    return index < 0 || index >= kGameModeCount ? 0 : index;
}

// The difficulty's first entry; a damaged settings file must not index past the table.
int FirstEntryOfDifficulty() {
    int d = Prefs::difficulty;
    if (d < 0) d = 0;
    if (d > kDifficultyCount - 1) d = kDifficultyCount - 1;
    return d * kHighScorePlaces;
}

// Million results rank by fewer seconds, the others by more points.
bool BeatsIn(GameMode mode, uint32_t result, uint32_t score) {
    return mode == GameMode::Million ? result < score : result > score;
}

bool Beats(uint32_t result, uint32_t score) { return BeatsIn(PlayState::mode, result, score); }

// A string copy that stays inside the 32-byte field: the characters and the
// terminator when there is room; the rest of the field keeps its bytes.
void CopyNameIntoField(char* field, const char* name) {
    size_t length = strnlen(name, kHighScoreNameBytes);
    size_t bytes = length < kHighScoreNameBytes ? length + 1 : kHighScoreNameBytes;
    std::memmove(field, name, bytes);
}

void CopyEntry(HighScoreEntry& to, const HighScoreEntry& from) {
    CopyNameIntoField(to.name, from.name);
    to.score = from.score;
}

void EncodeTable(const HighScoreTable& table, uint8_t (&bytes)[kHighScoreFileBytes]) {
    for (int i = 0; i < kHighScoreEntries; ++i) {
        uint8_t* record = bytes + i * kHighScoreEntryBytes;
        std::memcpy(record, table.entries[i].name, kHighScoreNameBytes);
        PutLittleEndian(record + kHighScoreNameBytes, table.entries[i].score);
    }
}

void DecodeRecord(const uint8_t* record, HighScoreEntry& entry) {
    std::memcpy(entry.name, record, kHighScoreNameBytes);
    entry.score = GetLittleEndian(record + kHighScoreNameBytes);
}

// One place as the player sees it: the name up to its terminator, and the value.
// What an insertion left behind a terminator does not make another place.
bool SamePlace(const HighScoreEntry& a, const HighScoreEntry& b) {
    const size_t length = strnlen(a.name, kHighScoreNameBytes);
    return a.score == b.score && length == strnlen(b.name, kHighScoreNameBytes) &&
           std::memcmp(a.name, b.name, length) == 0;
}

// Takes the first place of pool equal to entry that is not taken yet.
bool TakeSamePlace(const HighScoreEntry& entry, const HighScoreEntry* pool, bool (&taken)[kHighScorePlaces]) {
    for (int i = 0; i < kHighScorePlaces; ++i) {
        if (!taken[i] && SamePlace(entry, pool[i])) return taken[i] = true;
    }
    return false;
}

// What each table's file held when this run last read or wrote it: a place found
// there later and not among these was won by another game meanwhile.
HighScoreTable tablesAsRead[kGameModeCount] = {
    MakeTable(kBuiltIn[0], false),
    MakeTable(kBuiltIn[1], false),
    MakeTable(kBuiltIn[2], false),
    MakeTable(kBuiltIn[3], false),
};
// The options page's reset since then: every place of tablesAsRead is gone for good.
bool resetSinceRead[kGameModeCount] = {};

}  // namespace

const HighScoreTable initialHighScores[kGameModeCount] = {
    MakeTable(kBuiltIn[0], false),
    MakeTable(kBuiltIn[1], false),
    MakeTable(kBuiltIn[2], false),
    MakeTable(kBuiltIn[3], false),
};

HighScoreTable highScoreTables[kGameModeCount] = {
    MakeTable(kBuiltIn[0], false),
    MakeTable(kBuiltIn[1], false),
    MakeTable(kBuiltIn[2], false),
    MakeTable(kBuiltIn[3], false),
};

const HighScoreTable defaultHighScores[kGameModeCount] = {
    MakeTable(kBuiltIn[0], true),
    MakeTable(kBuiltIn[1], true),
    MakeTable(kBuiltIn[2], true),
    MakeTable(kBuiltIn[3], true),
};

namespace {
// The game's own names and values of difficulty d, which no player won.
bool IsBuiltInPlace(int mode, int d, const HighScoreEntry& entry) {
    for (const HighScoreTable* builtIn : {&initialHighScores[mode], &defaultHighScores[mode]}) {
        for (int i = 0; i < kHighScorePlaces; ++i) {
            if (SamePlace(entry, builtIn->entries[d * kHighScorePlaces + i])) return true;
        }
    }
    return false;
}
}  // namespace

HighScoreTable MergeHighScoreTables(GameMode mode, const HighScoreTable& mine, const HighScoreTable& asRead,
                                    bool resetSinceRead, const HighScoreTable& onDisk) {
    const int m = ModeIndex(mode);
    HighScoreTable merged = mine;
    for (int d = 0; d < kDifficultyCount; ++d) {
        const HighScoreEntry* own = &mine.entries[d * kHighScorePlaces];
        const HighScoreEntry* read = &asRead.entries[d * kHighScorePlaces];
        const HighScoreEntry* disk = &onDisk.entries[d * kHighScorePlaces];
        // The order of a tie: places that were in the file when this run read it, then
        // those another game put there since, then this run's own new ones.
        enum Age { Read, Theirs, Own };
        struct Candidate {
            HighScoreEntry entry;
            Age age;
        };
        std::vector<Candidate> candidates;
        bool readTaken[kHighScorePlaces] = {}, ownTaken[kHighScorePlaces] = {};
        for (int i = 0; i < kHighScorePlaces; ++i) {
            // A reset took the places read away; what this run holds now is its own.
            const bool wasRead = !resetSinceRead && TakeSamePlace(own[i], read, readTaken);
            candidates.push_back({own[i], wasRead ? Read : Own});
        }
        bool diskReadTaken[kHighScorePlaces] = {};
        bool anyTheirs = false;
        for (int i = 0; i < kHighScorePlaces; ++i) {
            if (TakeSamePlace(disk[i], read, diskReadTaken)) continue;  // loaded by this run: counted once
            // The game's own places came with every game: one copy is enough.
            if (IsBuiltInPlace(m, d, disk[i]) && TakeSamePlace(disk[i], own, ownTaken)) continue;
            candidates.push_back({disk[i], Theirs});
            anyTheirs = true;
        }
        // Nobody else wrote: this run's places stay exactly as they are.
        if (!anyTheirs) continue;
        std::stable_sort(candidates.begin(), candidates.end(), [mode](const Candidate& a, const Candidate& b) {
            if (a.entry.score != b.entry.score) return BeatsIn(mode, a.entry.score, b.entry.score);
            return a.age < b.age;
        });
        for (int i = 0; i < kHighScorePlaces; ++i) merged.entries[d * kHighScorePlaces + i] = candidates[i].entry;
    }
    return merged;
}

const char* HighScoreFileName(GameMode mode) { return kFileNames[ModeIndex(mode)]; }

void DecodeHighScoreTable(const uint8_t* bytes, size_t size, HighScoreTable& table) {
    // A short file gives only its whole records; a half record would pair a name with a
    // score it never had. Bytes past the 324th are not ours.
    const size_t records = std::min<size_t>(size, kHighScoreFileBytes) / kHighScoreEntryBytes;
    for (size_t i = 0; i < records; ++i) DecodeRecord(bytes + i * kHighScoreEntryBytes, table.entries[i]);
}

bool LoadHighScoreFile(HighScoreTable& table, const char* fileName) {
    std::vector<uint8_t> bytes;
    if (ReadGameFile(KSystem::MakeUserPath(fileName), kHighScoreFileBytes, false, bytes) != FileReadStatus::Ok)
        return false;
    DecodeHighScoreTable(bytes.data(), bytes.size(), table);
    return true;
}

bool SaveHighScoreFile(const HighScoreTable& table, const char* fileName) {
    uint8_t bytes[kHighScoreFileBytes];
    EncodeTable(table, bytes);
    // The old table stays in place until the new one is wholly on disk.
    return SaveWholeFile(KSystem::MakeUserPath(fileName), bytes, sizeof bytes);
}

void LoadHighScores() {
    for (GameMode mode : kFileOrder) {
        const int m = ModeIndex(mode);
        LoadHighScoreFile(highScoreTables[m], HighScoreFileName(mode));
        tablesAsRead[m] = highScoreTables[m];
        resetSinceRead[m] = false;
    }
}

void SaveHighScores() {
    for (GameMode mode : kFileOrder) {
        const int m = ModeIndex(mode);
        HighScoreTable merged = highScoreTables[m];
        const bool saved = UpdateWholeFile(
            KSystem::MakeUserPath(HighScoreFileName(mode)), kHighScoreFileBytes,
            [&](const std::vector<uint8_t>* current) {
                if (current) {
                    // A short file's missing records count as those read.
                    HighScoreTable onDisk = tablesAsRead[m];
                    DecodeHighScoreTable(current->data(), current->size(), onDisk);
                    merged = MergeHighScoreTables(mode, highScoreTables[m], tablesAsRead[m], resetSinceRead[m], onDisk);
                }
                uint8_t bytes[kHighScoreFileBytes];
                EncodeTable(merged, bytes);
                return std::vector<uint8_t>(bytes, bytes + sizeof bytes);
            });
        // The file is this run's table now: a later save (the page saves more than once)
        // finds only what others wrote after this.
        if (!saved) continue;
        highScoreTables[m] = merged;
        tablesAsRead[m] = merged;
        resetSinceRead[m] = false;
    }
}

void ResetHighScores() {
    for (int m = 0; m < kGameModeCount; ++m) {
        highScoreTables[m] = defaultHighScores[m];
        resetSinceRead[m] = true;
    }
}

void RestartHighScores() {
    for (int m = 0; m < kGameModeCount; ++m) {
        highScoreTables[m] = initialHighScores[m];
        tablesAsRead[m] = initialHighScores[m];
        resetSinceRead[m] = false;
    }
}

void (*onPlaceWon)() = nullptr;

namespace {
Ranking ranking = Ranking::Live;
HighScoreEntry standInPlaces[kHighScorePlaces] = {};

HighScoreEntry* RankedPlaces() {
    if (ranking == Ranking::StandIn) return standInPlaces;
    return &highScoreTables[ModeIndex(PlayState::mode)].entries[FirstEntryOfDifficulty()];
}
}  // namespace

void RankResults(Ranking kind, const uint32_t (&standInScores)[kHighScorePlaces]) {
    ranking = kind;
    for (int i = 0; i < kHighScorePlaces; ++i) standInPlaces[i] = HighScoreEntry{{}, standInScores[i]};
}

void RankResultsLive() { ranking = Ranking::Live; }

void RankedPlaceScores(GameMode mode, uint32_t (&scores)[kHighScorePlaces]) {
    const HighScoreEntry* places = &highScoreTables[ModeIndex(mode)].entries[FirstEntryOfDifficulty()];
    for (int i = 0; i < kHighScorePlaces; ++i) scores[i] = places[i].score;
}

bool ResultQualifies() {
    if (PlayState::nameEntered) return false;  // one place per game at most
    if (ranking == Ranking::None) return false;
    return Beats(PlayState::result, RankedPlaces()[kHighScorePlaces - 1].score);
}

void InsertHighScore(const char* name) {
    if (ranking == Ranking::None) return;
    HighScoreEntry* places = RankedPlaces();
    int place = 0;
    while (place < kHighScorePlaces && !Beats(PlayState::result, places[place].score)) ++place;
    if (place == kHighScorePlaces) return;
    for (int i = kHighScorePlaces - 1; i > place; --i) CopyEntry(places[i], places[i - 1]);
    places[place].score = PlayState::result;
    CopyNameIntoField(places[place].name, name);
    if (onPlaceWon && ranking == Ranking::Live) onPlaceWon();
}

void CopyEntryName(const HighScoreEntry& entry, char (&out)[kHighScoreNameBytes + 1]) {
    size_t length = strnlen(entry.name, kHighScoreNameBytes);
    std::memcpy(out, entry.name, length);
    out[length] = 0;
}
