/*
 * Runs one SELECT as a dataset: opens it, moves through its rows and writes edits back as
 * single-row INSERT, UPDATE and DELETE statements. Open lets Read_Editable_Table add hidden key
 * columns when the rows belong to one keyed table, then a static dataset copies its rows into
 * m_rows, while a forward-only one keeps the cursor and its latest row in m_row. Edit and
 * Start_Insert work on m_buffer, which Current_Row shows to the fields until Post or Cancel ends
 * the edit. Post sends the buffer to the database, and the row that comes back through RETURNING
 * replaces the one in m_rows. Moving posts a pending edit first, so a failed post also stops the
 * move.
 */
#include "core/db/db_query.h"

#include <algorithm>
#include <limits>

#include "core/db/db_backend.h"
#include "core/db/db_connection.h"
#include "core/db/db_error.h"
#include "core/db/sql_rewrite.h"

using sql_rewrite::Split_Commas;
using sql_rewrite::TTokenList;

namespace {

// Prefix of the hidden key columns; the position in the key is appended, so a key of two columns
// travels as ov_key_0 and ov_key_1.
const char* const kHiddenKey = "ov_key_";

// A select whose rows can be edited: one table without grouping, or one
// table joined to others only to filter or order its rows, when every
// column read is qualified with the edited table. The table, its alias,
// where its FROM begins in the text, and whether other tables are joined.
struct TSingleTable {
  std::string Table;
  std::string Alias;
  // A byte offset into the statement's text, where Read_Editable_Table inserts the key columns.
  size_t FromOffset = 0;
  bool Joined = false;
};

// The words that end an ON condition. The caller asks only outside parentheses, so the same words
// inside a subselect do not end it.
bool Is_Clause_End(const TTokenList& list, size_t i) {
  return list.Is_Word(i, "where") || list.Is_Word(i, "order") || list.Is_Word(i, "group") ||
         list.Is_Word(i, "having") || list.Is_Word(i, "union") || list.Is_Word(i, "inner") || list.Is_Word(i, "left") ||
         list.Is_Word(i, "right") || list.Is_Word(i, "full") || list.Is_Word(i, "cross") || list.Is_Word(i, "join") ||
         list.Is_Sym(i, ";");
}

// Every item of the select list (from..to) reads a column of the edited
// table by its name or alias: "[T].[c]" or "T.*".
bool Reads_Only_Table(const TTokenList& list, size_t from, size_t to, const TSingleTable& single) {
  // Once a table has an alias, SQL knows it by that alias only, so the qualifiers are compared
  // with the alias when there is one.
  const std::string& own = single.Alias.empty() ? single.Table : single.Alias;
  for (auto [first, last] : Split_Commas(list, from, to)) {
    // Starting one before the item lets Next land on the item's first token that counts, even when
    // that is the token at `first`.
    const size_t qualifier = list.Next(first - 1);
    const size_t dot = list.Next(qualifier);
    const size_t column = list.Next(dot);
    if (!list.Is_Name(qualifier) || !list.Is_Sym(dot, ".") || column > last) return false;
    if (!Sql_Same_Name(Sql_Token_Name(list.t[qualifier]), own)) return false;
    if (!list.Is_Name(column) && !list.Is_Sym(column, "*")) return false;
    const size_t after = list.Next(column);
    if (after <= last && after < list.Size()) return false;  // an alias or an expression
  }
  return true;
}

// Decides from the tokens alone whether the statement's rows can be written back, and fills
// `single` when they can. Whatever it does not recognise gives false, which makes the dataset
// read-only rather than failing Open. On false, `single` may be partly filled and must not be
// used.
bool Single_Table(const std::string& sql, TSingleTable& single) {
  TTokenList list{Tokenize_Sql(sql)};
  const size_t select = list.First();
  if (!list.Is_Word(select, "select") || list.Is_Word(list.Next(select), "distinct")) return false;
  static const char* const aggregates[] = {"count", "sum", "avg", "min", "max", "first", "last", "stdev", "var"};
  int depth = 0;
  size_t from = list.Size();
  for (size_t i = list.Next(select); i < list.Size(); i = list.Next(i)) {
    if (list.Is_Sym(i, "(")) ++depth;
    if (list.Is_Sym(i, ")")) --depth;
    // An aggregate row stands for many stored rows, so it cannot be edited. The name counts only
    // when a parenthesis follows, so a plain column called "count" passes.
    for (const char* aggregate : aggregates)
      if (list.Is_Word(i, aggregate) && list.Is_Sym(list.Next(i), "(")) return false;
    // Only a FROM outside parentheses belongs to the statement itself; one inside a subselect in
    // the select list is passed over.
    if (depth == 0 && list.Is_Word(i, "from")) {
      from = i;
      break;
    }
  }
  const size_t table = list.Next(from);
  if (!list.Is_Name(table)) return false;
  single.Table = Sql_Token_Name(list.t[table]);
  size_t next = list.Next(table);
  if (list.Is_Word(next, "as")) next = list.Next(next);
  if (list.Is_Name(next)) {
    single.Alias = Sql_Token_Name(list.t[next]);
    next = list.Next(next);
  }
  // Inner joins only narrow the rows down; each one joins a table by an
  // ON condition.
  while (list.Is_Word(next, "inner") || list.Is_Word(next, "join")) {
    if (list.Is_Word(next, "inner")) next = list.Next(next);
    if (!list.Is_Word(next, "join") || !list.Is_Name(list.Next(next))) return false;
    next = list.Next(list.Next(next));
    if (list.Is_Word(next, "as")) next = list.Next(next);
    if (list.Is_Name(next)) next = list.Next(next);
    if (!list.Is_Word(next, "on")) return false;
    depth = 0;
    // Skips the ON condition up to the next clause or join. In "on a.x = b.x where ..." it stops
    // at WHERE; another JOIN takes the outer loop round again.
    for (next = list.Next(next); next < list.Size(); next = list.Next(next)) {
      if (list.Is_Sym(next, "(")) ++depth;
      if (list.Is_Sym(next, ")")) --depth;
      if (depth == 0 && Is_Clause_End(list, next)) break;
    }
    single.Joined = true;
  }
  // Only WHERE, ORDER, a semicolon or the end may follow the tables. A comma (a second table) or a
  // LEFT JOIN stops here and is refused.
  if (next < list.Size() && !list.Is_Word(next, "where") && !list.Is_Word(next, "order") && !list.Is_Sym(next, ";"))
    return false;
  // The rest of the text can still combine or group rows, as in "where x = 1 union select ...".
  // Inside parentheses these words belong to a subselect and do no harm.
  depth = 0;
  for (size_t i = next; i < list.Size(); i = list.Next(i)) {
    if (list.Is_Sym(i, "(")) ++depth;
    if (list.Is_Sym(i, ")")) --depth;
    if (depth == 0 &&
        (list.Is_Word(i, "group") || list.Is_Word(i, "having") || list.Is_Word(i, "union") || list.Is_Word(i, "join")))
      return false;
  }
  // With other tables joined, a column could come from any of them: only
  // columns named with the edited table are written back.
  if (single.Joined && !Reads_Only_Table(list, list.Next(select), list.Prev(from), single)) return false;
  // Adds up the token texts before FROM, which works because the tokens together make up the whole
  // text. For "select a from t" the offset is 9.
  single.FromOffset = 0;
  for (size_t i = 0; i < from; ++i) single.FromOffset += list.t[i].Text.size();
  return true;
}

// Compares one text value for Locate. With PartialKey, `want` need only be the beginning of
// `have`: "Smi" finds "Smith", but "Smith" does not find "Smi". The length compared is in bytes.
bool Text_Matches(const std::string& have, const std::string& want, TLocateOptions options) {
  if (options.PartialKey) {
    if (have.size() < want.size()) return false;
    const std::string head = have.substr(0, want.size());
    return options.CaseInsensitive ? Sql_Same_Name(head, want) : head == want;
  }
  return options.CaseInsensitive ? Sql_Same_Name(have, want) : have == want;
}

}  // namespace

