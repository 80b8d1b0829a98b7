/*
 * Carries the saved progress out to a CBOR file and back in. Export walks the keys of the store,
 * turns each readable value into a key, type and value entry, and writes the document in one go.
 * Import checks the whole file first, then builds a separate staging store from it and reads every
 * value back, and only then backs up the live store and replaces its contents. Until that last
 * step a refusal leaves the live values as they were. Read, Write and EntryFault share one set of
 * type names and have to agree on it.
 */
#include "platform/services/progress_file.h"

#include "platform/engine/log.h"
#include "platform/services/bounded_json.h"
#include "platform/services/local_date_time_text.h"
#include "platform/services/record_json.h"
#include "platform/services/sqlite_save_store.h"
#include "platform/services/temporary_cache.h"

#include <nlohmann/json.hpp>

#include <ctime>
#include <fstream>
#include <limits>
#include <optional>
#include <set>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

namespace services {
namespace {

using Json = nlohmann::ordered_json;

// ok keeps its default, and the text promises that nothing changed, so this fits only the paths on
// which the live store has not been replaced.
ProgressOutcome Refused(const std::filesystem::path& file, const std::string& why) {
    ProgressOutcome outcome;
    outcome.message = "Refused " + file.string() + ": " + why + "; the progress is unchanged.";
    return outcome;
}

std::string UtcNow() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    // The text takes 20 characters and a terminator.
    char text[32];
    std::strftime(text, sizeof(text), "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

// One value of the store, as the file holds it.
struct Entry {
    std::string key;
    std::string type;
    // For a date-time, EntryFault puts the store's text form here, which may differ from the text
    // in the file.
    Json value;
};

// The value under `key` of `type` from the store, or nullopt when it cannot be read.
std::optional<Json> Read(SqliteSaveStore& store, const std::string& key, const std::string& type) {
    // A type without a branch here ends in nullopt, so an export counts its values as unreadable
    // and leaves them out. A new type needs a branch here, in Write and in EntryFault.
    if (type == "bool") {
        if (auto value = store.LoadBool(key)) return Json(*value);
    } else if (type == "int") {
        if (auto value = store.LoadInt(key)) return Json(*value);
    } else if (type == "string") {
        if (auto value = store.LoadString(key)) return Json(*value);
    } else if (type == "date-time") {
        if (auto value = store.LoadDateTime(key)) return Json(FormatLocalDateTime(*value));
    } else if (type == "list of int") {
        if (auto value = store.LoadIntList(key)) return Json(*value);
    } else if (type == "record") {
        Json record;
        if (store.LoadJson(key, record)) return record;
    }
    return std::nullopt;
}

// Takes only entries that EntryFault has passed: the conversions below throw on a value of another
// kind, and the parsed date-time is used without a check. Whatever is not named here is saved as a
// record, so a new type needs its line before the last one.
bool Write(SqliteSaveStore& store, const Entry& entry) {
    const Json& value = entry.value;
    if (entry.type == "bool") return store.SaveBool(entry.key, value.get<bool>());
    if (entry.type == "int") return store.SaveInt(entry.key, value.get<std::int32_t>());
    if (entry.type == "string") return store.SaveString(entry.key, value.get_ref<const std::string&>());
    if (entry.type == "date-time")
        return store.SaveDateTime(entry.key, *ParseLocalDateTime(value.get_ref<const std::string&>()));
    if (entry.type == "list of int") return store.SaveIntList(entry.key, value.get<std::vector<std::int32_t>>());
    return store.SaveJson(entry.key, value);
}

bool IsInt32(const Json& value) {
    // Unsigned values are compared before any conversion to a signed type. 18446744073709551615
    // would turn into -1 as an int64 and pass the test below; here it is above 2147483647 and
    // fails.
    if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max();
    return value.is_number_integer() && std::in_range<std::int32_t>(value.get<std::int64_t>());
}

// Why `entry` cannot go into a store, or empty when it can.
std::string EntryFault(const Json& item, Entry& entry) {
    if (!item.is_object()) return "it is not an object";
    const auto key = item.find("key");
    const auto type = item.find("type");
    const auto value = item.find("value");
    // The length is counted in bytes, not characters, so a letter that takes two bytes in UTF-8
    // counts twice.
    if (key == item.end() || !key->is_string() || key->get_ref<const std::string&>().empty() ||
        key->get_ref<const std::string&>().size() > kMaxProgressKeyBytes)
        return "its key is not a name of 1 to " + std::to_string(kMaxProgressKeyBytes) + " bytes";
    entry.key = key->get<std::string>();
    if (type == item.end() || !type->is_string()) return "it has no type";
    entry.type = type->get<std::string>();
    if (value == item.end()) return "it has no value";
    const Json& v = *value;
    bool fits = false;
    if (entry.type == "bool") {
        fits = v.is_boolean();
    } else if (entry.type == "int") {
        fits = IsInt32(v);
    } else if (entry.type == "string") {
        fits = v.is_string();
    } else if (entry.type == "date-time") {
        const auto parsed = v.is_string() ? ParseLocalDateTime(v.get_ref<const std::string&>()) : std::nullopt;
        if (!parsed) return "its value is not a date-time";
        // Kept in the store's own text form, which is what reads back.
        entry.value = FormatLocalDateTime(*parsed);
        return {};
    } else if (entry.type == "list of int") {
        fits = v.is_array();
        // A value that is no array can be iterated too, but fits is already false then and stays
        // so. An empty list passes.
        for (const Json& number : v) fits = fits && IsInt32(number);
    } else if (entry.type == "record") {
        fits = v.is_object() || v.is_array();
    } else {
        return "its type \"" + entry.type + "\" is not one this version knows";
    }
    if (!fits) return "its value is not of its type (" + entry.type + ")";
    entry.value = v;
    return {};
}

std::filesystem::path StagingFile(const SqliteSaveStore& store) {
    const std::filesystem::path live = store.File();
    // The process id keeps two running games from building in the same file: "save.db" in process
    // 1234 gives "save.db.importing-1234" in the same folder.
    return live.parent_path() / (live.filename().string() + ".importing-" + std::to_string(getpid()));
}

void RemoveStaging(const std::filesystem::path& staging) {
    std::error_code ignored;
    // SQLite finds its side files by the name of the database, so they go along with it; one left
    // behind could be taken for part of the next store of that name. A file that is not there is
    // no error.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        std::filesystem::remove(staging.string() + suffix, ignored);
}

}  // namespace

ProgressOutcome ExportProgress(SqliteSaveStore& store, const std::filesystem::path& file) {
    ProgressOutcome outcome;
    if (store.File().empty()) {
        outcome.message = "Nothing exported: the save store could not be opened.";
        return outcome;
    }
    Json entries = Json::array();
    std::size_t unreadable = 0;
    for (const auto& [key, type] : store.Keys()) {
        auto value = Read(store, key, type);
        if (!value) {
            ++unreadable;  // damaged, and said so in the log by the store
            continue;
        }
        Json entry;
        ReserveMembers(entry, 3);
        AppendMember(entry, "key") = key;
        AppendMember(entry, "type") = type;
        AppendMember(entry, "value") = std::move(*value);
        entries.push_back(std::move(entry));
    }
    Json document;
    ReserveMembers(document, 4);
    AppendMember(document, "format") = kProgressFormat;
    AppendMember(document, "version") = kProgressVersion;
    AppendMember(document, "exported") = UtcNow();
    // Counted before the array is moved into the document below.
    outcome.entries = entries.size();
    AppendMember(document, "entries") = std::move(entries);
    std::vector<std::uint8_t> bytes;
    try {
        bytes = Json::to_cbor(document);
    } catch (const std::exception& error) {
        outcome.message = std::string("Nothing exported: ") + error.what();
        return outcome;
    }
    if (!WriteFileAtomically(file, bytes)) {
        outcome.message = "Nothing exported: cannot write " + file.string() + ".";
        return outcome;
    }
    outcome.ok = true;
    outcome.message = "Exported " + std::to_string(outcome.entries) + " saved values to " + file.string() +
                      (unreadable > 0 ? " (" + std::to_string(unreadable) + " damaged ones left out)" : "") + ".";
    return outcome;
}

ProgressOutcome ImportProgress(SqliteSaveStore& store, const std::filesystem::path& file) {
    // ---- the file, whole, before anything else ----
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (error) return Refused(file, "cannot read it (" + error.message() + ")");
    // Checked before the buffer is allocated, so the size of the file cannot ask for more memory
    // than the limit.
    if (size > kMaxProgressBytes) {
        // Shifting by 20 divides by 1048576, so a limit of 8388608 bytes would read as 8 MiB.
        return Refused(file, "it is " + std::to_string(size) + " bytes, more than a progress file may be (" +
                                 std::to_string(kMaxProgressBytes >> 20) + " MiB)");
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    {
        std::ifstream in(file, std::ios::binary);
        // A file that has shrunk since its size was taken gives a short read, which fails here
        // instead of leaving zeros at the end of the buffer.
        if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
            return Refused(file, "cannot read it");
    }
    std::string why;
    const Json document = ParseOutsideCbor<Json>(bytes, why);
    if (document.is_discarded()) return Refused(file, "it is not a progress file (" + why + ")");
    const auto format = document.is_object() ? document.find("format") : document.end();
    if (!document.is_object() || format == document.end() || *format != kProgressFormat)
        return Refused(file, "it is not a progress file");
    const auto version = document.find("version");
    // Versions from 1 up to kProgressVersion are accepted. A newer one gets its own message below,
    // before its entries are looked at, so the player is not told that the file is damaged.
    if (version == document.end() || !version->is_number_integer() || version->get<std::int64_t>() < 1)
        return Refused(file, "it has no version");
    if (version->get<std::int64_t>() > kProgressVersion) {
        return Refused(file, "it was written by a newer version of the game (progress file version " +
                                 std::to_string(version->get<std::int64_t>()) + ")");
    }
    const auto listed = document.find("entries");
    if (listed == document.end() || !listed->is_array()) return Refused(file, "it holds no list of saved values");
    if (listed->size() > kMaxProgressEntries)
        return Refused(file, "it holds more than " + std::to_string(kMaxProgressEntries) + " saved values");
    std::vector<Entry> entries;
    entries.reserve(listed->size());
    std::set<std::string> keys;
    for (std::size_t i = 0; i < listed->size(); ++i) {
        Entry entry;
        const std::string fault = EntryFault((*listed)[i], entry);
        // Counted from 1 for the reader: a fault at index 0 is reported as saved value 1.
        if (!fault.empty()) return Refused(file, "saved value " + std::to_string(i + 1) + " is damaged: " + fault);
        // insert gives false for a key already seen. Two entries under one key would overwrite
        // each other in the store, and the first would then fail to read back.
        if (!keys.insert(entry.key).second)
            return Refused(file, "the key \"" + entry.key + "\" is given twice");
        entries.push_back(std::move(entry));
    }
    // The staging path is made from this one; an empty path would put the staging store in the
    // working directory.
    if (store.File().empty()) return Refused(file, "the save store could not be opened");

    // ---- a store of its own beside the live one, read back whole ----
    const std::filesystem::path staging = StagingFile(store);
    // Clears what an earlier import under the same process id may have left, so the store starts
    // out empty.
    RemoveStaging(staging);
    std::string fault;
    {
        // Declared before the store, so it is destroyed after it and is still in place while the
        // store closes. The block ends before the staging file is removed or handed over, so no
        // connection of this store is open by then.
        engine::LogCapture quiet;  // a refused value is said once, in the outcome
        SqliteSaveStore built(staging, /*keeps_backups=*/false);
        if (built.File().empty()) fault = "cannot make a store beside " + store.File().string();
        for (const Entry& entry : entries) {
            // The first fault stops both loops and is the one reported; if the store could not be
            // opened, nothing is written or read.
            if (!fault.empty()) break;
            if (!Write(built, entry)) fault = "the value of \"" + entry.key + "\" cannot be saved";
        }
        for (const Entry& entry : entries) {
            if (!fault.empty()) break;
            // Compared by value: a number read from the store is signed and one from the file may
            // be unsigned, yet 5 equals 5 in either form.
            const auto back = Read(built, entry.key, entry.type);
            // Date-times are compared as the store keeps them (its text form).
            if (!back || *back != entry.value) fault = "the value of \"" + entry.key + "\" does not read back";
        }
    }
    if (!fault.empty()) {
        RemoveStaging(staging);
        return Refused(file, fault);
    }

    // ---- the old progress kept, then replaced in one write ----
    store.WaitForBackup();
    store.BackUpNow();
    store.WaitForBackup();
    const auto backups = store.BackupFiles();
    // On failure the message still says that the progress is unchanged, so ReplaceContentsWith has
    // to take the staging store whole or not at all.
    if (!store.ReplaceContentsWith(staging)) {
        RemoveStaging(staging);
        return Refused(file, "the save store could not take it");
    }
    RemoveStaging(staging);
    ProgressOutcome outcome;
    outcome.ok = true;
    outcome.entries = entries.size();
    // The export time is only shown, never needed: a file without it, or with one that is not
    // text, is imported all the same. The backup named below is the first in the list, which
    // therefore has to be the newest.
    const auto exported = document.find("exported");
    outcome.message = "Imported " + std::to_string(entries.size()) + " saved values from " + file.string() +
                      (exported != document.end() && exported->is_string()
                           ? " (exported " + exported->get<std::string>() + ")"
                           : std::string()) +
                      (backups.empty() ? std::string(".")
                                       : "; the progress it replaced is kept in " + backups.front().string() + ".");
    return outcome;
}

}  // namespace services
