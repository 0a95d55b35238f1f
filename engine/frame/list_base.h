// The base of every engine object: a reference count and the links of the one list of its
// class (a CObjectList per class), through which a module walks, restores and releases all
// its objects. The list holds no reference. Nothing here locks: a list and its objects'
// links must not be changed by two threads at once.
#pragma once

#include <cstdint>

class CObjectList;

class CListBase {
public:
    // Count 1, not linked.
    CListBase() = default;
    // Unlinks the object from its list, if any. Derived destructors free their own
    // resources first.
    virtual ~CListBase();

    // Decrements the count; when it reaches exactly 0 the object is destroyed (and thereby
    // unlinked). Returns the new count: 0 when the object was destroyed. A count that was
    // already 0 or below goes further negative and nothing is destroyed.
    virtual std::int32_t Release();
    virtual void AddRef();

    std::int32_t GetRefCount() const { return refCount_; }
    CObjectList* GetOwner() const { return owner_; }
    CListBase* GetPrev() const { return prev_; }
    // Walks run from the list's GetTop along GetNext until null.
    CListBase* GetNext() const { return next_; }

    CListBase(const CListBase&) = delete;
    CListBase& operator=(const CListBase&) = delete;

private:
    friend class CObjectList;

    std::int32_t refCount_ = 1;
    CObjectList* owner_ = nullptr;
    CListBase* prev_ = nullptr;
    CListBase* next_ = nullptr;
};

class CObjectList {
public:
    CObjectList() { Clear(); }
    ~CObjectList() { ReleaseAll(); }

    CObjectList(const CObjectList&) = delete;
    CObjectList& operator=(const CObjectList&) = delete;

    // Forgets every object (head, tail and count 0) without touching them.
    CObjectList* Clear();

    CListBase* GetTop() const { return head_; }
    CListBase* GetEnd() const { return tail_; }
    std::int32_t GetCount() const { return count_; }
    // The object n steps after the head; null when the list ends first or n is negative.
    CListBase* GetAt(std::int32_t n) const;

    // Link the object first or last, after erasing it from the list it was in.
    void InsertTop(CListBase* object);
    void InsertEnd(CListBase* object);
    // Unlinks an object of this list and clears its owner; its own links are left as they
    // were. Only the object's owner calls it (through the destructor or the inserts).
    void Erase(CListBase* object);

    // Releases every object once, from the head, and empties the list. An object that
    // survives its Release (another holder keeps a reference) is detached: no owner, no
    // links, so its later destruction leaves this list and its old neighbours alone.
    void ReleaseAll();

private:
    CListBase* head_;
    CListBase* tail_;
    std::int32_t count_;
};
