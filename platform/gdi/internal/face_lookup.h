// Which font file serves a face name.
#pragma once

#include <optional>
#include <string>

namespace gdi_internal {

struct FaceLocation {
    std::string file;
    int index = 0; // the face inside a collection
};

// The family that stands in for a Windows face name (UTF-8): IPAGothic for "ＭＳ ゴシック",
// IPAPGothic for "ＭＳ Ｐゴシック", else the name itself.
std::string SubstituteFamily(const std::string& faceUtf8);

// The scalable regular face fontconfig gives the substituted family with lang "ja". A
// match that has no Japanese is dropped for fontconfig's best Japanese face. Results are
// kept per name. Empty when fontconfig has no scalable face at all.
std::optional<FaceLocation> FindFace(const std::string& faceUtf8);

} // namespace gdi_internal
