/*
 * Appends each sound request to the recorder set last, which is borrowed and must outlive its use
 * here.
 */
#include "game/sound_recorder.h"

#include "game/state.h"

namespace {

SoundRecorder* soundRecorder = nullptr;

} // namespace

void SetSoundRecorder(SoundRecorder* recorder) {
    soundRecorder = recorder;
}

void RecordSound(SoundRequest request, int number) {
    if (soundRecorder != nullptr) {
        soundRecorder->events.push_back(SoundEvent{game.frameCounter, request, number});
    }
}
