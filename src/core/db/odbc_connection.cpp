// Outside databases through the ODBC driver manager.

#include "core/db/odbc_connection.h"

#include <sql.h>
#include <sqlext.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "core/db/db_backend.h"
#include "core/db/db_error.h"
#include "core/db/sql_tokens.h"
#include "platform/loaded_library.h"
#include "platform/text_lines.h"

namespace {

// The driver manager is opened on the first outside connection instead of
// being linked, as the server client library is: most sessions never use it.
// clang-format off
#define OV_ODBC_FUNCTIONS(X) X(SQLAllocHandle) X(SQLFreeHandle) X(SQLSetEnvAttr) X(SQLDriverConnect)          \
  X(SQLDisconnect) X(SQLGetDiagRec) X(SQLGetInfo) X(SQLTables) X(SQLPrepare) X(SQLExecute) X(SQLBindParameter) \
  X(SQLNumResultCols) X(SQLDescribeCol) X(SQLFetch) X(SQLGetData)
// clang-format on

struct TOdbc {
  OV_LIBRARY_FUNCTION_MEMBERS(OV_ODBC_FUNCTIONS)
};

const platform::TLibrary_Table<TOdbc>& Odbc_Opened() {
  // The static is filled once, on the first call, and whatever comes back, a table or a failure
  // text, is kept for the rest of the process. A driver manager that could not be opened is
  // therefore not looked for again.
  static const platform::TLibrary_Table<TOdbc> opened = platform::Open_Library_Table<TOdbc>(
      "The ODBC driver manager", "libodbc.so.2",
      [](platform::TLoaded_Library& library, TOdbc& table) { OV_LIBRARY_FUNCTION_FIND(OV_ODBC_FUNCTIONS) });
  return opened;
}

// Makes no check of its own: TOdbcConnection::Open reads the failure text before its first ODBC
// call, and the later calls in this namespace work on handles which exist only after that check
// has passed.
const TOdbc& Odbc() { return Odbc_Opened().table; }

// SQL_SUCCESS_WITH_INFO has to count as success, because a text or blob cell longer than the
// buffer is reported that way for each part but the last. SQL_NO_DATA is neither, so callers test
// for it before they check the code.
bool Succeeded(SQLRETURN code) { return code == SQL_SUCCESS || code == SQL_SUCCESS_WITH_INFO; }

// The driver's diagnostic records of a handle, one line each.
std::string Diagnostics(SQLSMALLINT type, SQLHANDLE handle) {
  std::string text;
  // Records are numbered from 1, and the first call that finds no record ends the loop. A message
  // longer than the buffer comes back cut with SQL_SUCCESS_WITH_INFO, so it is still kept.
  for (SQLSMALLINT record = 1;; ++record) {
    SQLCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLCHAR message[1024] = {};
    SQLSMALLINT length = 0;
    if (!Succeeded(Odbc().SQLGetDiagRec(type, handle, record, state, &native, message, sizeof message, &length))) break;
    if (!text.empty()) text += "\n";
    text += reinterpret_cast<const char*>(message);
  }
  return text.empty() ? "The ODBC call failed." : text;
}

// The type and handle must be those the failed call reports on, and the check must come before
// another call on that handle, since the next ODBC call discards its diagnostic records. A
// non-empty "what", in practice the SQL text, follows the diagnostics on its own line.
void Check(SQLRETURN code, SQLSMALLINT type, SQLHANDLE handle, const std::string& what) {
  if (Succeeded(code)) return;
  throw EDbError(Diagnostics(type, handle) + (what.empty() ? "" : "\n" + what));
}

// The result decides which branch of Read_Cell fetches the column, so a new mapping here needs a
// matching conversion there. Dates are listed under both the ODBC 3 codes and the older ODBC 2
// ones, as a driver may report either. A type not listed becomes ftUnknown, which Read_Cell reads
// as text.
TDbFieldType Field_Type(SQLSMALLINT sql_type) {
  switch (sql_type) {
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_WCHAR:
    case SQL_WVARCHAR:
    case SQL_GUID:
      return TDbFieldType::ftString;
    case SQL_LONGVARCHAR:
    case SQL_WLONGVARCHAR:
      return TDbFieldType::ftMemo;
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
      return TDbFieldType::ftInteger;
    case SQL_BIT:
      return TDbFieldType::ftBoolean;
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
      return TDbFieldType::ftFloat;
    case SQL_NUMERIC:
    case SQL_DECIMAL:
      return TDbFieldType::ftBCD;
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME:
    case SQL_TYPE_TIMESTAMP:
    case SQL_DATE:
    case SQL_TIME:
    case SQL_TIMESTAMP:
      return TDbFieldType::ftDateTime;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
      return TDbFieldType::ftBlob;
    default:
      return TDbFieldType::ftUnknown;
  }
}

// Owns one statement handle and frees it on every way out, including an exception thrown while a
// cursor is still being constructed. It is not copyable, since two owners would free the same
// handle. It must be destroyed while the connection it was allocated on is still open.
class TOdbcStatement {
 public:
  explicit TOdbcStatement(SQLHDBC connection) {
    // The diagnostics are read from the connection, because no statement handle exists when the
    // allocation fails.
    Check(Odbc().SQLAllocHandle(SQL_HANDLE_STMT, connection, &m_handle), SQL_HANDLE_DBC, connection, "");
  }
  ~TOdbcStatement() {
    if (m_handle) Odbc().SQLFreeHandle(SQL_HANDLE_STMT, m_handle);
  }
  TOdbcStatement(const TOdbcStatement&) = delete;
  TOdbcStatement& operator=(const TOdbcStatement&) = delete;
  SQLHSTMT Handle() const { return m_handle; }
  void Check_Call(SQLRETURN code, const std::string& what) const { Check(code, SQL_HANDLE_STMT, m_handle, what); }

