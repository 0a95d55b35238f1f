#include "frame/lzss.h"
#include "support/lzss_reference.h"
#include "win32/win32_testing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// Decodes from a heap block of exactly the packed size into a heap block of exactly
// `size` bytes (pre-filled with 0xAA), so that AddressSanitizer sees any access beyond
// either end.
struct Decoded {
    int result = -1;
    Bytes out;
};

Decoded Decode(const Bytes& packed, int size, ProgressCallback progress = nullptr) {
    std::unique_ptr<BYTE[]> in(new BYTE[packed.size()]);
    std::copy(packed.begin(), packed.end(), in.get());
    const std::size_t outSize = size > 0 ? static_cast<std::size_t>(size) : 0;
    std::unique_ptr<BYTE[]> out(new BYTE[outSize]);
    std::fill_n(out.get(), outSize, BYTE{0xAA});
    BYTE* outPointer = out.get();
    Decoded decoded;
    decoded.result =
        DecodeLzss(in.get(), static_cast<DWORD>(packed.size()), &outPointer, size, progress);
    EXPECT_EQ(outPointer, out.get());
    decoded.out.assign(out.get(), out.get() + outSize);
    return decoded;
}

struct Encoded {
    int result = -1;
    DWORD packedSize = 0xDEADBEEF;
    bool outNull = false;
    Bytes packed;
};

Encoded Encode(const Bytes& input, ProgressCallback progress = nullptr) {
    std::unique_ptr<BYTE[]> in(new BYTE[input.size()]);
    std::copy(input.begin(), input.end(), in.get());
    BYTE* out = reinterpret_cast<BYTE*>(&out); // must be replaced either way
    Encoded encoded;
    encoded.result =
        EncodeLzss(in.get(), &out, static_cast<int>(input.size()), &encoded.packedSize, progress);
    encoded.outNull = out == nullptr;
    if (encoded.result == 1 && out != nullptr) {
        encoded.packed.assign(out, out + encoded.packedSize);
        EXPECT_TRUE(VirtualFree(out, 0, MEM_RELEASE));
    }
    return encoded;
}

