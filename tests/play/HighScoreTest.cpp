// The high-score tables: built-in values, ranking, insertion and the table files.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "PlayTestSupport.h"
#include "play/HighScores.h"
#include "common/Prefs.h"

namespace {
std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<uint32_t> Scores(GameMode mode, int difficulty) {
    const HighScoreEntry* e = &highScoreTables[static_cast<int>(mode)].entries[difficulty * 3];
    return {e[0].score, e[1].score, e[2].score};
}

std::string NameOf(const HighScoreEntry& e) {
    char name[kHighScoreNameBytes + 1];
    CopyEntryName(e, name);
    return name;
}

// A game of the mode has just ended with this result.
void EndWith(GameMode mode, uint32_t result, int difficulty) {
    PlayState::mode = mode;
    PlayState::result = result;
    PlayState::nameEntered = false;
    Prefs::difficulty = difficulty;
}

// 324 bytes with every byte value in use: names without terminators, odd scores.
std::vector<uint8_t> PatternedTable() {
    std::vector<uint8_t> bytes(kHighScoreFileBytes);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 7 + 3);
    return bytes;
}

class HighScoreTest : public PlayTest {};
}  // namespace

TEST_F(HighScoreTest, BuiltInTablesAndTheReset) {
    using V = std::vector<uint32_t>;
    EXPECT_EQ(Scores(GameMode::OneMinute, 2), (V{30, 20, 10}));
    EXPECT_EQ(Scores(GameMode::Million, 1), (V{9432, 12610, 15697}));
    EXPECT_EQ(Scores(GameMode::Relaxed, 2), (V{3000, 2000, 800}));
    ResetHighScores();
    EXPECT_EQ(Scores(GameMode::OneMinute, 2), (V{100, 90, 50}));
    EXPECT_EQ(Scores(GameMode::OneMinute, 0), (V{600, 450, 400}));
    EXPECT_EQ(Scores(GameMode::Relaxed, 2), (V{3000, 2000, 1000}));
    // Names are short lower-case words, zero after their terminator.
    for (const HighScoreTable& table : defaultHighScores) {
        for (const HighScoreEntry& e : table.entries) {
            const size_t length = strnlen(e.name, kHighScoreNameBytes);
            EXPECT_GT(length, 0u);
            EXPECT_LE(length, 19u);
            for (size_t i = 0; i < length; ++i) EXPECT_TRUE(e.name[i] >= 'a' && e.name[i] <= 'z');
            for (size_t i = length; i < kHighScoreNameBytes; ++i) EXPECT_EQ(e.name[i], 0);
        }
    }
}

TEST_F(HighScoreTest, APlaceNeedsToBeatTheThirdAndIsAskedOnlyOncePerGame) {
    struct Case {
        GameMode mode;
        int difficulty;
        uint32_t result;
        bool qualifies;
    };
    const Case cases[] = {
        {GameMode::OneMinute, 1, 100, false},  // equal to the third
        {GameMode::OneMinute, 1, 101, true},  {GameMode::OneMinute, 2, 11, true},
        {GameMode::Million, 0, 15697, false},  // fewer seconds rank higher
        {GameMode::Million, 0, 15696, true},  {GameMode::Million, 0, 0xFFFFFFFFu, false},
        {GameMode::Relaxed, 2, 801, true},
    };
    for (const Case& c : cases) {
        EndWith(c.mode, c.result, c.difficulty);
        EXPECT_EQ(ResultQualifies(), c.qualifies) << int(c.mode) << " " << c.result;
        PlayState::nameEntered = true;
        EXPECT_FALSE(ResultQualifies());
    }
}

TEST_F(HighScoreTest, InsertionPushesDownWithinItsDifficultyOnly) {
    EndWith(GameMode::Million, 9431, 0);
    InsertHighScore("kim");
    using V = std::vector<uint32_t>;
    EXPECT_EQ(Scores(GameMode::Million, 0), (V{9431, 9432, 12610}));
    const HighScoreTable& million = highScoreTables[2];
    EXPECT_EQ(NameOf(million.entries[0]), "kim");
    EXPECT_EQ(NameOf(million.entries[1]), NameOf(initialHighScores[2].entries[0]));
    EXPECT_EQ(NameOf(million.entries[2]), NameOf(initialHighScores[2].entries[1]));

    // A first place at difficulty 1 touches entries 3..5 and nothing else.
    EndWith(GameMode::OneMinute, 999, 1);
    InsertHighScore("al");
    const uint8_t* now = reinterpret_cast<const uint8_t*>(&highScoreTables[0]);
    const uint8_t* was = reinterpret_cast<const uint8_t*>(&initialHighScores[0]);
    const size_t from = 3 * sizeof(HighScoreEntry), to = 6 * sizeof(HighScoreEntry);
    EXPECT_EQ(std::memcmp(now, was, from), 0);
    EXPECT_EQ(std::memcmp(now + to, was + to, sizeof(HighScoreTable) - to), 0);
    EXPECT_EQ(Scores(GameMode::OneMinute, 1), (V{999, 300, 200}));

    // A result equal to the second place goes below it.
    EndWith(GameMode::OneMinute, 300, 1);
    InsertHighScore("eq");
    EXPECT_EQ(Scores(GameMode::OneMinute, 1), (V{999, 300, 300}));
    EXPECT_EQ(NameOf(highScoreTables[0].entries[5]), "eq");
}