 private:
  SQLHSTMT m_handle = SQL_NULL_HSTMT;
};

// A text cell read in parts until the driver has given all of it.
bool Read_Text(SQLHSTMT statement, SQLUSMALLINT column, std::string& text) {
  // Returns false for NULL and true for a text, the empty one included, so callers can tell the
  // two apart. The old content of the text goes first in both cases.
  text.clear();
  char buffer[4096];
  for (;;) {
    SQLLEN indicator = 0;
    const SQLRETURN code = Odbc().SQLGetData(statement, column, SQL_C_CHAR, buffer, sizeof buffer, &indicator);
    if (code == SQL_NO_DATA) return true;
    Check(code, SQL_HANDLE_STMT, statement, "");
    if (indicator == SQL_NULL_DATA) return false;
    // The indicator tells the bytes that were left before this call, not those delivered, and the
    // driver ends each part with a zero byte. A text of 5000 bytes gives 5000 first, of which 4095
    // are in the buffer, then 905 with SQL_SUCCESS, which ends the loop.
    const size_t got = (indicator == SQL_NO_TOTAL || indicator >= static_cast<SQLLEN>(sizeof buffer))
                           ? sizeof buffer - 1
                           : static_cast<size_t>(indicator);
    text.append(buffer, got);
    if (code == SQL_SUCCESS) return true;
  }
}

class TOdbcCursor : public TDbCursor {
 public:
  // Prepares, binds, runs and describes in the constructor, so a cursor that exists has already
  // been executed and Fetch only has to step. A failure at any point throws with the SQL attached,
  // and the statement member, built first, frees its handle.
  TOdbcCursor(SQLHDBC connection, const std::string& sql, const std::vector<TDbValue>& parameters)
      : m_statement(connection), m_parameters(parameters) {
    const SQLHSTMT handle = m_statement.Handle();
    m_statement.Check_Call(
        Odbc().SQLPrepare(handle, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())), SQL_NTS), sql);
    Bind_Parameters(sql);
    m_statement.Check_Call(Odbc().SQLExecute(handle), sql);
    SQLSMALLINT count = 0;
    m_statement.Check_Call(Odbc().SQLNumResultCols(handle, &count), sql);
    m_sql_types.resize(static_cast<size_t>(count));
    // ODBC numbers columns from 1 while the vectors start at 0, hence the "column - 1" below and
    // the "i + 1" in Fetch and Bind_Parameters. A statement that returns no rows has a count of 0
    // and leaves the column list empty.
    for (SQLUSMALLINT column = 1; column <= count; ++column) {
      SQLCHAR name[512] = {};
      SQLSMALLINT name_length = 0, sql_type = 0, decimals = 0, nullable = 0;
      SQLULEN size = 0;
      m_statement.Check_Call(Odbc().SQLDescribeCol(handle, column, name, sizeof name, &name_length, &sql_type, &size,
                                                   &decimals, &nullable),
                             sql);
      TDbColumnDescription description;
      description.Name = reinterpret_cast<const char*>(name);
      description.Type = Field_Type(sql_type);
      // Only string columns carry a length. Drivers may report a huge size for an unbounded text,
      // so anything from 2^30 up becomes 0, which also keeps the cast to int within range.
      description.Size = description.Type == TDbFieldType::ftString && size < 1u << 30 ? static_cast<int>(size) : 0;
      m_columns.push_back(description);
      m_sql_types[column - 1] = sql_type;
    }
  }

  bool Fetch(std::vector<TDbValue>& row) override {
    const SQLHSTMT handle = m_statement.Handle();
    const SQLRETURN code = Odbc().SQLFetch(handle);
    // The end of the rows is no error, so it is taken out before the check, which would throw on
    // it.
    if (code == SQL_NO_DATA) return false;
    m_statement.Check_Call(code, "");
    row.resize(m_columns.size());
    // Cells are read strictly from left to right and once each: SQLGetData need not let a caller
    // go back to an earlier column, and many drivers refuse it.
    for (size_t i = 0; i < m_columns.size(); ++i) row[i] = Read_Cell(static_cast<SQLUSMALLINT>(i + 1), m_columns[i].Type);
    return true;
  }

 private:
  // Asks the driver for one C type per kind of field and tests the indicator before using the
  // value, because on NULL the driver leaves the target as it was and the initial 0 would pass for
  // data.
  TDbValue Read_Cell(SQLUSMALLINT column, TDbFieldType type) {
    const SQLHSTMT handle = m_statement.Handle();
    SQLLEN indicator = 0;
    switch (type) {
      case TDbFieldType::ftInteger:
      case TDbFieldType::ftBoolean: {
        SQLBIGINT value = 0;
        m_statement.Check_Call(Odbc().SQLGetData(handle, column, SQL_C_SBIGINT, &value, 0, &indicator), "");
        if (indicator == SQL_NULL_DATA) return TDbValue::Null();
        return type == TDbFieldType::ftBoolean ? TDbValue::Boolean(value != 0) : TDbValue::Integer(value);
      }
      case TDbFieldType::ftFloat:
      case TDbFieldType::ftBCD: {
        // Decimals go through double as well, so digits beyond about 15 to 17 significant ones are
        // rounded.
        double value = 0;
        m_statement.Check_Call(Odbc().SQLGetData(handle, column, SQL_C_DOUBLE, &value, 0, &indicator), "");
        if (indicator == SQL_NULL_DATA) return TDbValue::Null();
        return TDbValue::Real(value);
      }
      case TDbFieldType::ftDateTime: {
        // Dates are fetched as text and parsed here. A text that Db_Text_To_Day_Number does not
        // accept is handed on as it stands, so a consumer of a date column must be ready for a
        // text value.
        if (!Read_Text(handle, column, m_text)) return TDbValue::Null();
        double day = 0;
        if (Db_Text_To_Day_Number(m_text, day)) return TDbValue::DateTime(day);
        return TDbValue::Text(m_text);
      }
      case TDbFieldType::ftBlob: {
        std::string bytes;
        char buffer[4096];
        for (;;) {
          const SQLRETURN code = Odbc().SQLGetData(handle, column, SQL_C_BINARY, buffer, sizeof buffer, &indicator);
          if (code == SQL_NO_DATA) break;
          m_statement.Check_Call(code, "");
          if (indicator == SQL_NULL_DATA) return TDbValue::Null();
          // Works like Read_Text, but binary data has no closing zero byte, so a full part is the
          // whole buffer. A blob of 10000 bytes arrives as 4096, 4096 and 1808.
          const size_t got = (indicator == SQL_NO_TOTAL || indicator > static_cast<SQLLEN>(sizeof buffer))
                                 ? sizeof buffer
                                 : static_cast<size_t>(indicator);
          bytes.append(buffer, got);
          if (code == SQL_SUCCESS) break;
        }
        return TDbValue::Blob(std::move(bytes));
      }
      default:
        if (!Read_Text(handle, column, m_text)) return TDbValue::Null();
        return TDbValue::Text(m_text);
    }
  }

  // The values stay in m_parameters (and their texts in m_texts) until the
  // statement has run, as the driver reads them only then.
  void Bind_Parameters(const std::string& sql) {
    // All vectors get their final size before the first bind. The driver is given addresses of
    // their elements, so a later resize could move them and leave it reading freed memory when the
    // statement runs.
    m_texts.resize(m_parameters.size());
    m_numbers.resize(m_parameters.size());
    m_integers.resize(m_parameters.size());
    m_indicators.resize(m_parameters.size());
    for (size_t i = 0; i < m_parameters.size(); ++i) {
      const TDbValue& value = m_parameters[i];
      const SQLUSMALLINT number = static_cast<SQLUSMALLINT>(i + 1);
      SQLRETURN code;
      switch (value.Kind()) {
        case TDbValueKind::Null:
          // NULL is told through the indicator alone, so no buffer is passed. The type and the
          // length of 1 are there only because a parameter must be described with some type and a
          // non-zero size.
          m_indicators[i] = SQL_NULL_DATA;
          code = Odbc().SQLBindParameter(m_statement.Handle(), number, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 1, 0,
                                         nullptr, 0, &m_indicators[i]);
          break;
        case TDbValueKind::Integer:
        case TDbValueKind::Boolean:
          m_integers[i] = value.AsInteger();
          m_indicators[i] = 0;
          code = Odbc().SQLBindParameter(m_statement.Handle(), number, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0,
                                         0, &m_integers[i], 0, &m_indicators[i]);
          break;
        case TDbValueKind::Real:
          m_numbers[i] = value.AsFloat();
          m_indicators[i] = 0;
          code = Odbc().SQLBindParameter(m_statement.Handle(), number, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0,
                                         &m_numbers[i], 0, &m_indicators[i]);
          break;
        default:
          // Texts and any kind without a branch of its own are sent as characters, dates in the
          // layer's text form. The indicator holds the exact byte count, and the column size is
          // one larger so that an empty text does not declare a size of 0.
          m_texts[i] = value.Kind() == TDbValueKind::DateTime ? Day_Number_To_Db_Text(value.AsDateTime())
                                                                : value.AsString();
          m_indicators[i] = static_cast<SQLLEN>(m_texts[i].size());
          code = Odbc().SQLBindParameter(m_statement.Handle(), number, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR,
                                         m_texts[i].size() + 1, 0, m_texts[i].data(),
                                         static_cast<SQLLEN>(m_texts[i].size() + 1), &m_indicators[i]);
          break;
      }
      m_statement.Check_Call(code, sql);
    }
  }

  TOdbcStatement m_statement;
  std::vector<TDbValue> m_parameters;
  std::vector<std::string> m_texts;
  std::vector<double> m_numbers;
  std::vector<SQLBIGINT> m_integers;
  std::vector<SQLLEN> m_indicators;
  std::vector<SQLSMALLINT> m_sql_types;
  // Scratch buffer shared by the text and date cells, so its capacity is reused from row to row.
  // Its content is valid only until the next such cell is read.
  std::string m_text;
};

