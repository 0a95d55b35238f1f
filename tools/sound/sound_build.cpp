/*
 * Renders all effects or all tracks into memory on several threads, then writes them to a pack
 * from the calling thread. Rendering is the parallel part; the writer is a single stream and is
 * used strictly in sequence: open, add, close. Results are stored by list index, so the order of
 * the pack follows the key lists and not the order in which threads finish. Failures to open the
 * file or to write it come back as text in the error string.
 */
#include "sound/sound_build.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

#include "sound/effect_library.h"
#include "sound/music_tracks.h"
#include "sound/qwx_pack.h"
#include "sound/sound_lists.h"

namespace velkan::sound {

namespace {

// Runs work(i) for i in 0..count-1 on a few threads.
template <typename Work> void ParallelFor(int count, Work work) {
    // The library may report 0 when the number of cores is unknown, so at least one thread is
    // started.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::atomic<int> next{0};
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) {
        // The lambda refers to locals of this function, which is valid because all threads are
        // joined before it returns.
        pool.emplace_back([&] {
            // The atomic increment hands out each index once, and a thread that finishes early
            // simply takes the next one. The work itself must not write to anything shared between
            // indices.
            for (int i = next++; i < count; i = next++)
                work(i);
        });
    }
    for (std::thread& thread : pool)
        thread.join();
}

bool OpenPack(QwxPackWriter& writer, const std::string& folder, const char* relative,
              std::string& error) {
    const std::filesystem::path path = std::filesystem::path(folder) / relative;
    std::error_code code;
    // The error code keeps this call from throwing; a folder that could not be made shows up when
    // the file fails to open.
    std::filesystem::create_directories(path.parent_path(), code);
    if (!writer.Open(path.string())) {
        error = "cannot create " + path.string();
        return false;
    }
    return true;
}

} // namespace

bool BuildEffectPack(const std::string& folder, std::string& error) {
    // Sized in advance so that each thread fills its own element and the outer vector never
    // reallocates.
    std::vector<std::vector<std::int16_t>> effects(kEffectCount);
    ParallelFor(kEffectCount,
                [&](int i) { effects[static_cast<std::size_t>(i)] = ToPcm16(RenderEffect(i)); });
    QwxPackWriter writer;
    if (!OpenPack(writer, folder, formats::qwx::kEffectPackPath, error)) return false;
    for (int i = 0; i < kEffectCount; ++i)
        writer.Add(kEffectKeys[static_cast<std::size_t>(i)],
                   formats::qwx::Pcm16Format(1, kSampleRate), effects[static_cast<std::size_t>(i)]);
    // Write errors from the entries above surface here, as the results of the single Add calls are
    // not looked at.
    if (!writer.Close()) {
        error = std::string("cannot write ") + formats::qwx::kEffectPackPath;
        return false;
    }
    return true;
}

bool BuildMusicPack(const std::string& folder, std::string& error) {
    std::vector<std::vector<std::int16_t>> tracks(kTrackCount);
    // The longest tracks first, so that the threads finish together.
    std::vector<int> order(kTrackCount);
    for (int i = 0; i < kTrackCount; ++i)
        order[static_cast<std::size_t>(i)] = i;
    // Sorted by loop end, descending: track "09" at 241.262 s comes first, then "14" at 149.089 s.
    std::sort(order.begin(), order.end(), [](int a, int b) {
        return kTracks[static_cast<std::size_t>(a)].loopEnd >
               kTracks[static_cast<std::size_t>(b)].loopEnd;
    });
    // Here i is a position in the sorted order, while the result goes to the track's own index.
    ParallelFor(kTrackCount, [&](int i) {
        const int track = order[static_cast<std::size_t>(i)];
        tracks[static_cast<std::size_t>(track)] = ToPcm16(RenderTrack(track).audio);
    });
    QwxPackWriter writer;
    if (!OpenPack(writer, folder, formats::qwx::kMusicPackPath, error)) return false;
    for (int i = 0; i < kTrackCount; ++i)
        writer.Add(kTracks[static_cast<std::size_t>(i)].key,
                   formats::qwx::Pcm16Format(2, kSampleRate), tracks[static_cast<std::size_t>(i)]);
    if (!writer.Close()) {
        error = std::string("cannot write ") + formats::qwx::kMusicPackPath;
        return false;
    }
    return true;
}

} // namespace velkan::sound
