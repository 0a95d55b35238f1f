// What the benchmarks share: a program folder of their own in /tmp with the log in it, and
// the headless software device at the game's screen size with the modules a benchmark needs.
// (Without <chrono>, which does not compile in the Shift-JIS units: timing is bench_timing.h.)
#pragma once

#include <filesystem>
#include <initializer_list>

namespace bench_support {

// A temporary folder made the program's folder (the module file name and the current
// directory point into it) with "debug.log" started there, and the named folders of
// `programFolder` linked into it. The log is discarded and the folder removed at the end.
class ProgramFolder {
public:
    // `tag` names the folder (/tmp/velkan-<tag>-XXXXXX).
    ProgramFolder(const char* tag, const std::filesystem::path& programFolder,
                  std::initializer_list<const char*> linked);
    explicit ProgramFolder(const char* tag);
    ~ProgramFolder();
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    bool Ready() const { return !path_.empty(); }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The engine modules started on the device beyond textures and surfaces.
enum DeviceModules : unsigned {
    kModules2D = 1,   // effects and sprites
    kModulesText = 2, // fonts and font sprites (with kModules2D)
    kModules3D = 4,   // camera, shaders and models
};

// The dummy SDL drivers, the sine table, and the device windowed at 640 x 480 with textures,
// surfaces and `modules`; 1 when every one started, 0 at the first that did not.
int StartDevice(unsigned modules);
// Everything StartDevice(`modules`) starts, stopped in the reverse order.
void StopDevice(unsigned modules);

} // namespace bench_support
