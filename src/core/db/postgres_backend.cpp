// The server provider over libpq.

#include <libpq-fe.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <deque>
#include <limits>
#include <string>

#include "core/db/db_backend.h"
#include "core/db/db_error.h"
#include "core/db/sql_tokens.h"
#include "platform/loaded_library.h"

namespace {

// libpq is opened on the first connection to a server instead of being
// linked: with the security and directory libraries it needs it is some
// thirty shared objects, which every start of every program would map and
// relocate (tens of milliseconds) though most sessions never reach a server.
// The functions are taken by the names and types of libpq-fe.h.
// clang-format off
#define OV_LIBPQ_FUNCTIONS(X) X(PQclear) X(PQcmdStatus) X(PQcmdTuples) X(PQconnectdbParams) X(PQerrorMessage) \
  X(PQexec) X(PQexecParams) X(PQexecPrepared) X(PQfinish) X(PQfmod) X(PQfname) X(PQfreemem) X(PQftype)        \
  X(PQgetisnull) X(PQgetlength) X(PQgetvalue) X(PQnfields) X(PQntuples) X(PQprepare) X(PQresultErrorMessage)  \
  X(PQresultStatus) X(PQsetNoticeProcessor) X(PQstatus) X(PQtransactionStatus) X(PQunescapeBytea)
// clang-format on

struct TLibpq {
  OV_LIBRARY_FUNCTION_MEMBERS(OV_LIBPQ_FUNCTIONS)
};

const platform::TLibrary_Table<TLibpq>& Libpq_Opened() {
  // Opened once per process, and a failure is remembered just as the table is. The constructor of
  // TPostgreSQLBackend reads the failure text before it makes its first libpq call.
  static const platform::TLibrary_Table<TLibpq> opened = platform::Open_Library_Table<TLibpq>(
      "The PostgreSQL client library", "libpq.so.5",
      [](platform::TLoaded_Library& library, TLibpq& table) { OV_LIBRARY_FUNCTION_FIND(OV_LIBPQ_FUNCTIONS) });
  return opened;
}

// The functions; a connection is refused first when the library cannot be
// used, so no other call meets a missing one.
const TLibpq& Libpq() { return Libpq_Opened().table; }

// Type numbers of the server's built-in types.
enum : Oid {
  kBool = 16,
  kBytea = 17,
  kInt8 = 20,
  kInt2 = 21,
  kInt4 = 23,
  kText = 25,
  kOid = 26,
  kFloat4 = 700,
  kFloat8 = 701,
  kUnknown = 705,
  kBpChar = 1042,
  kVarChar = 1043,
  kDate = 1082,
  kTime = 1083,
  kTimestamp = 1114,
  kTimestampTz = 1184,
  kNumeric = 1700
};

// Clears a result when the scope ends, also when Check throws. PQclear accepts null, so a result
// that libpq could not allocate needs no special case.
struct TResult {
  PGresult* r = nullptr;
  explicit TResult(PGresult* result) : r(result) {}
  ~TResult() { Libpq().PQclear(r); }
  TResult(const TResult&) = delete;
  TResult& operator=(const TResult&) = delete;
};

std::string Trimmed_Message(const char* text) {
  std::string message = text ? text : "";
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  // Takes off the severity that the server puts in front, eight characters with its two spaces.
  // "ERROR:  relation "wells" does not exist" followed by a line break becomes "relation "wells"
  // does not exist".
  if (message.rfind("ERROR:  ", 0) == 0) message.erase(0, 8);
  return message;
}

// Does not take over the result: whoever ran the statement still has to clear it, also when this
// throws. A null result counts as a failure, because PQresultStatus reports a fatal error for it,
// and the message then comes from the connection.
void Check(PGresult* result, PGconn* conn) {
  const ExecStatusType status = Libpq().PQresultStatus(result);
  if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_EMPTY_QUERY) return;
  std::string message = Trimmed_Message(result ? Libpq().PQresultErrorMessage(result) : Libpq().PQerrorMessage(conn));
  if (message.empty()) message = Trimmed_Message(Libpq().PQerrorMessage(conn));
  // Asked only after a failed statement, so that callers can tell a dropped session, which needs a
  // new connection, from a statement the server refused, after which the session goes on.
  if (Libpq().PQstatus(conn) == CONNECTION_BAD) {
    // libpq explains a dropped session over several indented lines; the
    // first says what happened.
    std::string first_line = message.substr(0, message.find('\n'));
    if (first_line.rfind("FATAL:  ", 0) == 0) first_line.erase(0, 8);
    throw EDbConnectionLost("The connection to the database server was lost" +
                            (first_line.empty() ? std::string() : ": " + first_line));
  }
  throw EDbError(message.empty() ? "The database server did not answer" : message);
}

