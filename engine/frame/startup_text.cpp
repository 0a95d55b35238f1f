#include "frame/startup_text.h"

#include <array>
#include <cstring>

#include "frame/app_settings.h"

namespace {

struct StartupLines {
    std::array<std::array<char, kStartupLineBytes>, kStartupLineSlots> lines{};
    int count = 0;
};

StartupLines g_startupLines;

} // namespace

void DrawStartupText(const char* line) {
    if (IsShowStartupText() == 0 || GetWindowHandle() == nullptr || line == nullptr) {
        return;
    }
    const std::size_t length = std::strlen(line);
    if (g_startupLines.count >= kStartupLineSlots || length >= kStartupLineBytes) {
        return;
    }
    std::memcpy(g_startupLines.lines[g_startupLines.count].data(), line, length + 1);
    ++g_startupLines.count;
}

int GetStartupLineCount() {
    return g_startupLines.count;
}

const char* GetStartupLine(int index) {
    if (index < 0 || index >= g_startupLines.count) {
        return nullptr;
    }
    return g_startupLines.lines[index].data();
}
