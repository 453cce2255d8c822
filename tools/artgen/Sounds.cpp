// The eight sounds, made by synthesis: envelopes, filtered noise and short tone
// sequences. Each is brought to the same loudness and fades in and out so it
// starts and ends without a click.
#include <algorithm>
#include <cmath>

#include "common/SoundSet.h"
#include "tools/artgen/Art.h"
#include "tools/artgen/Files.h"

namespace {
// Every time in this namespace is in seconds and is turned into a sample index by multiplying by
// kRate, with size_t() dropping the fraction.
constexpr float kPi = 3.14159265f;
constexpr float kRate = float(kSampleRateHz);

std::vector<float> Silence(float seconds) { return std::vector<float>(size_t(seconds * kRate), 0.0f); }

// Unit() runs from 0 to 1, so this gives white noise from -1 to 1; a caller's fixed seed makes its
// sound the same on every run.
float Noise(Lcg& rng) { return rng.Unit() * 2.0f - 1.0f; }

// A plucked tone with a few partials, added into the buffer from time t0.
void AddTone(std::vector<float>& s, float t0, float freq, float seconds, float decay, float level,
             const std::vector<float>& partials, float attack = 0.004f, float vibratoHz = 0, float vibratoDepth = 0) {
    // Samples past the end of s are dropped, and the release with them, so callers keep t0 +
    // seconds within the buffer.
    size_t start = size_t(t0 * kRate), n = size_t(seconds * kRate);
    // a short release, so a tone cut before it has died away does not click
    const float releaseSeconds = std::min(0.008f, seconds * 0.5f);
    // One running phase per partial. Adding a step per sample keeps the wave continuous while
    // vibrato moves the frequency. Partials after the eighth are ignored.
    double phase[8] = {0};
    for (size_t i = 0; i < n && start + i < s.size(); ++i) {
        float t = i / kRate;
        float env = std::min(1.0f, t / attack) * std::exp(-t / decay);
        float left = seconds - t;
        // Half a cosine wave, going from 1 where the release begins through 0.5 midway to 0 at the
        // tone's end.
        if (left < releaseSeconds) env *= 0.5f - 0.5f * std::cos(kPi * left / releaseSeconds);
        float f = freq * (1.0f + vibratoDepth * std::sin(2 * kPi * vibratoHz * t));
        float v = 0;
        for (size_t k = 0; k < partials.size() && k < 8; ++k) {
            // Partial k sounds at k + 1 times the base frequency, sharpened by 0.07% per step, so
            // the partials drift slightly against each other.
            phase[k] += 2 * kPi * f * (k + 1) * (1.0f + 0.0007f * k) / kRate;
            v += partials[k] * float(std::sin(phase[k]));
        }
        s[start + i] += v * env * level;
    }
}

// Two-pole band-pass (constant peak gain), centre in Hz, q dimensionless.
struct BandPass {
    // The last two inputs and outputs are the filter's memory. Set() leaves them alone, so it can
    // be retuned between samples without a jump. The weight of x1 is zero in this form, hence no
    // b1.
    float b0 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    void Set(float centre, float q) {
        float w = 2 * kPi * centre / kRate, alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
        b0 = alpha / a0;
        b2 = -alpha / a0;
        a1 = -2 * std::cos(w) / a0;
        a2 = (1 - alpha) / a0;
    }
    float Step(float x) {
        float y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// One-pole smoother: each step moves y the fraction k of the way to the input. Until Set() is
// called k is 0 and the output stays 0.
struct LowPass {
    float k = 0, y = 0;
    void Set(float cutoff) { k = 1 - std::exp(-2 * kPi * cutoff / kRate); }
    float Step(float x) {
        y += k * (x - y);
        return y;
    }
};

// Brings the loudest 40 ms to one level, limits the peaks softly, fades both ends.
// Deep sounds get a small lift: the ear hears low notes quieter at equal energy.
void Finish(std::vector<float>& s, float fadeInSeconds = 0.002f, float fadeOutSeconds = 0.02f, float liftDb = 0) {
    // The window moves on by a quarter of its length, 10 ms, so a short burst is not split between
    // two measurements. A buffer shorter than one window is not measured and keeps a gain of 1.
    const size_t window = size_t(0.04f * kRate);
    double best = 0;
    for (size_t i = 0; i + window <= s.size(); i += window / 4) {
        double e = 0;
        for (size_t k = 0; k < window; ++k) e += double(s[i + k]) * s[i + k];
        best = std::max(best, e / window);
    }
    // best is a mean square, so its root is the RMS level, which is brought to 0.22. A lift of 2
    // dB multiplies the gain by about 1.26. Silence takes 1 to avoid dividing by zero.
    float gain = best > 0 ? float(0.22 / std::sqrt(best)) * std::pow(10.0f, liftDb / 20) : 1.0f;
    // Quiet samples pass almost in proportion, while no peak can exceed 0.95 / 1.1, about 0.86.
    for (float& x : s) x = std::tanh(x * gain * 1.1f) / 1.1f * 0.95f;
    size_t in = size_t(fadeInSeconds * kRate), out = size_t(fadeOutSeconds * kRate);
    for (size_t i = 0; i < in && i < s.size(); ++i) s[i] *= 0.5f - 0.5f * std::cos(kPi * i / in);
    for (size_t i = 0; i < out && i < s.size(); ++i) s[s.size() - 1 - i] *= 0.5f - 0.5f * std::cos(kPi * i / out);
    // Holds the ends at zero even when a fade is shorter than one sample. The buffer must not be
    // empty here.
    s.front() = 0;
    s.back() = 0;
}

std::vector<float> Click() {
    std::vector<float> s = Silence(0.06f);
    Lcg rng(11);
    BandPass bp;
    bp.Set(3500, 1.2f);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = i / kRate;
        s[i] = 0.6f * std::sin(2 * kPi * 1900 * t) * std::exp(-t / 0.006f) +
               0.8f * bp.Step(Noise(rng)) * std::exp(-t / 0.003f) +
               0.4f * std::sin(2 * kPi * 320 * t) * std::exp(-t / 0.012f);
    }
    // The noise dies away within a few milliseconds, so the default 2 ms fade-in would swallow
    // much of the attack.
    Finish(s, 0.0005f, 0.01f);
    return s;
}

std::vector<float> Good() {
    std::vector<float> s = Silence(0.75f);
    const float notes[] = {1318.5f, 1661.2f, 1975.5f};
    // Each note is shortened by its own start time, so all three end together at 0.75 s with their
    // releases inside the buffer.
    for (int i = 0; i < 3; ++i)
        AddTone(s, i * 0.065f, notes[i], 0.75f - i * 0.065f, 0.22f, 0.5f, {1, 0.35f, 0.12f, 0.05f});
    AddTone(s, 0.13f, 2637.0f, 0.5f, 0.15f, 0.15f, {1});
    Finish(s);
    return s;
}

std::vector<float> Exchange() {
    std::vector<float> s = Silence(0.28f);
    Lcg rng(23);
    BandPass bp;
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = i / kRate, u = t / 0.28f;
        // The centre climbs from 600 Hz towards 4200 Hz, slowly at first: halfway through it is
        // 1500 Hz.
        bp.Set(600 + 3600 * u * u, 2.0f);
        float env = std::pow(std::sin(kPi * u), 1.5f);
        // The phase is summed because the pitch glides; sin(2 * pi * f * t) with a changing f
        // would sweep too far.
        phase += 2 * kPi * (700 + 1900 * u) / kRate;
        s[i] = env * (bp.Step(Noise(rng)) * 1.6f + 0.12f * float(std::sin(phase)));
    }
    Finish(s);
    return s;
}

std::vector<float> Hint() {
    std::vector<float> s = Silence(0.6f);
    Lcg rng(37);
    for (int i = 0; i < 9; ++i) {
        // The random part, up to 500 Hz, is larger than the 260 Hz step, so the notes rise overall
        // but one may fall below its predecessor.
        float f = 2200 + i * 260 + rng.Unit() * 500;
        AddTone(s, i * 0.045f, f, 0.2f, 0.05f, 0.35f + 0.04f * i, {1, 0.25f}, 0.002f);
    }
    Finish(s);
    return s;
}

std::vector<float> NoHint() {
    std::vector<float> s = Silence(0.32f);
    LowPass lp;
    lp.Set(900);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = i / kRate;
        // Two half-sine pulses, 0 to 0.12 s and 0.16 to 0.30 s, with silence between them.
        float pulse = (t < 0.12f) ? std::sin(kPi * t / 0.12f)
                                  : (t > 0.16f && t < 0.30f ? std::sin(kPi * (t - 0.16f) / 0.14f) : 0);
        float saw = 2 * (t * 118 - std::floor(t * 118)) - 1;
        float sq = std::sin(2 * kPi * 59 * t) > 0 ? 0.5f : -0.5f;
        // The clamp keeps a rounding error just below zero from turning the root into NaN. Shaping
        // after the filter keeps its tail out of the gap.
        s[i] = lp.Step(saw + sq) * std::pow(std::max(0.0f, pulse), 0.5f);
    }
    Finish(s);
    return s;
}