std::string Decode_Bytea(const char* text, int length) {
  std::string bytes;
  // The hex form holds two digits for each byte: "\x4A" gives 4 and 10, thus 74, the letter J.
  // Setting bit 0x20 makes upper-case digits lower, so one subtraction serves both. Anything
  // without the prefix is the older escape form and is left to libpq.
  if (length >= 2 && text[0] == '\\' && text[1] == 'x') {
    auto nibble = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
    bytes.reserve(static_cast<size_t>(length - 2) / 2);
    for (int i = 2; i + 1 < length; i += 2) bytes += static_cast<char>(nibble(text[i]) << 4 | nibble(text[i + 1]));
    return bytes;
  }
  size_t size = 0;
  unsigned char* raw = Libpq().PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &size);
  bytes.assign(reinterpret_cast<char*>(raw), size);
  Libpq().PQfreemem(raw);
  return bytes;
}

// Expects results in text format, which is why each run in this namespace passes 0 as its last
// argument. With binary results these parsers would misread the bytes. NULL is tested first, since
// PQgetvalue gives an empty string for it.
TDbValue Decode(const PGresult* result, int row, int column, Oid type) {
  if (Libpq().PQgetisnull(result, row, column)) return TDbValue::Null();
  const char* text = Libpq().PQgetvalue(result, row, column);
  const int length = Libpq().PQgetlength(result, row, column);
  switch (type) {
    case kBool:
      return TDbValue::Boolean(text[0] == 't');
    case kInt2:
    case kInt4:
    case kInt8:
    case kOid: {
      std::int64_t value = 0;
      // An oid is unsigned with 32 bits, so it fits the signed 64-bit value like the integer types
      // do. The conversion does not depend on the locale of the process.
      std::from_chars(text, text + length, value);
      return TDbValue::Integer(value);
    }
    case kFloat4:
    case kFloat8:
    case kNumeric: {
      double value = 0;
      if (std::from_chars(text, text + length, value).ec != std::errc()) {
        const std::string word(text, static_cast<size_t>(length));
        value = word == "NaN"         ? std::numeric_limits<double>::quiet_NaN()
                : word == "-Infinity" ? -std::numeric_limits<double>::infinity()
                                      : std::numeric_limits<double>::infinity();
      }
      return TDbValue::Real(value);
    }
    case kBytea:
      return TDbValue::Blob(Decode_Bytea(text, length));
    default:
      // Texts, and dates as the server writes them in ISO style.
      return TDbValue::Text(std::string(text, static_cast<size_t>(length)));
  }
}

TDbFieldType Field_Type(Oid type, int modifier, int& size) {
  size = 0;
  switch (type) {
    case kBool:
      return TDbFieldType::ftBoolean;
    case kInt2:
    case kInt4:
    case kInt8:
    case kOid:
      return TDbFieldType::ftInteger;
    case kFloat4:
    case kFloat8:
      return TDbFieldType::ftFloat;
    case kNumeric:
      return TDbFieldType::ftBCD;
    case kBytea:
      return TDbFieldType::ftBlob;
    case kDate:
    case kTime:
    case kTimestamp:
    case kTimestampTz:
      return TDbFieldType::ftDateTime;
    case kVarChar:
    case kBpChar:
      // The server stores the declared length plus 4: varchar(50) has the modifier 54 and gives
      // the size 50. Without a length the modifier is -1, and the column counts as a memo of
      // unlimited size.
      if (modifier > 4) {
        size = modifier - 4;
        return TDbFieldType::ftString;
      }
      return TDbFieldType::ftWideMemo;
    default:
      // Types without a case of their own, such as uuid or json, arrive as text in Decode, so they
      // are described as text here too.
      return TDbFieldType::ftWideMemo;
  }
}

