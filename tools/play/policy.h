// A simple player for the battle: it walks toward the nearest enemy (the shortest walk around
// towers), keeps a distance its card reaches from, faces the enemy and fires the equipped
// cards, dodges enemy bullets and enemies in reach, and rests to regain MP when it runs low.
// Each frame it tries every way to move (eight directions, with and without LShift, or
// standing) a few frames ahead and takes the best: clear of bullets, towers and touching
// enemies, at its distance from the enemy, facing it. It only reads the game state and
// decides the controls; its own choices draw from its own generator, never the game's.
#pragma once

#include <cstdint>

#include "game/input_record.h"
#include "play/navigation.h"

namespace velkan::play {

struct KeyUse {
    int heldFrames = 0;      // frames the key has been held in a row
    int framesSinceFire = 0; // frames of this hold since it last fired
};

struct Policy {
    std::uint32_t random = 1; // the policy's own generator
    WalkMap walks;            // walks from the player
    WalkMap toTarget;         // walks from the enemy aimed at
    int framesToReplan = 0;
    int target = -1;      // the enemy record aimed at this frame
    bool resting = false; // not firing until the MP is back
    KeyUse z;
    KeyUse x;
    int secondCardFrames = 0; // frames left of a use of the card on X
    int framesSinceSecondCard = 0;
    float lastMp = 0;
    float lastX = 0; // position a second ago, to notice being stuck
    float lastY = 0;
    int stuckCheck = 0;
    int wanderFrames = 0; // frames left of a random walk out of a stuck place
    int wanderFacing = 0;
};

// A fresh policy for a battle; `seed` feeds its own generator.
void StartPolicy(Policy& policy, std::uint32_t seed);

// This frame's controls for the current battle state, `previous` being last frame's record
// (its `now` values become `prev`).
InputRecord DecideInput(Policy& policy, const InputRecord& previous);

} // namespace velkan::play
