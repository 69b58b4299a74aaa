#pragma once

#include <string>
#include <vector>

namespace sound {

// One voice of a sound: a single tone, a noise burst, or (after expansion of a notes line) one
// note of a tune. Times are in seconds, frequencies in Hz.
struct Voice {
    enum class Wave { Sine, Triangle, Square, Saw, Noise, Bell };
    Wave wave = Wave::Sine;
    double at = 0, dur = 0.1;
    double freqStart = 440, freqEnd = 440;  // exponential glide over the voice
    double attack = 0.005;
    double decay = 0;       // time constant of the exponential fall; 0 holds the level
    double release = 0.01;  // linear fade at the voice's end
    double gain = 0.5;
    double vibRate = 0, vibDepth = 0;  // vibrato: rate in Hz, depth in semitones
    double lowStart = 0, lowEnd = 0;   // low-pass cut-off glide; 0 = no filter
    double high = 0;                   // high-pass cut-off; 0 = none
    double duty = 0.5;                 // square waves
    unsigned seed = 1;                 // noise
};

// A whole sound: its voices and the finishing touches.
struct SoundRecipe {
    std::string name;
    double length = 0;  // seconds; 0 = until the last voice ends (plus the echo's tail)
    bool loop = false;  // fold the tail onto the start so the sound loops seamlessly
    double peak = 0.8;  // normalised peak level
    double echoDelay = 0, echoFeedback = 0, echoMix = 0;
    std::vector<Voice> voices;
};

}  // namespace sound
