/*
 * Draws the pictures listed by GameImages on several threads, packs them into entries and writes
 * these as one archive. The workers take jobs from a shared atomic counter over a size-sorted
 * order, but store results by load position, so thread timing does not change the order of the
 * entries. The archive is written only after all workers have joined and no preview has failed.
 */
#include "image/image_build.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <thread>

#include "image/canvas.h"
#include "image/contact_sheet.h"
#include "image/image_list.h"
#include "image/qix_writer.h"

namespace velkan::image {

bool BuildImageArchive(const std::string& folder, const std::string& sheetFolder,
                       std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path archive = fs::path(folder) / formats::qix::kGameArchivePath;
    // The error code decides, not the return value, which is also false when the folder already
    // exists.
    fs::create_directories(archive.parent_path(), ec);
    if (ec) {
        error = "cannot create " + archive.parent_path().string();
        return false;
    }
    if (!sheetFolder.empty()) {
        fs::create_directories(sheetFolder, ec);
        if (ec) {
            error = "cannot create " + sheetFolder;
            return false;
        }
    }

    const std::vector<ImageRecipe> images = GameImages();
    // One slot per picture, sized up front: a worker writes only the slots it claimed, so neither
    // vector needs a lock.
    std::vector<QixEntry> entries(images.size());
    std::vector<std::string> failures(images.size());
    std::atomic<size_t> next{0};
    // Largest pictures first so that the last worker does not start a big one alone.
    std::vector<size_t> order(images.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return images[a].width * images[a].height > images[b].width * images[b].height;
    });
    auto work = [&] {
        // Each increment claims one position exactly once; n counts in the sorted order, i is the
        // load position.
        for (size_t n = next++; n < order.size(); n = next++) {
            const size_t i = order[n];
            const ImageRecipe& recipe = images[i];
            Canvas canvas(recipe.width, recipe.height);
            recipe.draw(canvas);
            const std::vector<std::uint8_t> texels = FinishTexels(canvas, recipe.dither);
            if (!sheetFolder.empty()) {
                const std::string png = (fs::path(sheetFolder) / (recipe.key + ".png")).string();
                if (!WriteContactSheet(png, texels, recipe.width, recipe.height)) {
                    failures[i] = "cannot write " + png;
                }
            }
            entries[i] = MakeQixEntry(recipe.key, recipe.width, recipe.height, texels);
        }
    };
    // hardware_concurrency may return 0 when the count is unknown, which still gives one worker;
    // 16 gives 8.
    const unsigned cores = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < cores; ++t)
        workers.emplace_back(work);
    for (std::thread& t : workers)
        t.join();
    // With several failures, the one earliest in load order is reported.
    for (const std::string& f : failures) {
        if (!f.empty()) {
            error = f;
            return false;
        }
    }
    return WriteQix(archive.string(), entries, error);
}

} // namespace velkan::image