TEST_F(HighScoreTest, AShortNameOverALongOneKeepsTheOldBytesBehindItsTerminator) {
    HighScoreEntry& third = highScoreTables[0].entries[5];
    std::strcpy(third.name, "maximilian");
    EndWith(GameMode::OneMinute, 150, 1);
    InsertHighScore("bo");
    EXPECT_EQ(NameOf(third), "bo");
    EXPECT_EQ(std::memcmp(third.name, "bo\0imilian", 11), 0);
}

TEST_F(HighScoreTest, FilesRoundTripByteForByte) {
    const std::vector<uint8_t> bytes = PatternedTable();
    WriteBytes(DataPath("s5mn"), bytes);
    HighScoreTable table{};
    ASSERT_TRUE(LoadHighScoreFile(table, "data\\s5mn"));
    // Little-endian scores, whatever the machine.
    EXPECT_EQ(table.entries[0].score,
              uint32_t(bytes[32]) | uint32_t(bytes[33]) << 8 | uint32_t(bytes[34]) << 16 | uint32_t(bytes[35]) << 24);
    ASSERT_TRUE(SaveHighScoreFile(table, "data\\s60"));
    EXPECT_EQ(ReadBytes(DataPath("s60")), bytes);
    EXPECT_FALSE(std::filesystem::exists(DataPath("s60.tmp")));
}

TEST_F(HighScoreTest, LoadAndSaveEveryTableByItsFile) {
    const char* files[kGameModeCount] = {"s60", "s5mn", "smil", "srelx"};
    ASSERT_FALSE(std::filesystem::exists(DataPath("s60")));
    LoadHighScores();  // no files: the initial tables stay
    EXPECT_EQ(std::memcmp(highScoreTables, initialHighScores, sizeof highScoreTables), 0);
    for (int m = 0; m < kGameModeCount; ++m) highScoreTables[m].entries[0].score = 1000u + m;
    SaveHighScores();
    for (int m = 0; m < kGameModeCount; ++m) {
        std::vector<uint8_t> bytes = ReadBytes(DataPath(files[m]));
        ASSERT_EQ(bytes.size(), size_t(kHighScoreFileBytes)) << files[m];
        EXPECT_EQ(bytes[32] | bytes[33] << 8, 1000 + m) << files[m];
    }
    for (HighScoreTable& t : highScoreTables) t = defaultHighScores[0];
    LoadHighScores();
    for (int m = 0; m < kGameModeCount; ++m) EXPECT_EQ(highScoreTables[m].entries[0].score, 1000u + m);
}

TEST_F(HighScoreTest, AShortFileGivesOnlyItsWholeRecords) {
    std::vector<uint8_t> bytes = PatternedTable();
    bytes.resize(2 * kHighScoreEntryBytes + 20);
    WriteBytes(DataPath("s60"), bytes);
    HighScoreTable table = initialHighScores[0];
    ASSERT_TRUE(LoadHighScoreFile(table, "data\\s60"));
    EXPECT_EQ(std::memcmp(&table.entries[0], bytes.data(), kHighScoreNameBytes), 0);
    EXPECT_EQ(std::memcmp(&table.entries[1], bytes.data() + kHighScoreEntryBytes, kHighScoreNameBytes), 0);
    EXPECT_EQ(std::memcmp(&table.entries[2], &initialHighScores[0].entries[2], sizeof(HighScoreEntry)), 0);
}

TEST_F(HighScoreTest, AnUnterminatedNameStaysWithinItsField) {
    // The whole first place of difficulty 1 is 32 letters, its score right behind.
    HighScoreTable& table = highScoreTables[0];
    std::memset(table.entries[3].name, 'z', kHighScoreNameBytes);
    table.entries[3].score = 0x61616161;  // "aaaa" if a copy ran on
    EXPECT_EQ(NameOf(table.entries[3]), std::string(32, 'z'));

    EndWith(GameMode::OneMinute, 0x70000000, 1);
    InsertHighScore("top");
    EXPECT_EQ(NameOf(table.entries[4]), std::string(32, 'z'));
    EXPECT_EQ(table.entries[4].score, 0x61616161u);
    EXPECT_EQ(NameOf(table.entries[5]), NameOf(initialHighScores[0].entries[4]));
    EXPECT_EQ(table.entries[5].score, 200u);
    EXPECT_EQ(NameOf(table.entries[3]), "top");
}

TEST_F(HighScoreTest, AFailedSaveLeavesTheOldFileWhole) {
    const std::vector<uint8_t> old = PatternedTable();
    WriteBytes(DataPath("smil"), old);
    // The temporary file cannot be made where a folder of its name stands.
    std::filesystem::create_directory(DataPath("smil.tmp"));
    std::filesystem::create_directory(DataPath("smil.tmp/keep"));
    EXPECT_FALSE(SaveHighScoreFile(defaultHighScores[2], "data\\smil"));
    EXPECT_EQ(ReadBytes(DataPath("smil")), old);

    // Nor can a table replace a folder.
    std::filesystem::create_directory(DataPath("srelx"));
    std::filesystem::create_directory(DataPath("srelx/keep"));
    EXPECT_FALSE(SaveHighScoreFile(defaultHighScores[3], "data\\srelx"));
    EXPECT_TRUE(std::filesystem::is_directory(DataPath("srelx/keep")));
    EXPECT_FALSE(std::filesystem::exists(DataPath("srelx.tmp")));  // no litter left
}