Bytes Text(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

Bytes RandomBytes(std::size_t size, unsigned seed) {
    std::mt19937 engine(seed);
    Bytes bytes(size);
    for (auto& b : bytes) {
        b = static_cast<BYTE>(engine());
    }
    return bytes;
}

enum class Kind { kConstant, kText, kShortPeriod, kWide };

const char* KindName(Kind kind) {
    switch (kind) {
    case Kind::kConstant:
        return "constant";
    case Kind::kText:
        return "text";
    case Kind::kShortPeriod:
        return "short-period";
    case Kind::kWide:
        return "wide";
    }
    return "?";
}

Bytes Make(Kind kind, std::size_t size) {
    Bytes bytes(size);
    std::mt19937 engine(7);
    switch (kind) {
    case Kind::kConstant:
        std::fill(bytes.begin(), bytes.end(), BYTE{'x'});
        break;
    case Kind::kText: {
        static const char* const kWords[] = {"the ",     "ring ",   "window ",  "of ",
                                             "packed ",  "bytes ",  "matches ", "and ",
                                             "literal ", "flags.\n"};
        std::string text;
        while (text.size() < size) {
            text += kWords[engine() % 10];
        }
        std::copy_n(text.begin(), size, bytes.begin());
        break;
    }
    case Kind::kShortPeriod:
        for (std::size_t i = 0; i < size; ++i) {
            bytes[i] = static_cast<BYTE>("abc"[i % 3]);
        }
        break;
    case Kind::kWide: {
        // Every byte value, in a 300-byte random block repeated with a few changes:
        // matches all over the ring, far apart, across its wrap.
        const Bytes block = RandomBytes(300, 11);
        for (std::size_t i = 0; i < size; ++i) {
            bytes[i] = block[i % block.size()];
            if (engine() % 97 == 0) {
                bytes[i] = static_cast<BYTE>(engine());
            }
        }
        break;
    }
    }
    return bytes;
}

// Walks a packed stream; counts the items and the matches of each length.
struct StreamStats {
    int items = 0;
    std::array<int, 19> matchesOfLength{};
};

StreamStats Walk(const Bytes& packed) {
    StreamStats stats;
    std::size_t i = 0;
    while (i < packed.size()) {
        const BYTE flags = packed[i++];
        for (int bit = 0; bit < 8 && i < packed.size(); ++bit) {
            ++stats.items;
            if (flags & (1 << bit)) {
                ++i;
            } else {
                ++stats.matchesOfLength[(packed[i + 1] & 0x0F) + 3];
                i += 2;
            }
        }
    }
    return stats;
}

int progressCalls = 0;
int progressNonZero = 0;
void CountProgress(int value) {
    ++progressCalls;
    if (value != 0) {
        ++progressNonZero;
    }
}

// ---------------------------------------------------------------------------------------
// Decoder

struct DecodeCase {
    const char* name;
    Bytes packed;
    int size;
    int result;
    Bytes out; // the whole output buffer afterwards (0xAA = untouched)
};

TEST(DecodeLzss, Vectors) {
    const Bytes abc = {0x07, 'a', 'b', 'c', 0xF0, 0xF3};
    Bytes abcTrailing = abc;
    abcTrailing.insert(abcTrailing.end(), {0x00, 0x12, 0x34});
    const DecodeCase cases[] = {
        // Three literals at 4080..4082, then a match at 4080 (high nibble from byte 1)
        // of length 6 that copies its own output.
        {"self-overlapping match", abc, 9, 1, Text("abcabcabc")},
        // A match into the untouched ring: zeros, with the longest length the format has.
        {"match of 18 into the zero ring", {0x00, 0x00, 0x0F}, 18, 1, Bytes(18, 0)},
        {"stop in the middle of a match", abc, 7, 1, Text("abcabca")},
        {"stop at a literal, trailing bytes ignored", abcTrailing, 2, 1, Text("ab")},
        // 18 literals fill 4080..4095 and 0..1; a match at 4095 reads on across the wrap.
        {"match read across the ring's wrap",
         Bytes{0xFF, 'A', 'B', 'C', 'D', 'E', 'F',  'G', 'H', 0xFF, 'I', 'J',
               'K',  'L', 'M', 'N', 'O', 'P', 0x03, 'Q', 'R', 0xFF, 0xF0},
         21, 1, Text("ABCDEFGHIJKLMNOPQRPQR")},
        // The packed bytes end first: 0, what was produced stays.
        {"truncated before a literal",
         {0x07, 'a', 'b'},
         9,
         0,
         Bytes{'a', 'b', 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA}},
        {"truncated inside a match item",
         {0x07, 'a', 'b', 'c', 0xF0},
         5,
         0,
         Bytes{'a', 'b', 'c', 0xAA, 0xAA}},
        {"truncated before a flag byte", {0x01, 'a'}, 2, 0, Bytes{'a', 0xAA}},
        {"flag byte only", {0xFF}, 1, 0, Bytes{0xAA}},
        {"no packed bytes", {}, 3, 0, Bytes{0xAA, 0xAA, 0xAA}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Decoded decoded = Decode(c.packed, c.size);
        EXPECT_EQ(decoded.result, c.result);
        EXPECT_EQ(decoded.out, c.out);
    }
}

TEST(DecodeLzss, NonPositiveSizeTouchesNothing) {
    const BYTE packed[] = {0xFF, 'a', 'b'};
    for (const int size : {0, -1, -4096}) {
        SCOPED_TRACE(size);
        BYTE sentinel = 0xAA;
        BYTE* out = &sentinel;
        progressCalls = 0;
        EXPECT_EQ(DecodeLzss(packed, sizeof packed, &out, size, CountProgress), 0);
        EXPECT_EQ(sentinel, 0xAA);
        EXPECT_EQ(out, &sentinel);
        EXPECT_EQ(progressCalls, 0);
    }
}

TEST(DecodeLzss, TruncatedRealStreamKeepsItsPrefix) {
    const Bytes input = Make(Kind::kText, 20000);
    const Encoded encoded = Encode(input);
    ASSERT_EQ(encoded.result, 1);
    for (const std::size_t keep :
         {std::size_t{1}, encoded.packed.size() / 2, encoded.packed.size() - 1}) {
        SCOPED_TRACE(keep);
        const Bytes cut(encoded.packed.begin(), encoded.packed.begin() + keep);
        const Decoded decoded = Decode(cut, static_cast<int>(input.size()));
        EXPECT_EQ(decoded.result, 0);
        // Whatever was produced is the true prefix.
        std::size_t produced = 0;
        while (produced < input.size() && decoded.out[produced] == input[produced]) {
            ++produced;
        }
        EXPECT_GE(produced, keep / 3);
        EXPECT_LT(produced, input.size());
    }
}

TEST(DecodeLzss, ProgressAfterEachItemAndEvery65536MatchBytes) {
    // 460 packets of eight 18-byte matches: 66240 bytes, 3680 items. The last item ends
    // the output, so it gets no call of its own; the match bytes pass 65536 once.
    Bytes packed;
    for (int p = 0; p < 460; ++p) {
        packed.push_back(0x00);
        for (int m = 0; m < 8; ++m) {
            packed.insert(packed.end(), {0x00, 0x0F});
        }
    }
    progressCalls = progressNonZero = 0;
    const Decoded decoded = Decode(packed, 460 * 8 * 18, CountProgress);
    EXPECT_EQ(decoded.result, 1);
    EXPECT_EQ(decoded.out, Bytes(460 * 8 * 18, 0));
    EXPECT_EQ(progressCalls, 1 + 3679 + 1);
    EXPECT_EQ(progressNonZero, 0);
}

// A stream of random items whose matches reach every distance the decoder treats apart:
// periods of 1 to 7 bytes, 8 to 15, 16 and more, the whole ring (4096: the position being
// written), and the ring's zeros before the first 4096 bytes. Lengths 3 to 18, groups of
// eight literals among them. `produced` is the unpacked size of the whole stream.
Bytes RandomStream(unsigned seed, int groups, std::size_t& produced) {
    std::mt19937 engine(seed);
    const auto below = [&](unsigned n) { return static_cast<unsigned>(engine() % n); };
    Bytes packed;
    produced = 0;
    for (int g = 0; g < groups; ++g) {
        const bool allLiterals = below(6) == 0;
        const std::size_t flagAt = packed.size();
        packed.push_back(0);
        for (int bit = 0; bit < 8; ++bit) {
            if (allLiterals || below(4) == 0) {
                packed[flagAt] = static_cast<BYTE>(packed[flagAt] | (1u << bit));
                packed.push_back(static_cast<BYTE>(below(4) == 0 ? engine() : 'a' + below(3)));
                ++produced;
                continue;
            }
            static const unsigned kDistances[] = {1, 2,  3,  4,  5,  6,  7, 8,
                                                  9, 12, 15, 16, 17, 31, 64};
            unsigned distance;
            switch (below(4)) {
            case 0:
                distance = 1 + below(4096);
                break;
            case 1:
                distance = 4096;
                break;
            default:
                distance = kDistances[below(sizeof kDistances / sizeof kDistances[0])];
                break;
            }
            const unsigned length = 3 + below(16);
            const unsigned ring = static_cast<unsigned>(4080 + produced) & 4095;
            const unsigned position = (ring - distance) & 4095;
            packed.push_back(static_cast<BYTE>(position & 0xFF));
            packed.push_back(static_cast<BYTE>(((position >> 4) & 0xF0) | (length - 3)));
            produced += length;
        }
    }
    return packed;
}

TEST(DecodeLzss, EqualsTheRingDecoderOnRandomStreams) {
    for (const unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        std::size_t produced = 0;
        // Short streams stay inside the first ring's zeros; long ones pass it many times.
        const Bytes packed = RandomStream(seed, seed <= 2 ? 40 : 3000, produced);
        const int whole = static_cast<int>(produced);
        struct Case {
            std::size_t packedBytes;
            int size;
        };
        const Case cases[] = {
            {packed.size(), whole},         // exactly what the stream holds
            {packed.size(), whole - 1},     // ends inside the last item
            {packed.size(), whole / 2 + 1}, // ends half-way
            {packed.size(), whole + 100},   // the input ends first
            {packed.size() - 1, whole},     // cut inside the last item
            {packed.size() * 2 / 3, whole}, // cut far from the end
        };
        for (const Case& c : cases) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", " + std::to_string(c.packedBytes) +
                         " packed bytes, size " + std::to_string(c.size));
            const Bytes input(packed.begin(), packed.begin() + std::ptrdiff_t(c.packedBytes));
            const test_support::LzssReference expected = test_support::DecodeLzssThroughRing(
                input.data(), input.size(), std::size_t(c.size));
            // Without progress the fast path decodes; with it, the item-by-item one.
            const ProgressCallback kProgress[] = {nullptr, CountProgress};
            for (const ProgressCallback progress : kProgress) {
                const Decoded decoded = Decode(input, c.size, progress);
                EXPECT_EQ(decoded.result, expected.result);
                ASSERT_GE(decoded.out.size(), expected.out.size());
                EXPECT_TRUE(
                    std::equal(expected.out.begin(), expected.out.end(), decoded.out.begin()));
            }
        }
    }
}

