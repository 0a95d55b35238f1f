// The SoundFont: the one a test chose, else the first General MIDI SoundFont found where
// Debian's packages install them.

#include <array>
#include <mutex>
#include <optional>
#include <string>

#include <unistd.h>

#include "dmusic/dmusic_testing.h"
#include "soundfont.h"
#include "test_failures.h"

namespace dmusic_internal {
namespace {

// timgm6mb-soundfont first (the one the project installs), then whatever the system's
// General MIDI alternative points at, then the larger sets.
constexpr std::array<const char*, 5> kCandidates = {
    "/usr/share/sounds/sf2/TimGM6mb.sf2",   "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf3/default-GM.sf3",
    "/usr/share/soundfonts/default.sf2",
};

struct Choice {
    std::mutex lock;
    std::optional<std::string> chosen; // set by a test
};

Choice& TheChoice() {
    static Choice choice;
    return choice;
}

bool Readable(const std::string& path) {
    return !path.empty() && access(path.c_str(), R_OK) == 0;
}

std::string FirstInstalled() {
    for (const char* candidate : kCandidates) {
        if (Readable(candidate)) {
            return candidate;
        }
    }
    return {};
}

} // namespace

void ResetSoundFontChoice() {
    Choice& choice = TheChoice();
    std::lock_guard lock(choice.lock);
    choice.chosen.reset();
}

std::string SoundFontPath() {
    Choice& choice = TheChoice();
    std::optional<std::string> chosen;
    {
        std::lock_guard lock(choice.lock);
        chosen = choice.chosen;
    }
    if (chosen) {
        return Readable(*chosen) ? *chosen : std::string();
    }
    return FirstInstalled();
}

} // namespace dmusic_internal

namespace dmusic_testing {

void SetSoundFontPath(const std::string& posixPath) {
    dmusic_internal::Choice& choice = dmusic_internal::TheChoice();
    std::lock_guard lock(choice.lock);
    choice.chosen = posixPath;
}

std::string DefaultSoundFontPath() {
    return dmusic_internal::FirstInstalled();
}

} // namespace dmusic_testing
