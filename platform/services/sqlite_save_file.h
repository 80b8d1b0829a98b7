#pragma once

#include "platform/services/sqlite_statement.h"

#include <cstdint>
#include <filesystem>
#include <list>
#include <string>
#include <vector>

namespace services::sqlite {

// The database file behind the save store and what keeps it usable: it is opened and checked, its
// tables are made, and a damaged or unreadable file is renamed aside (never deleted) for a fresh
// one. A sound file that cannot be used right now (locked by another copy of the game, a full
// disk) is left where it is; then, as when even a fresh file fails, values live in memory for this
// run.
class SaveFile {
  public:
    explicit SaveFile(std::filesystem::path file);
    ~SaveFile();
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    // A statement prepared on every connection this file opens. Add them all before Open().
    const Statement& Add(const char* sql);
    // Opens the file, or starts a fresh one (see above).
    void Open();

    // After SQLite reported `code` in the middle of play: a damaged file is set aside and a fresh
    // one started; anything else is left alone.
    void Recover(int code);

    sqlite3* Db() const { return db_; }
    // Open with every statement prepared: in memory at worst, unless even that failed.
    bool Ready() const { return db_ != nullptr && prepared_; }
    bool InMemory() const { return in_memory_; }
    const std::filesystem::path& Path() const { return file_; }
    // Files this store renamed aside because they were damaged, oldest first.
    const std::vector<std::filesystem::path>& SetAsideFiles() const { return set_aside_; }
    // Counts the connections opened; what callers cache about the contents is good for one.
    std::uint64_t Generation() const { return generation_; }
    std::string LastError() const;

  private:
    struct Prepared {
        explicit Prepared(const char* text) : sql(text) {}
        const char* sql;
        Statement statement;
    };

    void Close();
    int OpenAndCheck(const std::string& path, std::string& why);
    int Exec(const char* sql);
    int SchemaVersion();
    int PrepareAll();
    std::filesystem::path SetAsideName() const;
    bool SetAside();
    void StartInMemory();
    void StartFresh();

    std::filesystem::path file_;
    std::vector<std::filesystem::path> set_aside_;
    sqlite3* db_ = nullptr;
    bool in_memory_ = false;
    bool prepared_ = false;
    std::uint64_t generation_ = 0;
    std::list<Prepared> statements_;  // a list: Add hands out references that must stay put
};

}  // namespace services::sqlite
