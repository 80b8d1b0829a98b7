#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace test_support {

// The store's file opened directly, as a person with the sqlite3 tool would: to look at the rows
// the store wrote, or to damage them on purpose.
class RawDb {
  public:
    explicit RawDb(const std::filesystem::path& file) { sqlite3_open(file.c_str(), &db_); }
    ~RawDb() { sqlite3_close(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    void Exec(const std::string& sql) {
        char* error = nullptr;
        ASSERT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    }

    // The first column of the first row ("" when there is none).
    std::string Text(const std::string& sql) {
        std::vector<std::string> rows = Query(sql, 1);
        return rows.empty() ? "" : rows.front();
    }
    long long Number(const std::string& sql) { return std::stoll(Text(sql)); }

    // Every row of a query, its columns joined by '|'; the one row "bad query" when it cannot run.
    std::vector<std::string> Rows(const std::string& sql) { return Query(sql, -1); }

  private:
    // The rows of a query with `columns` columns each (all when negative); only the first row when
    // a column count is given.
    std::vector<std::string> Query(const std::string& sql, int columns) {
        std::vector<std::string> rows;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) return {"bad query"};
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const int count = columns < 0 ? sqlite3_column_count(stmt) : columns;
            std::string row;
            for (int i = 0; i < count; ++i) {
                const unsigned char* text = sqlite3_column_text(stmt, i);
                if (i) row += '|';
                row += text ? reinterpret_cast<const char*>(text) : "";
            }
            rows.push_back(row);
            if (columns > 0) break;
        }
        sqlite3_finalize(stmt);
        return rows;
    }

    sqlite3* db_ = nullptr;
};

}  // namespace test_support
