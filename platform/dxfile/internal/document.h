// A parsed X file: its data objects with their packed data, their children and references,
// and the strings their data points to. Built once by the parser, read-only afterwards and
// shared by every object handed out for it.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "templates.h"

namespace dxfile_internal {

// Stable storage for the strings that packed data points to.
class StringArena {
public:
    const char* Add(std::string_view text);

private:
    static constexpr std::size_t kBlockBytes = 16384;
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::vector<std::unique_ptr<char[]>> large_;
    std::size_t used_ = kBlockBytes;
};

struct DataObject;

struct Reference {
    std::string name;
    bool hasName = false;
    GUID id{};
    bool hasId = false;
};

// A child in file order: exactly one of the two is set.
struct Child {
    const DataObject* data = nullptr;
    const Reference* reference = nullptr;
};

struct DataObject {
    std::shared_ptr<const Template> type;
    std::string name;
    bool hasName = false;
    GUID id{};
    bool hasId = false;
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint32_t> memberOffsets; // one a member of the template, then the end
    std::vector<Child> children;
};

struct Document {
    std::deque<DataObject> objects; // every data object, in file order of their openings
    std::deque<Reference> references;
    std::vector<const DataObject*> topLevel;
    HRESULT errorAfterTopLevel = DXFILE_OK; // DXFILE_OK: the file ended cleanly
    StringArena strings;

    // Fills the name and id tables; after the parse.
    void Index();
    const DataObject* Resolve(const Reference& reference) const;

private:
    std::unordered_map<std::string_view, const DataObject*> byName_;
};

} // namespace dxfile_internal
