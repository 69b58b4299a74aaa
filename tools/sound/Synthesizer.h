#pragma once

#include <vector>

#include "tools/sound/SoundRecipe.h"

namespace sound {

// Renders a recipe to mono samples in [-1, 1].
class Synthesizer {
public:
    static constexpr int kSampleRate = 44100;
    static std::vector<float> render(const SoundRecipe& recipe);

private:
    static void addVoice(const Voice& v, std::vector<double>& out);
    static void applyEcho(const SoundRecipe& recipe, std::vector<double>& out);
};

}  // namespace sound
