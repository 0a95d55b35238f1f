// A test-only switch for end-to-end runs: with the environment variable VELKAN_TEST_SEED set
// to a number when a battle starts from the sortie, the C run-time generator is seeded with
// it (in place of the start-up time it was seeded with), so that a scripted run of the real
// program plays the same battle every time. Without the variable nothing changes.
#pragma once

// Called by the sortie as it starts a battle. Logs the seed and the frame counter.
void SeedBattleForTest();
