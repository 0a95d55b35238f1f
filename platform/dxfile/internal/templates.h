// Templates: the declared layout of X-file data objects, and the set of them a file object
// or an enumerator knows by name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dxfile/dxfile.h"

namespace dxfile_internal {

enum class Primitive : std::uint8_t {
    None, // a member of template type
    Word,
    Dword,
    Float,
    Double,
    Char,
    Uchar,
    Sword,
    Sdword,
    String,
};

// Bytes a primitive takes in GetData's packed layout.
std::uint32_t PackedSize(Primitive primitive);
inline bool IsInteger(Primitive p) {
    return p == Primitive::Word || p == Primitive::Dword || p == Primitive::Char ||
           p == Primitive::Uchar || p == Primitive::Sword || p == Primitive::Sdword;
}

struct Template;

// One array dimension: a constant, or the value of an earlier integer member of the same
// template (held in value slot `slot` while an instance is read).
struct Dimension {
    std::uint32_t constant = 0;
    int slot = -1;
};

struct Member {
    std::string name;
    Primitive primitive = Primitive::None;
    std::shared_ptr<const Template> type; // when primitive is None
    std::vector<Dimension> dimensions;    // empty for a single value
    int valueSlot = -1;                   // >= 0 when a later dimension names this member
};

enum class Openness : std::uint8_t { Closed, Open, Restricted };

struct Restriction {
    std::string name;
    GUID id{};
    bool hasId = false;
};

struct Template {
    // Deepest nesting of member types a template may have, and the most members that later
    // dimensions may name.
    static constexpr int kMaxDepth = 32;
    static constexpr int kMaxValueSlots = 16;

    std::string name;
    GUID id{};
    std::vector<Member> members;
    Openness openness = Openness::Closed;
    std::vector<Restriction> allowed;
    int depth = 1;              // 1 + the deepest member type
    std::uint64_t minBytes = 0; // the least input an instance takes (capped)

    // Whether a child object of template `child` may appear in an object of this one.
    bool Allows(const Template& child) const;
};

class TemplateSet {
public:
    const std::shared_ptr<const Template>* Find(std::string_view name) const;
    void Add(std::shared_ptr<const Template> added);

private:
    std::unordered_map<std::string, std::shared_ptr<const Template>> byName_;
};

} // namespace dxfile_internal
