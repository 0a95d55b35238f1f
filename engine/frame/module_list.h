// The state of a module whose objects live in one class list (CObjectList): the module's
// start step clears the list, its stop step writes the module's banner (when it has one)
// and releases every object still listed, and its device walks call one operation of each
// object, from the head.
#pragma once

#include "frame/list_base.h"

class CModuleList {
public:
    // `stopBanner`: the whole log line the stop step writes, or null for none.
    explicit CModuleList(const char* stopBanner = nullptr) : stopBanner_(stopBanner) {}

    CObjectList* GetList() { return &list_; }

    // Forgets every object without touching it. Returns 1.
    int Initialize();
    // The banner, then ReleaseAll; harmless before the start and when called twice.
    void Destroy();

    // Calls `operation` of every listed object, from the head. The operation must not unlink
    // the object it is called on.
    template <class T> void ForEach(void (T::*operation)()) {
        for (CListBase* object = list_.GetTop(); object != nullptr; object = object->GetNext()) {
            (static_cast<T*>(object)->*operation)();
        }
    }

private:
    CObjectList list_;
    const char* stopBanner_;
};
