// The image archive reader and CGraphicLoader::LoadFromArchive on generated archives: every
// texel type raw and packed, the lookup rules, and damaged files.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/frame/program_folder.h"
#include "formats/qix.h"
#include "frame/lzss.h"
#include "graphics/graphic_loader.h"
#include "support/file_text.h"
#include "win32/win32_testing.h"

namespace {

namespace qix = formats::qix;

// One archive entry as a test describes it. Archive() writes the fields without checking them, so
// an entry may carry a size of 0, an unknown type or a stored size that does not match its bytes.
struct Entry {
    std::string name; // stored as given (the archive does not check it)
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t type = 0;
    std::string stored;
    std::uint32_t storedSize = UINT32_MAX; // UINT32_MAX: the size of `stored`
};

// The length is given because the text holds a zero byte; without it the string would end after
// "QIX" and the header would be 3 bytes instead of 8.
const std::string kHeader("QIX\0zzzz", 8);

// Lays out the file header, then each entry's header directly followed by its stored bytes. There
// is no table of positions, so an entry is reached by adding up the stored sizes before it, and
// one wrong size affects everything behind it.
std::string Archive(const std::vector<Entry>& entries, const std::string& header = kHeader) {
    std::string bytes = header;
    for (const Entry& e : entries) {
        qix::EntryHeader h;
        // A name longer than kNameBytes is cut, and no ending zero is added to one that fills the
        // field.
        for (std::size_t i = 0; i < e.name.size() && i < qix::kNameBytes; ++i)
            h.name[i] = e.name[i];
        h.width = e.width;
        h.height = e.height;
        h.type = e.type;
        h.storedSize = e.storedSize != UINT32_MAX ? e.storedSize : std::uint32_t(e.stored.size());
        const auto encoded = qix::EncodeEntryHeader(h);
        bytes.append(encoded.begin(), encoded.end());
        bytes += e.stored;
    }
    return bytes;
}

// Packs texels with the engine's own encoder. The encoder hands over a block that the caller must
// free, so the bytes are copied out first; MEM_RELEASE requires a size of 0.
std::string Pack(const std::string& raw) {
    BYTE* packed = nullptr;
    DWORD packedSize = 0;
    EXPECT_EQ(EncodeLzss(reinterpret_cast<const BYTE*>(raw.data()), &packed, int(raw.size()),
                         &packedSize, nullptr),
              1);
    std::string out(reinterpret_cast<const char*>(packed), packedSize);
    VirtualFree(packed, 0, MEM_RELEASE);
    return out;
}

// A 16 x 8 picture whose texels cycle through four colours: channel k of texel i is
// kChannels[i % 4][k] on a 0..1 scale.
constexpr std::uint32_t kWidth = 16;
constexpr std::uint32_t kHeight = 8;
// Every value is a multiple of 0.2, and 15, 255 and 65535 all divide by 5, so each width gives the
// same byte: 0.2 is 51, 0.4 is 102, 0.6 is 153, 0.8 is 204. A value such as 0.5 would differ by
// width (119 from 4 bits, 127 from 8).
constexpr double kChannels[4][4] = {
    {0.0, 1.0, 0.2, 1.0}, {1.0, 0.0, 0.6, 0.4}, {0.4, 0.8, 1.0, 0.0}, {1.0, 1.0, 1.0, 1.0}};

// The stored texels of a channel width (0 4-bit, 1 8-bit, 2 16-bit, 3 float).
std::string RawTexels(int width) {
    std::string raw;
    for (std::uint32_t i = 0; i < kWidth * kHeight; ++i) {
        const double* c = kChannels[i % 4];
        if (width == 0) {
            // Channel 0 takes the top four bits and channel 3 the lowest. Texel 1 (1.0, 0.0, 0.6,
            // 0.4) gives 15, 0, 9, 6, so the word is 0xF096 and is stored low byte first as 96 F0.
            // The channel loop below adds nothing for this width.
            const auto word = std::uint16_t(int(c[0] * 15) << 12 | int(c[1] * 15) << 8 |
                                            int(c[2] * 15) << 4 | int(c[3] * 15));
            raw += char(word & 0xFF);
            raw += char(word >> 8);
        }
        for (int k = 0; k < 4; ++k) {
            if (width == 1) raw += char(int(c[k] * 255));
            if (width == 2) {
                const auto v = std::uint16_t(c[k] * 65535);
                raw += char(v & 0xFF);
                raw += char(v >> 8);
            }
            if (width == 3) {
                const float f = float(c[k]);
                raw.append(reinterpret_cast<const char*>(&f), 4);
            }
        }
    }
    return raw;
}

// The buffer texel (blue, green, red, alpha) each width converts to.
std::uint8_t Expected(int width, double channel) {
    // Cuts the channel to the stored width just as RawTexels does, then scales it to 0..255 with
    // whole-number division. For 0.4 in 4 bits that is 6, then 6 * 255 / 15 = 102.
    switch (width) {
    case 0:
        return std::uint8_t(int(channel * 15) * 255 / 15);
    case 1:
        return std::uint8_t(int(channel * 255));
    case 2:
        return std::uint8_t(std::uint32_t(channel * 65535) * 255 / 65535);
    default:
        return std::uint8_t(int(float(channel) * 255.0f));
    }
}

class ArchiveTest : public testing::Test {
protected:
    // Writes the archive as "pics.qix" in the program's folder.
    void Write(const std::string& bytes) {
        // A failed ASSERT leaves only this helper; the calling test goes on, with the failure
        // recorded.
        ASSERT_TRUE(test_support::WriteFileBytes(folder_.File("pics.qix"), bytes));
    }
    // The null data argument makes this the size pass: it returns the byte count of the unpacked
    // texels, or 0 when no usable entry is found.
    int Size(const char* name, int* width = nullptr, int* height = nullptr, int* type = nullptr) {
        return loader_->ReadArchiveEntry("pics.qix", name, width, height, nullptr, type, nullptr);
    }
    // The data pass into a buffer of `capacity` bytes.
    int Read(const char* name, std::vector<std::uint8_t>& data, std::size_t capacity) {
        // The reader is not told the capacity, so the caller must pass at least the count the size
        // pass gives.
        data.assign(capacity, 0);
        void* bytes = data.data();
        return loader_->ReadArchiveEntry("pics.qix", name, nullptr, nullptr, &bytes, nullptr,
                                         nullptr);
    }
    // Copies the loader's picture, or returns an empty vector when it has none. The pitch check
    // fits only widths whose rows get no padding, such as 2 and 16; a bitmap 10 texels wide gets
    // rows of 16.
    std::vector<std::uint8_t> Buffer() {
        void* bits = nullptr;
        int pitch = 0;
        int width = 0;
        int height = 0;
        loader_->GetBuffer(&bits, &pitch);
        loader_->GetSize(&width, &height);
        if (bits == nullptr) return {};
        EXPECT_EQ(pitch, width * 4);
        const auto* bytes = static_cast<const std::uint8_t*>(bits);
        return {bytes, bytes + std::size_t(pitch) * height};
    }