// ---- TDbField ----

bool TDbField::IsNull() const {
  const std::vector<TDbValue>* row = m_query.Current_Row();
  return !row || (*row)[m_index].IsNull();
}

// Gives the value in the field's declared type, since a database may store a boolean or a date as
// a number or text. Without a current row the result is null. A date text that cannot be read
// comes back unchanged as text instead of raising an error.
TDbValue TDbField::Value() const {
  const std::vector<TDbValue>* row = m_query.Current_Row();
  if (!row) return TDbValue::Null();
  const TDbValue& raw = (*row)[m_index];
  if (raw.IsNull()) return raw;
  switch (m_type) {
    case TDbFieldType::ftBoolean:
      if (raw.Kind() != TDbValueKind::Boolean) return TDbValue::Boolean(raw.AsBoolean());
      break;
    case TDbFieldType::ftDateTime:
      if (raw.Kind() == TDbValueKind::Text) {
        double day = 0;
        if (Db_Text_To_Day_Number(raw.AsBlob(), day)) return TDbValue::DateTime(day);
      } else if (raw.Kind() == TDbValueKind::Real || raw.Kind() == TDbValueKind::Integer) {
        return TDbValue::DateTime(raw.AsFloat());
      }
      break;
    default:
      break;
  }
  return raw;
}

