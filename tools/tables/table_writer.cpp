// Writers of the data and save tables, with the printf formats the game's own writers use: a
// comma after every value, "\n" where the layout has a line end.
#include <cstdio>
#include <filesystem>
#include <memory>

#include "tables/table_files.h"

namespace velkan::tables {
namespace {

// unique_ptr calls its deleter only for a non-null pointer, so a failed fopen never reaches
// fclose.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Collects one file's text and writes it in one go.
class TableText {
public:
    // The comma follows the last value of a line too, because TableReader::Value reports a number
    // without one.
    void Value(int value) { text_ += std::to_string(value) + ","; }
    void LineEnd() { text_ += "\n"; }
    void Word(const std::string& word) { text_ += word + "\n"; }

    bool WriteTo(const std::string& path, std::string& error) const {
        std::error_code ignored;
        // The result can be dropped: if the folder could not be made, the fopen below fails and
        // sets `error`.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
        // Binary mode keeps "\n" a single byte on Windows, where text mode would put a carriage
        // return before it and ReadTableText would reject the line. An existing file is emptied.
        File file(std::fopen(path.c_str(), "wb"));
        if (!file || std::fwrite(text_.data(), 1, text_.size(), file.get()) != text_.size()) {
            error = "cannot write " + path;
            return false;
        }
        return true;
    }

private:
    std::string text_;
};

template <typename Table> void AddLines(TableText& text, const Table& table) {
    for (const auto& line : table) {
        for (const int value : line)
            text.Value(value);
        text.LineEnd();
    }
}

// The card-major unlock tables are written one line per character.
template <typename CardMajor> void AddCharacterLines(TableText& text, const CardMajor& table) {
    // The counterpart of ReadCharacterLines: cards run fastest, so table[2][1] becomes the third
    // value of the second line.
    for (int c = 0; c < kCharacterCount; ++c) {
        for (int k = 0; k < kCardsPerCharacter; ++k)
            text.Value(table[k][c]);
        text.LineEnd();
    }
}

} // namespace

bool WriteGameTables(const std::string& folder, const GameTables& tables, std::string& error) {
    const std::string data = folder + "/data/";
    TableText exp, names, cardNames, descriptions, unlock, hp, mp, weapons;
    for (const int value : tables.expTable) {
        exp.Value(value);
        exp.LineEnd();
    }
    for (const auto& name : tables.characterNames)
        names.Word(name);
    for (const auto& name : tables.cardNames)
        cardNames.Word(name);
    for (const auto& lines : tables.cardDescriptions) {
        for (const auto& line : lines)
            descriptions.Word(line);
    }
    AddCharacterLines(unlock, tables.cardUnlockLevel);
    AddLines(hp, tables.hpTable);
    AddLines(mp, tables.mpTable);
    for (const auto& record : tables.weaponTable) {
        // Fields() has to give the members in the order ReadGameTables lists them, interval first
        // and mpCost last; two swapped numbers would load without a fault.
        for (const int value : record.Fields())
            weapons.Value(value);
        weapons.LineEnd();
    }
    // The texts are complete before the first file is opened. && stops at the first failure, so
    // `error` names that file, the files before it are already replaced and those after it stay
    // untouched.
    return exp.WriteTo(data + "exp.dat", error) && names.WriteTo(data + "name_nakama.dat", error) &&
           cardNames.WriteTo(data + "name_weapon.dat", error) &&
           descriptions.WriteTo(data + "weapon_setsumei.dat", error) &&
           unlock.WriteTo(data + "weapon_lv.dat", error) &&
           hp.WriteTo(data + "char_hp.dat", error) && mp.WriteTo(data + "char_mp.dat", error) &&
           weapons.WriteTo(data + "weapon.dat", error);
}

bool WriteSaveTables(const std::string& folder, const SaveTables& save, std::string& error) {
    const std::string data = folder + "/data/";
    TableText sys1, sys2, sys3, sys4, sys5, sys6;
    for (const int value : save.characterUnlocked)
        sys1.Value(value);
    AddCharacterLines(sys2, save.cardUnlocked);
    // A character with cards 3 and 5 equipped gives the line "3,5,".
    for (int c = 0; c < kCharacterCount; ++c) {
        sys3.Value(save.equippedCard1[c]);
        sys3.Value(save.equippedCard2[c]);
        sys3.LineEnd();
    }
    // Both loops append to the same text, so their order is part of the format: ReadSaveTables
    // expects the experience block before the levels.
    for (const int value : save.characterExp) {
        sys4.Value(value);
        sys4.LineEnd();
    }
    for (const int value : save.characterLevel) {
        sys4.Value(value);
        sys4.LineEnd();
    }
    for (const int value : save.stageOpen)
        sys5.Value(value);
    // One line per difficulty although the record is indexed by stage first, hence the swapped
    // indices.
    for (int d = 0; d < kDifficultyCount; ++d) {
        for (int s = 0; s < kStageCount; ++s)
            sys6.Value(save.clearRecord[s][d]);
        sys6.LineEnd();
    }
    return sys1.WriteTo(data + "sys1.dat", error) && sys2.WriteTo(data + "sys2.dat", error) &&
           sys3.WriteTo(data + "sys3.dat", error) && sys4.WriteTo(data + "sys4.dat", error) &&
           sys5.WriteTo(data + "sys5.dat", error) && sys6.WriteTo(data + "sys6.dat", error);
}

bool WriteKeyConfig(const std::string& folder, const KeyConfigFile& config, std::string& error) {
    // As the game's own SaveKeyConfig writes it: windowed, then "kind code" per line.
    std::string text = std::to_string(config.windowed) + "\n";
    for (const auto& key : config.keys) {
        // With windowed 1 and a first key of {0, 30} the text starts "1\n0 30\n". There are no
        // commas, as one would stop the next "%d" of ReadKeyConfig.
        text += std::to_string(key[0]) + " " + std::to_string(key[1]) + "\n";
    }
    const std::string path = folder + "/Game.conf";
    std::error_code ignored;
    // Game.conf lies in the folder itself, so no data subfolder is made here.
    std::filesystem::create_directories(folder, ignored);
    File file(std::fopen(path.c_str(), "wb"));
    if (!file || std::fwrite(text.data(), 1, text.size(), file.get()) != text.size()) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace velkan::tables
