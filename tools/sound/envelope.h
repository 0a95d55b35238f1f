// Envelopes as pure functions of time (seconds since the note began), so a note renders the
// same wherever it is placed.
#pragma once

namespace velkan::sound {

struct Adsr {
    float attack;  // seconds from 0 to 1
    float decay;   // seconds from 1 down to the sustain level
    float sustain; // level while held
    float release; // seconds from the level at release down to 0
};

// Level of a note held for `held` seconds, at time t; 0 after the release has run out.
float AdsrLevel(const Adsr& env, float t, float held);
// Seconds the note sounds in all: held plus release.
float AdsrLength(const Adsr& env, float held);

// e^(-t / tau).
float ExpDecay(float t, float tau);
// Linear rise over `attack`, then exponential decay with time constant `tau`.
float AttackDecay(float t, float attack, float tau);
// From `from` to `to` over `duration` on an exponential (pitch-like) path; held afterwards.
float ExpSweep(float t, float duration, float from, float to);
// The same on a straight line.
float LinearSweep(float t, float duration, float from, float to);
// Fades in over `in` seconds and out over the last `out` seconds of `length`.
float Fade(float t, float length, float in, float out);

} // namespace velkan::sound
