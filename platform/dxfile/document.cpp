// The parsed file's string storage and reference look-up.

#include <cstring>

#include "document.h"

namespace dxfile_internal {

const char* StringArena::Add(std::string_view text) {
    const std::size_t need = text.size() + 1;
    char* at = nullptr;
    if (need > kBlockBytes / 4) {
        // Long strings get a block of their own, leaving the current one to fill.
        large_.push_back(std::make_unique<char[]>(need));
        at = large_.back().get();
    } else {
        if (used_ + need > kBlockBytes) {
            blocks_.push_back(std::make_unique<char[]>(kBlockBytes));
            used_ = 0;
        }
        at = blocks_.back().get() + used_;
        used_ += need;
    }
    if (!text.empty()) {
        std::memcpy(at, text.data(), text.size());
    }
    at[text.size()] = '\0';
    return at;
}

void Document::Index() {
    byName_.clear();
    for (const DataObject& object : objects) {
        if (object.hasName) {
            byName_.emplace(object.name, &object); // the first of a name wins
        }
    }
}

const DataObject* Document::Resolve(const Reference& reference) const {
    if (reference.hasName) {
        const auto found = byName_.find(reference.name);
        if (found == byName_.end()) {
            return nullptr;
        }
        // A reference with both must match both.
        if (reference.hasId && !(found->second->hasId && found->second->id == reference.id)) {
            for (const DataObject& object : objects) {
                if (object.hasName && object.name == reference.name && object.hasId &&
                    object.id == reference.id) {
                    return &object;
                }
            }
            return nullptr;
        }
        return found->second;
    }
    if (reference.hasId) {
        for (const DataObject& object : objects) {
            if (object.hasId && object.id == reference.id) {
                return &object;
            }
        }
    }
    return nullptr;
}

} // namespace dxfile_internal
