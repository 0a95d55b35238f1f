// The resource table: the program's built-in resources (none ships) and those tests add.

#include <array>
#include <cstring>
#include <list>
#include <mutex>
#include <string>
#include <vector>

#include "win32/win32_kernel.h"
#include "win32/win32_resources.h"
#include "win32/win32_testing.h"

namespace {

struct Resource {
    std::string name; // empty when the name is an integer
    WORD nameId = 0;
    std::string type; // empty when the type is an integer
    WORD typeId = 0;
    std::vector<std::uint8_t> bytes;
};

struct BuiltInResource {
    const char* name;
    const char* type;
    const std::uint8_t* bytes;
    std::size_t size;
};

// The resources compiled into the program.
constexpr std::array<BuiltInResource, 0> kBuiltInResources{};

struct Table {
    std::mutex lock;
    // A list, so that handles (element addresses) stay valid while others are added.
    std::list<Resource> resources;
    bool loaded = false;
};

Table& TheTable() {
    static Table table;
    return table;
}

void SetKey(LPCSTR value, std::string& text, WORD& id) {
    if (IS_INTRESOURCE(value)) {
        text.clear();
        id = static_cast<WORD>(reinterpret_cast<std::uintptr_t>(value));
    } else {
        text = value;
        id = 0;
    }
}

bool SameIgnoringCase(const std::string& a, const char* b) {
    const std::size_t length = std::strlen(b);
    if (a.size() != length) {
        return false;
    }
    for (std::size_t i = 0; i < length; ++i) {
        auto x = static_cast<unsigned char>(a[i]);
        auto y = static_cast<unsigned char>(b[i]);
        if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 'a' + 'A');
        if (x != y) {
            return false;
        }
    }
    return true;
}

bool Matches(const std::string& text, WORD id, LPCSTR key) {
    if (IS_INTRESOURCE(key)) {
        return text.empty() && id == static_cast<WORD>(reinterpret_cast<std::uintptr_t>(key));
    }
    return !text.empty() && SameIgnoringCase(text, key);
}

void LoadBuiltIns(Table& table) {
    if (table.loaded) {
        return;
    }
    table.loaded = true;
    for (const BuiltInResource& builtIn : kBuiltInResources) {
        Resource resource;
        SetKey(builtIn.name, resource.name, resource.nameId);
        SetKey(builtIn.type, resource.type, resource.typeId);
        resource.bytes.assign(builtIn.bytes, builtIn.bytes + builtIn.size);
        table.resources.push_back(std::move(resource));
    }
}

} // namespace

HRSRC FindResourceA(HMODULE /*module*/, LPCSTR name, LPCSTR type) {
    if (name == nullptr || type == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    Table& table = TheTable();
    std::lock_guard lock(table.lock);
    LoadBuiltIns(table);
    bool typeFound = false;
    for (Resource& resource : table.resources) {
        if (!Matches(resource.type, resource.typeId, type)) {
            continue;
        }
        typeFound = true;
        if (Matches(resource.name, resource.nameId, name)) {
            return reinterpret_cast<HRSRC>(&resource);
        }
    }
    SetLastError(typeFound ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
    return nullptr;
}

HGLOBAL LoadResource(HMODULE /*module*/, HRSRC resource) {
    if (resource == nullptr) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<HGLOBAL>(resource);
}

DWORD SizeofResource(HMODULE /*module*/, HRSRC resource) {
    if (resource == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return static_cast<DWORD>(reinterpret_cast<const Resource*>(resource)->bytes.size());
}

LPVOID LockResource(HGLOBAL data) {
    if (data == nullptr) {
        return nullptr;
    }
    std::vector<std::uint8_t>& bytes = reinterpret_cast<Resource*>(data)->bytes;
    // An empty resource still has an address.
    static std::uint8_t empty = 0;
    return bytes.empty() ? &empty : bytes.data();
}

namespace win32_testing {

void AddResource(LPCSTR name, LPCSTR type, const void* bytes, std::size_t size) {
    Resource resource;
    SetKey(name, resource.name, resource.nameId);
    SetKey(type, resource.type, resource.typeId);
    const auto* first = static_cast<const std::uint8_t*>(bytes);
    resource.bytes.assign(first, first + size);
    Table& table = TheTable();
    std::lock_guard lock(table.lock);
    LoadBuiltIns(table);
    table.resources.push_back(std::move(resource));
}

void ClearAddedResources() {
    Table& table = TheTable();
    std::lock_guard lock(table.lock);
    table.resources.clear();
    table.loaded = false;
}

} // namespace win32_testing