std::vector<float> Thunder() {
    std::vector<float> s = Silence(1.6f);
    Lcg rng(41);
    LowPass rumble, rumble2, crackLp;
    rumble.Set(180);
    rumble2.Set(120);
    crackLp.Set(5000);
    float brown = 0, prevCrack = 0;
    // a few rolling bumps give the rumble its shape
    const float bumpAt[] = {0.05f, 0.32f, 0.6f, 0.95f}, bumpLevel[] = {1.0f, 0.8f, 0.55f, 0.35f};
    for (size_t i = 0; i < s.size(); ++i) {
        float t = i / kRate;
        float w = Noise(rng);
        // Summed noise favours low frequencies; the 0.995 leak stops the sum from wandering off.
        brown = brown * 0.995f + w * 0.1f;
        float roll = 0;
        for (int b = 0; b < 4; ++b) {
            float d = (t - bumpAt[b]) / 0.18f;
            roll += bumpLevel[b] * std::exp(-d * d);
        }
        // Two low-passes in series cut the highs more steeply than one, and the 0.35 keeps some
        // rumble between the bumps.
        float low = rumble2.Step(rumble.Step(brown)) * 6.0f * (0.35f + roll) * std::exp(-t / 0.9f);
        float c = crackLp.Step(w);
        // The difference of neighbouring samples removes the lows, leaving a sharp crack that
        // fades with a 25 ms time constant.
        float crack = (c - prevCrack) * 2.5f * std::exp(-t / 0.025f);
        prevCrack = c;
        s[i] = low + crack;
    }
    Finish(s, 0.001f, 0.15f, 2.0f);
    return s;
}

