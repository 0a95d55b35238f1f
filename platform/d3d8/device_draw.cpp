// Draw calls: vertex fetch, primitive assembly, and the pipeline state of each draw.
// Vertices with pre-transformed positions are copied into screen vertices here; the other
// position kinds and vertex shaders go through the vertex stage (device_vertex_draw.cpp),
// which fills the same screen vertices.

#include <algorithm>
#include <bit>
#include <cstring>

#include "device.h"
#include "formats.h"
#include "fvf_layout.h"

namespace d3d8_internal {
namespace {

// Where the parts of a vertex of format `fvf` lie.
struct VertexLayout {
    // Stays false when LayoutOf gives up on a format, and Draw then refuses the call.
    bool valid = false;
    // Bytes one vertex takes up; the stride may be larger, and the extra bytes are stepped over.
    UINT size = 0;
    // Byte offsets from the start of the vertex. -1 marks a part the format lacks, which Fetch
    // fills with a default.
    int diffuse = -1;
    int specular = -1;
    // Sets kept, at most kMaxTextureSets; only this many entries of tex hold offsets.
    int texCount = 0;
    std::array<int, kMaxTextureSets> tex{};
};

// Walks the parts in the fixed order of a flexible vertex format, adding up their sizes. Position,
// diffuse and one plain texture set give diffuse at 16, the set at 20 and a size of 28.
VertexLayout LayoutOf(DWORD fvf) {
    VertexLayout layout;
    if ((fvf & D3DFVF_POSITION_MASK) != D3DFVF_XYZRHW) return layout;
    // x, y, z and rhw, four floats, always come first.
    UINT offset = 16;
    // Normal and point size are not fetched, but they push the later parts back.
    if (fvf & D3DFVF_NORMAL) offset += 12;
    if (fvf & D3DFVF_PSIZE) offset += 4;
    if (fvf & D3DFVF_DIFFUSE) {
        layout.diffuse = int(offset);
        offset += 4;
    }
    if (fvf & D3DFVF_SPECULAR) {
        layout.specular = int(offset);
        offset += 4;
    }
    const int count = int((fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT);
    // The count field can hold values up to 15. Only 8 sets have size bits, and a ninth would
    // shift a 32-bit value by 32.
    if (count > 8) return layout;
    for (int i = 0; i < count; ++i) {
        // Each set has a two-bit size code from bit 16 up: 0 means two floats, 1 three, 2 four and
        // 3 one. Code 1 thus adds 12 bytes.
        static constexpr UINT kFloats[4] = {2, 3, 4, 1};
        // Sets past kMaxTextureSets lose their position but still count towards the offset, so
        // that size covers the whole vertex.
        if (i < kMaxTextureSets) layout.tex[i] = int(offset);
        offset += 4 * kFloats[(fvf >> (16 + 2 * i)) & 3];
    }
    layout.texCount = std::min(count, kMaxTextureSets);
    layout.size = offset;
    layout.valid = true;
    return layout;
}

// Into the vertex in place: a vertex built on the stack and copied out is read back whole
// while its parts are still being stored, which stalls.
// Every field is stored once: what the vertex lacks gets ScreenVertex's defaults.
void Fetch(const std::uint8_t* p, const VertexLayout& layout, ScreenVertex& v) {
    // Copied with memcpy because the caller's pointer and stride need not be aligned for floats.
    std::memcpy(&v.x, p, 4);
    std::memcpy(&v.y, p + 4, 4);
    std::memcpy(&v.z, p + 8, 4);
    std::memcpy(&v.rhw, p + 12, 4);
    // Opaque white leaves a texture unchanged when modulated, and a zero specular adds nothing.
    v.diffuse = 0xFFFFFFFFu;
    v.specular = 0;
    if (layout.diffuse >= 0) std::memcpy(&v.diffuse, p + layout.diffuse, 4);
    if (layout.specular >= 0) std::memcpy(&v.specular, p + layout.specular, 4);
    for (int i = 0; i < kMaxTextureSets; ++i) {
        if (i < layout.texCount) {
            // Only the first two floats are taken; a third or fourth coordinate of the set is
            // dropped.
            std::memcpy(v.tex[i].data(), p + layout.tex[i], 8);
        } else {
            v.tex[i] = {0.0f, 0.0f};
        }
    }
}

// Vertices that `count` primitives of `type` use; 0 for an unknown type.
UINT VertexCount(D3DPRIMITIVETYPE type, UINT count) {
    // Four primitives need 12 vertices as a triangle list, 6 as a strip or fan and 5 as a line
    // strip. Zero primitives still give 2 for a strip or fan, so Draw tests for an empty draw by
    // primitiveCount and not by this result.
    switch (type) {
    case D3DPT_POINTLIST:
        return count;
    case D3DPT_LINELIST:
        return count * 2;
    case D3DPT_LINESTRIP:
        return count + 1;
    case D3DPT_TRIANGLELIST:
        return count * 3;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN:
        return count + 2;
    default:
        return 0;
    }
}

// The incoming alpha is on the left and the reference on the right: D3DCMP_GREATER with ref 0
// rejects only alpha 0. D3DCMP_ALWAYS and unknown functions pass.
bool AlphaPasses(DWORD func, DWORD alpha, DWORD ref) {
    switch (func) {
    case D3DCMP_NEVER:
        return false;
    case D3DCMP_LESS:
        return alpha < ref;
    case D3DCMP_EQUAL:
        return alpha == ref;
    case D3DCMP_LESSEQUAL:
        return alpha <= ref;
    case D3DCMP_GREATER:
        return alpha > ref;
    case D3DCMP_NOTEQUAL:
        return alpha != ref;
    case D3DCMP_GREATEREQUAL:
        return alpha >= ref;
    default:
        return true;
    }
}

// Whether the draw is the usual 2D one that the one-pass span path handles.
void ChooseFastPath(PipelineState& ps) {
    // Cleared first so that each early return below leaves the draw on the general path.
    ps.fast2D = false;
    // The path takes one texture stage and writes all four channels, with neither fog nor a
    // specular input.
    if (ps.stageCount != 1 || ps.usesSpecular || ps.fog || ps.colorWriteMask != 0xF) return;
    // A depth surface whose format has no depth layout also rules the path out.
    if (ps.depth != nullptr && DepthLayoutOf(ps.depth->Format()).bytes == 0) return;
    // Three blends qualify, all with the add operation: plain replacement (ONE, ZERO), the usual
    // alpha blend, and alpha-weighted addition. With blending off the factors do not matter.
    if (ps.blend && (ps.blendOp != D3DBLENDOP_ADD ||
                     !((ps.srcBlend == D3DBLEND_ONE && ps.destBlend == D3DBLEND_ZERO) ||
                       (ps.srcBlend == D3DBLEND_SRCALPHA && ps.destBlend == D3DBLEND_INVSRCALPHA) ||
                       (ps.srcBlend == D3DBLEND_SRCALPHA && ps.destBlend == D3DBLEND_ONE)))) {
        return;
    }
    const StageState& st = ps.stages[0];
    // Colour and alpha must be computed alike, so that one factor serves all four channels. The
    // stage also needs a texture and a coordinate set, which is -1 when the vertices lack it.
    if (st.texels == nullptr || st.texCoordSet < 0 || st.colorOp != st.alphaOp ||
        st.colorArg1 != st.alphaArg1 || st.colorArg2 != st.alphaArg2) {
        return;
    }
    // What the texel is multiplied by. D3DTA_TEXTURE stands here for "nothing" when the stage
    // merely selects the texture. Arguments are compared whole, so one with a modifier such as
    // complement matches none of these cases.
    DWORD other;
    if (st.colorOp == D3DTOP_SELECTARG1 && st.colorArg1 == D3DTA_TEXTURE) {
        other = D3DTA_TEXTURE;
    } else if (st.colorOp == D3DTOP_SELECTARG2 && st.colorArg2 == D3DTA_TEXTURE) {
        other = D3DTA_TEXTURE;
    } else if (st.colorOp == D3DTOP_MODULATE && st.colorArg1 == D3DTA_TEXTURE) {
        other = st.colorArg2;
    } else if (st.colorOp == D3DTOP_MODULATE && st.colorArg2 == D3DTA_TEXTURE) {
        other = st.colorArg1;
    } else {
        return;
    }
    // The operation is tested too, because a texture modulated by itself also arrives with
    // D3DTA_TEXTURE here; it must fall through to the last branch and be turned down.
    if (other == D3DTA_TEXTURE && st.colorOp != D3DTOP_MODULATE) {
        ps.fastFactorIsDiffuse = false;
        // All ones is a factor of one in every channel, so a selected texel comes through
        // unchanged.
        ps.fastConstant = 0xFFFFFFFFu;
    } else if (other == D3DTA_DIFFUSE || other == D3DTA_CURRENT) {
        // In the first stage there is no earlier result, so D3DTA_CURRENT means the diffuse
        // colour.
        ps.fastFactorIsDiffuse = true;
    } else if (other == D3DTA_TFACTOR) {
        ps.fastFactorIsDiffuse = false;
        ps.fastConstant = ps.textureFactor;
    } else {
        return;
    }
    ps.fast2D = true;
}

} // namespace

// Turns the device's render states, stage states and bindings into one PipelineState.
// CurrentPipelineState calls it only when the serials differ, so whatever is read here must change
// stateSerial_ when it changes; otherwise draws go on with the old state. The format matters only
// for how many texture sets the screen vertices carry.
PipelineState Device::BuildPipelineState(DWORD fvf) {
    const RenderStates& rs = renderStates_;
    PipelineState ps;
    const int texCount = ScreenTextureSets(fvf);
    ps.stageCount = 0;
    for (int s = 0; s < kMaxStages; ++s) {
        const auto& ss = stageStates_[s];
        // The first disabled stage ends the chain, even if later ones are set: with stage 1
        // disabled and stage 2 enabled, stageCount is 1.
        if (ss[D3DTSS_COLOROP] == D3DTOP_DISABLE) break;
        StageState& st = ps.stages[s];
        st.colorOp = ss[D3DTSS_COLOROP];
        st.colorArg1 = ss[D3DTSS_COLORARG1];
        st.colorArg2 = ss[D3DTSS_COLORARG2];
        st.alphaOp = ss[D3DTSS_ALPHAOP];
        st.alphaArg1 = ss[D3DTSS_ALPHAARG1];
        st.alphaArg2 = ss[D3DTSS_ALPHAARG2];
        // The upper half of this state selects coordinate generation; the set number is in the low
        // 16 bits. A set the vertices do not carry becomes -1, so index 1 with one set gives -1.
        const int set = int(ss[D3DTSS_TEXCOORDINDEX] & 0xFFFF);
        st.texCoordSet = set < texCount ? set : -1;
        if (Texture* texture = textures_[s].Get()) {
            Surface& level = texture->Level();
            st.texels = level.SampleBits();
            st.width = int(level.Width());
            st.height = int(level.Height());
        }
        st.addressU = ss[D3DTSS_ADDRESSU];
        st.addressV = ss[D3DTSS_ADDRESSV];
        st.border = ss[D3DTSS_BORDERCOLOR];
        st.magFilter = ss[D3DTSS_MAGFILTER];
        st.minFilter = ss[D3DTSS_MINFILTER];
        ps.stageCount = s + 1;
        // The mask strips modifiers, so a complemented texture factor or specular still counts as
        // used.
        for (DWORD arg : {st.colorArg1, st.colorArg2, st.alphaArg1, st.alphaArg2}) {
            if ((arg & D3DTA_SELECTMASK) == D3DTA_TFACTOR) ps.usesFactor = true;
            if ((arg & D3DTA_SELECTMASK) == D3DTA_SPECULAR) ps.usesSpecular = true;
        }
        // This operation reads the texture factor's alpha without naming it as an argument.
        if (st.colorOp == D3DTOP_BLENDFACTORALPHA || st.alphaOp == D3DTOP_BLENDFACTORALPHA) {
            ps.usesFactor = true;
        }
    }
    ps.textureFactor = rs[D3DRS_TEXTUREFACTOR];
    ps.flatShading = rs[D3DRS_SHADEMODE] == D3DSHADE_FLAT;
    ps.specularAdd = rs[D3DRS_SPECULARENABLE] != 0;
    ps.fog = rs[D3DRS_FOGENABLE] != 0;
    ps.fogTableMode = rs[D3DRS_FOGTABLEMODE];
    // Render states are DWORDs that carry the bits of a float here: 0x3F800000 is 1.0. A numeric
    // conversion would give a huge number instead.
    ps.fogStart = std::bit_cast<float>(rs[D3DRS_FOGSTART]);
    ps.fogEnd = std::bit_cast<float>(rs[D3DRS_FOGEND]);
    ps.fogDensity = std::bit_cast<float>(rs[D3DRS_FOGDENSITY]);
    ps.fogColour = rs[D3DRS_FOGCOLOR];
    // Vertex fog reads the interpolated specular alpha.
    ps.usesSpecular =
        ps.usesSpecular || ps.specularAdd || (ps.fog && ps.fogTableMode == D3DFOG_NONE);
    ps.cullMode = rs[D3DRS_CULLMODE];
    ps.fillMode = rs[D3DRS_FILLMODE];
    ps.lastPixel = rs[D3DRS_LASTPIXEL] != 0;
    ps.alphaTest = rs[D3DRS_ALPHATESTENABLE] != 0;
    ps.alphaFunc = rs[D3DRS_ALPHAFUNC];
    // The table below is indexed by 8-bit alpha, so only the low byte of the reference is
    // compared.
    ps.alphaRef = rs[D3DRS_ALPHAREF] & 0xFF;
    ps.target = renderTarget_.Get();
    // Depth testing needs both the render state and a bound surface. Writing is set only inside
    // this branch, so turning Z off also turns depth writes off.
    if (rs[D3DRS_ZENABLE] != D3DZB_FALSE && depthStencil_) {
        ps.depth = depthStencil_.Get();
        ps.depthTest = true;
        ps.depthWrite = rs[D3DRS_ZWRITEENABLE] != 0;
        ps.depthFunc = rs[D3DRS_ZFUNC];
    }
    ps.blend = rs[D3DRS_ALPHABLENDENABLE] != 0;
    ps.srcBlend = rs[D3DRS_SRCBLEND];
    ps.destBlend = rs[D3DRS_DESTBLEND];
    ps.blendOp = rs[D3DRS_BLENDOP];
    ps.colorWriteMask = rs[D3DRS_COLORWRITEENABLE] & 0xF;
    ps.clipX0 = int(viewport_.X);
    ps.clipY0 = int(viewport_.Y);
    // The viewport is cut to the target: X 600 and width 100 on a target 640 wide end at 640.
    ps.clipX1 = int(std::min(viewport_.X + viewport_.Width, ps.target->Width()));
    ps.clipY1 = int(std::min(viewport_.Y + viewport_.Height, ps.target->Height()));
    // The depth surface may be smaller than the target, and rows and columns outside it must not
    // be reached.
    if (ps.depth != nullptr) {
        ps.clipX1 = std::min(ps.clipX1, int(ps.depth->Width()));
        ps.clipY1 = std::min(ps.clipY1, int(ps.depth->Height()));
    }
    AlphaTable& table = alphaTable_;
    // The table depends on these three settings alone, so it is refilled only when one of them
    // differs from the last fill.
    if (!table.built || table.test != ps.alphaTest || table.func != ps.alphaFunc ||
        table.ref != ps.alphaRef) {
        for (int a = 0; a < 256; ++a) {
            // With the test off every entry is 1, so a lookup gives the right answer without
            // asking whether the test is on.
            table.pass[a] = ps.alphaTest ? AlphaPasses(ps.alphaFunc, DWORD(a), ps.alphaRef) : 1;
        }
        table.built = true;
        table.test = ps.alphaTest;
        table.func = ps.alphaFunc;
        table.ref = ps.alphaRef;
    }
    ps.alphaPass = table.pass;
    // Must come after the fields above are filled, as it reads stages, blending, fog, depth and
    // the write mask.
    ChooseFastPath(ps);
    return ps;
}

// Shared by the four public draw calls. vertexLimit is the number of vertices reachable from
// vertexBase. start applies only to draws without indices, baseVertex only to those with them.
// Everything is checked before the first pixel is drawn, so a refused call leaves the target as it
// was.
HRESULT Device::Draw(D3DPRIMITIVETYPE type, UINT primitiveCount, const std::uint8_t* vertexBase,
                     UINT vertexLimit, UINT stride, UINT start, const void* indices, UINT indexSize,
                     UINT baseVertex) {
    if (primitiveCount > Profile().caps.MaxPrimitiveCount) return D3DERR_INVALIDCALL;
    const UINT count = VertexCount(type, primitiveCount);
    // No known type gives 0 vertices for a small nonzero primitive count, so this catches unknown
    // types.
    if (count == 0 && primitiveCount != 0) return D3DERR_INVALIDCALL;
    // Pre-transformed positions (FvfLayoutOf's `pretransformed`, without the whole layout).
    if (IsShaderHandle(vertexShader_) || (vertexShader_ & D3DFVF_POSITION_MASK) != D3DFVF_XYZRHW) {
        return DrawTransformed(type, count, vertexBase, vertexLimit, stride, start, indices,
                               indexSize, baseVertex);
    }
    // Here vertexShader_ is known to be a vertex format and not a shader handle.
    const VertexLayout layout = LayoutOf(vertexShader_);
    if (!layout.valid || stride < layout.size || vertexBase == nullptr) return D3DERR_INVALIDCALL;
    if (primitiveCount == 0) return D3D_OK;

    // Vertices in order: the last one must be there, then all are.
    if (indices == nullptr) {
        // Added in 64 bits: start 0xFFFFFFFF with 3 vertices would wrap to 2 in 32 bits and pass.
        if (std::uint64_t(start) + count > vertexLimit) return D3DERR_INVALIDCALL;
        // Tested after the arguments, so a bad call still fails on a lost device while a good one
        // succeeds without drawing.
        if (condition_ != Condition::Operational) return D3D_OK; // a lost device draws nothing
        // The member vector is kept between draws to reuse its memory. It may hold an earlier
        // draw's vertices, which is why Fetch must set every field it is responsible for.
        screenVertices_.resize(count);
        const std::uint8_t* p = vertexBase + std::size_t(start) * stride;
        for (UINT i = 0; i < count; ++i, p += stride)
            Fetch(p, layout, screenVertices_[i]);
        Rasterize(type, screenVertices_.data(), count);
        return D3D_OK;
    }
    // Vertex numbers, checked against the vertices there are before anything is drawn.
    std::vector<UINT>& numbers = vertexNumbers_;
    numbers.resize(count);
    for (UINT i = 0; i < count; ++i) {
        // 64 bits, so that a large base vertex plus an index cannot wrap round to a small,
        // valid-looking number.
        std::uint64_t n;
        if (indexSize == 2) {
            std::uint16_t v;
            // Index data from a user pointer may be unaligned, hence memcpy here too.
            std::memcpy(&v, static_cast<const std::uint8_t*>(indices) + std::size_t(i) * 2, 2);
            n = std::uint64_t(baseVertex) + v;
        } else {
            std::uint32_t v;
            std::memcpy(&v, static_cast<const std::uint8_t*>(indices) + std::size_t(i) * 4, 4);
            n = std::uint64_t(baseVertex) + v;
        }
        if (n >= vertexLimit) return D3DERR_INVALIDCALL;
        // The cast loses nothing, since n is below vertexLimit, itself a UINT.
        numbers[i] = UINT(n);
    }
    if (condition_ != Condition::Operational) return D3D_OK; // a lost device draws nothing

    screenVertices_.resize(count);
    // A vertex used by several primitives is fetched once for each use, so the rasterizer receives
    // a plain run of count vertices and never sees indices.
    for (UINT i = 0; i < count; ++i) {
        Fetch(vertexBase + std::size_t(numbers[i]) * stride, layout, screenVertices_[i]);
    }
    Rasterize(type, screenVertices_.data(), count);
    return D3D_OK;
}

// Either queues the draw or rasterizes it at once over all rows, depending on whether there is a
// queue. Both paths get the same state and serial.
void Device::Rasterize(D3DPRIMITIVETYPE type, const ScreenVertex* vertices, std::size_t count) {
    // Called first because it may finish queued drawing and rebuild the state; builtSerial_
    // matches the returned state only afterwards.
    const PipelineState& state = CurrentPipelineState();
    if (queue_ != nullptr) {
        // Slot 0 is the target, slot 1 the depth surface, and stage s has slot s + 2. Slots
        // without a resource stay null, and textures beyond the last active stage are not listed.
        std::array<Resource*, kMaxStages + 2> used{};
        used[0] = &state.target->Counts();
        if (state.depth != nullptr) used[1] = &state.depth->Counts();
        for (int s = 0; s < state.stageCount; ++s) {
            if (Texture* texture = textures_[std::size_t(s)].Get())
                used[std::size_t(s) + 2] = texture;
        }
        queue_->AddDraw(state, builtSerial_, used.data(), int(used.size()), type, vertices, count);
    } else {
        raster_.Begin(state, 0, Rasterizer::kAllRows, builtSerial_);
        RasterizePrimitives(raster_, type, vertices, count);
    }
    renderTarget_.Get()->MarkChanged();
}

const PipelineState& Device::CurrentPipelineState() {
    // Looks at every bound texture, including those on stages that turn out to be disabled.
    bool stale = false;
    for (const Binding<Texture>& texture : textures_)
        stale = stale || (texture && texture.Get()->Level().SampleStale());
    if (stale) {
        // The sampling copy is made again in place: the draws queued before that read the
        // old one first.
        FinishDrawing();
        StateChanged();
    }
    // The reference returned is to a member that the next rebuild overwrites, so it must not be
    // kept across state changes.
    if (builtSerial_ != stateSerial_) {
        builtState_ = BuildPipelineState(vertexShader_);
        builtSerial_ = stateSerial_;
    }
    return builtState_;
}

HRESULT Device::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) {
    const auto guard = Guard();
    HRESULT result = D3DERR_INVALIDCALL;
    if (VertexBuffer* buffer = stream_.Get(); buffer != nullptr && streamStride_ != 0) {
        // The limit counts whole vertices only: 100 bytes at stride 32 give 3. The zero-stride
        // test above also guards this division.
        result = Draw(type, primitiveCount, buffer->Data(), buffer->Length() / streamStride_,
                      streamStride_, startVertex, nullptr, 0, 0);
    }
    if (Recording()) {
        // The bytes of the vertices the draw reads, as far as the stream holds them.
        const std::uint8_t* data = nullptr;
        std::size_t bytes = 0;
        if (VertexBuffer* buffer = stream_.Get(); buffer != nullptr && streamStride_ != 0) {
            const std::uint64_t begin = std::uint64_t(startVertex) * streamStride_;
            const std::uint64_t wanted =
                std::uint64_t(VertexCount(type, primitiveCount)) * streamStride_;
            // A start past the end records no bytes, and the test keeps the subtraction below from
            // wrapping. With 100 bytes, stride 32 and start 2, one triangle wants 96 bytes but
            // only the remaining 36 are recorded.
            if (begin < buffer->Length()) {
                data = buffer->Data() + begin;
                bytes = std::size_t(std::min<std::uint64_t>(wanted, buffer->Length() - begin));
            }
        }
        RecordDraw("DrawPrimitive", {type, startVertex, primitiveCount}, result, data, bytes,
                   nullptr, 0);
    }
    return result;
}

HRESULT Device::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertexCount,
                                     UINT startIndex, UINT primitiveCount) {
    const auto guard = Guard();
    HRESULT result = D3DERR_INVALIDCALL;
    VertexBuffer* buffer = stream_.Get();
    IndexBuffer* index = indices_.Get();
    if (buffer != nullptr && index != nullptr && streamStride_ != 0) {
        const UINT size = index->Format() == D3DFMT_INDEX32 ? 4 : 2;
        // In bytes, like the buffer's length: 2 listed triangles from index 6 with 16-bit indices
        // need (6 + 6) * 2 = 24.
        const std::uint64_t needed =
            (std::uint64_t(startIndex) + VertexCount(type, primitiveCount)) * size;
        if (needed <= index->Length()) {
            // The start index is already in the pointer, so start is 0. minIndex and vertexCount
            // are only recorded; the range check in Draw uses the real buffer size.
            result = Draw(type, primitiveCount, buffer->Data(), buffer->Length() / streamStride_,
                          streamStride_, 0, index->Data() + std::size_t(startIndex) * size, size,
                          baseVertexIndex_);
        }
    }
    return Record("DrawIndexedPrimitive", {type, minIndex, vertexCount, startIndex, primitiveCount},
                  result);
}

