// A skinned, textured model of 10,000 triangles (a tube of 50 sides and 101 rings on two
// bones, bending as it is animated) from X files the benchmark writes itself:
//   - CreateModelFromX of the text, binary and compressed (MSZIP text) forms: load time and
//     file bytes per second;
//   - 300 animated frames at 640 x 480 drawn through the skinned path (Update, clear, the
//     skinned draw with depth, Present on the headless device): frames per second.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "bench_support.h"
#include "frame/game_hooks.h"
#include "frame/log.h"
#include "graphics/device.h"
#include "graphics/surface.h"
#include "render3d/camera.h"
#include "render3d/light.h"
#include "render3d/mesh.h"
#include "render3d/model.h"
#include "render3d/shader.h"
#include "render3d/xfile_model.h"
#include "support/skinned_tube_x.h"
#include "support/xfile_writer.h"

namespace {

namespace fs = std::filesystem;

// One benchmark iteration draws this many frames. Update gets frame % 100, so an iteration runs
// the times 0 to 99 three times over, and the fps counter multiplies the iterations by this
// number.
constexpr int kFrames = 300;

// A 64 x 64 24-bit BMP of stripes.
std::string StripesBmp() {
    // A BMP row must fill a multiple of 4 bytes. Here 64 * 3 = 192 does so without padding; a side
    // that breaks this would need padding bytes after each row and a larger size in the headers.
    const int side = 64, row = side * 3;
    std::string s;
    // Writes the low bytes of v, lowest first, as BMP fields are little-endian. A colour goes out
    // in the file's blue, green, red order: 0xF0E0D0 becomes D0 E0 F0.
    auto put = [&s](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            s += char((v >> (8 * i)) & 0xFF);
    };
    s += "BM";
    put(54 + row * side, 4);
    put(0, 4);
    // The pixels start after the 14-byte file header and the 40-byte info header.
    put(54, 4);
    put(40, 4);
    put(side, 4);
    put(side, 4);
    put(1, 2);
    put(24, 2);
    put(0, 4);
    put(row * side, 4);
    put(2835, 4);
    put(2835, 4);
    put(0, 4);
    put(0, 4);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // Squares of 8 pixels: (0, 0) gives 0 + 0, light; (8, 0) gives 1 + 0, dark; (8, 8)
            // gives 1 + 1, light again.
            const bool light = ((x / 8) + (y / 8)) % 2 == 0;
            put(light ? 0xF0E0D0 : 0x604030, 3);
        }
    }
    return s;
}

class ModelBench {
public:
    ModelBench() : folder_("model") {
        // The folder is tested first, so the device is not started when there is nowhere to write
        // the files.
        ready_ = folder_.Ready() && bench_support::StartDevice(bench_support::kModules3D) == 1;
        if (!ready_) return;
        test_support::TubeOptions tube;
        tube.sides = 50;
        tube.rings = 101;
        tube.radius = 0.6f;
        // The model names its texture by a full path, while the picture is written under the bare
        // name tube.bmp; the two agree in the file name alone.
        tube.texture = "C:\\art\\tube.bmp";
        // One body feeds the three forms, so their load times differ by the encoding and not by
        // the model.
        const std::string body = test_support::SkinnedTubeX(tube);
        ready_ = Write("tube.bmp", StripesBmp()) &&
                 Write("text.x", test_support::WriteXFile(body, test_support::XForm::Text)) &&
                 Write("binary.x", test_support::WriteXFile(body, test_support::XForm::Binary)) &&
                 Write("zip.x", test_support::WriteXFile(body, test_support::XForm::TextZip));
    }
    ~ModelBench() { bench_support::StopDevice(bench_support::kModules3D); }
    bool Ready() const { return ready_; }
    // With an error code passed, file_size does not throw; on failure it returns the largest
    // uintmax_t value.
    std::uintmax_t Bytes(const char* name) const {
        std::error_code error;
        return fs::file_size(folder_.Path() / name, error);
    }

private:
    // The file is closed even after a short write, because fclose stands before ok in the test. A
    // failure to flush the last bytes shows up in fclose and also makes the result false.
    bool Write(const char* name, const std::string& bytes) {
        std::FILE* file = std::fopen((folder_.Path() / name).c_str(), "wb");
        if (file == nullptr) return false;
        const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        return std::fclose(file) == 0 && ok;
    }