// Parameters as libpq takes them. Texts, whole numbers, Booleans ("1"/"0")
// and dates go untyped, so that the server reads them as the type they meet
// (a case-blind text column, a boolean, a timestamp); reals go as float8 and
// blobs as binary bytea.
class TParameters {
 public:
  explicit TParameters(const std::vector<TDbValue>& values) {
    const size_t n = values.size();
    m_texts.resize(n);
    m_pointers.resize(n);
    m_lengths.resize(n);
    m_formats.resize(n);
    m_types.resize(n);
    for (size_t i = 0; i < n; ++i) {
      const TDbValue& value = values[i];
      // Type 0 asks the server to infer the type from the place where the parameter stands.
      m_types[i] = 0;
      switch (value.Kind()) {
        case TDbValueKind::Null:
          // Continues the loop, not just the switch: a NULL keeps type, length and format 0 and is
          // told to libpq by its null pointer.
          continue;
        case TDbValueKind::Integer:
          m_texts[i] = std::to_string(value.AsInteger());
          break;
        case TDbValueKind::Boolean:
          m_texts[i] = value.AsBoolean() ? "1" : "0";
          break;
        case TDbValueKind::Real: {
          char buffer[40];
          // Writes the shortest digits that read back as the same double, so 0.1 is sent as "0.1"
          // without loss. The longest such text has 24 characters and fits the buffer. NaN and the
          // infinities are replaced below by the server's own spelling.
          auto end = std::to_chars(buffer, buffer + sizeof buffer, value.AsFloat()).ptr;
          m_texts[i].assign(buffer, end);
          if (std::isnan(value.AsFloat()))
            m_texts[i] = "NaN";
          else if (std::isinf(value.AsFloat()))
            m_texts[i] = value.AsFloat() > 0 ? "Infinity" : "-Infinity";
          m_types[i] = kFloat8;
          break;
        }
        case TDbValueKind::DateTime:
          m_texts[i] = Day_Number_To_Db_Text(value.AsDateTime());
          break;
        case TDbValueKind::Text:
          m_texts[i] = value.AsBlob();
          break;
        case TDbValueKind::Blob:
          m_texts[i] = value.AsBlob();
          // Format 1 is binary: the bytes go as they are, zero bytes included, and here the length
          // counts. For parameters in text format libpq ignores it and reads up to the closing
          // zero byte.
          m_formats[i] = 1;
          m_types[i] = kBytea;
          break;
      }
      m_lengths[i] = static_cast<int>(m_texts[i].size());
    }
    // Pointers are taken only when all texts are complete, as assigning to a string may move its
    // characters. They point into m_texts, so the object must stay alive and in place until the
    // libpq call has returned.
    for (size_t i = 0; i < n; ++i) m_pointers[i] = values[i].IsNull() ? nullptr : m_texts[i].c_str();
  }

  int Count() const { return static_cast<int>(m_pointers.size()); }
  const Oid* Types() const { return m_types.data(); }
  const char* const* Values() const { return m_pointers.data(); }
  const int* Lengths() const { return m_lengths.data(); }
  const int* Formats() const { return m_formats.data(); }

 private:
  std::vector<std::string> m_texts;
  std::vector<const char*> m_pointers;
  std::vector<int> m_lengths, m_formats;
  std::vector<Oid> m_types;
};

// Returns the result unchecked, and the caller has to check and clear it. PQexecParams accepts a
// single statement per call, even without parameters, so scripts of several statements go through
// Execute of the backend.
PGresult* Run(PGconn* conn, const std::string& sql, const std::vector<TDbValue>& values) {
  if (values.empty()) return Libpq().PQexecParams(conn, sql.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0);
  const TParameters parameters(values);
  return Libpq().PQexecParams(conn, sql.c_str(), parameters.Count(), parameters.Types(), parameters.Values(),
                              parameters.Lengths(), parameters.Formats(), 0);
}

// The two vectors run in parallel, one entry per column: the descriptions are for the user of the
// cursor, the type numbers for Decode. A result without rows still has its columns, so an empty
// query is described as well.
void Describe(const PGresult* result, std::vector<TDbColumnDescription>& columns, std::vector<Oid>& types) {
  const int count = Libpq().PQnfields(result);
  columns.resize(static_cast<size_t>(count));
  types.resize(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    columns[i].Name = Libpq().PQfname(result, i);
    types[i] = Libpq().PQftype(result, i);
    columns[i].Type = Field_Type(types[i], Libpq().PQfmod(result, i), columns[i].Size);
  }
}

// All rows of one result.
class TResultCursor : public TDbCursor {
 public:
  // Takes over the result, which must have passed Check already. The member holding it is set
  // before Describe runs, so it is cleared even if Describe throws.
  explicit TResultCursor(PGresult* result) : m_result(result) { Describe(result, m_columns, m_types); }
  bool Fetch(std::vector<TDbValue>& row) override {
    if (m_row >= Libpq().PQntuples(m_result.r)) return false;
    row.resize(m_columns.size());
    for (size_t i = 0; i < m_columns.size(); ++i) row[i] = Decode(m_result.r, m_row, static_cast<int>(i), m_types[i]);
    ++m_row;
    return true;
  }