// The first item with the name wins. When none matches, the output keeps its former content, so
// callers use it only after a true result or start it empty.
bool Has_Item(const std::vector<std::pair<std::string, std::string>>& items, const char* key, std::string& value) {
  for (const auto& [name, item] : items)
    if (Sql_Same_Name(name, key)) {
      value = item;
      return true;
    }
  return false;
}

// A value that the driver manager reads whole: braces around any value
// holding a separator or a brace.
std::string Odbc_Value(const std::string& value) {
  // Surrounding spaces also call for braces, as they would otherwise be lost. A closing brace
  // inside is doubled, so "a}b" becomes "{a}}b}", while "wells.db" passes unchanged.
  if (value.find_first_of(";{}") == std::string::npos && Trim_Text(value) == value) return value;
  std::string quoted = "{";
  for (char c : value) {
    quoted += c;
    if (c == '}') quoted += '}';
  }
  return quoted + "}";
}

}  // namespace

namespace {

// The rows of an embedded source as the ODBC side gives them: reals in
// real columns, day numbers in date columns, flags in Boolean ones, so that
// an import sees the same values whichever way the file is read.
class TNativeSourceCursor : public TDbCursor {
 public:
  explicit TNativeSourceCursor(std::unique_ptr<TDbCursor> inner) : m_inner(std::move(inner)) {
    // The columns are copied once, at construction, and Fetch converts by their declared types, so
    // the inner cursor must know its columns before the first row is fetched.
    m_columns = m_inner->Columns();
  }
  bool Fetch(std::vector<TDbValue>& row) override {
    if (!m_inner->Fetch(row)) return false;
    for (size_t i = 0; i < m_columns.size() && i < row.size(); ++i) {
      TDbValue& value = row[i];
      switch (m_columns[i].Type) {
        case TDbFieldType::ftFloat:
        case TDbFieldType::ftBCD:
          // SQLite types each value and not the column, so a whole number can turn up in a real
          // column: 5 becomes 5.0 here. NULLs and values of other kinds are left as they are.
          if (value.Kind() == TDbValueKind::Integer) value = TDbValue::Real(static_cast<double>(value.AsInteger()));
          break;
        case TDbFieldType::ftBoolean:
          if (value.Kind() == TDbValueKind::Integer) value = TDbValue::Boolean(value.AsInteger() != 0);
          break;
        case TDbFieldType::ftDateTime:
          if (value.Kind() == TDbValueKind::Text) {
            double day = 0;
            // As in TOdbcCursor, a text that does not parse as a date stays a text and is not
            // turned into NULL.
            if (Db_Text_To_Day_Number(value.AsString(), day)) value = TDbValue::DateTime(day);
          }
          break;
        default:
          break;
      }
    }
    return true;
  }

