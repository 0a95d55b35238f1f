// WINNLSEnableIME on SDL's text-input switch.

#include <SDL.h>

#include "imm/imm.h"

BOOL WINNLSEnableIME(HWND /*window*/, BOOL enable) {
    const bool wasOn = SDL_IsTextInputActive() == SDL_TRUE;
    if (enable) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
    return wasOn ? TRUE : FALSE;
}
