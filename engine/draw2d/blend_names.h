// The names the 2D batches log for their blend modes 0-7 on creation.
#pragma once

#include <array>

inline constexpr std::array<const char*, 8> kBlendLogNames = {
    "None Blend / ", "Normal Blend / ", "Add Blend / ",    "Sub Blend / ",
    "Mul Blend / ",  "OneOne Blend / ", "Bright Blend / ", "Revease Blend / "};

// The log text of `blend`, or null for a value outside 0-7 (which logs nothing).
inline const char* BlendLogName(int blend) {
    return blend >= 0 && blend < static_cast<int>(kBlendLogNames.size()) ? kBlendLogNames[blend]
                                                                         : nullptr;
}