 private:
  TResult m_result;
  std::vector<Oid> m_types;
  int m_row = 0;
};

// A server-side cursor read in batches, so that a query of millions of rows
// never sits in memory at once. Other statements can run on the connection
// between batches. Outside a transaction the cursor is declared WITH HOLD,
// so that it outlives the statement that declares it.
class TStreamingCursor : public TDbCursor {
 public:
  TStreamingCursor(PGconn* conn, const std::string& sql, const std::vector<TDbValue>& parameters)
      : m_conn(conn), m_name("ov_cursor_" + std::to_string(++s_counter)) {
    // Idle means that no transaction is open, so the DECLARE commits by itself and a plain cursor
    // would be gone before the first FETCH. Within a transaction the hold is left out, which
    // spares the server from storing the remaining rows at commit.
    const bool hold = Libpq().PQtransactionStatus(conn) == PQTRANS_IDLE;
    TResult declared(
        Run(conn, "DECLARE " + m_name + " NO SCROLL CURSOR" + (hold ? " WITH HOLD" : "") + " FOR " + sql, parameters));
    Check(declared.r, conn);
    m_open = true;
    Next_Batch();
    // The columns are described once, from the first batch. Each later FETCH from the same cursor
    // has the same columns, so m_types stays right for all of them.
    Describe(m_batch, m_columns, m_types);
  }
  ~TStreamingCursor() override {
    // Within a failed transaction the server refuses every command but the one that ends it, so no
    // CLOSE is sent there. The result of the CLOSE is dropped unchecked, because a destructor must
    // not throw.
    Libpq().PQclear(m_batch);
    // A transaction that ended has closed a cursor without hold already.
    if (m_open && Libpq().PQstatus(m_conn) == CONNECTION_OK && Libpq().PQtransactionStatus(m_conn) != PQTRANS_INERROR)
      Libpq().PQclear(Libpq().PQexec(m_conn, ("CLOSE " + m_name).c_str()));
  }

  bool Fetch(std::vector<TDbValue>& row) override {
    if (m_row >= Libpq().PQntuples(m_batch)) {
      // A batch that is not full was the last. With 12000 rows the batches are 5000, 5000 and
      // 2000, and no further request is made. With exactly 10000 a third request is needed, which
      // comes back empty and ends the rows.
      if (Libpq().PQntuples(m_batch) < kBatch) return false;
      Next_Batch();
      if (Libpq().PQntuples(m_batch) == 0) return false;
    }
    row.resize(m_columns.size());
    for (size_t i = 0; i < m_columns.size(); ++i) row[i] = Decode(m_batch, m_row, static_cast<int>(i), m_types[i]);
    ++m_row;
    return true;
  }

 private:
  static constexpr int kBatch = 5000;
  static inline std::atomic<unsigned> s_counter{0};
  PGconn* m_conn;
  std::string m_name;
  PGresult* m_batch = nullptr;
  std::vector<Oid> m_types;
  int m_row = 0;
  bool m_open = false;

  void Next_Batch() {
    // The old batch is freed before the next is requested, so no more than one is held at a time.
    // The new result is stored before it is checked, so a failed one still belongs to the cursor.
    Libpq().PQclear(m_batch);
    m_batch = Libpq().PQexec(m_conn, ("FETCH FORWARD " + std::to_string(kBatch) + " FROM " + m_name).c_str());
    m_row = 0;
    Check(m_batch, m_conn);
  }
};

// A named statement on the server, prepared at its first run with the
// types of that run's values (an untyped value lets the server infer the
// type from the statement), then run by name. The server keeps it for the
// session, whatever becomes of the transaction it was made in.
class TPostgreSQLPrepared : public TDbStatement {
 public:
  TPostgreSQLPrepared(PGconn* conn, std::string sql)
      : m_conn(conn), m_sql(std::move(sql)), m_name("ov_statement_" + std::to_string(++s_counter)) {}
  TPostgreSQLPrepared(const TPostgreSQLPrepared&) = delete;
  TPostgreSQLPrepared& operator=(const TPostgreSQLPrepared&) = delete;
  ~TPostgreSQLPrepared() override {
    Libpq().PQclear(m_rows);
    // Deallocates only what was really prepared, and only where the server would accept the
    // command. In a failed transaction the statement simply stays on the server until the session
    // ends.
    if (m_prepared && Libpq().PQstatus(m_conn) == CONNECTION_OK &&
        Libpq().PQtransactionStatus(m_conn) != PQTRANS_INERROR)
      Libpq().PQclear(Libpq().PQexec(m_conn, ("DEALLOCATE " + m_name).c_str()));
  }

