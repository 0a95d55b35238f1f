/*
 * Checks how the loader turns MIDI files and memory blocks into segments, and which error each
 * kind of bad input gives. Both ways use the same small piece: files are written to a temporary
 * directory and opened by relative Windows paths, while memory blocks are passed in a
 * DMUS_OBJECTDESC. Every load is checked two ways, by its result code and by whether a segment
 * came back. A last test makes creation itself fail through the testing hooks and then clears
 * them.
 */
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dmusic/dmusic.h"
#include "dmusic/dmusic_testing.h"
#include "support/midi_writer.h"
#include "support/temp_dir.h"
#include "win32/win32.h"

namespace {

using test_support::MidiFile;
using test_support::MidiTrack;

// A piece one quarter long: music times 0 to 767.
const std::vector<std::uint8_t> kPiece = MidiFile({MidiTrack().Note(0, 96, 60)}, 96);

// Holds one loader and one temporary directory per test. Resetting the hooks in TearDown keeps a
// forced failure from reaching the next test.
class LoaderTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(CoCreateInstance(CLSID_DirectMusicLoader, nullptr, CLSCTX_ALL,
                                   IID_IDirectMusicLoader8, reinterpret_cast<LPVOID*>(&loader_)),
                  S_OK);
    }
    void TearDown() override {
        loader_->Release();
        dmusic_testing::Reset();
    }

    // Makes the parent directories first, because an ofstream does not create them. The stream is
    // a temporary, so the file is closed and complete when the statement ends and can be loaded
    // right after.
    void WriteFile(const std::string& relative, const std::vector<std::uint8_t>& bytes) {
        const std::string path = temp_.File(relative);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }

    // An empty path is passed on as null, which is how the case without a file name is made. The
    // path is taken by value because the loader wants a pointer to characters that are not const.
    HRESULT FromFile(std::u16string path, REFGUID classId = CLSID_DirectMusicSegment,
                     REFIID interfaceId = IID_IDirectMusicSegment8) {
        IDirectMusicSegment8* segment = nullptr;
        const HRESULT result =
            loader_->LoadObjectFromFile(classId, interfaceId, path.empty() ? nullptr : path.data(),
                                        reinterpret_cast<void**>(&segment));
        // A segment must come back exactly when the call succeeds, so a failure that leaves a
        // pointer behind is caught in every case.
        EXPECT_EQ(SUCCEEDED(result), segment != nullptr);
        if (segment != nullptr) {
            // The whole piece was read: its last music time is a valid start point.
            EXPECT_EQ(segment->SetStartPoint(767), S_OK);
            EXPECT_EQ(segment->SetStartPoint(768), DMUS_E_OUT_OF_RANGE);
            segment->Release();
        }
        return result;
    }

    IDirectMusicLoader8* loader_ = nullptr;
    test_support::TempDir temp_;
};

TEST_F(LoaderTest, FilesLoadThroughTheWindowsPathRules) {
    WriteFile("music/Theme.mid", kPiece);
    WriteFile("music/notes.txt", {'n', 'o', 't', ' ', 'm', 'i', 'd', 'i'});
    std::vector<std::uint8_t> cut = kPiece;
    // A MIDI header chunk is 14 bytes long: 4 for the tag, 4 for the length and 6 of data. Ten
    // bytes end inside it, so the tag is right but the file cannot be read.
    cut.resize(10);
    WriteFile("music/cut.mid", cut);
    // The paths below are relative, so the current directory has to be the temporary one before
    // the first load.
    ASSERT_TRUE(SetCurrentDirectoryA(temp_.WindowsFile("").c_str()));

    struct Case {
        std::u16string path;
        HRESULT result;
    };
    // A file that cannot be found or named gives FAILEDOPEN, while one that opens but holds no
    // whole MIDI file gives UNSUPPORTED_STREAM. An absent name has a code of its own.
    const Case cases[] = {
        {u"music\\Theme.mid", S_OK},
        {u".\\MUSIC\\theme.MID", S_OK}, // letter case is found out
        {u"music\\missing.mid", DMUS_E_LOADER_FAILEDOPEN},
        {u"music\\notes.txt", DMUS_E_UNSUPPORTED_STREAM},
        {u"music\\cut.mid", DMUS_E_UNSUPPORTED_STREAM},
        {u"music\\\U0001F3B5.mid", DMUS_E_LOADER_FAILEDOPEN}, // no CP932 name for it
        {u"", DMUS_E_LOADER_NOFILENAME},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FromFile(c.path), c.result) << std::string(c.path.begin(), c.path.end());
    }
    // The file is a good one in both calls, so the errors come from the class and the interface
    // asked for.
    EXPECT_EQ(FromFile(u"music\\Theme.mid", CLSID_DirectMusicLoader), DMUS_E_LOADER_NOCLASSID);
    EXPECT_EQ(FromFile(u"music\\Theme.mid", CLSID_DirectMusicSegment, IID_IDirectMusicLoader8),
              E_NOINTERFACE);
}

