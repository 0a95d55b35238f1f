// What the battle benchmarks share: the game's pictures, fonts and tables loaded as its first
// state loads them, the sortie's start of a stage, and the draw half of the main loop's frame
// for the battle scene.
#pragma once

namespace bench_support {

// game reset, the resources' state run, and the HP, MP and experience tables read; 1 when
// the state moved on to the main loop and the HP and MP tables were read.
int LoadBattleData();

// The game's busiest battle: stage 49 (100 x 100 cells, 260 towers and walls, the most enemies
// of a wave) on Frantic, with the sortie's record count for it, seeded.
inline constexpr int kBusiestStage = 49;
inline constexpr int kBusiestDifficulty = 3;
inline constexpr int kBusiestStageRecords = 1100;
inline constexpr unsigned kBusiestSeed = 4242;

// The sortie's start of the busiest battle with `character` (nothing pressed, the stage load
// asked for) and the game's generator seeded.
void StartBusiestBattle(int character);

// The frame counter, Present of the previous picture, the clears, and within the scene the
// frame's states, the battle camera and DrawBattle.
void DrawBattleFrame();

} // namespace bench_support
