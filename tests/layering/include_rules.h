// The include rules of the tree: the direction of the layers and what each may include.
//   - engine subsystems: frame <- graphics <- draw2d <- render3d, graphics <- sound, and app
//     above them all; a subsystem includes only its own headers and those below it;
//   - engine/ includes the public headers of platform libraries and the C and C++ standard
//     headers, never a header of SDL, FreeType, fontconfig, POSIX or any other library of the
//     system, nor tools/; game/ the same, except that it reaches the platform only through
//     the engine's headers;
//   - platform/ never includes engine/, game/ or tools/, and a platform library includes
//     another platform library's public headers only, never its internal/ folder;
//   - no include climbs out of its folder with "..".
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace layering {

// One include as written: the included name and whether it stood in <>.
struct IncludeLine {
    std::string header;
    bool angled;
};

// What the rules need to know of the tree.
struct Tree {
    std::set<std::string> platformLibraries; // the folders of platform/
};

// Empty when `file` (a path from the tree's root, "engine/graphics/surface.cpp") may
// include `include`, else the rule it breaks. `besideFile`: a file of the included name
// stands in the includer's own folder.
std::string CheckInclude(const Tree& tree, const std::string& file, const IncludeLine& include,
                         bool besideFile);

// The include of one source line, if the line is an #include.
bool ParseInclude(const std::string& line, IncludeLine* include);

// Every include against the rules in the sources (.h, .hpp, .cpp, .cc, .inl) of engine/,
// game/ and platform/ below `root`, one "file:line: #include ...: rule" text each.
// `filesChecked` gets the number of source files read.
std::vector<std::string> CheckTree(const std::filesystem::path& root, int* filesChecked);

} // namespace layering
