// The recording file: a fixed header, then the frames as runs of changes.
#include "play/Recording.h"

#include <cstring>

#include "board/PlayKeys.h"
#include "common/Prefs.h"

// A key the play screen reads but a recording leaves out would replay as never
// pressed.
static_assert([] {
    for (uint8_t key : PlayKeys::kPlayScreenKeys) {
        bool recorded = false;
        for (uint8_t listed : kRecordedKeys) recorded = recorded || listed == key;
        if (!recorded) return false;
    }
    return true;
}(), "every key of the play screen is recorded");

namespace {
constexpr char kMagic[4] = {'Z', 'R', 'E', 'C'};
// Magic, version, mode, difficulty, flags, seed, places and frame count: 4 + 2 + 1 + 1 + 1 + 4 +
// 12 + 4 = 33 bytes less none. It must change with the fields EncodeRecording writes.
constexpr size_t kHeaderBytes = 4 + 2 + 1 + 1 + 1 + 4 + 4 * kRankedPlaces + 4;
constexpr uint8_t kChosenDealFlag = 1;

constexpr uint8_t kMouseChanged = 1;
constexpr uint8_t kButtonsChanged = 2;
constexpr uint8_t kMillisecondsChanged = 4;
constexpr uint8_t kAllChanges = kMouseChanged | kButtonsChanged | kMillisecondsChanged;
// The mouse button and the 35 keys take bits 0 to 35, so the mask is 2^36 - 1 and any higher bit
// is refused on reading.
constexpr uint64_t kAllButtons = (uint64_t{1} << (kRecordedKeyCount + 1)) - 1;

// Far beyond any screen: a recording whose mouse runs off that far is damaged.
constexpr int64_t kMouseLimit = 1 << 20;
// About four days of frames at 60 a second; the runs, not the frames, are kept.
constexpr uint64_t kMaxFrames = uint64_t{1} << 25;

// A key's bit comes from its index in kRecordedKeys, so that order is part of the file format. The
// mouse button with P, at index 1, gives 1 + 4 = 5. Keys outside the list are dropped.
uint64_t ButtonsOf(const KInputFrame& input) {
    uint64_t bits = input.mouseButton ? 1 : 0;
    for (int i = 0; i < kRecordedKeyCount; ++i)
        if (input.keys.test(kRecordedKeys[i])) bits |= uint64_t{1} << (i + 1);
    return bits;
}

void SetButtons(KInputFrame& input, uint64_t bits) {
    input.mouseButton = (bits & 1) != 0;
    // The decoder carries one frame from run to run, so keys held in the run before must be
    // cleared first.
    input.keys.reset();
    for (int i = 0; i < kRecordedKeyCount; ++i)
        if (bits & (uint64_t{1} << (i + 1))) input.keys.set(kRecordedKeys[i]);
}

// Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes 0xAC 0x02,
// and values below 128 take one byte.
void PutVarint(std::vector<uint8_t>& out, uint64_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<uint8_t>(value | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<uint8_t>(value));
}

// Folds the sign into bit 0 so that small moves either way stay short: 0, -1, 1, -3 become 0, 1,
// 2, 5. The right shift gives all ones for a negative value, which flips the remaining bits.
void PutSigned(std::vector<uint8_t>& out, int64_t value) {
    PutVarint(out, (static_cast<uint64_t>(value) << 1) ^ static_cast<uint64_t>(value >> 63));
}

void PutU32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Reads forward through the bytes; any read past the end marks the reader short.
struct Reader {
    const uint8_t* at;
    const uint8_t* end;
    // Both flags stay set once raised, so a caller may read several fields and check once
    // afterwards.
    bool shortOfBytes = false;
    bool overlong = false;