 private:
  std::unique_ptr<TDbCursor> m_inner;
};

// The file of the program's own form of an embedded database; empty for
// any other connection string.
std::string Own_Embedded_File(const std::string& connection_string) {
  // Both items are needed. With the provider but without a file the result is empty, and Open goes
  // on to the ODBC path.
  const auto items = Split_Db_Connection_String(connection_string);
  std::string provider, file;
  if (!Has_Item(items, "Provider", provider) || !Sql_Same_Name(Trim_Text(provider), "SQLite")) return {};
  if (!Has_Item(items, "Data Source", file)) return {};
  return Trim_Text(file);
}

}  // namespace

// Either native is set or the two ODBC handles are, never both: Open closes first and then takes
// just one path. Close and the queries rely on this when they test native before anything else.
struct TOdbcConnection::THandles {
  SQLHENV environment = SQL_NULL_HENV;
  SQLHDBC connection = SQL_NULL_HDBC;
  bool connected = false;
  std::unique_ptr<TDbBackend> native;  // an embedded file read by our own engine
};

TOdbcConnection::TOdbcConnection() : m_handles(std::make_unique<THandles>()) {}

TOdbcConnection::~TOdbcConnection() { Close(); }

bool TOdbcConnection::Connected() const { return m_handles->connected; }