// Changes the edit buffer only; nothing reaches m_rows or the database before Post. The value is
// converted to the field's type first, except that null stays null and a blob given to a text
// field stays a blob.
void TDbField::SetValue(const TDbValue& value) {
  TDbQuery& query = m_query;
  if (query.m_state != TDataSetState::dsEdit && query.m_state != TDataSetState::dsInsert)
    throw EDbError("Dataset not in edit or insert mode");
  if (ReadOnly) throw EDbError("Field '" + m_name + "' cannot be modified");
  TDbValue converted = value;
  if (!value.IsNull()) {
    switch (m_type) {
      case TDbFieldType::ftBoolean:
        converted = TDbValue::Boolean(value.AsBoolean());
        break;
      case TDbFieldType::ftDateTime:
        converted = TDbValue::DateTime(value.AsDateTime());
        break;
      case TDbFieldType::ftInteger:
        converted = TDbValue::Integer(value.AsInteger());
        break;
      case TDbFieldType::ftFloat:
      case TDbFieldType::ftBCD:
        converted = TDbValue::Real(value.AsFloat());
        break;
      case TDbFieldType::ftString:
      case TDbFieldType::ftMemo:
      case TDbFieldType::ftWideMemo:
        if (value.Kind() != TDbValueKind::Blob) converted = TDbValue::Text(value.AsString());
        break;
      case TDbFieldType::ftBlob:
        converted = TDbValue::Blob(value.AsBlob());
        break;
      default:
        break;
    }
  }
  query.m_buffer[m_index] = converted;
  // Marks the field even when the new value equals the old one, so Post writes it and, in an
  // update, also checks its old value.
  query.m_modified[m_index] = true;
}

// ---- TDbQuery ----

TDbQuery::TDbQuery(TDbConnection& connection) : m_connection(connection) {}

// Close also takes the query out of the connection's set of open queries, which would otherwise
// keep a dangling pointer.
TDbQuery::~TDbQuery() { Close(); }

// Replaces the statement and closes the dataset. The parameters are collected from the new text,
// one per name whatever its case, so ":id ... :ID" gives one. A parameter that the old statement
// also had keeps its value. References from ParamByName do not survive this call.
void TDbQuery::SetSQL(const std::string& sql) {
  Close();
  m_sql = sql;
  std::vector<TDbParameter> parameters;
  for (const TSqlToken& token : Tokenize_Sql(sql)) {
    if (token.Kind != TSqlTokenKind::Parameter) continue;
    const std::string name = token.Text.substr(1);
    auto same = [&](const TDbParameter& p) { return Sql_Same_Name(p.Name, name); };
    if (std::any_of(parameters.begin(), parameters.end(), same)) continue;
    auto old = std::find_if(m_parameters.begin(), m_parameters.end(), same);
    parameters.push_back({name, old == m_parameters.end() ? TDbValue() : old->Value});
  }
  m_parameters = std::move(parameters);
}

void TDbQuery::SetCursorType(TDbCursorType type) {
  if (Active()) throw EDbError("The cursor type cannot change while the dataset is open");
  m_cursor_type = type;
}

TDbParameter& TDbQuery::ParamByName(const std::string& name) {
  for (TDbParameter& parameter : m_parameters)
    if (Sql_Same_Name(parameter.Name, name)) return parameter;
  throw EDbError("Parameter '" + name + "' not found");
}

