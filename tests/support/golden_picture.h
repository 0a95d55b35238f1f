// Pictures compared exactly with the goldens under tests/golden/. Each comparison also writes
// the picture into the build folder (<build>/tests/pictures/<name>.png), so a person can
// look at it. After a deliberate change of what is drawn, look at the new pictures and
// rewrite the goldens by running the test with VELKAN_UPDATE_GOLDEN=1.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace test_support {

// An RGB picture, 3 bytes a pixel, rows top first.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    RgbPicture() = default;
    RgbPicture(int w, int h) : width(w), height(h), rgb(std::size_t(w) * h * 3, 0) {}
    void Set(int x, int y, std::uint32_t xrgb) {
        std::uint8_t* p = &rgb[(std::size_t(y) * width + x) * 3];
        p[0] = std::uint8_t(xrgb >> 16);
        p[1] = std::uint8_t(xrgb >> 8);
        p[2] = std::uint8_t(xrgb);
    }
};

bool WritePng(const std::string& path, const RgbPicture& picture);
bool ReadPng(const std::string& path, RgbPicture* picture);

// Writes the picture to <build>/tests/pictures/<name>.png for a person to look at; false
// when it cannot be written.
bool WritePicture(const std::string& name, const RgbPicture& picture);

// Writes the picture to the pictures folder and expects it to equal tests/golden/<name>.png
// pixel for pixel (a gtest failure names the first differing pixel and the count).
void ExpectGoldenPicture(const std::string& name, const RgbPicture& picture);

} // namespace test_support
