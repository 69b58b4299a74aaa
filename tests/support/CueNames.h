/*
 * Maps each sound cue to a fixed string, so that tests can compare recorded cues as readable text.
 */
#pragma once

#include "bottom/SoundCue.h"

// The HUD's name of a cue, so that recording HUDs list cues as the HUD names them.
inline const char* cueName(SoundCue cue) {
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a cue added without a name here.
    switch (cue) {
        case SoundCue::ShotNotRemove: return "musicShotNotRemove";
        case SoundCue::BubbleRemove: return "musicBubbleRemove";
        case SoundCue::RockRemove: return "musicRockRemove";
        case SoundCue::LightBubbleSpark: return "musicLightBubbleSpark";
        case SoundCue::BlackHoleBlast: return "musicBlackHoleBlast";
        case SoundCue::GemBreak: return "musicGemBreak";
        case SoundCue::BombExplode: return "musicBombExplode";
        case SoundCue::FlameBubble: return "musicFlameBubble";
        case SoundCue::Complete: return "musicComplete";
        case SoundCue::FireEndBubbleSpark: return "musicFireEndBubbleSpark";
        case SoundCue::ShotLaveBubble: return "musicShotLaveBubble";
        case SoundCue::CollodeBucket: return "musicCollodeBucket";
        case SoundCue::BubbleHitWall: return "musicBubbleHitWall";
        case SoundCue::SwitchBubble: return "musicSwitchBubble";
        case SoundCue::BubbleDownToBucket: return "musicBubbleDownToBucket";
        case SoundCue::CollideMao: return "musicCollideMao";
        case SoundCue::StarBegin: return "musicStarBegin";
    }
    // Reached only by a value that matches no case. The result is therefore never null, and being
    // a literal it needs no freeing.
    return "?";
}
