/*
 * Runs the game program in a temporary folder of its own and gives the tests what the run left
 * behind. The constructor fills the folder from the build, and tests then replace saves, stage
 * files or the key script before a start. Spawn starts a process with its environment and output
 * tied to that folder, and WaitFor reaps it and gathers exit status, log and output. The started
 * process is remembered between Start and Wait or Kill, while RunAnother and RunPlayScript keep
 * theirs local. The free functions at the end measure pictures and texts for the expectations.
 */
#include "velkan_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "support/file_text.h"

extern char** environ;

namespace velkan_e2e {
namespace {

namespace fs = std::filesystem;

// Hard links where the folders share a file system, copies elsewhere.
void LinkOrCopy(const fs::path& from, const fs::path& to) {
    std::error_code error;
    // With the error_code overload a failed link does not throw, so the copy gets its turn; a
    // failed copy does throw.
    fs::create_hard_link(from, to, error);
    if (error) fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

} // namespace

ProgramFolder::ProgramFolder() {
    // Beside the build's programs, so that the program links instead of being copied.
    const fs::path programs(VELKAN_PROGRAM_FOLDER);
    std::string pattern = (programs.parent_path() / "e2e-run-XXXXXX").string();
    // mkdtemp replaces the X's inside pattern itself, so the path may be taken only after the
    // call.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    const fs::path folder(path_);
    LinkOrCopy(programs / "Velkan", folder / "Velkan");
    for (const char* file : {"ifpng.spi", "ifjpeg.spi"})
        LinkOrCopy(programs / file, folder / file);
    fs::copy_file(programs / "Game.conf", folder / "Game.conf");
    // These folders are shared with the build through links. Nothing may be written through them,
    // which is why UseStageEnemies first puts a real folder in place of the stage link.
    for (const char* name : {"image", "sound", "music", "stage"}) {
        fs::create_directory_symlink(programs / name, folder / name);
    }
    // A real copy, because WriteSave and the game's own saving change these tables and the build's
    // must stay as shipped.
    fs::copy(programs / "data", folder / "data", fs::copy_options::recursive);
}

ProgramFolder::~ProgramFolder() {
    // The child is killed and reaped first, so it cannot go on writing into a folder that is being
    // removed.
    if (Running()) Kill();
    // Setting the variable to any value, even an empty one, keeps the folder for a look
    // afterwards.
    if (std::getenv("VELKAN_E2E_KEEP") == nullptr) {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
}

namespace {

using Grid = std::vector<std::vector<std::string>>;

// Splits a comma-separated table into rows of cells. Empty cells and a lone carriage return are
// dropped, so the line "1,0," gives two cells and a blank line gives no row. A last line without a
// line break still counts, and a file that cannot be read gives an empty grid.
Grid ReadGrid(const std::string& path) {
    Grid grid;
    std::string text = ReadText(path);
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::vector<std::string> row;
        std::size_t cell = at;
        while (cell < end) {
            std::size_t comma = text.find(',', cell);
            if (comma == std::string::npos || comma > end) comma = end;
            std::string value = text.substr(cell, comma - cell);
            if (!value.empty() && value != "\r") row.push_back(value);
            cell = comma + 1;
        }
        if (!row.empty()) grid.push_back(row);
        at = end + 1;
    }
    return grid;
}

} // namespace

void ProgramFolder::UseStageEnemies(int stage, const std::vector<PlacedEnemy>& enemies) {
    const fs::path folder = fs::path(path_) / "stage";
    // Only the first call finds the link. It becomes a real folder holding one link per shipped
    // file, so a later call for another stage keeps the files already replaced.
    if (fs::is_symlink(folder)) {
        const fs::path shipped = fs::read_symlink(folder);
        fs::remove(folder);
        fs::create_directory(folder);
        for (const auto& entry : fs::directory_iterator(shipped)) {
            fs::create_symlink(entry.path(), folder / entry.path().filename());
        }
    }
    const std::string prefix = (folder / ("stage" + std::to_string(stage))).string();
    Grid grid = ReadGrid(prefix + "_enemy.dat");
    const Grid towers = ReadGrid(prefix + "_tate.dat");
    int playerLine = -1;
    int playerColumn = -1;
    for (std::size_t line = 0; line < grid.size(); ++line) {
        for (std::size_t column = 0; column < grid[line].size(); ++column) {
            // The start cell is noted before the whole grid is cleared, since enemy positions are
            // relative to it. If several cells hold 1, the last one read wins.
            if (grid[line][column] == "1") {
                playerLine = int(line);
                playerColumn = int(column);
            }
            grid[line][column] = "0";
        }
    }
    if (playerLine < 0) throw std::runtime_error("stage without a player start");
    grid[playerLine][playerColumn] = "1";
    for (const PlacedEnemy& enemy : enemies) {
        const int line = playerLine + enemy.line;
        int column = playerColumn + enemy.column;
        const int step = enemy.column < 0 ? -1 : 1;
        // A cell is free when it lies in the grid, holds 0 and has no tower on it. Cells beyond
        // the tower table's edge count as having no tower.
        auto free = [&](int c) {
            return line >= 0 && line < int(grid.size()) && c >= 0 && c < int(grid[line].size()) &&
                   grid[line][c] == "0" &&
                   (line >= int(towers.size()) || c >= int(towers[line].size()) ||
                    towers[line][c] == "0");
        };
        // A taken cell moves the enemy further from the player along the same line. With the
        // player at column 10 and an offset of -3, columns 7, 6, 5 and so on are tried; running
        // off the edge ends in the exception below.
        while (column >= 0 && column < int(grid[line].size()) && !free(column))
            column += step;
        if (!free(column)) throw std::runtime_error("no room for an enemy");
        grid[line][column] = std::to_string(enemy.value);
    }
    std::string text;
    for (const auto& row : grid) {
        for (const std::string& value : row)
            text += value + ",";
        text += "\n";
    }
    const std::string file = prefix + "_enemy.dat";
    // The file may still be a link to the shipped one, so it is removed first; a write that
    // followed the link would change the build's stage.
    fs::remove(file);
    test_support::WriteFileBytes(file, text);
}

void ProgramFolder::WriteSave(int n, const std::string& text) {
    test_support::WriteFileBytes(File("data/sys" + std::to_string(n) + ".dat"), text);
}

void ProgramFolder::WriteScript(const std::string& script, const std::string& name) {
    const fs::path file = fs::path(path_) / name;
    fs::create_directories(file.parent_path());
    // Pictures and message files of an earlier run go first, or WaitForFile and Shot could take
    // them for the new run's. Only the script's own folder is cleared, so a script in second/
    // leaves the first copy's files alone.
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        const std::string file = entry.path().filename().string();
        if (entry.path().extension() == ".png" || file == "messages.txt" || file == "shots.txt") {
            fs::remove(entry.path());
        }
    }
    test_support::WriteFileBytes(file.string(), script);
}

int ProgramFolder::Spawn(const std::string& name, int* pidFd, bool playScript, bool display) {
    std::vector<std::string> settings;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string text = *variable;
        // Inherited values of the variables set below are left out, so that each appears once.
        // DISPLAY is passed on only when the caller wants a display.
        if (text.rfind("VELKAN_TEST_DRIVE=", 0) != 0 && text.rfind("XDG_RUNTIME_DIR=", 0) != 0 &&
            (display || text.rfind("DISPLAY=", 0) != 0)) {
            settings.push_back(text);
        }
    }
    settings.push_back("VELKAN_TEST_DRIVE=" + File(name));
    if (playScript) settings.push_back("VELKAN_PLAY_PROGRAM=" + File("Velkan"));
    // The single-instance lock of this folder's runs only (tests run side by side).
    settings.push_back("XDG_RUNTIME_DIR=" + path_);
    // These are pointers into the strings of settings, which must neither grow nor change until
    // posix_spawn has returned.
    std::vector<char*> environment;
    for (std::string& text : settings)
        environment.push_back(text.data());
    environment.push_back(nullptr);

