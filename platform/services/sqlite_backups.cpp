/*
 * Keeps dated copies of one SQLite file in that file's directory and can put one back. Nothing is
 * remembered between calls: a backup's age lives only in its name, written by NameTime, read by
 * ParseNameTime and sorted by List, on which Due, Take and RestoreNewest rest. Take builds its
 * copy under a ".partial" name and renames it once the check has passed, so List never sees half a
 * copy. Restoring also goes through a temporary name, so the live path only ever receives a whole
 * file.
 */
#include "platform/services/sqlite_backups.h"

#include "platform/engine/log.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

namespace services::sqlite {
namespace {

constexpr const char* kInfix = ".backup-";

// Fixed-width UTC fields, largest unit first, so that comparing names as text compares times. List
// sorts by this.
std::string NameTime(std::time_t when) {
    std::tm parts{};
    gmtime_r(&when, &parts);
    char text[32];
    std::strftime(text, sizeof(text), "%Y%m%d-%H%M%S", &parts);
    return text;
}

std::optional<std::time_t> ParseNameTime(const std::string& text) {
    std::tm parts{};
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    char dash = 0;
    // The length test matters as much as the parse: sscanf stops after the seconds and would
    // accept "20270103-155500.partial", but that has 23 characters, not 15, so an unfinished copy
    // is no backup.
    if (text.size() != 15 ||
        std::sscanf(text.c_str(), "%4d%2d%2d%c%2d%2d%2d", &year, &month, &day, &dash, &hour, &minute, &second) != 7 ||
        dash != '-')
        return std::nullopt;
    // tm counts years from 1900 and months from 0: 2027 and 01 become 127 and 0.
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    // timegm reads the fields as UTC, the counterpart of gmtime_r in NameTime; mktime would shift
    // each age by the local time zone.
    return timegm(&parts);
}

// Opens `path`, or null (closed again) when it cannot be opened.
sqlite3* OpenFile(const std::filesystem::path& path, int flags) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and it still has to be
        // closed.
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    // A lock held by another connection is waited for up to 5000 ms before a call gives up as
    // busy.
    sqlite3_busy_timeout(db, 5000);
    return db;
}

}  // namespace

// Reads just the first row: a sound database answers with the single row "ok", a damaged one with
// its first problem. `why` should come in empty, since older text would hide SQLite's own message
// when the check cannot run.
bool IntegrityCheck(sqlite3* db, std::string& why) {
    sqlite3_stmt* check = nullptr;
    int code = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
    bool ok = false;
    if (code == SQLITE_OK) {
        code = sqlite3_step(check);
        if (code == SQLITE_ROW) {
            const auto* answer = sqlite3_column_text(check, 0);
            const std::string result = answer != nullptr ? reinterpret_cast<const char*>(answer) : "";
            ok = result == "ok";
            if (!ok) why = "integrity check: " + result;
        }
    }
    // Reached with `why` empty when the statement failed to prepare or to step, which includes a
    // check interrupted by Take's progress handler.
    if (!ok && why.empty()) why = sqlite3_errmsg(db);
    sqlite3_finalize(check);
    return ok;
}

Backups::Backups(std::filesystem::path store_file) : file_(std::move(store_file)) {}

std::vector<Backups::Backup> Backups::List() const {
    std::vector<Backup> found;
    std::error_code error;
    const std::string prefix = file_.filename().string() + kInfix;
    // With `error` passed, a directory that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(file_.parent_path(), error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        if (const auto taken = ParseNameTime(name.substr(prefix.size()))) found.push_back({entry.path(), *taken});
    }
    // All the paths share directory and prefix, so the time in the name decides, and the greatest,
    // the newest, comes first. Due and Take rely on front() being the newest, RestoreNewest on the
    // order.
    std::sort(found.begin(), found.end(), [](const Backup& a, const Backup& b) { return a.file > b.file; });
    return found;
}

bool Backups::Due(std::chrono::seconds age) const {
    const auto backups = List();
    // The bound is inclusive: with an age of 24 hours, a backup taken exactly 86400 seconds ago is
    // due. The empty test has to come first, as front() needs an element.
    return backups.empty() || std::time(nullptr) - backups.front().taken >= age.count();
}

std::string Backups::When(std::time_t taken) {
    std::tm parts{};
    gmtime_r(&taken, &parts);
    char text[40];
    std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M UTC", &parts);
    return text;
}