void TOdbcConnection::Open(const std::string& connection_string) {
  // The old source is closed before the new string is looked at, so a failed Open leaves the
  // object closed and not on its former source.
  Close();
  if (const std::string file = Own_Embedded_File(connection_string); !file.empty()) {
    std::error_code error;
    // Checked beforehand so that a mistyped path gives a clear message. The error_code overload
    // turns a path that cannot be examined into the same message instead of a filesystem
    // exception.
    if (!std::filesystem::is_regular_file(file, error)) throw EDbError("The database file does not exist: " + file);
    m_handles->native = Open_SQLite_Source(file);
    m_handles->connected = true;
    m_connection_string = connection_string;
    return;
  }
  // Must come before the first use of Odbc(), whose function pointers cannot be relied on when the
  // library did not open.
  if (!Odbc_Opened().failure.empty()) throw EDbError(Odbc_Opened().failure);
  const std::string odbc = Ole_Db_To_Odbc_Connection_String(connection_string);
  if (Trim_Text(odbc).empty()) throw EDbError("The connection string is empty");
  THandles& h = *m_handles;
  if (!Succeeded(Odbc().SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &h.environment)))
    throw EDbError("The ODBC driver manager could not be started.");
  // The version has to be set before a connection handle is allocated, or the driver manager
  // refuses the allocation. The attribute is an integer passed in the pointer argument itself, not
  // an address.
  Odbc().SQLSetEnvAttr(h.environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  try {
    Check(Odbc().SQLAllocHandle(SQL_HANDLE_DBC, h.environment, &h.connection), SQL_HANDLE_ENV, h.environment, "");
    SQLCHAR out[1024] = {};
    SQLSMALLINT out_length = 0;
    // Never a prompt: there is no window behind the driver manager.
    Check(Odbc().SQLDriverConnect(h.connection, nullptr, reinterpret_cast<SQLCHAR*>(const_cast<char*>(odbc.c_str())),
                                  SQL_NTS, out, sizeof out, &out_length, SQL_DRIVER_NOPROMPT),
          SQL_HANDLE_DBC, h.connection, "");
  } catch (...) {
    // Connected is still false at this point, so Close skips SQLDisconnect and only frees the
    // handles that were allocated. The exception already holds the diagnostics, which would be
    // gone with the handle.
    Close();
    throw;
  }
  h.connected = true;
  m_connection_string = connection_string;
}

