// CGraphicLoader: one picture as a buffer of 32-bit texels (bytes blue, green, red, alpha in
// memory, the layout of D3DFMT_A8R8G8B8), from an entry of the image archive (QIX) or from an
// image file decoded by a Susie plug-in, and written from there into a locked surface of any
// 16- or 32-bit format. The texture and surface creators make one loader per picture and
// release it when done.
//
// The three loading operations return null on success, else a static 256-byte error text of
// their own that their next failure overwrites (the creators log it with "エラー : %s\n").
// Main thread only: the error texts are shared by all loaders.
#pragma once

#include <cstddef>
#include <cstdint>

#include "d3d8/d3d8.h"
#include "frame/list_base.h"
#include "frame/progress.h"
#include "susie/susie.h"
#include "win32/win32.h"

class CGraphicLoader : public CListBase {
public:
    // Links the loader at the tail of the loader list; no buffer.
    CGraphicLoader();
    // Frees the buffer.
    ~CGraphicLoader() override;

    // Ordered 4 x 4 dithers of an 8-bit channel before it is cut to 5 or 4 bits: the scale
    // keeps the sum within 255.
    virtual int Dither5(int value, int x, int y);
    virtual int Dither4(int value, int x, int y);
    // Converts width x height texels (rows from the top, no padding) from one archive texel
    // type to another into *dst, which holds width x height texels of `dstType`. Types above
    // 7 on either side write nothing.
    virtual void ConvertArchivePixels(int width, int height, int srcType, const void* src,
                                      int dstType, void** dst, ProgressCallback progress);
    // An image file through the first plug-in ("*.spi" in `pluginFolder`, tried in name
    // order) that claims it and decodes it; that plug-in stays loaded, the others are freed.
    // A null folder means the program's folder.
    virtual const char* LoadFromFile(const char* fileName, const char* pluginFolder,
                                     ProgressCallback progress);
    // The plug-in's GetPicture on the file's bytes, its bitmap checked and converted
    // (ReadBitmap); both handles it returned are freed.
    virtual const char* GetPicture(HMODULE library, const BYTE* buffer, DWORD size,
                                   ProgressCallback progress);
    // The bitmap converters by bit count. `info` is a checked header (ReadBitmap) with its
    // palette, `bits` the rows in the order the height's sign gives (bottom-up when
    // positive). They allocate the buffer and fill it top row first: 1 on success, 0 when
    // the buffer cannot be had.
    virtual int ConvertDIB1(const BITMAPINFO* info, const BYTE* bits, ProgressCallback progress);
    virtual int ConvertDIB2(const BITMAPINFO* info, const BYTE* bits, ProgressCallback progress);
    virtual int ConvertDIB4(const BITMAPINFO* info, const BYTE* bits, ProgressCallback progress);
    virtual int ConvertDIB8(const BITMAPINFO* info, const BYTE* bits, ProgressCallback progress);
    virtual int ConvertDIB16(const BITMAPINFO* info, const BYTE* bits, ProgressCallback progress);
    virtual int ConvertDIB24(const BITMAPINFO* info, const BYTE* bits, ProgressCallback progress);
    virtual int ConvertDIB32(const BITMAPINFO* info, const BYTE* bits, ProgressCallback progress);
    // The entry `entryName` (any letter case) of an archive; a relative path is taken from
    // the program's folder.
    virtual const char* LoadFromArchive(const char* archivePath, const char* entryName,
                                        ProgressCallback progress);
    // Finds the first entry called `name` (already lower case) in the archive. Returns its
    // decoded size in bytes and writes width, height and type through the pointers that are
    // not null (only then); with `data` null only the header is read, else the texels are
    // read into *data, which must hold the decoded size. 0 when the archive cannot be
    // opened, its header is wrong, no entry has the name, the entry's size is 0 or too large
    // (kMaxArchiveSide, kMaxArchiveTexels) or its type above 7, or the entry is damaged: its
    // stored bytes run past the end of the file (which also ends the search), a raw entry
    // stores fewer bytes than its texels, or (with `data`) a packed stream ends before them.
    virtual int ReadArchiveEntry(const char* archivePath, const char* name, int* width, int* height,
                                 void** data, int* type, ProgressCallback progress);
    // Bytes of width x height texels of the type; 0 for a type above 7 or a size beyond the
    // limits.
    virtual int GetArchiveDataSize(int width, int height, int type);
    virtual int IsArchiveCompressed(int type); // 1 for the LZSS-packed types 4 to 7
    // The buffer and its pitch in bytes; null pointers are skipped.
    virtual void GetBuffer(void** bits, int* pitch);
    virtual void GetSize(int* width, int* height);
    // Writes the buffer's width x height texels into a locked surface of `format`
    // (pitch in bytes): 1, or 0 for a format it cannot write or null bits.
    virtual int CopyToSurface(void* bits, int pitch, D3DFORMAT format, ProgressCallback progress);

    // The bitmap reader behind GetPicture: `info` (infoSize bytes) must hold a
    // BITMAPINFOHEADER and the palette its bit count and biClrUsed call for, `bits`
    // (bitsSize bytes) every row of the picture. Null on success, else GetPicture's error
    // text. Either row order (a negative height is top-down), sizes up to
    // kMaxPictureSide a side and kMaxPictureTexels in all.
    const char* ReadBitmap(const void* info, std::size_t infoSize, const void* bits,
                           std::size_t bitsSize, ProgressCallback progress);

    // Limits of what a loader takes from outside: archive entries and plug-in pictures.
    static constexpr int kMaxArchiveSide = 16384;
    static constexpr int kMaxArchiveTexels = 64 * 1024 * 1024; // at most 1 GB decoded
    static constexpr int kMaxPictureSide = 16384;
    static constexpr int kMaxPictureTexels = 32 * 1024 * 1024;

private:
    // Copies `text` into one of the operations' static 256-byte texts and returns it.
    static const char* SetErrorText(char (&buffer)[256], const char* text);
    // One plug-in's turn in LoadFromFile: true when it claimed the file and decoded it; a
    // failure's text becomes LoadFromFile's current text.
    bool TryPlugin(HMODULE plugin, const char* fileName, const BYTE* contents, DWORD size,
                   ProgressCallback progress);
    // A converter's frame: the buffer (width rounded up to `bufferMultiple`), then
    // readTexel(row, x, texel) for every texel of every row, top row first.
    template <class ReadTexel>
    int ConvertRows(const BITMAPINFO* info, const BYTE* bits, ProgressCallback progress,
                    int bufferMultiple, ReadTexel readTexel);
    // Frees the buffer and clears the size.
    void FreeBuffer();
    // A zeroed buffer of bufferWidth x height texels (pitch bufferWidth x 4) for a picture of
    // width x height: 1, or 0 with no buffer.
    int AllocateBuffer(int width, int height, int bufferWidth);

    std::uint8_t* buffer_ = nullptr; // whole pages from VirtualAlloc
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::int32_t pitch_ = 0;
};

// A new loader (the caller releases it).
CGraphicLoader* CreateGraphicLoader();

// The loader list: InitializeGraphicLoader clears it (1), DestroyGraphicLoader releases
// every loader in it. The program's module order calls neither: creators release their own.
int InitializeGraphicLoader();
void DestroyGraphicLoader();
CObjectList* GetGraphicLoaderList();
