// Loading the game's pictures: the 127 entries of the programs' folder's image/image_p.qix
// into textures through CreateTextureFromArchive, as the game loads them (alpha format, the
// log on, the software device headless), against the same pixels stored as PNG files
// (libpng's default compression) and read back through libpng. Three readings of the PNG
// side: libpng's decoding alone into BGRA memory (the least any PNG loader pays), and the
// engine's PNG path into textures (CreateTextureFromFile: D3DX on libpng). The archive side
// is also shown without the textures: the loader's entry reading and LZSS decoding alone.
// Ends with one line: the times and the ratios PNG/archive.
//
//   <release build>/bench/bench_load [--benchmark_filter=...]

#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "bench_support.h"
#include "formats/qix.h"
#include "frame/game_hooks.h"
#include "frame/log.h"
#include "graphics/graphic_loader.h"
#include "graphics/surface.h"
#include "graphics/texture.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kArchive = ".\\image\\image_p.qix";

struct Picture {
    std::string key;
    int width = 0;
    int height = 0;
    std::string pngPath; // POSIX path, for libpng
    std::string pngName; // relative to the program's folder, for the engine
};

// The keys of the archive in their order, from its entry headers.
std::vector<Picture> ArchiveKeys(const fs::path& archive) {
    std::vector<Picture> pictures;
    std::FILE* file = std::fopen(archive.c_str(), "rb");
    if (file == nullptr) return pictures;
    std::uint8_t header[formats::qix::kEntryHeaderBytes];
    long at = long(formats::qix::kFileHeaderBytes);
    while (std::fseek(file, at, SEEK_SET) == 0 &&
           std::fread(header, 1, sizeof header, file) == sizeof header) {
        const formats::qix::EntryHeader entry = formats::qix::DecodeEntryHeader(header);
        pictures.push_back({std::string(formats::qix::EntryName(entry)), int(entry.width),
                            int(entry.height), "", ""});
        at += long(formats::qix::kEntryHeaderBytes + entry.storedSize);
    }
    std::fclose(file);
    return pictures;
}

// A program folder of its own in a temporary folder (the log goes there), with the shipped
// image folder linked into it, the PNG copies in png/, and the device headless at the
// game's screen size.
class Loading {
public:
    Loading() : folder_("load", VELKAN_PROGRAM_FOLDER, {"image"}) {
        if (!folder_.Ready()) return;
        const fs::path images = fs::path(VELKAN_PROGRAM_FOLDER) / "image";
        std::error_code error;
        fs::create_directory(folder_.Path() / "png", error);
        pictures_ = ArchiveKeys(images / "image_p.qix");
        archiveBytes_ = fs::file_size(images / "image_p.qix", error);
        ready_ = !pictures_.empty() && bench_support::StartDevice(0) == 1 && WritePngCopies();
    }
    ~Loading() { bench_support::StopDevice(0); }

    bool Ready() const { return ready_; }
    const std::vector<Picture>& Pictures() const { return pictures_; }
    std::uintmax_t ArchiveBytes() const { return archiveBytes_; }
    std::uintmax_t PngBytes() const { return pngBytes_; }
    std::uintmax_t PixelBytes() const { return pixelBytes_; }

private:
    // Every entry decoded by the engine's loader and written as a BGRA PNG file.
    bool WritePngCopies() {
        for (Picture& picture : pictures_) {
            CGraphicLoader* loader = CreateGraphicLoader();
            void* bits = nullptr;
            int pitch = 0;
            bool written =
                loader->LoadFromArchive(kArchive, picture.key.c_str(), nullptr) == nullptr;
            loader->GetBuffer(&bits, &pitch);
            picture.pngPath = (folder_.Path() / "png" / (picture.key + ".png")).string();
            picture.pngName = "png\\" + picture.key + ".png";
            png_image image{};
            image.version = PNG_IMAGE_VERSION;
            image.width = png_uint_32(picture.width);
            image.height = png_uint_32(picture.height);
            image.format = PNG_FORMAT_BGRA;
            written = written && bits != nullptr &&
                      png_image_write_to_file(&image, picture.pngPath.c_str(), 0, bits, pitch,
                                              nullptr) != 0;
            loader->Release();
            if (!written) {
                std::fprintf(stderr, "cannot write %s\n", picture.pngPath.c_str());
                return false;
            }
            std::error_code error;
            pngBytes_ += fs::file_size(picture.pngPath, error);
            pixelBytes_ += std::uintmax_t(picture.width) * std::uintmax_t(picture.height) * 4;
        }
        return true;
    }

    bench_support::ProgramFolder folder_;
    std::vector<Picture> pictures_;
    std::uintmax_t archiveBytes_ = 0;
    std::uintmax_t pngBytes_ = 0;
    std::uintmax_t pixelBytes_ = 0;
    bool ready_ = false;
};