  std::int64_t Execute(const std::vector<TDbValue>& parameters) override {
    TResult result(Run(parameters));
    // PQcmdTuples also gives a number for a SELECT, so the command tag decides whether it counts
    // as changed rows: "INSERT 0 3" returns 3, "SELECT 7" returns 0, and so does a CREATE TABLE,
    // whose count is empty.
    const char* tuples = Libpq().PQcmdTuples(result.r);
    const std::string status = Libpq().PQcmdStatus(result.r);
    std::int64_t count = 0;
    if (tuples && *tuples &&
        (status.rfind("INSERT", 0) == 0 || status.rfind("UPDATE", 0) == 0 || status.rfind("DELETE", 0) == 0))
      std::from_chars(tuples, tuples + std::char_traits<char>::length(tuples), count);
    return count;
  }

  void Open(const std::vector<TDbValue>& parameters) override {
    Libpq().PQclear(m_rows);
    // Set to null before the run, because Run may throw. Otherwise the destructor would clear the
    // old result a second time, and Fetch would read from it.
    m_rows = nullptr;
    m_rows = Run(parameters);
    std::vector<TDbColumnDescription> columns;
    // Only the type numbers are kept, as Fetch needs them for Decode. The whole result is already
    // in memory here, unlike with TStreamingCursor.
    Describe(m_rows, columns, m_types);
    m_row = 0;
  }

  bool Fetch(std::vector<TDbValue>& row) override {
    // Without a successful Open there are no rows, so this returns false. Execute leaves m_rows
    // alone and does not disturb rows that are still being read.
    if (!m_rows || m_row >= Libpq().PQntuples(m_rows)) return false;
    row.resize(m_types.size());
    for (size_t i = 0; i < m_types.size(); ++i) row[i] = Decode(m_rows, m_row, static_cast<int>(i), m_types[i]);
    ++m_row;
    return true;
  }

 private:
  static inline std::atomic<unsigned> s_counter{0};
  PGconn* m_conn;
  std::string m_sql;
  std::string m_name;
  bool m_prepared = false;
  PGresult* m_rows = nullptr;
  std::vector<Oid> m_types;
  int m_row = 0;

  // The result of one run, checked; the caller clears it.
  PGresult* Run(const std::vector<TDbValue>& values) {
    const TParameters parameters(values);
    // Only the types of the first run reach the server. Later runs send just values, lengths and
    // formats, so their values must be readable as the types settled then.
    if (!m_prepared) {
      TResult prepared(
          Libpq().PQprepare(m_conn, m_name.c_str(), m_sql.c_str(), parameters.Count(), parameters.Types()));
      Check(prepared.r, m_conn);
      // Set only after the check, so a PREPARE that failed is tried again under the same name at
      // the next run, and the destructor does not try to remove a statement that was never made.
      m_prepared = true;
    }
    PGresult* result = Libpq().PQexecPrepared(m_conn, m_name.c_str(), parameters.Count(), parameters.Values(),
                                              parameters.Lengths(), parameters.Formats(), 0);
    try {
      Check(result, m_conn);
    } catch (...) {
      Libpq().PQclear(result);
      throw;
    }
    return result;
  }
};

bool Is_Select(const std::string& sql) {
  // Opening parentheses are skipped too, so "(SELECT a FROM t) UNION ..." is recognised. Seven
  // characters are enough, as the longest word looked for has six. A query that begins with a
  // comment is not recognised and is therefore read whole.
  size_t start = sql.find_first_not_of(" \t\r\n(");
  if (start == std::string::npos) return false;
  const std::string head = Sql_Lower(sql.substr(start, 7));
  return head.rfind("select", 0) == 0 || head.rfind("values", 0) == 0 || head.rfind("with", 0) == 0;
}

