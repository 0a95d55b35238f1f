// Runs the real program, Velkan from the programs' folder, in a window on the X server the
// test runs under (xvfb-run), played by a test drive script (win32/test_drive.h): keys held
// over ranges of frames, frames read back from the presenter as PNG shots, the frame pacing
// on the frame clock so that a minute of play takes seconds.
#pragma once

#include <string>
#include <vector>

#include "support/golden_picture.h"

namespace velkan_e2e {

// How one run ended.
struct RunResult {
    bool ended = false;  // within the time allowed (else the program was killed)
    int exitStatus = -1; // the exit code, or 128 + the signal that ended it
    std::string log;     // debug.log after the run (CP932)
    std::string output;  // what the program wrote to its standard output and error
};

// A program folder of its own for each run: the program, its plug-ins and Game.conf linked
// or copied from the built one, the pictures, sounds, music and stages linked, and the
// data folder (tables and saves) copied, so that a run may change its saves freely.
class ProgramFolder {
public:
    ProgramFolder();
    ~ProgramFolder();
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

    // Replaces the enemy file of stage `stage` (1-50) in this folder: the stage's own map,
    // towers and player start, and only the enemies given, each at a column and line offset
    // from the player start (the nearest free cell on that line going outwards). The other
    // stages and files stay the shipped ones.
    struct PlacedEnemy {
        int column;
        int line;
        int value; // an enemy id (1000 ... 31000, 50000), plus a wave digit
    };
    void UseStageEnemies(int stage, const std::vector<PlacedEnemy>& enemies);
    // Writes data/sys<n>.dat.
    void WriteSave(int n, const std::string& text);

    // Writes the test drive script (and removes the shots and messages of an earlier run).
    void WriteScript(const std::string& script, const std::string& name = "drive.txt");

    // Starts the program on the script `name` and waits up to `seconds` for it to end;
    // killed when it has not.
    RunResult Run(int seconds, const std::string& name = "drive.txt");

    // Starts the program on a script without waiting; Wait or Kill ends it.
    void Start(const std::string& name = "drive.txt");
    RunResult Wait(int seconds);
    RunResult Kill();
    // Runs another copy of the program in this folder beside the one started (if any) and
    // waits up to `seconds` for it to end.
    RunResult RunAnother(int seconds, const std::string& name);
    // Runs scripts/play on this folder's program (VELKAN_PLAY_PROGRAM), with the X display or
    // without one, and waits up to `seconds` for it to end.
    RunResult RunPlayScript(int seconds, bool display, const std::string& name = "drive.txt");
    // Waits up to `seconds` for the file to exist (a shot the running program writes).
    bool WaitForFile(const std::string& name, int seconds) const;
    bool Running() const { return pid_ > 0; }

    // A shot the run wrote (false when missing or unreadable), also copied to the pictures
    // folder as e2e_<prefix>_<name>.png for a person to look at.
    bool Shot(const std::string& name, test_support::RgbPicture* picture,
              const std::string& prefix) const;

private:
    int Spawn(const std::string& name, int* pidFd, bool playScript = false, bool display = true);
    RunResult WaitFor(int pid, int pidFd, int seconds, const std::string& name);

    std::string path_;
    std::string name_;
    int pid_ = -1;
    int pidFd_ = -1;
};

// The pixel (x, y) of a picture as 0xRRGGBB.
unsigned PixelAt(const test_support::RgbPicture& picture, int x, int y);
// Pixels that differ between two pictures of one size inside [left, right) x [top, bottom).
int CountDifferences(const test_support::RgbPicture& a, const test_support::RgbPicture& b, int left,
                     int top, int right, int bottom);
// Share of pixels inside the rectangle whose channels are all below 16.
double DarkShare(const test_support::RgbPicture& picture, int left, int top, int right, int bottom);
// Occurrences of `part` in `text`.
int CountOf(const std::string& text, const std::string& part);
// The text of a file, empty when missing.
std::string ReadText(const std::string& path);

} // namespace velkan_e2e
