/*
 * Turns command arguments into named pictures and packs them into one archive. ParsePackArgument
 * splits an argument into entry name and path, ReadPngTexels decodes the file to BGRA, and
 * PackImages runs that for each input before passing the finished entries to WriteQix. Failures
 * travel upwards as false with a message in `error`.
 */
#include "image/qix_pack.h"

#include <cctype>
#include <filesystem>

#include <png.h>

#include "files/whole_file.h"
#include "image/qix_writer.h"

namespace velkan::image {

PackInput ParsePackArgument(const std::string& argument) {
    // The first equals sign splits the argument, so "a=b=c" gives the name "a" and the path "b=c".
    // A name given this way keeps its case.
    const std::size_t equals = argument.find('=');
    if (equals != std::string::npos)
        return {argument.substr(0, equals), argument.substr(equals + 1)};
    // Drops the directories and the last extension only: "art/Hero.PNG" becomes "hero", and
    // "a.b.png" becomes "a.b".
    std::string name = std::filesystem::path(argument).stem().string();
    // std::tolower is undefined for negative values, which a plain char can hold for bytes above
    // 127, hence the cast to unsigned char.
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return {name, argument};
}

bool ReadPngTexels(const std::string& path, int& width, int& height,
                   std::vector<std::uint8_t>& bgra, std::string& error) {
    std::string bytes;
    std::string fault;
    if (!files::ReadWholeFile(path, bytes, fault)) {
        error = path + ": " + fault;
        return false;
    }
    png_image image{};
    // libpng checks this field, so it has to be set on the zeroed struct before the first call.
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
        error = path + ": not a PNG (" + image.message + ")";
        return false;
    }
    // The loader's limits: 16384 a side.
    if (image.width > 16384 || image.height > 16384) {
        // The decoder state is still open between begin and finish, so leaving here has to release
        // it. After png_image_finish_read the library has done that itself.
        png_image_free(&image);
        error = path + ": larger than 16384 a side";
        return false;
    }
    image.format = PNG_FORMAT_BGRA;
    // Four bytes a texel. At the size limit this is 16384 * 16384 * 4 = 2^30 bytes, which still
    // fits the int that MakeQixEntry uses for sizes.
    bgra.assign(PNG_IMAGE_SIZE(image), 0);
    if (png_image_finish_read(&image, nullptr, bgra.data(), 0, nullptr) == 0) {
        error = path + ": " + image.message;
        return false;
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return true;
}

bool PackImages(const std::string& archivePath, const std::vector<PackInput>& inputs,
                std::string& error) {
    std::vector<QixEntry> entries;
    for (const PackInput& input : inputs) {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> bgra;
        // The first picture that fails ends the run before WriteQix opens the archive, so an
        // existing archive keeps its content.
        if (!ReadPngTexels(input.path, width, height, bgra, error)) return false;
        entries.push_back(MakeQixEntry(input.name, width, height, bgra));
    }
    return WriteQix(archivePath, entries, error);
}

} // namespace velkan::image
