// What the drawing tests share: rectangles compared and printed as gtest values, and the keys of
// the recorded draws.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "game/draw.h"

inline bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline std::ostream& operator<<(std::ostream& out, const RECT& r) {
    return out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace battle_test {

inline std::vector<std::string> KeysOf(const std::vector<DrawCall>& draws) {
    std::vector<std::string> keys;
    for (const DrawCall& call : draws)
        keys.emplace_back(call.key);
    return keys;
}

} // namespace battle_test
