// The game's eight sounds and the one rule of every play: start the sample, then
// set its volume from Prefs::volume.
#pragma once

class KSample;

enum class SoundId { Click, Good, Exchange, Hint, NoHint, Thunder, Bomb, LifeUp };
constexpr int kSoundCount = 8;

// How loud a play is, relative to Prefs::volume.
enum class SoundLevel { Double, Full, Half, Quarter };

extern KSample* soundSet[kSoundCount];

void LoadSoundSet();  // every sample, in SoundId order
void FreeSoundSet();
void PlaySound(SoundId id, SoundLevel level);
bool IsSoundPlaying(SoundId id);
const char* SoundFileName(SoundId id);  // its name in DataFiles::kSounds
