// Draws of untransformed vertices: each vertex a draw uses is transformed once (fixed
// function or the vertex shader), then the primitives are clipped, projected and handed to
// the rasteriser as screen-vertex lists.
#include <algorithm>
#include <climits>
#include <cstring>

#include "device.h"
#include "fvf_layout.h"

namespace d3d8_internal {
namespace {

// Takes a draw from vertex numbers to rasterised primitives. NumberVertices picks the vertices the
// draw uses and rewrites vertexOrder_ as positions in that set, so that shared vertices are
// transformed once. DrawTransformed then fills clipVertices_ in the same order, through the shader
// machine and FromShader or through the fixed-function path, and the clipper assembles primitives
// from both arrays. The scratch arrays are members reused from draw to draw, so their contents
// hold for one draw only.
std::uint32_t Channel(float value) {
    // Shader colours arrive clamped to 0..1.
    return std::uint32_t(value * 255.0f + 0.5f);
}

// The input order is red, green, blue, alpha and the result has alpha in the top byte. Channel
// rounds to nearest: 1, 0.5, 0, 1 gives 0xFFFF8000.
std::uint32_t Pack(const std::array<float, 4>& rgba) {
    return Channel(rgba[3]) << 24 | Channel(rgba[0]) << 16 | Channel(rgba[1]) << 8 |
           Channel(rgba[2]);
}

// A vertex shader's outputs as a clip-space vertex; `fog`: oFog.x becomes the vertex fog
// factor in the specular alpha.
void FromShader(const VertexShaderOutput& o, bool fog, DWORD userPlanes, const float (*planes)[4],
                ClipVertex& v) {
    v.x = o.position[0];
    v.y = o.position[1];
    v.z = o.position[2];
    v.w = o.position[3];
    v.diffuse = Pack(o.diffuse);
    v.specular = Pack(o.specular);
    if (fog) {
        const float f = o.fog > 0.0f ? (o.fog < 1.0f ? o.fog : 1.0f) : 0.0f; // NaN gives 0
        v.specular = (v.specular & 0x00FFFFFFu) | Channel(f) << 24;
    }
    for (int t = 0; t < kMaxTextureSets; ++t) {
        v.tex[std::size_t(t)] = {o.texCoord[std::size_t(t)][0], o.texCoord[std::size_t(t)][1]};
    }
    // Distances are written only when some plane is enabled, and then for each plane, enabled or
    // not. Plane 1, 0, 0, 0.5 and position -1, 0, 0, 1 give -0.5.
    if (userPlanes != 0) {
        for (int k = 0; k < kMaxUserClipPlanes; ++k) {
            const float* p = planes[k];
            v.planeDistance[std::size_t(k)] = p[0] * v.x + p[1] * v.y + p[2] * v.z + p[3] * v.w;
        }
    }
}

} // namespace

// Returns which vertices to transform: a run starting at first or, with listed set, the entries of
// uniqueVertices_. A vertex at or beyond vertexLimit ends the call without a valid set. An indexed
// call needs a count above zero, as the span is worked out from the lowest and highest vertex met.
Device::VertexSet Device::NumberVertices(UINT count, UINT start, const void* indices,
                                         UINT indexSize, UINT baseVertex, UINT vertexLimit) {
    VertexSet set;
    vertexOrder_.resize(count);
    if (indices == nullptr) {
        if (std::uint64_t(start) + count > vertexLimit) return set;
        for (UINT i = 0; i < count; ++i)
            vertexOrder_[i] = i;
        set = {true, false, start, count};
        return set;
    }
    UINT lowest = UINT_MAX, highest = 0;
    const auto* bytes = static_cast<const std::uint8_t*>(indices);
    for (UINT i = 0; i < count; ++i) {
        std::uint64_t n;
        if (indexSize == 2) {
            std::uint16_t v;
            // memcpy reads the index without needing an aligned pointer, and the sum below is 64
            // bits wide so that a large baseVertex cannot wrap past the limit test.
            std::memcpy(&v, bytes + std::size_t(i) * 2, 2);
            n = std::uint64_t(baseVertex) + v;
        } else {
            std::uint32_t v;
            std::memcpy(&v, bytes + std::size_t(i) * 4, 4);
            n = std::uint64_t(baseVertex) + v;
        }
        if (n >= vertexLimit) return set;
        vertexOrder_[i] = UINT(n);
        lowest = std::min(lowest, UINT(n));
        highest = std::max(highest, UINT(n));
    }
    // Indices 10, 11, 12, 12, 11, 13 span 4 vertices for 6 indices, so vertices 10 to 13 are
    // transformed and the order becomes 0, 1, 2, 2, 1, 3.
    const UINT span = highest - lowest + 1;
    if (span <= count) {
        // Dense: the whole range, at most as many vertices as the draw has indices.
        for (UINT i = 0; i < count; ++i)
            vertexOrder_[i] -= lowest;
        set = {true, false, lowest, span};
        return set;
    }
    // Sparse: each vertex once, in the order of its first use.
    constexpr UINT kNone = UINT_MAX;
    uniqueVertices_.clear();
    // Indices 5, 1000, 5 span 996 for a count of 3, so uniqueVertices_ becomes 5, 1000 and the
    // order 0, 1, 0. The table is indexed by distance from the lowest vertex, and kNone cannot be
    // a real slot, as slots stay below count.
    vertexSlot_.assign(span, kNone);
    for (UINT i = 0; i < count; ++i) {
        UINT& slot = vertexSlot_[vertexOrder_[i] - lowest];
        if (slot == kNone) {
            slot = UINT(uniqueVertices_.size());
            uniqueVertices_.push_back(vertexOrder_[i]);
        }
        vertexOrder_[i] = slot;
    }
    set = {true, true, 0, UINT(uniqueVertices_.size())};
    return set;
}

HRESULT Device::DrawTransformed(D3DPRIMITIVETYPE type, UINT vertexCount,
                                const std::uint8_t* vertexBase, UINT vertexLimit, UINT stride,
                                UINT start, const void* indices, UINT indexSize, UINT baseVertex) {
    const VertexShaderObject* shader = nullptr;
    FvfLayout layout;
    if (IsShaderHandle(vertexShader_)) {
        const auto found = vertexShaders_.find(vertexShader_);
        if (found == vertexShaders_.end()) return D3DERR_INVALIDCALL; // deleted
        shader = found->second.get();
        // A mixed device draws a shader only in the processing mode it was made for.
        if ((behaviourFlags_ & D3DCREATE_MIXED_VERTEXPROCESSING) != 0 &&
            shader->software != (renderStates_[D3DRS_SOFTWAREVERTEXPROCESSING] != 0)) {
            return D3DERR_INVALIDCALL;
        }
    } else {
        layout = FvfLayoutOf(vertexShader_);
        if (!layout.valid || stride < layout.size) return D3DERR_INVALIDCALL;
    }
    if (vertexBase == nullptr) return D3DERR_INVALIDCALL;
    // Must come before NumberVertices, whose indexed path needs at least one index.
    if (vertexCount == 0) return D3D_OK;
    VertexStreams streams{};
    // Indexed vertices numbered beyond the caps' largest index are refused, which also
    // bounds the draw's scratch.
    UINT limit = vertexLimit;
    if (indices != nullptr) {
        limit = UINT(std::min<std::uint64_t>(limit, Profile().caps.MaxVertexIndex + 1ull));
    }
    if (shader != nullptr) {
        // The stream size is computed in 64 bits and capped at UINT_MAX to fit a UINT. The limit
        // then drops to what VerticesAvailable reports for the declaration, so out-of-range
        // vertices are refused before the shader runs.
        const std::uint64_t bytes = std::uint64_t(vertexLimit) * stride;
        streams[0] = {vertexBase, UINT(std::min<std::uint64_t>(bytes, UINT_MAX)), stride};
        limit = std::min(limit, VerticesAvailable(shader->declaration, streams));
    }
    const VertexSet set = NumberVertices(vertexCount, start, indices, indexSize, baseVertex, limit);
    if (!set.valid) return D3DERR_INVALIDCALL;
    // Tested after the argument checks, so a draw with bad arguments still fails on a lost device.
    if (condition_ != Condition::Operational) return D3D_OK; // a lost device draws nothing

    const std::size_t unique = set.count;
    clipVertices_.resize(unique);
    if (shader != nullptr) {
        if (shaderMachine_ == nullptr) shaderMachine_ = std::make_unique<VertexShaderMachine>();
        shaderOutputs_.resize(unique);
        const bool ran =
            set.listed ? shaderMachine_->RunIndexed(shader->program, shader->declaration, streams,
                                                    vertexConstants_, uniqueVertices_.data(),
                                                    set.count, shaderOutputs_.data())
                       : shaderMachine_->Run(shader->program, shader->declaration, streams,
                                             vertexConstants_, set.first, set.count,
                                             shaderOutputs_.data());
        if (!ran) return D3DERR_INVALIDCALL;
        const bool vertexFog =
            renderStates_[D3DRS_FOGENABLE] != 0 && renderStates_[D3DRS_FOGTABLEMODE] == D3DFOG_NONE;
        // Keeps only the bits of planes that exist: for n planes, (1 << n) - 1 has the n lowest
        // bits set.
        const DWORD userPlanes =
            renderStates_[D3DRS_CLIPPLANEENABLE] & ((1u << kMaxUserClipPlanes) - 1);
        float planes[kMaxUserClipPlanes][4];
        for (int k = 0; k < kMaxUserClipPlanes; ++k)
            std::memcpy(planes[k], transforms_.clipPlanes[std::size_t(k)].data(),
                        sizeof(planes[k]));
        for (std::size_t i = 0; i < unique; ++i)
            FromShader(shaderOutputs_[i], vertexFog, userPlanes, planes, clipVertices_[i]);
    } else {
        // Preparation is repeated only when a serial differs from the one last prepared for. The
        // shader path needs no such check, as it passes the constants and planes afresh at each
        // draw.
        if (preparedStateSerial_ != stateSerial_ || preparedTransformSerial_ != transformSerial_) {
            PrepareFixedFunction(transforms_, renderStates_.data(), fixedFunction_);
            preparedStateSerial_ = stateSerial_;
            preparedTransformSerial_ = transformSerial_;
        }
        TransformFixedFunction(fixedFunction_, layout, vertexBase, stride, set.first,
                               set.listed ? uniqueVertices_.data() : nullptr, set.count,
                               clipVertices_.data());
    }

    // Prepare has to see the whole transformed set before Assemble walks vertexOrder_, whose
    // entries index clipVertices_.
    clipper_.Prepare(MakeClipSetup(viewport_, renderStates_[D3DRS_CLIPPLANEENABLE]),
                     clipVertices_.data(), unique);
    if (queue_ == nullptr) {
        // One raster thread: each primitive is drawn as it is assembled.
        Rasterizer raster(CurrentPipelineState());
        RasterSink sink{raster};
        clipper_.Assemble(type, vertexOrder_.data(), vertexCount, sink);
        raster.Flush();
        renderTarget_.Get()->MarkChanged();
        return D3D_OK;
    }
    clippedVertices_.clear();
    // With a queue, the clipped primitives are gathered in one list and handed over in a single
    // Rasterize call; when clipping leaves nothing, that call is skipped.
    ScreenListSink sink{clippedVertices_, renderStates_[D3DRS_SHADEMODE] == D3DSHADE_FLAT};
    clipper_.Assemble(type, vertexOrder_.data(), vertexCount, sink);
    if (!clippedVertices_.empty()) {
        Rasterize(ClipAssembler::ListType(type), clippedVertices_.data(), clippedVertices_.size());
    }
    return D3D_OK;
}

} // namespace d3d8_internal
