// Deferred drawing for a device with more than one raster thread. Draws and clears are
// queued in the order of the calls, each with the pipeline state it was called under, and
// drawn when something needs their pixels (Finish): the target is cut into bands of rows,
// and the raster threads draw the bands at once, each band every queued item in order. A
// pixel so sees exactly the writes it would have seen with the items drawn one after the
// other, so the pictures are those of one thread, to the bit.
//
// The queue holds a binding of every resource its items read or write (render targets,
// depth buffers, stage textures) until they are drawn, so a resource released meanwhile
// lives on until then. The device finishes the queue before any call that reads or writes
// pixels otherwise: locks, copies, Present, Reset, texture-memory queries, and a draw that
// samples a texture whose sampling copy must be made again. Like the device's other
// state it is used under the device's guard (one thread, or D3DCREATE_MULTITHREADED).
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "raster_workers.h"
#include "rasterizer.h"
#include "target_clear.h"

namespace d3d8_internal {

class FrameQueue {
public:
    explicit FrameQueue(int threads) : workers_(threads) {}
    ~FrameQueue() { Finish(); }
    FrameQueue(const FrameQueue&) = delete;
    FrameQueue& operator=(const FrameQueue&) = delete;

    int Threads() const { return workers_.Threads(); }
    bool Empty() const;

    // Queues a draw of `count` vertices as primitives of `type` under `state`. `serial`
    // names the state: a draw with the serial of the state queued last shares its copy.
    // `used` are the resources the state reads and writes (null entries are skipped); the
    // queue binds them.
    void AddDraw(const PipelineState& state, std::uint64_t serial, Resource* const* used,
                 int usedCount, D3DPRIMITIVETYPE type, const ScreenVertex* vertices,
                 std::size_t count);
    // Queues a clear; its surfaces are bound until it is done.
    void AddClear(ClearJob job);

    // Draws everything queued, then lets the resources go.
    void Finish();

private:
    struct Item {
        bool clear = false;
        std::size_t index = 0; // of the state (draws) or the clear job
        D3DPRIMITIVETYPE type = D3DPT_POINTLIST;
        std::size_t first = 0, count = 0; // vertices
        int rowMin = 0, rowMax = 0;       // rows the item may touch, inclusive
    };
    void Hold(Resource* resource);
    void DrawBand(int rowBegin, int rowEnd);

    RasterWorkers workers_;
    std::deque<PipelineState> states_; // stable addresses while items refer to them
    std::uint64_t lastSerial_ = 0;
    bool haveState_ = false;
    std::vector<ClearJob> clears_;
    std::vector<Item> items_;
    std::vector<ScreenVertex> vertices_;
    std::vector<Resource*> held_;
    int rowLimit_ = 0; // rows below it are drawn
};

} // namespace d3d8_internal
