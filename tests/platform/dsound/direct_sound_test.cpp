/*
 * Checks how the DirectSound object is brought up and taken down, and which buffer descriptions it
 * accepts; what buffers play is not looked at. The calls depend on order: an object from
 * CoCreateInstance must be initialized before anything else, and the priority level must be set
 * before Compact or a change of the primary format. The first tests create the object by hand,
 * choosing memory output first and calling Reset at the end because these settings are shared by
 * the whole process. The buffer creation tests leave that to the fixture and vary one description
 * at a time.
 */
#include <vector>

#include <gtest/gtest.h>

#include "dsound/dsound.h"
#include "dsound/dsound_testing.h"
#include "dsound_fixture.h"

namespace {

using dsound_test::DirectSoundTest;
using dsound_test::PcmFormat;

// The address of a static serves as a handle that is not null and stays the same. There is no
// window behind it, so it suits calls that merely need a handle.
HWND SomeWindow() {
    static int window;
    return reinterpret_cast<HWND>(&window);
}

// The engine's start-up: CoCreateInstance, Initialize, the cooperative level, Compact, the
// primary buffer and its format; the releases report the counts left.
TEST(DirectSoundObjectTest, StartsUpAsTheEngineCallsIt) {
    dsound_testing::SetOutputKind(dsound_testing::OutputKind::Memory);
    IDirectSound8* ds = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_DirectSound8, nullptr, CLSCTX_ALL, IID_IDirectSound8,
                               reinterpret_cast<LPVOID*>(&ds)),
              S_OK);
    // The size 36 is that of the structure with 4-byte pointers: five fields of 4 bytes and a GUID
    // of 16. It must be accepted even where the structure itself is larger.
    DSBUFFERDESC description{36, DSBCAPS_PRIMARYBUFFER, 0, 0, nullptr, {}};
    IDirectSoundBuffer* primary = nullptr;
    // The same description succeeds further down, so the refusal comes from the missing Initialize
    // alone.
    EXPECT_EQ(ds->CreateSoundBuffer(&description, &primary, nullptr), DSERR_UNINITIALIZED);
    EXPECT_EQ(ds->SetCooperativeLevel(SomeWindow(), DSSCL_PRIORITY), DSERR_UNINITIALIZED);

    // A null device asks for the default one.
    ASSERT_EQ(ds->Initialize(nullptr), DS_OK);
    EXPECT_EQ(ds->Initialize(nullptr), DSERR_ALREADYINITIALIZED);
    EXPECT_EQ(ds->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DSERR_INVALIDPARAM);
    ASSERT_EQ(ds->SetCooperativeLevel(SomeWindow(), DSSCL_PRIORITY), DS_OK);
    EXPECT_EQ(ds->Compact(), DS_OK);
    ASSERT_EQ(ds->CreateSoundBuffer(&description, &primary, nullptr), DS_OK);
    const WAVEFORMATEX format = PcmFormat(44100, 2);
    EXPECT_EQ(primary->SetFormat(&format), DS_OK);
    // The format is set on the primary buffer, but the rate it changes belongs to the output of
    // the whole object.
    EXPECT_EQ(dsound_testing::OutputRate(ds), 44100u);

    // One primary object: a second creation is another reference to it.
    IDirectSoundBuffer* again = nullptr;
    ASSERT_EQ(ds->CreateSoundBuffer(&description, &again, nullptr), DS_OK);
    EXPECT_EQ(again, primary);
    EXPECT_EQ(again->Release(), 1u);
    IDirectSoundBuffer8* primary8 = nullptr;
    EXPECT_EQ(
        primary->QueryInterface(IID_IDirectSoundBuffer8, reinterpret_cast<LPVOID*>(&primary8)),
        E_NOINTERFACE);

    // The primary goes first and the object last. A count of 0 from the object shows that neither
    // primary creation left a reference on it.
    EXPECT_EQ(primary->Release(), 0u);
    EXPECT_EQ(ds->Release(), 0u);
    dsound_testing::Reset();
}

