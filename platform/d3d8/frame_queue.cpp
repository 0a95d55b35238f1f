// The deferred draws: queued in call order, drawn band by band on the raster threads while
// the queue fills.

#include "frame_queue.h"

#include <algorithm>
#include <cmath>

#if defined(__x86_64__)
#include <cpuid.h>
#endif

namespace d3d8_internal {
namespace {

// Bands: one per worker, as every primitive is set up again in each band it reaches (with
// thin bands the set-ups cost more than the balance they bring); with few workers more, up
// to kFewBands, so that the caller and a worker done early take over a busy one's rows.
constexpr int kFewBands = 10;
constexpr int kMinBandRows = 8;
// Items (or vertices, for a few large draws) queued between two wakes of the threads: a
// band is taken for a batch or more, so the cost of taking it stays small beside the drawing.
constexpr std::size_t kBatchItems = 32;
constexpr std::size_t kBatchVertices = 4 * kBatchItems;
constexpr std::size_t kBlockVertices = 4096;
// The vertices of a piece of a long triangle list (16 quads).
constexpr std::size_t kPieceVertices = 96;
// How far ahead of the stores the next items' and vertices' cache lines are fetched.
constexpr std::size_t kPrefetchItems = 8;
constexpr std::size_t kPrefetchVertices = 32;
// How far a band must be behind before an idle worker takes it over from its own.
constexpr std::size_t kStealBehind = 3 * kBatchItems;

// Whether the processor has PREFETCHW (older ones may not decode it).
bool HasPrefetchForWrite() {
#if defined(__x86_64__)
    unsigned a = 0, b = 0, c = 0, d = 0;
    return __get_cpuid(0x80000001u, &a, &b, &c, &d) != 0 && (c & (1u << 8)) != 0;
#else
    return false;
#endif
}

// Asks for the cache line at `p` to be written: the other threads' copies of it (they read
// the items and vertices of the frame before) are dropped before the store comes.
inline void PrefetchForWrite(const void* p) {
#if defined(__x86_64__)
    static const bool has = HasPrefetchForWrite();
    if (has) {
        asm volatile("prefetchw %0" : : "m"(*static_cast<const char*>(p)));
        return;
    }
#endif
    __builtin_prefetch(p, 1);
}

} // namespace

FrameQueue::FrameQueue(int threads)
    : workers_(threads), take_([this](int thread) { return TakeBand(thread); }),
      items_(std::make_unique<ItemBlock>()), tail_(items_.get()),
      workerCount_(std::max(1, workers_.Threads() - 1)),
      maxBands_(std::max(workerCount_, std::min(2 * workerCount_, kFewBands))),
      bands_(std::make_unique<Band[]>(std::size_t(maxBands_))) {}

void FrameQueue::Hold(Resource* resource) {
    if (resource == nullptr) return;
    if (std::find(held_.begin(), held_.end(), resource) != held_.end()) return;
    resource->Bind();
    held_.push_back(resource);
}

ScreenVertex* FrameQueue::VertexSpace(std::size_t count) {
    // The blocks stay where they are while the threads read them; a draw's vertices are
    // contiguous in one block.
    while (vertexBlock_ < vertexBlocks_.size() &&
           vertexUsed_ + count > vertexBlocks_[vertexBlock_].size) {
        ++vertexBlock_;
        vertexUsed_ = 0;
    }
    if (vertexBlock_ == vertexBlocks_.size()) {
        VertexBlock block;
        block.size = std::max(kBlockVertices, count);
        block.vertices = std::make_unique<ScreenVertex[]>(block.size);
        vertexBlocks_.push_back(std::move(block));
        vertexUsed_ = 0;
    }
    ScreenVertex* space = vertexBlocks_[vertexBlock_].vertices.get() + vertexUsed_;
    vertexUsed_ += count;
    if (vertexUsed_ + kPrefetchVertices <= vertexBlocks_[vertexBlock_].size) {
        for (std::size_t i = 0; i < count * sizeof(ScreenVertex); i += 64)
            PrefetchForWrite(reinterpret_cast<const char*>(space + kPrefetchVertices) + i);
    }
    return space;
}

void FrameQueue::Append(const Item& item) {
    if (tailUsed_ == kBlockItems) {
        if (tail_->next == nullptr) tail_->next = std::make_unique<ItemBlock>();
        tail_ = tail_->next.get();
        tailUsed_ = 0;
    }
    tail_->items[tailUsed_++] = item;
    // The threads read the items of the frame before: the lines ahead are asked for in
    // time, so that the stores do not wait for them.
    if (tailUsed_ + kPrefetchItems < kBlockItems)
        PrefetchForWrite(&tail_->items[tailUsed_ + kPrefetchItems]);
    ++count_;
    unpublishedVertices_ += item.count;
    if ((count_ - shared_.published.load(std::memory_order_relaxed) < kBatchItems &&
         unpublishedVertices_ < kBatchVertices) ||
        !workers_.Parallel()) {
        return;
    }
    unpublishedVertices_ = 0;
    if (!started_) {
        Start();
    } else {
        shared_.published.store(count_, std::memory_order_release);
        workers_.Kick();
    }
}

void FrameQueue::AddDraw(const PipelineState& state, std::uint64_t serial, Resource* const* used,
                         int usedCount, D3DPRIMITIVETYPE type, const ScreenVertex* vertices,
                         std::size_t count) {
    if (count == 0) return;
    if (!haveState_ || serial != lastSerial_) {
        states_.push_back(state);
        lastSerial_ = serial;
        haveState_ = true;
        for (int i = 0; i < usedCount; ++i)
            Hold(used[i]);
    }
    const PipelineState& queued = states_.back();
    // A long triangle list goes in pieces, each with the rows of its own vertices: a band
    // skips the pieces outside its rows instead of walking every triangle of the draw (a
    // sprite batch covers the whole target, its pieces a few rows each). A piece holds
    // whole quads (two triangles each), and every band draws the pieces in order.
    const std::size_t piece =
        type == D3DPT_TRIANGLELIST && count > 2 * kPieceVertices ? kPieceVertices : count;
    ScreenVertex* space = nullptr; // the draw's vertices, copied once a piece is queued
    for (std::size_t first = 0; first < count; first += piece) {
        const std::size_t n = std::min(piece, count - first);
        Item item;
        item.state = &queued;
        item.serial = serial;
        item.type = type;
        item.count = n;
        // The rows the vertices reach, with a row to spare on each side; a vertex that is
        // not a finite number leaves the rows open (the rasteriser drops its primitives).
        const ScreenVertex* v = vertices + first;
        float low = v[0].y, high = v[0].y;
        bool finite = true;
        for (std::size_t i = 0; i < n; ++i) {
            const float y = v[i].y;
            finite = finite && std::isfinite(y);
            low = std::min(low, y);
            high = std::max(high, y);
        }
        item.rowMin = queued.clipY0;
        item.rowMax = queued.clipY1 - 1;
        if (finite) {
            // Clamped both ways before the conversion: a far vertex (a point at y = 1e30)
            // would not fit an int.
            item.rowMin =
                std::max(item.rowMin, int(std::clamp(std::floor(low), -65536.0f, 65536.0f)) - 1);
            item.rowMax =
                std::min(item.rowMax, int(std::clamp(std::ceil(high), -65536.0f, 65536.0f)) + 1);
        }
        if (item.rowMin > item.rowMax) continue;
        if (space == nullptr) {
            space = VertexSpace(count);
            std::copy(vertices, vertices + count, space);
            rowLimit_ = std::max(rowLimit_, queued.clipY1);
        }
        item.vertices = space + first;
        Append(item);
    }
}

void FrameQueue::AddClear(ClearJob job) {
    Item item;
    item.rowMin = 1 << 30;
    item.rowMax = -1;
    for (const D3DRECT& rect : job.rects) {
        item.rowMin = std::min<int>(item.rowMin, rect.y1);
        item.rowMax = std::max<int>(item.rowMax, rect.y2 - 1);
    }
    if (item.rowMin > item.rowMax) return;
    Hold(job.target != nullptr ? &job.target->Counts() : nullptr);
    Hold(job.depth != nullptr ? &job.depth->Counts() : nullptr);
    rowLimit_ = std::max(rowLimit_, item.rowMax + 1);
    clears_.push_back(std::move(job));
    item.clear = &clears_.back();
    Append(item);
}

void FrameQueue::Start() {
    // The rows of the items queued so far, cut evenly; rows that later items reach beyond
    // them go to the last band.
    const int rows = rowLimit_;
    bandCount_ = std::max(1, std::min(maxBands_, rows / kMinBandRows));
    for (int b = 0; b < bandCount_; ++b) {
        Band& band = bands_[std::size_t(b)];
        band.taken.store(false, std::memory_order_relaxed);
        band.home.store(1 + b % workerCount_, std::memory_order_relaxed);
        band.done.store(0, std::memory_order_relaxed);
        band.block = items_.get();
        band.slot = 0;
        band.rowBegin = b == 0 ? 0 : int(std::int64_t(rows) * b / bandCount_);
        band.rowEnd = b == bandCount_ - 1 ? Rasterizer::kAllRows
                                          : int(std::int64_t(rows) * (b + 1) / bandCount_);
    }
    started_ = true;
    shared_.closed.store(false, std::memory_order_relaxed);
    shared_.published.store(count_, std::memory_order_release);
    workers_.Open(take_); // publishes the bands to the threads
}

bool FrameQueue::DrawBand(Band& band, std::size_t queued) {
    if (band.done.load(std::memory_order_relaxed) >= queued ||
        band.taken.load(std::memory_order_relaxed) ||
        band.taken.exchange(true, std::memory_order_acquire)) {
        return false;
    }
    const std::size_t end = shared_.published.load(std::memory_order_acquire);
    std::size_t done = band.done.load(std::memory_order_relaxed);
    if (done >= end) {
        band.taken.store(false, std::memory_order_release);
        return false;
    }
    const ItemBlock* block = band.block;
    std::size_t slot = band.slot;
    const int rowBegin = band.rowBegin, rowEnd = band.rowEnd;
    for (; done < end; ++done) {
        if (slot == kBlockItems) {
            block = block->next.get();
            slot = 0;
        }
        const Item& item = block->items[slot++];
        if (item.rowMax < rowBegin || item.rowMin >= rowEnd) continue;
        if (item.clear != nullptr) {
            RunClear(*item.clear, rowBegin, rowEnd);
            continue;
        }
        band.raster.Begin(*item.state, rowBegin, rowEnd, item.serial);
        RasterizePrimitives(band.raster, item.type, item.vertices, item.count);
    }
    band.block = block;
    band.slot = slot;
    band.done.store(done, std::memory_order_relaxed);
    band.taken.store(false, std::memory_order_release);
    return true;
}

bool FrameQueue::TakeBand(int thread) {
    const std::size_t queued = shared_.published.load(std::memory_order_acquire);
    const bool closed = thread == 0 || shared_.closed.load(std::memory_order_acquire);
    // A worker's own bands first: their rows are in its cache from the batch before.
    if (!closed) {
        for (int b = 0; b < bandCount_; ++b) {
            Band& band = bands_[std::size_t(b)];
            if (band.home.load(std::memory_order_relaxed) == thread && DrawBand(band, queued))
                return true;
        }
    }
    // Then the band furthest behind: while the queue fills, only one well behind (it moves
    // to this worker's cache, and stays its own); once it is closed, any, the longest first.
    for (;;) {
        Band* behind = nullptr;
        std::size_t most = closed ? 0 : kStealBehind - 1;
        for (int b = 0; b < bandCount_; ++b) {
            Band& band = bands_[std::size_t(b)];
            const std::size_t done = band.done.load(std::memory_order_relaxed);
            if (done < queued && queued - done > most &&
                !band.taken.load(std::memory_order_relaxed)) {
                behind = &band;
                most = queued - done;
            }
        }
        if (behind == nullptr) return false;
        if (DrawBand(*behind, queued)) {
            if (!closed) behind->home.store(thread, std::memory_order_relaxed);
            return true;
        }
    }
}

void FrameQueue::Finish() {
    if (count_ != 0) {
        if (!started_) Start();
        shared_.published.store(count_, std::memory_order_release);
        shared_.closed.store(true, std::memory_order_release);
        workers_.Close(); // draws the rest with the threads, and waits for them
    }
    count_ = 0;
    unpublishedVertices_ = 0;
    shared_.published.store(0, std::memory_order_relaxed);
    tail_ = items_.get();
    tailUsed_ = 0;
    vertexBlock_ = 0;
    vertexUsed_ = 0;
    clears_.clear();
    states_.clear();
    haveState_ = false;
    rowLimit_ = 0;
    started_ = false;
    // Last: a resource whose last binding this was goes now.
    std::vector<Resource*> held;
    held.swap(held_);
    for (Resource* resource : held)
        resource->Unbind();
}

} // namespace d3d8_internal
