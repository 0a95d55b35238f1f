// The raster threads' pool: every piece of a job is done once, by a thread of the pool,
// and what the pieces wrote is there when the job ends (ThreadSanitizer watches the plain
// writes); jobs that grow while they run, one after another, on 1 to 8 threads.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <vector>

#include "raster_workers.h"

namespace {

using d3d8_internal::RasterWorkers;

TEST(RasterWorkers, RunDoesEveryPartOnce) {
    for (int threads : {1, 2, 3, 8}) {
        RasterWorkers workers(threads);
        for (int parts : {0, 1, 7, 200}) {
            std::vector<int> written(std::size_t(parts), 0); // plain: read after Run
            std::vector<std::atomic<int>> runs(static_cast<std::size_t>(parts));
            workers.Run(parts, [&](int part) {
                written[std::size_t(part)] = part * 3 + 1;
                runs[std::size_t(part)].fetch_add(1);
            });
            for (int part = 0; part < parts; ++part) {
                EXPECT_EQ(runs[std::size_t(part)].load(), 1)
                    << threads << " threads, part " << part;
                EXPECT_EQ(written[std::size_t(part)], part * 3 + 1);
            }
        }
    }
}

// A job whose pieces are added while it is open, as the frame queue adds draws: the caller
// adds a batch, kicks, adds more, and closes; several jobs on the same pool.
TEST(RasterWorkers, AGrowingJobIsDoneWholeByTheTimeItCloses) {
    constexpr int kPieces = 3000;
    for (int threads : {1, 2, 3, 8}) {
        RasterWorkers workers(threads);
        for (int job = 0; job < 5; ++job) {
            std::vector<int> written(kPieces, -1);
            std::vector<std::atomic<int>> runs(kPieces);
            std::atomic<int> added{0}, next{0}, badThread{0};
            const std::function<bool(int)> take = [&](int thread) {
                if (thread < 0 || thread >= threads) badThread.store(1);
                int piece = next.load();
                do {
                    if (piece >= added.load(std::memory_order_acquire)) return false;
                } while (!next.compare_exchange_weak(piece, piece + 1));
                written[std::size_t(piece)] = piece ^ job;
                runs[std::size_t(piece)].fetch_add(1);
                return true;
            };
            int queued = 0;
            auto add = [&](int count) {
                queued += count;
                added.store(queued, std::memory_order_release);
            };
            add(10);
            workers.Open(take);
            while (queued < kPieces) {
                // Kicked in batches, or after every piece.
                add(std::min(job % 2 == 0 ? 100 : 1, kPieces - queued));
                workers.Kick();
            }
            workers.Close();
            workers.Close(); // nothing open: nothing happens
            EXPECT_EQ(badThread.load(), 0);
            int wrong = 0;
            for (int piece = 0; piece < kPieces; ++piece) {
                wrong += runs[std::size_t(piece)].load() != 1 ||
                         written[std::size_t(piece)] != (piece ^ job);
            }
            EXPECT_EQ(wrong, 0) << threads << " threads, job " << job;
        }
    }
}

} // namespace
