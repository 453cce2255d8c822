// How this run's games are dealt, recorded and replayed: a deal chosen by number or
// by the date, the first game written to a recording, a recording played back
// through the same rules, and the line that ends a recorded or replayed game.
#pragma once

#include <cstdint>
#include <string>

#include "common/PlayState.h"
#include "play/Recording.h"

// --- Chosen before the first game (the command line) ---------------------------------
// Every game of the run starts with this seed, and none takes a place in the tables.
void ChooseDeal(uint32_t seed);
// The date's deal, the same for every player that day: YYYYMMDD of the UTC date.
uint32_t DailySeed();
// The first game of the run is written to path when it ends.
void RecordFirstGame(const std::string& path);
// The next game plays the recording back with no input from the player (Escape leaves);
// fast, neither it nor the frames' presents keep any pace.
void ReplayRecording(const Recording& recording, bool fast);
// How the last replay ended: at the end of its recording; left by its viewer (Escape
// or the window's close); or short of its end, which only rules that no longer play
// the recording as they did can bring about.
enum class ReplayEnd { Whole, Left, FellShort };
ReplayEnd LastReplayEnd();
bool ReplayPlayedWhole();  // LastReplayEnd() is Whole
void ResetPlayback();      // ordinary games again, nothing recorded or replayed

// --- Called by the play loop ----------------------------------------------------------
// At the start of a game: sets how it is ranked and returns its seed.
uint32_t PrepareGamePlayback(GameMode mode);
// Before the game's first deal: from here the game's time and input are held per frame.
void StartPlayFrames();
// At the top of every play frame and pause frame; false when a replay has no frame
// left or its viewer left it (the loops end as on a close).
bool BeginPlayFrame();
// After the loop: writes the recording or ends the replay, printing the game's line.
void EndGamePlayback();

// --- What a game ends with -------------------------------------------------------------
// A checksum of the board in play: every cell's gem, mark and whether it holds one.
uint32_t BoardChecksum();
// "mode one-minute, difficulty 1, score 120, board 0123abcd" for the game in progress.
std::string GameSummaryLine();
// The last line a recorded or replayed game printed.
const std::string& LastGameSummary();
// The board the seed deals at Prefs::difficulty, as rows of gem kinds.
std::string DealtBoardText(uint32_t seed);
