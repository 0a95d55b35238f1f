// The character-set presets of CFontBuffer. The kana, letters and digits are Shift-JIS
// literals; the JIS X 0208 set is generated from the standard's rows and cells.

#include <array>
#include <cstdint>

#include "draw2d/font_buffer.h"

namespace {

// The engine's literals are CP932 bytes (in the clang fuzz build they stay UTF-8).
constexpr bool kCp932Literals = sizeof("あ") == 3;

constexpr char kKana[] = "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもや"
                         "ゆよらりるれろわゐゑをん"
                         "がぎぐげござじずぜぞだぢづでどばびぶべぼぱぴぷぺぽぁぃぅぇぉゃゅょっ"
                         "アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤ"
                         "ユヨラリルレロワヰヱヲン"
                         "ガギグゲゴザジズゼゾダヂヅデドバビブベボパピプペポヴァィゥェォャュョッ"
                         "ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜｦﾝｧｨｩｪｫｬｭｮﾞﾟ";
static_assert(!kCp932Literals || sizeof(kKana) - 1 == 386);

constexpr char kAlphabet[] = "ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚＡＢＣＤＥＦＧＨ"
                             "ＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ"
                             "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
static_assert(!kCp932Literals || sizeof(kAlphabet) - 1 == 156);

constexpr char kNumber[] = "０１２３４５６７８９0123456789零一二三四五六七八九";
static_assert(!kCp932Literals || sizeof(kNumber) - 1 == 50);

// Rows firstRow-lastRow of JIS X 0208, each with the defined cells firstCell-lastCell.
struct CellRun {
    int firstRow;
    int lastRow;
    int firstCell;
    int lastCell;
};

// Rows 1-8 (row 1 without its first 15 cells: the ideographic space and the punctuation),
// the level-1 kanji of rows 16-47 and the level-2 kanji of rows 48-83.
constexpr CellRun kRuns[] = {
    {1, 1, 16, 94}, {2, 2, 1, 14},  {2, 2, 26, 33},  {2, 2, 42, 48},  {2, 2, 60, 74},
    {2, 2, 82, 89}, {2, 2, 94, 94}, {3, 3, 16, 25},  {3, 3, 33, 58},  {3, 3, 65, 90},
    {4, 4, 1, 83},  {5, 5, 1, 86},  {6, 6, 1, 24},   {6, 6, 33, 56},  {7, 7, 1, 33},
    {7, 7, 49, 81}, {8, 8, 1, 32},  {16, 46, 1, 94}, {47, 47, 1, 51}, {48, 83, 1, 94},
};

constexpr int kAllJisCharacters = 6858;

// Shift-JIS bytes of row r, cell c.
constexpr std::array<std::uint8_t, 2> ShiftJisOf(int row, int cell) {
    const int lead = (row - 1) / 2 + (row <= 62 ? 0x81 : 0xC1);
    const int trail = row % 2 == 1 ? cell + (cell <= 63 ? 0x3F : 0x40) : cell + 0x9E;
    return {static_cast<std::uint8_t>(lead), static_cast<std::uint8_t>(trail)};
}

constexpr std::array<char, 2 * kAllJisCharacters + 1> kAllJis = [] {
    std::array<char, 2 * kAllJisCharacters + 1> text{};
    int at = 0;
    for (const CellRun& run : kRuns) {
        for (int row = run.firstRow; row <= run.lastRow; ++row) {
            for (int cell = run.firstCell; cell <= run.lastCell; ++cell) {
                const auto bytes = ShiftJisOf(row, cell);
                text[at++] = static_cast<char>(bytes[0]);
                text[at++] = static_cast<char>(bytes[1]);
            }
        }
    }
    return text;
}();
static_assert(static_cast<std::uint8_t>(kAllJis[0]) == 0x81 &&
              static_cast<std::uint8_t>(kAllJis[1]) == 0x4F);
static_assert(static_cast<std::uint8_t>(kAllJis[2 * kAllJisCharacters - 2]) == 0xEA &&
              static_cast<std::uint8_t>(kAllJis[2 * kAllJisCharacters - 1]) == 0x9E);
static_assert(kAllJis[2 * kAllJisCharacters] == '\0');

} // namespace

const char* GetKanaPreset() {
    return kKana;
}
const char* GetAlphabetPreset() {
    return kAlphabet;
}
const char* GetNumberPreset() {
    return kNumber;
}
const char* GetAllJisPreset() {
    return kAllJis.data();
}
int GetKanaPresetLength() {
    return static_cast<int>(sizeof(kKana) - 1);
}
int GetAlphabetPresetLength() {
    return static_cast<int>(sizeof(kAlphabet) - 1);
}
int GetNumberPresetLength() {
    return static_cast<int>(sizeof(kNumber) - 1);
}
int GetAllJisPresetLength() {
    return 2 * kAllJisCharacters;
}
