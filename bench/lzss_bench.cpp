// LZSS decoding against zlib's inflate and LZ4's decoder on the same bytes: a BGRA picture
// (gradients with noise, flat runs, repeated tiles, transparent areas) and Shift-JIS/ASCII
// text. All are packed once before timing; zlib uses the level whose ratio is closest to
// ours, LZ4 its high-compression coder at the default level. LZ4 (byte-aligned tokens, long
// literal runs and matches, one copy loop per sequence) stands for the limit of
// byte-oriented LZ decoding; zlib's inflate adds Huffman decoding on top.
// Ends with one line: the three decode speeds, LZSS/zlib and LZSS/LZ4.
//
//   <release build>/bench/bench_lzss [--benchmark_filter=...]

#include <benchmark/benchmark.h>
#include <lz4.h>
#include <lz4hc.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "frame/lzss.h"

namespace {

using Bytes = std::vector<BYTE>;

// Builds two synthetic inputs from fixed-seed random numbers, packs them with three coders, and
// times only the unpacking. Prepare fills the shared vector `data` and must run before a benchmark
// starts, since RunDecode indexes it and decodes from it. Each codec is wrapped in a function of
// one signature, which RunDecode takes as a template argument, so the three share the same loop
// and output check. The reporter keeps the measured rates by benchmark name, and main looks them
// up there for the closing line. A failure while packing or decoding ends the process with status
// 1.
class Lcg {
public:
    explicit Lcg(std::uint32_t seed) : state_(seed) {}
    std::uint32_t Next() {
        // Unsigned arithmetic wraps modulo 2^32, which is the generator's modulus. The low bits of
        // such a generator repeat with short periods, so the return drops eight of them and yields
        // 24-bit values.
        state_ = state_ * 1664525u + 1013904223u;
        return state_ >> 8;
    }
    // The result lies in 0..n-1, and n must be positive: zero would divide by zero.
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }

private:
    std::uint32_t state_;
};

