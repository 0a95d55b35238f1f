// The archive and pack validator refuses each fault the game would pass over: small archives
// and packs written here from the layouts, one fault at a time.
#include "check/pack_check.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frame/lzss.h"
#include "support/temp_dir.h"
#include "tables/stage_files.h"

namespace velkan::check {
namespace {

// Builds image archives and sound packs as byte vectors, writes each to a temporary folder and
// runs it through the validator's reader and checks. Archive and Pack serialise the Picture and
// Sound values, which a test may damage before or after that step. ReadAndCheck and CheckPack then
// collect the problem strings, going on to the content checks only if the reader returned true. A
// fault counts as found when one of those strings contains the expected fragment, so other
// problems beside it do not fail the case. The stage, key list, loop frame and folder tests call
// the validator's functions directly.
bool Mentions(const Problems& problems, const std::string& what) {
    for (const auto& p : problems) {
        if (p.find(what) != std::string::npos) return true;
    }
    return false;
}

// Gives one problem per line, streamed into failed expectations so that the log shows what the
// validator said instead.
std::string Joined(const Problems& problems) {
    std::string all;
    for (const auto& p : problems)
        all += p + "\n";
    return all;
}

// Writes the low byte first whatever the host's byte order: 0x01020304 becomes 04 03 02 01.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Pads with zeros up to the field size. A name as long as the field gets no terminating zero and a
// longer one is cut, which is how the "not terminated" cases are made.
void PutName(std::vector<std::uint8_t>& out, const std::string& name, std::size_t field) {
    for (std::size_t i = 0; i < field; ++i)
        out.push_back(i < name.size() ? static_cast<std::uint8_t>(name[i]) : 0);
}

// The parent folder has to exist before the stream can create the file. The stream is a temporary,
// so it is flushed and closed at the end of the statement, before a reader opens the path.
void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// ---- Images ----------------------------------------------------------------------------

struct Picture {
    std::string name;
    std::uint32_t width, height;
    std::uint32_t type = 5; // packed with the engine's coder
    // Archive writes the length of this vector as the stored size. Shortening it therefore gives a
    // short entry whose header still agrees with the bytes that follow.
    std::vector<std::uint8_t> stored;
};

// A flat picture, packed unless asked for raw or too small to pack.
Picture Flat(const std::string& name, std::uint32_t w, std::uint32_t h, bool packed = true) {
    std::vector<std::uint8_t> texels(std::size_t{w} * h * 4, 0);
    // At 64 bytes or fewer the picture stays raw even when packing is asked for: 2 x 2 is 16 bytes
    // and stays raw, 8 x 4 is 128 bytes and is packed.
    packed = packed && texels.size() > 64;
    Picture p{name, w, h, packed ? 5u : 1u, {}};
    if (!packed) {
        p.stored = texels;
        return p;
    }
    BYTE* out = nullptr;
    DWORD size = 0;
    // An EXPECT, since gtest's ASSERT macros return without a value and cannot be used in a
    // function that returns a Picture.
    EXPECT_EQ(EncodeLzss(texels.data(), &out, static_cast<int>(texels.size()), &size, nullptr), 1);
    p.stored.assign(out, out + size);
    // The encoder hands over a buffer that must be released here, after the copy. With
    // MEM_RELEASE, Windows requires the size argument to be 0.
    VirtualFree(out, 0, MEM_RELEASE);
    return p;
}

// Eight header bytes, then for each picture a 32-byte entry header (a 16-byte name and four 32-bit
// values) followed directly by its stored bytes. No entry count is written, so one wrong size
// shifts the start of whatever comes after it.
std::vector<std::uint8_t> Archive(const std::vector<Picture>& pictures) {
    std::vector<std::uint8_t> bytes = {'Q', 'I', 'X', 0, 1, 2, 3, 4};
    for (const Picture& p : pictures) {
        PutName(bytes, p.name, 16);
        Put32(bytes, p.width);
        Put32(bytes, p.height);
        Put32(bytes, p.type);
        Put32(bytes, static_cast<std::uint32_t>(p.stored.size()));
        bytes.insert(bytes.end(), p.stored.begin(), p.stored.end());
    }
    return bytes;
}

// CheckImages is skipped when the reader returns false, so a test then sees the reader's problems
// alone. The images are handed out in both cases, and callers have to check their count before
// indexing.
Problems ReadAndCheck(const std::vector<std::uint8_t>& bytes, const std::vector<ImageRule>& rules,
                      std::vector<ArchiveImage>* out = nullptr) {
    test_support::TempDir dir;
    WriteFile(dir.File("a.qix"), bytes);
    Problems problems;
    std::vector<ArchiveImage> images;
    if (ReadImageArchive(dir.File("a.qix"), images, problems)) CheckImages(images, rules, problems);
    if (out) *out = std::move(images);
    return problems;
}

// Key, least width and least height. The order matters too, since the images are checked against
// it as the load order.
const std::vector<ImageRule> kTwoRules = {{"title", 8, 4}, {"menu", 2, 2}};

TEST(PackCheckImages, SoundArchiveDecodesWithTheEngineAndPasses) {
    std::vector<ArchiveImage> images;
    // One entry of each storage kind: "title" has 512 bytes and is packed, "menu" has 16 and is
    // raw. "title" is also larger than its 8 x 4 rule, which must be accepted.
    const Problems problems = ReadAndCheck(
        Archive({Flat("title", 16, 8), Flat("menu", 2, 2, false)}), kTwoRules, &images);
    EXPECT_TRUE(problems.empty()) << Joined(problems);
    // Stops the test here if the count is wrong, because the lines below index both images.
    ASSERT_EQ(images.size(), 2u);
    EXPECT_TRUE(images[0].decoded);
    EXPECT_EQ(images[0].texels.size(), 16u * 8 * 4);
    EXPECT_TRUE(images[1].decoded);
}

TEST(PackCheckImages, EachFaultIsReported) {
    struct Case {
        const char* fault;
        // A function rather than finished bytes, so that each archive is built when its case runs
        // and can be damaged in several steps.
        std::function<std::vector<std::uint8_t>()> make;
    } cases[] = {
        {"\"menu\": missing", [] { return Archive({Flat("title", 8, 4)}); }},
        {"where the load order has \"title\"",
         [] {
             return Archive({Flat("menu", 2, 2), Flat("title", 8, 4)});
         }},
        {"stored twice",
         [] {
             // The second "menu" has another size, so the name alone makes it a duplicate.
             return Archive({Flat("title", 8, 4), Flat("menu", 2, 2), Flat("menu", 4, 4)});
         }},
        {"no picture of the game",
         [] {
             return Archive({Flat("title", 8, 4), Flat("menu", 2, 2), Flat("extra", 1, 1)});
         }},
        {"capital letters",
         [] {
             return Archive({Flat("title", 8, 4), Flat("menu", 2, 2), Flat("Menu", 2, 2)});
         }},
        {"\"title\": 7 x 4, smaller than the 8 x 4",
         [] {
             return Archive({Flat("title", 7, 4), Flat("menu", 2, 2)});
         }},
        {"not terminated in 16 bytes",
         [] {
             // Sixteen letters fill the name field and leave no room for the zero.
             return Archive(
                 {Flat("title", 8, 4), Flat("menu", 2, 2), Flat("abcdefghijklmnop", 1, 1)});
         }},
        {"size 0 x 2",
         [] {
             return Archive({Flat("title", 8, 4), Flat("menu", 0, 2)});
         }},
        {"texel type 3",
         [] {
             // Starts from a sound raw entry, so the type is the one thing wrong with it.
             Picture p = Flat("menu", 2, 2, false);
             p.type = 3;
             return Archive({Flat("title", 8, 4), p});
         }},
        {"raw entry stores 12 bytes, not 16",
         [] {
             Picture p = Flat("menu", 2, 2, false);
             // A 2 x 2 picture needs 2 * 2 * 4 = 16 bytes. The size field says 12 as well, so the
             // next entry would still be found.
             p.stored.resize(12);
             return Archive({Flat("title", 8, 4), p});
         }},
        {"packed data ends before 4096 bytes",
         [] {
             Picture p = Flat("title", 32, 32);
             // Half of the packed stream cannot yield the 32 * 32 * 4 = 4096 bytes. The size field
             // matches the cut data, so the fault appears in decoding and not in the entry layout.
             p.stored.resize(p.stored.size() / 2);
             return Archive({p, Flat("menu", 2, 2)});
         }},
        {"no smaller than 16 raw",
         [] {
             Picture p = Flat("menu", 2, 2, false);
             // Marked as packed while storing 16 bytes, exactly the raw size. Equal counts as a
             // fault, not just larger.
             p.type = 5;
             return Archive({Flat("title", 8, 4), p});
         }},
        {"left in the file",
         [] {
             auto bytes = Archive({Flat("title", 8, 4), Flat("menu", 2, 2, false)});
             // The last entry still declares 16 bytes but 15 remain.
             bytes.pop_back();
             return bytes;
         }},
        {"stray bytes after the last entry",
         [] {
             auto bytes = Archive({Flat("title", 8, 4), Flat("menu", 2, 2)});
             // Five bytes are too few for another 32-byte entry header, so they cannot be taken
             // for an entry.
             bytes.insert(bytes.end(), 5, 0);
             return bytes;
         }},
        {"no \"QIX\" header",
         [] {
             auto bytes = Archive({Flat("title", 8, 4), Flat("menu", 2, 2)});
             // Overwrites the zero that follows the three letters; it belongs to the header that
             // is compared.
             bytes[3] = 'X';
             return bytes;
         }},
    };
    for (const Case& c : cases) {
        const Problems problems = ReadAndCheck(c.make(), kTwoRules);
        EXPECT_TRUE(Mentions(problems, c.fault)) << c.fault << "\n" << Joined(problems);
    }
}

TEST(PackCheckImages, MirroredSlashCellsKeepTransparentSides) {
    const std::vector<ImageRule> rules = {{"tama_08_3", 128, 128}};
    auto withTexel = [](std::uint32_t x, std::uint32_t y) {
        Picture p{"tama_08_3", 128, 128, 1, std::vector<std::uint8_t>(128 * 128 * 4, 0)};
        // Sets the alpha byte of a single texel in an otherwise transparent sheet. For x 32, y 40
        // that is byte (40 * 128 + 32) * 4 + 3 = 20611.
        p.stored[(std::size_t{y} * 128 + x) * 4 + 3] = 0xFF;
        return Archive({p});
    };
    // A cell's side column, in both mirrored row bands, and the wrapped last column.
    for (auto [x, y] : {std::pair{32u, 40u}, std::pair{63u, 100u}, std::pair{127u, 127u}}) {
        // Cells are 32 texels wide, so columns 32 and 63 are the two sides of the second cell.
        // Rows 40 and 100 fall in the bands 32-63 and 96-127.
        EXPECT_TRUE(Mentions(ReadAndCheck(withTexel(x, y), rules), "beside a mirrored cell"))
            << x << "," << y;
    }
    // Inside a cell, or a side column outside the mirrored rows, is drawn normally.
    for (auto [x, y] : {std::pair{40u, 40u}, std::pair{32u, 70u}, std::pair{0u, 10u}}) {
        // Column 40 is inside a cell, and rows 70 and 10 lie outside both bands. These guard
        // against a check that forbids more than the draws require.
        const Problems problems = ReadAndCheck(withTexel(x, y), rules);
        EXPECT_TRUE(problems.empty()) << x << "," << y << "\n" << Joined(problems);
    }
}

TEST(PackCheckImages, StagesRaiseTheSheetsTheirTilesAndTowersNeed) {
    test_support::TempDir dir;
    tables::Stage stage;
    stage.number = 1;
    stage.tileSet = 2;
    stage.Resize(4, 2);
    // A tile value is row * 100 + column with cells of 16 texels, so 305 needs (5 + 1) * 16 = 96
    // across and (3 + 1) * 16 = 64 down.
    stage.Tile(0, 0) = 305;    // column 5, row 3
    // Tower cells here are 64 texels wide, so column 15 ends at (15 + 1) * 64 = 1024.
    stage.Tower(0, 0) = 2216;  // sheet 2, tower row at y 96, column 15
    stage.Tower(1, 0) = 201;   // sheet 0 is drawn from "tate1"
    stage.Tower(2, 0) = 2201;  // the building of sheet 2 leaves its ruin at x 96-160
    // Wall blocks are 16 texels wide, so column 16 ends at 17 * 16 = 272.
    stage.Tower(3, 0) = 24717; // a wall block on sheet 24, column 16
    stage.Tower(0, 1) = 1200;  // kind 200 has no cell
    stage.Tower(1, 1) = 5301;  // sheet 5 is never drawn
    stage.Tower(2, 1) = 25;    // a blocker: invisible
    std::string error;
    ASSERT_TRUE(tables::WriteStage(dir.Path(), stage, error)) << error;

    std::vector<ImageRule> rules = GameImageRules();
    Problems problems;
    ImageNeedsOfStages(dir.Path(), rules, problems);
    // Captures the rules by reference, so it reads the values as raised and, further down, the
    // list assigned anew. An unknown key is recorded as a failure and yields an empty rule, which
    // keeps the test running.
    auto rule = [&](const std::string& key) {
        for (const ImageRule& r : rules) {
            if (r.key == key) return r;
        }
        ADD_FAILURE() << key;
        return ImageRule{};
    };
    EXPECT_EQ(rule("map2").minWidth, 96u);
    EXPECT_EQ(rule("map2").minHeight, 64u);
    EXPECT_EQ(rule("tate2").minWidth, 1024u);
    EXPECT_EQ(rule("tate2").minHeight, 432u); // the ruin rows
    // The rule remembers which tower asked for the greatest width: 2216 needs 1024, far more than
    // the ruin of 2201 with its 160.
    EXPECT_EQ(rule("tate2").widthFor, "stage 1 tower 2216");
    EXPECT_EQ(rule("tate1").minWidth, 64u);
    EXPECT_EQ(rule("tate24").minWidth, 272u);
    EXPECT_EQ(rule("tate24").minHeight, 384u); // no ruins on sheet 24
    // The stage uses tile set 2, so the rule of set 1 must stay as it was.
    EXPECT_EQ(rule("map1").minWidth, 16u);
    EXPECT_TRUE(Mentions(problems, "stage 1: tower 1200 has no picture on \"tate1\""));
    EXPECT_FALSE(Mentions(problems, "5301"));
    // Only stage 1 was written. The unreadable stages become problems and do not undo the needs
    // found in stage 1.
    EXPECT_TRUE(Mentions(problems, "stage 2: cannot be read"));

    // The building ruin alone asks for x 160 on a ruin sheet that is otherwise narrow.
    stage.Resize(1, 1);
    stage.tileSet = 12;
    // The building's own cell in column 0 ends at x 64, so a width of 160 can come only from its
    // ruin.
    stage.Tower(0, 0) = 12201;
    ASSERT_TRUE(tables::WriteStage(dir.Path(), stage, error)) << error;
    // Starts from fresh rules, or the needs raised by the first stage would still be in the list.
    rules = GameImageRules();
    for (ImageRule& r : rules) {
        if (r.key == "tate12") r.minWidth = 1; // as if the fixed rule were not there
    }
    ImageNeedsOfStages(dir.Path(), rules, problems);
    EXPECT_EQ(rule("tate12").minWidth, 160u);
    EXPECT_EQ(rule("tate12").widthFor, "stage 1 tower 12201 (ruined building)");
}

TEST(PackCheckImages, GameRulesListThe127KeysInLoadOrder) {
    const std::vector<ImageRule> rules = GameImageRules();
    ASSERT_EQ(rules.size(), 127u);
    EXPECT_EQ(rules.front().key, "title");
    // "title", "map" and 14 tile sheets come first, 2 + 14 = 16, so the tower sheets start at
    // index 16. Another 14 of them, 7 menu sheets and 8 heroes lead to "shot1" at 45.
    EXPECT_EQ(rules[16].key, "tate1");
    EXPECT_EQ(rules[45].key, "shot1");
    EXPECT_EQ(rules[46].key, "tama_01_1");
    EXPECT_EQ(rules[79].key, "tama_08_4");
    EXPECT_EQ(rules[82].key, "ene_1000");
    EXPECT_EQ(rules[112].key, "ene_shade");
    EXPECT_EQ(rules[113].key, "tama_ene");
    EXPECT_EQ(rules.back().key, "ending3");
}

// ---- Sounds ----------------------------------------------------------------------------

struct Sound {
    std::string name;
    std::vector<std::int16_t> samples;
    std::uint16_t channels = 1;
    std::uint32_t rate = 22050;
    std::uint16_t bits = 16;
    std::uint16_t blockAlign = 0; // 0: channels x 2
};

// After a four-byte header, each sound has a 32-byte name, a 32-bit data size and 18 bytes in the
// order of the Windows WAVEFORMATEX, then its samples.
std::vector<std::uint8_t> Pack(const std::vector<Sound>& sounds) {
    std::vector<std::uint8_t> bytes = {'Q', 'W', 'X', 0};
    for (const Sound& s : sounds) {
        const std::uint16_t align =
            s.blockAlign ? s.blockAlign : static_cast<std::uint16_t>(s.channels * 2);
        PutName(bytes, s.name, 32);
        // Counts two bytes a sample whatever `bits` says, so a false bit depth changes the format
        // alone and not the layout.
        Put32(bytes, static_cast<std::uint32_t>(s.samples.size() * 2));
        Put16(bytes, 1);
        Put16(bytes, s.channels);
        Put32(bytes, s.rate);
        Put32(bytes, s.rate * align);
        Put16(bytes, align);
        Put16(bytes, s.bits);
        Put16(bytes, 0);
        for (std::int16_t v : s.samples)
            Put16(bytes, static_cast<std::uint16_t>(v));
    }
    return bytes;
}

// A 440 Hz tone of `ms`, starting after `silentMs` of silence.
std::vector<std::int16_t> Tone(double ms, double silentMs = 0, double level = 8000) {
    // The vector starts as zeros and the loop begins after the silent part, so that part is left
    // at exact silence. Lengths are truncated: 150.03 ms gives 3308 samples.
    std::vector<std::int16_t> x(static_cast<std::size_t>(22050 * ms / 1000));
    for (std::size_t i = static_cast<std::size_t>(22050 * silentMs / 1000); i < x.size(); ++i)
        x[i] = static_cast<std::int16_t>(level * std::sin(i * 2 * 3.14159265 * 440 / 22050));
    return x;
}

Problems CheckPack(const std::vector<std::uint8_t>& bytes,
                   const std::function<void(const std::vector<PackSound>&, Problems&)>& check) {
    test_support::TempDir dir;
    WriteFile(dir.File("p.qwx"), bytes);
    Problems problems;
    std::vector<PackSound> sounds;
    // The check runs only on a pack the reader accepted.
    if (ReadSoundPack(dir.File("p.qwx"), sounds, problems)) check(sounds, problems);
    return problems;
}

TEST(PackCheckSounds, EffectsAtLeast150MsThatStartAtOnce) {
    const std::vector<std::string> keys = {"a1_02040", "bom30"};
    auto check = [&](const std::vector<PackSound>& s, Problems& p) { CheckEffects(s, keys, p); };
    // The shortest accepted case: 3308 frames are 6616 bytes, one more than the 6615-byte buffer.
    // The 20 ms of silence before "bom30" stay within the 30 ms allowed.
    const Problems clean =
        CheckPack(Pack({{"a1_02040", Tone(150.03)}, {"bom30", Tone(400, 20)}}), check);
    EXPECT_TRUE(clean.empty()) << Joined(clean);

    // The values after the samples are channels, rate, bits and block size. In the "whole frames"
    // case 200.05 ms gives 4411 samples, 8822 bytes, which four-byte stereo frames do not divide.
    struct Case {
        const char* fault;
        std::vector<Sound> sounds;
    } cases[] = {
        {"\"bom30\": missing", {{"a1_02040", Tone(200)}}},
        // 3307 frames: 6614 bytes, one short of the 6615-byte buffer the engine fills.
        {"below the 150 ms buffer", {{"a1_02040", Tone(149.99)}, {"bom30", Tone(200)}}},
        {"silent (peak", {{"a1_02040", Tone(200, 0, 100)}, {"bom30", Tone(200)}}},
        {"not within 30 ms", {{"a1_02040", Tone(200, 40)}, {"bom30", Tone(200)}}},
        {"stored twice", {{"a1_02040", Tone(200)}, {"bom30", Tone(200)}, {"bom30", Tone(9)}}},
        {"not 16-bit", {{"a1_02040", Tone(200), 1, 22050, 8}, {"bom30", Tone(200)}}},
        {"not 22050 or 44100", {{"a1_02040", Tone(200), 1, 11025}, {"bom30", Tone(200)}}},
        {"disagree with the format",
         {{"a1_02040", Tone(200), 1, 22050, 16, 4}, {"bom30", Tone(200)}}},
        {"not whole frames", {{"a1_02040", Tone(200.05), 2}, {"bom30", Tone(200)}}},
    };
    for (const Case& c : cases) {
        const Problems problems = CheckPack(Pack(c.sounds), check);
        EXPECT_TRUE(Mentions(problems, c.fault)) << c.fault << "\n" << Joined(problems);
    }
    // The first entry of a name is the one the game plays.
    EXPECT_FALSE(Mentions(
        CheckPack(Pack({{"a1_02040", Tone(200)}, {"bom30", Tone(200)}, {"a1_02040", Tone(10)}}),
                  check),
        "below the 150 ms buffer"));
}

TEST(PackCheckSounds, BrokenPacksAreReported) {
    // Checks nothing, so what these packs report comes from the reader.
    auto nothing = [](const std::vector<PackSound>&, Problems&) {};
    auto bytes = Pack({{"a1_02040", Tone(200)}});
    // Takes away the last sample while the declared size stays, leaving the entry two bytes short.
    bytes.resize(bytes.size() - 2);
    EXPECT_TRUE(Mentions(CheckPack(bytes, nothing), "left in the file"));
    bytes = Pack({{std::string(32, 'x'), Tone(200)}});
    EXPECT_TRUE(Mentions(CheckPack(bytes, nothing), "not terminated in 32 bytes"));
    bytes = Pack({});
    bytes[3] = '!';
    EXPECT_TRUE(Mentions(CheckPack(bytes, nothing), "no \"QWX\" header"));
}

// Stereo music whose audio from the loop end on repeats the audio from the loop start.
Sound Track(const std::string& key, float start, float end, double seconds) {
    Sound s{key, {}, 2};
    // Each point is truncated to a frame before subtracting: 0.5 s is frame 11025 and 1.25 s is
    // 27562, a loop of 16537 frames.
    const std::size_t loop =
        static_cast<std::size_t>(22050.0f * end) - static_cast<std::size_t>(22050.0f * start);
    const std::size_t loopEnd = static_cast<std::size_t>(22050.0f * end);
    std::uint32_t noise = 1;
    for (std::size_t i = 0; i < static_cast<std::size_t>(22050 * seconds); ++i) {
        for (int c = 0; c < 2; ++c) {
            if (i >= loopEnd) {
                // Samples are interleaved, so 2 * loop back is the same channel one loop earlier.
                // This holds for the second channel too, as the vector has grown by one by then.
                s.samples.push_back(s.samples[s.samples.size() - 2 * loop]);
            } else {
                noise = noise * 1664525u + 1013904223u;
                // Keeps the top 14 bits, 0 to 16383. The fixed seed gives the same noise on every
                // run, and noise does not match itself at a wrong offset.
                s.samples.push_back(static_cast<std::int16_t>(noise >> 18));
            }
        }
    }
    return s;
}

TEST(PackCheckSounds, TracksRunOnPastTheLoopEndAsPastTheLoopStart) {
    const std::vector<TrackRule> tracks = {{"01", 0.5f, 1.25f}};
    auto check = [&](const std::vector<PackSound>& s, Problems& p) { CheckMusic(s, tracks, p); };
    // At 3.3 s the track runs 2.05 s past the loop end at 1.25 s. The 3.2 s track below has 1.95 s
    // and falls short of the 2 s.
    const Problems clean = CheckPack(Pack({Track("01", 0.5f, 1.25f, 3.3)}), check);
    EXPECT_TRUE(clean.empty()) << Joined(clean);

    EXPECT_TRUE(Mentions(CheckPack(Pack({Track("01", 0.5f, 1.25f, 3.2)}), check),
                         "not 2 s past its loop end"));
    // Looped at the wrong points: the tail does not continue the music.
    EXPECT_TRUE(Mentions(CheckPack(Pack({Track("01", 0.5f, 1.5f, 3.6)}), check),
                         "differs from past the loop start"));
    Sound quiet = Track("01", 0.5f, 1.25f, 3.3);
    // Dividing by 64 brings the largest sample from 16383 to 255 and keeps the loop itself intact.
    for (auto& v : quiet.samples)
        v = static_cast<std::int16_t>(v / 64);
    EXPECT_TRUE(Mentions(CheckPack(Pack({quiet}), check), "nearly silent"));
    EXPECT_TRUE(
        Mentions(CheckPack(Pack({Track("02", 0.5f, 1.25f, 3.3)}), check), "\"01\": missing"));
}

TEST(PackCheckSounds, LoopFramesTruncateTheSingleProductLikeTheEngine) {
    PackSound s;
    s.format.channels = 2;
    s.format.blockAlign = 4;
    s.format.averageBytesPerSecond = 44100 * 4;
    // At 176400 bytes a second, 11.681 s falls near byte 2060528, and four bytes a frame make that
    // frame 515132.
    EXPECT_EQ(LoopFrame(s, 11.681f), 515132u);
    EXPECT_EQ(LoopFrame(s, 241.262f), 10639654u);
    EXPECT_EQ(LoopFrame(s, 46.523f), 2051664u);
    s.format.blockAlign = 0;
    // A block size of zero must give frame 0 and not a division by zero.
    EXPECT_EQ(LoopFrame(s, 1.0f), 0u);
}

TEST(PackCheckFolder, ReportsEachMissingFile) {
    test_support::TempDir dir;
    Problems problems;
    // The folder is empty, so the expectations below also show that one missing file does not stop
    // the search for the others.
    EXPECT_FALSE(CheckPackFiles(dir.Path(), problems));
    EXPECT_TRUE(Mentions(problems, "image/image_p.qix: missing"));
    EXPECT_TRUE(Mentions(problems, "sound/sound_p.qwx: missing"));
    EXPECT_TRUE(Mentions(problems, "music/music.qwx: missing"));
}

// A folder where a file belongs is reported, not read as a file of absurd length.
TEST(PackCheckFolder, RefusesFoldersInPlaceOfTheFiles) {
    test_support::TempDir dir;
    for (const char* path : {"image/image_p.qix", "sound/sound_p.qwx", "music/music.qwx"})
        std::filesystem::create_directories(dir.File(path));
    Problems problems;
    EXPECT_FALSE(CheckPackFiles(dir.Path(), problems));
    // Exactly one problem for each path, so a refused folder must not cause further complaints.
    EXPECT_EQ(problems.size(), 3u) << Joined(problems);
    EXPECT_TRUE(Mentions(problems, "image/image_p.qix: not a regular file"));
    EXPECT_TRUE(Mentions(problems, "sound/sound_p.qwx: not a regular file"));
    EXPECT_TRUE(Mentions(problems, "music/music.qwx: not a regular file"));
}

} // namespace
} // namespace velkan::check
