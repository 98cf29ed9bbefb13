// Schema statements: Jet and server column types mapped per provider,
// constraint names the server would refuse, index names that Access keeps
// per table, and the ALTER TABLE forms the embedded database lacks.

#include <map>

#include "core/db/db_error.h"
#include "core/db/sql_rewrite.h"

namespace sql_rewrite {

namespace {

// Families of column type that stand between the source SQL and each provider's own type names.
// Type_Class sorts a type word into a family, Mapped_Type spells the family for the provider, and
// Column gives two of them extra treatment: Counter makes the column auto-numbering and Boolean
// has its default rewritten. Unknown is no error; such a type is passed on as it was written.
enum class TTypeClass {
  Unknown,
  Text,
  Memo,
  Integer,
  SmallInt,
  BigInt,
  Counter,
  Double,
  Single,
  Decimal,
  Boolean,
  DateTime,
  Blob
};

// The lookup is exact, so the caller must hand over the word in upper case with two-word types
// already joined, as Read_Type does. The table is built once, on the first call.
TTypeClass Type_Class(const std::string& upper) {
  static const std::map<std::string, TTypeClass> classes = {{"TEXT", TTypeClass::Text},
                                                            {"VARCHAR", TTypeClass::Text},
                                                            {"CHAR", TTypeClass::Text},
                                                            {"NVARCHAR", TTypeClass::Text},
                                                            {"NCHAR", TTypeClass::Text},
                                                            {"CHARACTER", TTypeClass::Text},
                                                            {"STRING", TTypeClass::Text},
                                                            {"ALPHANUMERIC", TTypeClass::Text},
                                                            {"MEMO", TTypeClass::Memo},
                                                            {"LONGTEXT", TTypeClass::Memo},
                                                            {"LONGCHAR", TTypeClass::Memo},
                                                            {"NOTE", TTypeClass::Memo},
                                                            {"NTEXT", TTypeClass::Memo},
                                                            {"CLOB", TTypeClass::Memo},
                                                            {"LONG", TTypeClass::Integer},
                                                            {"INTEGER", TTypeClass::Integer},
                                                            {"INT", TTypeClass::Integer},
                                                            {"INTEGER4", TTypeClass::Integer},
                                                            {"INT4", TTypeClass::Integer},
                                                            {"SHORT", TTypeClass::SmallInt},
                                                            {"SMALLINT", TTypeClass::SmallInt},
                                                            {"INTEGER2", TTypeClass::SmallInt},
                                                            {"INT2", TTypeClass::SmallInt},
                                                            {"BYTE", TTypeClass::SmallInt},
                                                            {"TINYINT", TTypeClass::SmallInt},
                                                            {"INTEGER1", TTypeClass::SmallInt},
                                                            {"BIGINT", TTypeClass::BigInt},
                                                            {"COUNTER", TTypeClass::Counter},
                                                            {"AUTOINCREMENT", TTypeClass::Counter},
                                                            {"SERIAL", TTypeClass::Counter},
                                                            {"DOUBLE", TTypeClass::Double},
                                                            {"FLOAT", TTypeClass::Double},
                                                            {"FLOAT8", TTypeClass::Double},
                                                            {"NUMBER", TTypeClass::Double},
                                                            {"IEEEDOUBLE", TTypeClass::Double},
                                                            {"SINGLE", TTypeClass::Single},
                                                            {"REAL", TTypeClass::Single},
                                                            {"FLOAT4", TTypeClass::Single},
                                                            {"IEEESINGLE", TTypeClass::Single},
                                                            {"CURRENCY", TTypeClass::Decimal},
                                                            {"MONEY", TTypeClass::Decimal},
                                                            {"DECIMAL", TTypeClass::Decimal},
                                                            {"NUMERIC", TTypeClass::Decimal},
                                                            {"DEC", TTypeClass::Decimal},
                                                            {"YESNO", TTypeClass::Boolean},
                                                            {"BIT", TTypeClass::Boolean},
                                                            {"LOGICAL", TTypeClass::Boolean},
                                                            {"LOGICAL1", TTypeClass::Boolean},
                                                            {"BOOLEAN", TTypeClass::Boolean},
                                                            {"BOOL", TTypeClass::Boolean},
                                                            {"DATETIME", TTypeClass::DateTime},
                                                            {"DATE", TTypeClass::DateTime},
                                                            {"TIME", TTypeClass::DateTime},
                                                            {"TIMESTAMP", TTypeClass::DateTime},
                                                            {"SMALLDATETIME", TTypeClass::DateTime},
                                                            {"DATETIME2", TTypeClass::DateTime},
                                                            {"OLEOBJECT", TTypeClass::Blob},
                                                            {"LONGBINARY", TTypeClass::Blob},
                                                            {"GENERAL", TTypeClass::Blob},
                                                            {"IMAGE", TTypeClass::Blob},
                                                            {"BLOB", TTypeClass::Blob},
                                                            {"BINARY", TTypeClass::Blob},
                                                            {"VARBINARY", TTypeClass::Blob},
                                                            {"BYTEA", TTypeClass::Blob}};
  // A word that isn't in the table gives Unknown, so adding a synonym here is enough to have it
  // mapped. Several words share a family: BYTE and SHORT both end as SmallInt.
  auto found = classes.find(upper);
  return found == classes.end() ? TTypeClass::Unknown : found->second;
}

// Changes ASCII letters only and ignores the locale, which suits SQL type words; other bytes pass
// through untouched.
std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// What Column learns about one column. Tokens is the finished definition for CREATE TABLE and ADD
// COLUMN; the other fields let callers patch that definition or, for a server ALTER COLUMN, build
// separate clauses from its parts.
struct TColumnDefinition {
  std::string Name;
  std::vector<TSqlToken> Tokens;  // the translated definition
  // Stays valid because tokens are only appended after the type. With the name and a blank in
  // front it is 2, and the auto-number steps overwrite the type at that place.
  size_t TypeIndex = 0;           // the type token within Tokens
  std::string BaseType;           // the type without collation (ALTER COLUMN ... USING)
  // Set by a Counter type or by an IDENTITY or AUTOINCREMENT word anywhere after the type.
  bool AutoIncrement = false;
  // True when PRIMARY KEY was written with the column itself; a key given as a table constraint
  // does not set it.
  bool InlinePrimaryKey = false;
  // Decides ChangeKeepsConstraints in Alter_Table: a new definition that mentions none of these
  // asks for the existing ones to be kept.
  bool HasConstraints = false;     // NULL, NOT NULL, DEFAULT, keys
  // Empty when the column has no DEFAULT, which Alter_Table takes as no change to the default.
  std::vector<TSqlToken> Default;  // the translated default expression
  int Nullability = 0;             // 1 NOT NULL, -1 NULL, 0 not said
};

// Rewrites one schema statement. Run picks the handler from the leading words, and the handler
// either edits the token list in place or, for changes the embedded database can't make with ALTER
// TABLE, leaves the list alone and describes the change in the translation's TableChange fields.
// Column and Constraint do the shared work on single items, each on its own copied token list, so
// their positions must not be mixed with those of m_list.
class TDdl {
 public:
  TDdl(TTokenList& list, const TSqlTranslator& translator, TSqlTranslation& translation)
      : m_list(list), m_translator(translator), m_translation(translation), m_provider(translator.Provider()) {}

