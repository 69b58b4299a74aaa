#pragma once

#include <map>
#include <string>

#include "tools/sound/SoundRecipe.h"

namespace sound {

// Reads the sound recipes of assets-src/sounds.txt.
//
//   sound <name> [length=S] [loop=1] [peak=P] [echo=delay:feedback:mix]
//     tone  wave=sine|triangle|square|saw|bell at=S dur=S f=HZ[:HZ] attack=S decay=S
//           release=S gain=G vib=RATE:SEMITONES lp=HZ[:HZ] hp=HZ duty=D
//     noise (as tone, without f)
//     notes <tone keys> step=S legato=L : <token> <token> ...
//   end
//
// A notes line is a tune on a step grid: each token is one step; a note name (C4, F#5, Bb3;
// chords joined with '+') starts notes, '-' holds the previous notes one more step, '.' or
// 'r' is a rest. '#' starts a comment.
class SoundRecipeBook {
public:
    bool load(const std::string& file, std::string& error);
    bool parse(const std::string& text, std::string& error);
    const SoundRecipe* find(const std::string& name) const;
    const std::map<std::string, SoundRecipe>& recipes() const { return recipes_; }

    // Frequency of a note name such as "A4" (440 Hz), "C#5" or "Bb3"; false when malformed.
    static bool noteFrequency(const std::string& name, double& hz);

private:
    std::map<std::string, SoundRecipe> recipes_;
};

}  // namespace sound