// May be called repeatedly and on an object that was never opened. In that case it makes no ODBC
// call at all, so destroying an unused connection does not load the driver manager. Cursors from
// Query must be gone before, as they use this connection.
void TOdbcConnection::Close() {
  THandles& h = *m_handles;
  if (h.native) {
    h.native.reset();
    h.connected = false;
    return;
  }
  // The order is fixed by ODBC: disconnect, then free the connection, then the environment it
  // belongs to. The handles are set to null afterwards so that a second Close frees nothing twice.
  if (h.connected) Odbc().SQLDisconnect(h.connection);
  h.connected = false;
  if (h.connection) Odbc().SQLFreeHandle(SQL_HANDLE_DBC, h.connection);
  if (h.environment) Odbc().SQLFreeHandle(SQL_HANDLE_ENV, h.environment);
  h.connection = SQL_NULL_HDBC;
  h.environment = SQL_NULL_HENV;
}

std::string TOdbcConnection::Dbms_Name() const {
  // Gives an empty name, not an exception, when nothing is open or the driver does not answer.
  if (!Connected()) return {};
  if (m_handles->native) return "SQLite";
  SQLCHAR name[256] = {};
  SQLSMALLINT length = 0;
  if (!Succeeded(Odbc().SQLGetInfo(m_handles->connection, SQL_DBMS_NAME, name, sizeof name, &length))) return {};
  return reinterpret_cast<const char*>(name);
}

std::vector<std::string> TOdbcConnection::Table_Names() {
  if (!Connected()) throw EDbError("The data source is not open.");
  if (m_handles->native) {
    std::vector<std::string> names = m_handles->native->Table_Names();
    // Names beginning with "msys" are the system tables of Access, which can be found in a file
    // converted from it.
    std::erase_if(names, [](const std::string& name) { return Sql_Lower(name).rfind("msys", 0) == 0; });
    return names;
  }
  TOdbcStatement statement(m_handles->connection);
  // The list of types is a filter for the driver. In the result set of SQLTables, column 3 is the
  // table name, which is why the loop below reads just that one.
  char kinds[] = "TABLE,VIEW";
  statement.Check_Call(Odbc().SQLTables(statement.Handle(), nullptr, 0, nullptr, 0, nullptr, 0,
                                        reinterpret_cast<SQLCHAR*>(kinds), SQL_NTS),
                       "");
  std::vector<std::string> names;
  std::string name;
  while (Succeeded(Odbc().SQLFetch(statement.Handle())))
    if (Read_Text(statement.Handle(), 3, name) && !name.empty()) {
      // The embedded engine's own tables are no source of data.
      if (Sql_Lower(name).rfind("sqlite_", 0) == 0 || Sql_Lower(name).rfind("msys", 0) == 0) continue;
      names.push_back(name);
    }
  return names;
}

