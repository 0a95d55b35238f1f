// ChooseColorA on zenity's colour chooser.

#include <cstdio>
#include <string>
#include <vector>

#include "dialog_runner.h"
#include "win32/win32.h"
#include "win32/win32_dialogs.h"

namespace {

// Turns a ChooseColorA call into zenity arguments and the text it answers back into a COLORREF.
// Red sits in the low byte of a COLORREF, so HexColour takes the bytes from low to high to write
// "#rrggbb", and ParseColour puts them back through MakeColour. The caller's rgbResult is written
// only once an answer has parsed, so it keeps its old value whenever ChooseColorA returns FALSE.
COLORREF MakeColour(unsigned red, unsigned green, unsigned blue) {
    return static_cast<COLORREF>(red | (green << 8) | (blue << 16));
}

// zenity answers as GTK writes colours: "rgb(r,g,b)", "rgba(r,g,b,a)" or "#rrggbb" (older
// versions "#rrrrggggbbbb"). False for anything else.
bool ParseColour(const std::string& text, COLORREF* colour) {
    unsigned red = 0;
    unsigned green = 0;
    unsigned blue = 0;
    int used = 0;
    // %n is not counted in the result and is stored only after the closing parenthesis matches. A
    // cut-off "rgb(1,2,3" therefore still gives 3 but leaves used at 0, which the size check
    // refuses along with trailing text.
    if (std::sscanf(text.c_str(), "rgb(%u,%u,%u)%n", &red, &green, &blue, &used) == 3 ||
        std::sscanf(text.c_str(), "rgba(%u,%u,%u,%*f)%n", &red, &green, &blue, &used) == 3) {
        if (static_cast<std::size_t>(used) != text.size() || red > 255 || green > 255 ||
            blue > 255) {
            return false;
        }
        *colour = MakeColour(red, green, blue);
        return true;
    }
    if (text.size() != 7 && text.size() != 13) {
        return false;
    }
    if (text[0] != '#' ||
        text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) {
        return false;
    }
    // Each channel's first two hex digits.
    const std::size_t digits = (text.size() - 1) / 3;
    // For "#123456789abc" digits is 4, so channel(1) reads the two characters at 5, "56", and
    // drops the finer "78".
    const auto channel = [&](std::size_t index) {
        return static_cast<unsigned>(std::stoul(text.substr(1 + index * digits, 2), nullptr, 16));
    };
    *colour = MakeColour(channel(0), channel(1), channel(2));
    return true;
}

std::string HexColour(COLORREF colour) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", colour & 0xFF, (colour >> 8) & 0xFF,
                  (colour >> 16) & 0xFF);
    return text;
}

} // namespace

BOOL ChooseColorA(CHOOSECOLORA* dialog) {
    if (dialog == nullptr || dialog->lStructSize != sizeof(CHOOSECOLORA)) {
        win32_internal::SetDialogError(CDERR_STRUCTSIZE);
        return FALSE;
    }
    std::vector<std::string> arguments = {"--color-selection"};
    const COLORREF start = (dialog->Flags & CC_RGBINIT) != 0 ? dialog->rgbResult : 0;
    arguments.push_back("--color=" + HexColour(start));

    // Clears a code left by an earlier call, such as CDERR_STRUCTSIZE.
    win32_internal::SetDialogError(0);
    const win32_internal::DialogAnswer answer = win32_internal::RunDialog(arguments);
    COLORREF chosen = 0;
    if (!answer.chosen || !ParseColour(answer.output, &chosen)) {
        return FALSE;
    }
    dialog->rgbResult = chosen;
    return TRUE;
}
