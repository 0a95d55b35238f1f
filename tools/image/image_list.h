// The 127 pictures of the game in its load order, with the size each is drawn at.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "image/canvas.h"

namespace velkan::image {

struct ImageRecipe {
    std::string key;
    int width = 0;
    int height = 0;
    std::function<void(Canvas&)> draw;
    bool dither = false; // full-screen pictures with wide gradients
};

std::vector<ImageRecipe> GameImages();

} // namespace velkan::image