// Prepares the statement for editing: when its rows belong to one table with a usable key, the key
// columns are added to `sql` and the table and key are remembered. On each early return `sql`
// stays as it was and both members stay empty. Forward-only datasets skip this, since they cannot
// be edited.
void TDbQuery::Read_Editable_Table(std::string& sql) {
  m_table.clear();
  m_key_columns.clear();
  TSingleTable single;
  if (m_cursor_type != TDbCursorType::Static || !Single_Table(m_sql, single)) return;
  std::vector<std::string> key = m_connection.PrimaryKey(single.Table);
  if (key.empty()) {
    // Only a table of the embedded database has a row id; views and server
    // tables without a key are read-only.
    if (m_connection.Provider() != TDbProvider::SQLite) return;
    // SQLite views have no row id, so the name must be that of a real table. The text is already
    // in the provider's own dialect and goes straight to the backend, untranslated.
    auto table = m_connection.Backend().Query(
        "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = ?1 COLLATE NOCASE",
        {TDbValue::Text(single.Table)}, false);
    std::vector<TDbValue> row;
    if (!table->Fetch(row) || row[0].AsInteger() == 0) return;
    key.push_back("rowid");
  }
  // The key travels in hidden columns, so that a row is found again however
  // the select list reads.
  // Joined tables may have columns of the same name (or their own row id).
  const std::string qualifier = !single.Alias.empty() ? "[" + single.Alias + "]."
                                : single.Joined       ? "[" + single.Table + "]."
                                                      : std::string();
  std::string extra;
  for (size_t i = 0; i < key.size(); ++i) {
    const std::string column = key[i] == "rowid" ? std::string("rowid") : "[" + key[i] + "]";
    // For a table with key "id" and no alias, "select a from t" becomes "select a , [id] AS
    // [ov_key_0] from t".
    extra += ", " + qualifier + column + " AS [" + kHiddenKey + std::to_string(i) + "] ";
  }
  // Inserting right before FROM puts the key columns after all the others. Open, Key_Condition and
  // Store_Returned rely on this order: key column k is at m_visible_fields + k.
  sql.insert(single.FromOffset, extra);
  m_table = single.Table;
  m_key_columns = key;
}

void TDbQuery::Open() {
  Close();
  // The handler runs before the text and the parameters are read, so it can still set them for
  // this opening.
  if (BeforeOpen) BeforeOpen(*this);
  std::string sql = m_sql;
  Read_Editable_Table(sql);
  const TSqlTranslation translation = m_connection.Translate(sql);
  TDbParams parameters;
  for (const TDbParameter& parameter : m_parameters) parameters.push_back({parameter.Name, parameter.Value});
  std::unique_ptr<TDbCursor> cursor =
      m_connection.Backend().Query(translation.Text, m_connection.Bound_Values(translation, parameters),
                                   m_cursor_type == TDbCursorType::ForwardOnly);

  const auto& columns = cursor->Columns();
  const size_t hidden = m_key_columns.size();
  // With 5 columns returned and a key of 2, the first 3 are visible. The minimum keeps the
  // unsigned subtraction from wrapping below zero.
  m_visible_fields = columns.size() - std::min(hidden, columns.size());
  for (size_t i = 0; i < columns.size(); ++i) {
    std::string name = columns[i].Name;
    // Gives a column back the spelling written in the statement where the translation recorded a
    // folded one.
    for (const auto& [folded, spelled] : translation.Titles)
      if (folded == name) name = spelled;
    m_fields.push_back(std::unique_ptr<TDbField>(new TDbField(*this, i, name, columns[i].Type, columns[i].Size)));
  }
  if (m_cursor_type == TDbCursorType::Static) {
    std::vector<TDbValue> row;
    while (cursor->Fetch(row)) m_rows.push_back(row);
    m_eof = m_rows.empty();
  } else {
    m_cursor = std::move(cursor);
    // The first row is fetched at once, so that an empty result is known right after Open and the
    // fields can be read before any Next.
    m_eof = !m_cursor->Fetch(m_row);
    m_fetched = m_eof ? 0 : 1;
  }
  m_current = 0;
  m_bof = true;
  m_state = TDataSetState::dsBrowse;
  // Registered only now that the query has succeeded; an Open that throws earlier leaves nothing
  // in the connection's set.
  m_connection.m_open_queries.insert(this);
  m_registered = true;
  if (AfterOpen) AfterOpen(*this);
  if (AfterScroll) AfterScroll(*this);
}

// Returns to the inactive state and may be called on a closed dataset. A pending edit is dropped,
// not posted. The statement and its parameter values stay for the next Open, and m_registered
// keeps a second call from touching the connection.
void TDbQuery::Close() {
  if (m_registered) {
    m_connection.m_open_queries.erase(this);
    m_registered = false;
  }
  m_cursor.reset();
  m_fields.clear();
  m_visible_fields = 0;
  m_rows.clear();
  m_row.clear();
  m_buffer.clear();
  m_original.clear();
  m_modified.clear();
  m_fetched = 0;
  m_current = 0;
  m_eof = m_bof = true;
  m_table.clear();
  m_key_columns.clear();
  m_state = TDataSetState::dsInactive;
}

std::int64_t TDbQuery::ExecSQL() {
  Close();
  TDbParams parameters;
  for (const TDbParameter& parameter : m_parameters) parameters.push_back({parameter.Name, parameter.Value});
  return m_connection.Execute(m_sql, parameters);
}

