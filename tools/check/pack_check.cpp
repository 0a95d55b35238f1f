/*
 * Reads the game's image archive and its effect and music packs, and appends a line of text to a
 * shared problem list for each fault found. CheckPackFiles drives it: one entry walk serves both
 * container formats, and its callbacks turn entries into vectors of pictures or sounds. The
 * picture rules start as a fixed list in load order, are raised by what the stage files draw, and
 * only then are held against the archive. Sounds are looked up by name and must pass the format
 * test before their samples are measured. Success means that the list has not grown.
 */
#include "check/pack_check.h"

#include "check/sound_levels.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string_view>

#include "files/whole_file.h"
#include "formats/qix.h"
#include "formats/qwx.h"
#include "formats/stage_files.h"
#include "frame/lzss.h"
#include "tables/stage_files.h"
#include "tables/stage_geometry.h"

namespace velkan::check {
namespace {

// The tile sets that have a tile sheet "mapN" and a tower sheet "tateN".
constexpr const auto& kSheetSets = tables::kTileSets;
// Tower sheets whose destroyed towers and walls leave ruins; 2, 12 and 22 also the ruined
// large building of kind 201.
constexpr std::array<int, 10> kRuinSets = {1, 2, 3, 6, 7, 11, 12, 13, 21, 22};
constexpr std::array<int, 3> kBuildingRuinSets = {2, 12, 22};
constexpr std::uint32_t kRawBgra = formats::qix::kChannels8Bit;
constexpr std::uint32_t kPackedBgra = formats::qix::kChannels8Bit + formats::qix::kPacked;
constexpr std::uint32_t kLargestSide = 8192; // no device makes a texture beyond this

// The order counts: GameImageRules builds the char_ and spl_ keys from this list, and CheckImages
// holds the archive's order against those rules.
constexpr std::array<const char*, 8> kCharacters = {"zaruk",  "melfi",  "tovan",  "gribb",
                                                    "pellow", "sanvee", "horvik", "quenby"};

template <std::size_t N> bool Contains(const std::array<int, N>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

std::string Size(std::uint32_t w, std::uint32_t h) {
    return std::to_string(w) + " x " + std::to_string(h);
}

std::string Quoted(const std::string& key) {
    return "\"" + key + "\"";
}

// Raises a rule to hold a rectangle that ends at (right, bottom), noting which draw asked.
void Need(ImageRule& rule, std::uint32_t right, std::uint32_t bottom, const std::string& why) {
    // Width and height rise on their own, so the two notes can name different draws. A rule of 160
    // x 432 asked for (192, 96) becomes 192 x 432. An equal demand changes nothing, which leaves
    // the first draw that asked as the one reported.
    if (right > rule.minWidth) {
        rule.minWidth = right;
        rule.widthFor = why;
    }
    if (bottom > rule.minHeight) {
        rule.minHeight = bottom;
        rule.heightFor = why;
    }
}

// What the entry walk needs of a container format.
template <typename Header> struct EntryLayout {
    const char* magic;
    std::size_t fileHeaderBytes;
    std::size_t entryHeaderBytes;
    // Size of the name field. A name as long as this has no closing zero, which is how ReadEntries
    // notices it.
    std::size_t nameBytes;
    // Gets the number of bytes as well, because it is asked about a file of any length before
    // anything else is read from it.
    bool (*isFileHeader)(const std::uint8_t*, std::size_t);
    Header (*decode)(const std::uint8_t*);
    std::string_view (*name)(const Header&);
    // Bytes that follow the entry header in the file, not the size after unpacking; the walk steps
    // over the data by this amount.
    std::uint32_t (*dataSize)(const Header&);
};

// The lambda captures nothing, so it converts to the plain function pointer the layout holds and
// gives the format's own size field a common name.
constexpr EntryLayout<formats::qix::EntryHeader> kQixEntries = {
    "QIX",
    formats::qix::kFileHeaderBytes,
    formats::qix::kEntryHeaderBytes,
    formats::qix::kNameBytes,
    formats::qix::IsFileHeader,
    formats::qix::DecodeEntryHeader,
    formats::qix::EntryName,
    [](const formats::qix::EntryHeader& header) { return header.storedSize; }};

constexpr EntryLayout<formats::qwx::EntryHeader> kQwxEntries = {
    "QWX",
    formats::qwx::kFileHeaderBytes,
    formats::qwx::kEntryHeaderBytes,
    formats::qwx::kNameBytes,
    formats::qwx::IsFileHeader,
    formats::qwx::DecodeEntryHeader,
    formats::qwx::EntryName,
    [](const formats::qwx::EntryHeader& header) { return header.dataSize; }};

// Reads a container whole and walks its entries: the file header, then entry headers each
// followed by the data bytes they state. take(header, data, what) gets every complete entry;
// `what` names it for reports. A wrong header, a name without its zero, an entry cut short and
// stray bytes at the end are reported here. False when the file cannot be read or its header
// is wrong.
template <typename Header, typename Take>
bool ReadEntries(const std::string& path, const EntryLayout<Header>& layout, Problems& problems,
                 Take take) {
    // Lives only as long as this call, so a callback has to copy what it wants to keep from the
    // data pointer it is given.
    std::vector<std::uint8_t> bytes;
    std::string fault;
    if (!files::ReadWholeFile(path, bytes, fault)) {
        problems.push_back(path + ": " + fault);
        return false;
    }
    if (!layout.isFileHeader(bytes.data(), bytes.size())) {
        problems.push_back(path + ": no \"" + layout.magic + "\" header");
        return false;
    }
    std::size_t at = layout.fileHeaderBytes;
    for (std::size_t index = 0; at < bytes.size(); ++index) {
        // The rest is compared with the header size instead of adding to the offset. The loop
        // condition keeps the offset below the file size, so the subtraction cannot wrap.
        if (bytes.size() - at < layout.entryHeaderBytes) {
            problems.push_back(path + ": " + std::to_string(bytes.size() - at) +
                               " stray bytes after the last entry");
            break;
        }
        const Header header = layout.decode(bytes.data() + at);
        at += layout.entryHeaderBytes;
        const std::string name(layout.name(header));
        const std::string what = path + ": entry " + std::to_string(index) + " " + Quoted(name);
        // Reported but not fatal: the size field of the entry can still be used, so the walk goes
        // on and the entry is handed over.
        if (name.size() == layout.nameBytes) {
            problems.push_back(what + ": name not terminated in " +
                               std::to_string(layout.nameBytes) + " bytes");
        }
        const std::uint32_t size = layout.dataSize(header);
        // The size comes from the file and may be anything up to 4294967295, so it must fit in
        // what is left before it is added to the offset or the data is handed on.
        if (bytes.size() - at < size) {
            problems.push_back(what + ": " + std::to_string(size) + " data bytes but only " +
                               std::to_string(bytes.size() - at) + " left in the file");
            // Without a usable size the place of the next header is unknown, so the walk ends
            // here. Entries already taken stay with the caller.
            break;
        }
        take(header, bytes.data() + at, what);
        at += size;
    }
    // Also true after stray bytes or a cut entry, and for a file with a header and no entries.
    // Callers learn of such faults from the problem list alone.
    return true;
}

} // namespace

// ---- Images ----------------------------------------------------------------------------

bool ReadImageArchive(const std::string& path, std::vector<ArchiveImage>& images,
                      Problems& problems) {
    // Runs for each complete entry. The tests go from size to type to data, because each one
    // relies on the one before it having passed.
    auto take = [&](const formats::qix::EntryHeader& header, const std::uint8_t* data,
                    const std::string& what) {
        ArchiveImage image;
        image.name = formats::qix::EntryName(header);
        image.width = header.width;
        image.height = header.height;
        image.type = header.type;
        image.storedSize = header.storedSize;
        // Sides are limited before any size is computed from them. The largest picture let through
        // is 8192 x 8192 with four bytes a texel, 268435456 bytes, which still fits the int that
        // DecodeLzss takes.
        if (image.width == 0 || image.height == 0) {
            problems.push_back(what + ": size " + Size(image.width, image.height));
        } else if (image.width > kLargestSide || image.height > kLargestSide) {
            problems.push_back(what + ": size " + Size(image.width, image.height) +
                               " beyond any texture");
        } else if (image.type != kRawBgra && image.type != kPackedBgra) {
            problems.push_back(what + ": texel type " + std::to_string(image.type) +
                               ", not 1 (raw) or 5 (packed) of four 8-bit channels");
        } else {
            const auto size = static_cast<std::size_t>(
                formats::qix::DecodedSize(image.width, image.height, image.type));
            if (image.type == kRawBgra) {
                // A raw entry must match exactly: 64 x 32 texels take 8192 bytes. The copy below
                // relies on it, since the walk has only made sure of storedSize bytes.
                if (image.storedSize != size) {
                    problems.push_back(what + ": raw entry stores " +
                                       std::to_string(image.storedSize) + " bytes, not " +
                                       std::to_string(size));
                } else {
                    image.texels.assign(data, data + size);
                    image.decoded = true;
                }
            } else {
                // Packing that gains nothing is reported, but the data is decoded all the same so
                // that later checks can look at the texels.
                if (image.storedSize >= size) {
                    problems.push_back(what + ": packed into " + std::to_string(image.storedSize) +
                                       " bytes, no smaller than " + std::to_string(size) + " raw");
                }
                image.texels.assign(size, 0);
                // DecodeLzss wants the address of a pointer, so it gets this local one; the buffer
                // stays with the vector, already at its full size.
                BYTE* out = image.texels.data();
                if (DecodeLzss(data, image.storedSize, &out, static_cast<int>(size), nullptr) ==
                    1) {
                    image.decoded = true;
                } else {
                    problems.push_back(what + ": packed data ends before " + std::to_string(size) +
                                       " bytes are decoded");
                    // A half-decoded picture is thrown away, so that decoded being false goes
                    // together with empty texels.
                    image.texels.clear();
                }
            }
        }
        // Faulty pictures are kept too. Otherwise CheckImages would call them missing and see the
        // load order shifted from there on.
        images.push_back(std::move(image));
    };
    return ReadEntries(path, kQixEntries, problems, take);
}

// The order of the add calls is itself data: CheckImages expects the archive's entries in this
// sequence. A picture added in the wrong place is therefore reported even when its size is right.
std::vector<ImageRule> GameImageRules() {
    std::vector<ImageRule> rules;
    // Without a size a rule asks for 1 x 1, which amounts to asking that the picture exists. Stage
    // data can raise it later.
    auto add = [&](const std::string& key, std::uint32_t w = 1, std::uint32_t h = 1) {
        rules.emplace_back(key, w, h);
    };
    add("title", 845, 752);
    add("map");
    for (int n : kSheetSets)
        add("map" + std::to_string(n), 16, 16);
    for (int n : kSheetSets) {
        // Ruin rows end at 432; the building ruin's halves reach x 160; stages ask for more.
        if (Contains(kBuildingRuinSets, n))
            add("tate" + std::to_string(n), 160, 432);
        else if (Contains(kRuinSets, n))
            add("tate" + std::to_string(n), 32, 432);
        else
            add("tate" + std::to_string(n));
    }
    add("menu", 912, 944);
    add("menu2", 640, 480);
    add("mission_message", 480, 484);
    add("meter", 434, 512);
    add("item_set", 48, 32);
    add("white_black", 640, 960);
    add("pause", 256, 256);
    for (const char* c : kCharacters)
        add(std::string("char_") + c, 120, 256);
    add("shot1");
    struct Shot {
        const char* key;
        std::uint32_t w, h;
    };
    // Sheets drawn by no card are kept at 1 x 1.
    constexpr Shot kShots[] = {
        {"tama_01_1", 64, 32},   {"tama_01_2", 48, 16},   {"tama_01_3", 128, 64},
        {"tama_01_4", 64, 32},   {"tama_02_1", 64, 64},   {"tama_02_2", 1, 1},
        {"tama_02_3", 128, 16},  {"tama_02_4", 64, 32},   {"tama_02_5", 64, 80},
        {"tama_03_1", 48, 32},   {"tama_03_2", 16, 16},   {"tama_03_3", 1, 1},
        {"tama_03_4", 1, 1},     {"tama_03_5", 176, 224}, {"tama_04_1", 112, 64},
        {"tama_04_2", 48, 48},   {"tama_04_3", 192, 192}, {"tama_04_4", 128, 112},
        {"tama_05_1", 64, 64},   {"tama_05_2", 64, 48},   {"tama_05_3", 64, 64},
        {"tama_05_4", 192, 192}, {"tama_06_1", 112, 48},  {"tama_06_2", 1, 1},
        {"tama_06_3", 32, 96},   {"tama_06_4", 96, 112},  {"tama_07_1", 64, 32},
        {"tama_07_2", 64, 32},   {"tama_07_3", 112, 32},  {"tama_07_4", 224, 192},
        {"tama_08_1", 32, 16},   {"tama_08_2", 32, 16},   {"tama_08_3", 128, 128},
        {"tama_08_4", 1, 1},
    };
    for (const Shot& s : kShots)
        add(s.key, s.w, s.h);
    add("bomb1", 384, 64);
    add("bomb2", 192, 32);
    struct Enemy {
        int id;
        std::uint32_t w, h;
    };
    constexpr Enemy kEnemies[] = {
        {1000, 96, 256},   {1500, 192, 512},  {3000, 192, 256},  {3500, 384, 512},
        {4000, 96, 256},   {4500, 192, 512},  {5000, 192, 256},  {5500, 384, 512},
        {6000, 96, 256},   {6500, 192, 512},  {7000, 96, 256},   {7500, 192, 512},
        {8000, 192, 256},  {8500, 384, 512},  {9000, 96, 256},   {9500, 192, 512},
        {10000, 96, 256},  {10500, 192, 512}, {11000, 96, 256},  {12000, 96, 256},
        {13000, 192, 512}, {14000, 288, 768}, {20000, 96, 32},   {30000, 96, 256},
        {31000, 96, 256},  {50000, 256, 256}, {51000, 256, 256}, {52000, 1, 1},
        {53000, 256, 256}, {54000, 256, 256},
    };
    // Keys are made from the numbers, so 1000 asks for \"ene_1000\".
    for (const Enemy& e : kEnemies)
        add("ene_" + std::to_string(e.id), e.w, e.h);
    add("ene_shade", 256, 256);
    add("tama_ene", 224, 208);
    for (const char* c : kCharacters)
        add(std::string("spl_") + c, 240, 256);
    add("st_all", 256, 224);
    add("st_all_m", 256, 224);
    for (int n = 1; n <= 3; ++n)
        add("ending" + std::to_string(n), 640, 960);
    return rules;
}

void ImageNeedsOfStages(const std::string& folder, std::vector<ImageRule>& rules,
                        Problems& problems) {
    // Holds pointers into the caller's vector, so rules must not gain or lose entries while this
    // map is in use.
    std::map<std::string, ImageRule*> byKey;
    for (ImageRule& rule : rules)
        byKey.emplace(rule.key, &rule);
    auto need = [&](const std::string& key, std::uint32_t right, std::uint32_t bottom,
                    const std::string& why) {
        // A key without a rule is passed over; this function only raises rules and adds none.
        const auto it = byKey.find(key);
        if (it != byKey.end()) Need(*it->second, right, bottom, why);
    };
    for (int n = 1; n <= formats::stage_files::kStageCount; ++n) {
        tables::Stage stage;
        // The reader's own lines stay in this list and are not passed on. One line for the stage
        // stands for them, and its demands are left out.
        tables::Problems read;
        if (!tables::ReadStage(folder, n, stage, read)) {
            problems.push_back("stage " + std::to_string(n) + ": cannot be read for its pictures");
            continue;
        }
        const std::string where = "stage " + std::to_string(n);
        // Tiles come from "map" + tile set: code c is the 16 x 16 cell (c % 100, c / 100).
        if (Contains(kSheetSets, stage.tileSet)) {
            const std::string sheet = "map" + std::to_string(stage.tileSet);
            for (int code : stage.tiles) {
                // A negative code would give a negative column or row, which turns into a huge
                // unsigned number in the product below and raises the rule beyond any picture.
                if (code < 0) {
                    problems.push_back(where + ": tile code " + std::to_string(code));
                    continue;
                }
                // The far edges are wanted, hence the + 1. Code 1215 is column 15 of row 12 and
                // needs 256 x 208 texels.
                need(sheet, 16u * (code % 100 + 1), 16u * (code / 100 + 1),
                     where + " tile " + std::to_string(code));
            }
        }
        for (int value : stage.towers) {
            if (value <= 100) continue; // empty, blockers and nothing: never drawn
            // The thousands choose the sheet and the rest the kind: 13701 is kind 701 on sheet 13.
            // Without thousands sheet 1 is meant, so 701 and 1701 ask for the same picture.
            const int number = value / 1000 == 0 ? 1 : value / 1000;
            const int kind = value % 1000;
            if (!Contains(kSheetSets, number)) continue; // a sheet the game does not draw
            const std::string sheet = "tate" + std::to_string(number);
            const std::string why = where + " tower " + std::to_string(value);
            // Such values name a sheet but no cell on it. 1300 leaves kind 300, whose column would
            // be one before the first and would wrap as an unsigned number below.
            if (kind <= 100 || (kind < 800 && kind % 100 == 0)) {
                problems.push_back(where + ": tower " + std::to_string(value) +
                                   " has no picture on " + Quoted(sheet));
                continue;
            }
            if (kind >= 800) continue; // invisible wall
            // Row of each hundred: cell width, height and top; column = kind - first kind.
            struct Row {
                std::uint32_t w, h, top;
            };
            constexpr Row kRows[7] = {{64, 96, 0},   {64, 64, 96},  {48, 64, 160}, {32, 64, 224},
                                      {32, 48, 288}, {32, 32, 336}, {16, 16, 368}};
            // What gets here lies from 101 to 799, so the index runs from 0 to 6 and stays inside
            // the table.
            const Row& row = kRows[kind / 100 - 1];
            const std::uint32_t column = static_cast<std::uint32_t>(kind % 100 - 1);
            // Kind 205 uses the second row, 64 x 64 from height 96, in column 4. It needs a width
            // of 64 * 5 = 320 and a height of 96 + 64 = 160.
            need(sheet, row.w * (column + 1), row.top + row.h, why);
            if (!Contains(kRuinSets, number)) continue;
            // Kinds from 700 up are walls, which leave smaller rubble lower on the sheet than the
            // towers do.
            if (kind >= 700)
                need(sheet, 16, 432, why + " (wall rubble)");
            else
                need(sheet, 32, 416, why + " (rubble)");
            if (kind == 201 && Contains(kBuildingRuinSets, number))
                need(sheet, 160, 416, why + " (ruined building)");
        }
    }
}

void CheckImages(const std::vector<ArchiveImage>& images, const std::vector<ImageRule>& rules,
                 Problems& problems) {
    // The pointers lead into images, which must stay unchanged while this map is in use.
    std::map<std::string, const ArchiveImage*> first;
    std::map<std::string, std::size_t> expected;
    for (std::size_t i = 0; i < rules.size(); ++i)
        expected.emplace(rules[i].key, i);
    for (std::size_t i = 0; i < images.size(); ++i) {
        const ArchiveImage& image = images[i];
        const std::string what = "image " + Quoted(image.name);
        // emplace leaves the earlier entry in place when the name is taken. The size test further
        // down thus looks at the picture the game would find.
        if (!first.emplace(image.name, &image).second) {
            problems.push_back(what + ": stored twice; the game only finds the first");
        }
        if (image.name.empty() || image.name.size() > 15)
            problems.push_back(what + ": name of " + std::to_string(image.name.size()) +
                               " characters, not 1 to 15");
        if (std::any_of(image.name.begin(), image.name.end(),
                        [](char c) { return c >= 'A' && c <= 'Z'; }))
            problems.push_back(what + ": capital letters, which the lower-cased lookup misses");
        if (!expected.count(image.name)) problems.push_back(what + ": no picture of the game");
    }
    // Load order: the lookup is linear, so each picture should follow the one before it.
    for (std::size_t i = 0, j = 0; i < rules.size() && j < images.size(); ++i, ++j) {
        if (images[j].name != rules[i].key) {
            problems.push_back("image archive: entry " + std::to_string(j) + " is " +
                               Quoted(images[j].name) + " where the load order has " +
                               Quoted(rules[i].key));
            break;
        }
    }
    for (const ImageRule& rule : rules) {
        const auto it = first.find(rule.key);
        const std::string what = "image " + Quoted(rule.key);
        if (it == first.end()) {
            problems.push_back(what + ": missing");
            continue;
        }
        const ArchiveImage& image = *it->second;
        // The notes are empty when the minimum comes from the fixed list, so the message names a
        // draw only where a stage raised that side.
        if (image.width < rule.minWidth || image.height < rule.minHeight) {
            problems.push_back(what + ": " + Size(image.width, image.height) +
                               ", smaller than the " + Size(rule.minWidth, rule.minHeight) +
                               " its draws need" +
                               (rule.widthFor.empty() ? "" : "; width for " + rule.widthFor) +
                               (rule.heightFor.empty() ? "" : "; height for " + rule.heightFor));
        }
    }
    // Quenby's mirrored slash cells (rows 32-63 and 96-127, 32-wide cells 0-3) sample half a
    // texel beyond both sides, wrapping at the sheet's edge: those columns must be clear.
    const auto slashes = first.find("tama_08_3");
    // Texels are needed here, so a picture that could not be decoded is passed over; its fault was
    // reported while reading. A decoded one has a width above 0, which the remainder below depends
    // on.
    if (slashes != first.end() && slashes->second->decoded) {
        const ArchiveImage& image = *slashes->second;
        std::vector<std::uint32_t> columns;
        // Notes the first and last column of each cell: cell 2 gives 64 and 95. A sample just
        // beyond one cell lands in the edge column of its neighbour.
        for (std::uint32_t cell = 0; cell < 4; ++cell) {
            columns.push_back(32 * cell);
            columns.push_back(32 * cell + 31);
        }
        columns.push_back(image.width - 1);   // left of cell 0, wrapped
        // On a sheet 128 wide this wraps to column 0, on one 256 wide it is column 128 itself.
        columns.push_back(128 % image.width); // right of cell 3
        for (std::uint32_t top : {32u, 96u}) {
            // A sheet smaller than its rule still reaches this loop, so the limits on y here and
            // on x below keep Alpha within the picture.
            for (std::uint32_t y = top; y < top + 32 && y < image.height; ++y) {
                for (std::uint32_t x : columns) {
                    if (x < image.width && image.Alpha(x, y) != 0) {
                        problems.push_back("image \"tama_08_3\": texel " + std::to_string(x) + "," +
                                           std::to_string(y) +
                                           " beside a mirrored cell is not transparent");
                        // The break leaves only the loop over the columns; moving y past the band
                        // ends the loop over the rows as well.
                        y = top + 32; // one line per row band is enough
                        break;
                    }
                }
            }
        }
    }
}

// ---- Sounds ----------------------------------------------------------------------------

bool ReadSoundPack(const std::string& path, std::vector<PackSound>& sounds, Problems& problems) {
    auto take = [&](const formats::qwx::EntryHeader& header, const std::uint8_t* data,
                    const std::string&) {
        PackSound sound;
        sound.name = formats::qwx::EntryName(header);
        sound.format = header.format;
        sound.dataSize = header.dataSize;
        // Other sample widths leave samples empty. PcmFormat turns such sounds away before the
        // checks here look at their samples.
        if (sound.format.bitsPerSample == 16) {
            // An odd last byte is dropped here, so 7 bytes give 3 samples. PcmFormat later reports
            // the size as not being whole frames.
            sound.samples.resize(sound.dataSize / 2);
            for (std::size_t i = 0; i < sound.samples.size(); ++i)
                sound.samples[i] = static_cast<std::int16_t>(formats::GetU16(data + 2 * i));
        }
        sounds.push_back(std::move(sound));
    };
    return ReadEntries(path, kQwxEntries, problems, take);
}

std::vector<std::string> GameEffectKeys() {
    return {"a1_02040",     "a1_02043",     "a1_04071",     "a1_04074",      "a1_04079",
            "a1_05101",     "a1_08151",     "a1_13227",     "a1_14239",      "a1_14243",
            "a1_15250",     "a1_16263",     "a1_16267",     "a1_18278",      "a1_19288",
            "a1_19289",     "a1_20300",     "a5_01013",     "a5_01015",      "a5_02035",
            "a5_02056",     "a5_03072",     "a5_04110",     "a5_04112",      "a5_04127",
            "a5_12387",     "a5_13401",     "a5_13410",     "a5_13419",      "a5_14442",
            "b9_06090",     "battle_fx_10", "battle_fx_12", "battle_fx_17",  "battle_fx_21",
            "battle_fx_30", "battle_fx_31", "battle_fx_33", "battle_fx_39",  "battle_fx_8",
            "battle_fx_9",  "bom30",        "a1_12219",     "electronic_27", "hit38_r",
            "hit40_a",      "swing30_a",    "b9_05076",     "b9_08119"};
}

// Each entry is a key with its loop start and loop end in seconds; LoopFrame turns them into
// frames at the rate of the sound itself.
std::vector<TrackRule> GameTrackRules() {
    return {{"01", 11.681f, 46.523f},  {"02", 14.667f, 43.955f},  {"03", 28.809f, 82.832f},
            {"04", 38.161f, 94.548f},  {"05", 33.757f, 89.825f},  {"06", 11.413f, 79.087f},
            {"07", 20.375f, 76.761f},  {"08", 33.190f, 115.471f}, {"09", 127.731f, 241.262f},
            {"10", 26.887f, 105.849f}, {"11", 59.724f, 144.844f}, {"12", 17.207f, 131.408f},
            {"13", 34.146f, 90.879f},  {"14", 55.453f, 149.089f}};
}

std::uint32_t LoopFrame(const PackSound& sound, float seconds) {
    // Can be called with a format nobody has tested, so a block size of 0 gives frame 0 instead of
    // a division by zero.
    if (sound.format.blockAlign == 0) return 0;
    // Taken from the byte rate and not from samplesPerSecond: 176400 bytes a second in blocks of 4
    // are 44100 frames.
    const std::uint32_t framesPerSecond =
        sound.format.averageBytesPerSecond / sound.format.blockAlign;
    // The fraction is cut off: 11.681 s at 44100 frames a second is 515132.1, so the loop starts
    // at frame 515132.
    return static_cast<std::uint32_t>(static_cast<float>(framesPerSecond) * seconds);
}

namespace {

// The first entry of each name, and a line for every name stored twice.
std::map<std::string, const PackSound*> FirstOfEach(const std::vector<PackSound>& sounds,
                                                    const char* pack, Problems& problems) {
    // Points into sounds, so that vector must outlive the map and stay unchanged while it is used.
    std::map<std::string, const PackSound*> first;
    for (const PackSound& s : sounds) {
        if (!first.emplace(s.name, &s).second)
            problems.push_back(std::string(pack) + " " + Quoted(s.name) +
                               ": stored twice; the game only finds the first");
    }
    return first;
}

// 16-bit PCM in a consistent format; false with the reason otherwise.
bool PcmFormat(const PackSound& s, const std::string& what, Problems& problems) {
    // Bytes in one frame at 16 bits: 2 for mono, 4 for stereo. It is only relied on after the
    // channel count has been found to be 1 or 2, so the remainder further down never divides by 0.
    const unsigned align = s.format.channels * 2u;
    if (s.format.formatTag != 1 || s.format.bitsPerSample != 16 ||
        (s.format.channels != 1 && s.format.channels != 2) || s.format.extraSize != 0) {
        problems.push_back(what + ": not 16-bit mono or stereo PCM (tag " +
                           std::to_string(s.format.formatTag) + ", " +
                           std::to_string(s.format.channels) + " channels, " +
                           std::to_string(s.format.bitsPerSample) + " bits, extra " +
                           std::to_string(s.format.extraSize) + ")");
        return false;
    }
    if (s.format.samplesPerSecond != 22050 && s.format.samplesPerSecond != 44100) {
        problems.push_back(what + ": " + std::to_string(s.format.samplesPerSecond) +
                           " samples a second, not 22050 or 44100");
        return false;
    }
    // Both fields follow from the others: stereo at 44100 must state a block of 4 and 176400 bytes
    // a second. LoopFrame divides one by the other, so a wrong pair would move the loop points.
    if (s.format.blockAlign != align ||
        s.format.averageBytesPerSecond != s.format.samplesPerSecond * align) {
        problems.push_back(what + ": block align " + std::to_string(s.format.blockAlign) +
                           " and bytes a second " + std::to_string(s.format.averageBytesPerSecond) +
                           " disagree with the format");
        return false;
    }
    if (s.dataSize == 0 || s.dataSize % align != 0) {
        problems.push_back(what + ": " + std::to_string(s.dataSize) +
                           " data bytes, not whole frames");
        return false;
    }
    return true;
}

} // namespace

void CheckEffects(const std::vector<PackSound>& sounds, const std::vector<std::string>& keys,
                  Problems& problems) {
    const auto first = FirstOfEach(sounds, "effect", problems);
    for (const std::string& key : keys) {
        const std::string what = "effect " + Quoted(key);
        const auto it = first.find(key);
        if (it == first.end()) {
            problems.push_back(what + ": missing");
            continue;
        }
        const PackSound& s = *it->second;
        // The divisions further down by channels and sample rate rely on this test, which lets
        // neither be 0.
        if (!PcmFormat(s, what, problems)) continue;
        // The engine's buffer holds at least 150 ms and leaves what the data does not fill.
        const std::uint32_t buffer = s.format.averageBytesPerSecond * 150 / 1000;
        if (s.dataSize < buffer)
            problems.push_back(what + ": " + std::to_string(s.dataSize) +
                               " bytes, below the 150 ms buffer of " + std::to_string(buffer));
        // An int, because the loudest negative sample, -32768, has a size that does not fit in 16
        // bits.
        int peak = 0;
        for (std::int16_t v : s.samples)
            peak = std::max(peak, std::abs(static_cast<int>(v)));
        if (peak < 128) { // below -48 dBFS: nothing a player hears over the music
            problems.push_back(what + ": silent (peak " + std::to_string(peak) + ")");
            continue;
        }
        // Effects restarted every few frames are heard only in their first tens of ms.
        const auto onset = std::find_if(s.samples.begin(), s.samples.end(), [&](std::int16_t v) {
            return std::abs(static_cast<int>(v)) * 4 >= peak;
        });
        // Samples of the channels alternate, so the index is divided by their number first. Sample
        // 2646 of a stereo sound at 44100 is frame 1323, which is 30 ms and just passes.
        const double onsetMs = static_cast<double>(onset - s.samples.begin()) / s.format.channels *
                               1000 / s.format.samplesPerSecond;
        if (onsetMs > 30)
            problems.push_back(what + ": first sounds after " + std::to_string(onsetMs) +
                               " ms, not within 30 ms");
    }
}

void CheckMusic(const std::vector<PackSound>& sounds, const std::vector<TrackRule>& tracks,
                Problems& problems) {
    const auto first = FirstOfEach(sounds, "track", problems);
    for (const TrackRule& track : tracks) {
        const std::string what = "track " + Quoted(track.key);
        const auto it = first.find(track.key);
        if (it == first.end()) {
            problems.push_back(what + ": missing");
            continue;
        }
        const PackSound& s = *it->second;
        if (!PcmFormat(s, what, problems)) continue;
        const std::uint32_t start = LoopFrame(s, track.loopStart);
        const std::uint32_t end = LoopFrame(s, track.loopEnd);
        const std::uint32_t tail = 2 * s.format.samplesPerSecond; // the seek back comes late
        // Keeps the comparison below inside the samples: it reads up to two seconds beyond the
        // loop end, and the loop start lies earlier still.
        if (s.Frames() < end + tail) {
            problems.push_back(what + ": " + std::to_string(s.Seconds()) +
                               " s, not 2 s past its loop end at " + std::to_string(track.loopEnd) +
                               " s");
            continue;
        }
        // After the loop end the music must go on as it went on after the loop start.
        int largest = 0;
        std::size_t at = 0;
        // Runs over single samples, not frames, so both channels of a stereo track are compared,
        // each with its own counterpart.
        for (std::size_t i = 0; i < std::size_t{tail} * s.format.channels; ++i) {
            const int d = std::abs(s.samples[std::size_t{end} * s.format.channels + i] -
                                   s.samples[std::size_t{start} * s.format.channels + i]);
            // Only a greater difference replaces the last, so at names the first frame where the
            // largest one occurs.
            if (d > largest) {
                largest = d;
                at = i / s.format.channels;
            }
        }
        // 164 of 32768 steps; smaller differences pass, so the two passages need not be equal bit
        // for bit.
        if (largest > 164) { // 0.5 % of full scale
            problems.push_back(what + ": " + std::to_string(at * 1000 / s.format.samplesPerSecond) +
                               " ms past the loop end differs from past the loop start by " +
                               std::to_string(largest) + " (16-bit)");
        }
        int peak = 0;
        for (std::int16_t v : s.samples)
            peak = std::max(peak, std::abs(static_cast<int>(v)));
        // 1024 is a 32nd of full scale, about -30 dBFS, a far higher bar than the 128 asked of an
        // effect.
        if (peak < 1024)
            problems.push_back(what + ": nearly silent (peak " + std::to_string(peak) + ")");
    }
}

bool CheckPackFiles(const std::string& folder, Problems& problems) {
    // The caller's list may already hold lines from other checks, so the result is judged by
    // growth and not by emptiness.
    const std::size_t before = problems.size();
    std::vector<ArchiveImage> images;
    // When the archive cannot be opened the rules are not tried, since each picture would then be
    // reported as missing on top of the one real fault.
    if (ReadImageArchive(folder + "/" + formats::qix::kGameArchivePath, images, problems)) {
        std::vector<ImageRule> rules = GameImageRules();
        // Has to run before CheckImages, which would otherwise test the sheets against the fixed
        // minimum and miss cells that only the stages use.
        ImageNeedsOfStages(folder, rules, problems);
        CheckImages(images, rules, problems);
    }
    std::vector<PackSound> sounds;
    if (ReadSoundPack(folder + "/" + formats::qwx::kEffectPackPath, sounds, problems)) {
        CheckEffects(sounds, GameEffectKeys(), problems);
        CheckEffectLevels(sounds, GameEffectKeys(), problems);
    }
    // ReadSoundPack appends, so effects left in the vector would be taken for music entries.
    sounds.clear();
    if (ReadSoundPack(folder + "/" + formats::qwx::kMusicPackPath, sounds, problems)) {
        CheckMusic(sounds, GameTrackRules(), problems);
        CheckMusicLevels(sounds, GameTrackRules(), problems);
    }
    return problems.size() == before;
}

} // namespace velkan::check