TEST(DirectSoundObjectTest, NormalLevelCannotCompactOrSetThePrimaryFormat) {
    dsound_testing::SetOutputKind(dsound_testing::OutputKind::Memory);
    IDirectSound8* ds = nullptr;
    // Unlike CoCreateInstance, this function returns an object that is already initialized, so the
    // level can be set at once.
    ASSERT_EQ(DirectSoundCreate8(nullptr, &ds, nullptr), DS_OK);
    ASSERT_EQ(ds->SetCooperativeLevel(SomeWindow(), DSSCL_NORMAL), DS_OK);
    EXPECT_EQ(ds->Compact(), DSERR_PRIOLEVELNEEDED);
    DSBUFFERDESC description{sizeof(DSBUFFERDESC), DSBCAPS_PRIMARYBUFFER, 0, 0, nullptr, {}};
    IDirectSoundBuffer* primary = nullptr;
    // The normal level is enough to create the primary buffer; it is the change of format that
    // needs priority.
    ASSERT_EQ(ds->CreateSoundBuffer(&description, &primary, nullptr), DS_OK);
    const WAVEFORMATEX format = PcmFormat(22050, 2);
    // The rate asked for differs from the default of 44100, so a change that slipped through would
    // show in the next check.
    EXPECT_EQ(primary->SetFormat(&format), DSERR_PRIOLEVELNEEDED);
    EXPECT_EQ(dsound_testing::OutputRate(ds), 44100u); // the default stays
    primary->Release();
    ds->Release();
    dsound_testing::Reset();

    // The GUID of the class names no output device, which makes it a convenient unknown one.
    const GUID otherDevice = CLSID_DirectSound8;
    EXPECT_EQ(DirectSoundCreate8(&otherDevice, &ds, nullptr), DSERR_NODRIVER);
    // Before the call the variable still held the released object, so null here means that the
    // failing call cleared it.
    EXPECT_EQ(ds, nullptr);
}

// Each failure switch makes its call fail as a real machine could, with its result.
TEST(DirectSoundObjectTest, FailureSwitches) {
    using dsound_testing::Call;
    // Pairs a switch with the result that the start-up must end in when that one call fails.
    struct Case {
        Call call;
        HRESULT expected;
    };
    const Case cases[] = {
        {Call::CoCreateInstance, REGDB_E_CLASSNOTREG},
        {Call::Initialize, DSERR_NODRIVER},
        {Call::SetCooperativeLevelPriority, DSERR_GENERIC},
        {Call::SetCooperativeLevelNormal, DSERR_GENERIC},
        {Call::Compact, DSERR_GENERIC},
        {Call::CreatePrimaryBuffer, DSERR_GENERIC},
        {Call::SetFormat, DSERR_BADFORMAT},
        {Call::CreateSoundBuffer, DSERR_OUTOFMEMORY},
        {Call::QueryBuffer8, E_NOINTERFACE},
        {Call::Lock, DSERR_INVALIDCALL},
    };
    // The steps form a chain in which each runs only if the one before it succeeded, so result
    // keeps the first failure. A switch without effect would let the chain reach its end with
    // DS_OK, which no row expects.
    for (const Case& c : cases) {
        // Reset comes first in every round: it drops the switch of the round before, and the
        // output kind is chosen again after it.
        dsound_testing::Reset();
        dsound_testing::SetOutputKind(dsound_testing::OutputKind::Memory);
        dsound_testing::FailCall(c.call);
        IDirectSound8* ds = nullptr;
        HRESULT result = CoCreateInstance(CLSID_DirectSound8, nullptr, CLSCTX_ALL,
                                          IID_IDirectSound8, reinterpret_cast<LPVOID*>(&ds));
        if (SUCCEEDED(result)) {
            result = ds->Initialize(nullptr);
        }
        if (SUCCEEDED(result)) {
            // Only the row for the normal level asks for that level. The others need priority, or
            // Compact would refuse before their own call is reached.
            const DWORD level =
                c.call == Call::SetCooperativeLevelNormal ? DSSCL_NORMAL : DSSCL_PRIORITY;
            result = ds->SetCooperativeLevel(SomeWindow(), level);
        }
        if (SUCCEEDED(result)) {
            result = ds->Compact();
        }
        IDirectSoundBuffer* primary = nullptr;
        if (SUCCEEDED(result)) {
            DSBUFFERDESC description{
                sizeof(DSBUFFERDESC), DSBCAPS_PRIMARYBUFFER, 0, 0, nullptr, {}};
            result = ds->CreateSoundBuffer(&description, &primary, nullptr);
        }
        if (SUCCEEDED(result)) {
            const WAVEFORMATEX format = PcmFormat(44100, 2);
            result = primary->SetFormat(&format);
        }
        IDirectSoundBuffer* buffer = nullptr;
        if (SUCCEEDED(result)) {
            WAVEFORMATEX format = PcmFormat(22050, 1);
            // The flags 0x3C8 include effects, which need at least 150 ms of sound. At 44100 bytes
            // a second the 22050 bytes are half a second.
            DSBUFFERDESC description{sizeof(DSBUFFERDESC), 0x3C8, 22050, 0, &format, {}};
            result = ds->CreateSoundBuffer(&description, &buffer, nullptr);
        }
        IDirectSoundBuffer8* buffer8 = nullptr;
        if (SUCCEEDED(result)) {
            result = buffer->QueryInterface(IID_IDirectSoundBuffer8,
                                            reinterpret_cast<LPVOID*>(&buffer8));
        }
        if (SUCCEEDED(result)) {
            LPVOID part = nullptr;
            DWORD bytes = 0;
            result = buffer8->Lock(0, 0, &part, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER);
        }
        EXPECT_EQ(result, c.expected) << static_cast<int>(c.call);
        // Children are released before the object that made them, and whatever a failed chain
        // never created is still null and skipped. The list type is spelled out because the four
        // pointers have different types.
        for (IUnknown* object : std::initializer_list<IUnknown*>{buffer8, buffer, primary, ds}) {
            if (object != nullptr) {
                object->Release();
            }
        }
    }
    dsound_testing::Reset();
}

