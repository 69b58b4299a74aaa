#pragma once

// The sound cues the HUD offers the board, the rules and the bottom field, one per event that
// makes a sound. Each stands for the HUD's cue of the same name with "music" before it
// (BubbleRemove: musicBubbleRemove); the HUD knows which effect, and which analytics event, each
// one plays.
enum class SoundCue {
    ShotNotRemove,       // a shot that clears nothing
    BubbleRemove,        // pop of a normal or air bubble
    RockRemove,          // pop of a stone
    LightBubbleSpark,    // pop of a lightning bubble
    BlackHoleBlast,      // pop of a black hole
    GemBreak,            // pop of a gem centre
    BombExplode,         // a bomb's burst
    FlameBubble,         // a fireball's burst
    Complete,            // the completion sequence starts
    FireEndBubbleSpark,  // the completion sequence drops the board
    ShotLaveBubble,      // one bonus throw
    CollodeBucket,       // bucket contacts of one step
    BubbleHitWall,       // wall contacts of one step
    SwitchBubble,        // the ready bubbles swap
    BubbleDownToBucket,  // a ball in a tube
    CollideMao,          // a bubble hits a fuzzball
    StarBegin,           // a star animation starts
};
