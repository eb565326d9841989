#pragma once
// Reading and writing the two saved-progress records ("Save", "SaveDep") so that neither a
// spoilt file nor a second copy of the game loses a result.
//
// Reading keeps every entry that is a whole number from 0 up; any other entry (text, null,
// a fraction, a negative number, a nested value) reads as 0, and a text cut short keeps the
// entries before the cut. The first write over a record that did not read whole keeps the
// stored text under a backup key ("Save.unreadable", then ".2", ".3"…), so that nothing the
// player had is ever written over unseen.
//
// Writing a result reads the stored record inside the same transaction, keeps the better
// value of each entry (of this game's and the stored one's) and writes that.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/state/Save.h"

namespace dm::records {

struct ParsedSave {
    Save save;
    bool found = false;  // an "effSave" array was there, whole or in part
    int unreadable = 0;  // entries that read as 0, plus 1 when the text itself is spoilt
    bool whole() const { return found && unreadable == 0; }
};

ParsedSave ParseSave(std::string_view text);

// The first free backup key for `key`'s spoilt text, or the one already holding `text`.
std::string BackupKey(std::string_view key, int n);

// `key` read into `save`, grown with zeros to `entries` (never shortened); a record that did
// not read whole says so in the log once.
void Load(std::string_view key, Save& save, std::size_t entries);

// Keeps `eff` at `index` when it beats this game's entry, and writes the record merged with
// the stored one at once (kept in memory when the file refuses it). True when it was better.
bool StoreBest(std::string_view key, Save& save, std::size_t index, std::int32_t eff);

// The better of each entry; the longer record's extra entries as they are.
Save MergeBest(const Save& a, const Save& b);

}  // namespace dm::records
