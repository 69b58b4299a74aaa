// Converts a WAV file of the synthesiser into Ogg Vorbis for SDL_mixer.
//   ogg_encode <in.wav> <out.ogg>
#include <cstdio>

#include "tools/sound/VorbisEncoder.h"
#include "tools/sound/WavFile.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: ogg_encode <in.wav> <out.ogg>\n");
        return 2;
    }
    std::vector<float> samples;
    int rate = 0;
    if (!sound::WavFile::read(argv[1], samples, rate)) {
        std::fprintf(stderr, "ogg_encode: %s is no 16-bit mono WAV\n", argv[1]);
        return 1;
    }
    std::string error;
    if (!sound::VorbisEncoder::encode(samples, rate, 0.4, argv[2], error)) {
        std::fprintf(stderr, "ogg_encode: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