HRESULT Device::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertexData,
                                UINT stride) {
    const auto guard = Guard();
    const UINT count = VertexCount(type, primitiveCount);
    // The limit equals the number of vertices the draw needs, as the caller gives only a pointer
    // and no length.
    const HRESULT result = Draw(type, primitiveCount, static_cast<const std::uint8_t*>(vertexData),
                                count, stride, 0, nullptr, 0, 0);
    // As in Direct3D 8, drawing from user pointers leaves no stream bound.
    stream_.Reset(nullptr);
    streamStride_ = 0;
    if (Recording()) {
        RecordDraw("DrawPrimitiveUP", {type, primitiveCount, Given(vertexData), stride}, result,
                   vertexData, vertexData != nullptr ? std::size_t(count) * stride : 0, nullptr, 0);
    }
    return result;
}

HRESULT Device::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertexCount,
                                       UINT primitiveCount, const void* indexData,
                                       D3DFORMAT indexFormat, const void* vertexData, UINT stride) {
    const auto guard = Guard();
    const UINT size = indexFormat == D3DFMT_INDEX32 ? 4 : 2;
    HRESULT result = D3DERR_INVALIDCALL;
    if (indexData != nullptr && (indexFormat == D3DFMT_INDEX16 || indexFormat == D3DFMT_INDEX32)) {
        // Indices count from the start of the vertex data; those below minIndex or from
        // minIndex + vertexCount on lie outside what the caller gave.
        result = Draw(type, primitiveCount, static_cast<const std::uint8_t*>(vertexData),
                      minIndex + vertexCount, stride, 0, indexData, size, 0);
    }
    // The stream, the indices and the base vertex are cleared whether or not the draw succeeded,
    // so a later DrawIndexedPrimitive needs them bound again.
    stream_.Reset(nullptr);
    streamStride_ = 0;
    indices_.Reset(nullptr);
    baseVertexIndex_ = 0;
    if (Recording()) {
        // Only the stated vertex range is recorded: minIndex 10, 4 vertices and stride 24 give 96
        // bytes from byte 240 on.
        const std::size_t offset = std::size_t(minIndex) * stride;
        RecordDraw(
            "DrawIndexedPrimitiveUP",
            {type, minIndex, vertexCount, primitiveCount, Given(indexData), indexFormat,
             Given(vertexData), stride},
            result,
            vertexData != nullptr ? static_cast<const std::uint8_t*>(vertexData) + offset : nullptr,
            vertexData != nullptr ? std::size_t(vertexCount) * stride : 0, indexData,
            indexData != nullptr ? std::size_t(VertexCount(type, primitiveCount)) * size : 0);
    }
    return result;
}

} // namespace d3d8_internal