    // Members are destroyed after the destructor's body has run, so the device is stopped while
    // the folder object still exists.
    bench_support::ProgramFolder folder_;
    bool ready_ = false;
};

// Built on the first call and shared by the benchmarks here, so the files are written and the
// device started once, outside the timed loops.
ModelBench& Bench() {
    static ModelBench bench;
    return bench;
}

void LoadForm(benchmark::State& state, const char* file) {
    ModelBench& bench = Bench();
    if (!bench.Ready()) {
        state.SkipWithError("no device or no files");
        return;
    }
    int triangles = 0;
    for (auto _ : state) {
        CModel* model = CreateModelFromX(file, nullptr);
        // 50 sides by 100 bands between the 101 rings, two triangles each, make 10,000 triangles
        // or 30,000 indices. A model without meshes gives 0 and fails the check after the loop.
        triangles = model->GetMeshCount() > 0 ? model->GetMeshAt(0)->GetIndexCount() / 3 : 0;
        // The release lies inside the timed loop, so a load's time includes freeing the model.
        model->Release();
        DiscardLogFile(); // the log of each load starts again
    }
    if (triangles != 10000) state.SkipWithError("the model did not load whole");
    // The rate counts bytes of the file as stored. The compressed form is therefore measured by
    // its packed size, and bytes per second do not compare directly between forms; the times do.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bench.Bytes(file)));
    state.counters["file_bytes"] = double(bench.Bytes(file));
    state.counters["triangles"] = triangles;
}

void BM_LoadText(benchmark::State& state) {
    LoadForm(state, "text.x");
}
void BM_LoadBinary(benchmark::State& state) {
    LoadForm(state, "binary.x");
}
void BM_LoadCompressed(benchmark::State& state) {
    LoadForm(state, "zip.x");
}
BENCHMARK(BM_LoadText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadBinary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadCompressed)->Unit(benchmark::kMillisecond);

void BM_DrawAnimated(benchmark::State& state) {
    ModelBench& bench = Bench();
    if (!bench.Ready()) {
        state.SkipWithError("no device or no files");
        return;
    }
    CModel* model = CreateModelFromX("binary.x", nullptr);
    CSurface* depth = CreateDepthBuffer(640, 480, nullptr);
    depth->SetDepthStencil();
    CCamera* camera = CreateCamera();
    camera->SetPerspective(60.0f, 0.5f, 100.0f, 0.0f);
    const CVector3 eye(0, 2.5f, -5.5f), target(0, 2, 0);
    camera->LookAt(&eye, &target, nullptr);
    camera->UpdateView();
    camera->Apply();
    SetLight(0, 1);
    CVector3 direction(0.5f, -0.4f, 1.0f);
    SetLightDirection(0, &direction);
    SetLightDiffuse(0, 1.0f, 0.95f, 0.9f);
    SetAmbientLight(0.2f);
    for (auto _ : state) {
        for (int frame = 0; frame < kFrames; ++frame) {
            // The time moves on with each frame, so the pose differs from that of the frame
            // before.
            model->Update(float(frame % 100));
            GetDevice()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF203040, 1.0f, 0);
            SetRenderState(D3DRS_ZENABLE, 1);
            SetRenderState(D3DRS_ZWRITEENABLE, 1);
            BeginScene();
            model->Render();
            EndScene();
            Present();
        }
    }
    // kIsRate divides by the elapsed time: 2 iterations count as 600 frames.
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()) * kFrames, benchmark::Counter::kIsRate);
    camera->Release();
    depth->Release();
    model->Release();
}
// With real time the rate rests on the wall clock, not on the main thread's CPU time.
BENCHMARK(BM_DrawAnimated)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

// The program hooks the frame links against; this program starts no game.
int GameInit() {
    return 1;
}
void GameMain(int, char**) {}

BENCHMARK_MAIN();