TEST(DecodeLzss, WholeWordCopiesStayInsideTheOutput) {
    // Eight literals, then groups of eight 18-byte matches `distance` back, decoded into a
    // buffer of exactly their size: the last groups' whole-word copies would pass its end.
    for (const unsigned distance : {8u, 16u, 4096u}) {
        SCOPED_TRACE(distance);
        Bytes packed = {0xFF, 'V', 'e', 'l', 'k', 'a', 'n', '!', '?'};
        std::size_t produced = 8;
        for (int group = 0; group < 40; ++group) {
            packed.push_back(0x00);
            for (int item = 0; item < 8; ++item) {
                const unsigned position = (4080 + produced - distance) & 4095;
                packed.push_back(static_cast<BYTE>(position & 0xFF));
                packed.push_back(static_cast<BYTE>(((position >> 4) & 0xF0) | 15));
                produced += 18;
            }
        }
        for (const std::size_t size : {produced, produced - 7}) {
            const test_support::LzssReference expected =
                test_support::DecodeLzssThroughRing(packed.data(), packed.size(), size);
            const Decoded decoded = Decode(packed, static_cast<int>(size));
            EXPECT_EQ(decoded.result, 1);
            EXPECT_EQ(decoded.out, expected.out);
        }
    }
}

// ---------------------------------------------------------------------------------------
// Encoder