// Made and destroyed by main: the engine's own statics must outlive it.
Loading* theLoading = nullptr;

// One run: every picture through `load`, which returns whether it succeeded; `release`
// afterwards, outside the timing.
template <class Load, class ReleaseAll>
void RunLoads(benchmark::State& state, Load load, ReleaseAll release) {
    const Loading& loading = *theLoading;
    if (!loading.Ready()) {
        state.SkipWithError("no program folder or device");
        return;
    }
    for (auto _ : state) {
        for (const Picture& picture : loading.Pictures()) {
            if (!load(picture)) {
                state.SkipWithError(("cannot load " + picture.key).c_str());
                return;
            }
        }
        state.PauseTiming();
        release();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(loading.PixelBytes()));
    state.counters["pictures"] = double(loading.Pictures().size());
}

std::vector<CTexture*> textures;

void ReleaseTextures() {
    for (CTexture* texture : textures)
        texture->Release();
    textures.clear();
}

void BM_ArchiveIntoTextures(benchmark::State& state) {
    RunLoads(
        state,
        [](const Picture& picture) {
            textures.push_back(CreateTextureFromArchive(kArchive, picture.key.c_str(), 1, nullptr));
            return textures.back()->IsValid() == 1;
        },
        ReleaseTextures);
}
BENCHMARK(BM_ArchiveIntoTextures)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ArchiveEntriesDecoded(benchmark::State& state) {
    RunLoads(
        state,
        [](const Picture& picture) {
            CGraphicLoader* loader = CreateGraphicLoader();
            const bool loaded =
                loader->LoadFromArchive(kArchive, picture.key.c_str(), nullptr) == nullptr;
            loader->Release();
            return loaded;
        },
        [] {});
}
BENCHMARK(BM_ArchiveEntriesDecoded)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PngDecodedByLibpng(benchmark::State& state) {
    std::vector<std::uint8_t> pixels;
    RunLoads(
        state,
        [&pixels](const Picture& picture) {
            png_image image{};
            image.version = PNG_IMAGE_VERSION;
            if (png_image_begin_read_from_file(&image, picture.pngPath.c_str()) == 0) return false;
            image.format = PNG_FORMAT_BGRA;
            pixels.resize(PNG_IMAGE_SIZE(image));
            return png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
        },
        [] {});
}
BENCHMARK(BM_PngDecodedByLibpng)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PngIntoTextures(benchmark::State& state) {
    RunLoads(
        state,
        [](const Picture& picture) {
            textures.push_back(CreateTextureFromFile(picture.pngName.c_str(), 0, 1, nullptr));
            return textures.back()->IsValid() == 1;
        },
        ReleaseTextures);
}
BENCHMARK(BM_PngIntoTextures)->Unit(benchmark::kMillisecond)->UseRealTime();

// The console report, keeping each benchmark's time per iteration for the final line.
class TimeReporter final : public benchmark::ConsoleReporter {
public:
    using ConsoleReporter::ConsoleReporter;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration || run.iterations == 0) {
                continue;
            }
            milliseconds[run.run_name.function_name] =
                run.real_accumulated_time * 1000.0 / double(run.iterations);
        }
    }
    std::map<std::string, double> milliseconds;
};

} // namespace

// The program hooks the frame links against; this program starts no game.
int GameInit() {
    return 1;
}
void GameMain(int, char**) {}

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Loading loading;
    theLoading = &loading;
    std::printf("%zu pictures, %.1f MB of texels; archive %.1f MB, PNG files %.1f MB\n",
                loading.Pictures().size(), double(loading.PixelBytes()) / 1e6,
                double(loading.ArchiveBytes()) / 1e6, double(loading.PngBytes()) / 1e6);
    TimeReporter reporter(isatty(fileno(stdout)) ? benchmark::ConsoleReporter::OO_Defaults
                                                 : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    auto ms = [&](const char* name) {
        const auto found = reporter.milliseconds.find(name);
        return found != reporter.milliseconds.end() ? found->second : 0.0;
    };
    const double archive = ms("BM_ArchiveIntoTextures");
    const double entries = ms("BM_ArchiveEntriesDecoded");
    const double libpng = ms("BM_PngDecodedByLibpng");
    const double pngTextures = ms("BM_PngIntoTextures");
    if (archive > 0 && libpng > 0 && pngTextures > 0) {
        std::printf("Archive into textures: %.1f ms (entries decoded alone %.1f ms); PNG through "
                    "libpng: %.1f ms decoded alone, %.1f ms into textures; PNG/archive: %.2f "
                    "(decoding alone %.2f), into textures %.2f\n",
                    archive, entries, libpng, pngTextures, libpng / archive,
                    entries > 0 ? libpng / entries : 0.0, pngTextures / archive);
    }
    return 0;
}
