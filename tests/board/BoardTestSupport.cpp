// The board's tests on the headless platform: a silent sound set, boards written as
// text, and the play loop's order of operations.
#include "tests/board/BoardTestSupport.h"

#include <algorithm>
#include <cstring>

#include "board/PlayKeys.h"
#include "board/Random.h"
#include "kit/KSystem.h"
#include "common/PlayState.h"
#include "common/Prefs.h"
#include "tests/support/KitKeys.h"

namespace boardtest {
namespace {

// The sound set lives for the whole test program: silent, with no files behind it,
// its plays recorded by the headless platform. The rules need no display.
class BoardEnvironment : public ::testing::Environment {
public:
    // Loading without files must be switched on before the sound set is loaded, as there are no
    // sound files behind it.
    void SetUp() override {
        Headless::SetSamplesWithoutFiles(true);
        KSystem::FindProgramFolder();
        LoadSoundSet();
    }
    void TearDown() override { FreeSoundSet(); }
};

// Registered while the program's globals are initialised, so it is in place before any test runs.
// GoogleTest owns the object and deletes it.
[[maybe_unused]] ::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(new BoardEnvironment);

// The length is tested first, because the unsigned subtraction would wrap round for a text shorter
// than the tail.
bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Keeps the part after the last backslash, or the whole name if there is none. The leading slash
// makes the match cover a full file name.
std::string SoundTail(SoundId id) {
    std::string name = SoundFileName(id);
    return "/" + name.substr(name.rfind('\\') + 1);
}

}  // namespace

// Each kind is (row + column) % 5, so equal gems touch only at corners and an exchange brings at
// most two into line.
const Rows kNoMoveRows = {
    "012340123401", "123401234012", "234012340123", "340123401234",
    "401234012340", "012340123401", "123401234012", "234012340123",
};

// The same pattern with some 5s put in: exchanging columns 2 and 3 of row 3 turns 5505 into 5550,
// a run.
const Rows kOneMoveRows = {
    "012340123401", "123401234012", "234512340123", "550523401234",
    "401234012340", "012340123401", "125401234012", "234012340123",
};

// Digits 0 to 6 become resting gems. Any other character, such as a dot, leaves the cell empty.
void SetBoard(const Rows& rows) {
    for (int r = 0; r < kBoardRows; ++r) {
        EXPECT_EQ(std::strlen(rows[r]), size_t(kBoardColumns)) << "row " << r;
        for (int c = 0; c < kBoardColumns; ++c) {
            Cell& cell = board.At(c, r);
            cell = Cell{};
            const char ch = rows[r][c];
            if (ch >= '0' && ch <= '6') {
                cell.kind = static_cast<GemKind>(ch - '0');
                cell.occupied = true;
                cell.scale = 1.0f;
            }
        }
    }
}

std::string BoardText() {
    std::string text;
    for (int r = 0; r < kBoardRows; ++r) {
        for (int c = 0; c < kBoardColumns; ++c) {
            const Cell& cell = board.At(c, r);
            text += cell.occupied ? char('0' + cell.kind) : '.';
        }
        if (r + 1 < kBoardRows) text += '\n';
    }
    return text;
}

void RunFrame() { RunBoardRules(); }

int CellX(int column) { return kBoardLeftPx + kCellPitchPx * column + kCellPitchPx / 2; }
int CellY(int row) { return kBoardTopPx + kCellPitchPx * row + kCellPitchPx / 2; }

// Press and release get a frame each, so the rules see the button go down and come up again before
// the next click.
void Click(int column, int row) {
    Headless::SetMouse(CellX(column), CellY(row));
    Headless::SetMouseButton(true);
    RunFrame();
    Headless::SetMouseButton(false);
    RunFrame();
}

// Counts the draws op takes by matching the four values that follow it against the stream from the
// same seed. After three draws they match at offset 3. The result is -1 if no match lies within
// kLongest, and the generator is left further along its stream.
int DrawsMadeBy(uint32_t seed, const std::function<void()>& op) {
    SeedRandom(seed);
    op();
    const int next[4] = {Random(), Random(), Random(), Random()};
    // The generator's stream from the seed; the draws made are where it continues.
    constexpr int kLongest = 20000;
    std::vector<int> stream(kLongest + 4);
    SeedRandom(seed);
    for (int& value : stream) value = Random();
    for (int draws = 0; draws < kLongest; ++draws)
        if (std::equal(next, next + 4, stream.begin() + draws)) return draws;
    return -1;
}

bool PlainCellHasMove(int column, int row) {
    // At an edge the clamp turns the missing neighbour into the cell itself, so that exchange
    // changes nothing.
    const int neighbours[4][2] = {{std::max(column - 1, 0), row},
                                  {std::min(column + 1, kBoardColumns - 1), row},
                                  {column, std::max(row - 1, 0)},
                                  {column, std::min(row + 1, kBoardRows - 1)}};
    for (const auto& n : neighbours) {
        // Copied afresh for each neighbour, so that no exchange builds on the one before.
        scratchBoard = board;
        ExchangeOnScratch(column, row, n[0], n[1]);
        if (ScratchHasRun()) return true;
    }
    return false;
}

bool BoardHasRun() {
    for (int r = 0; r < kBoardRows; ++r)
        for (int c = 0; c + 2 < kBoardColumns; ++c)
            if (IsRun(c, r, c + 1, r, c + 2, r)) return true;
    for (int r = 0; r + 2 < kBoardRows; ++r)
        for (int c = 0; c < kBoardColumns; ++c)
            if (IsRun(c, r, c, r + 1, c, r + 2)) return true;
    return false;
}

int VanishingCount() {
    int count = 0;
    for (const Cell& cell : board.cells) count += cell.scaleRate < 0.0f;
    return count;
}

void BoardTest::SetUp() {
    ResetPrefs();
    ResetPlayState();
    Headless::SetMouseButton(false);
    Headless::SetMouse(600, 20);
    for (uint8_t key : PlayKeys::kPlayScreenKeys) testkeys::SetKitKey(key, false);
    QuietSounds();
    // A still board with a move lets both latches and the keys be seen up.
    SetBoard(kOneMoveRows);
    HandleBoardInput();
    UpdateButtonBar();
    boardCursor = BoardCursor{};
    PlayState::score = 0;
    // Taken last, so sounds made during the setup are not counted as the test's own.
    soundsAtStart_ = Headless::PlayedSounds().size();
}

void BoardTest::QuietSounds() { Headless::AdvanceClockMs(10000); }

std::vector<Headless::SoundRecord> BoardTest::Sounds() const {
    const auto& all = Headless::PlayedSounds();
    // The min keeps the start within the list if the log has become shorter since the setup.
    return {all.begin() + std::min(soundsAtStart_, all.size()), all.end()};
}

int BoardTest::LastVolume(SoundId id) const {
    // -2 means that the sound was not played. Otherwise the latest play wins.
    int volume = -2;
    for (const auto& sound : Sounds())
        if (EndsWith(sound.path, SoundTail(id))) volume = sound.volume;
    return volume;
}

int BoardTest::PlayCount(SoundId id) const {
    int count = 0;
    for (const auto& sound : Sounds()) count += EndsWith(sound.path, SoundTail(id));
    return count;
}

}  // namespace boardtest
