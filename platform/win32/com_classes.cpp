// The classes behind CoCreateInstance, registered by the platform libraries that make them.

#include <mutex>
#include <vector>

#include "win32/win32.h"

namespace {

struct ClassEntry {
    GUID classId;
    BuiltInClassFactory factory;
};

struct ClassTable {
    std::mutex mutex;
    std::vector<ClassEntry> classes;
};

// A function-local static, so that registrations from static initialisers of other
// libraries find it constructed.
ClassTable& Table() {
    static ClassTable table;
    return table;
}

} // namespace

void RegisterBuiltInClass(REFCLSID classId, BuiltInClassFactory factory) {
    ClassTable& table = Table();
    const std::lock_guard lock(table.mutex);
    for (ClassEntry& entry : table.classes) {
        if (entry.classId == classId) {
            entry.factory = factory;
            return;
        }
    }
    table.classes.push_back({classId, factory});
}

HRESULT CoCreateInstance(REFCLSID classId, LPUNKNOWN outer, DWORD /*context*/, REFIID interfaceId,
                         LPVOID* object) {
    if (object == nullptr) {
        return E_INVALIDARG;
    }
    *object = nullptr;
    BuiltInClassFactory factory = nullptr;
    {
        ClassTable& table = Table();
        const std::lock_guard lock(table.mutex);
        for (const ClassEntry& entry : table.classes) {
            if (entry.classId == classId) {
                factory = entry.factory;
                break;
            }
        }
    }
    if (factory == nullptr) {
        return REGDB_E_CLASSNOTREG;
    }
    if (outer != nullptr) {
        return CLASS_E_NOAGGREGATION;
    }
    return factory(interfaceId, object);
}