void TDbQuery::Check_Active() const {
  if (!Active()) throw EDbError("Cannot perform this operation on a closed dataset");
}

void TDbQuery::Check_Static(const char* operation) const {
  Check_Active();
  if (m_cursor_type != TDbCursorType::Static)
    throw EDbError(std::string(operation) + " is not allowed on a forward-only dataset");
}

// Leaves the dataset in browse state by posting a pending edit. An error from Post goes to the
// caller with the edit still open.
void TDbQuery::Check_Browse() {
  Check_Active();
  if (m_state == TDataSetState::dsEdit || m_state == TDataSetState::dsInsert) Post();
}

void TDbQuery::Before_Move() {
  Check_Browse();
  if (BeforeScroll) BeforeScroll(*this);
}

void TDbQuery::Scrolled() {
  if (AfterScroll) AfterScroll(*this);
}

// The one place that decides which row the fields read: the buffer during an edit or insert,
// otherwise the fetched or the current row. Null means there is no row. The pointer is good only
// until the dataset moves, edits or closes.
const std::vector<TDbValue>* TDbQuery::Current_Row() const {
  if (m_state == TDataSetState::dsEdit || m_state == TDataSetState::dsInsert) return &m_buffer;
  if (m_cursor_type == TDbCursorType::ForwardOnly) return m_row.empty() ? nullptr : &m_row;
  return m_current < m_rows.size() ? &m_rows[m_current] : nullptr;
}

bool TDbQuery::IsEmpty() const {
  if (m_cursor_type == TDbCursorType::ForwardOnly) return m_fetched == 0;
  return m_rows.empty();
}

int TDbQuery::RecordCount() const {
  Check_Active();
  if (m_cursor_type != TDbCursorType::Static) return -1;
  // During an insert m_rows already holds a placeholder for the new row, which does not count
  // until it is posted.
  return static_cast<int>(m_rows.size()) - (m_state == TDataSetState::dsInsert ? 1 : 0);
}

int TDbQuery::RecNo() const {
  if (!Active()) return 0;
  if (m_cursor_type == TDbCursorType::ForwardOnly) return static_cast<int>(m_fetched);
  return m_rows.empty() ? 0 : static_cast<int>(m_current) + 1;
}

void TDbQuery::First() {
  Before_Move();
  if (m_cursor_type == TDbCursorType::ForwardOnly) {
    // Allowed while the first row is still the current one, so a loop that begins with First works
    // on a forward-only dataset too.
    if (m_fetched > 1) throw EDbError("Moving back is not allowed on a forward-only dataset");
  } else {
    m_current = 0;
    m_eof = m_rows.empty();
  }
  m_bof = true;
  Scrolled();
}

void TDbQuery::Next() {
  Before_Move();
  if (m_cursor_type == TDbCursorType::ForwardOnly) {
    if (m_eof) return;
    std::vector<TDbValue> row;
    if (m_cursor->Fetch(row)) {
      // Swapped in only after a successful fetch, so the last row stays readable once the end is
      // reached.
      m_row.swap(row);
      ++m_fetched;
      m_bof = false;
      Scrolled();
    } else {
      m_eof = true;
    }
    return;
  }
  // The end is noticed only by a Next that finds no further row: with 3 rows, the third call
  // leaves m_current at 2 and sets m_eof.
  if (m_current + 1 < m_rows.size()) {
    ++m_current;
    m_bof = false;
    m_eof = false;
    Scrolled();
  } else {
    m_eof = true;
  }
}

void TDbQuery::Prior() {
  Check_Static("Moving back");
  Before_Move();
  if (m_current > 0 && !m_rows.empty()) {
    --m_current;
    m_eof = false;
    m_bof = false;
    Scrolled();
  } else {
    m_bof = true;
  }
}

void TDbQuery::Last() {
  Check_Static("Moving to the last row");
  Before_Move();
  m_current = m_rows.empty() ? 0 : m_rows.size() - 1;
  m_eof = true;
  m_bof = m_rows.empty();
  Scrolled();
}

TDbField& TDbQuery::Fields(int index) {
  Check_Active();
  if (index < 0 || static_cast<size_t>(index) >= m_visible_fields) throw EDbError("Field index out of range");
  return *m_fields[static_cast<size_t>(index)];
}

// Searches the visible fields only, so the hidden keys cannot be reached by name. On a closed
// dataset there are none and the result is null.
TDbField* TDbQuery::FindField(const std::string& name) {
  for (size_t i = 0; i < m_visible_fields; ++i)
    if (Sql_Same_Name(m_fields[i]->FieldName(), name)) return m_fields[i].get();
  return nullptr;
}

