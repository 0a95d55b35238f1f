/*
 * Turns stored 16-bit samples into floats, measures them with the sound library and adds a line of
 * text for each bound that a sound breaks. Both checks work in three passes: look up the sounds by
 * key, measure them on several threads into preallocated slots, then compare and report on the
 * calling thread. A key whose sound is absent or not in a measurable format is passed over
 * silently. Bounds come from the header; the measuring functions judge nothing themselves.
 */
#include "check/sound_levels.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <thread>

namespace velkan::check {

namespace {

// Copies a run of frames, still interleaved, scaled so that -32768 becomes -1.0 and 16384 becomes
// 0.5. There is no range check: the caller keeps firstFrame + frames within the stored samples.
std::vector<float> ToFloat(const PackSound& sound, std::size_t firstFrame, std::size_t frames) {
    const std::size_t channels = sound.format.channels;
    std::vector<float> out(frames * channels);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<float>(sound.samples[firstFrame * channels + i]) / 32768.0f;
    return out;
}

// Hands over the vector's own data pointer, so callers keep the vector in a local until the
// measurement returns. The frame count is the sample count divided by the channels, which must not
// be zero.
sound::AudioView View(const std::vector<float>& samples, const PackSound& sound) {
    const int channels = sound.format.channels;
    return {samples.data(), samples.size() / static_cast<std::size_t>(channels), channels,
            static_cast<int>(sound.format.samplesPerSecond)};
}

// Gate for all measuring: format tag 1 is PCM. The last condition matters because Frames() comes
// from the declared data size, while an entry cut short may hold fewer samples; without it ToFloat
// would read past the end.
bool Measurable(const PackSound& sound) {
    return sound.format.formatTag == 1 && sound.format.bitsPerSample == 16 &&
           (sound.format.channels == 1 || sound.format.channels == 2) &&
           sound.format.samplesPerSecond > 0 &&
           sound.samples.size() >= std::size_t{sound.Frames()} * sound.format.channels;
}

// Runs work(i) for i in 0..count-1 on a few threads.
template <typename Work> void ParallelFor(std::size_t count, Work work) {
    // hardware_concurrency() may return 0, and with no worker at all every result would keep its
    // default.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) {
        pool.emplace_back([&] {
            // The atomic increment gives each index to exactly one thread, so long and short
            // sounds share out evenly. Calls run at the same time, so work may write only to data
            // belonging to its own index.
            for (std::size_t i = next++; i < count; i = next++)
                work(i);
        });
    }
    // The workers hold references to next and work, and the caller reads the results straight
    // afterwards, so all must have finished here.
    for (std::thread& thread : pool)
        thread.join();
}

// `value` with `decimals` decimals, with its sign when `sign`.
std::string Figure(double value, int decimals, bool sign = false) {
    char text[64];
    std::snprintf(text, sizeof text, sign ? "%+.*f" : "%.*f", decimals, value);
    return text;
}

// The first entry of that name decides: if it is not measurable the result is null, even if a
// later duplicate would be. The pointer refers into `sounds`, which must stay unchanged while it
// is used.
const PackSound* Find(const std::vector<PackSound>& sounds, const std::string& key) {
    const auto it = std::find_if(sounds.begin(), sounds.end(),
                                 [&](const PackSound& s) { return s.name == key; });
    return it == sounds.end() || !Measurable(*it) ? nullptr : &*it;
}

} // namespace

SoundLevels MeasureTrack(const PackSound& sound, const TrackRule& track) {
    SoundLevels levels;
    if (!Measurable(sound)) return levels;
    const std::size_t frames = sound.Frames();
    // Limiting start to the length first gives the clamp below a valid range and keeps end - start
    // from wrapping. With 1000 frames and loop points at 1200 and 1500, both become 1000 and the
    // loop is empty.
    const std::size_t start = std::min<std::size_t>(LoopFrame(sound, track.loopStart), frames);
    const std::size_t end = std::clamp<std::size_t>(LoopFrame(sound, track.loopEnd), start, frames);
    const std::vector<float> loop = ToFloat(sound, start, end - start);
    // The peak is taken over the whole track, since a peak before the loop start or after its end
    // counts too; loudness and balance use the loop alone.
    const std::vector<float> whole = ToFloat(sound, 0, frames);
    levels.loudness = sound::IntegratedLoudness(View(loop, sound));
    levels.truePeak = sound::TruePeak(View(whole, sound));
    levels.balance = sound::MeasureBalance(View(loop, sound));
    return levels;
}