BYTE Clamp(int v) {
    return static_cast<BYTE>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

// 1024 x 1024 BGRA pixels in four bands of 256 rows.
Bytes MakeImage() {
    constexpr int kWidth = 1024;
    constexpr int kHeight = 1024;
    Bytes pixels(static_cast<std::size_t>(kWidth) * kHeight * 4);
    // The fixed seed gives the same picture on each run. The bands draw from this one sequence, so
    // adding or removing a draw changes the pixels that follow.
    Lcg rng(12345);
    Bytes tile(32 * 32 * 4);
    for (auto& b : tile) {
        b = static_cast<BYTE>(rng.Next());
    }
    for (int y = 0; y < kHeight; ++y) {
        BYTE run[4] = {};
        // The run state is declared per row, so a flat run never continues into the next row.
        int runLeft = 0;
        for (int x = 0; x < kWidth; ++x) {
            BYTE* p = &pixels[(static_cast<std::size_t>(y) * kWidth + x) * 4];
            switch (y / 256) {
            case 0: // smooth gradient with a little noise
                // x / 4 spans 0..255 across the row and the noise adds -2..2, so the sum can leave
                // the byte range at both ends; Clamp stops it wrapping from 255 to 0.
                p[0] = Clamp(x / 4 + rng.Below(5) - 2);
                p[1] = Clamp(y + rng.Below(3) - 1);
                p[2] = Clamp(128 + static_cast<int>(60 * std::sin((x + y) / 40.0)));
                p[3] = 255;
                break;
            case 1: // flat runs of random colours and lengths
                if (runLeft == 0) {
                    // Run lengths are 4 to 63 pixels. The counter drops once per pixel, including
                    // the one that starts the run.
                    runLeft = 4 + rng.Below(60);
                    for (auto& c : run) {
                        c = static_cast<BYTE>(rng.Next());
                    }
                    run[3] = 255;
                }
                --runLeft;
                std::copy(run, run + 4, p);
                break;
            case 2: // a repeated 32 x 32 tile
                // The tile itself is random bytes, so only its repetition can be packed: within a
                // row the same bytes return every 32 * 4 = 128 bytes. For x = 33, y = 513 the
                // offset is (1 * 32 + 1) * 4 = 132.
                std::copy_n(&tile[((y % 32) * 32 + x % 32) * 4], 4, p);
                break;
            default: // a sprite sheet: transparent background, shaded discs
            {
                // Coordinates relative to the centre of a 128 x 128 cell, -64..63. At x = 192, cx
                // is 0. The radius of 50 leaves a transparent margin around each disc.
                const int cx = x % 128 - 64;
                const int cy = y % 128 - 64;
                const int d2 = cx * cx + cy * cy;
                if (d2 < 50 * 50) {
                    // Shade falls from 255 at the centre to 47 at the rim, where d2 is at most
                    // 2499 and 2499 / 12 = 208.
                    const int shade = 255 - d2 / 12;
                    p[0] = Clamp(shade / 2);
                    p[1] = Clamp(shade);
                    p[2] = Clamp(shade / 3 + rng.Below(4));
                    p[3] = 255;
                } else {
                    p[0] = p[1] = p[2] = p[3] = 0;
                }
                break;
            }
            }
        }
    }
    return pixels;
}

// About 2 MB of lines mixing ASCII words and Shift-JIS kana/kanji words.
Bytes MakeText() {
    static const char* const kAscii[] = {"Attack", "Defense", "stage", "unit",   "HP",     "MP",
                                         "=",      "100",     "250",   ",",      "move",   "range",
                                         "speed",  "item",    "Sword", "Shield", "Potion", "level"};
    // Shift-JIS words: hiragana (0x82 0x9F..0xF1), katakana (0x83 0x40..0x96), kanji.
    static const std::vector<Bytes> kJapanese = {
        {0x82, 0xB1, 0x82, 0xEA, 0x82, 0xCD},             // kore wa
        {0x83, 0x58, 0x83, 0x65, 0x81, 0x5B, 0x83, 0x57}, // suteeji
        {0x8D, 0x55, 0x8C, 0x82},                         // kougeki
        {0x96, 0x68, 0x8C, 0xE4},                         // bougyo
        {0x82, 0xC5, 0x82, 0xB7, 0x81, 0x42},             // desu.
        {0x83, 0x86, 0x83, 0x6A, 0x83, 0x62, 0x83, 0x67}, // yunitto
        {0x95, 0x90, 0x8A, 0xED},                         // buki
        {0x82, 0xF0},                                     // wo
    };
    Bytes text;
    Lcg rng(777);
    // The size is tested only between lines, so the text ends on a whole line and may pass
    // 2,000,000 bytes by part of one. A line has 4 to 13 words.
    while (text.size() < 2 * 1000 * 1000) {
        const int words = 4 + rng.Below(10);
        for (int w = 0; w < words; ++w) {
            if (rng.Below(2) == 0) {
                // The bound 18 is the length of kAscii, as 8 below is that of kJapanese. Change
                // them together with the tables: a larger bound reads past the end, a smaller one
                // never picks the last words.
                const std::string word = kAscii[rng.Below(18)];
                text.insert(text.end(), word.begin(), word.end());
                text.push_back(' ');
            } else {
                const Bytes& word = kJapanese[static_cast<std::size_t>(rng.Below(8))];
                text.insert(text.end(), word.begin(), word.end());
            }
        }
        text.push_back('\r');
        text.push_back('\n');
    }
    return text;
}

// One input with its packed forms. `raw` also supplies the output size for the decoders and the
// reference for the final comparison, so it must stay unchanged after packing.
struct Packed {
    Bytes raw;
    Bytes lzss;
    Bytes zlib;
    Bytes lz4;
};

// EncodeLzss hands back a buffer through `out`; the bytes are copied into a vector so that the
// buffer can be released here with VirtualFree, which requires a size of 0 with MEM_RELEASE.
Bytes PackLzss(const Bytes& raw) {
    BYTE* out = nullptr;
    DWORD size = 0;
    if (!EncodeLzss(raw.data(), &out, static_cast<int>(raw.size()), &size, nullptr)) {
        std::fprintf(stderr, "EncodeLzss failed\n");
        std::exit(1);
    }
    Bytes packed(out, out + size);
    VirtualFree(out, 0, MEM_RELEASE);
    return packed;
}

Bytes PackZlib(const Bytes& raw, int level) {
    // `size` goes in as the capacity and comes back as the packed length. compressBound gives the
    // worst case, so incompressible input still fits, and the vector is cut to the real length
    // afterwards.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    Bytes packed(size);
    if (compress2(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()), level) !=
        Z_OK) {
        std::fprintf(stderr, "compress2 failed\n");
        std::exit(1);
    }
    packed.resize(size);
    return packed;
}

