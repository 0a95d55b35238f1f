/*
 * Clears the object list at start; logs, then releases at stop.
 */
#include "frame/module_list.h"

#include "frame/log.h"

int CModuleList::Initialize() {
    list_.Clear();
    return 1;
}

void CModuleList::Destroy() {
    if (stopBanner_ != nullptr) {
        Log("%s", stopBanner_);
    }
    list_.ReleaseAll();
}
