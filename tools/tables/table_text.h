// The text of a table in its layout (formats/text_table.h), and its strict reading for the
// validator: each line and each field on its own, exactly the form the writers write, every
// number within an int, and a fault named by its line and field ("line 12, field 31: missing").
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/text_table.h"

namespace velkan::tables {

using formats::text_table::Layout;

// The Value and Integer forms take `values`, the Word form `words`, in file order; both hold
// layout.Fields() entries.
std::string TableText(const Layout& layout, std::span<const int> values);
std::string TableText(const Layout& layout, std::span<const std::string> words);

// Reads a file's bytes against the layout: the fields in file order up to the first fault,
// and that fault (empty when there is none).
std::string ReadTableText(std::string_view text, const Layout& layout, std::vector<int>& values);
std::string ReadTableText(std::string_view text, const Layout& layout,
                          std::vector<std::string>& words);

} // namespace velkan::tables