class TPostgreSQLBackend : public TDbBackend {
 public:
  TPostgreSQLBackend(const TDbConnectionSettings& settings, const std::string& password, const std::string& database) {
    std::vector<const char*> keys, values;
    // A deque does not move its elements when it grows, so the pointers already in values stay
    // valid. In a vector, short texts kept inside the string objects would move with them.
    std::deque<std::string> texts;  // keeps the values alive until the connection is made
    auto add = [&](const char* key, const std::string& value) {
      // A setting that is left out lets libpq use its own default, such as the local socket for
      // the host or 5432 for the port.
      if (value.empty()) return;
      keys.push_back(key);
      values.push_back(texts.emplace_back(value).c_str());
    };
    // Database names fold to lower case like every other name of the layer.
    const std::string dbname = Sql_Lower(database.empty() ? settings.Database : database);
    add("host", settings.Host);
    add("port", settings.Port);
    add("dbname", dbname);
    add("user", settings.User);
    // A password passed in goes before the stored one. With integrated security none is sent, even
    // if one is given.
    if (!settings.IntegratedSecurity) add("password", password.empty() ? settings.Password : password);
    add("client_encoding", "UTF8");
    add("application_name", "Orvane16");
    add("connect_timeout", "15");
    // Both arrays end with a null pointer, which is how libpq finds their end. They must stay the
    // same length, so each key is added together with its value.
    keys.push_back(nullptr);
    values.push_back(nullptr);
    if (!Libpq_Opened().failure.empty()) throw EDbError(Libpq_Opened().failure);
    m_conn = Libpq().PQconnectdbParams(keys.data(), values.data(), 0);
    if (Libpq().PQstatus(m_conn) != CONNECTION_OK) {
      // The message is copied before PQfinish, as its text belongs to the connection. The
      // connection has to be finished here, because the destructor does not run for an object
      // whose constructor throws.
      const std::string message = Trimmed_Message(Libpq().PQerrorMessage(m_conn));
      Libpq().PQfinish(m_conn);
      throw EDbError(message);
    }
    // Libpq keeps this pointer for On_Notice, so the backend must stay at its address as long as
    // the connection lives.
    Libpq().PQsetNoticeProcessor(m_conn, &TPostgreSQLBackend::On_Notice, this);
    // ISO dates come back in a form the layer reads; month/day/year reads
    // dates the program writes as mm/dd/yyyy texts; reals travel exactly.
    Execute("SET DateStyle = 'ISO, MDY'; SET extra_float_digits = 1; SET TimeZone = 'UTC'", {});
  }
  ~TPostgreSQLBackend() override { Libpq().PQfinish(m_conn); }

  TDbProvider Provider() const override { return TDbProvider::PostgreSQL; }

  std::int64_t Execute(const std::string& sql, const std::vector<TDbValue>& parameters) override {
    // Without parameters the text goes through PQexec, which accepts several statements separated
    // by semicolons, as the constructor uses for its settings. The result, and so the count
    // returned, is that of the last one. With parameters just one statement is allowed.
    TResult result(parameters.empty() ? Libpq().PQexec(m_conn, sql.c_str()) : Run(m_conn, sql, parameters));
    Check(result.r, m_conn);
    const char* tuples = Libpq().PQcmdTuples(result.r);
    const std::string status = Libpq().PQcmdStatus(result.r);
    std::int64_t count = 0;
    if (tuples && *tuples &&
        (status.rfind("INSERT", 0) == 0 || status.rfind("UPDATE", 0) == 0 || status.rfind("DELETE", 0) == 0))
      std::from_chars(tuples, tuples + std::char_traits<char>::length(tuples), count);
    return count;
  }

  std::unique_ptr<TDbCursor> Query(const std::string& sql, const std::vector<TDbValue>& parameters,
                                   bool streaming) override {
    // Only a query can be declared as a cursor. Anything else, such as an INSERT with RETURNING,
    // is run at once and its rows are held in memory even when streaming is asked for.
    if (streaming && Is_Select(sql)) return std::make_unique<TStreamingCursor>(m_conn, sql, parameters);
    PGresult* result = Run(m_conn, sql, parameters);
    try {
      Check(result, m_conn);
    } catch (...) {
      Libpq().PQclear(result);
      throw;
    }
    // From here on the cursor owns the result, so the clearing above is for a failed check only.
    return std::make_unique<TResultCursor>(result);
  }

  std::unique_ptr<TDbStatement> Prepare(const std::string& sql) override {
    return std::make_unique<TPostgreSQLPrepared>(m_conn, sql);
  }

  // A transaction that has failed but has not been rolled back is still open and counts as one.
  bool In_Transaction() const override { return Libpq().PQtransactionStatus(m_conn) != PQTRANS_IDLE; }

