// velkan_sound_build <output folder>: writes the game's effect and music packs.
#include <chrono>
#include <cstdio>
#include <string>

#include "sound/sound_build.h"

// Exits with 2 on wrong usage, 1 when a pack fails and 0 on success. The music pack is not started
// if the effect pack fails, while a finished effect pack stays on disk if the music fails.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: velkan_sound_build <output folder>\n");
        return 2;
    }
    const auto begin = std::chrono::steady_clock::now();
    std::string error;
    if (!velkan::sound::BuildEffectPack(argv[1], error) ||
        !velkan::sound::BuildMusicPack(argv[1], error)) {
        std::fprintf(stderr, "velkan_sound_build: %s\n", error.c_str());
        return 1;
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
    std::printf("velkan_sound_build: sound packs written in %.1f s\n", took.count());
    return 0;
}
