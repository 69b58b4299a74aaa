// Build-time synthesiser: renders one recipe of assets-src/sounds.txt to a WAV file.
//   gen_sound <sounds.txt> <recipe name> <out.wav>
#include <cstdio>

#include "tools/sound/SoundRecipeBook.h"
#include "tools/sound/Synthesizer.h"
#include "tools/sound/WavFile.h"

// Runs load, find, render and write in order and stops at the first failure. The exit code is 2
// for a wrong argument count and 1 for a failing step.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: gen_sound <sounds.txt> <recipe name> <out.wav>\n");
        return 2;
    }
    sound::SoundRecipeBook book;
    std::string error;
    if (!book.load(argv[1], error)) {
        std::fprintf(stderr, "gen_sound: %s\n", error.c_str());
        return 1;
    }
    const sound::SoundRecipe* recipe = book.find(argv[2]);
    if (!recipe) {
        std::fprintf(stderr, "gen_sound: no sound '%s' in %s\n", argv[2], argv[1]);
        return 1;
    }
    std::vector<float> samples = sound::Synthesizer::render(*recipe);
    // An empty render counts as a failure, and || then skips the write, so no WAV without samples
    // is produced.
    if (samples.empty() || !sound::WavFile::write(argv[3], samples, sound::Synthesizer::kSampleRate)) {
        std::fprintf(stderr, "gen_sound: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
