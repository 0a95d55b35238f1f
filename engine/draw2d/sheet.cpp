// The sheet module and CSheet: loading and cutting the image, and drawing the tiles.

#include "draw2d/sheet.h"

#include <algorithm>

#include "frame/app_settings.h"
#include "frame/log.h"
#include "frame/math_table.h"
#include "frame/message_loop.h"
#include "frame/module_list.h"
#include "graphics/device.h"
#include "graphics/effect_blend.h"
#include "graphics/polygon_clip.h"
#include "graphics/surface.h"
#include "graphics/texture.h"

namespace {

// Draw does not hand mode 3 to SetBlendType: it draws with mode 2 between SetupEffectBlend and
// FinishEffectBlend.
constexpr int kSubBlend = 3;
constexpr int kAddBlend = 2;
// Four coordinate sets, because Draw passes whole SpriteVertex structs with sizeof(SpriteVertex)
// as the stride. Format and stride must change together.
constexpr DWORD kSheetVertexFormat = SpriteVertexFormat(4);
// Brings priorities 0-65535 into a depth from 0 to just under 1, for example 32768 to 0.5.
constexpr float kPriorityScale = 1.0f / 65536.0f;

struct SheetModuleState {
    CModuleList list{"\n============================================== Destroy Sheet\n"};
    // ClipPolygonToRect's output, shared by every sheet.
    SpriteVertex clipScratch[kClipMaxTriangles * 3];
    // The viewport, read at each Draw: the clipping of sheets without a rectangle.
    RECT defaultClip{};
};

SheetModuleState state;

// Keeps the low 32 bits for the %08X log fields. In a 64-bit build the upper half is lost, so the
// result is a label for matching log lines and not an address to convert back.
std::uint32_t AddressBits(const void* p) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p));
}

// Tiles along a side of `pixels`: one per whole 256 and one for the rest (of size 0 on a
// multiple of 256), at most kSheetMaxTiles.
int TilesAlong(int pixels) {
    // 300 pixels give 300 / 256 + 1 = 2 tiles, 256 also give 2, 0 gives 1, and 5000 give 20, cut
    // to 16.
    return std::min(std::max(pixels, 0) / kSheetTileSize + 1, kSheetMaxTiles);
}

} // namespace

// The creators' shared steps around the surface each of them loads.
struct SheetLoading {
    // The sheet and its first log lines, with the program's folder as the current one.
    static CSheet* Begin() {
        auto* sheet = new CSheet;
        // The current directory belongs to the whole process and is not put back afterwards. It
        // has to be set before the creators load, since a relative file name is looked up from it.
        SetCurrentDirectoryToExe();
        // Finish closes this brace, so every Begin needs its Finish or the log block stays open.
        Log("{\n\t");
        return sheet;
    }

    // Cuts the surface into the tiles and logs them.
    static CSheet* Finish(CSheet* sheet, CSurface* surface, int alpha) {
        // The sheet takes over the creator's reference, even to a surface that is not valid, and
        // the destructor gives it back.
        sheet->surface_ = surface;
        // A failed load leaves zero rows and columns, so the loops below do not run. The caller
        // still gets a sheet, not null, and has to release it like any other.
        const bool loaded = surface != nullptr && surface->IsValid() != 0;
        sheet->imageWidth_ = loaded ? surface->GetWidth() : 0;
        sheet->imageHeight_ = loaded ? surface->GetHeight() : 0;
        sheet->columns_ = loaded ? TilesAlong(sheet->imageWidth_) : 0;
        sheet->rows_ = loaded ? TilesAlong(sheet->imageHeight_) : 0;
        Log("} Create Sheet Data {\n");
        std::int64_t bytes = 0;
        int number = 0;
        for (int r = 0; r < sheet->rows_; ++r) {
            for (int c = 0; c < sheet->columns_; ++c) {
                SheetTile& tile = sheet->tiles_[r][c];
                Log("\t");
                // Edge tiles get a full 256 x 256 texture too. The image covers only part of it,
                // and BuildVertices limits the coordinates to that part.
                tile.texture = CreateTexture(kSheetTileSize, kSheetTileSize, alpha, nullptr);
                bytes += tile.texture->GetMemorySize();
                tile.x = c * kSheetTileSize;
                tile.y = r * kSheetTileSize;
                // An image 300 wide has a second tile at x 256 with width 44; one 512 wide has a
                // third at x 512 with width 0. The tile count keeps x from passing the image
                // width, so the size does not go negative.
                tile.width = std::min(sheet->imageWidth_ - tile.x, kSheetTileSize);
                tile.height = std::min(sheet->imageHeight_ - tile.y, kSheetTileSize);
                // The copy uploads the tile (Update) itself.
                tile.texture->CopyFromSurface(0, 0, tile.x, tile.y, tile.x + tile.width,
                                              tile.y + tile.height, surface);
                // The second pair is the tile's size, not its far corner. Numbers run along each
                // row, then down.
                Log("\tSheetNo.%02d : (%d, %d) - (%d, %d)\n", number++, tile.x, tile.y, tile.width,
                    tile.height);
            }
        }
        // sizeof(CSheet) includes the whole 16 x 16 grid, which lies inside the object however few
        // tiles are used. The surface's own memory is not in the sum.
        Log("} %d KBytesUse / Complete!\n",
            static_cast<int>((bytes + std::int64_t(sizeof(CSheet))) / 1024));
        return sheet;
    }
};

