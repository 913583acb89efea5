#include "ledger/SqliteDatabase.h"

#include <sqlite3.h>

namespace tolvane {

std::unique_ptr<SqliteConnection> SqliteConnection::Open(const std::string& path, bool create, int& result)
{
    sqlite3* db = nullptr;
    // No URI names and no shared cache: the path is a plain file name. A
    // file that may not be written is opened for reading only.
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX |
        SQLITE_OPEN_PRIVATECACHE;
    result = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (db)
        sqlite3_extended_result_codes(db, 0);
    return std::unique_ptr<SqliteConnection>(new SqliteConnection(db));
}

SqliteConnection::~SqliteConnection()
{
    sqlite3_close_v2(m_db);
}

int SqliteConnection::Execute(const char* sql)
{
    return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
}

int SqliteConnection::QueryText(const char* sql, std::string& value)
{
    SqlStatement statement(*this, sql);
    if (!statement.Prepared())
        return statement.PrepareResult();
    const int step = statement.Step();
    if (step == SQLITE_ROW) {
        value = statement.Bytes(0);
        return SQLITE_OK;
    }
    value.clear();
    return step == SQLITE_DONE ? SQLITE_OK : step;
}

bool SqliteConnection::IsReadOnly() const
{
    return sqlite3_db_readonly(m_db, "main") == 1;
}

std::string SqliteConnection::Message() const
{
    return m_db ? sqlite3_errmsg(m_db) : "out of memory";
}

SqlStatement::SqlStatement(SqliteConnection& connection, const char* sql)
{
    m_prepared = sqlite3_prepare_v2(connection.Handle(), sql, -1, &m_statement, nullptr);
    if (m_prepared == SQLITE_OK && !m_statement)
        m_prepared = SQLITE_MISUSE;  // an empty statement
    if (m_prepared != SQLITE_OK) {
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
    }
}

SqlStatement::~SqlStatement()
{
    sqlite3_finalize(m_statement);
}

void SqlStatement::Bind(int index, int64_t value)
{
    sqlite3_bind_int64(m_statement, index, value);
}

void SqlStatement::BindText(int index, std::string_view text)
{
    sqlite3_bind_text64(
        m_statement, index, text.empty() ? "" : text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void SqlStatement::BindBlob(int index, std::string_view bytes)
{
    // A null pointer would bind NULL; an empty blob stays an empty blob.
    sqlite3_bind_blob64(
        m_statement, index, bytes.empty() ? "" : bytes.data(), bytes.size(), SQLITE_TRANSIENT);
}

void SqlStatement::BindNull(int index)
{
    sqlite3_bind_null(m_statement, index);
}

int SqlStatement::Step()
{
    return m_statement ? sqlite3_step(m_statement) : m_prepared;
}

int64_t SqlStatement::Integer(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

std::string SqlStatement::Bytes(int column) const
{
    // A column of any type reads as its bytes; the size is asked after the pointer, as SQLite wants.
    const void* bytes = sqlite3_column_blob(m_statement, column);
    const int size = sqlite3_column_bytes(m_statement, column);
    if (!bytes || size <= 0)
        return {};
    return std::string(static_cast<const char*>(bytes), static_cast<size_t>(size));
}

}  // namespace tolvane
