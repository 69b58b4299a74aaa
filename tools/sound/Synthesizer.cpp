/*
 * Renders a SoundRecipe into float samples between -1 and 1. render mixes the voices into one
 * buffer of doubles through addVoice, lets applyEcho lengthen it and add the repeats, then folds
 * or cuts it to length and scales it to the wanted peak. The order matters: the echo must exist
 * before a loop is folded, so that its tail also reaches the start, and the peak is measured only
 * once nothing more is added.
 */
#include "tools/sound/Synthesizer.h"

#include <algorithm>
#include <cmath>

namespace sound {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A linear congruential generator, so the same seed gives the same noise on every render.
class Noise {
public:
    explicit Noise(unsigned seed) : state_(seed * 2654435761u + 12345u) {}
    double next() {
        state_ = state_ * 1103515245u + 12345u;
        // Skips the lowest nine bits, which repeat quickly in such a generator, and maps the next
        // sixteen, 0 to 65535, onto -1 to 1.
        return ((state_ >> 9) & 0xFFFF) / 32767.5 - 1.0;
    }

private:
    unsigned state_;
};

// Phase is counted in cycles, not radians.
double oscillator(Voice::Wave wave, double phase, double duty) {
    double frac = phase - std::floor(phase);
    switch (wave) {
        case Voice::Wave::Sine:
            return std::sin(2 * kPi * frac);
        case Voice::Wave::Triangle:
            return frac < 0.5 ? 4 * frac - 1 : 3 - 4 * frac;
        case Voice::Wave::Square:
            return frac < duty ? 0.7 : -0.7;
        case Voice::Wave::Saw:
            return 2 * frac - 1;
        // The upper partials use the whole phase instead of frac, because their factors are not
        // whole numbers and would jump each time frac wraps.
        case Voice::Wave::Bell: {
            // Inharmonic partials of a small bell; the upper ones fade faster (see envelope).
            return std::sin(2 * kPi * frac) * 0.6 + std::sin(2 * kPi * phase * 2.76) * 0.25 +
                   std::sin(2 * kPi * phase * 5.4) * 0.1 + std::sin(2 * kPi * phase * 8.93) * 0.05;
        }
        case Voice::Wave::Noise:
            break;
    }
    return 0;
}

// Attack, decay and release multiply, so they may overlap in a short voice. With dur 0.1 and
// release 0.01, the release factor at t = 0.095 is 0.5.
double envelope(const Voice& v, double t) {
    double level = v.attack > 0 ? std::min(1.0, t / v.attack) : 1.0;
    if (v.decay > 0 && t > v.attack)
        level *= std::exp(-(t - v.attack) / v.decay);
    double untilEnd = v.dur - t;
    if (v.release > 0 && untilEnd < v.release)
        level *= std::max(0.0, untilEnd / v.release);
    return level;
}

}  // namespace

void Synthesizer::addVoice(const Voice& v, std::vector<double>& out) {
    size_t start = static_cast<size_t>(std::lround(v.at * kSampleRate));
    size_t count = static_cast<size_t>(std::lround(v.dur * kSampleRate));
    // The buffer only grows, so voices may come in any order and overlap.
    if (out.size() < start + count)
        out.resize(start + count, 0.0);
    Noise noise(v.seed);
    double phase = 0, low = 0, highState = 0;
    double ratio = v.freqEnd / v.freqStart;
    double lowRatio = v.lowStart > 0 ? v.lowEnd / v.lowStart : 1;
    for (size_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double progress = count > 1 ? static_cast<double>(i) / (count - 1) : 0;
        // Equal times cover equal musical intervals: a glide from 440 to 880 Hz is at about 622 Hz
        // halfway.
        double freq = v.freqStart * std::pow(ratio, progress);
        if (v.vibRate > 0)
            freq *= std::pow(2.0, v.vibDepth / 12.0 * std::sin(2 * kPi * v.vibRate * t));
        // Adding up small steps keeps the wave continuous while the frequency changes.
        phase += freq / kSampleRate;
        double x = v.wave == Voice::Wave::Noise ? noise.next() : oscillator(v.wave, phase, v.duty);
        if (v.lowStart > 0) {
            double cutoff = v.lowStart * std::pow(lowRatio, progress);
            low += (1 - std::exp(-2 * kPi * cutoff / kSampleRate)) * (x - low);
            x = low;
        }
        if (v.high > 0) {
            // Tracks the slow part of the signal with a one-pole low-pass; subtracting it leaves
            // the highs.
            highState += (1 - std::exp(-2 * kPi * v.high / kSampleRate)) * (x - highState);
            x -= highState;
        }
        double env = envelope(v, t);
        // Bells: the brightness fades faster than the body.
        if (v.wave == Voice::Wave::Bell)
            x *= 0.75 + 0.25 * std::exp(-t / 0.08);
        out[start + i] += x * env * v.gain;
    }
}

void Synthesizer::applyEcho(const SoundRecipe& r, std::vector<double>& out) {
    if (r.echoDelay <= 0 || r.echoMix <= 0)
        return;
    size_t delay = static_cast<size_t>(r.echoDelay * kSampleRate);
    // Room for the repeats to die away below about -50 dB.
    double repeats = r.echoFeedback > 0 ? std::log(0.003) / std::log(r.echoFeedback) : 1;
    // A feedback of 0.5 needs log(0.003) / log(0.5), about 8.4 repeats; twelve is the most that
    // room is made for.
    out.resize(out.size() + static_cast<size_t>(delay * std::min(repeats, 12.0)), 0.0);
    std::vector<double> wet(out.size(), 0.0);
    for (size_t i = delay; i < out.size(); ++i)
        wet[i] = out[i - delay] + wet[i - delay] * r.echoFeedback;
    for (size_t i = 0; i < out.size(); ++i)
        out[i] += wet[i] * r.echoMix;
}

std::vector<float> Synthesizer::render(const SoundRecipe& recipe) {
    std::vector<double> mix;
    for (const Voice& v : recipe.voices)
        addVoice(v, mix);
    applyEcho(recipe, mix);
    size_t length =
        recipe.length > 0 ? static_cast<size_t>(std::lround(recipe.length * kSampleRate)) : mix.size();
    // In a loop of 4 s, a sample at 4.5 s is added at 0.5 s; the modulo also wraps tails longer
    // than the loop.
    if (recipe.loop && length > 0) {
        // Whatever rings past the loop's end is heard again at its start.
        for (size_t i = length; i < mix.size(); ++i)
            mix[i % length] += mix[i];
    }
    mix.resize(length, 0.0);
    double peak = 0;
    for (double s : mix)
        peak = std::max(peak, std::fabs(s));
    // A silent mix has no peak to divide by and stays silent.
    double gain = peak > 0 ? recipe.peak / peak : 0;
    std::vector<float> out(mix.size());
    // 5 ms at most, or a quarter of a very short sound. The fade-in takes a quarter of this
    // length.
    size_t fade = std::min<size_t>(mix.size() / 4, kSampleRate / 200);
    for (size_t i = 0; i < mix.size(); ++i) {
        double s = mix[i] * gain;
        // Loops get no fades, as these would be heard as a dip at every repeat.
        if (!recipe.loop) {
            // Tiny fades at both ends, so no sound starts or stops with a click.
            if (i < fade / 4)
                s *= static_cast<double>(i) / (fade / 4);
            if (i + fade >= mix.size())
                s *= static_cast<double>(mix.size() - 1 - i) / fade;
        }
        out[i] = static_cast<float>(std::clamp(s, -1.0, 1.0));
    }
    return out;
}

}  // namespace sound
