// velkan_pad_print [--every-frame] <file.pad>: lists a pad recording: its channels, its frames
// and the pushed, released, held and repeat bits of each frame (runs of equal frames on one
// line unless --every-frame).
#include <cstdio>
#include <string>

#include "files/whole_file.h"
#include "pad/pad_file.h"
#include "pad/pad_listing.h"

int main(int argc, char** argv) {
    bool everyFrame = false;
    const char* path = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--every-frame") {
            everyFrame = true;
        } else if (path == nullptr && !argument.starts_with("--")) {
            path = argv[i];
        } else {
            path = nullptr;
            break;
        }
    }
    if (path == nullptr) {
        std::fprintf(stderr, "usage: velkan_pad_print [--every-frame] <file.pad>\n");
        return 2;
    }
    std::string bytes;
    std::string fault;
    if (!velkan::files::ReadWholeFile(path, bytes, fault)) {
        std::fprintf(stderr, "velkan_pad_print: %s: %s\n", path, fault.c_str());
        return 1;
    }
    velkan::pad::Recording recording;
    if (!velkan::pad::DecodeRecording(bytes, recording, fault)) {
        std::fprintf(stderr, "velkan_pad_print: %s: %s\n", path, fault.c_str());
        return 1;
    }
    const std::string listing = velkan::pad::ListRecording(recording, everyFrame);
    std::fwrite(listing.data(), 1, listing.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
