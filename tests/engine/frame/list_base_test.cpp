#include "frame/list_base.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Counts its destructions and carries a name for readable failures.
class Counted : public CListBase {
public:
    Counted(char name, int* destroyed) : name_(name), destroyed_(destroyed) {}
    ~Counted() override { ++*destroyed_; }
    char Name() const { return name_; }

private:
    char name_;
    int* destroyed_;
};

// Holds the reference to another object, which it releases when destroyed.
class Holder : public Counted {
public:
    Holder(char name, int* destroyed, CListBase* held) : Counted(name, destroyed), held_(held) {}
    ~Holder() override { held_->Release(); }

private:
    CListBase* held_;
};

class ListBaseTest : public testing::Test {
protected:
    Counted* Make(char name, CObjectList& list) {
        auto* object = new Counted(name, &destroyed_);
        list.InsertEnd(object);
        return object;
    }

    // The names from head to tail, after checking every link and the count.
    static std::string Walk(const CObjectList& list) {
        std::string names;
        const CListBase* prev = nullptr;
        for (const CListBase* object = list.GetTop(); object != nullptr;
             object = object->GetNext()) {
            EXPECT_EQ(object->GetOwner(), &list);
            EXPECT_EQ(object->GetPrev(), prev);
            names += static_cast<const Counted*>(object)->Name();
            prev = object;
            if (names.size() > 100) {
                ADD_FAILURE() << "cycle";
                break;
            }
        }
        EXPECT_EQ(list.GetEnd(), prev);
        EXPECT_EQ(list.GetCount(), static_cast<int>(names.size()));
        return names;
    }

    static void ExpectDetached(const CListBase* object) {
        EXPECT_EQ(object->GetOwner(), nullptr);
        EXPECT_EQ(object->GetPrev(), nullptr);
        EXPECT_EQ(object->GetNext(), nullptr);
    }

    int destroyed_ = 0;
    CObjectList list_;
};

TEST_F(ListBaseTest, ReferenceCountDecidesDestruction) {
    Counted* a = Make('a', list_);
    EXPECT_EQ(a->GetRefCount(), 1);
    a->AddRef();
    EXPECT_EQ(a->Release(), 1);
    EXPECT_EQ(destroyed_, 0);
    EXPECT_EQ(Walk(list_), "a");
    EXPECT_EQ(a->Release(), 0);
    EXPECT_EQ(destroyed_, 1);
    EXPECT_EQ(Walk(list_), "");
}

TEST_F(ListBaseTest, InsertsLinkAtEitherEnd) {
    Make('b', list_);
    Counted* a = new Counted('a', &destroyed_);
    list_.InsertTop(a);
    Make('c', list_);
    EXPECT_EQ(Walk(list_), "abc");

    CObjectList empty;
    Counted* only = new Counted('x', &destroyed_);
    empty.InsertTop(only);
    EXPECT_EQ(Walk(empty), "x");
}

TEST_F(ListBaseTest, DestructionUnlinksFromAnyPosition) {
    struct Case {
        int position;
        const char* left;
    };
    for (const Case& c : {Case{0, "bc"}, Case{1, "ac"}, Case{2, "ab"}}) {
        CObjectList list;
        Make('a', list);
        Make('b', list);
        Make('c', list);
        list.GetAt(c.position)->Release();
        EXPECT_EQ(Walk(list), c.left) << c.position;
    }
    CObjectList single;
    Make('a', single)->Release();
    EXPECT_EQ(Walk(single), "");
    EXPECT_EQ(single.GetTop(), nullptr);
    EXPECT_EQ(destroyed_, 1 + 3 * 3); // the lists' destructors released the others
}

TEST_F(ListBaseTest, InsertMovesAnObjectBetweenLists) {
    CObjectList other;
    Make('a', list_);
    Counted* b = Make('b', list_);
    Make('c', list_);
    Make('x', other);

    other.InsertEnd(b);
    EXPECT_EQ(Walk(list_), "ac");
    EXPECT_EQ(Walk(other), "xb");
    list_.InsertTop(b);
    EXPECT_EQ(Walk(list_), "bac");
    EXPECT_EQ(Walk(other), "x");
    list_.InsertEnd(b); // within the same list
    EXPECT_EQ(Walk(list_), "acb");
}

TEST_F(ListBaseTest, GetAtStopsAtTheEnds) {
    Counted* a = Make('a', list_);
    Counted* b = Make('b', list_);
    EXPECT_EQ(list_.GetAt(0), a);
    EXPECT_EQ(list_.GetAt(1), b);
    EXPECT_EQ(list_.GetAt(2), nullptr);
    EXPECT_EQ(list_.GetAt(-1), nullptr);
    EXPECT_EQ(CObjectList().GetAt(0), nullptr);
}

TEST_F(ListBaseTest, ClearForgetsWithoutTouchingObjects) {
    Counted* a = Make('a', list_);
    Counted* b = Make('b', list_);
    EXPECT_EQ(list_.Clear(), &list_);
    EXPECT_EQ(Walk(list_), "");
    EXPECT_EQ(destroyed_, 0);
    EXPECT_EQ(a->GetOwner(), &list_);
    EXPECT_EQ(a->GetNext(), b);
    EXPECT_EQ(b->GetPrev(), a);
    delete b; // unlinks through the cleared list, as a module start step accepts
    delete a;
}

TEST_F(ListBaseTest, ReleaseAllDestroysEveryObjectHeldOnlyByItsCreator) {
    for (char name : std::string("abcd")) {
        Make(name, list_);
    }
    list_.ReleaseAll();
    EXPECT_EQ(destroyed_, 4);
    EXPECT_EQ(Walk(list_), "");

    {
        CObjectList scoped;
        Make('a', scoped);
        Make('b', scoped);
    }
    EXPECT_EQ(destroyed_, 6);
}

// Objects still referenced elsewhere survive ReleaseAll detached; their later destruction
// must leave the emptied list (now in use again) and their old neighbours alone.
// AddressSanitizer reports any write into a destroyed neighbour.
TEST_F(ListBaseTest, SurvivorsOfReleaseAllAreDetached) {
    Counted* a = Make('a', list_);
    Make('b', list_);
    Counted* c = Make('c', list_);
    Make('d', list_);
    a->AddRef();
    c->AddRef();

    list_.ReleaseAll();
    EXPECT_EQ(destroyed_, 2);
    EXPECT_EQ(Walk(list_), "");
    ExpectDetached(a);
    ExpectDetached(c);
    EXPECT_EQ(a->GetRefCount(), 1);

    Make('e', list_);
    EXPECT_EQ(c->Release(), 0);
    EXPECT_EQ(a->Release(), 0);
    EXPECT_EQ(destroyed_, 4);
    EXPECT_EQ(Walk(list_), "e");
}

// A destructor that releases the next object of the same list must not leave the walk on
// a destroyed object.
TEST_F(ListBaseTest, ReleaseAllSurvivesDestructorsThatReleaseListedObjects) {
    Counted* held = new Counted('h', &destroyed_);
    Holder* holder = new Holder('g', &destroyed_, held);
    list_.InsertEnd(holder);
    list_.InsertEnd(held); // its one reference belongs to the holder

    list_.ReleaseAll();
    EXPECT_EQ(destroyed_, 2);
    EXPECT_EQ(Walk(list_), "");
}

#ifndef NDEBUG
TEST_F(ListBaseTest, EraseOfAnotherListsObjectAsserts) {
    CObjectList other;
    Counted* a = Make('a', list_);
    EXPECT_DEATH(other.Erase(a), "another list");
}
#endif

} // namespace