    test_support::ProgramFolder folder_;
    CGraphicLoader* loader_ = CreateGraphicLoader();
    // The destructor body runs before the members are destroyed, so the loader is released while
    // the folder still exists.
    ~ArchiveTest() override { loader_->Release(); }
};

TEST_F(ArchiveTest, EveryTexelTypeRawAndPackedLoadsIntoTheBuffer) {
    std::vector<Entry> entries;
    // Types 0 to 3 are the four channel widths raw, and 4 to 7 the same widths packed, so type % 4
    // picks the texels and the expected conversion.
    for (std::uint32_t type = 0; type < 8; ++type) {
        const std::string raw = RawTexels(int(type % 4));
        entries.push_back(
            {"type" + std::to_string(type), kWidth, kHeight, type, type >= 4 ? Pack(raw) : raw});
        if (type >= 4) {
            // Shows that the packed entries really differ from the raw ones; the repeating four
            // colours leave the encoder plenty to shorten.
            EXPECT_LT(entries.back().stored.size(), raw.size());
        }
    }
    Write(Archive(entries));
    for (std::uint32_t type = 0; type < 8; ++type) {
        // The capital T differs from the stored "type0" and so on, so each load also depends on
        // the key being lowered.
        const std::string key = "Type" + std::to_string(type);
        SCOPED_TRACE(key);
        ASSERT_EQ(loader_->LoadFromArchive("pics.qix", key.c_str(), nullptr), nullptr);
        int width = 0;
        int height = 0;
        loader_->GetSize(&width, &height);
        EXPECT_EQ(width, int(kWidth));
        EXPECT_EQ(height, int(kHeight));
        const std::vector<std::uint8_t> buffer = Buffer();
        ASSERT_EQ(buffer.size(), kWidth * kHeight * 4);
        for (std::uint32_t i = 0; i < kWidth * kHeight; ++i) {
            for (int k = 0; k < 4; ++k) {
                ASSERT_EQ(buffer[4 * i + k], Expected(int(type % 4), kChannels[i % 4][k]))
                    << "texel " << i << " channel " << k;
            }
        }
    }
}

TEST_F(ArchiveTest, KeysInAnyLetterCaseFindTheLowerCaseEntryAndTheFirstOfTwoWins) {
    // Each entry has its own fill byte, so the buffer tells which one was loaded. Type 1 is 8 bits
    // a channel, which reaches the buffer unchanged, and 2 x 2 texels take 16 bytes.
    const std::string first(4 * 4, '\x11');
    const std::string second(4 * 4, '\x22');
    Write(Archive({{"Title", 2, 2, 1, std::string(16, '\x33')},
                   {"title", 2, 2, 1, first},
                   {"title", 2, 2, 1, second}}));
    for (const char* key : {"Title", "TITLE", "title"}) {
        ASSERT_EQ(loader_->LoadFromArchive("pics.qix", key, nullptr), nullptr) << key;
        EXPECT_EQ(Buffer(), std::vector<std::uint8_t>(first.begin(), first.end())) << key;
    }
    // The reader itself takes the key as it is: the stored capital letters are found only so.
    EXPECT_EQ(Size("Title"), 16);
}

TEST_F(ArchiveTest, TheSizePassAndTheDataPassAgree) {
    // 16 x 8 texels of four 16-bit channels make 1024 bytes. Type 6 is that width packed, so both
    // passes must report 1024 and not the smaller stored size.
    const std::string raw = RawTexels(2);
    Write(Archive({{"other", 1, 1, 1, "abcd"}, {"big", kWidth, kHeight, 6, Pack(raw)}}));
    int width = 0;
    int height = 0;
    int type = 0;
    EXPECT_EQ(Size("big", &width, &height, &type), int(raw.size()));
    EXPECT_EQ(width, int(kWidth));
    EXPECT_EQ(height, int(kHeight));
    EXPECT_EQ(type, 6);
    std::vector<std::uint8_t> data;
    EXPECT_EQ(Read("big", data, raw.size()), int(raw.size()));
    EXPECT_EQ(std::string(data.begin(), data.end()), raw);
    EXPECT_EQ(loader_->GetArchiveDataSize(int(kWidth), int(kHeight), 6), int(raw.size()));
    EXPECT_EQ(loader_->IsArchiveCompressed(6), 1);
    EXPECT_EQ(loader_->IsArchiveCompressed(3), 0);
    EXPECT_EQ(loader_->GetArchiveDataSize(2, 2, 8), 0);
}

TEST_F(ArchiveTest, HeadersAndEntriesThatFindNothing) {
    const Entry good{"pic", 1, 1, 1, "abcd"};
    // Cuts are counted from an 8-byte file header and a 32-byte entry header: 8 + 20 ends inside
    // the entry header, and 8 + 32 + 3 leaves three of the four texel bytes. A raw 2 x 1 entry
    // needs 8 bytes, so 4 are too few.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"the header only", std::string("QIX\0\0\0\0\0", 8)},
        {"QIX without its zero", Archive({good}, "QIXXzzzz")},
        {"a short header", std::string("QIX\0", 4)},
        {"an empty file", ""},
        {"width 0", Archive({{"pic", 0, 1, 1, ""}})},
        {"height 0", Archive({{"pic", 1, 0, 1, ""}})},
        {"type 8", Archive({{"pic", 1, 1, 8, "abcd"}})},
        {"an entry header cut short", Archive({good}).substr(0, 8 + 20)},
        {"raw texels cut short", Archive({good}).substr(0, 8 + 32 + 3)},
        {"raw texels stored short", Archive({{"pic", 2, 1, 1, "abcd"}})},
        {"a packed entry of no bytes", Archive({{"pic", 1, 1, 5, ""}})},
    };
    for (const auto& c : cases) {
        Write(c.bytes);
        EXPECT_EQ(Size("pic"), 0) << c.what;
        EXPECT_NE(loader_->LoadFromArchive("pics.qix", "pic", nullptr), nullptr) << c.what;
    }
    // Junk in bytes 4 to 7 is fine.
    Write(Archive({good}, std::string("QIX\0\xFF\xFF\xFF\xFF", 8)));
    EXPECT_EQ(Size("pic"), 4);
    EXPECT_EQ(Size("none"), 0);
    EXPECT_EQ(loader_->ReadArchiveEntry("missing.qix", "pic", nullptr, nullptr, nullptr, nullptr,
                                        nullptr),
              0);
    // A folder in place of the archive.
    ASSERT_EQ(::mkdir(folder_.File("folder.qix").c_str(), 0700), 0);
    EXPECT_EQ(
        loader_->ReadArchiveEntry("folder.qix", "pic", nullptr, nullptr, nullptr, nullptr, nullptr),
        0);
}

