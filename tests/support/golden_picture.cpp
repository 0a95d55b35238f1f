/*
 * Stores RGB pictures as PNG through libpng's simplified API and compares drawn pictures with
 * stored ones. ExpectGoldenPicture writes the new picture out before comparing, so a mismatch
 * still leaves an image to look at. It then either replaces the golden or reads it back and
 * compares size first, pixels second.
 */
#include "support/golden_picture.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace test_support {

bool WritePng(const std::string& path, const RgbPicture& picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGB;
    // The stride is counted in components, one byte each here: a picture 5 pixels wide has rows of
    // 15 with no padding.
    return png_image_write_to_file(&image, path.c_str(), 0, picture.rgb.data(),
                                   static_cast<png_int_32>(picture.width * 3), nullptr) != 0;
}

bool ReadPng(const std::string& path, RgbPicture* picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return false;
    // Asks libpng to convert whatever the file holds to 3 bytes a pixel. It has to be set before
    // PNG_IMAGE_SIZE, which works out the buffer size from it.
    image.format = PNG_FORMAT_RGB;
    picture->width = static_cast<int>(image.width);
    picture->height = static_cast<int>(image.height);
    picture->rgb.assign(PNG_IMAGE_SIZE(image), 0);
    if (png_image_finish_read(&image, nullptr, picture->rgb.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return false;
    }
    return true;
}

bool WritePicture(const std::string& name, const RgbPicture& picture) {
    const std::filesystem::path pictures = VELKAN_PICTURE_DIR;
    std::error_code error;
    // The error is not looked at here; if the folder is missing, WritePng fails and returns false.
    std::filesystem::create_directories(pictures, error);
    return WritePng((pictures / (name + ".png")).string(), picture);
}

void ExpectGoldenPicture(const std::string& name, const RgbPicture& picture) {
    const std::filesystem::path pictures = VELKAN_PICTURE_DIR;
    EXPECT_TRUE(WritePicture(name, picture));

    const std::filesystem::path golden = std::filesystem::path(VELKAN_GOLDEN_DIR) / (name + ".png");
    const char* update = std::getenv("VELKAN_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") {
        ASSERT_TRUE(WritePng(golden.string(), picture)) << golden;
        return;
    }
    RgbPicture expected;
    ASSERT_TRUE(ReadPng(golden.string(), &expected))
        << golden << " is missing or unreadable; VELKAN_UPDATE_GOLDEN=1 writes it";
    // Sizes must match before the loop, because it indexes both buffers by the new picture's size.
    ASSERT_EQ(expected.width, picture.width) << name;
    ASSERT_EQ(expected.height, picture.height) << name;
    int differing = 0;
    std::string first;
    const std::size_t pixels = std::size_t(picture.width) * picture.height;
    for (std::size_t i = 0; i < pixels; ++i) {
        if (std::memcmp(&expected.rgb[i * 3], &picture.rgb[i * 3], 3) == 0) continue;
        // Only the first difference is described, while the count goes on. Index 1283 in a picture
        // 640 wide is reported as (3, 2).
        if (differing++ == 0) {
            char text[96];
            std::snprintf(text, sizeof text,
                          "first at (%zu, %zu): %02X%02X%02X, golden %02X%02X%02X",
                          i % picture.width, i / picture.width, picture.rgb[i * 3],
                          picture.rgb[i * 3 + 1], picture.rgb[i * 3 + 2], expected.rgb[i * 3],
                          expected.rgb[i * 3 + 1], expected.rgb[i * 3 + 2]);
            first = text;
        }
    }
    EXPECT_EQ(differing, 0) << name << ": " << differing << " pixels differ, " << first
                            << "; the picture is in " << (pictures / (name + ".png"));
}

} // namespace test_support
