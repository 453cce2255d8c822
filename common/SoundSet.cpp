// The game's eight sounds.
#include "common/SoundSet.h"

#include "kit/KSample.h"
#include "kit/KSystem.h"
#include "common/DataFiles.h"
#include "common/Prefs.h"

// Holds one sample per SoundId, the id's number being the index into both this table and
// DataFiles::kSounds, so the three must keep the same order. LoadSoundSet fills the table,
// FreeSoundSet empties it, and plays in between take their loudness from Prefs::volume at that
// moment.
KSample* soundSet[kSoundCount] = {};

namespace {
int VolumeFor(SoundLevel level) {
    switch (level) {
        case SoundLevel::Double: return 2 * Prefs::volume;
        case SoundLevel::Full: return Prefs::volume;
        // Whole-number division drops the remainder: a volume of 75 gives 37 here and 18 for a
        // quarter.
        case SoundLevel::Half: return Prefs::volume / 2;
        case SoundLevel::Quarter: return Prefs::volume / 4;
    }
    return Prefs::volume;
}
}  // namespace

const char* SoundFileName(SoundId id) { return DataFiles::kSounds[static_cast<int>(id)]; }

void LoadSoundSet() {
    for (int i = 0; i < kSoundCount; ++i) {
        soundSet[i] = new KSample();
        soundSet[i]->Load(KSystem::MakePath(DataFiles::kSounds[i]), false);
    }
}

void FreeSoundSet() {
    for (KSample*& sample : soundSet) {
        delete sample;
        // Null again, so a later PlaySound does nothing and a second free is harmless.
        sample = nullptr;
    }
}

void PlaySound(SoundId id, SoundLevel level) {
    KSample* sample = soundSet[static_cast<int>(id)];
    if (!sample) return;
    sample->Play();
    sample->SetVolume(VolumeFor(level));
}

bool IsSoundPlaying(SoundId id) {
    KSample* sample = soundSet[static_cast<int>(id)];
    return sample && sample->IsPlaying();
}
