#pragma once

#include <string>
#include <vector>

namespace sound {

// Encodes mono samples into an Ogg Vorbis file with libvorbisenc, the encoder library that
// SDL_mixer's own Vorbis dependency already brings in (no extra tool needed).
class VorbisEncoder {
public:
    static bool encode(const std::vector<float>& samples, int sampleRate, double quality,
                       const std::string& file, std::string& error);
};

}  // namespace sound
