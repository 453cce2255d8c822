// The recording file: what is written reads back the same, and anything that is not
// a whole recording of this version is refused with a reason.
#include "play/Recording.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Sends recordings through EncodeRecording and DecodeRecording and checks both the way back and
// the refusals. SampleRecording builds one varied recording out of Input frames; the tests then
// compare it field by field after decoding, cut its bytes at each length, or damage a copy of
// them. PutVarint and PutU32At write numbers the way the format holds them, so a case can put a
// chosen value where the decoder will read it.
KInputFrame Input(int x, int y, bool button, std::initializer_list<uint8_t> keys) {
    KInputFrame input;
    input.mouseX = x;
    input.mouseY = y;
    input.mouseButton = button;
    for (uint8_t k : keys) input.keys.set(k);
    return input;
}

// Frames as a game has them: moves off the screen's edges, presses, every recorded
// key at once, long and zero-length frames, long runs of the same frame.
Recording SampleRecording() {
    Recording r;
    r.mode = GameMode::Relaxed;
    // The highest difficulty the decoder takes: 3 is refused below.
    r.difficulty = 2;
    r.chosenDeal = true;
    // The top bit is set and the four bytes all differ, so a swapped byte order or a signed detour
    // would show.
    r.seed = 0xFEDCBA98u;
    r.places[0] = 3000;
    r.places[1] = 2000;
    r.places[2] = 800;
    KInputFrame all = Input(639, 479, true, {});
    for (uint8_t k : kRecordedKeys) all.keys.set(k);
    // Each frame differs from the one before it, and the first from the last, so repeating the
    // list never joins two entries into one run. The step to x = -40 needs signed moves, and
    // 4000000000 is above 2^31, so a length must stay unsigned.
    const RecordedFrame frames[] = {
        {Input(0, 0, false, {}), 16},
        {Input(-40, 700, false, {}), 17},
        {Input(300, 200, true, {KKey::P}), 0},
        {all, 4000000000u},
        {Input(300, 200, false, {KKey::Escape, KKey::Z}), 16},
    };
    // The passes append each frame 1, 41 and 81 times: 123 times 5 frames makes 615, in 3 x 5 = 15
    // runs. The counts 614, 615 and 616 in the tests below depend on this.
    for (int pass = 0; pass < 3; ++pass)
        for (const RecordedFrame& f : frames)
            for (int n = 0; n < 1 + pass * 40; ++n) r.Append(f);
    return r;
}

std::vector<uint8_t> Encoded() { return EncodeRecording(SampleRecording()); }

// Seven bits to a byte, lowest first, with the top bit set on all but the last byte: 300 becomes
// AC 02. Zero still takes one byte.
void PutVarint(std::vector<uint8_t>& bytes, uint64_t value) {
    for (; value >= 0x80; value >>= 7) bytes.push_back(uint8_t(value | 0x80));
    bytes.push_back(uint8_t(value));
}

// Overwrites four bytes, lowest first: 616 goes in as 68 02 00 00. The vector does not grow, so at
// + 3 must lie inside it.
void PutU32At(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(value >> (8 * i));
}

}  // namespace

TEST(RecordingFile, ReadsBackWhatWasWrittenRunByRun) {
    const Recording written = SampleRecording();
    const std::vector<uint8_t> bytes = EncodeRecording(written);
    Recording read;
    std::string problem;
    ASSERT_TRUE(DecodeRecording(bytes.data(), bytes.size(), read, problem)) << problem;
    EXPECT_EQ(read.mode, written.mode);
    EXPECT_EQ(read.difficulty, written.difficulty);
    EXPECT_EQ(read.chosenDeal, written.chosenDeal);
    EXPECT_EQ(read.seed, written.seed);
    for (int i = 0; i < kRankedPlaces; ++i) EXPECT_EQ(read.places[i], written.places[i]);
    EXPECT_EQ(read.frameCount, written.frameCount);
    // The loop indexes both lists with one i, so unequal lengths have to end the test here.
    ASSERT_EQ(read.runs.size(), written.runs.size());
    for (size_t i = 0; i < read.runs.size(); ++i) {
        EXPECT_EQ(read.runs[i].frame, written.runs[i].frame) << "run " << i;
        EXPECT_EQ(read.runs[i].repeats, written.runs[i].repeats) << "run " << i;
    }
    // Frames alike are one run: 15 runs stand for 615 frames.
    EXPECT_EQ(written.runs.size(), 15u);
    EXPECT_EQ(written.frameCount, 615u);
}