TEST(EncodeLzss, RoundTrips) {
    for (const Kind kind : {Kind::kConstant, Kind::kText, Kind::kShortPeriod, Kind::kWide}) {
        for (const int size : {9, 15, 16, 17, 4095, 4096, 4097, 70000}) {
            SCOPED_TRACE(std::string(KindName(kind)) + " " + std::to_string(size));
            const Bytes input = Make(kind, static_cast<std::size_t>(size));
            const Encoded encoded = Encode(input);
            // A 9-byte input would need a packed form of at most 0 bytes.
            const bool packs =
                size > 9 && (kind == Kind::kConstant || kind == Kind::kShortPeriod || size >= 4095);
            ASSERT_EQ(encoded.result, packs ? 1 : 0);
            if (!packs) {
                EXPECT_TRUE(encoded.outNull);
                EXPECT_GE(encoded.packedSize, static_cast<DWORD>(size - 8));
                continue;
            }
            EXPECT_FALSE(encoded.outNull);
            EXPECT_LT(encoded.packedSize, static_cast<DWORD>(size - 8));
            const Decoded decoded = Decode(encoded.packed, size);
            EXPECT_EQ(decoded.result, 1);
            EXPECT_EQ(decoded.out, input);
        }
    }
}

TEST(EncodeLzss, HandWorkedStreamsAreExact) {
    // Some unrelated packing first: the encoder's state must not leak into the next call.
    Encode(RandomBytes(5000, 3));
    Encode(Make(Kind::kWide, 9000));

    // 24 'a': a literal (no earlier 'a'), then a 16-byte match at 4080 that overlaps its
    // output, then the last 7 bytes from 4088, the first node found with 7 or more 'a's.
    const Encoded run = Encode(Bytes(24, 'a'));
    ASSERT_EQ(run.result, 1);
    EXPECT_EQ(run.packed, (Bytes{0x01, 'a', 0xF0, 0xFD, 0xF8, 0xF4}));
    EXPECT_EQ(run.packedSize, 6u);

    // "abcabcabc" packs to the decoder's vector, 6 bytes, which is not 8 bytes shorter
    // than 9: the encoder fails and reports the count it reached.
    Encode(RandomBytes(300, 4));
    const Encoded abc = Encode(Text("abcabcabc"));
    EXPECT_EQ(abc.result, 0);
    EXPECT_TRUE(abc.outNull);
    EXPECT_EQ(abc.packedSize, 6u);
}

TEST(EncodeLzss, InputsOfEightBytesOrFewerFail) {
    struct Case {
        Bytes input;
        DWORD reached;
    };
    const Case cases[] = {
        {{}, 0},               // nothing to read
        {{'a'}, 2},            // flag + literal
        {Bytes(8, 'a'), 4},    // flag + literal + 7-byte match
        {Text("abcdefgh"), 9}, // a full packet of literals
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input.size());
        const Encoded encoded = Encode(c.input);
        EXPECT_EQ(encoded.result, 0);
        EXPECT_TRUE(encoded.outNull);
        EXPECT_EQ(encoded.packedSize, c.reached);
    }
}

