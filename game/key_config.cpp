#include "game/key_config.h"

#include <cstdio>
#include <string>

#include "game/data_path.h"

namespace {

constexpr KeyBinding kDefaultKeys[kKeyBindings] = {
    {kBindKeyboard, 200}, // Up arrow
    {kBindKeyboard, 208}, // Down arrow
    {kBindKeyboard, 203}, // Left arrow
    {kBindKeyboard, 205}, // Right arrow
    {kBindKeyboard, 44},  // Z
    {kBindKeyboard, 45},  // X
    {kBindKeyboard, 42},  // left Shift
    {kBindKeyboard, 46},  // C
    {kBindKeyboard, 25},  // P
};

} // namespace

void SetDefaultKeys(KeyConfig& config) {
    config.windowed = 1;
    for (int i = 0; i < kKeyBindings; ++i) {
        config.keys[i] = kDefaultKeys[i];
    }
}

bool LoadKeyConfig(KeyConfig& config, const char* fileName, int* valuesRead) {
    if (valuesRead != nullptr) {
        *valuesRead = 0;
    }
    std::FILE* file = OpenGameFile(fileName, "r");
    if (file == nullptr) {
        return false;
    }
    // fscanf leaves its target as it was when a value cannot be read, and the stream stays on
    // the bad byte: the first failure ends the reading.
    int read = 0;
    int value = 0;
    if (std::fscanf(file, "%d", &value) == 1) {
        config.windowed = value;
        ++read;
        for (int i = 0; i < kKeyBindings; ++i) {
            if (std::fscanf(file, "%d", &value) != 1) break;
            config.keys[i].kind = value;
            ++read;
            if (std::fscanf(file, "%d", &value) != 1) break;
            config.keys[i].code = static_cast<std::uint8_t>(value);
            ++read;
        }
    }
    std::fclose(file);
    if (valuesRead != nullptr) {
        *valuesRead = read;
    }
    return true;
}

bool SaveKeyConfig(const KeyConfig& config, const char* fileName) {
    std::string text = std::to_string(config.windowed) + "\n";
    for (const KeyBinding& key : config.keys) {
        text += std::to_string(key.kind) + " " + std::to_string(key.code) + "\n";
    }
    std::FILE* file = OpenGameFile(fileName, "w");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && written;
}
