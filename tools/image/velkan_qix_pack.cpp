// velkan_qix_pack <archive.qix> <[name=]picture.png>...: packs PNG pictures into an image
// archive in the order given. An entry is named by "name=" or by the file's stem in lower
// case; each is LZSS-packed where that is smaller.
#include <cstdio>
#include <string>
#include <vector>

#include "image/qix_pack.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <archive.qix> <[name=]picture.png>...\n", argv[0]);
        return 2;
    }
    std::vector<velkan::image::PackInput> inputs;
    for (int i = 2; i < argc; ++i)
        inputs.push_back(velkan::image::ParsePackArgument(argv[i]));
    std::string error;
    if (!velkan::image::PackImages(argv[1], inputs, error)) {
        std::fprintf(stderr, "velkan_qix_pack: %s\n", error.c_str());
        return 1;
    }
    std::printf("velkan_qix_pack: %zu pictures in %s\n", inputs.size(), argv[1]);
    return 0;
}
