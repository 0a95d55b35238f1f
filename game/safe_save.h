// Saving a table so that it cannot be lost: the new text goes to a temporary file beside the
// table, is flushed onto the disk, and then replaces the old table in one rename. Whatever
// happens meanwhile (a full disk, a crash, a kill), the table on the disk is the old one or
// the new one, whole.
#pragma once

#include <string>

// Replaces the game file `path` (".\data\sys1.dat") with `text`. 1 when the new table is in
// place; 0 (logged) when it could not be saved: the old table is left as it was and the
// temporary file is removed.
int SaveGameFile(const char* path, const std::string& text);

// The moments of a save (tests): the text handed to the temporary file (maybe still in the
// stream's buffer), the temporary file on the disk before the rename, the new table in place.
enum class SaveMoment { kWritten, kCommitted, kReplaced };
// `hook` is called at each moment with the table's path (null: none).
void SetSaveMomentHook(void (*hook)(SaveMoment moment, const char* path));
