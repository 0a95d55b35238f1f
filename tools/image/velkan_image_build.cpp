// velkan_image_build <program folder> [preview folder]: writes image/image_p.qix into the
// program folder and PNG previews into the preview folder (default:
// <program folder>/../contact_sheets/images).
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "formats/qix.h"
#include "image/image_build.h"

int main(int argc, char** argv) {
    // The exit code is 2 for wrong usage, 1 for a failed build and 0 for success.
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s <program folder> [preview folder]\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    // The default is worked out on the text of the path alone, without looking at the disk:
    // "out/game" gives "out/contact_sheets/images". A symbolic link in the folder is therefore not
    // followed before ".." is applied.
    const std::string sheets =
        argc == 3 ? std::string(argv[2])
                  : (std::filesystem::path(folder) / ".." / "contact_sheets" / "images")
                        .lexically_normal()
                        .string();
    // A steady clock, so a change of the system time during the build cannot distort the duration.
    const auto start = std::chrono::steady_clock::now();
    std::string error;
    if (!velkan::image::BuildImageArchive(folder, sheets, error)) {
        std::fprintf(stderr, "velkan_image_build: %s\n", error.c_str());
        return 1;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("velkan_image_build: %s/%s and previews in %s (%.1f s)\n", folder.c_str(),
                formats::qix::kGameArchivePath, sheets.c_str(), seconds);
    return 0;
}