  // Reports what libpq learned from its last exchange with the server and sends nothing itself, so
  // a session that dropped since then is noticed only by the next statement.
  bool Connection_Lost() const override { return Libpq().PQstatus(m_conn) == CONNECTION_BAD; }

  // Looked for each time: a transaction that made it may have been rolled back.
  void Prepare_Text_Collation() override {
    auto cursor = Query(
        "SELECT count(*) FROM pg_catalog.pg_collation WHERE collname = 'ov_nocase' "
        "AND pg_catalog.pg_collation_is_visible(oid)",
        {}, false);
    std::vector<TDbValue> row;
    if (cursor->Fetch(row) && row[0].AsInteger() > 0) return;
    // Level 2 compares letters and accents but not case. Only with deterministic = false do texts
    // that differ in their bytes, such as "Well" and "WELL", count as equal; otherwise the server
    // would break the tie by bytes.
    Execute("CREATE COLLATION ov_nocase (provider = icu, locale = 'und-u-ks-level2', deterministic = false)", {});
  }

  void Set_Notice_Handler(std::function<void(const std::string&)> handler) override { m_notice = std::move(handler); }

  std::vector<std::string> Table_Names() override {
    // The kinds are plain and partitioned tables, views, materialized views and foreign tables.
    // Only names that the search path finds without a schema are listed, so each can be used in a
    // query as it is. The backslash makes the underscore in the LIKE pattern stand for itself.
    return Strings(
        "SELECT c.relname FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
        "WHERE c.relkind IN ('r', 'p', 'v', 'm', 'f') AND n.nspname NOT IN ('pg_catalog', 'information_schema') "
        "AND n.nspname NOT LIKE 'pg\\_toast%' AND pg_catalog.pg_table_is_visible(c.oid) ORDER BY c.relname",
        {});
  }

  std::vector<TDbColumnInfo> Columns(const std::string& table) override {
    std::vector<TDbColumnInfo> columns;
    // Numbers below 1 are the system columns, and a dropped column keeps its row in the catalogue,
    // so both are filtered out. For a table that does not exist, to_regclass gives NULL, no row
    // matches, and the list comes back empty without an error.
    auto cursor = Query(
        "SELECT a.attname, pg_catalog.format_type(a.atttypid, a.atttypmod), a.attnotnull, "
        "pg_catalog.pg_get_expr(d.adbin, d.adrelid), a.attidentity <> '' "
        "FROM pg_catalog.pg_attribute a LEFT JOIN pg_catalog.pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = "
        "a.attnum "
        "WHERE a.attrelid = " +
            kTableOid + " AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum",
        {TDbValue::Text(table)}, false);
    std::vector<TDbValue> row;
    while (cursor->Fetch(row)) {
      TDbColumnInfo column;
      column.Name = row[0].AsString();
      column.DeclaredType = row[1].AsString();
      column.FieldType = Db_Field_Type_Of_Declared(column.DeclaredType, column.Size);
      column.Nullable = !row[2].AsBoolean();
      const std::string default_text = row[3].AsString();
      // Covers both ways of numbering rows: identity columns, and serial ones, whose default reads
      // like "nextval('wells_id_seq'::regclass)". Such a default is not reported as one below,
      // since it belongs to the numbering.
      column.AutoIncrement = row[4].AsBoolean() || default_text.rfind("nextval(", 0) == 0;
      if (!row[3].IsNull() && !column.AutoIncrement)
        column.HasDefault =
            Normalize_Db_Default(default_text, column.FieldType == TDbFieldType::ftBoolean, column.Default);
      columns.push_back(column);
    }
    return columns;
  }

