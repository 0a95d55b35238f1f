// velkan_databuild <program folder>: writes everything the game reads from its folder: the
// tables, save tables, Game.conf and stages, the sound packs and the image archive; and, for
// people, contact sheets in <program folder>/../contact_sheets/ (stages/ and images/).
#include <chrono>
#include <future>
#include <cstdio>
#include <filesystem>
#include <string>

#include "image/image_build.h"
#include "sound/sound_build.h"
#include "tables/data_build.h"

namespace {

using Clock = std::chrono::steady_clock;

// Runs one part of the build and reports its time; false after printing the reason.
template <typename Step> bool Run(const char* what, Step step) {
    const auto begin = Clock::now();
    std::string error;
    if (!step(error)) {
        std::fprintf(stderr, "velkan_databuild: %s: %s\n", what, error.c_str());
        return false;
    }
    const std::chrono::duration<double> took = Clock::now() - begin;
    std::printf("velkan_databuild: %s written in %.1f s\n", what, took.count());
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: velkan_databuild <program folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    const std::filesystem::path sheets =
        std::filesystem::absolute(folder).lexically_normal().parent_path() / "contact_sheets";
    // The images use every core; the rest is written meanwhile.
    auto images = std::async(std::launch::async, [&] {
        return Run("image archive", [&](std::string& error) {
            return velkan::image::BuildImageArchive(folder, (sheets / "images").string(), error);
        });
    });
    // The music (mastered track by track on its own threads) is rendered beside the tables.
    auto music = std::async(std::launch::async, [&] {
        return Run("music", [&](std::string& error) {
            return velkan::sound::BuildMusicPack(folder, error);
        });
    });
    bool ok = Run("tables and stages", [&](std::string& error) {
        return velkan::tables::BuildTablesAndStages(folder, (sheets / "stages").string(), error);
    });
    ok = Run("sound effects",
             [&](std::string& error) { return velkan::sound::BuildEffectPack(folder, error); }) &&
         ok;
    ok = music.get() && ok;
    ok = images.get() && ok;
    return ok ? 0 : 1;
}
