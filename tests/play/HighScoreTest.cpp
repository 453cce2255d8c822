// The high-score tables: built-in values, ranking, insertion and the table files.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "PlayTestSupport.h"
#include "play/HighScores.h"
#include "common/Prefs.h"
#include "testing/TestFiles.h"

namespace {
// A file that cannot be opened gives an empty vector rather than an error, so callers notice a
// missing file by the size or the contents.
std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    // Binary mode matters for the patterned bytes: the second one is 1 * 7 + 3 = 10, a line feed,
    // which text mode would expand on Windows. The stream closes when the function returns, so the
    // bytes are in the file before a test loads it.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Each table holds three places for each difficulty in a row, so difficulty 2 covers entries 6 to
// 8. The mode's number is the table's index.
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
    // Must be cleared for each new result, because a game whose name has been entered no longer
    // qualifies, whatever its score.
    PlayState::nameEntered = false;
    Prefs::difficulty = difficulty;
}

// 324 bytes with every byte value in use: names without terminators, odd scores.
std::vector<uint8_t> PatternedTable() {
    std::vector<uint8_t> bytes(kHighScoreFileBytes);
    // Since 7 is odd, the pattern repeats only after 256 bytes. The cast wraps it: byte 36 is 255
    // and byte 37 is 262 - 256 = 6.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 7 + 3);
    return bytes;
}

class HighScoreTest : public PlayTest {};
}  // namespace

