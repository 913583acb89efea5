#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace tolvane {

// One connection to an SQLite file, closed with the object.
class SqliteConnection {
public:
    // The result code of sqlite3_open_v2 in `result`; the connection is
    // kept either way, as SQLite wants it closed even after a failed open.
    // `create` makes a missing file.
    static std::unique_ptr<SqliteConnection> Open(const std::string& path, bool create, int& result);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    sqlite3* Handle() const { return m_db; }
    // Runs statements without parameters (pragmas, the schema); the result code.
    int Execute(const char* sql);
    // The first column of the first row of a statement without parameters, as text.
    int QueryText(const char* sql, std::string& value);
    bool IsReadOnly() const;
    std::string Message() const;  // SQLite's text for the last failure

private:
    explicit SqliteConnection(sqlite3* db) : m_db(db) { }
    sqlite3* m_db = nullptr;
};

// A prepared statement whose values are only ever bound, never spliced into its text.
class SqlStatement {
public:
    SqlStatement(SqliteConnection& connection, const char* sql);
    ~SqlStatement();
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    bool Prepared() const { return m_statement != nullptr; }
    int PrepareResult() const { return m_prepared; }

    // Indexes count from 1, as SQLite's do; the text and blob are copied.
    void Bind(int index, int64_t value);
    void BindText(int index, std::string_view text);
    void BindBlob(int index, std::string_view bytes);
    void BindNull(int index);

    // SQLITE_ROW, SQLITE_DONE or the failure's code.
    int Step();

    // Columns count from 0; NULL reads as 0 or empty.
    int64_t Integer(int column) const;
    std::string Bytes(int column) const;

private:
    sqlite3_stmt* m_statement = nullptr;
    int m_prepared = 0;
};

}  // namespace tolvane
