/*
 * Registers resources through a testing hook, then reads them back through the find, size, load
 * and lock calls. Bytes runs that chain for one name and type, and the fixture clears what a test
 * added, so the next test starts without it.
 */
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "win32/win32.h"
#include "win32/win32_testing.h"

namespace {

class ResourcesTest : public testing::Test {
protected:
    void TearDown() override { win32_testing::ClearAddedResources(); }

    static std::string Bytes(LPCSTR name, LPCSTR type) {
        HRSRC found = FindResourceA(nullptr, name, type);
        if (found == nullptr) {
            return "<none>";
        }
        const DWORD size = SizeofResource(nullptr, found);
        const void* bytes = LockResource(LoadResource(nullptr, found));
        return std::string(static_cast<const char*>(bytes), size);
    }
};

TEST_F(ResourcesTest, FindsByNameAndTypeIgnoringCaseFirstMatchFirst) {
    win32_testing::AddResource("Theme.mid", "MIDI", "midi", 4);
    win32_testing::AddResource("theme.mid", "MIDI", "later", 5);
    win32_testing::AddResource("theme.mid", RT_RCDATA, "raw", 3);
    win32_testing::AddResource(MAKEINTRESOURCEA(7), "WAVE", "seven", 5);

    // The first two entries both match here; getting "midi" and not "later" shows that the earlier
    // one wins.
    EXPECT_EQ(Bytes("THEME.MID", "midi"), "midi");
    EXPECT_EQ(Bytes("theme.mid", RT_RCDATA), "raw");
    EXPECT_EQ(Bytes(MAKEINTRESOURCEA(7), "WAVE"), "seven");

    SetLastError(0);
    EXPECT_EQ(FindResourceA(nullptr, "other.mid", "MIDI"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
    // "theme.mid" exists but nothing was added with type "XFILE", so the type is blamed, not the
    // name.
    EXPECT_EQ(FindResourceA(nullptr, "theme.mid", "XFILE"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_TYPE_NOT_FOUND);
    // An integer name never matches a string one.
    EXPECT_EQ(FindResourceA(nullptr, MAKEINTRESOURCEA(7), RT_RCDATA), nullptr);
}

TEST_F(ResourcesTest, NothingShipsAndNullHandlesFailCleanly) {
    EXPECT_EQ(FindResourceA(nullptr, "anything", "MIDI"), nullptr);
    EXPECT_EQ(FindResourceA(nullptr, nullptr, "MIDI"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(LoadResource(nullptr, nullptr), nullptr);
    EXPECT_EQ(SizeofResource(nullptr, nullptr), 0u);
    EXPECT_EQ(LockResource(nullptr), nullptr);

    win32_testing::AddResource("empty", "MIDI", "", 0);
    // Zero length is not failure: the lookup succeeds and the lock still gives a pointer.
    HRSRC empty = FindResourceA(nullptr, "empty", "MIDI");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(SizeofResource(nullptr, empty), 0u);
    EXPECT_NE(LockResource(LoadResource(nullptr, empty)), nullptr);
}

} // namespace