TEST_F(ArchiveTest, DamagedArchivesEndTheSearchAndNeverOverrunTheBuffer) {
    // A stored size that would seek back onto its own header ends the search.
    Write(Archive({{"loop", 1, 1, 1, "", 0xFFFFFFE0u}, {"pic", 1, 1, 1, "abcd"}}));
    // The loop entry's data starts at byte 40. Its size read as a signed number is -32, which
    // leads back to its header at byte 8, so the valid "pic" behind it is not reached.
    EXPECT_EQ(Size("pic"), 0);
    // Sizes whose product wraps in 32 bits (65537 x 65536 x 4 = 262144) are refused.
    Write(Archive({{"pic", 65537, 65536, 1, std::string(262144, 'x')}}));
    EXPECT_EQ(Size("pic"), 0);
    // One texel over the side limit of 16384, with all its bytes present, so only the width can
    // cause the refusal.
    Write(Archive({{"pic", 16385, 1, 1, std::string(16385 * 4, 'x')}}));
    EXPECT_EQ(Size("pic"), 0);

    // A packed stream that ends before its texels do fails; the buffer is not overrun.
    const std::string raw = RawTexels(1);
    const std::string packed = Pack(raw);
    // The header states the shortened length, so the entry fits the file and the fault shows only
    // while unpacking.
    Write(Archive({{"pic", kWidth, kHeight, 5, packed.substr(0, packed.size() / 2)}}));
    std::vector<std::uint8_t> data;
    EXPECT_EQ(Read("pic", data, raw.size()), 0);
    EXPECT_NE(loader_->LoadFromArchive("pics.qix", "pic", nullptr), nullptr);
    // A stored size beyond the end of the file.
    Write(Archive({{"pic", kWidth, kHeight, 5, packed, std::uint32_t(packed.size() + 1)}}));
    EXPECT_EQ(Size("pic"), 0);
    EXPECT_STREQ(loader_->LoadFromArchive("pics.qix", "pic", nullptr), "Can't Load QIX File");
}