  void Run();

 private:
  // Both the list and the translation belong to the caller and are changed directly; the object
  // holds references and must not outlive them.
  TTokenList& m_list;
  const TSqlTranslator& m_translator;
  TSqlTranslation& m_translation;
  TDbProvider m_provider;

  // The one test that splits the two dialects: any provider other than PostgreSQL takes the SQLite
  // path.
  bool Server() const { return m_provider == TDbProvider::PostgreSQL; }
  TColumnDefinition Column(const TTokenList& item);
  size_t Default_Clause(const TTokenList& item, size_t i, bool boolean, TColumnDefinition& column);
  size_t Key_Clause(const TTokenList& item, size_t i, TColumnDefinition& column);
  std::string Mapped_Type(TTypeClass type_class, const std::string& upper, const std::string& arguments,
                          std::string& base);
  std::vector<TSqlToken> Constraint(const TTokenList& item);
  void Create_Table(size_t table);
  void Create_Index(size_t create);
  void Drop_Index(size_t drop);
  void Alter_Table(size_t table);
  // Renders a fragment apart from the statement, for text that is stored in ChangeDefinition or
  // pasted into a clause built as a string.
  std::string Render_Tokens(const std::vector<TSqlToken>& tokens) const {
    return Render(TTokenList{tokens}, m_translator, nullptr);
  }
};

// Returns the type with its collation and puts the bare type in base. TEXT(50) gives varchar(50)
// COLLATE ov_nocase on the server with varchar(50) in base; on the embedded database it gives
// VARCHAR(50) COLLATE NOCASE.
std::string TDdl::Mapped_Type(TTypeClass type_class, const std::string& upper, const std::string& arguments,
                              std::string& base) {
  const bool server = Server();
  std::string collate;
  switch (type_class) {
    case TTypeClass::Text: {
      // A text type without a size gets 255, so plain TEXT becomes varchar(255) and not an
      // unlimited column; long text comes through the Memo family.
      std::string size = arguments.empty() ? "255" : arguments;
      base = (server ? "varchar(" : "VARCHAR(") + size + ")";
      collate = server ? " COLLATE ov_nocase" : " COLLATE NOCASE";
      break;
    }
    case TTypeClass::Memo:
      base = server ? "text" : "TEXT";
      collate = server ? " COLLATE ov_nocase" : " COLLATE NOCASE";
      break;
    case TTypeClass::Integer:
      base = server ? "integer" : "INTEGER";
      break;
    // SQLite has a single integer storage class, so the smaller and larger integer families all
    // become INTEGER there, while the server keeps their widths.
    case TTypeClass::SmallInt:
      base = server ? "smallint" : "INTEGER";
      break;
    case TTypeClass::BigInt:
      base = server ? "bigint" : "INTEGER";
      break;
    case TTypeClass::Counter:
      base = server ? "integer" : "INTEGER";
      break;
    case TTypeClass::Double:
      base = server ? "double precision" : "REAL";
      break;
    case TTypeClass::Single:
      base = server ? "real" : "REAL";
      break;
    case TTypeClass::Decimal:
      // The two money words have a fixed scale and ignore any arguments. Otherwise the arguments
      // are kept: DECIMAL(10, 2) becomes numeric(10,2), and DECIMAL alone becomes plain numeric.
      base = (server ? "numeric" : "NUMERIC") + (upper == "CURRENCY" || upper == "MONEY" ? std::string("(19,4)")
                                                 : arguments.empty()                     ? std::string()
                                                                                         : "(" + arguments + ")");
      break;
    case TTypeClass::Boolean:
      // The embedded database stores 0 and 1; the declared name keeps the
      // column recognisable as Boolean.
      base = server ? "boolean" : "BOOLEAN";
      break;
    case TTypeClass::DateTime:
      // Dates are 'yyyy-mm-dd hh:nn:ss' text on the embedded database.
      base = server ? "timestamp" : "DATETIME";
      break;
    // A size is dropped here, since neither bytea nor BLOB needs one: BINARY(16) becomes bytea.
    case TTypeClass::Blob:
      base = server ? "bytea" : "BLOB";
      break;
    // Column copies unknown types itself and doesn't call this function for them, so the case only
    // completes the switch.
    case TTypeClass::Unknown:
      break;
  }
  // Only text families set a collation, so the flag is left as it was for other columns. On the
  // server it records that the statement refers to ov_nocase; NOCASE is built into SQLite.
  if (!collate.empty()) m_translation.UsesNoCaseCollation = server;
  return base + collate;
}

// The type after a column's name: one or two words and an optional (size)
// or (precision, scale). Gives the last token of the type.
size_t Read_Type(const TTokenList& item, size_t type, const std::string& column, std::string& upper,
                 std::string& arguments) {
  // With no second word and no parentheses the type is one token, and this start value is also the
  // result.
  size_t type_end = type;
  upper = type < item.Size() ? Upper(item.t[type].Text) : std::string();
  const size_t second = item.Next(type);
  // Two-word types must be joined before the lookup, because the first word alone may mean
  // something else: LONG is an integer, but LONG BINARY is a blob. DOUBLE PRECISION needs no new
  // name, only its second word consumed.
  if ((upper == "OLE" && item.Is_Word(second, "object")) || (upper == "DOUBLE" && item.Is_Word(second, "precision")) ||
      (upper == "CHARACTER" && item.Is_Word(second, "varying")) ||
      (upper == "LONG" && item.Is_Word(second, "binary"))) {
    upper = upper == "OLE" ? "OLEOBJECT" : upper == "CHARACTER" ? "VARCHAR" : upper == "LONG" ? "LONGBINARY" : upper;
    type_end = second;
  }
  if (item.Is_Sym(item.Next(type_end), "(")) {
    const size_t open = item.Next(type_end);
    type_end = item.Match(open);
    if (type_end == npos) throw EDbError("Unbalanced parentheses in the type of " + column);
    // Blanks are left out, so "(10, 2)" gives "10,2". The text is appended, so the caller must
    // pass an empty string.
    for (size_t i = open + 1; i < type_end; ++i)
      if (item.t[i].Kind != TSqlTokenKind::Space) arguments += item.t[i].Text;
  }
  return type_end;
}

// DEFAULT at i: a value, a signed value, a call or a parenthesised
// expression; a Boolean column's default becomes the provider's Boolean.
// Gives the last token of the clause.
size_t TDdl::Default_Clause(const TTokenList& item, size_t i, bool boolean, TColumnDefinition& column) {
  size_t start = item.Next(i), end = start;
  // The sign is a token of its own, so for -1 the value runs from the sign to the number after it.
  if (item.Is_Sym(start, "-") || item.Is_Sym(start, "+")) end = item.Next(start);
  // Extends the clause to the closing parenthesis, either of an expression such as (1+2) or of a
  // call such as Now(), whose name is the token before the parenthesis.
  if (item.Is_Sym(end, "("))
    end = item.Match(end);
  else if (item.Is_Sym(item.Next(end), "("))
    end = item.Match(item.Next(end));
  // Catches both a DEFAULT with nothing after it and a parenthesis without its partner, before the
  // slice below uses the position.
  if (end == npos || end >= item.Size()) throw EDbError("A default lacks its value: " + column.Name);
  std::vector<TSqlToken> value = item.Slice(start, end);
  if (boolean) {
    bool truth = false;
    for (const TSqlToken& token : value) {
      // A number is false only when it consists of zeros and points: 0 and 0.0 are false, 1 is
      // true. Access's -1 is true as well, since the sign is a separate token and only the 1 is
      // looked at.
      if (token.Kind == TSqlTokenKind::Number) truth = token.Text.find_first_not_of("0.") != std::string::npos;
      if (token.Kind == TSqlTokenKind::Word)
        truth =
            Sql_Same_Name(token.Text, "true") || Sql_Same_Name(token.Text, "yes") || Sql_Same_Name(token.Text, "on");
    }
    // The whole expression is replaced by one literal, so a sign or parentheses around the old
    // value vanish with it.
    value = {Sym(Boolean_Literal(m_provider, truth))};
  }
  column.Default = value;
  column.HasConstraints = true;
  column.Tokens.insert(column.Tokens.end(), {Blank(), Word("DEFAULT"), Blank()});
  column.Tokens.insert(column.Tokens.end(), value.begin(), value.end());
  return end;
}

// A key clause at i (CONSTRAINT name PRIMARY KEY, PRIMARY KEY, CONSTRAINT
// name UNIQUE/REFERENCES): written, or dropped where the type says it or
// the server names it. Gives the last token handled, or npos when the
// clause is to be copied as written.
size_t TDdl::Key_Clause(const TTokenList& item, size_t i, TColumnDefinition& column) {
  // Steps over CONSTRAINT and the name to the word that tells the kind of key; without a name the
  // clause starts at that word.
  const size_t key = item.Is_Word(i, "constraint") ? item.Next(item.Next(i)) : i;
  column.HasConstraints = true;
  if (item.Is_Word(key, "primary")) {
    column.InlinePrimaryKey = true;
    const size_t key_end = item.Next(key);  // KEY
    // An auto-number key is written with its type on the embedded
    // database; the server names key constraints itself.
    if (column.AutoIncrement && !Server()) return key_end;
    if (Server()) {
      column.Tokens.insert(column.Tokens.end(), {Blank(), Word("PRIMARY"), Blank(), Word("KEY")});
      return key_end;
    }
  } else if (Server() && (item.Is_Word(key, "unique") || item.Is_Word(key, "references"))) {
    // Stops at the constraint's name, so only CONSTRAINT and the name are dropped. Column's loop
    // moves on to UNIQUE or REFERENCES and copies the clause from there.
    return item.Prev(key);
  }
  return npos;
}

// Works in two passes: the first looks for auto-number words, the second copies, translates or
// drops each clause after the type. The auto-number type is written last, once both the numbering
// and the key are known.
TColumnDefinition TDdl::Column(const TTokenList& item) {
  TColumnDefinition column;
  const size_t name = item.First();
  if (!item.Is_Name(name) && item.t[name].Kind != TSqlTokenKind::QuotedName)
    throw EDbError("A column definition lacks its name: " + item.Joined(0, item.Size() - 1));
  // The name is taken without its quoting and written back in brackets, so all later steps see one
  // form whatever the source used.
  column.Name = Sql_Token_Name(item.t[name]);
  if (item.t[name].Kind == TSqlTokenKind::QuotedName) column.Name = Sql_Text_Value(item.t[name].Text);
  const size_t type = item.Next(name);
  std::string upper, arguments;
  const size_t type_end = Read_Type(item, type, column.Name, upper, arguments);
  const TTypeClass type_class = Type_Class(upper);
  column.AutoIncrement = type_class == TTypeClass::Counter;
  // Must run before the clauses are handled, because Key_Clause drops or keeps PRIMARY KEY
  // according to this flag. In "Id LONG PRIMARY KEY IDENTITY" the key comes first and would
  // otherwise be copied.
  for (size_t i = item.Next(type_end); i < item.Size(); i = item.Next(i))
    if (item.Is_Word(i, "identity") || item.Is_Word(i, "autoincrement")) column.AutoIncrement = true;

  column.Tokens.push_back({TSqlTokenKind::BracketName, "[" + column.Name + "]"});
  column.Tokens.push_back(Blank());
  column.TypeIndex = column.Tokens.size();
  if (type_class == TTypeClass::Unknown) {
    // An unrecognised type is copied with its arguments, and the same text serves as the base
    // type.
    column.Tokens.push_back(Sym(item.Joined(type, type_end)));
    column.BaseType = item.Joined(type, type_end);
  } else {
    column.Tokens.push_back(Sym(Mapped_Type(type_class, upper, arguments, column.BaseType)));
  }

  for (size_t i = item.Next(type_end); i < item.Size(); i = item.Next(i)) {
    if (item.Is_Word(i, "identity") || item.Is_Word(i, "autoincrement")) {
      // Passes over the seed and step, as in IDENTITY(1,1); the word itself is dropped because
      // numbering is expressed through the type.
      if (item.Is_Sym(item.Next(i), "(")) i = item.Match(item.Next(i));
      continue;
    }
    // Access's Unicode compression option means nothing to either provider, so both words are
    // dropped.
    if (item.Is_Word(i, "with") && (item.Is_Word(item.Next(i), "compression") || item.Is_Word(item.Next(i), "comp"))) {
      i = item.Next(i);
      continue;
    }
    if (item.Is_Word(i, "constraint") || item.Is_Word(i, "primary")) {
      const size_t handled = Key_Clause(item, i, column);
      // For npos the token falls through and is copied like any other; the rest of the clause
      // follows in later rounds of the loop.
      if (handled != npos) {
        i = handled;
        continue;
      }
    }
    if (item.Is_Word(i, "default")) {
      i = Default_Clause(item, i, type_class == TTypeClass::Boolean, column);
      continue;
    }
    // Only records what was said; the words are still copied below. The test on the word before
    // NULL keeps the second half of NOT NULL from turning 1 into -1.
    if (item.Is_Word(i, "not") && item.Is_Word(item.Next(i), "null"))
      column.Nullability = 1, column.HasConstraints = true;
    else if (item.Is_Word(i, "null") && !item.Is_Word(item.Prev(i), "not"))
      column.Nullability = -1, column.HasConstraints = true;
    if (item.Is_Word(i, "unique") || item.Is_Word(i, "references") || item.Is_Word(i, "check"))
      column.HasConstraints = true;
    column.Tokens.push_back(Blank());
    column.Tokens.push_back(item.t[i]);
  }
  // On the server numbering is independent of the key. On the embedded database it needs the key
  // in the same definition, so without an inline key the type stays INTEGER here and Create_Table
  // looks for a table constraint to merge.
  if (column.AutoIncrement) {
    if (Server())
      column.Tokens[column.TypeIndex] = Sym("integer GENERATED BY DEFAULT AS IDENTITY");
    else if (column.InlinePrimaryKey)
      column.Tokens[column.TypeIndex] = Sym("INTEGER PRIMARY KEY AUTOINCREMENT");
  }
  return column;
}

// A table constraint. The server refuses two key constraints of one name in
// a database (Access names every primary key "PrimaryKey") and two foreign
// keys of one name in a table, so it names key constraints itself.
std::vector<TSqlToken> TDdl::Constraint(const TTokenList& item) {
  const size_t first = item.First();
  if (Server() && item.Is_Word(first, "constraint")) {
    const size_t kind = item.Next(item.Next(first));
    // Slicing from the kind word drops CONSTRAINT and the name: CONSTRAINT PrimaryKey PRIMARY KEY
    // (Id) becomes PRIMARY KEY (Id). A named CHECK keeps its name.
    if (item.Is_Word(kind, "primary") || item.Is_Word(kind, "unique") || item.Is_Word(kind, "foreign"))
      return item.Slice(kind, item.Size() - 1);
  }
  return item.Slice(first, item.Size() - 1);
}

// Tells a table constraint from a column definition by its first word, both in CREATE TABLE and
// after ALTER TABLE ADD.
bool Is_Constraint_Start(const TTokenList& item) {
  const size_t first = item.First();
  return item.Is_Word(first, "constraint") || item.Is_Word(first, "primary") || item.Is_Word(first, "foreign") ||
         item.Is_Word(first, "unique") || item.Is_Word(first, "check");
}

// The column names of a PRIMARY KEY (...) table constraint.
std::vector<std::string> Key_Columns(const TTokenList& item) {
  std::vector<std::string> names;
  size_t i = item.First();
  if (item.Is_Word(i, "constraint")) i = item.Next(item.Next(i));
  if (!item.Is_Word(i, "primary")) return names;
  const size_t open = item.Next(item.Next(i));
  if (!item.Is_Sym(open, "(")) return names;
  for (size_t j = item.Next(open); j < item.Size() && !item.Is_Sym(j, ")"); j = item.Next(j))
    if (item.Is_Name(j) || item.t[j].Kind == TSqlTokenKind::QuotedName) names.push_back(Sql_Token_Name(item.t[j]));
  return names;
}

// Takes the items between the parentheses apart, translates each, and puts the body back with all
// columns ahead of all constraints, the order SQLite's grammar requires.
void TDdl::Create_Table(size_t table) {
  const size_t name = m_list.Next(table);
  const size_t open = m_list.Next(name);
  if (!m_list.Is_Sym(open, "(")) return;  // CREATE TABLE ... AS SELECT
  const size_t close = m_list.Match(open);
  if (close == npos) throw EDbError("Unbalanced parentheses in CREATE TABLE");
  std::vector<TColumnDefinition> columns;
  std::vector<std::vector<TSqlToken>> constraints;
  // Runs parallel to constraints: entry k holds the key columns of constraint k, so the two must
  // be added to and erased from together.
  std::vector<std::vector<std::string>> constraint_keys;
  for (auto [from, to] : Split_Commas(m_list, open + 1, close - 1)) {
    TTokenList item{m_list.Slice(from, to)};
    if (item.First() >= item.Size()) continue;
    if (Is_Constraint_Start(item)) {
      constraints.push_back(Constraint(item));
      constraint_keys.push_back(Key_Columns(item));
    } else {
      columns.push_back(Column(item));
    }
  }
  if (!Server()) {
    // SQLite numbers rows itself only for an INTEGER PRIMARY KEY written
    // with the column.
    for (TColumnDefinition& column : columns) {
      // A column with an inline key already got its full type in Column.
      if (!column.AutoIncrement || column.InlinePrimaryKey) continue;
      bool keyed = false;
      for (size_t k = 0; k < constraints.size(); ++k) {
        // Only a key made of this one column can be merged. "Id COUNTER, PRIMARY KEY (Id)" becomes
        // [Id] INTEGER PRIMARY KEY AUTOINCREMENT and the constraint goes; with PRIMARY KEY (Id,
        // Pos) nothing matches and the statement is refused.
        if (constraint_keys[k].size() == 1 && Sql_Same_Name(constraint_keys[k][0], column.Name)) {
          constraints.erase(constraints.begin() + static_cast<long>(k));
          constraint_keys.erase(constraint_keys.begin() + static_cast<long>(k));
          keyed = true;
          break;
        }
      }
      if (!keyed) throw EDbError("An auto-number column must be the primary key of its table: " + column.Name);
      column.Tokens[column.TypeIndex] = Sym("INTEGER PRIMARY KEY AUTOINCREMENT");
    }
  }
  std::vector<TSqlToken> body;
  // The comma goes in front of every item but the first, so the emptiness test has to come before
  // the line break is added.
  auto add = [&](const std::vector<TSqlToken>& tokens) {
    if (!body.empty()) body.push_back(Sym(","));
    body.push_back(Sym("\n  "));
    body.insert(body.end(), tokens.begin(), tokens.end());
  };
  for (const TColumnDefinition& column : columns) add(column.Tokens);
  for (const auto& constraint : constraints) add(constraint);
  body.push_back(Sym("\n"));
  // Replaces only what lies between the parentheses; they and anything after them stay.
  m_list.Replace(open + 1, close - 1, body);
}

// Handles three outcomes: a primary index becomes a primary key, other WITH options are cut off,
// and an ordinary index gets its storage name. A statement of another shape is left unchanged.
void TDdl::Create_Index(size_t create) {
  size_t index = m_list.Next(create);
  if (m_list.Is_Word(index, "unique")) index = m_list.Next(index);
  const size_t name = m_list.Next(index);
  const size_t on = m_list.Next(name);
  const size_t table = m_list.Next(on);
  const size_t open = m_list.Next(table);
  if (!m_list.Is_Word(on, "on") || !m_list.Is_Sym(open, "(")) return;
  const size_t close = m_list.Match(open);
  if (close == npos) throw EDbError("Unbalanced parentheses in CREATE INDEX");
  const size_t with = m_list.Next(close);
  if (m_list.Is_Word(with, "with") && m_list.Is_Word(m_list.Next(with), "primary")) {
    // Access's primary index: the table's primary key.
    std::vector<TSqlToken> key{Word("PRIMARY"), Blank(), Word("KEY"), Blank()};
    const auto columns = m_list.Slice(open, close);
    key.insert(key.end(), columns.begin(), columns.end());
    // A PostgreSQL primary key takes no sort direction, so ASC and DESC are blanked out in the
    // copied column list.
    for (TSqlToken& token : key)
      if (token.Kind == TSqlTokenKind::Word && (Sql_Same_Name(token.Text, "asc") || Sql_Same_Name(token.Text, "desc")))
        token = Blank();
    if (Server()) {
      std::vector<TSqlToken> out{Word("ALTER"),   Blank(), Word("TABLE"), Blank(),
                                 m_list.t[table], Blank(), Word("ADD"),   Blank()};
      out.insert(out.end(), key.begin(), key.end());
      // The whole statement is replaced, so the positions found above no longer apply; the table
      // token was copied into the new list beforehand.
      m_list.t = out;
    } else {
      // SQLite can't add a primary key to an existing table, so the statement itself stays as it
      // is and the key is handed on as a table change.
      m_translation.TableChange = TSqlTableChange::AddConstraint;
      m_translation.ChangeTable = Sql_Token_Name(m_list.t[table]);
      m_translation.ChangeDefinition = Render_Tokens(key);
    }
    return;
  }
  // Cuts from WITH to the end of the statement. The name's position stays valid because it lies
  // before the cut.
  if (m_list.Is_Word(with, "with")) m_list.Replace(with, m_list.Size() - 1, {});
  m_list.t[name] = {
      TSqlTokenKind::BracketName,
      "[" + m_translator.Index_Storage_Name(Sql_Token_Name(m_list.t[table]), Sql_Token_Name(m_list.t[name])) + "]"};
}

// Must build the name from table and index exactly as Create_Index does, or the drop would miss
// the index. DROP INDEX i ON t loses its ON part, as the stored name already identifies the index;
// without ON the name is taken as written.
void TDdl::Drop_Index(size_t index) {
  const size_t name = m_list.Next(index);
  const size_t on = m_list.Next(name);
  if (!m_list.Is_Word(on, "on")) return;
  const size_t table = m_list.Next(on);
  const std::string stored =
      m_translator.Index_Storage_Name(Sql_Token_Name(m_list.t[table]), Sql_Token_Name(m_list.t[name]));
  m_list.Replace(name, table, {{TSqlTokenKind::BracketName, "[" + stored + "]"}});
}

// Translates ADD and ALTER; other actions, such as DROP, are left unchanged.
void TDdl::Alter_Table(size_t table_word) {
  const size_t table = m_list.Next(table_word);
  const size_t action = m_list.Next(table);
  const std::string table_name = Sql_Token_Name(m_list.t[table]);
  size_t rest = m_list.Next(action);
  if (m_list.Is_Word(action, "add")) {
    TTokenList item{m_list.Slice(rest, m_list.Size() - 1)};
    // Checked before the optional word COLUMN is skipped, since ADD is followed directly by the
    // constraint in that form.
    if (Is_Constraint_Start(item)) {
      auto constraint = Constraint(item);
      if (Server()) {
        m_list.Replace(rest, m_list.Size() - 1, constraint);
      } else {
        m_translation.TableChange = TSqlTableChange::AddConstraint;
        m_translation.ChangeTable = table_name;
        m_translation.ChangeDefinition = Render_Tokens(constraint);
      }
      return;
    }
    if (m_list.Is_Word(rest, "column")) item = TTokenList{m_list.Slice(m_list.Next(rest), m_list.Size() - 1)};
    TColumnDefinition column = Column(item);
    // SQLite can't add a primary key column with ALTER TABLE, and its auto-numbering exists only
    // on such a column.
    if (column.AutoIncrement && !Server()) throw EDbError("An auto-number column cannot be added to an existing table");
    std::vector<TSqlToken> out{Word("COLUMN"), Blank()};
    out.insert(out.end(), column.Tokens.begin(), column.Tokens.end());
    m_list.Replace(rest, m_list.Size() - 1, out);
    return;
  }
  if (!m_list.Is_Word(action, "alter")) return;
  if (m_list.Is_Word(rest, "column")) rest = m_list.Next(rest);
  TTokenList item{m_list.Slice(rest, m_list.Size() - 1)};
  TColumnDefinition column = Column(item);
  if (!Server()) {
    m_translation.TableChange = TSqlTableChange::AlterColumn;
    m_translation.ChangeTable = table_name;
    m_translation.ChangeColumn = column.Name;
    m_translation.ChangeDefinition = Render_Tokens(column.Tokens);
    // True for a definition that gives just a type, such as ALTER COLUMN Name TEXT(100), so that
    // the change of type doesn't lose the column's existing constraints.
    m_translation.ChangeKeepsConstraints = !column.HasConstraints;
    return;
  }
  const std::string quoted = m_translator.Quote_Name(column.Name);
  // PostgreSQL has no single clause for a whole new definition, so type, nullability and default
  // become separate actions joined by commas. USING casts the old values explicitly, which is
  // needed where no automatic conversion exists: ALTER COLUMN Name TEXT(50) casts to varchar(50).
  std::string text = "ALTER COLUMN " + quoted + " TYPE " + column.Tokens[column.TypeIndex].Text + " USING " + quoted +
                     "::" + column.BaseType;
  // Nullability is touched only if the definition mentions it; 0 adds neither action.
  if (column.Nullability > 0) text += ", ALTER COLUMN " + quoted + " SET NOT NULL";
  if (column.Nullability < 0) text += ", ALTER COLUMN " + quoted + " DROP NOT NULL";
  if (!column.Default.empty()) text += ", ALTER COLUMN " + quoted + " SET DEFAULT " + Render_Tokens(column.Default);
  m_list.Replace(action, m_list.Size() - 1, {Sym(text)});
}

// Chooses by the first two words, three for CREATE UNIQUE INDEX. Statements that match nothing
// keep their tokens. Create_Index receives the position of CREATE so that it can step over UNIQUE
// itself; the others receive that of TABLE or INDEX.
void TDdl::Run() {
  const size_t first = m_list.First();
  size_t second = m_list.Next(first);
  if (m_list.Is_Word(first, "create")) {
    if (m_list.Is_Word(second, "table"))
      Create_Table(second);
    else if (m_list.Is_Word(second, "index") ||
             (m_list.Is_Word(second, "unique") && m_list.Is_Word(m_list.Next(second), "index")))
      Create_Index(first);
  } else if (m_list.Is_Word(first, "drop") && m_list.Is_Word(second, "index")) {
    Drop_Index(second);
  } else if (m_list.Is_Word(first, "alter") && m_list.Is_Word(second, "table")) {
    Alter_Table(second);
  }
}

}  // namespace

// Entry point for the rest of the namespace. After the call the caller has to look at both
// results: the list holds the rewritten statement, but when TableChange was set the work is
// described in the translation instead.
void Rewrite_Ddl(TTokenList& list, const TSqlTranslator& translator, TSqlTranslation& translation) {
  TDdl(list, translator, translation).Run();
}

}  // namespace sql_rewrite
