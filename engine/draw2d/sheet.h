// CSheet, one image larger than a texture may be, drawn as tiles of 256 x 256 texels, and
// the sheet module that lists every sheet.
//
// A sheet loads its image into a CSurface, cuts it into a grid of 256-pixel tiles (columns
// = width / 256 + 1, rows = height / 256 + 1, so an image whose side is a multiple of 256
// has a last column or row of size 0), copies each tile into a 256 x 256 texture of its own
// and draws every tile as a quad, clipped to the sheet's clipping rectangle or else the
// viewport, placed, turned and scaled as a whole. The grid holds at most 16 x 16 tiles: an
// image wider or taller than 4096 pixels shows its first 4096. Vertices follow the 2D
// convention: z = priority / 65536, rhw 1, the texel offset inside every tile edge, the
// screen offset added by the placing draws. Main thread only: the clipping scratch area is
// shared by all sheets.
#pragma once

#include <array>
#include <cstdint>

#include "d3d8/d3d8.h"
#include "frame/list_base.h"
#include "frame/module_steps.h"
#include "graphics/sprite_vertex.h"

class CSurface;
class CTexture;

inline constexpr int kSheetTileSize = 256;
inline constexpr int kSheetMaxTiles = 16; // per row and per column

struct SheetTile {
    int x = 0; // the tile's top-left pixel in the image
    int y = 0;
    int width = 0; // at most kSheetTileSize
    int height = 0;
    CTexture* texture = nullptr;
    SpriteVertex vertex[4]{}; // top-left, top-right, bottom-right, bottom-left
};

class CSheet : public CListBase {
public:
    // Links the sheet at the head of the sheet list and logs its creation line; a sheet of
    // no tiles. The creators do the rest.
    CSheet();
    // Releases the surface and every tile texture, then logs.
    ~CSheet() override;

    // Every tile's quad at (x, y) in the colour: z = priority / 65536, rhw 1.
    virtual void BuildVertices(int x, int y, float priority, DWORD colour);
    // Draws the tiles' quads as they stand, clipped, in blend mode `blend` (Sub through the
    // effect pass); stages 1-3 are switched off. A tile without a valid texture is skipped.
    virtual void Draw(int blend);
    // Build, move every vertex, draw. DrawAt adds the screen offset.
    virtual void DrawAt(int x, int y, float priority, DWORD colour, int blend);
    // Turned by `angle` (65536 a turn, clockwise on the screen) about (x + centreX,
    // y + centreY).
    virtual void DrawRotate(int x, int y, float priority, int angle, int centreX, int centreY,
                            DWORD colour, int blend);
    // Scaled about the image's centre (x + width / 2, y + height / 2, integer halves).
    virtual void DrawScale(int x, int y, float priority, float scale, DWORD colour, int blend);
    // Turned, then scaled, about (x + centreX, y + centreY).
    virtual void DrawRotateScale(int x, int y, float priority, int angle, float scale, int centreX,
                                 int centreY, DWORD colour, int blend);
    // With a rectangle: clipping to it (edges included). Null: the viewport again.
    virtual void SetClipRect(const RECT* rect);

    int GetColumns() const { return columns_; }
    int GetRows() const { return rows_; }
    int GetImageWidth() const { return imageWidth_; }
    int GetImageHeight() const { return imageHeight_; }
    // The tile at (column, row), or null outside the grid.
    const SheetTile* GetTile(int column, int row) const;

private:
    friend struct SheetLoading;

    // Every vertex of every tile through `move`.
    template <typename Move> void MoveVertices(Move move);

    CSurface* surface_ = nullptr; // held until release
    std::array<std::array<SheetTile, kSheetMaxTiles>, kSheetMaxTiles> tiles_{};
    int columns_ = 0;
    int rows_ = 0;
    int imageWidth_ = 0;
    int imageHeight_ = 0;
    int clip_ = 0;
    RECT clipRect_{};
};

// A sheet of an image file (the colour key, ARGB or 0 for none, made transparent black), an
// entry of the image archive, or an image file through the plug-ins of `pluginFolder`
// (null: the program's folder). `alpha` chooses the alpha formats for the surface and the
// tiles. Each logs the surface, every tile and the memory used. A sheet whose image could
// not be loaded has no tiles and draws nothing.
CSheet* CreateSheetFromFile(const char* file, DWORD colourKey, int alpha);
CSheet* CreateSheetFromArchive(const char* archive, const char* entry, int alpha);
CSheet* CreateSheetFromImageFile(const char* file, const char* pluginFolder, int alpha);

CObjectList* GetSheetList();
int InitializeSheet(); // clears the list; returns 1
void DestroySheet();   // logs its banner and releases every sheet

inline constexpr ModuleSteps kSheetModule = {
    .name = "sheet", .start = &InitializeSheet, .stop = &DestroySheet};
