// The failure switches of dmusic_testing.h, as the layer reads them.
#pragma once

#include "dmusic/dmusic_testing.h"

namespace dmusic_internal {

bool ShouldFail(dmusic_testing::Call call);
// Forgets the SoundFont a test chose (soundfont.cpp).
void ResetSoundFontChoice();

} // namespace dmusic_internal
