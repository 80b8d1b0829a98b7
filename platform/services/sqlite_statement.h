#pragma once

// The one way this program uses SQLite statements (the save store's files and the vendors' event
// log): a prepared statement that is finalised with its owner, a use of it that always resets,
// binding without copies, reading columns, and telling a damaged file from a busy one.

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <string>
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
    explicit operator bool() const { return stmt_ != nullptr; }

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

inline void BindInt(sqlite3_stmt* stmt, int index, std::int64_t value) {
    sqlite3_bind_int64(stmt, index, value);
}

inline void BindBlob(sqlite3_stmt* stmt, int index, const void* data, std::size_t size) {
    // A zero-length blob must still be a blob, not NULL.
    if (size == 0) {
        sqlite3_bind_zeroblob(stmt, index, 0);
    } else {
        sqlite3_bind_blob64(stmt, index, data, size, SQLITE_STATIC);
    }
}

// A result column as text ("" for NULL), and as an integer.
inline std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const unsigned char* text = sqlite3_column_text(stmt, column);
    return text ? std::string(reinterpret_cast<const char*>(text),
                              static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)))
                : std::string();
}

inline std::int64_t ColumnInt(sqlite3_stmt* stmt, int column) {
    return sqlite3_column_int64(stmt, column);
}

// Codes that mean the file itself is damaged, as opposed to busy, full or read-only.
inline bool IsDamageCode(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

}  // namespace services::sqlite
