// velkan_pad_script <script.txt> <file.pad>: writes the pad recording a script describes
// (pad/pad_script.h gives the script's lines).
#include <cstdio>
#include <string>

#include "files/whole_file.h"
#include "pad/pad_file.h"
#include "pad/pad_script.h"

// Exits with 2 for a wrong argument count and 1 when reading, compiling or writing fails, with the
// reason on stderr.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: velkan_pad_script <script.txt> <file.pad>\n");
        return 2;
    }
    std::string text;
    std::string fault;
    if (!velkan::files::ReadWholeFile(argv[1], text, fault)) {
        std::fprintf(stderr, "velkan_pad_script: %s: %s\n", argv[1], fault.c_str());
        return 1;
    }
    velkan::pad::Recording recording;
    // Compiling comes before the output is opened, so a script with a bad line leaves an existing
    // pad file as it was. The fault already carries the line number.
    if (!velkan::pad::CompileScript(text, recording, fault)) {
        std::fprintf(stderr, "velkan_pad_script: %s: %s\n", argv[1], fault.c_str());
        return 1;
    }
    if (!velkan::files::WriteWholeFile(argv[2], velkan::pad::EncodeRecording(recording), fault)) {
        std::fprintf(stderr, "velkan_pad_script: %s\n", fault.c_str());
        return 1;
    }
    return 0;
}
