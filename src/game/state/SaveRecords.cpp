/*
 * Reads progress records leniently and writes them back merged with what is stored. ParseSave
 * turns stored text into entries, falling back to ScanEntries when the JSON is broken. Load fills
 * a Save for the game and writes nothing. StoreBest raises one entry and hands WriteMerged to
 * Prefs::Update, where the stored text is parsed again, backed up if it did not read whole, and
 * merged through MergeBest. An entry's position says which level it belongs to, so an unreadable
 * one becomes 0 and is not dropped.
 */
#include "game/state/SaveRecords.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Log.h"
#include "game/state/Prefs.h"
#include "store/Json.h"
#include "store/SettingsStore.h"

namespace dm::records {

namespace {

using nlohmann::json;

constexpr std::string_view kField = "effSave";
constexpr int kBackupSlots = 20;  // past these, the last one is written over

// A whole number from 0 up, or nothing.
bool Entry(const json& j, std::int32_t& out) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    // Checked before the cast, since converting a double outside the int32 range is undefined;
    // 87.0 passes, 87.5 and -1 do not.
    if (!(d >= 0 && d <= std::numeric_limits<std::int32_t>::max()) || d != std::floor(d)) {
        return false;
    }
    out = static_cast<std::int32_t>(d);
    return true;
}

// The entries of a text that is not JSON at all (cut short, or spoilt part way): every
// entry of the array up to where it stops making sense.
void ScanEntries(std::string_view text, ParsedSave& out) {
    const std::size_t name = text.find("\"effSave\"");
    if (name == std::string_view::npos) return;
    // The 2 counts the quotes around the name.
    std::size_t i = name + kField.size() + 2;
    const auto skipSpace = [&] {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
    };
    skipSpace();
    if (i >= text.size() || text[i] != ':') return;
    ++i;
    skipSpace();
    if (i >= text.size() || text[i] != '[') return;
    ++i;
    out.found = true;
    while (i < text.size()) {
        skipSpace();
        // One entry: up to the comma or bracket at its own depth.
        const std::size_t start = i;
        int depth = 0;
        bool inString = false;
        for (; i < text.size(); ++i) {
            const char c = text[i];
            if (inString) {
                // Skips the escaped character too, so that an escaped quote does not end the
                // string.
                if (c == '\\')
                    ++i;
                else if (c == '"')
                    inString = false;
            } else if (c == '"') {
                inString = true;
            } else if (c == '[' || c == '{') {
                ++depth;
            } else if (c == ']' || c == '}') {
                if (depth == 0) break;
                --depth;
            } else if (c == ',' && depth == 0) {
                break;
            }
        }
        // When the text ends at [5,"x",73 the 5 is kept, "x" becomes 0 and 73 is dropped, since
        // more digits may have followed.
        if (i >= text.size()) {
            // Cut inside this entry: what came before it is all there is.
            ++out.unreadable;
            return;
        }
        std::string_view token = text.substr(start, i - start);
        while (!token.empty() && std::isspace(static_cast<unsigned char>(token.back()))) {
            token.remove_suffix(1);
        }
        const bool closing = text[i] == ']';
        // An empty array adds nothing, but the gap in [5,] counts as an unreadable entry.
        if (!(closing && token.empty() && out.save.effSave.empty())) {
            std::int32_t v = 0;
            if (!Entry(json::parse(token.begin(), token.end(), nullptr, false), v)) {
                ++out.unreadable;
            }
            out.save.effSave.push_back(v);
        }
        ++i;
        if (closing) return;
    }
}

}  // namespace

ParsedSave ParseSave(std::string_view text) {
    ParsedSave out;
    const json doc = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        // Counted even if ScanEntries can read each entry, so that whole() is false and the text
        // gets backed up.
        ++out.unreadable;
        ScanEntries(text, out);
        return out;
    }
    const auto it = doc.is_object() ? doc.find(kField) : doc.end();
    if (!doc.is_object() || it == doc.end() || !it->is_array()) {
        ++out.unreadable;
        return out;
    }
    out.found = true;
    out.save.effSave.reserve(it->size());
    for (const json& e : *it) {
        std::int32_t v = 0;
        if (!Entry(e, v)) ++out.unreadable;
        out.save.effSave.push_back(v);
    }
    return out;
}

std::string BackupKey(std::string_view key, int n) {
    std::string backup(key);
    backup += ".unreadable";
    if (n > 1) backup += "." + std::to_string(n);
    return backup;
}

void Load(std::string_view key, Save& save, std::size_t entries) {
    save.effSave.clear();
    // An absent key skips the parse, as its empty text would be logged as spoilt.
    if (Prefs::HasKey(key)) {
        const ParsedSave parsed = ParseSave(Prefs::GetString(key));
        if (!parsed.whole()) {
            Log::Error("\"" + std::string(key) + "\": " +
                       (parsed.found
                            ? std::to_string(parsed.unreadable) + " unreadable entries read as 0"
                            : std::string("no readable progress")) +
                       "; the stored text is kept under \"" + BackupKey(key, 1) +
                       "\" before anything is written over it");
        }
        save = parsed.save;
    }
    if (save.effSave.size() < entries) save.effSave.resize(entries, 0);
}

// With [50,0] and [40,90,10] the copy starts from the longer one and ends as [50,90,10]. The same
// size test picks both sides, so a record is never merged with itself.
Save MergeBest(const Save& a, const Save& b) {
    Save merged = a.effSave.size() >= b.effSave.size() ? a : b;
    const Save& other = a.effSave.size() >= b.effSave.size() ? b : a;
    for (std::size_t i = 0; i < other.effSave.size(); ++i) {
        merged.effSave[i] = std::max(merged.effSave[i], other.effSave[i]);
    }
    return merged;
}

namespace {

// Inside the transaction: what the file holds now, merged with ours, its spoilt text kept.
void WriteMerged(SettingsStore& s, const std::string& key, const Save& ours) {
    Save merged = ours;
    if (s.HasKey(key)) {
        const std::string stored = s.GetString(key);
        const ParsedSave parsed = ParseSave(stored);
        if (!parsed.whole()) {
            int n = 1;
            // Stops at the first free slot, at one already holding this text, or at slot 20, whose
            // contents are then replaced.
            for (; n < kBackupSlots && s.HasKey(BackupKey(key, n)); ++n) {
                if (s.GetString(BackupKey(key, n)) == stored) break;
            }
            s.SetString(BackupKey(key, n), stored);
        }
        merged = MergeBest(ours, parsed.save);
    }
    s.SetString(key, ToJson(merged));
}

}  // namespace

bool StoreBest(std::string_view key, Save& save, std::size_t index, std::int32_t eff) {
    if (save.effSave.size() <= index) save.effSave.resize(index + 1, 0);
    // An equal result writes nothing, and neither does 0 on a new entry.
    if (save.effSave[index] >= eff) return false;
    save.effSave[index] = eff;
    // The lambda copies the key and the record, since the write may wait in the store and run
    // after this call has returned.
    const bool stored = Prefs::Update(
        key, ToJson(save),
        [k = std::string(key), ours = save](SettingsStore& s) { WriteMerged(s, k, ours); });
    // What another copy of the game passed meanwhile shows here too.
    if (stored) save = MergeBest(save, ParseSave(Prefs::GetString(key)).save);
    // True even when the write is still waiting, since the entry in `save` was beaten.
    return true;
}

}  // namespace dm::records
