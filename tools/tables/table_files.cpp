// The tables' fields in file order, bound once for the writers and the readers alike.
#include "tables/table_files.h"

#include <type_traits>
#include <utility>

#include "files/whole_file.h"
#include "formats/data_tables.h"
#include "tables/table_text.h"

namespace velkan::tables {
namespace {

namespace data = formats::data_tables;
using formats::text_table::File;

// The int or text fields inside (nested) arrays, const where the arrays are.
template <typename T> struct LeafOf { using type = T; };
// Peels off one array level at a time until a type that is no std::array is left, so an array of
// arrays of int ends at int.
template <typename T, std::size_t N> struct LeafOf<std::array<T, N>> {
    using type = typename LeafOf<T>::type;
};
// The specialisation above does not match a const array, so const is taken off before peeling and
// put back on the leaf. That is what gives the writers pointers to const fields and the readers
// pointers they can write through.
template <typename T>
using Leaf =
    std::conditional_t<std::is_const_v<T>, const typename LeafOf<std::remove_const_t<T>>::type,
                       typename LeafOf<std::remove_const_t<T>>::type>;

// Appends the fields of `fields` in row order: nested arrays line by line.
template <typename Cell, typename T> void AddAll(std::vector<Cell>& cells, T& fields) {
    // Stops at the leaf type and not wherever a loop would be possible, since a string can be
    // looped over too and would fall apart into characters. The cells point into the table itself,
    // which must stay in place during the visit.
    if constexpr (std::is_same_v<Leaf<T>, T>) {
        cells.push_back(&fields);
    } else {
        for (auto& field : fields)
            AddAll(cells, field);
    }
}

// Visits a table whose file holds `first` and then `rest`, each in row order.
template <typename Visit, typename First, typename... Rest>
void VisitFields(Visit& visit, const File& file, First& first, Rest&... rest) {
    // The cell type comes from the first argument, so the others must have the same leaf type.
    // They are appended from left to right: character progress lists all experience values and
    // then all levels.
    std::vector<Leaf<First>*> cells;
    AddAll(cells, first);
    (AddAll(cells, rest), ...);
    visit(file, cells);
}

// The card-major tables hold one line per character.
template <typename Visit, typename CardMajor>
void VisitCharacterLines(Visit& visit, const File& file, CardMajor& table) {
    // In memory the card comes first, in the file the character does, so the second cell is
    // table[1][0]. As the cells are pointers, reading through the same list puts each value back
    // in its place.
    std::vector<Leaf<CardMajor>*> cells;
    for (int c = 0; c < kCharacterCount; ++c) {
        for (int k = 0; k < kCardsPerCharacter; ++k)
            cells.push_back(&table[k][c]);
    }
    visit(file, cells);
}

// Calls visit(file, cells) for each data table in the order the game reads them.
template <typename G, typename Visit> void VisitGameTables(G& t, Visit& visit) {
    // G is deduced as const for writing and as non-const for reading, so one list of tables serves
    // both and the two cannot disagree on order.
    VisitFields(visit, data::kExpTable, t.expTable);
    VisitFields(visit, data::kCharacterNames, t.characterNames);
    VisitFields(visit, data::kCardNames, t.cardNames);
    VisitFields(visit, data::kCardDescriptions, t.cardDescriptions);
    VisitCharacterLines(visit, data::kCardUnlockLevels, t.cardUnlockLevel);
    VisitFields(visit, data::kHpTable, t.hpTable);
    VisitFields(visit, data::kMpTable, t.mpTable);
    std::vector<Leaf<std::remove_reference_t<decltype((t.expTable[0]))>>*> weapons;
    for (auto& record : t.weaponTable) {
        // The order in which FieldsOf gives a record's fields is their order in the file.
        for (auto* field : WeaponRecord::FieldsOf(record))
            weapons.push_back(field);
    }
    visit(data::kWeaponTable, weapons);
}

template <typename S, typename Visit> void VisitSaveTables(S& s, Visit& visit) {
    using Cells = std::vector<Leaf<std::remove_reference_t<decltype((s.characterUnlocked[0]))>>*>;
    VisitFields(visit, data::kCharacterUnlocked, s.characterUnlocked);
    VisitCharacterLines(visit, data::kCardUnlocked, s.cardUnlocked);
    Cells equipped;
    // Both slots of a character stand side by side: card 1 and card 2 of character 0, then those
    // of character 1.
    for (int c = 0; c < kCharacterCount; ++c) {
        equipped.push_back(&s.equippedCard1[c]);
        equipped.push_back(&s.equippedCard2[c]);
    }
    visit(data::kEquippedCards, equipped);
    VisitFields(visit, data::kCharacterProgress, s.characterExp, s.characterLevel);
    VisitFields(visit, data::kStageOpen, s.stageOpen);
    // One line per difficulty.
    Cells cleared;
    // The record is stored by stage and then difficulty, so the loops are swapped to give all
    // stages of one difficulty in a row.
    for (int d = 0; d < kDifficultyCount; ++d) {
        for (int stage = 0; stage < kStageCount; ++stage)
            cleared.push_back(&s.clearRecord[stage][d]);
    }
    visit(data::kClearRecord, cleared);
}

template <typename K, typename Visit> void VisitKeyConfig(K& config, Visit& visit) {
    VisitFields(visit, data::kKeyConfig, config.windowed, config.keys);
}

// Writes the table of each visit; stops at the first failure.
class TableWriter {
public:
    TableWriter(const std::string& folder, std::string& error) : folder_(folder), error_(error) {}