TDbField& TDbQuery::FieldByName(const std::string& name) {
  Check_Active();
  TDbField* field = FindField(name);
  if (!field) throw EDbError("Field '" + name + "' not found");
  return *field;
}

// Searches from the first row for one where every named field matches. `field_names` is separated
// by semicolons, as in "Name; City", with blanks around the names ignored. When nothing matches,
// the current row stays and AfterScroll does not run.
bool TDbQuery::Locate(const std::string& field_names, const std::vector<TDbValue>& values, TLocateOptions options) {
  Check_Static("Locate");
  Check_Browse();
  std::vector<TDbField*> fields;
  std::string rest = field_names;
  while (!rest.empty()) {
    const size_t separator = rest.find(';');
    std::string name = rest.substr(0, separator);
    rest = separator == std::string::npos ? std::string() : rest.substr(separator + 1);
    name.erase(0, name.find_first_not_of(' '));
    // For a name of blanks only, the search returns npos, and npos + 1 wraps to 0, which leaves
    // the name empty.
    name.erase(name.find_last_not_of(' ') + 1);
    if (!name.empty()) fields.push_back(&FieldByName(name));
  }
  if (fields.size() != values.size()) throw EDbError("Locate needs one value for each field");
  if (BeforeScroll) BeforeScroll(*this);
  const size_t saved = m_current;
  for (size_t row = 0; row < m_rows.size(); ++row) {
    // Moving m_current makes the fields read this row, so the comparison sees the converted values
    // that callers see.
    m_current = row;
    bool match = true;
    for (size_t k = 0; k < fields.size() && match; ++k) {
      const TDbValue have = fields[k]->Value();
      const TDbValue& want = values[k];
      // Unlike in SQL, null matches null here, and nothing else matches it.
      if (have.IsNull() || want.IsNull()) {
        match = have.IsNull() && want.IsNull();
      } else if (have.Kind() == TDbValueKind::Text || want.Kind() == TDbValueKind::Text) {
        match = Text_Matches(have.AsString(), want.AsString(), options);
      } else if (have.Kind() == TDbValueKind::Blob) {
        match = have.AsBlob() == want.AsBlob();
      } else {
        match = have.AsFloat() == want.AsFloat();
      }
    }
    if (match) {
      m_eof = m_bof = false;
      Scrolled();
      return true;
    }
  }
  m_current = saved;
  return false;
}

// ---- Editing ----

void TDbQuery::Edit() {
  Check_Static("Editing");
  if (m_state == TDataSetState::dsEdit || m_state == TDataSetState::dsInsert) return;
  if (!CanModify()) throw EDbError("The dataset cannot be edited: it does not read one table with a key");
  if (m_rows.empty()) throw EDbError("There is no row to edit");
  m_buffer = m_rows[m_current];
  // The row as it was read. Post_Update uses it to find the row and to notice that someone else
  // changed it.
  m_original = m_buffer;
  m_modified.assign(m_buffer.size(), false);
  m_state = TDataSetState::dsEdit;
}

// Opens an insert at `position`, placing an empty row in m_rows that Post_Insert later overwrites
// and Cancel removes. The buffer covers the hidden key columns too, which Store_Returned fills
// once the database has given the row its key.
void TDbQuery::Start_Insert(size_t position) {
  Check_Static("Inserting");
  Check_Browse();
  if (!CanModify()) throw EDbError("The dataset cannot be edited: it does not read one table with a key");
  if (BeforeInsert) BeforeInsert(*this);
  if (BeforeScroll) BeforeScroll(*this);
  // The handlers may have moved or reopened the dataset.
  Check_Active();
  // Limits the position after the handlers have run, since they may have changed the number of
  // rows. Append passes the largest size_t and so lands at the end.
  position = std::min(position, m_rows.size());
  m_buffer.assign(m_fields.size(), TDbValue());
  m_original = m_buffer;
  m_modified.assign(m_buffer.size(), false);
  m_rows.insert(m_rows.begin() + static_cast<long>(position), m_buffer);
  m_current = position;
  m_eof = m_bof = false;
  m_state = TDataSetState::dsInsert;
  if (OnNewRecord) OnNewRecord(*this);
  // OnNewRecord may already have cancelled or posted the new row, so the state is checked again.
  if (m_state == TDataSetState::dsInsert && AfterInsert) AfterInsert(*this);
  Scrolled();
}

void TDbQuery::Append() {
  Check_Active();
  Check_Browse();
  Start_Insert(std::numeric_limits<size_t>::max());
}