// There are two built-in sets. The tables start from the initial one, and the reset puts the
// default one in place; they differ at one-minute difficulty 2, where 30, 20, 10 becomes 100, 90,
// 50, and in the third relaxed place, 800 against 1000.
TEST_F(HighScoreTest, BuiltInTablesAndTheReset) {
    using V = std::vector<uint32_t>;
    EXPECT_EQ(Scores(GameMode::OneMinute, 2), (V{30, 20, 10}));
    // Scores of this mode are seconds and the best is the smallest, so the places rise: 9432 is 2
    // hours, 37 minutes and 12 seconds.
    EXPECT_EQ(Scores(GameMode::Million, 1), (V{9432, 12610, 15697}));
    EXPECT_EQ(Scores(GameMode::Relaxed, 2), (V{3000, 2000, 800}));
    ResetHighScores();
    EXPECT_EQ(Scores(GameMode::OneMinute, 2), (V{100, 90, 50}));
    EXPECT_EQ(Scores(GameMode::OneMinute, 0), (V{600, 450, 400}));
    EXPECT_EQ(Scores(GameMode::Relaxed, 2), (V{3000, 2000, 1000}));
    // Names are short lower-case words, zero after their terminator.
    for (const HighScoreTable& table : defaultHighScores) {
        for (const HighScoreEntry& e : table.entries) {
            // The length is bounded by the field, so a name without a terminator would be reported
            // by the checks below instead of being read past its end.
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
    // Results sit right at the border of the third place in the initial tables, such as 100 and
    // 101 against 100. Where fewer seconds win, 15696 beats 15697 and the largest 32-bit value
    // must not.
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
        // Marks the name as entered, after which even a result that qualified a moment ago must be
        // refused. EndWith clears the mark again for the next case.
        PlayState::nameEntered = true;
        EXPECT_FALSE(ResultQualifies());
    }
}

TEST_F(HighScoreTest, InsertionPushesDownWithinItsDifficultyOnly) {
    // One second faster than the first place of 9432, so the two best move down and 15697 drops
    // out.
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
    // Entries 3 to 5 take bytes 108 to 215 of the 324, at 36 bytes an entry. The bytes before and
    // behind that range are compared with the initial table.
    const size_t from = 3 * sizeof(HighScoreEntry), to = 6 * sizeof(HighScoreEntry);
    EXPECT_EQ(std::memcmp(now, was, from), 0);
    EXPECT_EQ(std::memcmp(now + to, was + to, sizeof(HighScoreTable) - to), 0);
    EXPECT_EQ(Scores(GameMode::OneMinute, 1), (V{999, 300, 200}));

    // A result equal to the second place goes below it.
    EndWith(GameMode::OneMinute, 300, 1);
    InsertHighScore("eq");
    // The older 300 keeps second place, the new one takes third and the 200 falls out. The name
    // check on entry 5 tells the two equal scores apart.
    EXPECT_EQ(Scores(GameMode::OneMinute, 1), (V{999, 300, 300}));
    EXPECT_EQ(NameOf(highScoreTables[0].entries[5]), "eq");
}

TEST_F(HighScoreTest, AShortNameOverALongOneKeepsTheOldBytesBehindItsTerminator) {
    HighScoreEntry& third = highScoreTables[0].entries[5];
    std::strcpy(third.name, "maximilian");
    // 150 lies between the second place of 200 and the third of 100, so the new entry lands on the
    // long name itself and no other entry is moved over it first.
    EndWith(GameMode::OneMinute, 150, 1);
    InsertHighScore("bo");
    EXPECT_EQ(NameOf(third), "bo");
    // The new name and its terminator replace only "max"; the 11 bytes compared are these three,
    // the seven letters left over and the old terminator.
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
    // Saved under another name than it was loaded from, so the bytes compared next can only come
    // from the save.
    ASSERT_TRUE(SaveHighScoreFile(table, "data\\s60"));
    EXPECT_EQ(ReadBytes(DataPath("s60")), bytes);
    EXPECT_FALSE(std::filesystem::exists(DataPath("s60.tmp")));
}

TEST_F(HighScoreTest, LoadAndSaveEveryTableByItsFile) {
    // In the order of the mode numbers, since the loops below use one index for both the file and
    // the table.
    const char* files[kGameModeCount] = {"s60", "s5mn", "smil", "srelx"};
    ASSERT_FALSE(std::filesystem::exists(DataPath("s60")));
    LoadHighScores();  // no files: the initial tables stay
    EXPECT_EQ(std::memcmp(highScoreTables, initialHighScores, sizeof highScoreTables), 0);
    // A different score for each table, so that two files exchanged on saving or loading would
    // show.
    for (int m = 0; m < kGameModeCount; ++m) highScoreTables[m].entries[0].score = 1000u + m;
    SaveHighScores();
    for (int m = 0; m < kGameModeCount; ++m) {
        std::vector<uint8_t> bytes = ReadBytes(DataPath(files[m]));
        ASSERT_EQ(bytes.size(), size_t(kHighScoreFileBytes)) << files[m];
        // 1000 is 0x03E8, stored as 0xE8 and then 0x03 right behind the 32 name bytes. Two bytes
        // are enough for the scores used here.
        EXPECT_EQ(bytes[32] | bytes[33] << 8, 1000 + m) << files[m];
    }
    // Overwrites the tables in memory, so the scores checked after the load must have come from
    // the files.
    for (HighScoreTable& t : highScoreTables) t = defaultHighScores[0];
    LoadHighScores();
    for (int m = 0; m < kGameModeCount; ++m) EXPECT_EQ(highScoreTables[m].entries[0].score, 1000u + m);
}

TEST_F(HighScoreTest, AShortFileGivesOnlyItsWholeRecords) {
    std::vector<uint8_t> bytes = PatternedTable();
    // 2 * 36 + 20 = 92 bytes: two whole records and a part of the third name. The load still
    // succeeds, and the third entry must keep its initial value instead of taking the 20 bytes.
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

    // Must be higher than 0x61616161, which is now the first place, so that the unterminated entry
    // is pushed down and its move is tested too.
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
    std::filesystem::create_directory(testfiles::SaveTemporaryOf(DataPath("smil")));
    std::filesystem::create_directory(testfiles::SaveTemporaryOf(DataPath("smil")) + "/keep");
    EXPECT_FALSE(SaveHighScoreFile(defaultHighScores[2], "data\\smil"));
    EXPECT_EQ(ReadBytes(DataPath("smil")), old);

    // Nor can a table replace a folder.
    std::filesystem::create_directory(DataPath("srelx"));
    std::filesystem::create_directory(DataPath("srelx/keep"));
    EXPECT_FALSE(SaveHighScoreFile(defaultHighScores[3], "data\\srelx"));
    EXPECT_TRUE(std::filesystem::is_directory(DataPath("srelx/keep")));
    EXPECT_FALSE(std::filesystem::exists(testfiles::SaveTemporaryOf(DataPath("srelx"))));  // no litter left
}

namespace {
// Difficulty 0's three places as "value name value name value name".
std::string Shown(const HighScoreTable& table, int difficulty) {
    std::string text;
    for (int i = 0; i < 3; ++i) {
        const HighScoreEntry& e = table.entries[difficulty * 3 + i];
        text += (i ? " " : "") + std::to_string(e.score) + " " + NameOf(e);
    }
    return text;
}

// The mode's initial table with difficulty 0's three places as Shown writes them.
HighScoreTable WithPlaces(GameMode mode, const std::string& shown) {
    HighScoreTable table = initialHighScores[static_cast<int>(mode)];
    std::istringstream places(shown);
    for (int i = 0; i < 3; ++i) {
        std::string name;
        places >> table.entries[i].score >> name;
        std::memset(table.entries[i].name, 0, kHighScoreNameBytes);
        std::strcpy(table.entries[i].name, name.c_str());
    }
    return table;
}
}  // namespace

// Two games on one folder: this run's table (mine, grown from what it read) and the
// file as another game left it.
TEST_F(HighScoreTest, MergeKeepsEveryGamesBestPlacesOnce) {
    const GameMode relaxed = GameMode::Relaxed, million = GameMode::Million;
    const char* read = "300 ann 200 bob 100 cy";
    struct Case {
        const char* what;
        GameMode mode;
        const char *read, *mine, *disk;
        bool reset;
        const char* merged;
    } cases[] = {
        // what, mode, the file as read, this run's table, the file now, reset since, merged
        {"another's place joins mine", relaxed, read, "400 me 300 ann 200 bob", "300 ann 250 you 200 bob", false,
         "400 me 300 ann 250 you"},
        {"both above everything", relaxed, read, "500 me 300 ann 200 bob", "600 you 300 ann 200 bob", false,
         "600 you 500 me 300 ann"},
        {"places this run loaded count once", relaxed, read, read, "350 you 300 ann 200 bob", false,
         "350 you 300 ann 200 bob"},
        {"a place pushed out by either stays out", relaxed, read, "300 ann 250 me 200 bob", "300 ann 200 bob 150 you",
         false, "300 ann 250 me 200 bob"},
        {"a tie: the other game's place was in the file first", relaxed, read, "300 ann 250 me 200 bob",
         "300 ann 250 you 200 bob", false, "300 ann 250 you 250 me"},
        {"a tie: the place read comes before the other's", relaxed, read, read, "300 ann 200 bob 200 you", false,
         "300 ann 200 bob 200 you"},
        {"the same name and value won by both are two places", relaxed, read, "400 sam 300 ann 200 bob",
         "400 sam 300 ann 200 bob", false, "400 sam 400 sam 300 ann"},
        {"a reset here takes away every place read", relaxed, read, "150 new 120 me 90 old", "300 ann 200 bob 130 you",
         true, "150 new 130 you 120 me"},
        {"the million race ranks fewer steps first", million, "100 cy 200 bob 300 ann", "100 cy 200 bob 300 ann",
         "50 you 100 cy 200 bob", false, "50 you 100 cy 200 bob"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HighScoreTable mine = WithPlaces(c.mode, c.mine);
        const HighScoreTable merged =
            MergeHighScoreTables(c.mode, mine, WithPlaces(c.mode, c.read), c.reset, WithPlaces(c.mode, c.disk));
        EXPECT_EQ(Shown(merged, 0), c.merged);
        // The other difficulties, the same in all three, are left as they were.
        EXPECT_EQ(std::memcmp(&merged.entries[3], &mine.entries[3], 6 * sizeof(HighScoreEntry)), 0);
    }
}

TEST_F(HighScoreTest, MergeWithNoOtherWriterKeepsThisRunsTableByteForByte) {
    // Names with old letters behind their terminators, ranked out of order, as a
    // damaged file or an earlier insertion leaves them.
    HighScoreTable mine;
    DecodeHighScoreTable(PatternedTable().data(), kHighScoreFileBytes, mine);
    mine.entries[1].name[2] = 0;
    const HighScoreTable asRead = mine;
    mine.entries[0].score = 7;  // this run's own change
    for (bool reset : {false, true}) {
        const HighScoreTable merged = MergeHighScoreTables(GameMode::FiveMinutes, mine, asRead, reset, asRead);
        EXPECT_EQ(std::memcmp(&merged, &mine, sizeof mine), 0) << reset;
    }
    // Both games reset: the built-in places they both hold are there once.
    const HighScoreTable merged = MergeHighScoreTables(GameMode::OneMinute, defaultHighScores[0], initialHighScores[0],
                                                       true, defaultHighScores[0]);
    EXPECT_EQ(std::memcmp(&merged, &defaultHighScores[0], sizeof merged), 0);
}

// The page saves each time a place is won and when it is left: each save merges with
// what another game wrote since the last, and never adds this run's own places again.
TEST_F(HighScoreTest, EverySaveMergesWithTheFileAndTheLiveTableFollows) {
    LoadHighScores();  // no files yet: the initial tables were read
    EndWith(GameMode::Relaxed, 2600, 0);
    InsertHighScore("me");
    // Another game that started from the same tables saves its own place first.
    HighScoreTable theirs = initialHighScores[3];
    std::strcpy(theirs.entries[1].name, "you");
    theirs.entries[1].score = 2200;
    theirs.entries[2] = initialHighScores[3].entries[1];
    ASSERT_TRUE(SaveHighScoreFile(theirs, "data\\srelx"));
    SaveHighScores();
    EXPECT_EQ(Shown(highScoreTables[3], 0), "2600 me 2500 anna 2200 you");
    SaveHighScores();
    HighScoreTable onDisk;
    DecodeHighScoreTable(ReadBytes(DataPath("srelx")).data(), kHighScoreFileBytes, onDisk);
    EXPECT_EQ(Shown(onDisk, 0), "2600 me 2500 anna 2200 you");
    EXPECT_EQ(std::memcmp(&onDisk.entries[3], &initialHighScores[3].entries[3], 6 * sizeof(HighScoreEntry)), 0);
    // A reset now, and another game's place since: the reset stands for all read so far.
    ResetHighScores();
    theirs = onDisk;
    std::strcpy(theirs.entries[2].name, "late");
    theirs.entries[2].score = 2300;
    ASSERT_TRUE(SaveHighScoreFile(theirs, "data\\srelx"));
    SaveHighScores();
    EXPECT_EQ(Shown(highScoreTables[3], 0), "3000 anna 2300 late 2000 jan");
}
