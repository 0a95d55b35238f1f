// A sound pack read back with the validator's reader: every fault it finds fails the test.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "check/pack_check.h"

namespace sound_test {

using velkan::check::PackSound;

inline std::vector<PackSound> ReadCleanPack(const std::string& path) {
    velkan::check::Problems problems;
    std::vector<PackSound> sounds;
    velkan::check::ReadSoundPack(path, sounds, problems);
    for (const std::string& problem : problems)
        ADD_FAILURE() << problem;
    return sounds;
}

} // namespace sound_test
