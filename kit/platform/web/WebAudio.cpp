// The game's sound output in a browser: the page's Web Audio context decodes each
// sample file once; each sample plays on its own channel (its id), so playing it
// again restarts it, as on the desktop's mixer. Browsers keep audio silent until
// the player's first click or key, which resumes the context. A context left running
// keeps the browser's audio service mixing silence, so it is suspended soon after
// the last sound ends and resumed by the next play.
#include "kit/platform/Platform.h"
#include "kit/platform/web/WebPlatform.h"

#include <emscripten.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int kMaxKitVolume = 100;

// The context at the frequency asked for: the one made early when it has that rate.
EM_JS(int, WebAudioOpen, (int frequency), {
    var early = Module['zirpAudio'];
    if (early && early.frequency === frequency) return 1;
    if (early) {
        document.removeEventListener('mousedown', early.resume, true);
        document.removeEventListener('keydown', early.resume, true);
        clearTimeout(early.rest);
        early.context.close();
        Module['zirpAudio'] = null;
    }
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    try {
        var context = new Context({sampleRate: frequency});
    } catch (e) {
        try {
            context = new Context();
        } catch (e2) {
            return 0;
        }
    }
    var audio = {context: context, frequency: frequency, samples: {}, playing: 0, rest: 0};
    // Resuming within the player's first click or key is what lets the page sound at
    // all; a context with nothing to play goes back to rest.
    audio.resume = function () {
        audio.wake();
        audio.restSoon();
    };
    audio.wake = function () {
        clearTimeout(audio.rest);
        audio.rest = 0;
        if (context.state === 'suspended') context.resume();
    };
    audio.restSoon = function () {
        if (audio.playing > 0 || audio.rest) return;
        audio.rest = setTimeout(function () {
            audio.rest = 0;
            if (audio.playing === 0 && context.state === 'running') context.suspend();
        }, 1000);
    };
    document.addEventListener('mousedown', audio.resume, true);
    document.addEventListener('keydown', audio.resume, true);
    Module['zirpAudio'] = audio;
    audio.restSoon();
    return 1;
});

EM_JS(void, WebAudioClose, (), {
    var audio = Module['zirpAudio'];
    if (!audio) return;
    document.removeEventListener('mousedown', audio.resume, true);
    document.removeEventListener('keydown', audio.resume, true);
    clearTimeout(audio.rest);
    audio.context.close();
    Module['zirpAudio'] = null;
});

// The file's bytes are copied out at once; decoding finishes in the background and
// a play asked for before then is silent.
EM_JS(void, WebAudioLoad, (int id, const unsigned char* bytes, int size, int looped), {
    var audio = Module['zirpAudio'];
    var sample = {buffer: null, looped: !!looped, source: null, gain: audio.context.createGain(), playing: false};
    sample.gain.connect(audio.context.destination);
    audio.samples[id] = sample;
    var copy = HEAPU8.slice(bytes, bytes + size).buffer;
    audio.context.decodeAudioData(copy, function (buffer) { sample.buffer = buffer; },
                                  function (e) { console.warn('zirp: a sound could not be decoded', e); });
});

EM_JS(void, WebAudioStop, (int id, int forget), {
    var audio = Module['zirpAudio'];
    var sample = audio && audio.samples[id];
    if (!sample) return;
    if (sample.source) {
        sample.source.onended = null;
        sample.source.stop();
        sample.source = null;
    }
    if (sample.playing) {
        sample.playing = false;
        --audio.playing;
        audio.restSoon();
    }
    if (forget) {
        sample.gain.disconnect();
        delete audio.samples[id];
    }
});

EM_JS(void, WebAudioPlay, (int id), {
    var audio = Module['zirpAudio'];
    var sample = audio && audio.samples[id];
    if (!sample || !sample.buffer) return;
    if (sample.source) {
        sample.source.onended = null;
        sample.source.stop();
    }
    audio.wake();
    var source = audio.context.createBufferSource();
    source.buffer = sample.buffer;
    source.loop = sample.looped;
    source.connect(sample.gain);
    source.onended = function () {
        if (sample.source === source) {
            sample.source = null;
            sample.playing = false;
            --audio.playing;
            audio.restSoon();
        }
    };
    sample.source = source;
    if (!sample.playing) ++audio.playing;
    sample.playing = true;
    source.start();
});

EM_JS(int, WebAudioIsPlaying, (int id), {
    var audio = Module['zirpAudio'];
    var sample = audio && audio.samples[id];
    return sample && sample.playing ? 1 : 0;
});

EM_JS(void, WebAudioSetVolume, (int id, double gain), {
    var audio = Module['zirpAudio'];
    var sample = audio && audio.samples[id];
    if (sample) sample.gain.gain.value = gain;
});

// Making the page's audio context holds the page up for most of a tenth of a second:
// it is made as the program starts, before the start-up form, at the rate the kit
// opens its output at, and AudioOpen takes it.
constexpr int kEarlyFrequency = 44100;
[[maybe_unused]] const bool contextMadeEarly = WebAudioOpen(kEarlyFrequency) != 0;

struct Output {
    bool open = false;
    // Freed entries stay as false, so an id is not reused before AudioClose clears the list: after
    // loading three samples and freeing 2, the next load gets 4.
    std::vector<bool> loaded;  // id = index + 1
};
Output output;

// Checks the range before indexing, so 0 (a failed load), -1 (a failed play) and freed ids are all
// turned away.
bool IsLoaded(int sample) {
    return output.open && sample > 0 && size_t(sample) <= output.loaded.size() && output.loaded[size_t(sample) - 1];
}

}  // namespace

namespace Platform {

void AudioPrepare(int) {}

// When already open, the call succeeds and keeps the existing context, whatever frequency is
// passed.
bool AudioOpen(int frequency) {
    if (output.open) return true;
    output.open = WebAudioOpen(frequency) != 0;
    return output.open;  // without Web Audio the game goes on silent
}

void AudioClose() {
    if (!output.open) return;
    WebAudioClose();
    output.loaded.clear();
    output.open = false;
}

// Returns 0 on failure. The id comes back before decoding has finished, so a sound the browser
// cannot decode still gets a valid id and simply stays silent.
int SampleLoad(const char* path, bool looped) {
    if (!output.open || !path) return 0;
    std::vector<uint8_t> bytes;
    if (!WebPlatform::ReadWholeFile(path, bytes) || bytes.empty()) return 0;
    output.loaded.push_back(true);
    int id = int(output.loaded.size());
    WebAudioLoad(id, bytes.data(), int(bytes.size()), looped ? 1 : 0);
    return id;
}

void SampleFree(int sample) {
    if (!IsLoaded(sample)) return;
    WebAudioStop(sample, 1);
    output.loaded[size_t(sample) - 1] = false;
}

// The sample's id doubles as its channel. It is returned even if the sound is still being decoded
// and nothing starts.
int SamplePlay(int sample) {
    if (!IsLoaded(sample)) return -1;
    WebAudioPlay(sample);
    return sample;
}

bool ChannelIsPlaying(int channel) { return IsLoaded(channel) && WebAudioIsPlaying(channel) != 0; }

void ChannelSetVolume(int channel, int volume) {
    if (!IsLoaded(channel)) return;
    // The gain node takes a factor, so volume 50 becomes 0.5 and values outside 0 to 100 are
    // clamped first.
    WebAudioSetVolume(channel, std::clamp(volume, 0, kMaxKitVolume) / double(kMaxKitVolume));
}

}  // namespace Platform
