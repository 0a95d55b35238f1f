// Plays a battle of the game's own logic in the test's process, from the state the real
// program has when its sortie starts the battle, and writes the keys it held as test drive
// lines (velkan_run.h) for the real program to play the same battle. The frames mirror the
// main loop's: the keys read through the default key configuration, the frame's random draw,
// the battle's update, the frame counter, the camera and the battle's drawing (without
// pictures). The real program runs with VELKAN_TEST_SEED (game/test_seed.h), so that both
// draw the same random numbers from the sortie on.
//
// Keys are held by hand (Hold) or chosen by the play-through's player policy (Play), or by a
// player that walks into the nearest enemy without firing (Charge).
#pragma once

#include <functional>
#include <string>

namespace velkan_e2e {

// Presents before the main loop's first frame (the loading screen): script frame n is main
// loop frame n - kLoadingPresents, whose frameCounter is n - kLoadingPresents.
inline constexpr int kLoadingPresents = 2;

// The seed the real program is started with (VELKAN_TEST_SEED).
inline constexpr unsigned kBattleSeed = 20241;

struct BattleStart {
    std::string folder;  // a program folder (its data/ holds the saves the real run starts on)
    int character = 0;   // the character chosen on the equipment screen
    int difficulty = 0;  // 0-3
    int stage = 1;       // 1-50, open in the saves
    int sortieFrame = 0; // the script frame whose newly pressed Z starts the battle
};

class BattleRecorder {
public:
    // Resets the game state, reads the saves and tables of `start.folder` as the main menu
    // does, and runs the sortie's frame that starts the battle (the Z of `sortieFrame`).
    explicit BattleRecorder(const BattleStart& start);

    // Holds the keys (test drive names: "Up C", empty for none) for `frames` frames.
    void Hold(const std::string& keys, int frames);
    // The player policy plays until `done` holds after a frame or `limit` frames passed; true
    // when `done` held.
    bool Play(int limit, const std::function<bool()>& done);
    // Walks into the nearest enemy, never firing, until `done` or `limit` frames.
    bool Charge(int limit, const std::function<bool()>& done);

    // The script frame of the next frame to be recorded. A shot in this frame shows the state
    // after the last recorded frame.
    int NextFrame() const { return frame_; }
    // The "keys" lines of every recorded frame.
    std::string Script() const;

private:
    void Step(unsigned held); // one frame with the controls in `held` (bit per input pair)

    int frame_ = 0;
    std::string script_;
    unsigned last_ = 0;    // the controls held in the frame before
    int lastFrom_[9] = {}; // where each held control's range began
};

} // namespace velkan_e2e
