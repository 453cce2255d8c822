// A recorded game: its seed, how it was ranked and the input of every frame the
// rules read, in a small file of the game's own.
//
// The file, all numbers little-endian:
//   "ZREC"                      magic
//   u16 version                 kRecordingVersion
//   u8 mode, u8 difficulty      GameMode 0..3, Difficulty 0..2
//   u8 flags                    bit 0: a chosen deal (ranked nowhere); no others
//   u32 seed
//   u32 places[3]               the scores of the three places it was ranked against
//   u32 frames                  how many frames follow
// then runs until the end of the file, each:
//   u8 changed                  bit 0 mouse, bit 1 buttons and keys, bit 2 milliseconds
//   [varint zigzag dx, dy]      the mouse's move since the run before
//   [varint buttons]            bit 0 the left button, bit i + 1 kRecordedKeys[i]
//   [varint milliseconds]       the time the clock counted in the frame
//   varint repeats              1 or more frames alike
// The first run starts from the mouse at (0, 0), nothing held and 0 milliseconds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kit/KControls.h"
#include "common/PlayState.h"

constexpr uint16_t kRecordingVersion = 1;
constexpr int kRankedPlaces = 3;

// The keys the play screen reads (board/PlayKeys.h): new game, pause, Escape, the
// name entry, the hint and the board's cursor. Keys are added at the end: a
// recording made before still reads the same.
inline constexpr uint8_t kRecordedKeys[] = {
    KKey::F1,   KKey::P,  KKey::Escape, KKey::Space, KKey::Return, KKey::Backspace, KKey::A, KKey::B,
    KKey::C,    KKey::D,  KKey::E,      KKey::F,     KKey::G,      KKey::H,         KKey::I, KKey::J,
    KKey::K,    KKey::L,  KKey::M,      KKey::N,     KKey::O,      KKey::Q,         KKey::R, KKey::S,
    KKey::T,    KKey::U,  KKey::V,      KKey::W,     KKey::X,      KKey::Y,         KKey::Z, KKey::Left,
    KKey::Up,   KKey::Down, KKey::Right,
};
constexpr int kRecordedKeyCount = sizeof kRecordedKeys;
static_assert(kRecordedKeyCount < 64, "the button and the keys share one 64-bit field");

// One frame's input and the time its clock counted.
struct RecordedFrame {
    KInputFrame input;
    uint32_t milliseconds = 0;
    bool operator==(const RecordedFrame&) const = default;
};

// Equal frames one after another.
struct FrameRun {
    RecordedFrame frame;
    uint32_t repeats = 0;
};

struct Recording {
    GameMode mode = GameMode::OneMinute;
    int32_t difficulty = 0;
    bool chosenDeal = false;
    uint32_t seed = 0;
    uint32_t places[kRankedPlaces] = {};
    std::vector<FrameRun> runs;
    uint64_t frameCount = 0;  // the sum of the runs' repeats

    void Append(const RecordedFrame& frame);  // one more frame, run-length coded
};

// A recording larger than this is no recording of the game's.
constexpr size_t kMaxRecordingBytes = 64u << 20;

std::vector<uint8_t> EncodeRecording(const Recording& recording);
// False, with the reason in problem (for the player), for anything that is not a
// whole recording of this version: the header, every run and the frame count.
bool DecodeRecording(const uint8_t* bytes, size_t size, Recording& recording, std::string& problem);