  std::vector<TDbIndexInfo> Indexes(const std::string& table) override {
    std::vector<TDbIndexInfo> indexes;
    // Gives one row per index column. Ordinality counts from 1 but indoption from 0, hence k.n -
    // 1, and its lowest bit marks a descending column. An expression in an index has the column
    // number 0, matches no attribute and is left out.
    auto cursor = Query(
        "SELECT i.relname, ix.indisunique, ix.indisprimary, a.attname, (ix.indoption[(k.n - 1)::int] & 1) = 1 "
        "FROM pg_catalog.pg_index ix JOIN pg_catalog.pg_class i ON i.oid = ix.indexrelid "
        "CROSS JOIN LATERAL unnest(ix.indkey) WITH ORDINALITY AS k(attnum, n) "
        "JOIN pg_catalog.pg_attribute a ON a.attrelid = ix.indrelid AND a.attnum = k.attnum "
        "WHERE ix.indrelid = " +
            kTableOid + " ORDER BY i.relname, k.n",
        {TDbValue::Text(table)}, false);
    std::vector<TDbValue> row;
    std::string current;
    while (cursor->Fetch(row)) {
      const std::string stored = row[0].AsString();
      // The rows of an index stand together thanks to ORDER BY, so a changed name starts a new
      // index, and its fields are added in key order. Without that order an index would be split
      // into several entries.
      if (indexes.empty() || stored != current) {
        current = stored;
        TDbIndexInfo index;
        index.Unique = row[1].AsBoolean();
        index.Primary = row[2].AsBoolean();
        index.Name = index.Primary ? "PrimaryKey" : TSqlTranslator::Index_Name_From_Storage(table, stored);
        indexes.push_back(index);
      }
      indexes.back().Fields.push_back({row[3].AsString(), row[4].AsBoolean()});
    }
    // Sorted again because the names shown differ from the stored ones that the query ordered by,
    // for instance "PrimaryKey" for the primary index.
    std::sort(indexes.begin(), indexes.end(),
              [](const TDbIndexInfo& a, const TDbIndexInfo& b) { return Sql_Lower(a.Name) < Sql_Lower(b.Name); });
    return indexes;
  }

  std::vector<TDbForeignKeyInfo> Foreign_Keys(const std::string& table) override {
    std::vector<TDbForeignKeyInfo> keys;
    // Unnesting both arrays together pairs each column with the one it refers to. A key over two
    // columns therefore gives two entries with the same constraint name, each with its own column
    // pair.
    auto cursor = Query(
        "SELECT con.conname, a.attname, rc.relname, ra.attname FROM pg_catalog.pg_constraint con "
        "CROSS JOIN LATERAL unnest(con.conkey, con.confkey) AS k(col, refcol) "
        "JOIN pg_catalog.pg_attribute a ON a.attrelid = con.conrelid AND a.attnum = k.col "
        "JOIN pg_catalog.pg_class rc ON rc.oid = con.confrelid "
        "JOIN pg_catalog.pg_attribute ra ON ra.attrelid = con.confrelid AND ra.attnum = k.refcol "
        "WHERE con.contype = 'f' AND con.conrelid = " +
            kTableOid + " ORDER BY con.conname",
        {TDbValue::Text(table)}, false);
    std::vector<TDbValue> row;
    while (cursor->Fetch(row))
      keys.push_back({row[0].AsString(), row[1].AsString(), row[2].AsString(), row[3].AsString()});
    // Ordered by the referring column regardless of case, which replaces the order by constraint
    // name from the query.
    std::sort(keys.begin(), keys.end(), [](const TDbForeignKeyInfo& a, const TDbForeignKeyInfo& b) {
      return Sql_Lower(a.Column) < Sql_Lower(b.Column);
    });
    return keys;
  }

 private:
  // The table named by $1 as the layer names tables: folded to lower case.
  static inline const std::string kTableOid = "pg_catalog.to_regclass(pg_catalog.quote_ident(lower($1::text)))";
  PGconn* m_conn = nullptr;
  std::function<void(const std::string&)> m_notice;

  // Static because libpq calls it through a plain C function pointer; self is the backend given at
  // registration. Without a handler notices are dropped here, where libpq by default would print
  // them to the standard error output.
  static void On_Notice(void* self, const char* message) {
    auto* backend = static_cast<TPostgreSQLBackend*>(self);
    if (backend->m_notice) backend->m_notice(Trimmed_Message(message));
  }

  // Collects the first column of each row and ignores any others.
  std::vector<std::string> Strings(const std::string& sql, const std::vector<TDbValue>& parameters) {
    std::vector<std::string> strings;
    auto cursor = Query(sql, parameters, false);
    std::vector<TDbValue> row;
    while (cursor->Fetch(row)) strings.push_back(row[0].AsString());
    return strings;
  }
};

}  // namespace

std::unique_ptr<TDbBackend> Open_PostgreSQL_Backend(const TDbConnectionSettings& settings, const std::string& password,
                                                    const std::string& database_override) {
  // The connection is made in the constructor, so this either returns a backend that is ready for
  // use or throws. An empty override means the database named in the settings.
  return std::make_unique<TPostgreSQLBackend>(settings, password, database_override);
}