Bytes PackLz4(const Bytes& raw) {
    Bytes packed(static_cast<std::size_t>(LZ4_compressBound(static_cast<int>(raw.size()))));
    const int size = LZ4_compress_HC(
        reinterpret_cast<const char*>(raw.data()), reinterpret_cast<char*>(packed.data()),
        static_cast<int>(raw.size()), static_cast<int>(packed.size()), LZ4HC_CLEVEL_DEFAULT);
    // LZ4 reports failure as 0, not as an error code, so a non-positive size must be caught before
    // it becomes a vector length.
    if (size <= 0) {
        std::fprintf(stderr, "LZ4_compress_HC failed\n");
        std::exit(1);
    }
    packed.resize(static_cast<std::size_t>(size));
    return packed;
}

// Index 0 is the picture and index 1 the text. Prepare's printf, the `which` argument of RunDecode
// and kSets in main rely on this order.
std::vector<Packed> data;
int zlibLevel = 0;

void Prepare() {
    for (Bytes raw : {MakeImage(), MakeText()}) {
        Packed p;
        p.raw = std::move(raw);
        p.lzss = PackLzss(p.raw);
        // The zlib and lz4 members are still empty here: the zlib level can be chosen only once
        // the LZSS total over both inputs is known.
        data.push_back(std::move(p));
    }
    std::size_t raw = 0;
    std::size_t lzss = 0;
    for (const auto& p : data) {
        raw += p.raw.size();
        lzss += p.lzss.size();
    }
    // The zlib level whose total packed size is closest to ours.
    std::size_t bestDistance = SIZE_MAX;
    for (const int level : {1, 2, 3, 4, 6, 9}) {
        std::size_t total = 0;
        for (const auto& p : data) {
            total += PackZlib(p.raw, level).size();
        }
        // The sizes are unsigned, so the smaller is subtracted from the larger; a plain difference
        // would wrap to a huge value.
        const std::size_t distance = total > lzss ? total - lzss : lzss - total;
        // The strict comparison keeps the lower level on a tie.
        if (distance < bestDistance) {
            bestDistance = distance;
            zlibLevel = level;
        }
    }
    std::size_t zlib = 0;
    std::size_t lz4 = 0;
    for (auto& p : data) {
        // The trial packings kept only their sizes, so the chosen level is packed again for use.
        p.zlib = PackZlib(p.raw, zlibLevel);
        zlib += p.zlib.size();
        p.lz4 = PackLz4(p.raw);
        lz4 += p.lz4.size();
    }
    std::printf("Data: %zu bytes (image %zu, text %zu); LZSS packs to %.1f%%, zlib level %d "
                "to %.1f%%, LZ4 HC to %.1f%%\n",
                raw, data[0].raw.size(), data[1].raw.size(), 100.0 * lzss / raw, zlibLevel,
                100.0 * zlib / raw, 100.0 * lz4 / raw);
}

// `out` must already have the size of p.raw, because that size is passed as the room for the
// decoded bytes.
void DecodeLzssOnce(const Packed& p, Bytes& out) {
    BYTE* dst = out.data();
    if (DecodeLzss(p.lzss.data(), static_cast<DWORD>(p.lzss.size()), &dst,
                   static_cast<int>(p.raw.size()), nullptr) != 1) {
        std::fprintf(stderr, "DecodeLzss failed\n");
        std::exit(1);
    }
}

void InflateOnce(const Packed& p, Bytes& out) {
    uLongf size = static_cast<uLongf>(out.size());
    // `size` enters as the capacity of `out` and returns as the inflated length; the second test
    // catches a stream that ends cleanly but short.
    if (uncompress(out.data(), &size, p.zlib.data(), static_cast<uLong>(p.zlib.size())) != Z_OK ||
        size != p.raw.size()) {
        std::fprintf(stderr, "uncompress failed\n");
        std::exit(1);
    }
}