std::vector<float> Bomb() {
    std::vector<float> s = Silence(1.0f);
    Lcg rng(53);
    LowPass lp;
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = i / kRate;
        // The pitch drops from 158 Hz towards 38 Hz and is near 82 Hz after 0.1 s.
        float f = 38 + 120 * std::exp(-t / 0.1f);
        phase += 2 * kPi * f / kRate;
        lp.Set(200 + 2500 * std::exp(-t / 0.05f));
        float body = float(std::sin(phase)) * std::exp(-t / 0.32f);
        float debris = lp.Step(Noise(rng)) * 1.8f * std::exp(-t / 0.12f);
        // Saturation thickens the blast and holds it within -1 to 1 before Finish() sets the
        // level.
        s[i] = std::tanh(1.8f * (body + debris));
    }
    Finish(s, 0.001f, 0.12f, 2.5f);
    return s;
}

std::vector<float> LifeUp() {
    std::vector<float> s = Silence(1.0f);
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    const std::vector<float> brass = {1, 0.6f, 0.45f, 0.3f, 0.18f, 0.1f};
    // Notes start 0.1 s apart but last 0.16 s, so they overlap. Each is still at about a quarter
    // of its level when cut, which is why the release in AddTone() matters.
    for (int i = 0; i < 3; ++i) AddTone(s, i * 0.1f, notes[i], 0.16f, 0.12f, 0.4f, brass, 0.012f);
    // The final note is held to the end of the buffer, with a vibrato of 0.6%, about 6 Hz either
    // way, 5.5 times a second.
    AddTone(s, 0.3f, notes[3], 0.7f, 0.35f, 0.45f, brass, 0.015f, 5.5f, 0.006f);
    AddTone(s, 0.3f, notes[1] * 2, 0.7f, 0.3f, 0.12f, {1, 0.3f}, 0.02f);
    Finish(s, 0.002f, 0.08f);
    return s;
}
}  // namespace

std::vector<std::vector<float>> MakeSounds() {
    // Slots are indexed by SoundId, so an id with no assignment below would keep an empty buffer.
    // The generators share no state, so their order is free.
    std::vector<std::vector<float>> sounds(kSoundCount);
    sounds[int(SoundId::Click)] = Click();
    sounds[int(SoundId::Good)] = Good();
    sounds[int(SoundId::Exchange)] = Exchange();
    sounds[int(SoundId::Hint)] = Hint();
    sounds[int(SoundId::NoHint)] = NoHint();
    sounds[int(SoundId::Thunder)] = Thunder();
    sounds[int(SoundId::Bomb)] = Bomb();
    sounds[int(SoundId::LifeUp)] = LifeUp();
    return sounds;
}
