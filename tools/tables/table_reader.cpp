// Readers of the data and save tables with the game's scanf formats, reporting every fault the
// game itself would pass over in silence.
#include <cstdio>

#include "tables/table_files.h"

namespace velkan::tables {
namespace {

// One reader serves one file: callers issue the reads in file order and end with Finish(). A fault
// does not stop the sequence, since later calls still run, but only the first one reaches
// `problems`, which must outlive the reader.
class TableReader {
public:
    TableReader(const std::string& folder, const std::string& name, Problems& problems)
        : name_(name), problems_(problems) {
        // A failed open leaves file_ null and the read methods then return at once, so a missing
        // file gives one problem and the caller's table keeps its earlier contents.
        file_ = std::fopen((folder + "/" + name).c_str(), "r");
        if (file_ == nullptr) Report("missing");
    }
    ~TableReader() {
        if (file_ != nullptr) std::fclose(file_);
    }
    // A copy would hold the same FILE pointer and close it a second time.
    TableReader(const TableReader&) = delete;
    TableReader& operator=(const TableReader&) = delete;

    // "%d,": a value that cannot be read leaves `target` as it was.
    void Value(int& target) {
        if (file_ == nullptr) return;
        int value = 0;
        // %n is stored only if the comma before it matched, and scanf leaves it out of its result.
        // So "12," gives read 1 and afterComma 3, while "12;" gives read 1 too but leaves
        // afterComma at -1.
        int afterComma = -1;
        const int read = std::fscanf(file_, "%d,%n", &value, &afterComma);
        ++index_;
        if (read != 1) {
            Report("value " + std::to_string(index_) + " cannot be read");
            return;
        }
        if (afterComma < 0) Report("value " + std::to_string(index_) + " has no comma");
        target = value;
    }
    // "\n": skips any white space.
    void LineEnd() {
        // This format also matches no white space at all, and reaching the end of the file is no
        // fault here, so a last line without its newline passes; ferror singles out a real stream
        // error.
        if (file_ != nullptr && std::fscanf(file_, "\n") < 0 && std::ferror(file_)) {
            Report("read error");
        }
    }
    // "%s\n" into the game's 100-byte field.
    void Word(std::string& target) {
        if (file_ == nullptr) return;
        char buffer[100] = {};
        ++index_;
        // The width 99 leaves room for the terminating null. %s stops at white space, so a name
        // with a blank in it would count as two words and shift the ones after it.
        if (std::fscanf(file_, "%99s\n", buffer) != 1) {
            Report("word " + std::to_string(index_) + " cannot be read");
            return;
        }
        target = buffer;
        // A full field may be a cut word: of 120 bytes, 99 land here and the other 21 would be
        // read as the next word.
        if (target.size() == 99) Report("word " + std::to_string(index_) + " fills the field");
    }
    // " %d": formatted integer extraction, as the key configuration is read.
    void Integer(int& target) {
        if (file_ == nullptr) return;
        ++index_;
        int value = 0;
        if (std::fscanf(file_, "%d", &value) != 1) {
            Report("integer " + std::to_string(index_) + " cannot be read");
            return;
        }
        target = value;
    }
    // Nothing but white space may follow the table.
    void Finish() {
        if (file_ == nullptr || failed_) return;
        char extra = 0;
        // The blank in the format skips trailing line ends. With two values expected, "1,2,3,"
        // leaves "3," and is reported, while "1,2,\n" runs into the end of the file.
        if (std::fscanf(file_, " %c", &extra) == 1) Report("holds more than the table");
    }

private:
    void Report(const std::string& what) {
        if (failed_) return; // one line per file is enough
        failed_ = true;
        problems_.push_back(name_ + ": " + what);
    }

