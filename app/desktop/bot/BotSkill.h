#pragma once

#include <string>

// How well the bot plays: how many aims it weighs for each shot, how far its hand strays from
// the aim it chose, and whether it thinks of swapping the two ready bubbles.
struct BotSkill {
    std::string name;
    int candidateAngles = 0;    // aims tried between the steepest left and right shots
    float aimNoiseDegrees = 0;  // the shot leaves within this many degrees either side of the aim
    bool considersSwap = false;
    bool usesProps = false;  // puts a bomb or rainbow from stock on the bubble when nothing pops

    // "beginner", "average" or "strong"; false for any other name.
    static bool byName(const std::string& name, BotSkill& out);
};
