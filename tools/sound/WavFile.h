#pragma once

#include <string>
#include <vector>

namespace sound {

// 16-bit PCM mono WAV files, the hand-over format between the synthesiser and the encoders.
class WavFile {
public:
    static bool write(const std::string& file, const std::vector<float>& samples, int sampleRate);
    // Reads a 16-bit PCM mono file written by `write`; false on any other layout.
    static bool read(const std::string& file, std::vector<float>& samples, int& sampleRate);
};

}  // namespace sound
