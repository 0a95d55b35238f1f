// The recorder behind the game's effect and music calls (tests): PlayEffect, PlayMusic and
// StopMusic append what they were asked, with the frame (frameCounter), before they act.
#pragma once

#include <vector>

enum class SoundRequest { kEffect, kMusic, kStopMusic };

struct SoundEvent {
    int frame; // frameCounter when asked
    SoundRequest request;
    int number; // effect or track (0 for a stop)
    bool operator==(const SoundEvent&) const = default;
};

struct SoundRecorder {
    std::vector<SoundEvent> events;
    void Clear() { events.clear(); }
    // The numbers of one kind of request, in order.
    std::vector<int> Numbers(SoundRequest request) const {
        std::vector<int> numbers;
        for (const SoundEvent& event : events) {
            if (event.request == request) numbers.push_back(event.number);
        }
        return numbers;
    }
};

void SetSoundRecorder(SoundRecorder* recorder); // null: none
void RecordSound(SoundRequest request, int number);