    std::string name_;
    Problems& problems_;
    std::FILE* file_ = nullptr;
    int index_ = 0;
    bool failed_ = false;
};

template <typename Table> void ReadLines(TableReader& reader, Table& table) {
    for (auto& line : table) {
        for (int& value : line)
            reader.Value(value);
        reader.LineEnd();
    }
}

// The file has a line per character but the table is indexed by card first, so the indices swap:
// the third value of the second line goes to table[2][1].
template <typename CardMajor> void ReadCharacterLines(TableReader& reader, CardMajor& table) {
    for (int c = 0; c < kCharacterCount; ++c) {
        for (int k = 0; k < kCardsPerCharacter; ++k)
            reader.Value(table[k][c]);
        reader.LineEnd();
    }
}

} // namespace

bool ReadGameTables(const std::string& folder, GameTables& tables, Problems& problems) {
    // Success means that the list did not grow during this call, so problems left by an earlier
    // reader do not matter.
    const std::size_t before = problems.size();
    {
        TableReader reader(folder, "data/exp.dat", problems);
        for (int& value : tables.expTable) {
            reader.Value(value);
            reader.LineEnd();
        }
        reader.Finish();
    }
    {
        TableReader reader(folder, "data/name_nakama.dat", problems);
        for (auto& name : tables.characterNames)
            reader.Word(name);
        reader.Finish();
    }
    {
        TableReader reader(folder, "data/name_weapon.dat", problems);
        for (auto& name : tables.cardNames)
            reader.Word(name);
        reader.Finish();
    }
    {
        TableReader reader(folder, "data/weapon_setsumei.dat", problems);
        for (auto& lines : tables.cardDescriptions) {
            for (auto& line : lines)
                reader.Word(line);
        }
        reader.Finish();
    }
    {
        TableReader reader(folder, "data/weapon_lv.dat", problems);
        ReadCharacterLines(reader, tables.cardUnlockLevel);
        reader.Finish();
    }
    {
        TableReader reader(folder, "data/char_hp.dat", problems);
        ReadLines(reader, tables.hpTable);
        reader.Finish();
    }
    {
        TableReader reader(folder, "data/char_mp.dat", problems);
        ReadLines(reader, tables.mpTable);
        reader.Finish();
    }
    {
        TableReader reader(folder, "data/weapon.dat", problems);
        for (auto& record : tables.weaponTable) {
            // The file holds no field names, so this order alone decides which number goes where;
            // it must match the order in which WriteGameTables writes a record.
            for (int* field :
                 {&record.interval, &record.speed, &record.damage, &record.towerDamage,
                  &record.burstCount, &record.life, &record.radius, &record.burstDamage,
                  &record.burstTowerDamage, &record.burstRadius, &record.mpCost}) {
                reader.Value(*field);
            }
            reader.LineEnd();
        }
        reader.Finish();
    }
    return problems.size() == before;
}

bool ReadSaveTables(const std::string& folder, SaveTables& save, Problems& problems) {
    const std::size_t before = problems.size();
    {
        TableReader reader(folder, "data/sys1.dat", problems);
        for (int& value : save.characterUnlocked)
            reader.Value(value);
        reader.Finish();
    }
    {
        TableReader reader(folder, "data/sys2.dat", problems);
        ReadCharacterLines(reader, save.cardUnlocked);
        reader.Finish();
    }
    {
        TableReader reader(folder, "data/sys3.dat", problems);
        for (int c = 0; c < kCharacterCount; ++c) {
            reader.Value(save.equippedCard1[c]);
            reader.Value(save.equippedCard2[c]);
            reader.LineEnd();
        }
        reader.Finish();
    }
    {
        TableReader reader(folder, "data/sys4.dat", problems);
        // The experience of the whole cast comes first, then the levels, not pairs per character.
        for (int& value : save.characterExp) {
            reader.Value(value);
            reader.LineEnd();
        }
        for (int& value : save.characterLevel) {
            reader.Value(value);
            reader.LineEnd();
        }
        reader.Finish();
    }
    {
        TableReader reader(folder, "data/sys5.dat", problems);
        for (int& value : save.stageOpen)
            reader.Value(value);
        reader.Finish();
    }
    {
        TableReader reader(folder, "data/sys6.dat", problems);
        for (int d = 0; d < kDifficultyCount; ++d) {
            for (int s = 0; s < kStageCount; ++s)
                reader.Value(save.clearRecord[s][d]);
            reader.LineEnd();
        }
        reader.Finish();
    }
    return problems.size() == before;
}

bool ReadKeyConfig(const std::string& folder, KeyConfigFile& config, Problems& problems) {
    const std::size_t before = problems.size();
    TableReader reader(folder, "Game.conf", problems);
    // %d skips blanks and line ends before a number, so this file needs no LineEnd() between its
    // integers.
    reader.Integer(config.windowed);
    for (auto& key : config.keys) {
        reader.Integer(key[0]);
        reader.Integer(key[1]);
    }
    reader.Finish();
    return problems.size() == before;
}

} // namespace velkan::tables