// A cut that falls between two runs leaves only whole runs behind; there the frame count in the
// header is what gives it away.
TEST(RecordingFile, EveryCutOfAWholeRecordingIsRefused) {
    const std::vector<uint8_t> bytes = Encoded();
    for (size_t size = 0; size < bytes.size(); ++size) {
        Recording read;
        std::string problem;
        EXPECT_FALSE(DecodeRecording(bytes.data(), size, read, problem)) << size << " of " << bytes.size();
        EXPECT_FALSE(problem.empty()) << size;
    }
}

TEST(RecordingFile, RefusesDamagedHeadersAndFramesSayingWhy) {
    const std::vector<uint8_t> good = Encoded();
    // Magic, version, one byte each for mode, difficulty and flags, then seed, places and frame
    // count: 29 bytes. The count sits at 25, and the first run starts at 29.
    const size_t header = 4 + 2 + 3 + 4 + 12 + 4;
    // said is a part of the reason expected, so a refusal for some other cause fails the case too.
    // Runs pushed at the end come after the 615 declared frames, yet the reason must be what is
    // wrong inside the run, not the surplus.
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* said;
    } cases[] = {
        {"random bytes",
         [](auto& b) {
             for (size_t i = 0; i < b.size(); ++i) b[i] = uint8_t(i * 151 + 7);
         },
         "not a recording"},
        {"another magic", [](auto& b) { b[0] = 'X'; }, "not a recording"},
        {"a later version", [](auto& b) { b[4] = 2; }, "version 2"},
        {"an earlier version", [](auto& b) { b[4] = 0; }, "version 0"},
        {"a fifth mode", [](auto& b) { b[6] = 4; }, "mode 4"},
        {"a fourth difficulty", [](auto& b) { b[7] = 3; }, "difficulty 3"},
        {"an unknown flag", [](auto& b) { b[8] |= 2; }, "flags"},
        {"more frames declared", [&](auto& b) { PutU32At(b, header - 4, 616); }, "cut short"},
        {"fewer frames declared", [&](auto& b) { PutU32At(b, header - 4, 614); }, "more frames than"},
        {"frames past any game", [&](auto& b) { PutU32At(b, header - 4, 0xFFFFFFFFu); }, "more frames than any"},
        {"an unknown change", [&](auto& b) { b[header] = 8; }, "damaged"},
        {"a trailing byte", [](auto& b) { b.push_back(0); }, "cut short"},
        {"a run of no frames",
         [](auto& b) {
             // No field changes, and then the repeat count is 0.
             b.push_back(0);
             b.push_back(0);
         },
         "damaged"},
        {"a key beyond the table",
         [](auto& b) {
             b.push_back(2);
             // Bit 0 is the button and the keys follow from bit 1, so the last key has bit
             // kRecordedKeyCount.
             PutVarint(b, uint64_t{1} << (kRecordedKeyCount + 1));  // one past the button and the keys
             b.push_back(1);
         },
         "keys"},
        {"a varint that never ends",
         [](auto& b) {
             b.push_back(4);
             // Ten bytes of seven bits already hold any 64-bit value; eleven that each promise
             // another are too many.
             for (int i = 0; i < 11; ++i) b.push_back(0xFF);
             b.push_back(1);
         },
         "damaged"},
        {"the mouse far off",
         [](auto& b) {
             b.push_back(1);
             PutVarint(b, uint64_t{1} << 22);  // zigzag: a move of 2^21 pixels
             PutVarint(b, 0);
             b.push_back(1);
         },
         "mouse"},
        {"a move of the largest size",
         [](auto& b) {
             b.push_back(1);
             PutVarint(b, ~uint64_t{0});  // zigzag: -2^63, which no sum may take
             PutVarint(b, 0);
             b.push_back(1);
         },
         "mouse"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        Recording read;
        std::string problem;
        EXPECT_FALSE(DecodeRecording(bytes.data(), bytes.size(), read, problem)) << c.what;
        EXPECT_NE(problem.find(c.said), std::string::npos) << c.what << ": " << problem;
    }
}

TEST(RecordingFile, AHugeRunStaysOneRun) {
    // A few bytes may claim millions of frames; they are kept as runs, not frames.
    Recording r;
    r.Append({Input(1, 2, false, {}), 16});
    // Set by hand to spare 30 million appends. The two must agree, because a declared count that
    // differs from the sum of the runs is refused.
    r.runs.back().repeats = 30000000;
    r.frameCount = 30000000;
    const std::vector<uint8_t> bytes = EncodeRecording(r);
    // The header takes 29 of these bytes, which leaves at most 20 for the run however often it
    // repeats.
    EXPECT_LT(bytes.size(), 50u);
    Recording read;
    std::string problem;
    ASSERT_TRUE(DecodeRecording(bytes.data(), bytes.size(), read, problem)) << problem;
    ASSERT_EQ(read.runs.size(), 1u);
    EXPECT_EQ(read.frameCount, 30000000u);
}
