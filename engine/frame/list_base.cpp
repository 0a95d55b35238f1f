/*
 * Keeps reference-counted objects in a doubly linked list whose links and owner pointer live in
 * the objects, so linking allocates nothing. An object sits in at most one list, because both
 * inserts first erase it from its current owner. Its destructor unlinks it the same way. Insertion
 * adds no reference, yet ReleaseAll gives one up per object.
 */
#include "frame/list_base.h"

#include <cassert>

CListBase::~CListBase() {
    if (owner_ != nullptr) {
        owner_->Erase(this);
    }
}

std::int32_t CListBase::Release() {
    // Kept in a local because refCount_ is gone once the object deletes itself.
    const std::int32_t count = --refCount_;
    if (count == 0) {
        delete this;
    }
    return count;
}

void CListBase::AddRef() {
    ++refCount_;
}

CObjectList* CObjectList::Clear() {
    head_ = nullptr;
    tail_ = nullptr;
    count_ = 0;
    return this;
}

CListBase* CObjectList::GetAt(std::int32_t n) const {
    if (n < 0) {
        return nullptr;
    }
    CListBase* object = head_;
    // With two objects, n = 2 steps past the tail and yields null.
    for (; object != nullptr && n > 0; --n) {
        object = object->next_;
    }
    return object;
}

void CObjectList::InsertTop(CListBase* object) {
    // An object already in this list is moved to the front; count_ drops by one here and rises
    // again below.
    if (object->owner_ != nullptr) {
        object->owner_->Erase(object);
    }
    object->owner_ = this;
    object->prev_ = nullptr;
    object->next_ = head_;
    if (head_ != nullptr) {
        head_->prev_ = object;
    }
    head_ = object;
    if (tail_ == nullptr) {
        tail_ = object;
    }
    ++count_;
}

void CObjectList::InsertEnd(CListBase* object) {
    if (object->owner_ != nullptr) {
        object->owner_->Erase(object);
    }
    object->owner_ = this;
    object->prev_ = tail_;
    object->next_ = nullptr;
    if (tail_ != nullptr) {
        tail_->next_ = object;
    } else {
        head_ = object;
    }
    tail_ = object;
    ++count_;
}

void CObjectList::Erase(CListBase* object) {
    assert(object->owner_ == this && "Erase of an object from another list");
    object->owner_ = nullptr;
    CListBase* prev = object->prev_;
    CListBase* next = object->next_;
    if (prev != nullptr && next != nullptr) {
        prev->next_ = next;
        next->prev_ = prev;
    } else if (prev == nullptr && next != nullptr) {
        head_ = next;
        next->prev_ = nullptr;
    } else if (prev != nullptr) {
        // Here next is null: the tail is leaving.
        tail_ = prev;
        prev->next_ = nullptr;
    } else {
        head_ = nullptr;
        tail_ = nullptr;
    }
    --count_;
}

void CObjectList::ReleaseAll() {
    // Each object leaves the list before its Release: one that is destroyed finds no owner
    // to erase itself from, and one that survives is left detached. Taking the head each
    // time also stays sound when a destructor releases another object of this list.
    while (CListBase* object = head_) {
        Erase(object);
        // Erase left these pointing at the old neighbours, which may be destroyed before a
        // survivor is.
        object->prev_ = nullptr;
        object->next_ = nullptr;
        object->Release();
    }
    Clear();
}