void TDbQuery::Insert() {
  Check_Active();
  // A pending edit is posted before m_current is read, because posting runs handlers that may move
  // the dataset.
  Check_Browse();
  Start_Insert(m_rows.empty() ? 0 : m_current);
}

// An edit never touched m_rows, so dropping the buffer is enough to undo it. An insert must also
// remove its placeholder row; after a cancelled Append the current row is the last one, not the
// one that was current before.
void TDbQuery::Cancel() {
  if (m_state != TDataSetState::dsEdit && m_state != TDataSetState::dsInsert) return;
  if (BeforeCancel) BeforeCancel(*this);
  const bool inserting = m_state == TDataSetState::dsInsert;
  if (inserting) {
    m_rows.erase(m_rows.begin() + static_cast<long>(m_current));
    if (m_current >= m_rows.size()) m_current = m_rows.empty() ? 0 : m_rows.size() - 1;
    m_eof = m_bof = m_rows.empty();
  }
  m_state = TDataSetState::dsBrowse;
  m_buffer.clear();
  m_original.clear();
  m_modified.clear();
  if (AfterCancel) AfterCancel(*this);
  if (inserting) Scrolled();
}

// Numbers start at 1, so callers add the value first and then pass the new size: the third value
// is "$3" on PostgreSQL and "?3" on SQLite.
std::string TDbQuery::Marker(size_t number) const {
  return (m_connection.Provider() == TDbProvider::PostgreSQL ? "$" : "?") + std::to_string(number);
}

// "key = value AND ..." for the row, from its hidden key columns.
std::string TDbQuery::Key_Condition(std::vector<TDbValue>& values, const std::vector<TDbValue>& row) const {
  std::string condition;
  for (size_t k = 0; k < m_key_columns.size(); ++k) {
    const std::string column = m_key_columns[k] == "rowid" ? "rowid" : m_connection.Quote_Name(m_key_columns[k]);
    const TDbValue& value = row[m_visible_fields + k];
    if (!condition.empty()) condition += " AND ";
    // In SQL "= NULL" is never true, so a null needs IS NULL and takes no parameter.
    if (value.IsNull()) {
      condition += column + " IS NULL";
    } else {
      values.push_back(value);
      condition += column + " = " + Marker(values.size());
    }
  }
  return condition;
}

// Copies a returned row into the dataset's row by column name; columns the
// statement did not return (expressions, aliases) keep what was written.
void TDbQuery::Store_Returned(TDbCursor& cursor, std::vector<TDbValue>& row) {
  std::vector<TDbValue> returned;
  // No row came back, so the statement matched none; for an update, the row's key or one of the
  // compared values has changed.
  if (!cursor.Fetch(returned)) throw EDbRowNotLocated();
  const auto& columns = cursor.Columns();
  auto find = [&](const std::string& name) -> const TDbValue* {
    for (size_t i = 0; i < columns.size(); ++i)
      if (Sql_Same_Name(columns[i].Name, name)) return &returned[i];
    return nullptr;
  };
  for (size_t i = 0; i < m_visible_fields; ++i)
    if (const TDbValue* value = find(m_fields[i]->FieldName())) row[i] = *value;
  // Refreshes the hidden keys as well, so that a new row, or one whose key was edited, can be
  // found by the next update or delete.
  for (size_t k = 0; k < m_key_columns.size(); ++k)
    if (const TDbValue* value = find(m_key_columns[k])) row[m_visible_fields + k] = *value;
}

// SQLite's "*" leaves out the row id, so it is named separately when it serves as the key.
static std::string Returning_List(TDbProvider provider, const std::vector<std::string>& key) {
  const bool rowid = provider == TDbProvider::SQLite && std::find(key.begin(), key.end(), "rowid") != key.end();
  return rowid ? " RETURNING *, rowid" : " RETURNING *";
}

