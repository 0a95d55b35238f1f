// The deferred draws: queued in call order, drawn band by band on the raster threads.

#include "frame_queue.h"

#include <algorithm>
#include <cmath>

namespace d3d8_internal {
namespace {

// Bands per raster thread: more than one, so that a thread done with a quiet band takes
// another while a busy one is still drawn.
constexpr int kBandsPerThread = 2;
constexpr int kMinBandRows = 8;

} // namespace

bool FrameQueue::Empty() const {
    return items_.empty();
}

void FrameQueue::Hold(Resource* resource) {
    if (resource == nullptr) return;
    if (std::find(held_.begin(), held_.end(), resource) != held_.end()) return;
    resource->Bind();
    held_.push_back(resource);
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
    Item item;
    item.index = states_.size() - 1;
    item.type = type;
    item.first = vertices_.size();
    item.count = count;
    // The rows the vertices reach, with a row to spare on each side; a vertex that is not
    // a finite number leaves the rows open (the rasteriser drops its primitives).
    float low = vertices[0].y, high = vertices[0].y;
    bool finite = true;
    for (std::size_t i = 0; i < count; ++i) {
        const float y = vertices[i].y;
        finite = finite && std::isfinite(y);
        low = std::min(low, y);
        high = std::max(high, y);
    }
    const PipelineState& queued = states_.back();
    item.rowMin = queued.clipY0;
    item.rowMax = queued.clipY1 - 1;
    if (finite) {
        item.rowMin = std::max(item.rowMin, int(std::max(std::floor(low), -65536.0f)) - 1);
        item.rowMax = std::min(item.rowMax, int(std::min(std::ceil(high), 65536.0f)) + 1);
    }
    if (item.rowMin > item.rowMax) return;
    vertices_.insert(vertices_.end(), vertices, vertices + count);
    items_.push_back(item);
    rowLimit_ = std::max(rowLimit_, queued.clipY1);
}

void FrameQueue::AddClear(ClearJob job) {
    Item item;
    item.clear = true;
    item.index = clears_.size();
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
    items_.push_back(item);
}

void FrameQueue::DrawBand(int rowBegin, int rowEnd) {
    Rasterizer raster;
    for (const Item& item : items_) {
        if (item.rowMax < rowBegin || item.rowMin >= rowEnd) continue;
        if (item.clear) {
            RunClear(clears_[item.index], rowBegin, rowEnd);
            continue;
        }
        raster.Begin(states_[item.index], rowBegin, rowEnd);
        RasterizePrimitives(raster, item.type, vertices_.data() + item.first, item.count);
    }
}

void FrameQueue::Finish() {
    if (!items_.empty()) {
        const int rows = rowLimit_;
        const int bands =
            std::max(1, std::min(workers_.Threads() * kBandsPerThread, rows / kMinBandRows));
        workers_.Run(bands, [&](int band) {
            DrawBand(int(std::int64_t(rows) * band / bands),
                     int(std::int64_t(rows) * (band + 1) / bands));
        });
    }
    items_.clear();
    vertices_.clear();
    clears_.clear();
    states_.clear();
    haveState_ = false;
    rowLimit_ = 0;
    // Last: a resource whose last binding this was goes now.
    std::vector<Resource*> held;
    held.swap(held_);
    for (Resource* resource : held)
        resource->Unbind();
}

} // namespace d3d8_internal