TEST(EncodeLzss, NoOutputBufferFailsCleanly) {
    win32_testing::SetVirtualAllocFails(true);
    const Encoded encoded = Encode(Bytes(4096, 0x5A));
    win32_testing::SetVirtualAllocFails(false);
    EXPECT_EQ(encoded.result, 0);
    EXPECT_TRUE(encoded.outNull);
    EXPECT_EQ(encoded.packedSize, 0u);
    // The coder is usable again afterwards.
    EXPECT_EQ(Encode(Bytes(4096, 0x5A)).result, 1);
}

TEST(EncodeLzss, RandomDataGivesUpAtTheFirstPacketReachingTheLimit) {
    const int size = 70000;
    const Encoded encoded = Encode(RandomBytes(size, 1));
    EXPECT_EQ(encoded.result, 0);
    EXPECT_TRUE(encoded.outNull);
    // Packets hold at most 17 bytes: the total stops within one packet of the limit.
    EXPECT_GE(encoded.packedSize, static_cast<DWORD>(size - 8));
    EXPECT_LT(encoded.packedSize, static_cast<DWORD>(size - 8 + 17));
}

TEST(EncodeLzss, ConstantBlockIsMostlySixteenByteMatches) {
    const Bytes input(4096, 0x5A);
    progressCalls = progressNonZero = 0;
    const Encoded encoded = Encode(input, CountProgress);
    ASSERT_EQ(encoded.result, 1);
    const StreamStats stats = Walk(encoded.packed);
    // One literal, 255 matches of 16 and a 15-byte tail: 257 items in 33 packets.
    EXPECT_EQ(stats.items, 257);
    EXPECT_EQ(stats.matchesOfLength[16], 255);
    EXPECT_EQ(stats.matchesOfLength[15], 1);
    EXPECT_EQ(encoded.packedSize, 33u + 1 + 2 * 256);
    EXPECT_EQ(Decode(encoded.packed, 4096).out, input);
    EXPECT_GE(progressCalls, stats.items);
    EXPECT_EQ(progressNonZero, 0);
}

// One thread held inside its EncodeLzss (in the progress call) until another thread's whole
// EncodeLzss is done: each thread packs in its own work area, with no lock between them.
std::mutex gateMutex;
std::condition_variable gate;
bool heldInside = false;
bool otherDone = false;
bool heldTimedOut = false;

void HoldUntilTheOtherIsDone(int) {
    std::unique_lock lock(gateMutex);
    if (heldInside) return;
    heldInside = true;
    gate.notify_all();
    heldTimedOut = !gate.wait_for(lock, std::chrono::seconds(30), [] { return otherDone; });
}

TEST(EncodeLzss, ThreadsPackSideBySideAsOneThreadAlone) {
    const Bytes first = Make(Kind::kWide, 50000);
    const Bytes second = Make(Kind::kText, 30000);
    const Encoded firstAlone = Encode(first);
    const Encoded secondAlone = Encode(second);
    ASSERT_EQ(firstAlone.result, 1);
    ASSERT_EQ(secondAlone.result, 1);

    Encoded held;
    Encoded other;
    bool sawHeld = false;
    std::thread holder([&] { held = Encode(first, HoldUntilTheOtherIsDone); });
    std::thread runner([&] {
        {
            std::unique_lock lock(gateMutex);
            sawHeld = gate.wait_for(lock, std::chrono::seconds(30), [] { return heldInside; });
        }
        other = Encode(second);
        std::lock_guard lock(gateMutex);
        otherDone = true;
        gate.notify_all();
    });
    holder.join();
    runner.join();
    EXPECT_TRUE(sawHeld);
    EXPECT_FALSE(heldTimedOut);
    EXPECT_EQ(held.packed, firstAlone.packed);
    EXPECT_EQ(other.packed, secondAlone.packed);

    // Many threads at once, each input several times: every result is the lone thread's.
    std::vector<std::thread> threads;
    std::vector<int> same(8, 0);
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 3; ++round) {
                const bool odd = t % 2 != 0;
                same[std::size_t(t)] +=
                    Encode(odd ? second : first).packed == (odd ? secondAlone : firstAlone).packed;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(same, std::vector<int>(8, 3));
}

} // namespace