// Writes the changed columns only. Changing Name from "A" to "B" in the row with id 7 gives SET
// Name = $1 WHERE id = $2 AND Name = $3 with the values B, 7, A. Someone else's change to another
// column is therefore no conflict, and the returned row brings it in.
void TDbQuery::Post_Update() {
  std::vector<TDbValue> values;
  std::string assignments;
  for (size_t i = 0; i < m_visible_fields; ++i) {
    if (!m_modified[i]) continue;
    values.push_back(m_buffer[i]);
    assignments += (assignments.empty() ? "" : ", ") + m_connection.Quote_Name(m_fields[i]->FieldName()) + " = " +
                   Marker(values.size());
  }
  if (assignments.empty()) return;
  // The key comes from the original row, so the row is found even when the edit changes the key
  // itself. The values follow those of the assignments, in the order of the markers.
  std::string condition = Key_Condition(values, m_original);
  // The values read of the changed columns must still be there.
  for (size_t i = 0; i < m_visible_fields; ++i) {
    if (!m_modified[i]) continue;
    const std::string column = m_connection.Quote_Name(m_fields[i]->FieldName());
    if (m_original[i].IsNull()) {
      condition += " AND " + column + " IS NULL";
    } else {
      values.push_back(m_original[i]);
      condition += " AND " + column + " = " + Marker(values.size());
    }
  }
  const std::string sql = "UPDATE " + m_connection.Quote_Name(m_table) + " SET " + assignments + " WHERE " + condition +
                          Returning_List(m_connection.Provider(), m_key_columns);
  auto cursor = m_connection.Backend().Query(sql, values, false);
  std::vector<TDbValue> row = m_buffer;
  Store_Returned(*cursor, row);
  m_rows[m_current] = std::move(row);
}

// Names only the fields that were set, so the database fills in its defaults for the others; a
// column sent as null would not get its default. With no field set, DEFAULT VALUES is used, since
// an empty column list is not valid.
void TDbQuery::Post_Insert() {
  std::vector<TDbValue> values;
  std::string columns, markers;
  std::vector<std::string> named;
  for (size_t i = 0; i < m_visible_fields; ++i) {
    if (!m_modified[i]) continue;
    named.push_back(m_fields[i]->FieldName());
    values.push_back(m_buffer[i]);
    columns += (columns.empty() ? "" : ", ") + m_connection.Quote_Name(m_fields[i]->FieldName());
    markers += (markers.empty() ? "" : ", ") + Marker(values.size());
  }
  const std::string table = m_connection.Quote_Name(m_table);
  const std::string sql = (columns.empty() ? "INSERT INTO " + table + " DEFAULT VALUES"
                                           : "INSERT INTO " + table + " (" + columns + ") VALUES (" + markers + ")") +
                          Returning_List(m_connection.Provider(), m_key_columns);
  auto cursor = m_connection.Backend().Query(sql, values, false);
  std::vector<TDbValue> row = m_buffer;
  Store_Returned(*cursor, row);
  // Ends the INSERT's cursor before the connection is asked to do more work on the same backend.
  cursor.reset();
  if (!named.empty()) m_connection.Keep_Numbering_Ahead(m_table, named);
  m_rows[m_current] = std::move(row);
}

void TDbQuery::Post() {
  Check_Active();
  if (m_state != TDataSetState::dsEdit && m_state != TDataSetState::dsInsert) return;
  if (BeforePost) BeforePost(*this);
  if (m_state == TDataSetState::dsEdit)
    Post_Update();
  else
    Post_Insert();
  // Reached only when the write succeeded. After an error the dataset is still in edit or insert
  // state with its buffer, so the caller can correct the values and post again, or cancel.
  m_state = TDataSetState::dsBrowse;
  m_buffer.clear();
  m_original.clear();
  m_modified.clear();
  if (AfterPost) AfterPost(*this);
}

void TDbQuery::Delete() {
  Check_Static("Deleting");
  if (m_state == TDataSetState::dsInsert) {
    Cancel();
    return;
  }
  // Drops a pending edit; in browse state Cancel does nothing.
  Cancel();
  if (!CanModify()) throw EDbError("The dataset cannot be edited: it does not read one table with a key");
  if (m_rows.empty()) throw EDbError("There is no row to delete");
  if (BeforeDelete) BeforeDelete(*this);
  if (BeforeScroll) BeforeScroll(*this);
  std::vector<TDbValue> values;
  // The condition holds the key alone, so a row whose other columns have changed since it was read
  // is still deleted.
  const std::string condition = Key_Condition(values, m_rows[m_current]);
  const std::int64_t deleted =
      m_connection.Backend().Execute("DELETE FROM " + m_connection.Quote_Name(m_table) + " WHERE " + condition, values);
  // Raised before m_rows is changed, so the row stays in the dataset when the database no longer
  // has it.
  if (deleted == 0) throw EDbRowNotLocated();
  m_rows.erase(m_rows.begin() + static_cast<long>(m_current));
  // After deleting the last of 3 rows, m_current goes from 2 to 1; elsewhere the following row
  // moves up into its place.
  if (m_current >= m_rows.size()) m_current = m_rows.empty() ? 0 : m_rows.size() - 1;
  m_eof = m_bof = m_rows.empty();
  if (AfterDelete) AfterDelete(*this);
  Scrolled();
}