    // Past the end it gives 0 and does not advance. A 0 has no continuation bit, so a varint cut
    // off there ends too.
    uint8_t Byte() {
        if (at == end) {
            shortOfBytes = true;
            return 0;
        }
        return *at++;
    }
    uint32_t U32() {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) value |= uint32_t{Byte()} << (8 * i);
        return value;
    }
    uint64_t Varint() {
        uint64_t value = 0;
        // At most ten bytes, shifts 0 to 63. The bytes 0xAC 0x02 give 44 + (2 << 7) = 300.
        for (int shift = 0; shift < 64; shift += 7) {
            const uint8_t b = Byte();
            value |= uint64_t{b & 0x7Fu} << shift;
            if ((b & 0x80) == 0 || shortOfBytes) return value;
        }
        // Ten bytes that all ask for another: no 64-bit value needs that many, and the limit keeps
        // the shift below 64.
        overlong = true;
        return 0;
    }
    int64_t Signed() {
        const uint64_t z = Varint();
        // Undoes PutSigned: 5 gives 2 ^ -1 = -3.
        return static_cast<int64_t>(z >> 1) ^ -static_cast<int64_t>(z & 1);
    }
};

bool Refuse(std::string& problem, const std::string& why) {
    problem = why;
    return false;
}
}  // namespace

// Compares with the last run only, so order is kept. Frames of 16, 16 and 17 ms with equal input
// make two runs, of 2 and 1, and a frameCount of 3. A time that varies by one millisecond starts a
// new run.
void Recording::Append(const RecordedFrame& frame) {
    if (!runs.empty() && runs.back().frame == frame) {
        ++runs.back().repeats;
    } else {
        runs.push_back({frame, 1});
    }
    ++frameCount;
}

std::vector<uint8_t> EncodeRecording(const Recording& recording) {
    std::vector<uint8_t> out(std::begin(kMagic), std::end(kMagic));
    out.push_back(static_cast<uint8_t>(kRecordingVersion));
    out.push_back(static_cast<uint8_t>(kRecordingVersion >> 8));
    out.push_back(static_cast<uint8_t>(recording.mode));
    out.push_back(static_cast<uint8_t>(recording.difficulty));
    out.push_back(recording.chosenDeal ? kChosenDealFlag : 0);
    PutU32(out, recording.seed);
    for (uint32_t place : recording.places) PutU32(out, place);
    PutU32(out, static_cast<uint32_t>(recording.frameCount));

    // Holds the run before, against which each run is written. It starts from the same default
    // frame as in DecodeRecording; the two must agree or every later mouse position shifts.
    RecordedFrame last;
    for (const FrameRun& run : recording.runs) {
        const KInputFrame& in = run.frame.input;
        const bool mouse = in.mouseX != last.input.mouseX || in.mouseY != last.input.mouseY;
        const bool buttons = ButtonsOf(in) != ButtonsOf(last.input);
        const bool ms = run.frame.milliseconds != last.milliseconds;
        // A run that changes only the time, to 17 ms, for 3 frames is the bytes 4, 17, 3. The
        // fields must follow in the order the decoder reads them.
        out.push_back(static_cast<uint8_t>((mouse ? kMouseChanged : 0) | (buttons ? kButtonsChanged : 0) |
                                           (ms ? kMillisecondsChanged : 0)));
        if (mouse) {
            // Widened to 64 bits before subtracting, so the difference of two ints cannot
            // overflow.
            PutSigned(out, int64_t{in.mouseX} - last.input.mouseX);
            PutSigned(out, int64_t{in.mouseY} - last.input.mouseY);
        }
        // The whole state, not a difference, unlike the mouse.
        if (buttons) PutVarint(out, ButtonsOf(in));
        if (ms) PutVarint(out, run.frame.milliseconds);
        PutVarint(out, run.repeats);
        last = run.frame;
    }
    return out;
}

