#pragma once

#include "platform/services/save_store.h"

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace services {

// The save store on SQLite: one file in the user data dir, WAL journal, synchronous FULL.
//
// Records are kept as CBOR with every binary value (the pictures) moved out into a table of
// blobs keyed by their SHA-256, so saving a record after one addition writes one new picture,
// not all of them (sqlite_blob_table.h).
//
// A damaged or unreadable file (fails its check, is no database, cannot be opened) is renamed
// aside (never deleted) and the newest sound backup of it takes its place (a fresh file when there
// is none): the store keeps three daily backups beside the file, each fully checked. A sound file that cannot be used right now
// (locked by another copy of the game, a full disk) is left where it is; then, as when even a
// fresh file fails, the store keeps values in memory for this run (sqlite_save_file.h).
class SqliteSaveStore final : public SaveStore {
  public:
    // `file` is the database file, e.g. DefaultDataDir() / "save.db". `keeps_backups`: false for a
    // second connection to a store that has its own (OpenWriterConnection).
    explicit SqliteSaveStore(std::filesystem::path file, bool keeps_backups = true);
    ~SqliteSaveStore() override;
    SqliteSaveStore(const SqliteSaveStore&) = delete;
    SqliteSaveStore& operator=(const SqliteSaveStore&) = delete;

    using SaveStore::LoadBool;
    using SaveStore::LoadDateTime;
    using SaveStore::LoadInt;
    using SaveStore::LoadIntList;
    using SaveStore::LoadString;

    bool KeyExists(std::string_view key) override;

    std::optional<bool> LoadBool(std::string_view key) override;
    std::optional<std::int32_t> LoadInt(std::string_view key) override;
    std::optional<std::string> LoadString(std::string_view key) override;
    std::optional<engine::LocalDateTime> LoadDateTime(std::string_view key) override;
    std::optional<std::vector<std::int32_t>> LoadIntList(std::string_view key) override;
    bool LoadJson(std::string_view key, nlohmann::ordered_json& out) override;
    bool LoadJsonByReference(std::string_view key, nlohmann::ordered_json& out) override;
    bool ReadBinary(const BlobReference& reference, std::vector<std::uint8_t>& out) override;

    bool SaveBool(std::string_view key, bool value) override;
    bool SaveInt(std::string_view key, std::int32_t value) override;
    bool SaveString(std::string_view key, std::string_view value) override;
    bool SaveDateTime(std::string_view key, const engine::LocalDateTime& value) override;
    bool SaveIntList(std::string_view key, const std::vector<std::int32_t>& value) override;
    bool SaveJson(std::string_view key, nlohmann::ordered_json document) override;
    // One transaction for all of them.
    bool SaveJsonTogether(JsonRecords records) override;
    // The same transaction; each addition is one row beside its record (sqlite_record_parts.h).
    bool SaveJsonChanges(JsonRecords whole, JsonRecords added) override;
    // Without building references or listing the record's pictures again: the record's own are
    // listed already, and the additions' move over to it.
    bool FoldAdditions(std::string_view key) override;
    // Into "<file>.<key>.unreadable" (or "...unreadable-2" and on when that exists).
    std::string SetAsideValue(std::string_view key) override;
    // Another store on the same file; null while this one runs in memory.
    std::unique_ptr<SaveStore> OpenWriterConnection() override;

    // Where the database lives; empty while the store runs in memory.
    std::filesystem::path File() const;
    // Files this store renamed aside because they were damaged, oldest first.
    std::vector<std::filesystem::path> SetAsideFiles() const;

    // A backup with its full check, on a thread of its own (sqlite_save_file.h).
    void BackUpNow() override;
    // Waits for a backup begun to be done.
    void WaitForBackup();
    // The backups beside the file, newest first.
    std::vector<std::filesystem::path> BackupFiles() const;

    // Every key held and the kind of its value: "bool", "int", "string", "date-time",
    // "list of int" or "record" (for exporting the whole store).
    std::vector<std::pair<std::string, std::string>> Keys();
    // Replaces the whole contents of this store with those of `other` (a store on another file,
    // closed) in one write: a kill leaves one or the other. False (logged) when it could not.
    bool ReplaceContentsWith(const std::filesystem::path& other);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace services