TEST_F(LoaderTest, SegmentsFromMemoryNeedTheClassAndTheBytes) {
    std::vector<std::uint8_t> bytes = kPiece;
    // The tag differs from the "MThd" of a MIDI file in its last letter, and the 16 bytes are
    // enough for a full header. The refusal is thus due to the tag and not to the length.
    std::vector<std::uint8_t> text = {'M', 'T', 'h', 'x', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    struct Case {
        const char* what;
        DWORD size;
        DWORD valid;
        GUID classId;
        std::vector<std::uint8_t>* data;
        LONGLONG length;
        HRESULT result;
    };
    const DWORD memory = DMUS_OBJ_CLASS | DMUS_OBJ_MEMORY;
    const LONGLONG all = static_cast<LONGLONG>(bytes.size());
    // The first row is a good description, and the failing rows each spoil one aspect of it. Two
    // sizes are accepted, 848 and the size of the structure in this build; 100 stands for any
    // other. The valid bits decide what counts: without DMUS_OBJ_CLASS the class is not used even
    // though guidClass is filled in, and with the file name bit the memory pointer does not help.
    const Case cases[] = {
        {"as a 32-bit program describes it", 848, memory, CLSID_DirectMusicSegment, &bytes, all,
         S_OK},
        {"at our own size", sizeof(DMUS_OBJECTDESC), memory, CLSID_DirectMusicSegment, &bytes, all,
         S_OK},
        {"another size", 100, memory, CLSID_DirectMusicSegment, &bytes, all, E_INVALIDARG},
        {"without the class bit", 848, DMUS_OBJ_MEMORY, CLSID_DirectMusicSegment, &bytes, all,
         DMUS_E_LOADER_NOCLASSID},
        {"another class", 848, memory, CLSID_DirectMusicPerformance, &bytes, all,
         DMUS_E_LOADER_NOCLASSID},
        {"a name instead of memory", 848, DMUS_OBJ_CLASS | DMUS_OBJ_FILENAME,
         CLSID_DirectMusicSegment, &bytes, all, DMUS_E_LOADER_NOFILENAME},
        {"a stream", 848, DMUS_OBJ_CLASS | DMUS_OBJ_STREAM, CLSID_DirectMusicSegment, &bytes, all,
         DMUS_E_UNSUPPORTED_STREAM},
        {"no bytes", 848, memory, CLSID_DirectMusicSegment, nullptr, all, E_INVALIDARG},
        {"a length of 0", 848, memory, CLSID_DirectMusicSegment, &bytes, 0, E_INVALIDARG},
        {"not a MIDI file", 848, memory, CLSID_DirectMusicSegment, &text,
         static_cast<LONGLONG>(text.size()), DMUS_E_UNSUPPORTED_STREAM},
    };
    for (const Case& c : cases) {
        DMUS_OBJECTDESC description{};
        description.dwSize = c.size;
        description.dwValidData = c.valid;
        description.guidClass = c.classId;
        description.pbMemData = c.data != nullptr ? c.data->data() : nullptr;
        description.llMemLength = c.length;
        IDirectMusicSegment8* segment = nullptr;
        EXPECT_EQ(loader_->GetObject(&description, IID_IDirectMusicSegment8,
                                     reinterpret_cast<void**>(&segment)),
                  c.result)
            << c.what;
        EXPECT_EQ(segment != nullptr, SUCCEEDED(c.result)) << c.what;
        if (segment != nullptr) segment->Release();
    }
    IDirectMusicSegment8* segment = nullptr;
    // No description at all is an invalid argument too, and must be refused without being read.
    EXPECT_EQ(
        loader_->GetObject(nullptr, IID_IDirectMusicSegment8, reinterpret_cast<void**>(&segment)),
        E_INVALIDARG);
}

TEST_F(LoaderTest, CreationFailsWhereATestSaysSo) {
    dmusic_testing::FailCall(dmusic_testing::Call::CreateLoader);
    dmusic_testing::FailCall(dmusic_testing::Call::CreatePerformance);
    int sentinel = 0;
    for (const GUID& classId : {CLSID_DirectMusicLoader, CLSID_DirectMusicPerformance}) {
        // The pointer starts as something other than null, so finding null afterwards proves that
        // the failed call wrote it. The address is just a marker and is not used as an object.
        IUnknown* object = reinterpret_cast<IUnknown*>(&sentinel); // overwritten with null
        EXPECT_EQ(CoCreateInstance(classId, nullptr, CLSCTX_ALL, IID_IUnknown,
                                   reinterpret_cast<LPVOID*>(&object)),
                  REGDB_E_CLASSNOTREG);
        EXPECT_EQ(object, nullptr);
    }
    // After the reset creation has to work again, which shows that the failures came from the
    // hooks.
    dmusic_testing::Reset();
    IDirectMusicPerformance8* performance = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_DirectMusicPerformance, nullptr, CLSCTX_ALL,
                               IID_IDirectMusicPerformance8,
                               reinterpret_cast<LPVOID*>(&performance)),
              S_OK);
    performance->Release();
}

} // namespace