std::unique_ptr<TDbCursor> TOdbcConnection::Query(const std::string& sql, const std::vector<TDbValue>& parameters) {
  // Both kinds of cursor work on this connection's handles or engine, so it must stay open for as
  // long as a cursor is in use.
  if (!Connected()) throw EDbError("The data source is not open.");
  if (m_handles->native)
    return std::make_unique<TNativeSourceCursor>(m_handles->native->Query(sql, parameters, true));
  return std::make_unique<TOdbcCursor>(m_handles->connection, sql, parameters);
}

std::string Ole_Db_To_Odbc_Connection_String(const std::string& connection_string) {
  const auto items = Split_Db_Connection_String(connection_string);
  std::string provider;
  // Only the outer spaces are removed here. The string is otherwise passed on as it is, so its
  // items are not checked or quoted again.
  if (!Has_Item(items, "Provider", provider)) return Trim_Text(connection_string);
  const std::string lower = Sql_Lower(provider);
  std::string source, value;
  Has_Item(items, "Data Source", source);
  std::string odbc;
  // Empty items are left out altogether, so a missing Data Source gives no "DBQ=" with nothing
  // after it. For Jet with the file /data/a.mdb the result is "Driver=MDBTools;DBQ=/data/a.mdb".
  auto add = [&odbc](const std::string& key, const std::string& item) {
    if (item.empty()) return;
    if (!odbc.empty()) odbc += ';';
    odbc += key + "=" + Odbc_Value(item);
  };
  if (lower.find("jet.oledb") != std::string::npos || lower.find("ace.oledb") != std::string::npos) {
    add("Driver", "MDBTools");
    add("DBQ", source);
  } else if (lower == "sqlite") {
    add("Driver", "SQLite3");
    add("Database", source);
    // Rows as the engine steps through them, instead of the whole result
    // held as texts before the first row comes.
    add("StepAPI", "1");
  } else if (lower.rfind("postgres", 0) == 0) {
    add("Driver", "PostgreSQL Unicode");
    // Server is preferred to Host, and Data Source serves only when neither item is present.
    if (Has_Item(items, "Server", value) || Has_Item(items, "Host", value)) add("Server", value);
    else add("Server", source);
    if (Has_Item(items, "Port", value)) add("Port", value);
    if (Has_Item(items, "Database", value) || Has_Item(items, "Initial Catalog", value)) add("Database", value);
    if (Has_Item(items, "User ID", value)) add("Uid", value);
    if (Has_Item(items, "Password", value)) add("Pwd", value);
  } else if (lower.rfind("sqloledb", 0) == 0 || lower.rfind("sqlncli", 0) == 0 || lower.rfind("msoledbsql", 0) == 0) {
    add("Driver", "FreeTDS");
    add("Server", source);
    if (Has_Item(items, "Initial Catalog", value)) add("Database", value);
    if (Has_Item(items, "User ID", value)) add("Uid", value);
    if (Has_Item(items, "Password", value)) add("Pwd", value);
  } else if (lower.rfind("msdasql", 0) == 0) {
    // The ODBC provider: its extended properties are the ODBC string, or
    // else its data source names a DSN.
    if (Has_Item(items, "Extended Properties", value)) odbc = value;
    else add("DSN", source);
    // The credentials are added after the extended properties: "DSN=wells" with a User ID of
    // "reader" gives "DSN=wells;Uid=reader".
    for (const auto& [key, item] : items)
      if (Sql_Same_Name(key, "User ID")) add("Uid", item);
      else if (Sql_Same_Name(key, "Password")) add("Pwd", item);
  } else {
    // An unknown provider is refused here, with its name, before any ODBC handle is allocated.
    throw EDbError("The provider \"" + provider + "\" has no ODBC driver here.");
  }
  return odbc;
}

bool Odbc_Source_Uses_Brackets(const std::string& dbms_name) {
  const std::string lower = Sql_Lower(dbms_name);
  // Matches parts of the name, since products report longer ones: "Microsoft SQL Server" contains
  // "sql server". A name that matches nothing, the empty one of a closed connection included,
  // means double quotes.
  return lower.find("access") != std::string::npos || lower.find("sql server") != std::string::npos ||
         lower.find("jet") != std::string::npos;
}
