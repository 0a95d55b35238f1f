/*
 * Builds the game's sound effects from synthesised tones, bells, booms and filtered noise, without
 * loading recorded samples. Design maps an effect number to a recipe, which renders one or more
 * mono layers, mixes them through Sum or computes them in its own sample loop, and returns the raw
 * signal with a target level against the music. RenderEffect is the way in: it runs the recipe,
 * then clips, normalises, masters and pads the result, in that order. Recipes share no state here,
 * since each call creates its own oscillators, filters and noise sources with fixed seeds.
 * Changing one recipe therefore leaves the others as they were.
 */
#include "sound/effect_library.h"

#include <cmath>

#include "sound/effect_voices.h"
#include "sound/envelope.h"
#include "sound/mastering.h"
#include "sound/noise.h"
#include "sound/sound_lists.h"

namespace velkan::sound {

namespace {

using Kind = Biquad::Kind;
using enum Waveform;

// Levels by role, as the loudest 100 ms at the game's effect volume against the music's
// loudness (LU): menu sounds clear over the music, frequent battle sounds a little under it so
// that many can stack, blasts fullest, unused keys quiet.
constexpr float kLevelUi = 2.0f;
constexpr float kLevelShot = 0.0f;
// Compared with kLevelShot, 2.5 dB down is about 0.75 times the amplitude.
constexpr float kLevelFrequent = -2.5f;
// This value also works as a switch: RenderEffect soft-clips the effects whose level equals it
// exactly. Giving another role the same number would put its sounds through the clipper too.
constexpr float kLevelBlast = 3.0f;
constexpr float kLevelUnused = -4.0f;

// What a recipe hands to RenderEffect. The signal is not yet at its final loudness, so the gains
// inside a recipe matter for the balance between its layers, while level decides how loud the
// finished effect is.
struct Effect {
    Mono signal;
    float level; // LU against the music (kLevel...)
};

// Gives the braced lists in the recipes a concrete type. A layer is written as buffer address,
// start time in seconds and gain. Because it holds a pointer, each buffer has to be a named local
// that is still alive when Sum runs, and one buffer may appear several times at different starts.
Mono Sum(std::initializer_list<Layer> layers) {
    return MixLayers(layers);
}

// Two bells with the second starting 60 ms after the first, so the ear hears a step from one pitch
// to the other. The short square blip shares the first bell's pitch and start and only sharpens
// its onset; with a decay of 0.03 s it has mostly gone by the time the second bell enters.
Effect Chime(float first, float second, float level) {
    const Mono a = RenderBell(first, 2.0f, 1.6f, 0.12f, 0.35f);
    const Mono b = RenderBell(second, 2.0f, 1.6f, 0.16f, 0.4f);
    // Designated initialisers must follow the declaration order of the struct, and fields left out
    // keep its defaults. This holds for the tone and noise recipes below as well.
    const Mono blip = RenderTone({.wave = Square,
                                  .duty = 0.25f,
                                  .from = first,
                                  .to = first,
                                  .tau = 0.03f,
                                  .length = 0.08f,
                                  .cutoff = 6000.0f});
    return {Sum({{&a, 0.0f, 0.8f}, {&b, 0.06f, 0.9f}, {&blip, 0.0f, 0.25f}}), level};
}

// A pitched body that drops to 30% of its starting frequency in 90 ms, under a noise knock. For
// from = 190 and tau = 0.11 the body falls from 190 to 57 Hz and lasts 0.44 s. The knock is the
// same length whatever from and tau are; only the seed varies it, so callers pass different seeds
// to keep their thunks from sharing the same noise.
Mono Thunk(float from, float tau, std::uint32_t seed) {
    const Mono body = RenderTone(
        {.from = from, .to = from * 0.3f, .sweep = 0.09f, .tau = tau, .length = tau * 4.0f});
    const Mono knock = RenderNoise({.kind = Kind::LowPass,
                                    .from = 1400.0f,
                                    .to = 250.0f,
                                    .sweep = 0.06f,
                                    .q = 0.9f,
                                    .tau = 0.035f,
                                    .length = 0.2f,
                                    .seed = seed});
    return Sum({{&body, 0.0f, 1.0f}, {&knock, 0.0f, 0.8f}});
}

// A square tone gliding from one pitch to another. The length is five times tau, enough for the
// decay to die away, but at least 0.16 s: tau = 0.03 would give 0.15 and is raised to 0.16, while
// tau = 0.09 gives 0.45.
Mono Zap(float from, float to, float sweep, float tau, float duty) {
    return RenderTone({.wave = Square,
                       .duty = duty,
                       .from = from,
                       .to = to,
                       .sweep = sweep,
                       .tau = tau,
                       .length = std::max(0.16f, tau * 5.0f),
                       .cutoff = 7000.0f});
}

// Holds one recipe per effect number, 0 to 48. The number is the effect's identity, so renumbering
// a case changes which sound a caller gets. Times are in seconds and pitches in Hz. Most variety
// comes from a few habits: layers that sweep together, repeated buffers at falling gains, and
// hand-written loops where pitch, filter and level must move sample by sample.
Effect Design(int index) {
    switch (index) {
    case 0: // decide: a bright rising chime
        // The second pitch is about 1.5 times the first, a fifth up, which makes the chime rise.
        return Chime(1318.5f, 1975.5f, kLevelUi);
    case 1: // unused: a soft single chime
        return {RenderBell(1046.5f, 2.0f, 0.8f, 0.2f, 0.45f), kLevelUnused};
    case 2: { // mortar thunk
        const Mono thunk = Thunk(190.0f, 0.11f, 2);
        // The seed differs from the one given to Thunk, so the two noise layers do not run through
        // the same sequence. The air starts 10 ms late and ends at 0.36 s, inside the thunk's 0.44
        // s, so it adds no tail of its own.
        const Mono air = RenderNoise({.kind = Kind::HighPass,
                                      .from = 3000.0f,
                                      .to = 3000.0f,
                                      .tau = 0.12f,
                                      .length = 0.35f,
                                      .seed = 21});
        return {Sum({{&thunk, 0.0f, 1.0f}, {&air, 0.01f, 0.3f}}), kLevelShot};
    }
    case 3: { // beam: a rising energy hum of about a second
        Mono hum(SamplesFor(1.05f));
        Oscillator saw(Saw), square(Square, 0.3f);
        Biquad tone(Kind::LowPass, 400.0f, 2.0f);
        for (std::size_t i = 0; i < hum.size(); ++i) {
            const float t = static_cast<float>(i) / kSampleRate;
            // The sine is a 9 Hz vibrato 0.15 semitones deep. Dividing by 12 turns semitones into
            // octaves for exp2, so the pitch moves by about 0.9% either way around the rising
            // sweep from 110 to 330 Hz.
            const float f =
                ExpSweep(t, 0.9f, 110.0f, 330.0f) *
                std::exp2(0.15f * std::sin(2.0f * static_cast<float>(kPi) * 9.0f * t) / 12.0f);
            // The filter is retuned on every eighth sample, which spares the coefficient work on
            // the other seven while the pitch still moves on each sample. The test is true at i =
            // 0, so these settings replace the constructor's before the first sample is processed.
            // Other loops below use the same pattern.
            if ((i & 7) == 0) tone.Set(ExpSweep(t, 0.9f, 600.0f, 4000.0f), 3.0f);
            // The level jumps to 0.55 within 5 ms so the beam is heard at once, then climbs to
            // full at 0.8 s; at 0.4 s it is 0.775. The two branches meet almost exactly at 5 ms
            // (0.55 against 0.553), so there is no audible step. The fade takes up the last 0.18
            // s.
            const float level =
                (t < 0.005f ? t / 0.005f * 0.55f : 0.55f + 0.45f * std::min(t / 0.8f, 1.0f)) *
                Fade(t, 1.05f, 0.0f, 0.18f);
            // The factor 2.003 rather than 2 keeps the square slightly off the saw's octave. At
            // 110 Hz that is a beat of 0.33 Hz, rising to about 1 Hz at 330 Hz, which makes the
            // hum drift slowly instead of standing still.
            hum[i] = tone.Process(saw.Next(f) + 0.6f * square.Next(f * 2.003f)) * level;
        }
        return {hum, kLevelShot};
    }
    case 4: { // grenade pop
        const Mono pop = RenderTone(
            {.from = 320.0f, .to = 80.0f, .sweep = 0.04f, .tau = 0.06f, .length = 0.25f});
        // No kind is set, so the noise struct's default filter applies, as in the other recipes
        // that leave it out.
        const Mono crack = RenderNoise({.from = 1600.0f,
                                        .to = 700.0f,
                                        .sweep = 0.05f,
                                        .q = 0.8f,
                                        .tau = 0.04f,
                                        .length = 0.25f,
                                        .seed = 4});
        return {Sum({{&pop, 0.0f, 1.0f}, {&crack, 0.0f, 0.9f}}), kLevelShot};
    }
    case 5: { // magic stream whoosh
        const Mono air = RenderNoise({.from = 800.0f,
                                      .to = 3500.0f,
                                      .sweep = 0.12f,
                                      .q = 2.0f,
                                      .attack = 0.003f,
                                      .tau = 0.1f,
                                      .length = 0.32f,
                                      .seed = 5});
        // Sweeps over the same 0.12 s as the air, so noise and tone rise as one gesture. The fast
        // vibrato completes almost eight cycles in the 0.32 s.
        const Mono shimmer = RenderTone({.from = 1200.0f,
                                         .to = 2400.0f,
                                         .sweep = 0.12f,
                                         .tau = 0.09f,
                                         .length = 0.32f,
                                         .vibratoRate = 24.0f,
                                         .vibratoDepth = 0.6f});
        return {Sum({{&air, 0.0f, 0.9f}, {&shimmer, 0.0f, 0.35f}}), kLevelShot};
    }
    case 6: { // enemy ring volley: a radial burst whoosh
        const Mono burst = RenderNoise({.from = 3200.0f,
                                        .to = 600.0f,
                                        .sweep = 0.2f,
                                        .q = 1.5f,
                                        .attack = 0.002f,
                                        .tau = 0.12f,
                                        .length = 0.42f,
                                        .seed = 6});
        const Mono low = RenderTone({.wave = Triangle,
                                     .from = 240.0f,
                                     .to = 110.0f,
                                     .sweep = 0.15f,
                                     .tau = 0.1f,
                                     .length = 0.42f});
        return {Sum({{&burst, 0.0f, 1.0f}, {&low, 0.0f, 0.5f}}), kLevelShot};
    }
    case 7: // deep boom
        return {RenderBoom(1.1f, 1.0f, 7), kLevelBlast};
    case 8: // unused: a quiet low blip
        return {RenderTone({.wave = Triangle,
                            .from = 330.0f,
                            .to = 220.0f,
                            .sweep = 0.1f,
                            .tau = 0.06f,
                            .length = 0.2f}),
                kLevelUnused};
    case 9: { // blade swish
        const Mono swish = RenderNoise({.from = 6500.0f,
                                        .to = 2200.0f,
                                        .sweep = 0.1f,
                                        .q = 2.5f,
                                        .attack = 0.002f,
                                        .tau = 0.06f,
                                        .length = 0.26f,
                                        .seed = 9});
        const Mono ring = RenderBell(2400.0f, 1.41f, 1.2f, 0.07f, 0.26f);
        return {Sum({{&swish, 0.0f, 1.0f}, {&ring, 0.0f, 0.25f}}), kLevelShot};
    }
    case 10: { // heavy swing or bolt
        const Mono swing = RenderNoise({.from = 1600.0f,
                                        .to = 350.0f,
                                        .sweep = 0.12f,
                                        .q = 1.5f,
                                        .attack = 0.002f,
                                        .tau = 0.08f,
                                        .length = 0.3f,
                                        .seed = 10});
        // The cutoff of 1200 Hz takes the edge off the square wave, leaving weight below the swing
        // rather than a buzz.
        const Mono thump = RenderTone({.wave = Square,
                                       .from = 170.0f,
                                       .to = 60.0f,
                                       .sweep = 0.1f,
                                       .tau = 0.07f,
                                       .length = 0.3f,
                                       .cutoff = 1200.0f});
        return {Sum({{&swing, 0.0f, 1.0f}, {&thump, 0.0f, 0.6f}}), kLevelShot};
    }
    case 11: { // magic bolt cast
        const Mono bolt = Zap(1800.0f, 600.0f, 0.08f, 0.07f, 0.25f);
        const Mono spark = RenderNoise(
            {.from = 2600.0f, .to = 2600.0f, .q = 3.0f, .tau = 0.05f, .length = 0.2f, .seed = 11});
        return {Sum({{&bolt, 0.0f, 0.8f}, {&spark, 0.0f, 0.6f}}), kLevelShot};
    }
    case 12: { // spinning disc: a warbling, tremolo whirr
        Mono disc(SamplesFor(0.3f));
        FmOperator fm(1.5);
        for (std::size_t i = 0; i < disc.size(); ++i) {
            const float t = static_cast<float>(i) / kSampleRate;
            // Runs between 0 and 1, 28 times a second, and starts at 1.
            const float spin = 0.5f + 0.5f * std::cos(2.0f * static_cast<float>(kPi) * 28.0f * t);
            // The same spin value drives pitch (900 to 1020 Hz) and gain (0.45 to 1), so the disc
            // is loudest when it is highest, like something turning past the listener. Driving
            // them from separate phases would lose that link. The 10 ms fade brings the signal to
            // zero at the end of the buffer, avoiding a click.
            disc[i] = fm.Next(900.0f + 120.0f * spin, 1.5f) * (0.45f + 0.55f * spin) *
                      AttackDecay(t, 0.002f, 0.14f) * Fade(t, 0.3f, 0.0f, 0.01f);
        }
        return {disc, kLevelShot};
    }
    case 13: { // twinkle bolt
        const Mono a = RenderBell(2093.0f, 3.0f, 1.0f, 0.08f, 0.3f);
        const Mono b = RenderBell(3136.0f, 3.0f, 1.0f, 0.08f, 0.27f);
        const Mono rise = RenderTone(
            {.from = 1500.0f, .to = 3000.0f, .sweep = 0.06f, .tau = 0.05f, .length = 0.2f});
        // The second bell is 0.03 s shorter than the first and starts 0.03 s later, so both stop
        // at 0.3 s.
        return {Sum({{&a, 0.0f, 0.7f}, {&b, 0.03f, 0.6f}, {&rise, 0.0f, 0.3f}}), kLevelShot};
    }
    case 14: { // needle volley: three rapid ticks
        const Mono tick = Zap(3600.0f, 2600.0f, 0.015f, 0.014f, 0.5f);
        const Mono hiss = RenderNoise({.kind = Kind::HighPass,
                                       .from = 5000.0f,
                                       .to = 5000.0f,
                                       .tau = 0.012f,
                                       .length = 0.08f,
                                       .seed = 14});
        // The same two buffers are mixed three times, 25 ms apart and each time weaker. With
        // decays of 14 and 12 ms, a tick has dropped to under a fifth before the next one starts,
        // which keeps the three apart to the ear.
        return {Sum({{&tick, 0.0f, 0.6f},
                     {&hiss, 0.0f, 0.6f},
                     {&tick, 0.025f, 0.5f},
                     {&hiss, 0.025f, 0.5f},
                     {&tick, 0.05f, 0.4f},
                     {&hiss, 0.05f, 0.4f}}),
                kLevelShot};
    }
    case 15: { // launcher thunk with an exhaust hiss
        // The body lasts four times 0.14 s, or 0.56 s, so the 0.6 s exhaust is the last thing
        // heard.
        const Mono thunk = Thunk(150.0f, 0.14f, 15);
        const Mono exhaust = RenderNoise({.kind = Kind::HighPass,
                                          .from = 2000.0f,
                                          .to = 4000.0f,
                                          .sweep = 0.3f,
                                          .tau = 0.2f,
                                          .length = 0.6f,
                                          .seed = 151});
        return {Sum({{&thunk, 0.0f, 1.0f}, {&exhaust, 0.0f, 0.3f}}), kLevelShot};
    }
    case 16: { // refusal: a dull, slightly beating buzzer
        // A tau of 1 s over 0.3 s leaves about 74% of the level at the end, so the buzz sounds
        // held rather than struck. It also means the tone would stop abruptly, which is why the
        // mix is faded below.
        const Tone buzz{.wave = Square,
                        .from = 110.0f,
                        .to = 110.0f,
                        .attack = 0.002f,
                        .tau = 1.0f,
                        .length = 0.3f,
                        .cutoff = 900.0f};
        Tone beat = buzz;
        // Both ends of the sweep move together so the pitch stays constant. Against 110 Hz this
        // beats 6.5 times a second, about two beats within the 0.3 s.
        beat.from = beat.to = 116.5f;
        // The octave above carries the buzz on small speakers that cannot play 110 Hz.
        Tone upper = buzz;
        upper.from = upper.to = 220.0f;
        // At the 900 Hz cutoff of the other two, little above this tone's fourth harmonic (880 Hz)
        // would pass. The higher cutoff keeps the harmonics that make it a buzz.
        upper.cutoff = 2000.0f;
        const Mono a = RenderTone(buzz);
        const Mono b = RenderTone(beat);
        const Mono c = RenderTone(upper);
        Mono out = Sum({{&a, 0.0f, 1.0f}, {&b, 0.0f, 0.8f}, {&c, 0.0f, 0.6f}});
        // Fades the finished mix, so the three tones end together over the last 50 ms.
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] *= Fade(static_cast<float>(i) / kSampleRate, 0.3f, 0.0f, 0.05f);
        return {out, kLevelUi};
    }
    case 17: { // soft magic shot
        const Mono shot = RenderTone(
            {.from = 1000.0f, .to = 1600.0f, .sweep = 0.04f, .tau = 0.06f, .length = 0.18f});
        // Starts, ends and sweeps at exactly twice the shot's pitch, so it stays an octave above
        // throughout. It decays faster, so the brightness goes first.
        const Mono air = RenderTone({.wave = Triangle,
                                     .from = 2000.0f,
                                     .to = 3200.0f,
                                     .sweep = 0.04f,
                                     .tau = 0.04f,
                                     .length = 0.18f});
        return {Sum({{&shot, 0.0f, 1.0f}, {&air, 0.0f, 0.3f}}), kLevelShot};
    }
    case 18: // cursor move: short neutral blip
        // Plays at the first pitch of the decide chime, which ties the two menu sounds together.
        // It sits 1 LU below the other menu sounds because a cursor can move many times in a row.
        return {RenderTone({.wave = Square,
                            .from = 1318.5f,
                            .to = 1318.5f,
                            .tau = 0.03f,
                            .length = 0.16f,
                            .cutoff = 5000.0f}),
                kLevelUi - 1.0f};
    case 19: { // item: an upward sparkle
        const Mono c = RenderBell(2093.0f, 3.0f, 1.2f, 0.12f, 0.4f);
        const Mono e = RenderBell(2637.0f, 3.0f, 1.2f, 0.12f, 0.4f);
        const Mono g = RenderBell(3136.0f, 3.0f, 1.2f, 0.12f, 0.4f);
        const Mono top = RenderBell(4186.0f, 3.0f, 1.2f, 0.16f, 0.45f);
        // The bells enter 40 ms apart on rising notes, and the last is an octave above the first.
        // The overlap lets them ring together as a chord once all four have started.
        return {Sum({{&c, 0.0f, 0.8f}, {&e, 0.04f, 0.75f}, {&g, 0.08f, 0.7f}, {&top, 0.12f, 0.7f}}),
                kLevelUi};
    }
    case 20: { // short fan shot
        const Mono shot = Zap(700.0f, 300.0f, 0.05f, 0.04f, 0.4f);
        const Mono puff = RenderNoise({.from = 2000.0f,
                                       .to = 1200.0f,
                                       .sweep = 0.05f,
                                       .q = 1.2f,
                                       .tau = 0.03f,
                                       .length = 0.16f,
                                       .seed = 20});
        return {Sum({{&shot, 0.0f, 0.7f}, {&puff, 0.0f, 0.8f}}), kLevelShot};
    }
    case 21: { // summon: an ominous rumble under a falling voice
        Mono rumble(SamplesFor(1.2f));
        Oscillator a(Saw), b(Saw, 0.5f, 0.3);
        Biquad tone(Kind::LowPass, 300.0f, 1.5f);
        for (std::size_t i = 0; i < rumble.size(); ++i) {
            const float t = static_cast<float>(i) / kSampleRate;
            if ((i & 7) == 0) tone.Set(LinearSweep(t, 0.6f, 250.0f, 900.0f), 1.5f);
            // Starts at half level and reaches full at 0.25 s. The 2 ms fade-in covers the jump
            // from silence to that half level, and the fade-out takes the last 0.5 s, from 0.7 s
            // on.
            const float level = std::min(0.5f + t * 2.0f, 1.0f) * Fade(t, 1.2f, 0.002f, 0.5f);
            // The fundamentals lie 3.3 Hz apart, so the pair throbs about four times over the 1.2
            // s. Bringing the two pitches closer slows the throb.
            rumble[i] = tone.Process(a.Next(55.0) + b.Next(58.3)) * level;
        }
        // Falls one octave over a full second, so it is still sinking while the rumble fades out.
        const Mono voice = RenderTone({.wave = Triangle,
                                       .from = 440.0f,
                                       .to = 220.0f,
                                       .sweep = 1.0f,
                                       .attack = 0.01f,
                                       .tau = 0.5f,
                                       .length = 1.2f,
                                       .vibratoRate = 5.0f,
                                       .vibratoDepth = 0.3f});
        return {Sum({{&rumble, 0.0f, 1.0f}, {&voice, 0.0f, 0.35f}}), kLevelShot};
    }
    case 22: { // seeking ping
        // The ping glides down onto 2100 Hz, the pitch of the bell beside it, so the two merge
        // into one ringing note.
        const Mono ping = RenderTone(
            {.from = 2500.0f, .to = 2100.0f, .sweep = 0.05f, .tau = 0.08f, .length = 0.26f});
        const Mono ring = RenderBell(2100.0f, 1.0f, 0.6f, 0.08f, 0.26f);
        return {Sum({{&ping, 0.0f, 0.8f}, {&ring, 0.0f, 0.4f}}), kLevelShot};
    }
    case 23: { // quick volley: three zaps
        const Mono zap = Zap(1500.0f, 500.0f, 0.03f, 0.03f, 0.3f);
        // Each zap lasts 0.16 s but the next starts after 35 ms, when the previous one is down to
        // about 31%. They overlap into one quick burst that ends at 0.23 s.
        return {Sum({{&zap, 0.0f, 1.0f}, {&zap, 0.035f, 0.8f}, {&zap, 0.07f, 0.65f}}), kLevelShot};
    }
    case 24: { // crisp shot
        const Mono crack = RenderNoise({.kind = Kind::HighPass,
                                        .from = 3000.0f,
                                        .to = 3000.0f,
                                        .tau = 0.02f,
                                        .length = 0.16f,
                                        .seed = 24});
        const Mono shot = Zap(1200.0f, 400.0f, 0.05f, 0.04f, 0.5f);
        return {Sum({{&crack, 0.0f, 0.8f}, {&shot, 0.0f, 0.7f}}), kLevelShot};
    }
    case 25: { // the boss's bomb: a long falling whistle
        // The long tau leaves roughly three quarters of the level at 1.6 s, so the fall in pitch,
        // not a fall in loudness, carries the sound. The pitch sweep ends at 1.55 s, just before
        // the buffer does.
        const Mono whistle = RenderTone({.from = 2600.0f,
                                         .to = 480.0f,
                                         .sweep = 1.55f,
                                         .attack = 0.004f,
                                         .tau = 6.0f,
                                         .length = 1.6f,
                                         .vibratoRate = 6.0f,
                                         .vibratoDepth = 0.08f});
        const Mono air = RenderNoise({.from = 3000.0f,
                                      .to = 700.0f,
                                      .sweep = 1.5f,
                                      .q = 4.0f,
                                      .attack = 0.004f,
                                      .tau = 3.0f,
                                      .length = 1.6f,
                                      .seed = 25});
        Mono out = Sum({{&whistle, 0.0f, 1.0f}, {&air, 0.0f, 0.3f}});
        // Without this fade the whistle would be cut off while still loud. It covers the last 80
        // ms.
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] *= Fade(static_cast<float>(i) / kSampleRate, 1.6f, 0.0f, 0.08f);
        // One below kLevelBlast, so the equality test in RenderEffect fails and the whistle is not
        // soft-clipped.
        return {out, kLevelBlast - 1.0f};
    }
    case 26: { // enemy lob: an upward bloop
        const Mono bloop = RenderTone({.wave = Square,
                                       .duty = 0.3f,
                                       .from = 420.0f,
                                       .to = 900.0f,
                                       .sweep = 0.07f,
                                       .tau = 0.08f,
                                       .length = 0.3f,
                                       .cutoff = 2500.0f});
        return {bloop, kLevelShot};
    }
    case 27: { // goo splat
        const Mono splat = RenderNoise({.kind = Kind::LowPass,
                                        .from = 2500.0f,
                                        .to = 300.0f,
                                        .sweep = 0.15f,
                                        .q = 2.0f,
                                        .tau = 0.1f,
                                        .length = 0.4f,
                                        .seed = 27});
        // The vibrato is far deeper than in the other recipes, which gives the falling tone its
        // wet wobble.
        const Mono blob = RenderTone({.from = 220.0f,
                                      .to = 70.0f,
                                      .sweep = 0.2f,
                                      .tau = 0.1f,
                                      .length = 0.4f,
                                      .vibratoRate = 18.0f,
                                      .vibratoDepth = 2.0f});
        return {Sum({{&splat, 0.0f, 1.0f}, {&blob, 0.0f, 0.8f}}), kLevelShot};
    }
    case 28: { // small pop
        const Mono pop = RenderTone(
            {.from = 900.0f, .to = 200.0f, .sweep = 0.02f, .tau = 0.03f, .length = 0.16f});
        const Mono click = RenderNoise(
            {.from = 2500.0f, .to = 2500.0f, .tau = 0.008f, .length = 0.05f, .seed = 28});
        return {Sum({{&pop, 0.0f, 1.0f}, {&click, 0.0f, 0.5f}}), kLevelShot};
    }
    case 29: { // burst pieces: a tiny crackle with an instant attack
        Mono crackle = RenderNoise({.kind = Kind::HighPass,
                                    .from = 1500.0f,
                                    .to = 1500.0f,
                                    .attack = 0.0002f,
                                    .tau = 0.022f,
                                    .length = 0.16f,
                                    .seed = 29});
        Noise pops(291);
        // Adds single-sample impulses at irregular gaps of 37 or 60 samples, chosen by the sign of
        // a noise draw. Each pass draws twice, first for the impulse height and then for the step,
        // so an extra draw would shift the whole pattern. The impulses go in after the filtering
        // and are not shaped by the high-pass. Their decay of 0.03 s is slower than the noise's
        // 0.022 s, so the tail is mostly crackle.
        for (std::size_t i = 0; i < crackle.size(); i += 37 + (pops.Next() > 0 ? 23 : 0))
            crackle[i] += pops.Next() * ExpDecay(static_cast<float>(i) / kSampleRate, 0.03f);
        return {crackle, kLevelFrequent};
    }
    case 30: { // heavy laser
        Mono laser(SamplesFor(0.9f));
        Oscillator a(Saw), b(Saw, 0.5f, 0.25), c(Square, 0.5f);
        Biquad tone(Kind::LowPass, 3000.0f, 1.2f);
        Noise hiss(30);
        for (std::size_t i = 0; i < laser.size(); ++i) {
            const float t = static_cast<float>(i) / kSampleRate;
            // A vibrato of a quarter semitone at 25 Hz, about 1.5% either way; fast enough to be
            // heard as roughness more than as a change of note.
            const float wobble =
                std::exp2(0.25f * std::sin(2.0f * static_cast<float>(kPi) * 25.0f * t) / 12.0f);
            const float f = ExpSweep(t, 0.3f, 440.0f, 180.0f) * wobble;
            // The voices sit at the base pitch, a fifth above and an octave below, all from the
            // same f so the sweep and wobble keep them in step. The hiss is added before the
            // filter and gets the same low-pass as the tones.
            const float s =
                a.Next(f) + b.Next(f * 1.5f) + 0.5f * c.Next(f * 0.5f) + 0.3f * hiss.Next();
            // The decay alone would leave about a sixth of the level at 0.9 s; the fade over the
            // last 0.2 s takes it to zero.
            laser[i] = tone.Process(s) * AttackDecay(t, 0.003f, 0.5f) * Fade(t, 0.9f, 0.0f, 0.2f);
        }
        return {laser, kLevelShot};
    }
    case 31: { // multi-launch: four thunks in a row
        const Mono thunk = Thunk(170.0f, 0.08f, 31);
        // One rendered thunk is placed four times, 60 ms apart, with falling gains. The body lasts
        // 0.32 s, so the row overlaps and ends at 0.5 s.
        return {Sum({{&thunk, 0.0f, 1.0f},
                     {&thunk, 0.06f, 0.85f},
                     {&thunk, 0.12f, 0.75f},
                     {&thunk, 0.18f, 0.65f}}),
                kLevelShot};
    }
    case 32: { // magic burst cast
        const Mono swell = RenderNoise({.from = 1000.0f,
                                        .to = 4200.0f,
                                        .sweep = 0.25f,
                                        .q = 2.0f,
                                        .attack = 0.003f,
                                        .tau = 0.2f,
                                        .length = 0.6f,
                                        .swellPeak = 0.12f,
                                        .seed = 32});
        const Mono rise = RenderTone({.wave = Triangle,
                                      .from = 300.0f,
                                      .to = 1200.0f,
                                      .sweep = 0.2f,
                                      .tau = 0.2f,
                                      .length = 0.6f});
        const Mono bellA = RenderBell(1568.0f, 3.5f, 1.5f, 0.18f, 0.5f);
        const Mono bellB = RenderBell(2349.0f, 3.5f, 1.5f, 0.18f, 0.5f);
        // The bells enter at 0.1 s, just ahead of the noise's swell peak at 0.12 s, so the burst
        // seems to set them off. With 0.5 s of length they end together with the other layers at
        // 0.6 s.
        return {Sum({{&swell, 0.0f, 0.8f},
                     {&rise, 0.0f, 0.5f},
                     {&bellA, 0.1f, 0.5f},
                     {&bellB, 0.1f, 0.4f}}),
                kLevelShot};
    }
    case 33: { // the boss's blast: a huge explosion
        const Mono boom = RenderBoom(2.6f, 0.85f, 33);
        const Mono second = RenderBoom(1.6f, 1.2f, 331);
        // The second boom follows 180 ms later at lower gain, heard as an aftershock. Clipping
        // happens on the finished mix, so both booms go through it together.
        return {Sum({{&boom, 0.0f, 1.0f}, {&second, 0.18f, 0.6f}}), kLevelBlast};
    }
    case 34: // unused: a quiet puff
        return {RenderNoise({.kind = Kind::LowPass,
                             .from = 1500.0f,
                             .to = 400.0f,
                             .sweep = 0.1f,
                             .tau = 0.05f,
                             .length = 0.2f,
                             .seed = 34}),
                kLevelUnused};
    case 35: { // spear whoosh
        const Mono rush = RenderNoise({.from = 1200.0f,
                                       .to = 4200.0f,
                                       .sweep = 0.08f,
                                       .q = 2.2f,
                                       .attack = 0.002f,
                                       .tau = 0.08f,
                                       .length = 0.24f,
                                       .seed = 35});
        const Mono edge = RenderTone(
            {.from = 600.0f, .to = 1200.0f, .sweep = 0.08f, .tau = 0.05f, .length = 0.2f});
        return {Sum({{&rush, 0.0f, 1.0f}, {&edge, 0.0f, 0.3f}}), kLevelShot};
    }
    case 36: { // beam release
        Mono beam(SamplesFor(0.7f));
        Oscillator a(Saw), b(Square, 0.4f);
        Biquad tone(Kind::LowPass, 3500.0f, 2.0f);
        for (std::size_t i = 0; i < beam.size(); ++i) {
            const float t = static_cast<float>(i) / kSampleRate;
            const float f = ExpSweep(t, 0.25f, 880.0f, 440.0f);
            // The cutoff keeps falling until 0.6 s, long after the pitch has dropped its octave at
            // 0.25 s, so the later part of the beam darkens without changing note.
            if ((i & 7) == 0) tone.Set(ExpSweep(t, 0.6f, 5000.0f, 1200.0f), 2.0f);
            beam[i] = tone.Process(a.Next(f) + b.Next(f * 1.5f)) * AttackDecay(t, 0.003f, 0.35f) *
                      Fade(t, 0.7f, 0.0f, 0.15f);
        }
        const Mono flash = RenderNoise({.kind = Kind::HighPass,
                                        .from = 2500.0f,
                                        .to = 2500.0f,
                                        .tau = 0.06f,
                                        .length = 0.3f,
                                        .seed = 36});
        return {Sum({{&beam, 0.0f, 1.0f}, {&flash, 0.0f, 0.4f}}), kLevelShot};
    }
    case 37: { // volley: three quick bursts
        const Mono puff = RenderNoise({.from = 2500.0f,
                                       .to = 1500.0f,
                                       .sweep = 0.03f,
                                       .q = 1.5f,
                                       .tau = 0.02f,
                                       .length = 0.1f,
                                       .seed = 37});
        const Mono blip = Zap(900.0f, 600.0f, 0.02f, 0.02f, 0.5f);
        // The bursts are 20 ms apart, equal to the decay time, so each is still at about 37% when
        // the next begins. The falling gains keep the first one in front.
        return {Sum({{&puff, 0.0f, 1.0f},
                     {&blip, 0.0f, 0.5f},
                     {&puff, 0.02f, 0.8f},
                     {&blip, 0.02f, 0.4f},
                     {&puff, 0.04f, 0.7f},
                     {&blip, 0.04f, 0.3f}}),
                kLevelShot};
    }
    case 38: // unused: a quiet tick
        return {Zap(2000.0f, 1500.0f, 0.02f, 0.02f, 0.5f), kLevelUnused};
    case 39: { // enemy fan bullet: a dry click-shot
        const Mono click = RenderNoise({.kind = Kind::HighPass,
                                        .from = 4000.0f,
                                        .to = 4000.0f,
                                        .attack = 0.0003f,
                                        .tau = 0.02f,
                                        .length = 0.16f,
                                        .seed = 39});
        const Mono body = Zap(2000.0f, 1200.0f, 0.02f, 0.03f, 0.5f);
        return {Sum({{&click, 0.0f, 1.0f}, {&body, 0.0f, 0.5f}}), kLevelFrequent};
    }
    case 40: // enemy aimed shot: zap
        return {Zap(2500.0f, 300.0f, 0.12f, 0.09f, 0.3f), kLevelShot};
    case 41: // destruction: a heavy explosion
        return {RenderBoom(0.85f, 1.1f, 41), kLevelBlast};
    case 42: { // crystal freeze: inharmonic glassy bells and an icy shimmer
        const Mono a = RenderBell(2637.0f, 2.76f, 1.4f, 0.25f, 0.7f);
        const Mono b = RenderBell(3520.0f, 2.76f, 1.4f, 0.22f, 0.7f);
        const Mono c = RenderBell(4186.0f, 2.76f, 1.4f, 0.2f, 0.7f);
        const Mono ice = RenderNoise({.kind = Kind::HighPass,
                                      .from = 6000.0f,
                                      .to = 6000.0f,
                                      .tau = 0.25f,
                                      .length = 0.8f,
                                      .seed = 42});
        // Higher bells start later, each 30 ms after the one before, and decay sooner. The last
        // ends at 0.76 s, so the icy noise, 0.8 s long, closes the sound.
        return {Sum({{&a, 0.0f, 0.7f}, {&b, 0.03f, 0.6f}, {&c, 0.06f, 0.55f}, {&ice, 0.0f, 0.35f}}),
                kLevelShot};
    }
    case 43: { // cancel: a descending two-note blip
        const Mono high = RenderTone({.wave = Square,
                                      .from = 987.8f,
                                      .to = 987.8f,
                                      .tau = 0.05f,
                                      .length = 0.07f,
                                      .cutoff = 4500.0f});
        const Mono low = RenderTone({.wave = Square,
                                     .from = 659.3f,
                                     .to = 659.3f,
                                     .tau = 0.06f,
                                     .length = 0.14f,
                                     .cutoff = 4500.0f});
        // The low note starts 5 ms before the high one ends. The high note still has about a
        // quarter of its level when its buffer stops, and the overlap covers that edge.
        return {Sum({{&high, 0.0f, 1.0f}, {&low, 0.065f, 1.0f}}), kLevelUi};
    }
    case 44: { // small enemy dies: poof
        const Mono poof = RenderNoise({.kind = Kind::LowPass,
                                       .from = 3000.0f,
                                       .to = 400.0f,
                                       .sweep = 0.15f,
                                       .q = 1.0f,
                                       .tau = 0.08f,
                                       .length = 0.3f,
                                       .seed = 44});
        const Mono body =
            RenderTone({.from = 300.0f, .to = 120.0f, .sweep = 0.1f, .tau = 0.07f, .length = 0.3f});
        return {Sum({{&poof, 0.0f, 1.0f}, {&body, 0.0f, 0.6f}}), kLevelShot};
    }
    case 45: { // shot hits: a tiny impact tick
        const Mono tick = RenderNoise({.from = 3000.0f,
                                       .to = 2000.0f,
                                       .sweep = 0.02f,
                                       .q = 1.2f,
                                       .attack = 0.0003f,
                                       .tau = 0.025f,
                                       .length = 0.16f,
                                       .seed = 45});
        const Mono knock = RenderTone(
            {.from = 1800.0f, .to = 900.0f, .sweep = 0.02f, .tau = 0.035f, .length = 0.14f});
        return {Sum({{&tick, 0.0f, 1.0f}, {&knock, 0.0f, 0.5f}}), kLevelFrequent};
    }
    case 46: // light swish, both cast and swing
        return {RenderNoise({.from = 1800.0f,
                             .to = 4500.0f,
                             .sweep = 0.07f,
                             .q = 2.0f,
                             .attack = 0.003f,
                             .tau = 0.06f,
                             .length = 0.2f,
                             .swellPeak = 0.03f,
                             .seed = 46}),
                kLevelShot};
    case 47: { // player hit: a dissonant falling sting
        const Mono a = RenderTone({.wave = Square,
                                   .duty = 0.4f,
                                   .from = 600.0f,
                                   .to = 300.0f,
                                   .sweep = 0.15f,
                                   .tau = 0.12f,
                                   .length = 0.36f,
                                   .cutoff = 3500.0f});
        // Starts about a semitone above the other tone and stays so to the end (637 against 600
        // Hz, 318 against 300). The ratio holds while the gap shrinks from 37 to 18 Hz, so the
        // clash lasts through the whole fall.
        const Mono b = RenderTone({.wave = Square,
                                   .duty = 0.4f,
                                   .from = 637.0f,
                                   .to = 318.0f,
                                   .sweep = 0.15f,
                                   .tau = 0.12f,
                                   .length = 0.36f,
                                   .cutoff = 3500.0f});
        const Mono crunch = RenderNoise({.from = 1800.0f,
                                         .to = 800.0f,
                                         .sweep = 0.05f,
                                         .q = 1.0f,
                                         .tau = 0.03f,
                                         .length = 0.16f,
                                         .seed = 47});
        return {Sum({{&a, 0.0f, 0.7f}, {&b, 0.0f, 0.6f}, {&crunch, 0.0f, 0.8f}}), kLevelUi};
    }
    case 48: { // dash whoosh: rises then falls
        Mono rush(SamplesFor(0.36f));
        Noise noise(48);
        Biquad band(Kind::BandPass, 600.0f, 1.8f);
        for (std::size_t i = 0; i < rush.size(); ++i) {
            const float t = static_cast<float>(i) / kSampleRate;
            // The two sweeps meet at 2400 Hz. The second takes its time from 0.12 s and runs for
            // the remaining 0.24 s; change the split point and all of these numbers, and the level
            // below, must move with it.
            const float f = t < 0.12f ? ExpSweep(t, 0.12f, 600.0f, 2400.0f)
                                      : ExpSweep(t - 0.12f, 0.24f, 2400.0f, 900.0f);
            if ((i & 7) == 0) band.Set(f, 1.8f);
            // Three pieces that join without a step: up to 0.6 in 4 ms, on to 1 at 0.12 s when the
            // filter reaches its highest pitch, then a decay starting from 1. At 0.36 s about 5%
            // is left, which the final 10 ms fade removes.
            const float level = t < 0.004f  ? 0.6f * t / 0.004f
                                : t < 0.12f ? 0.6f + 0.4f * (t - 0.004f) / 0.116f
                                            : ExpDecay(t - 0.12f, 0.08f);
            rush[i] = band.Process(noise.Next()) * level * 2.0f * Fade(t, 0.36f, 0.0f, 0.01f);
        }
        return {rush, kLevelShot};
    }
    default:
        // Numbers without a recipe get a buffer of the minimum length with nothing rendered into
        // it. It passes through the same steps in RenderEffect as the other effects.
        return {Mono(SamplesFor(kMinimumEffectSeconds)), 0.0f};
    }
}

} // namespace

// Returns the finished effect for a number, ready for playback at the game's effect volume. The
// order matters: clipping changes the peak, so normalising follows it, and the loudness step then
// starts from a known peak for each recipe.
Mono RenderEffect(int index) {
    Effect effect = Design(index);
    // Exact comparison of floats works because the recipes return the constant itself. It selects
    // the deep boom, the boss's blast and the destruction sound, where flattening the peaks leaves
    // more room for a high average level.
    if (effect.level == kLevelBlast) SoftClip(effect.signal, 1.6f);
    NormalisePeak(effect.signal, 1.0f);
    // The effect volume is subtracted because playback applies it again. If the music were at -16
    // and the effect volume at -6 dB, a blast would be aimed at -16 + 3 + 6 = -7, and would play
    // at -13, which is 3 above the music.
    MasterEffect(effect.signal, kMusicLoudness + effect.level - kEffectVolumeDb);
    // Padding comes last, so the added samples are not part of the signal handed to MasterEffect.
    PadTo(effect.signal, SamplesFor(kMinimumEffectSeconds));
    return effect.signal;
}

} // namespace velkan::sound