class BufferCreationTest : public DirectSoundTest {
protected:
    void SetUp() override { Open(44100); }

    // Sends one description through CreateSoundBuffer and returns the result. A buffer that does
    // get created is released at once, so a row in a table cannot influence the next.
    HRESULT Create(WAVEFORMATEX* format, DWORD bytes, DWORD flags,
                   DWORD size = sizeof(DSBUFFERDESC)) {
        DSBUFFERDESC description{size, flags, bytes, 0, format, {}};
        IDirectSoundBuffer* buffer = nullptr;
        const HRESULT result = ds_->CreateSoundBuffer(&description, &buffer, nullptr);
        // Success and a pointer must come together: a failure may not leave one behind, and a
        // success may not return null.
        EXPECT_EQ(SUCCEEDED(result), buffer != nullptr);
        if (buffer != nullptr) {
            buffer->Release();
        }
        return result;
    }
};

TEST_F(BufferCreationTest, FormatsAndSizesAreChecked) {
    const WAVEFORMATEX pcm = PcmFormat(22050, 1);
    struct Case {
        const char* name;
        WAVEFORMATEX format;
        DWORD bytes;
        DWORD flags;
        HRESULT expected;
    };
    // Copies the valid format and spoils a single field, so that a refusal can be traced to that
    // field.
    auto with = [&](auto change) {
        WAVEFORMATEX format = pcm;
        change(format);
        return format;
    };
    // Limits are tried on both sides: 100 Hz passes while 99 and 100001 fail. A 16-bit stereo
    // frame takes 4 bytes, so 3 bytes hold none.
    const Case cases[] = {
        {"16-bit mono", pcm, 4410, 0x1C8, DS_OK},
        {"8-bit stereo", PcmFormat(11025, 2, 8), 2000, 0, DS_OK},
        {"16-bit stereo 100 Hz", PcmFormat(100, 2), 400, 0, DS_OK},
        {"float tag", with([](WAVEFORMATEX& f) { f.wFormatTag = 3; }), 4410, 0, DSERR_BADFORMAT},
        {"3 channels", PcmFormat(22050, 3), 6000, 0, DSERR_BADFORMAT},
        {"24 bits", PcmFormat(22050, 1, 24), 6000, 0, DSERR_BADFORMAT},
        {"block align 0", with([](WAVEFORMATEX& f) { f.nBlockAlign = 0; }), 4410, 0,
         DSERR_BADFORMAT},
        {"byte rate off", with([](WAVEFORMATEX& f) { f.nAvgBytesPerSec = 1; }), 4410, 0,
         DSERR_BADFORMAT},
        {"99 Hz", PcmFormat(99, 1), 4410, 0, DSERR_BADFORMAT},
        {"100001 Hz", PcmFormat(100001, 1), 4410, 0, DSERR_BADFORMAT},
        {"no bytes", pcm, 0, 0, DSERR_INVALIDPARAM},
        {"less than a frame", PcmFormat(22050, 2), 3, 0, DSERR_INVALIDPARAM},
        // 150 ms of 22050 Hz 16-bit mono is 6615 bytes.
        {"effects on 150 ms", pcm, 6615, 0x3C8, DS_OK},
        {"effects on less", pcm, 6614, 0x3C8, DSERR_BUFFERTOOSMALL},
        {"hardware", pcm, 4410, DSBCAPS_LOCHARDWARE, DSERR_INVALIDCALL},
        {"3D", pcm, 4410, 0x10, DSERR_INVALIDPARAM},
    };
    for (const Case& c : cases) {
        // Create takes a pointer to a format that is not const, so each row is copied first.
        WAVEFORMATEX format = c.format;
        EXPECT_EQ(Create(&format, c.bytes, c.flags), c.expected) << c.name;
    }
    WAVEFORMATEX format = pcm;
    EXPECT_EQ(Create(nullptr, 4410, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(Create(&format, 4410, 0, 36), DS_OK);
    // The size 20 is that of the older structure with 4-byte pointers, which ends before the GUID,
    // and it is refused.
    EXPECT_EQ(Create(&format, 4410, 0, 20), DSERR_INVALIDPARAM);
    // A primary buffer may not bring a size and a format of its own; the accepted ones above pass
    // 0 and null.
    EXPECT_EQ(Create(&format, 4410, DSBCAPS_PRIMARYBUFFER), DSERR_INVALIDPARAM);
}

TEST_F(BufferCreationTest, ExtensiblePcmIsAcceptedOtherSubformatsAreNot) {
    WAVEFORMATEXTENSIBLE extensible{};
    extensible.Format = PcmFormat(22050, 2);
    extensible.Format.wFormatTag = WAVE_FORMAT_EXTENSIBLE;
    // The extension is 22 bytes long: 2 for the valid bits, 4 for the channel mask and 16 for the
    // subformat.
    extensible.Format.cbSize = 22;
    extensible.Samples.wValidBitsPerSample = 16;
    // The two lowest bits are front left and front right, matching the two channels.
    extensible.dwChannelMask = 3;
    extensible.SubFormat = KSDATAFORMAT_SUBTYPE_PCM;
    EXPECT_EQ(Create(&extensible.Format, 8820, 0), DS_OK);

    WAVEFORMATEXTENSIBLE other = extensible;
    other.SubFormat.Data1 = 3; // IEEE float
    EXPECT_EQ(Create(&other.Format, 8820, 0), DSERR_BADFORMAT);
    WAVEFORMATEXTENSIBLE shortened = extensible;
    // The subformat is still PCM, but a cbSize of 0 says that nothing follows the basic format, so
    // it must not be read.
    shortened.Format.cbSize = 0;
    EXPECT_EQ(Create(&shortened.Format, 8820, 0), DSERR_BADFORMAT);
}

TEST_F(BufferCreationTest, NotifyInterfaceOnlyWithItsControl) {
    const WAVEFORMATEX format = PcmFormat(22050, 1);
    // The buffers differ only in their control flags, so the flag given at creation decides
    // whether the interface exists.
    IDirectSoundBuffer8* plain = MakeBuffer(format, 4410, DSBCAPS_CTRLVOLUME);
    IDirectSoundBuffer8* notifying = MakeBuffer(format, 4410, DSBCAPS_CTRLPOSITIONNOTIFY);
    IDirectSoundNotify* notify = nullptr;
    EXPECT_EQ(plain->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<LPVOID*>(&notify)),
              E_NOINTERFACE);
    EXPECT_EQ(notify, nullptr);
    ASSERT_EQ(notifying->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<LPVOID*>(&notify)),
              DS_OK);
    // One object behind both interfaces: its count is shared.
    EXPECT_EQ(notify->Release(), 1u);
    EXPECT_EQ(Status(plain), 0u);
}

} // namespace