Backups::Outcome Backups::Take(std::string& why, const std::atomic<bool>* stop) const {
    std::time_t now = std::time(nullptr);
    // Two backups in one second (going to the background twice): the later one is a second on.
    const auto existing = List();
    // With the newest at 15:55:00 and the clock at or before that, the new name says 15:55:01. It
    // stays unique and sorts first even after the clock was set back.
    if (!existing.empty() && existing.front().taken >= now) now = existing.front().taken + 1;
    const std::filesystem::path target = file_.string() + kInfix + NameTime(now);
    const std::filesystem::path partial = target.string() + ".partial";
    std::error_code error;
    // A copy cut short by a kill is never a backup: it goes.
    const std::string prefix = file_.filename().string() + kInfix;
    for (const auto& entry : std::filesystem::directory_iterator(file_.parent_path(), error)) {
        const std::string name = entry.path().filename().string();
        // This takes any partial copy of this file, so two calls of Take must not overlap;
        // SaveFile::BackUpNow starts one at a time.
        if (name.rfind(prefix, 0) == 0 && name.find(".partial") != std::string::npos) {
            std::error_code ignored;
            std::filesystem::remove(entry.path(), ignored);
        }
    }

    sqlite3* source = OpenFile(file_, SQLITE_OPEN_READONLY);
    sqlite3* copy = source != nullptr ? OpenFile(partial, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) : nullptr;
    Outcome outcome = Outcome::Failed;
    if (source == nullptr || copy == nullptr) {
        why = "cannot open " + (source == nullptr ? file_ : partial).string();
    } else {
        if (stop != nullptr) {
            // The check of a large copy takes a while: a store closing stops it.
            sqlite3_progress_handler(
                copy, 10000, [](void* flag) { return static_cast<const std::atomic<bool>*>(flag)->load() ? 1 : 0; },
                const_cast<std::atomic<bool>*>(stop));
        }
        // One step: the whole copy is one read of one state of the file, which saves on the game's
        // own connection never restart.
        sqlite3_backup* backup = sqlite3_backup_init(copy, "main", source, "main");
        // -1 asks for all pages, and success is SQLITE_DONE, not SQLITE_OK. When the backup could
        // not be set up, SQLite leaves the error on the destination connection.
        int code = backup != nullptr ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(copy);
        // The destination may not be used while a backup is active on it, so this comes before the
        // integrity check.
        if (backup != nullptr) sqlite3_backup_finish(backup);
        if (code != SQLITE_DONE) {
            why = std::string("copy failed: ") + sqlite3_errstr(code);
            // Extended codes keep the primary code in the low byte: SQLITE_CORRUPT_INDEX, 779,
            // gives 11, SQLITE_CORRUPT. Other failures, such as a full disk, stay Failed, so that
            // SaveFile does not set a sound file aside.
            const int primary = code & 0xff;
            if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) outcome = Outcome::SourceDamaged;
        } else if (stop != nullptr && *stop) {
            outcome = Outcome::Stopped;
        } else if (!IntegrityCheck(copy, why)) {
            // An interrupted check also returns false; without this second look at the flag,
            // closing the store would pass for damage.
            outcome = (stop != nullptr && *stop) ? Outcome::Stopped : Outcome::SourceDamaged;
        } else {
            outcome = Outcome::Kept;
        }
    }
    sqlite3_close_v2(copy);
    sqlite3_close_v2(source);
    if (outcome != Outcome::Kept) {
        std::filesystem::remove(partial, error);
        return outcome;
    }
    // The oldest go first, once the new copy passed its check: a kill between the two steps leaves
    // one backup fewer for a while, never more than three.
    const auto kept = List();
    // The new copy is still partial and not in the list, so kKept - 1 older ones may stay: of
    // three, indexes 0 and 1 remain and 2 goes.
    for (std::size_t i = kKept - 1; i < kept.size(); ++i) std::filesystem::remove(kept[i].file, error);
    // A successful rename clears `error`, so an old backup that could not be removed does not fail
    // the new one.
    std::filesystem::rename(partial, target, error);
    if (error) {
        why = "cannot keep " + target.string() + ": " + error.message();
        std::filesystem::remove(partial, error);
        return Outcome::Failed;
    }
    return Outcome::Kept;
}

std::optional<Backups::Backup> Backups::RestoreNewest() const {
    std::error_code error;
    for (const Backup& backup : List()) {
        sqlite3* db = OpenFile(backup.file, SQLITE_OPEN_READONLY);
        std::string why;
        const bool sound = db != nullptr && IntegrityCheck(db, why);
        sqlite3_close_v2(db);
        if (!sound) {
            engine::Log::Error("Save store: the backup " + backup.file.string() + " is damaged too (" + why + ")");
            continue;
        }
        // The backup is copied, not moved, so it is still there if the restored file goes bad as
        // well.
        const std::filesystem::path partial = file_.string() + ".restoring";
        std::filesystem::copy_file(backup.file, partial, std::filesystem::copy_options::overwrite_existing, error);
        if (!error) std::filesystem::rename(partial, file_, error);
        if (error) {
            engine::Log::Error("Save store: cannot restore " + backup.file.string() + ": " + error.message());
            std::filesystem::remove(partial, error);
            // A failed copy or rename ends the search; only a damaged backup leads on to an older
            // one.
            return std::nullopt;
        }
        return backup;
    }
    return std::nullopt;
}

}  // namespace services::sqlite