    const std::string program = playScript ? std::string("/bin/bash") : File("Velkan");
    const std::string script = std::string(VELKAN_SOURCE_DIR) + "/scripts/play";
    const std::string output = File(name + ".output.txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // Standard error joins standard output in the same file. The actions run in the order added,
    // so this must follow the open.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addchdir_np(&actions, path_.c_str());
    std::vector<char*> arguments{const_cast<char*>(program.c_str())};
    if (playScript) arguments.push_back(const_cast<char*>(script.c_str()));
    arguments.push_back(nullptr);
    pid_t pid = -1;
    const int failed =
        posix_spawn(&pid, program.c_str(), &actions, nullptr, arguments.data(), environment.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself, with 0 for success.
    if (failed != 0) throw std::runtime_error("cannot start " + program);
    *pidFd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    return pid;
}

RunResult ProgramFolder::WaitFor(int pid, int pidFd, int seconds, const std::string& name) {
    bool ended = true;
    if (pidFd >= 0) {
        pollfd waiting{pidFd, POLLIN, 0};
        // A process descriptor becomes readable when its process ends, so a poll that times out
        // with 0 means the program is still running.
        ended = poll(&waiting, 1, seconds * 1000) > 0;
        close(pidFd);
    }
    if (!ended) kill(pid, SIGKILL);
    int status = 0;
    // After the end or the SIGKILL above, this collects the status and leaves no zombie behind.
    waitpid(pid, &status, 0);
    RunResult result;
    result.ended = ended;
    // A death by signal is reported the way a shell does it: SIGKILL is 9, so a killed run gives
    // 137.
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // Read after the process is gone, so its writing is over. The log belongs to the folder, so a
    // second copy's result holds the first copy's log too.
    result.log = ReadText(File("debug.log"));
    result.output = ReadText(File(name + ".output.txt"));
    return result;
}

void ProgramFolder::Start(const std::string& name) {
    if (Running()) throw std::logic_error("the program already runs");
    pid_ = Spawn(name, &pidFd_);
    name_ = name;
}

RunResult ProgramFolder::Run(int seconds, const std::string& name) {
    Start(name);
    return Wait(seconds);
}

RunResult ProgramFolder::RunAnother(int seconds, const std::string& name) {
    int pidFd = -1;
    // The process stays out of pid_ and pidFd_, so Wait and Kill still act on the program begun
    // with Start.
    const int pid = Spawn(name, &pidFd);
    return WaitFor(pid, pidFd, seconds, name);
}

RunResult ProgramFolder::RunPlayScript(int seconds, bool display, const std::string& name) {
    int pidFd = -1;
    const int pid = Spawn(name, &pidFd, true, display);
    return WaitFor(pid, pidFd, seconds, name);
}

RunResult ProgramFolder::Wait(int seconds) {
    if (!Running()) throw std::logic_error("the program does not run");
    const RunResult result = WaitFor(pid_, pidFd_, seconds, name_);
    // Once reaped, the number may be given to another process, so it must not be kept for a later
    // kill.
    pid_ = -1;
    pidFd_ = -1;
    return result;
}

RunResult ProgramFolder::Kill() {
    if (!Running()) throw std::logic_error("the program does not run");
    kill(pid_, SIGKILL);
    // With no time to wait, the result's ended flag depends on how fast the process dies; the exit
    // status is what tells of the kill.
    return Wait(0);
}

bool ProgramFolder::WaitForFile(const std::string& name, int seconds) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!fs::exists(File(name))) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        // Wakes when the program ends, or after a short while to look again.
        pollfd waiting{pidFd_, POLLIN, 0};
        // The program may have written the file between the check above and its end, so the folder
        // is looked at once more before giving up.
        if (pidFd_ >= 0 && poll(&waiting, 1, 20) > 0) return fs::exists(File(name));
    }
    return true;
}