SoundLevels MeasureEffect(const PackSound& sound) {
    SoundLevels levels;
    if (!Measurable(sound)) return levels;
    const std::vector<float> samples = ToFloat(sound, 0, sound.Frames());
    levels.loudness = sound::LoudestWindow(View(samples, sound), 100);
    levels.truePeak = sound::TruePeak(View(samples, sound));
    // Effects are shorter than the spectrum's windows: silence around one lets every part of
    // it fall into a window's middle.
    const std::size_t pad = 2048 * sound.format.channels;
    // The pad counts samples, not frames, so multiplying by the channels keeps left and right in
    // step.
    std::vector<float> padded(pad, 0.0f);
    padded.insert(padded.end(), samples.begin(), samples.end());
    // The tail gets twice the silence of the lead: 6615 mono samples become 2048 + 6615 + 4096 =
    // 12759. Loudness and peak were already taken from the unpadded samples.
    padded.resize(padded.size() + 2 * pad, 0.0f);
    levels.balance = sound::MeasureBalance(View(padded, sound));
    return levels;
}

void CheckMusicLevels(const std::vector<PackSound>& sounds, const std::vector<TrackRule>& tracks,
                      Problems& problems) {
    std::vector<SoundLevels> levels(tracks.size());
    std::vector<const PackSound*> found(tracks.size());
    for (std::size_t i = 0; i < tracks.size(); ++i)
        found[i] = Find(sounds, tracks[i].key);
    // Each call writes only levels[i], so no lock is needed. `problems` is left to the loop below,
    // which keeps the reports in track order.
    ParallelFor(tracks.size(), [&](std::size_t i) {
        if (found[i]) levels[i] = MeasureTrack(*found[i], tracks[i]);
    });
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        // Without this skip the zeros of an unmeasured entry would be reported as a loudness 16 LU
        // off and a peak over the ceiling.
        if (!found[i]) continue;
        const SoundLevels& l = levels[i];
        const std::string what = "track \"" + tracks[i].key + "\": ";
        // The tolerance itself passes: -15.5 is accepted, -15.4 is reported.
        if (std::abs(l.loudness - kTrackLoudness) > kTrackLoudnessTolerance)
            problems.push_back(what + "loop at " + Figure(l.loudness, 2) + " LUFS, not " +
                               Figure(kTrackLoudness, 0) + " LUFS");
        // The ceiling itself already counts as a fault, unlike the loudness tolerance above.
        if (l.truePeak >= kTruePeakCeiling)
            problems.push_back(what + "true peak " + Figure(l.truePeak, 2) + " dBTP, not under " +
                               Figure(kTruePeakCeiling, 0) + " dBTP");
        if (l.balance.low >= kTrackLowShareMax)
            problems.push_back(what + Figure(100 * l.balance.low, 1) +
                               " % of the energy below 120 Hz (muffled), not under " +
                               Figure(100 * kTrackLowShareMax, 0) + " %");
        if (l.balance.presence < kTrackPresenceShareMin)
            problems.push_back(what + Figure(100 * l.balance.presence, 1) +
                               " % of the energy between 1 and 4 kHz (thin), not at least " +
                               Figure(100 * kTrackPresenceShareMin, 0) + " %");
        if (l.balance.centroid < kTrackCentroidMin || l.balance.centroid > kTrackCentroidMax)
            problems.push_back(what + "spectral centroid " + Figure(l.balance.centroid, 0) +
                               " Hz, not between " + Figure(kTrackCentroidMin, 0) + " and " +
                               Figure(kTrackCentroidMax, 0) + " Hz");
    }
}

void CheckEffectLevels(const std::vector<PackSound>& sounds, const std::vector<std::string>& keys,
                       Problems& problems) {
    std::vector<SoundLevels> levels(keys.size());
    std::vector<const PackSound*> found(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
        found[i] = Find(sounds, keys[i]);
    ParallelFor(keys.size(), [&](std::size_t i) {
        if (found[i]) levels[i] = MeasureEffect(*found[i]);
    });
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (!found[i]) continue;
        const SoundLevels& l = levels[i];
        const std::string what = "effect \"" + keys[i] + "\": ";
        // Adding the volume in dB shifts the stored loudness to what is played, then compares it
        // with the music's target, not with any measured track. An effect stored at -10 LUFS gives
        // -10 - 7.83 + 16 = -1.83 LU and passes; the bounds admit stored values from -14.17 to
        // -2.17.
        const double overMusic = l.loudness + kEffectVolumeDb - kTrackLoudness;
        if (overMusic < kEffectOverMusicMin || overMusic > kEffectOverMusicMax)
            problems.push_back(what + "loudest 100 ms at the game's volume " +
                               Figure(overMusic, 1, true) + " LU against the music, not within " +
                               Figure(kEffectOverMusicMin, 0, true) + " to " +
                               Figure(kEffectOverMusicMax, 0, true) + " LU");
        // Judged on the stored samples, without the volume reduction used for the loudness above.
        if (l.truePeak >= kTruePeakCeiling)
            problems.push_back(what + "true peak " + Figure(l.truePeak, 2) + " dBTP, not under " +
                               Figure(kTruePeakCeiling, 0) + " dBTP");
        if (l.balance.low >= kEffectLowShareMax)
            problems.push_back(
                what + Figure(100 * l.balance.low, 1) +
                " % of the energy below 120 Hz (lost on small speakers), not under " +
                Figure(100 * kEffectLowShareMax, 0) + " %");
    }
}

} // namespace velkan::check
