// Room and echo for the music: a stereo comb and all-pass reverberator and a tempo-synced
// ping-pong delay. Both are linear and time-invariant, so a repeated passage gets the same
// reverberation each time once the earlier tail has died away.
#pragma once

#include "sound/signal.h"

namespace velkan::sound {

struct ReverbSettings {
    float roomSize = 0.8f; // comb feedback scale, 0..1: longer tails when larger
    float damping = 0.4f;  // high-frequency loss per pass, 0..1
};

// The wet signal (reverberation only) of `input`, the same length.
Stereo Reverberate(const Stereo& input, const ReverbSettings& settings);

// The echoes of `input` alone, the same length: left and right alternate every
// `delaySeconds`, each echo `feedback` times the previous one and a little darker.
Stereo PingPongEchoes(const Stereo& input, double delaySeconds, float feedback);

} // namespace velkan::sound