CSheet::CSheet() {
    state.list.GetList()->InsertTop(this);
    // No line break here: Begin and the loaders continue this log line.
    Log("○ CreateSheet / ID [0x%08X] / ", AddressBits(this));
}

CSheet::~CSheet() {
    if (surface_ != nullptr) surface_->Release();
    surface_ = nullptr;
    // Finish gives textures only to tiles inside rows_ and columns_, so the rest of the grid needs
    // no visit.
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < columns_; ++c) {
            if (tiles_[r][c].texture != nullptr) tiles_[r][c].texture->Release();
            tiles_[r][c].texture = nullptr;
        }
    }
    Log("● ReleaseSheet / ID [0x%08X]\n", AddressBits(this));
}

// Begin runs before the load so that its folder change applies to `file` and the loader's log
// output lands inside the open brace.
CSheet* CreateSheetFromFile(const char* file, DWORD colourKey, int alpha) {
    CSheet* sheet = SheetLoading::Begin();
    CSurface* surface = CreateSurfaceFromFile(
        file, alpha != 0 ? kSurfaceAlphaFormat : kSurfaceNormalFormat, colourKey, nullptr);
    return SheetLoading::Finish(sheet, surface, alpha);
}

// This form takes no colour key, so transparency has to come from the archive entry itself.
CSheet* CreateSheetFromArchive(const char* archive, const char* entry, int alpha) {
    CSheet* sheet = SheetLoading::Begin();
    CSurface* surface = CreateSurfaceFromArchive(
        archive, entry, alpha != 0 ? kSurfaceAlphaFormat : kSurfaceNormalFormat, nullptr);
    return SheetLoading::Finish(sheet, surface, alpha);
}

CSheet* CreateSheetFromImageFile(const char* file, const char* pluginFolder, int alpha) {
    CSheet* sheet = SheetLoading::Begin();
    CSurface* surface = CreateSurfaceFromImageFile(
        file, pluginFolder, alpha != 0 ? kSurfaceAlphaFormat : kSurfaceNormalFormat, nullptr);
    return SheetLoading::Finish(sheet, surface, alpha);
}

// The arguments are column first while the grid is stored row first. The pointer lives as long as
// the sheet, but the vertices behind it are rewritten by each BuildVertices.
const SheetTile* CSheet::GetTile(int column, int row) const {
    if (column < 0 || column >= columns_ || row < 0 || row >= rows_) return nullptr;
    return &tiles_[row][column];
}

// Starts again from the tile positions in the image at each call, so the moves of an earlier draw
// do not add up. The screen offset is left out for the placing draws to add last.
void CSheet::BuildVertices(int x, int y, float priority, DWORD colour) {
    const float t = GetTexelOffset();
    const float z = priority * kPriorityScale;
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < columns_; ++c) {
            SheetTile& tile = tiles_[r][c];
            // Without a texture the coordinates all become 0. The positions are still built, and
            // Draw skips the tile.
            const float iw = tile.texture != nullptr ? tile.texture->GetInvWidth() : 0.0f;
            const float ih = tile.texture != nullptr ? tile.texture->GetInvHeight() : 0.0f;
            const float left = float(x + tile.x);
            const float top = float(y + tile.y);
            const float right = left + float(tile.width);
            const float bottom = top + float(tile.height);
            const float uL = t * iw, vT = t * ih;
            // Measured from the tile's used width, not the texture's. With t 0.5, iw 1 / 256 and a
            // tile 44 wide, u runs from 0.5 / 256 to 43.5 / 256, so the unused part of the texture
            // stays out of the picture.
            const float uR = (float(tile.width) - t) * iw, vB = (float(tile.height) - t) * ih;
            const float xs[4] = {left, right, right, left};
            const float ys[4] = {top, top, bottom, bottom};
            const float us[4] = {uL, uR, uR, uL};
            const float vs[4] = {vT, vT, vB, vB};
            for (int i = 0; i < 4; ++i) {
                // Also zeroes coordinate sets 1-3, which the four-stage format carries although
                // only set 0 is filled.
                tile.vertex[i] = SpriteVertex{};
                tile.vertex[i].x = xs[i];
                tile.vertex[i].y = ys[i];
                tile.vertex[i].z = z;
                tile.vertex[i].rhw = 1.0f;
                tile.vertex[i].colour = colour;
                tile.vertex[i].tex[0] = SpriteTexCoord{us[i], vs[i]};
            }
        }
    }
}

