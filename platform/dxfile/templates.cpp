// Template layouts, restrictions and the name table.

#include "templates.h"

namespace dxfile_internal {

// Holds the rules the parser applies to templates: how many bytes a packed value takes, which
// children a template admits, and which layout a name stands for. The size of a string is that of
// a pointer, so packed layouts differ between 32-bit and 64-bit builds.
std::uint32_t PackedSize(Primitive primitive) {
    switch (primitive) {
    case Primitive::Word:
    case Primitive::Sword:
        return 2;
    case Primitive::Dword:
    case Primitive::Sdword:
    case Primitive::Float:
        return 4;
    case Primitive::Double:
        return 8;
    case Primitive::Char:
    case Primitive::Uchar:
        return 1;
    case Primitive::String:
        return sizeof(char*);
    case Primitive::None:
        break;
    }
    return 0;
}

bool Template::Allows(const Template& child) const {
    switch (openness) {
    case Openness::Open:
        return true;
    case Openness::Closed:
        return false;
    case Openness::Restricted:
        for (const Restriction& r : allowed) {
            // An id, when given, decides alone and the name is ignored; the name counts only for
            // entries without an id.
            if (r.hasId ? r.id == child.id : r.name == child.name) {
                return true;
            }
        }
        return false;
    }
    return false;
}

const std::shared_ptr<const Template>* TemplateSet::Find(std::string_view name) const {
    const auto found = byName_.find(std::string(name));
    return found == byName_.end() ? nullptr : &found->second;
}

void TemplateSet::Add(std::shared_ptr<const Template> added) {
    // A known name gets the new layout in place of the old one. Objects that share the old layout
    // keep it alive through their own pointer.
    std::string key = added->name;
    byName_[std::move(key)] = std::move(added);
}

} // namespace dxfile_internal
