#pragma once

// Small pieces of SQLite use that the save store's files share: a prepared statement that is
// finalised with its owner, a use of it that always resets, and binding without copies.

#include <sqlite3.h>

#include <cstddef>
#include <string_view>

namespace services::sqlite {

class Statement {
  public:
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(stmt_); }

    int Prepare(sqlite3* db, const char* sql) {
        Finalize();
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
    }
    void Finalize() {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
    sqlite3_stmt* get() const { return stmt_; }

  private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Resets and unbinds a statement when a use of it ends, whatever way it ends.
class Use {
  public:
    explicit Use(const Statement& statement) : stmt_(statement.get()) {}
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    ~Use() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    sqlite3_stmt* operator*() const { return stmt_; }

  private:
    sqlite3_stmt* stmt_;
};

// Runs a statement that returns nothing the caller needs; SQLITE_OK or the failure.
inline int Step(const Statement& statement) {
    Use use(statement);
    const int code = sqlite3_step(*use);
    return code == SQLITE_DONE || code == SQLITE_ROW ? SQLITE_OK : code;
}

inline void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

inline void BindBlob(sqlite3_stmt* stmt, int index, const void* data, std::size_t size) {
    // A zero-length blob must still be a blob, not NULL.
    if (size == 0) {
        sqlite3_bind_zeroblob(stmt, index, 0);
    } else {
        sqlite3_bind_blob64(stmt, index, data, size, SQLITE_STATIC);
    }
}

// Codes that mean the file itself is damaged, as opposed to busy, full or read-only.
inline bool IsDamageCode(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

}  // namespace services::sqlite
