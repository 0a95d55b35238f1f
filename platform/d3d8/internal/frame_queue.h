// Deferred drawing for a device with more than one raster thread. Draws and clears are
// queued in the order of the calls, each with the pipeline state it was called under, and
// drawn band by band: the target is cut into bands of rows, and each band draws every
// queued item in order. A pixel so sees exactly the writes it would have seen with the
// items drawn one after the other, so the pictures are those of one thread, to the bit.
//
// The bands are drawn while the queue fills: once a batch of items is queued, the raster
// threads take bands and draw them up to the items queued so far, one thread per band at a
// time; Finish queues no more and returns when every band has drawn every item. Queued
// items are never moved (they live in fixed blocks), so the threads read them while the
// caller adds more.
//
// The queue holds a binding of every resource its items read or write (render targets,
// depth buffers, stage textures) until they are drawn, so a resource released meanwhile
// lives on until then. The device finishes the queue before any call that reads or writes
// pixels otherwise: locks, copies, Present, Reset, texture-memory queries, and a draw that
// samples a texture whose sampling copy must be made again. Like the device's other
// state it is used under the device's guard (one thread, or D3DCREATE_MULTITHREADED).
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "raster_workers.h"
#include "rasterizer.h"
#include "target_clear.h"

namespace d3d8_internal {

class FrameQueue {
public:
    explicit FrameQueue(int threads);
    ~FrameQueue() { Finish(); }
    FrameQueue(const FrameQueue&) = delete;
    FrameQueue& operator=(const FrameQueue&) = delete;

    int Threads() const { return workers_.Threads(); }
    bool Empty() const { return count_ == 0; }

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
        const PipelineState* state = nullptr; // a draw's, or null for a clear
        std::uint64_t serial = 0;             // names the state's contents (Rasterizer::Begin)
        const ClearJob* clear = nullptr;
        D3DPRIMITIVETYPE type = D3DPT_POINTLIST;
        const ScreenVertex* vertices = nullptr;
        std::size_t count = 0;
        int rowMin = 0, rowMax = 0; // rows the item may touch, inclusive
    };
    static constexpr std::size_t kBlockItems = 256;
    struct ItemBlock {
        Item items[kBlockItems];
        std::unique_ptr<ItemBlock> next;
    };
    struct VertexBlock {
        std::unique_ptr<ScreenVertex[]> vertices;
        std::size_t size = 0;
    };
    // A band of rows and how far it has drawn. Only the thread that holds `taken` draws it
    // or moves its place; `done` and `home` are read by the others as hints (on a cache
    // line of their own, apart from what the drawing thread changes).
    struct Band {
        alignas(64) std::atomic<bool> taken{false};
        std::atomic<int> home{0};         // the worker that draws it while the queue fills
        std::atomic<std::size_t> done{0}; // items drawn
        alignas(64) const ItemBlock* block = nullptr; // holds item `done` (or is full before it)
        std::size_t slot = 0;                         // of item `done` within `block`
        int rowBegin = 0, rowEnd = 0;
        Rasterizer raster; // kept from batch to batch, holding nothing between them
    };

    void Hold(Resource* resource);
    ScreenVertex* VertexSpace(std::size_t count);
    void Append(const Item& item);
    // Cuts the rows into bands and lets the threads draw what is queued.
    void Start();
    // Draws `band` up to the items queued so far, unless another thread has it or it has
    // drawn the `queued` items; whether it drew.
    bool DrawBand(Band& band, std::size_t queued);
    // Draws one band for raster thread `thread`; false when no band has work for it.
    bool TakeBand(int thread);

    RasterWorkers workers_;
    const std::function<bool(int)> take_; // TakeBand, as the workers' job
    std::deque<PipelineState> states_;    // stable addresses while items refer to them
    std::uint64_t lastSerial_ = 0;
    bool haveState_ = false;
    std::deque<ClearJob> clears_;
    std::unique_ptr<ItemBlock> items_; // the first block; more follow it
    ItemBlock* tail_ = nullptr;        // the block items are added to
    std::size_t tailUsed_ = 0;
    std::size_t count_ = 0;               // items queued
    std::size_t unpublishedVertices_ = 0; // vertices of the items queued since the last batch
    std::vector<VertexBlock> vertexBlocks_;
    std::size_t vertexBlock_ = 0, vertexUsed_ = 0;
    std::vector<Resource*> held_;
    int rowLimit_ = 0; // rows below it are drawn
    bool started_ = false;
    const int workerCount_; // band b starts at home on worker 1 + b % workerCount_
    const int maxBands_;
    std::unique_ptr<Band[]> bands_;
    int bandCount_ = 0;
    // What the threads read and change while the caller queues, on a cache line of its own.
    struct alignas(64) Shared {
        std::atomic<std::size_t> published{0}; // items the bands may draw
        std::atomic<bool> closed{false};       // Finish has queued the last item
    };
    Shared shared_;
};

} // namespace d3d8_internal