void CSheet::Draw(int blend) {
    IDirect3DDevice8* device = GetDevice();
    if (device == nullptr) return;
    GetViewportRect(&state.defaultClip);
    // The tiles use stage 0 alone. A higher stage left on by earlier drawing would mix its texture
    // into them.
    for (DWORD stage = 1; stage < 4; ++stage) {
        SetTextureStageState(stage, D3DTSS_COLOROP, D3DTOP_DISABLE);
        SetTextureStageState(stage, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    }
    const bool sub = blend == kSubBlend;
    // The early return lies above this line, and the loop leaves tiles with continue only, so each
    // setup reaches FinishEffectBlend.
    if (sub) SetupEffectBlend(kSubBlend);
    device->SetVertexShader(kSheetVertexFormat);
    SetBlendType(sub ? kAddBlend : blend);
    const RECT* clip = clip_ != 0 ? &clipRect_ : &state.defaultClip;
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < columns_; ++c) {
            const SheetTile& tile = tiles_[r][c];
            // A tile whose texture failed would draw as a white quad.
            if (tile.texture == nullptr || tile.texture->IsValid() == 0) continue;
            ::SetTexture(tile.texture, 0);
            // Four corners go in as one outline and n triangles come out, 3n vertices. They must
            // be drawn before the next tile overwrites the scratch area.
            const int n = ClipPolygonToRect(tile.vertex, state.clipScratch, clip, 4);
            if (n == 0) continue;
            // Direct3D 8 unsets stream 0 after this call, so whatever draws from a vertex buffer
            // next must set its stream again, as CSprite::Render does.
            device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<UINT>(n), state.clipScratch,
                                    sizeof(SpriteVertex));
            AddPrimitiveCount(static_cast<std::uint32_t>(n));
        }
    }
    if (sub) FinishEffectBlend();
}

// Changes the built vertices in place, so it must follow BuildVertices; a second pass without a
// rebuild would move them twice.
template <typename Move> void CSheet::MoveVertices(Move move) {
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < columns_; ++c) {
            for (SpriteVertex& vertex : tiles_[r][c].vertex) {
                move(vertex);
            }
        }
    }
}

void CSheet::DrawAt(int x, int y, float priority, DWORD colour, int blend) {
    BuildVertices(x, y, priority, colour);
    const float o = GetScreenOffset();
    MoveVertices([o](SpriteVertex& v) {
        v.x += o;
        v.y += o;
    });
    Draw(blend);
}

void CSheet::DrawRotate(int x, int y, float priority, int angle, int centreX, int centreY,
                        DWORD colour, int blend) {
    DrawRotateScale(x, y, priority, angle, 1.0f, centreX, centreY, colour, blend);
}

void CSheet::DrawScale(int x, int y, float priority, float scale, DWORD colour, int blend) {
    BuildVertices(x, y, priority, colour);
    const float o = GetScreenOffset();
    // The halves are whole pixels: an image 301 wide turns 150 into its centre offset.
    const float cx = float(x + imageWidth_ / 2);
    const float cy = float(y + imageHeight_ / 2);
    MoveVertices([=](SpriteVertex& v) {
        // At x 10, width 100 and scale 2, cx is 60, so the left edge goes to -40 and the right
        // edge to 160. The offset comes after the scaling so that it is not scaled too.
        v.x = cx + (v.x - cx) * scale + o;
        v.y = cy + (v.y - cy) * scale + o;
    });
    Draw(blend);
}

void CSheet::DrawRotateScale(int x, int y, float priority, int angle, float scale, int centreX,
                             int centreY, DWORD colour, int blend) {
    BuildVertices(x, y, priority, colour);
    const float o = GetScreenOffset();
    const float cx = float(x + centreX);
    const float cy = float(y + centreY);
    // Neighbouring tiles hold equal corner positions and each goes through the same formula, so
    // the seams stay closed at any angle and scale.
    MoveVertices([=](SpriteVertex& v) {
        float rx = v.x - cx;
        float ry = v.y - cy;
        // Rotates about the origin, which is why the centre is taken off first and added back
        // below.
        RotatePointFloat(&rx, &ry, angle);
        v.x = cx + rx * scale + o;
        v.y = cy + ry * scale + o;
    });
    Draw(blend);
}

void CSheet::SetClipRect(const RECT* rect) {
    if (rect != nullptr) {
        // The rectangle is copied, so the caller's may go away. It holds for all later draws until
        // the next call.
        clipRect_ = *rect;
        clip_ = 1;
    } else {
        clipRect_ = {};
        clip_ = 0;
    }
}

// ---------------------------------------------------------------------------------------
// The module.

CObjectList* GetSheetList() {
    return state.list.GetList();
}

int InitializeSheet() {
    return state.list.Initialize();
}

void DestroySheet() {
    state.list.Destroy();
}