bool ProgramFolder::Shot(const std::string& name, test_support::RgbPicture* picture,
                         const std::string& prefix) const {
    if (!test_support::ReadPng(File(name + ".png"), picture)) return false;
    test_support::WritePicture("e2e_" + prefix + "_" + name, *picture);
    return true;
}

unsigned PixelAt(const test_support::RgbPicture& picture, int x, int y) {
    // Rows follow each other without padding, three bytes a pixel: in a picture 640 wide, (1, 2)
    // starts at byte (2 * 640 + 1) * 3 = 3843. The point must lie inside the picture.
    const std::uint8_t* p = &picture.rgb[(std::size_t(y) * picture.width + x) * 3];
    return (unsigned{p[0]} << 16) | (unsigned{p[1]} << 8) | p[2];
}

// Right and bottom are exclusive, so 0, 0, 640, 480 covers a whole screen. A pixel counts once
// however many of its channels differ, and both pictures must contain the rectangle.
int CountDifferences(const test_support::RgbPicture& a, const test_support::RgbPicture& b, int left,
                     int top, int right, int bottom) {
    int count = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x)
            count += PixelAt(a, x, y) != PixelAt(b, x, y);
    }
    return count;
}

double DarkShare(const test_support::RgbPicture& picture, int left, int top, int right,
                 int bottom) {
    int dark = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const unsigned pixel = PixelAt(picture, x, y);
            // Dark means all three channels below 16: (15, 15, 15) counts, (0, 0, 16) does not.
            dark +=
                ((pixel >> 16) & 0xFF) < 16 && ((pixel >> 8) & 0xFF) < 16 && (pixel & 0xFF) < 16;
        }
    }
    // The division is done in double to keep the fraction; the rectangle must not be empty.
    return double(dark) / (double(right - left) * (bottom - top));
}

int CountOf(const std::string& text, const std::string& part) {
    int count = 0;
    // The search resumes one character after each match, so overlapping matches count: "aa" occurs
    // twice in "aaa".
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

std::string ReadText(const std::string& path) {
    // A file that cannot be read gives an empty text, so a run that never wrote a log simply has
    // an empty one.
    return test_support::ReadFileBytes(path).value_or("");
}

} // namespace velkan_e2e
