// CFontBuffer, the set of characters a font sheet is built for: a growing run of Shift-JIS
// text in whole pages, always followed by a zero byte. It lives in the font-sheet module's
// list beside the CFontSprite objects (DestroyFontSprite releases both). Main thread only.
#pragma once

#include <cstdint>

#include "frame/list_base.h"
#include "frame/progress.h"

class CFontBuffer : public CListBase {
public:
    // Links the buffer at the end of the font-sheet list and logs its creation line; empty.
    CFontBuffer();
    ~CFontBuffer() override; // frees the text and logs

    // Byte i of the text, or null when i is not below the length (negative i included).
    virtual const char* GetAt(int i);
    virtual int GetLength();
    // Drops "/* ... */" and "// ... \n" comments (double-byte characters skipped whole),
    // then keeps each character once, in the order of its first appearance.
    virtual void Normalize();
    // Adds `length` bytes of `text` (null: that many zero bytes). A negative length, or
    // memory that cannot be had, adds nothing and keeps the text.
    virtual CFontBuffer* Append(const char* text, int length);
    // The presets: hiragana, katakana and half-width katakana (386 bytes); full-width and
    // ASCII letters (156); full-width and ASCII digits and the kanji numerals (50); every
    // character of JIS X 0208 from 0x814F to 0xEA9E (6858 characters, 13716 bytes).
    virtual CFontBuffer* AddKana();
    virtual CFontBuffer* AddAlphabet();
    virtual CFontBuffer* AddNumber();
    virtual CFontBuffer* AddAllJIS();

private:
    char* text_ = nullptr; // whole pages, or null while empty
    std::int32_t length_ = 0;
};

// A buffer holding the text (null: an empty buffer); `progress` is not called.
CFontBuffer* CreateFontBufferFromString(const char* text, ProgressCallback progress);
// A buffer holding a text file's contents up to its first zero byte, read in text mode
// (CR LF becomes LF) from a path relative to the program's folder; an empty buffer when the
// file cannot be read. `progress` is called with 0 before and after the read.
CFontBuffer* CreateFontBufferFromFile(const char* file, ProgressCallback progress);

// The presets' texts (zero-terminated) and lengths in bytes.
const char* GetKanaPreset();
const char* GetAlphabetPreset();
const char* GetNumberPreset();
const char* GetAllJisPreset();
int GetKanaPresetLength();     // 386
int GetAlphabetPresetLength(); // 156
int GetNumberPresetLength();   // 50
int GetAllJisPresetLength();   // 13716