void Lz4DecodeOnce(const Packed& p, Bytes& out) {
    // The return value is the decoded length, or negative for malformed input, so one comparison
    // with the raw size covers both cases.
    if (LZ4_decompress_safe(reinterpret_cast<const char*>(p.lz4.data()),
                            reinterpret_cast<char*>(out.data()), static_cast<int>(p.lz4.size()),
                            static_cast<int>(out.size())) != static_cast<int>(p.raw.size())) {
        std::fprintf(stderr, "LZ4_decompress_safe failed\n");
        std::exit(1);
    }
}

// Decodes the chosen data sets (all when `which` < 0) with one codec per iteration.
template <void (*kDecode)(const Packed&, Bytes&)>
void RunDecode(benchmark::State& state, int which) {
    // Output buffers are allocated before the timed loop and reused, which keeps allocation and
    // zero-filling out of the decode times.
    std::vector<Bytes> outs;
    std::int64_t bytes = 0;
    for (std::size_t i = 0; i < data.size(); ++i) {
        outs.emplace_back(data[i].raw.size());
    }
    for (auto _ : state) {
        // Reset per iteration, so after the loop it holds the bytes of one pass, which
        // SetBytesProcessed multiplies by the iteration count. For the picture alone that is
        // 4,194,304 bytes a pass.
        bytes = 0;
        for (std::size_t i = 0; i < data.size(); ++i) {
            if (which < 0 || static_cast<std::size_t>(which) == i) {
                kDecode(data[i], outs[i]);
                benchmark::DoNotOptimize(outs[i].data());
                bytes += static_cast<std::int64_t>(data[i].raw.size());
            }
        }
        benchmark::ClobberMemory();
    }
    for (std::size_t i = 0; i < data.size(); ++i) {
        // Checked after timing, on the output of the last pass. Sets that were not chosen are
        // skipped because their buffers still hold zeros.
        if ((which < 0 || static_cast<std::size_t>(which) == i) && outs[i] != data[i].raw) {
            state.SkipWithError("decoded bytes differ");
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bytes);
}

// Console output as usual, and the bytes per second of every run kept by name.
class KeepingReporter : public benchmark::ConsoleReporter {
public:
    using ConsoleReporter::ConsoleReporter;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            // The library derives this counter from SetBytesProcessed. Failed runs are left out,
            // so their names are missing from `rates`.
            const auto found = run.counters.find("bytes_per_second");
            if (!run.error_occurred && found != run.counters.end()) {
                rates[run.benchmark_name()] = found->second.value;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> rates;
};

} // namespace

int main(int argc, char** argv) {
    Prepare();
    const char* const kSets[] = {"image", "text"};
    // -1 stands for both inputs together; 0 and 1 index `data` and kSets alike.
    for (int set = -1; set < 2; ++set) {
        const std::string suffix = set < 0 ? "all" : kSets[set];
        benchmark::RegisterBenchmark(("LzssDecode/" + suffix).c_str(), RunDecode<DecodeLzssOnce>,
                                     set)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("ZlibInflate/" + suffix).c_str(), RunDecode<InflateOnce>, set)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Lz4Decode/" + suffix).c_str(), RunDecode<Lz4DecodeOnce>, set)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    // Colours only on a terminal.
    KeepingReporter reporter(isatty(fileno(stdout)) ? benchmark::ConsoleReporter::OO_Defaults
                                                    : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto lzss = reporter.rates.find("LzssDecode/all");
    const auto zlib = reporter.rates.find("ZlibInflate/all");
    const auto lz4 = reporter.rates.find("Lz4Decode/all");
    const auto end = reporter.rates.end();
    // A benchmark filter or a failed run can leave a name out, so the summary needs all three
    // rates, and non-zero divisors. A ratio above 1 means LZSS decodes faster.
    if (lzss != end && zlib != end && lz4 != end && zlib->second > 0 && lz4->second > 0) {
        std::printf("LZSS decode: %.1f MB/s, zlib inflate: %.1f MB/s, LZ4 decode: %.1f MB/s, "
                    "ratio LZSS/zlib: %.2f, LZSS/LZ4: %.2f\n",
                    lzss->second / 1e6, zlib->second / 1e6, lz4->second / 1e6,
                    lzss->second / zlib->second, lzss->second / lz4->second);
    }
    return 0;
}
