#include "tables/stage_files.h"

#include <cstdio>
#include <filesystem>

namespace velkan::tables {
namespace {

bool WriteText(const std::string& path, const std::string& text, std::string& error) {
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    bool written = file != nullptr && std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (file != nullptr && std::fclose(file) != 0) written = false;
    if (!written) error = "cannot write " + path;
    return written;
}

std::string GridText(const Stage& stage, const std::vector<int>& grid) {
    std::string text;
    for (int y = 0; y < stage.height; ++y) {
        for (int x = 0; x < stage.width; ++x) {
            text += std::to_string(grid[static_cast<std::size_t>(y) * stage.width + x]) + ",";
        }
        text += "\n";
    }
    return text;
}

// Reads one file with a callback over the open FILE; reports a missing file.
template <typename Read>
void ReadFile(const std::string& folder, const std::string& name, Problems& problems, Read read) {
    std::FILE* file = std::fopen((folder + "/" + name).c_str(), "r");
    if (file == nullptr) {
        problems.push_back(name + ": missing");
        return;
    }
    std::string fault = read(file);
    char extra = 0;
    if (fault.empty() && std::fscanf(file, " %c", &extra) == 1) fault = "holds more than the table";
    if (!fault.empty()) problems.push_back(name + ": " + fault);
    std::fclose(file);
}

std::string ReadGrid(std::FILE* file, const Stage& stage, std::vector<int>& grid) {
    for (int y = 0; y < stage.height; ++y) {
        for (int x = 0; x < stage.width; ++x) {
            int value = 0, afterComma = -1;
            if (std::fscanf(file, "%d,%n", &value, &afterComma) != 1 || afterComma < 0) {
                return "value " + std::to_string(x) + " of line " + std::to_string(y) +
                       " cannot be read";
            }
            grid[static_cast<std::size_t>(y) * stage.width + x] = value;
        }
        if (std::fscanf(file, "\n") < 0 && std::ferror(file)) return "read error";
    }
    return {};
}

} // namespace

std::string StageFileName(int stage, const char* part) {
    return "stage/stage" + std::to_string(stage) + "_" + part + ".dat";
}

bool WriteStage(const std::string& folder, const Stage& stage, std::string& error) {
    const std::string base = folder + "/";
    const int n = stage.number;
    return WriteText(base + StageFileName(n, "etc"), std::to_string(stage.tileSet), error) &&
           WriteText(base + StageFileName(n, "size"),
                     std::to_string(stage.width) + "," + std::to_string(stage.height) + ",",
                     error) &&
           WriteText(base + StageFileName(n, "map"), GridText(stage, stage.tiles), error) &&
           WriteText(base + StageFileName(n, "tate"), GridText(stage, stage.towers), error) &&
           WriteText(base + StageFileName(n, "enemy"), GridText(stage, stage.enemies), error);
}

bool ReadStage(const std::string& folder, int number, Stage& stage, Problems& problems) {
    const std::size_t before = problems.size();
    stage = Stage{};
    stage.number = number;
    ReadFile(folder, StageFileName(number, "etc"), problems, [&](std::FILE* file) {
        return std::fscanf(file, "%d", &stage.tileSet) == 1 ? std::string()
                                                            : std::string("no tile set");
    });
    int width = 0, height = 0;
    ReadFile(folder, StageFileName(number, "size"), problems, [&](std::FILE* file) {
        int commas = -1;
        if (std::fscanf(file, "%d,", &width) != 1 ||
            std::fscanf(file, "%d,%n", &height, &commas) != 1 || commas < 0) {
            return std::string("size cannot be read");
        }
        return std::string();
    });
    if (width < 1 || height < 1 || width > kMaxMapSize || height > kMaxMapSize) {
        problems.push_back(StageFileName(number, "size") + ": size " + std::to_string(width) +
                           " x " + std::to_string(height) + " is not within 1..100");
        return false;
    }
    stage.Resize(width, height);
    ReadFile(folder, StageFileName(number, "map"), problems,
             [&](std::FILE* file) { return ReadGrid(file, stage, stage.tiles); });
    ReadFile(folder, StageFileName(number, "tate"), problems,
             [&](std::FILE* file) { return ReadGrid(file, stage, stage.towers); });
    ReadFile(folder, StageFileName(number, "enemy"), problems,
             [&](std::FILE* file) { return ReadGrid(file, stage, stage.enemies); });
    return problems.size() == before;
}

} // namespace velkan::tables
