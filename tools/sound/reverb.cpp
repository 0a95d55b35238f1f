/*
 * Adds space to a signal in two ways, both built on circular delay lines that are read before they
 * are overwritten. The reverberator handles each channel separately: six combs in parallel build
 * the decaying tail, and three all-passes in series thicken it. The echo sends a mono mix through
 * two lines that feed each other, so repeats change sides. Both return only the processed sound,
 * cut to the input's length, and leave mixing to the caller.
 */
#include "sound/reverb.h"

#include <array>
#include <cstddef>
#include <vector>

namespace velkan::sound {

namespace {

// Delay lengths in samples at 22050 Hz (mutually prime-ish, as in classic designs scaled down).
constexpr std::array<int, 6> kCombLengths{557, 593, 641, 677, 719, 757};
constexpr std::array<int, 3> kAllPassLengths{277, 211, 113};
// Added to each delay length of the right channel, so its first comb has 570 samples against 557
// on the left. The differing echo patterns make the tail sound wide.
constexpr int kStereoSpread = 13;

class Comb {
public:
    explicit Comb(int length) : buffer_(static_cast<std::size_t>(length), 0.0f) {}
    float Process(float x, float feedback, float damping) {
        // The slot holds what was stored one full buffer length ago, so it must be read before
        // this sample replaces it.
        const float out = buffer_[index_];
        // A one-pole low-pass inside the loop: the more damping, the faster high frequencies fade
        // with each pass.
        filtered_ = out * (1.0f - damping) + filtered_ * damping;
        buffer_[index_] = x + filtered_ * feedback;
        if (++index_ == buffer_.size()) index_ = 0;
        return out;
    }

private:
    std::vector<float> buffer_;
    std::size_t index_ = 0;
    float filtered_ = 0.0f;
};

class AllPass {
public:
    explicit AllPass(int length) : buffer_(static_cast<std::size_t>(length), 0.0f) {}
    float Process(float x) {
        const float delayed = buffer_[index_];
        const float out = delayed - x;
        buffer_[index_] = x + delayed * 0.5f;
        if (++index_ == buffer_.size()) index_ = 0;
        return out;
    }

private:
    std::vector<float> buffer_;
    std::size_t index_ = 0;
};

Mono ReverberateChannel(const Mono& input, const ReverbSettings& settings, int spread) {
    std::vector<Comb> combs;
    for (int length : kCombLengths)
        combs.emplace_back(length + spread);
    std::vector<AllPass> allPasses;
    for (int length : kAllPassLengths)
        allPasses.emplace_back(length + spread);
    // Room sizes 0..1 map to 0.7..0.98, and the default 0.8 gives 0.924. The value must stay below
    // 1 or the combs would not die away.
    const float feedback = 0.7f + 0.28f * settings.roomSize;
    Mono out(input.size());
    for (std::size_t i = 0; i < input.size(); ++i) {
        // Lowers the level before six comb outputs are summed.
        const float x = input[i] * 0.1f;
        float sum = 0.0f;
        for (Comb& comb : combs)
            sum += comb.Process(x, feedback, settings.damping);
        // Chained, unlike the combs: each all-pass takes the output of the one before.
        for (AllPass& allPass : allPasses)
            sum = allPass.Process(sum);
        out[i] = sum;
    }
    return out;
}

} // namespace

Stereo Reverberate(const Stereo& input, const ReverbSettings& settings) {
    Stereo out;
    out.left = ReverberateChannel(input.left, settings, 0);
    out.right = ReverberateChannel(input.right, settings, kStereoSpread);
    return out;
}

Stereo PingPongEchoes(const Stereo& input, double delaySeconds, float feedback) {
    Stereo out(input.Frames());
    const std::size_t delay = SamplesFor(delaySeconds);
    // A zero delay would leave the lines empty and the reads below out of bounds, so the result is
    // silence.
    if (delay == 0) return out;
    std::vector<float> lineLeft(delay, 0.0f), lineRight(delay, 0.0f);
    float toneLeft = 0.0f, toneRight = 0.0f;
    std::size_t index = 0;
    // The right channel must be at least as long as the left, whose length sets the loop.
    for (std::size_t i = 0; i < input.Frames(); ++i) {
        const float echoLeft = lineLeft[index];
        const float echoRight = lineRight[index];
        // The left line feeds the right one and back; a one-pole low-pass darkens each pass.
        toneLeft += 0.5f * (echoLeft - toneLeft);
        toneRight += 0.5f * (echoRight - toneRight);
        // Input enters the left line only. With a delay of 3 samples, a click at frame 0 is heard
        // left at 3, right at 6 and left again at 9.
        lineLeft[index] = 0.5f * (input.left[i] + input.right[i]) + toneRight * feedback;
        lineRight[index] = toneLeft * feedback;
        out.left[i] = echoLeft;
        out.right[i] = echoRight;
        if (++index == delay) index = 0;
    }
    return out;
}

} // namespace velkan::sound