// The callback is a plain function without a context argument, so the count is kept in a global
// that the test must zero first.
int progressCalls = 0;
void CountProgress(int) {
    ++progressCalls;
}

TEST_F(ArchiveTest, LoadingReportsProgressAndFailsOnMemory) {
    Write(Archive({{"a", 1, 1, 1, "abcd"}, {"b", 2, 1, 1, "abcdefgh"}}));
    progressCalls = 0;
    ASSERT_EQ(loader_->LoadFromArchive("pics.qix", "b", &CountProgress), nullptr);
    // The size pass (start, a skipped entry, found) and the four steps after it.
    EXPECT_EQ(progressCalls, 7);
    win32_testing::SetVirtualAllocFails(true);
    const char* text = loader_->LoadFromArchive("pics.qix", "b", nullptr);
    // The switch outlives the call, so it is turned off before anything else allocates.
    win32_testing::SetVirtualAllocFails(false);
    EXPECT_STREQ(text, "メモリ確保に失敗 空きメモリが不足している可能性があります");
    // The earlier load had filled the buffer; a failed one must not leave the old picture there.
    EXPECT_TRUE(Buffer().empty());
}

} // namespace

namespace {

// The game's archive from the programs' folder: every entry, in order, loads at its size and
// gives the texels its stored bytes decode to.
TEST(GameArchive, ReadsWhole) {
    const std::string path = std::string(VELKAN_PROGRAM_FOLDER) + "/" + qix::kGameArchivePath;
    const std::string bytes = test_support::ReadFileBytes(path).value_or("");
    ASSERT_FALSE(bytes.empty()) << path;
    CGraphicLoader* loader = CreateGraphicLoader();
    int entries = 0;
    // Walks the file by position while the loader searches by name. The body moves `at`, first
    // past the header and then past the stored bytes. Since the first match wins, an entry
    // repeating an earlier name would be compared with the wrong texels.
    for (std::size_t at = qix::kFileHeaderBytes; at + qix::kEntryHeaderBytes <= bytes.size();) {
        const auto header =
            qix::DecodeEntryHeader(reinterpret_cast<const std::uint8_t*>(bytes.data() + at));
        at += qix::kEntryHeaderBytes;
        const std::string name(qix::EntryName(header));
        SCOPED_TRACE(name);
        ASSERT_EQ(loader->LoadFromArchive(path.c_str(), name.c_str(), nullptr), nullptr);
        int width = 0;
        int height = 0;
        loader->GetSize(&width, &height);
        ASSERT_EQ(width, int(header.width));
        ASSERT_EQ(height, int(header.height));
        // With 8-bit channels the stored texels equal the buffer's, so they can be compared
        // without conversion.
        ASSERT_EQ(header.type % 4, qix::kChannels8Bit);
        std::string texels(std::size_t(width) * height * 4, '\0');
        if (qix::IsPacked(header.type)) {
            BYTE* out = reinterpret_cast<BYTE*>(texels.data());
            ASSERT_EQ(DecodeLzss(reinterpret_cast<const BYTE*>(bytes.data() + at),
                                 header.storedSize, &out, int(texels.size()), nullptr),
                      1);
        } else {
            texels = bytes.substr(at, texels.size());
        }
        void* bits = nullptr;
        loader->GetBuffer(&bits, nullptr);
        ASSERT_EQ(std::memcmp(bits, texels.data(), texels.size()), 0);
        at += header.storedSize;
        ++entries;
    }
    EXPECT_EQ(entries, 127);
    loader->Release();
}

} // namespace