// On false, recording may already hold the header and some runs, so the caller must not use it. On
// success problem is left as it was. A header declaring 0 frames with nothing after it is
// accepted.
bool DecodeRecording(const uint8_t* bytes, size_t size, Recording& recording, std::string& problem) {
    recording = Recording{};
    if (size > kMaxRecordingBytes) return Refuse(problem, "it is too large to be a recording");
    if (size < sizeof kMagic || std::memcmp(bytes, kMagic, sizeof kMagic) != 0)
        return Refuse(problem, "it is not a recording of this game");
    // With the whole header known to be there, its fields can be read without checking
    // shortOfBytes.
    if (size < kHeaderBytes) return Refuse(problem, "it is cut short");
    Reader in{bytes + sizeof kMagic, bytes + size};
    const uint16_t version = static_cast<uint16_t>(in.Byte() | (in.Byte() << 8));
    if (version != kRecordingVersion)
        return Refuse(problem, "it was written in format version " + std::to_string(version) +
                                   "; this game reads version " + std::to_string(kRecordingVersion));
    const uint8_t mode = in.Byte();
    const uint8_t difficulty = in.Byte();
    const uint8_t flags = in.Byte();
    if (mode >= kGameModeCount) return Refuse(problem, "its game mode " + std::to_string(mode) + " does not exist");
    if (difficulty >= kDifficultyCount)
        return Refuse(problem, "its difficulty " + std::to_string(difficulty) + " does not exist");
    // An unknown flag could change what the recording means, so it is refused, not ignored.
    if ((flags & ~kChosenDealFlag) != 0) return Refuse(problem, "it has flags this game does not know");
    recording.mode = static_cast<GameMode>(mode);
    recording.difficulty = difficulty;
    recording.chosenDeal = (flags & kChosenDealFlag) != 0;
    recording.seed = in.U32();
    for (uint32_t& place : recording.places) place = in.U32();
    const uint32_t declaredFrames = in.U32();
    if (declaredFrames > kMaxFrames) return Refuse(problem, "it claims more frames than any game has");

    RecordedFrame frame;
    int64_t mouseX = 0;
    int64_t mouseY = 0;
    // Tested only between runs, so a file cut off inside a run shows up as shortOfBytes instead.
    while (in.at != in.end) {
        const uint8_t changed = in.Byte();
        if ((changed & ~kAllChanges) != 0) return Refuse(problem, "its frames are damaged");
        if (changed & kMouseChanged) {
            // Each move is checked before it is added, so no sum can overflow.
            const int64_t dx = in.Signed();
            const int64_t dy = in.Signed();
            // Positions stay within kMouseLimit either way, so the longest valid move, from one
            // edge to the other, is twice that.
            if (dx < -2 * kMouseLimit || dx > 2 * kMouseLimit || dy < -2 * kMouseLimit || dy > 2 * kMouseLimit)
                return Refuse(problem, "its mouse runs off the screen");
            mouseX += dx;
            mouseY += dy;
            if (mouseX < -kMouseLimit || mouseX > kMouseLimit || mouseY < -kMouseLimit || mouseY > kMouseLimit)
                return Refuse(problem, "its mouse runs off the screen");
            frame.input.mouseX = static_cast<int>(mouseX);
            frame.input.mouseY = static_cast<int>(mouseY);
        }
        if (changed & kButtonsChanged) {
            const uint64_t buttons = in.Varint();
            if ((buttons & ~kAllButtons) != 0) return Refuse(problem, "it holds keys this game does not know");
            SetButtons(frame.input, buttons);
        }
        if (changed & kMillisecondsChanged) {
            const uint64_t ms = in.Varint();
            if (ms > UINT32_MAX) return Refuse(problem, "its frames are damaged");
            frame.milliseconds = static_cast<uint32_t>(ms);
        }
        const uint64_t repeats = in.Varint();
        // One check after the run's last field covers all its reads, and it comes before the run
        // is kept.
        if (in.shortOfBytes) return Refuse(problem, "it is cut short");
        if (in.overlong || repeats == 0) return Refuse(problem, "its frames are damaged");
        // frameCount is kept at or below declaredFrames, so the subtraction cannot wrap. With 10
        // declared and 7 read, a run of 4 is refused. The bound also makes the cast to 32 bits
        // below lossless.
        if (repeats > declaredFrames - recording.frameCount)
            return Refuse(problem, "it holds more frames than its header says");
        recording.runs.push_back({frame, static_cast<uint32_t>(repeats)});
        recording.frameCount += repeats;
    }
    // Catches a file that ends neatly between two runs, which the reader cannot notice.
    if (recording.frameCount != declaredFrames) return Refuse(problem, "it is cut short");
    return true;
}
