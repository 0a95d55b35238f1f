// Windows face names to font files: a table for the faces the system names, fontconfig for
// the rest.

#include "face_lookup.h"

#include <array>
#include <map>
#include <memory>
#include <string_view>

#include <fontconfig/fontconfig.h>

namespace gdi_internal {
namespace {

// Turns a UTF-8 face name into the path of a font file and the index of a face inside it. FindFace
// answers from its map when it can; otherwise it swaps the name through the substitute table, asks
// fontconfig for the nearest face and, if that one lacks Japanese, asks again without a family.
// Results, misses included, stay in the map until the process ends, so a font installed later is
// not noticed for a name already asked. The map has no lock of its own, so calls to FindFace must
// not overlap.
struct Substitute {
    std::string_view windowsFace;
    std::string_view family;
};

// Debian's fonts-ipafont-gothic: a fixed-pitch and a proportional gothic.
constexpr std::array<Substitute, 2> kSubstitutes{{
    {"ＭＳ ゴシック", "IPAGothic"},
    {"ＭＳ Ｐゴシック", "IPAPGothic"},
}};

struct ConfigDeleter {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};

// fontconfig's configuration and font list, loaded on first use and freed at exit.
FcConfig* Configuration() {
    // The load is tried once: if it gives null, that null is kept and FindFace finds nothing from
    // then on.
    static const std::unique_ptr<FcConfig, ConfigDeleter> config(FcInitLoadConfigAndFonts());
    return config.get();
}

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// fontconfig's best scalable regular face for the family (none: any) and Japanese.
Pattern Match(FcConfig* config, const std::string& family) {
    Pattern pattern(FcPatternCreate());
    if (pattern == nullptr) {
        return nullptr;
    }
    if (!family.empty()) {
        FcPatternAddString(pattern.get(), FC_FAMILY,
                           reinterpret_cast<const FcChar8*>(family.c_str()));
    }
    FcLangSet* languages = FcLangSetCreate();
    FcLangSetAdd(languages, reinterpret_cast<const FcChar8*>("ja"));
    FcPatternAddLangSet(pattern.get(), FC_LANG, languages);
    // The pattern holds its own copy of the language set, so this one must be freed here.
    FcLangSetDestroy(languages);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
    // Both substitutions have to run before FcFontMatch: the first applies the user's
    // configuration rules, the second fills in whatever properties are still unset.
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    // FcFontMatch picks the nearest font even when the family is not installed, which is why
    // FindFace checks the result for Japanese. The returned pattern is a new one owned by the
    // caller.
    return Pattern(FcFontMatch(config, pattern.get(), &result));
}

bool HasJapanese(const FcPattern* match) {
    FcLangSet* languages = nullptr;
    // The language set still belongs to the pattern and must not be freed here.
    return FcPatternGetLangSet(match, FC_LANG, 0, &languages) == FcResultMatch &&
           FcLangSetHasLang(languages, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual;
}

std::optional<FaceLocation> LocationOf(const FcPattern* match) {
    FcChar8* file = nullptr;
    FcBool scalable = FcFalse;
    if (match == nullptr || FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch ||
        FcPatternGetBool(match, FC_SCALABLE, 0, &scalable) != FcResultMatch || !scalable) {
        return std::nullopt;
    }
    int index = 0;
    // The result is not checked because a pattern without an index leaves the 0 set above, the
    // first face of the file.
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    return FaceLocation{reinterpret_cast<const char*>(file), index};
}

} // namespace

std::string SubstituteFamily(const std::string& faceUtf8) {
    for (const Substitute& substitute : kSubstitutes) {
        if (faceUtf8 == substitute.windowsFace) {
            return std::string(substitute.family);
        }
    }
    return faceUtf8;
}

std::optional<FaceLocation> FindFace(const std::string& faceUtf8) {
    static std::map<std::string, std::optional<FaceLocation>> found;
    // The key is the name as asked for, before substitution, so a hit skips the table as well.
    if (const auto known = found.find(faceUtf8); known != found.end()) {
        return known->second;
    }
    FcConfig* config = Configuration();
    if (config == nullptr) {
        return std::nullopt;
    }
    const std::string family = SubstituteFamily(faceUtf8);
    Pattern match = Match(config, family);
    // With an empty family the first match already ran without one, so a second would only repeat
    // it.
    if (match != nullptr && !family.empty() && !HasJapanese(match.get())) {
        match = Match(config, std::string());
    }
    std::optional<FaceLocation> location = LocationOf(match.get());
    found.emplace(faceUtf8, location);
    return location;
}

} // namespace gdi_internal
