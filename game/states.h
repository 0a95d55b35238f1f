// The game's state machine over the engine's message pump: three states, one State::Run of
// the current one per frame. Every operation returns the index of the state that is current
// afterwards; its caller stores it in game.currentState.
#pragma once

#include <cstdint>

enum StateIndex : int {
    kStatePrepareResource = 0,
    kStateMainLoop = 1,
    kStateFinalize = 2,
};

inline constexpr int kKeyReturn = 13; // virtual keys
inline constexpr int kKeyEscape = 27;
inline constexpr int kKeyF12 = 123;

class State {
public:
    explicit State(std::int32_t stateId);

    virtual int GetId();            // stay in this state
    virtual int Stay();             // counts the frame (16 bits, wrapping)
    virtual int ChangeTo(int next); // this state's own count back to 0
    virtual ~State();
    virtual int Run() = 0;                          // one frame
    virtual int OnKeyDown(int virtualKey, int alt); // Esc: ChangeTo(2)
    virtual int OnMouseButton(int message, int x, int y);
    virtual int OnMouseMove(int x, int y, int keyFlags);

    std::int32_t id;
    std::int16_t frameCount;
};

// Loads every picture, the depth buffer and the fonts in its first frame, then the main loop.
class PrepareResourceState : public State {
public:
    PrepareResourceState();
    int Run() override;
};

// One frame of the game.
class MainLoopState : public State {
public:
    MainLoopState();
    int Run() override;
    // Alt+Return switches the screen mode; F12 asks for a soft reset, which any other key
    // (Return included) cancels; Esc ends the game.
    int OnKeyDown(int virtualKey, int alt) override;
};

// Asks the program to end in its second frame.
class FinalizeState : public State {
public:
    FinalizeState();
    int Run() override;
};