    template <typename Cell> void operator()(const File& file, const std::vector<Cell>& cells) {
        // Later visits do nothing after a failure, so error keeps the message of the table that
        // failed. Tables written before it stay on disk.
        if (!ok_) return;
        // The cells may point to const fields, which a vector cannot hold, so the element type
        // drops const and the values are copied.
        std::vector<std::remove_cvref_t<decltype(*cells[0])>> fields;
        for (const Cell cell : cells)
            fields.push_back(*cell);
        ok_ =
            files::WriteWholeFile(folder_ + "/" + file.path,
                                  TableText(file.layout, std::span(std::as_const(fields))), error_);
    }
    bool Ok() const { return ok_; }

private:
    const std::string& folder_;
    std::string& error_;
    bool ok_ = true;
};

// Reads the table of each visit into its cells, up to the file's first fault.
template <typename Field>
bool ReadFields(const std::string& folder, const File& file, std::vector<Field>& fields,
                Problems& problems) {
    // An empty fault stands for success, so ReadWholeFile has to leave a message in it whenever it
    // returns false.
    std::string text, fault;
    if (files::ReadWholeFile(folder + "/" + file.path, text, fault))
        fault = ReadTableText(text, file.layout, fields);
    if (fault.empty()) return true;
    problems.push_back(std::string(file.path) + ": " + fault);
    return false;
}

class TableReader {
public:
    TableReader(const std::string& folder, Problems& problems)
        : folder_(folder), problems_(problems) {}

    template <typename Cell> void operator()(const File& file, const std::vector<Cell>& cells) {
        std::vector<std::remove_cvref_t<decltype(*cells[0])>> fields;
        // ReadFields stands before && ok_ so that it runs even after an earlier failure. Unlike
        // the writer, the reader goes through all tables and collects a problem for each bad one.
        ok_ = ReadFields(folder_, file, fields, problems_) && ok_;
        // Runs after a fault as well: whatever fields were delivered are stored, and cells beyond
        // them keep their old values.
        for (std::size_t i = 0; i < fields.size() && i < cells.size(); ++i)
            *cells[i] = fields[i];
    }
    bool Ok() const { return ok_; }

private:
    const std::string& folder_;
    Problems& problems_;
    bool ok_ = true;
};

} // namespace

bool WriteGameTables(const std::string& folder, const GameTables& tables, std::string& error) {
    TableWriter writer(folder, error);
    VisitGameTables(tables, writer);
    return writer.Ok();
}

bool WriteSaveTables(const std::string& folder, const SaveTables& save, std::string& error) {
    TableWriter writer(folder, error);
    VisitSaveTables(save, writer);
    return writer.Ok();
}

bool WriteKeyConfig(const std::string& folder, const KeyConfigFile& config, std::string& error) {
    TableWriter writer(folder, error);
    VisitKeyConfig(config, writer);
    return writer.Ok();
}

// On false, tables may already be partly overwritten. New problems are added behind those already
// in the list.
bool ReadGameTables(const std::string& folder, GameTables& tables, Problems& problems) {
    TableReader reader(folder, problems);
    VisitGameTables(tables, reader);
    return reader.Ok();
}

bool ReadSaveTables(const std::string& folder, SaveTables& save, Problems& problems) {
    TableReader reader(folder, problems);
    VisitSaveTables(save, reader);
    return reader.Ok();
}

bool ReadKeyConfig(const std::string& folder, KeyConfigFile& config, Problems& problems) {
    TableReader reader(folder, problems);
    VisitKeyConfig(config, reader);
    return reader.Ok();
}

// Writes a single table from a flat list in file order, without a struct behind it.
bool WriteTableFile(const std::string& folder, const File& file, std::span<const int> values,
                    std::string& error) {
    return files::WriteWholeFile(folder + "/" + file.path, TableText(file.layout, values), error);
}

bool ReadTableFile(const std::string& folder, const File& file, std::vector<int>& values,
                   Problems& problems) {
    return ReadFields(folder, file, values, problems);
}

} // namespace velkan::tables
