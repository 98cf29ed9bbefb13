/*
 * Turns a line-based schema text into the XML files of a data dictionary. TReader splits each line
 * into tokens and collects types, tables and tabs in a TSchema, where fields and indexes join the
 * last table and columns the last tab. TWriter then fills one dataset per dictionary table and
 * replaces the schema's names by numeric ids kept in three maps. Its steps depend on the order in
 * Write, since later ones look up ids that earlier ones handed out. A name that cannot be resolved
 * raises EOvError before any file is written.
 */
#include "database/master_dictionary/master_dictionary.h"

#include <charconv>
#include <filesystem>
#include <map>
#include <sstream>
#include <vector>

#include "platform/errors/ov_error.h"
#include "database/client_dataset.h"
#include "database/dict_fields.h"
#include "core/db/sql_tokens.h"

namespace {

// The flag separates descriptions and captions from option words, so a column can have the caption
// "hidden" in quotes without being hidden.
struct TToken {
  std::string text;
  bool quoted = false;
};

// One type line. Its length serves as the size of fields that give none, and its prec and scale
// are copied into the rows of the fields that use it.
struct TTypeRow {
  std::string name, data_type, sql, jet, xsd;
  int length = 0, prec = 0, scale = 0;
  bool fixed = false;
};

struct TFieldRow {
  std::string name, type, short_desc, long_desc, default_value, min_value, max_value;
  // Filled together by the fk option; an empty foreign_table marks a field that is not a foreign
  // key.
  std::string foreign_table, foreign_field, foreign_result;
  // -1 means that no size was given. A given 0 is kept and does not fall back to the type's
  // length.
  int size = -1;
  bool key = false, autoinc = false, required = false, internal = false, displayed = true, editable = true,
       computed = false;
};

struct TIndexRow {
  std::string name;
  bool unique = false, primary = false, nulls = false, preferred = false;
  std::vector<std::pair<std::string, bool>> fields;  // name, ascending
};

// The order of the fields matters: it becomes their ColOrder, and field ids are counted through
// the tables in the same order.
struct TTableRow {
  std::string name, short_desc, long_desc;
  std::vector<TFieldRow> fields;
  std::vector<TIndexRow> indexes;
};

struct TColumnRow {
  std::string field, caption;
  int width = 0;
  bool visible = true;
};

struct TTabRow {
  std::string table, caption;
  int create = 0, help = 0, background = 16777215;
  bool visible = true;
  std::vector<TColumnRow> columns;
};

// What the reader hands to the writer. Types, foreign keys, index fields and tab tables are still
// plain names here, and none of them is checked until the writer resolves it.
struct TSchema {
  int version = 0;
  std::vector<TTypeRow> types;
  std::vector<TTableRow> tables;
  std::vector<TTabRow> tabs;
};

// Serves for one reading: the stream and the line counter only run forward, and the schema
// collects everything read so far.
class TReader {
 public:
  explicit TReader(const std::string& text) : m_text(text) {}
  TSchema Read();

 private:
  std::istringstream m_text;
  // Counts from 1 once the first line is read, blank and comment lines included, so messages match
  // the numbering of a text editor.
  int m_line = 0;
  TSchema m_schema;

  // Does not return, so it can close a chain of options without further handling. Errors found
  // later by the writer name the table or field instead, as the schema keeps no line numbers.
  [[noreturn]] void Fail(const std::string& message) const {
    throw EOvError("master schema, line " + std::to_string(m_line) + ": " + message);
  }
  static std::vector<TToken> Tokens(const std::string& line);
  int Number(const std::string& text) const;
  void Type(const std::vector<TToken>& tokens);
  void Field(const std::vector<TToken>& tokens);
  void Coordinates(const std::vector<TToken>& tokens);
  void Index(const std::vector<TToken>& tokens);
  void Tab(const std::vector<TToken>& tokens);
  void Column(const std::vector<TToken>& tokens);
  // Fields, coordinates and indexes belong to the table line read last. The reference points into
  // the vector and is good only until another table is added.
  TTableRow& Current_Table() {
    if (m_schema.tables.empty()) Fail("a field or index before its table");
    return m_schema.tables.back();
  }
};

std::vector<TToken> TReader::Tokens(const std::string& line) {
  std::vector<TToken> tokens;
  size_t i = 0;
  while (i < line.size()) {
    // The carriage return counts as a blank, so text with Windows line ends that was read in
    // binary mode gives the same tokens.
    if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
      ++i;
    } else if (line[i] == '#') {
      break;
    } else if (line[i] == '"') {
      // A quote that is not closed takes the rest of the line. There is no escape character, so a
      // quoted text cannot contain a quote itself.
      const size_t end = line.find('"', i + 1);
      tokens.push_back({line.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1), true});
      i = end == std::string::npos ? line.size() : end + 1;
    } else {
      // A plain word runs to the next blank, so the value of a key=value option cannot contain
      // blanks. A "#" inside the word, as in a#b, belongs to it; only one at the start of a token
      // begins a comment.
      size_t end = i;
      while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') ++end;
      tokens.push_back({line.substr(i, end - i), false});
      i = end;
    }
  }
  return tokens;
}

// The whole text must be an integer that fits an int. Comparing the stop position refuses "12a",
// and the empty value of an option written without "=" fails as well.
int TReader::Number(const std::string& text) const {
  int value = 0;
  auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) Fail("'" + text + "' is not a number");
  return value;
}

// "key=value" split; the value is empty for a plain word.
std::pair<std::string, std::string> Option(const TToken& token) {
  // Splits at the first "=", so default=a=b has the value a=b. A quoted token is never split.
  const size_t equals = token.text.find('=');
  if (token.quoted || equals == std::string::npos) return {token.text, {}};
  return {token.text.substr(0, equals), token.text.substr(equals + 1)};
}

// Options may come in any order, and a repeated one keeps its last value. An unknown word stops
// the reading, so a misspelt option cannot pass unnoticed.
void TReader::Type(const std::vector<TToken>& tokens) {
  if (tokens.size() < 2) Fail("a type needs its name");
  TTypeRow row;
  row.name = tokens[1].text;
  for (size_t i = 2; i < tokens.size(); ++i) {
    const auto [key, value] = Option(tokens[i]);
    if (key == "length")
      row.length = Number(value);
    else if (key == "prec")
      row.prec = Number(value);
    else if (key == "scale")
      row.scale = Number(value);
    else if (key == "datatype")
      row.data_type = value;
    else if (key == "fixed")
      row.fixed = true;
    else if (key == "sql")
      row.sql = value;
    else if (key == "jet")
      row.jet = value;
    else if (key == "xsd")
      row.xsd = value;
    else
      Fail("unknown type option '" + key + "'");
  }
  m_schema.types.push_back(row);
}

void TReader::Field(const std::vector<TToken>& tokens) {
  if (tokens.size() < 3) Fail("a field needs its name and type");
  TFieldRow row;
  row.name = tokens[1].text;
  row.type = tokens[2].text;
  const size_t open = row.type.find('(');
  if (open != std::string::npos) {
    if (row.type.back() != ')') Fail("a size in parentheses is not closed");
    // In "Text(40)" the parenthesis is at 4 and the length is 8, so substr(5, 2) gives "40"; the
    // next line then cuts the type name to "Text".
    row.size = Number(row.type.substr(open + 1, row.type.size() - open - 2));
    row.type = row.type.substr(0, open);
  }
  // The first quoted text is the short description. Later ones go to the long description, where
  // the last one stays.
  int descriptions = 0;
  for (size_t i = 3; i < tokens.size(); ++i) {
    if (tokens[i].quoted) {
      (descriptions++ == 0 ? row.short_desc : row.long_desc) = tokens[i].text;
      continue;
    }
    // Two options set more than their own flag: key also makes the field required, and computed
    // also makes it not editable.
    const auto [key, value] = Option(tokens[i]);
    if (key == "key")
      row.key = row.required = true;
    else if (key == "auto")
      row.autoinc = true;
    else if (key == "required")
      row.required = true;
    else if (key == "internal")
      row.internal = true;
    else if (key == "hidden")
      row.displayed = false;
    else if (key == "readonly")
      row.editable = false;
    else if (key == "computed")
      row.computed = true, row.editable = false;
    else if (key == "default")
      row.default_value = value;
    else if (key == "min")
      row.min_value = value;
    else if (key == "max")
      row.max_value = value;
    else if (key == "fk") {
      // In "Lith.Id>Name" the dot is at 4 and the arrow at 7, which gives the table "Lith", the
      // field "Id" and the result field "Name". An arrow before the dot is refused because the
      // length of the middle part would wrap around.
      const size_t dot = value.find('.'), arrow = value.find('>');
      if (dot == std::string::npos || arrow == std::string::npos || arrow < dot) Fail("fk=Table.Field>Result expected");
      row.foreign_table = value.substr(0, dot);
      row.foreign_field = value.substr(dot + 1, arrow - dot - 1);
      row.foreign_result = value.substr(arrow + 1);
    } else {
      Fail("unknown field option '" + key + "'");
    }
  }
  Current_Table().fields.push_back(row);
}

// Short form for three or six computed fields that cannot be edited. The schema needs a type line
// named Float for them, or the writer rejects them as having an unknown type.
void TReader::Coordinates(const std::vector<TToken>& tokens) {
  if (tokens.size() != 2 || (tokens[1].text != "point" && tokens[1].text != "interval"))
    Fail("coords point or coords interval expected");
  const std::vector<std::string> names = tokens[1].text == "point"
                                             ? std::vector<std::string>{"X", "Y", "Z"}
                                             : std::vector<std::string>{"X1", "Y1", "Z1", "X2", "Y2", "Z2"};
  for (const std::string& name : names) {
    TFieldRow row;
    row.name = name;
    row.type = "Float";
    row.short_desc = name;
    row.computed = true;
    row.editable = false;
    Current_Table().fields.push_back(row);
  }
}

// Words between the name and "on" are options, words after it are fields. Four tokens are the
// least that can work: index, name, "on" and one field. The option primary makes the index unique
// too.
void TReader::Index(const std::vector<TToken>& tokens) {
  if (tokens.size() < 4) Fail("an index needs its name and fields");
  TIndexRow row;
  row.name = tokens[1].text;
  size_t i = 2;
  for (; i < tokens.size() && tokens[i].text != "on"; ++i) {
    const std::string& word = tokens[i].text;
    if (word == "unique")
      row.unique = true;
    else if (word == "primary")
      row.primary = row.unique = true;
    else if (word == "nulls")
      row.nulls = true;
    else if (word == "preferred")
      row.preferred = true;
    else
      Fail("unknown index option '" + word + "'");
  }
  // Steps over "on". If that word is missing, i already stands at the token count, this loop does
  // not run, and the check for empty fields below reports the line.
  for (++i; i < tokens.size(); ++i) {
    const std::string& word = tokens[i].text;
    const size_t colon = word.find(':');
    if (colon != std::string::npos && word.substr(colon + 1) != "desc") Fail("only :desc may follow a field");
    // "Depth:desc" is stored as Depth with false for descending; a plain "Depth" is stored with
    // true.
    row.fields.emplace_back(word.substr(0, colon), colon == std::string::npos);
  }
  if (row.fields.empty()) Fail("an index needs fields after 'on'");
  Current_Table().indexes.push_back(row);
}

// The caption has to be quoted, so when it is forgotten the first option is not taken for it.
void TReader::Tab(const std::vector<TToken>& tokens) {
  if (tokens.size() < 3 || !tokens[2].quoted) Fail("a tab needs its table and caption");
  TTabRow row;
  row.table = tokens[1].text;
  row.caption = tokens[2].text;
  for (size_t i = 3; i < tokens.size(); ++i) {
    const auto [key, value] = Option(tokens[i]);
    if (key == "create")
      row.create = Number(value);
    else if (key == "hidden")
      row.visible = false;
    else if (key == "help")
      row.help = Number(value);
    else if (key == "background")
      row.background = Number(value);
    else
      Fail("unknown tab option '" + key + "'");
  }
  m_schema.tabs.push_back(row);
}

// Joins the tab line read last, even when type or table lines stand in between. Whether the table
// has such a field is left to Check_Column in the writer.
void TReader::Column(const std::vector<TToken>& tokens) {
  if (m_schema.tabs.empty()) Fail("a column before its tab");
  if (tokens.size() < 3) Fail("a column needs its field and width");
  TColumnRow row;
  row.field = tokens[1].text;
  row.width = Number(tokens[2].text);
  // The field name is the caption unless a quoted text follows.
  row.caption = row.field;
  for (size_t i = 3; i < tokens.size(); ++i) {
    if (tokens[i].quoted)
      row.caption = tokens[i].text;
    else if (tokens[i].text == "hidden")
      row.visible = false;
    else
      Fail("unknown column option '" + tokens[i].text + "'");
  }
  m_schema.tabs.back().columns.push_back(row);
}

// Dispatches each line on its first word. Types, tables and tabs may come in any mixture because
// names are resolved only by the writer, but a field or index needs a table before it and a column
// needs a tab. Without a version line the version stays 0.
TSchema TReader::Read() {
  std::string line;
  while (std::getline(m_text, line)) {
    ++m_line;
    const std::vector<TToken> tokens = Tokens(line);
    if (tokens.empty()) continue;
    const std::string& word = tokens[0].text;
    if (word == "version") {
      if (tokens.size() != 2) Fail("version <n> expected");
      m_schema.version = Number(tokens[1].text);
    } else if (word == "type") {
      Type(tokens);
    } else if (word == "table") {
      if (tokens.size() < 2) Fail("a table needs its name");
      TTableRow row;
      row.name = tokens[1].text;
      // The descriptions of a table are taken by position, whether quoted or not, and tokens after
      // the third are ignored.
      if (tokens.size() > 2) row.short_desc = tokens[2].text;
      if (tokens.size() > 3) row.long_desc = tokens[3].text;
      m_schema.tables.push_back(row);
    } else if (word == "field") {
      Field(tokens);
    } else if (word == "coords") {
      Coordinates(tokens);
    } else if (word == "index") {
      Index(tokens);
    } else if (word == "tab") {
      Tab(tokens);
    } else if (word == "column") {
      Column(tokens);
    } else {
      Fail("unknown line '" + word + "'");
    }
  }
  return m_schema;
}

// ---- writing ----

TDbValue Text_Or_Null(const std::string& text) { return text.empty() ? TDbValue() : TDbValue::Text(text); }

void Set(TClientDataSet& ds, const char* field, const TDbValue& value) { ds.FieldByName(field).SetValue(value); }

// Holds the schema by reference, so the schema must outlive it. Rows and ids build up in its
// members, which makes one object good for one Write.
class TWriter {
 public:
  explicit TWriter(const TSchema& schema) : m_schema(schema) {
    // m_types and m_field are defined before the calls that take them as arguments, and the
    // datasets are created only after all eight have their fields.
    Define_Table_Fields(m_table);
    Define_FieldType_Fields(m_types);
    Define_Field_Fields(m_field, m_types);
    Define_Index_Fields(m_index);
    Define_IndexField_Fields(m_index_field, m_field, m_types);
    Define_TabSheet_Fields(m_tab);
    Define_TabColumn_Fields(m_column);
    Define_Key_Fields(m_key);
    for (TClientDataSet* ds : {&m_table, &m_types, &m_field, &m_index, &m_index_field, &m_tab, &m_column, &m_key})
      ds->CreateDataSet();
  }

  void Write(const std::string& folder);

 private:
  const TSchema& m_schema;
  TClientDataSet m_table{"cdTable"}, m_types{"cdFieldType"}, m_field{"cdField"}, m_index{"cdIndex"},
      m_index_field{"cdIndexField"}, m_tab{"cdTabSheet"}, m_column{"cdTabColumn"}, m_key{"cdKey"};
  // Filled by Types and Tables and read by the steps after them. Names are compared exactly,
  // including upper and lower case.
  std::map<std::string, int> m_type_ids;
  std::map<std::string, int> m_table_ids;
  std::map<std::string, int> m_field_ids;  // "table.field"

  // Returns a reference into the schema. Being called for each field row, it is also the check
  // that the field's type exists.
  const TTypeRow& Type_Of(const std::string& table, const TFieldRow& field) const {
    for (const TTypeRow& type : m_schema.types)
      if (type.name == field.type) return type;
    throw EOvError("master schema: the field " + table + "." + field.name + " has the unknown type " + field.type);
  }
  // Also serves as the check on the names in indexes and foreign keys: a field that Tables did not
  // number ends the run here.
  int Field_Id(const std::string& table, const std::string& field) const {
    const auto found = m_field_ids.find(table + "." + field);
    if (found == m_field_ids.end()) throw EOvError("master schema: no field " + table + "." + field);
    return found->second;
  }
  // A tab column shows a field of the table, or the type name looked up
  // for one of its foreign keys, which the editors name after the foreign
  // table.
  void Check_Column(const std::string& table, const std::string& column) const {
    if (m_field_ids.count(table + "." + column)) return;
    // Only foreign keys of this same table count. A key to Location does not admit a column called
    // Location; that name has to be a field of the table itself.
    for (const TTableRow& row : m_schema.tables)
      if (row.name == table)
        for (const TFieldRow& field : row.fields)
          if (field.foreign_table == column && column != "Location") return;
    throw EOvError("master schema: the tab of " + table + " shows " + column +
                   ", which is neither its field nor the lookup of one of its keys");
  }
  void Types();
  void Tables();
  void Fields();
  void Indexes();
  void Tabs();
  void Keys();
};

// Numbers the types from 1 in schema order and records the ids that Fields needs for ColTypeId.
void TWriter::Types() {
  int id = 0;
  for (const TTypeRow& type : m_schema.types) {
    m_types.Append();
    Set(m_types, "FieldTypeId", TDbValue::Integer(++id));
    Set(m_types, "Name", TDbValue::Text(type.name));
    Set(m_types, "Length", TDbValue::Integer(type.length));
    Set(m_types, "Prec", TDbValue::Integer(type.prec));
    Set(m_types, "Scale", TDbValue::Integer(type.scale));
    Set(m_types, "DataType", Text_Or_Null(type.data_type));
    Set(m_types, "IsFixedLength", TDbValue::Boolean(type.fixed));
    Set(m_types, "SQLName", Text_Or_Null(type.sql));
    Set(m_types, "JetName", Text_Or_Null(type.jet));
    Set(m_types, "XsdName", Text_Or_Null(type.xsd));
    m_types.Post();
    m_type_ids[type.name] = id;
  }
}

// Numbers every field of every table before Fields writes any row, so a foreign key may point to a
// table further down. Field ids run on across tables: if the first table has 3 fields, the second
// one starts at 4.
void TWriter::Tables() {
  int id = 0, field_id = 0;
  for (const TTableRow& table : m_schema.tables) {
    // A second table of the same name would replace the first one's id in the map and mix up the
    // fields of both.
    if (m_table_ids.count(table.name)) throw EOvError("master schema: the table " + table.name + " appears twice");
    m_table.Append();
    Set(m_table, "TableId", TDbValue::Integer(++id));
    Set(m_table, "TableName", TDbValue::Text(table.name));
    Set(m_table, "ShortDesc", Text_Or_Null(table.short_desc));
    Set(m_table, "LongDesc", Text_Or_Null(table.long_desc));
    Set(m_table, "SchemaVer", TDbValue::Integer(m_schema.version));
    Set(m_table, "IsOV", TDbValue::Boolean(true));
    m_table.Post();
    m_table_ids[table.name] = id;
    for (const TFieldRow& field : table.fields) m_field_ids[table.name + "." + field.name] = ++field_id;
  }
}

void TWriter::Fields() {
  for (const TTableRow& table : m_schema.tables) {
    int order = 0;
    for (const TFieldRow& field : table.fields) {
      const TTypeRow& type = Type_Of(table.name, field);
      m_field.Append();
      Set(m_field, "FieldId", TDbValue::Integer(Field_Id(table.name, field.name)));
      Set(m_field, "FieldName", TDbValue::Text(field.name));
      Set(m_field, "ShortDesc", Text_Or_Null(field.short_desc));
      Set(m_field, "LongDesc", Text_Or_Null(field.long_desc));
      Set(m_field, "TableId", TDbValue::Integer(m_table_ids.at(table.name)));
      // Counts from 1 and starts again for each table, unlike FieldId, which runs through the
      // whole schema.
      Set(m_field, "ColOrder", TDbValue::Integer(++order));
      Set(m_field, "ColTypeId", TDbValue::Integer(m_type_ids.at(type.name)));
      Set(m_field, "Size", TDbValue::Integer(field.size >= 0 ? field.size : type.length));
      Set(m_field, "Prec", TDbValue::Integer(type.prec));
      Set(m_field, "Scale", TDbValue::Integer(type.scale));
      Set(m_field, "DefaultValue", Text_Or_Null(field.default_value));
      Set(m_field, "MinValue", Text_Or_Null(field.min_value));
      Set(m_field, "MaxValue", Text_Or_Null(field.max_value));
      Set(m_field, "IsPrimaryKey", TDbValue::Boolean(field.key));
      Set(m_field, "IsForeignKey", TDbValue::Boolean(!field.foreign_table.empty()));
      Set(m_field, "IsAutoInc", TDbValue::Boolean(field.autoinc));
      Set(m_field, "IsRequired", TDbValue::Boolean(field.required));
      Set(m_field, "IsDisplayed", TDbValue::Boolean(field.displayed));
      Set(m_field, "IsEditable", TDbValue::Boolean(field.editable));
      Set(m_field, "IsComputed", TDbValue::Boolean(field.computed));
      Set(m_field, "IsOV", TDbValue::Boolean(true));
      Set(m_field, "IsInternal", TDbValue::Boolean(field.internal));
      // For a field without a foreign key the three id columns are left unset. Otherwise the table
      // is looked up first, so that a wrong table name gets its own message before Field_Id checks
      // the two field names.
      if (!field.foreign_table.empty()) {
        const auto table_id = m_table_ids.find(field.foreign_table);
        if (table_id == m_table_ids.end())
          throw EOvError("master schema: " + table.name + "." + field.name + " refers to the unknown table " +
                         field.foreign_table);
        Set(m_field, "ForeignTableId", TDbValue::Integer(table_id->second));
        Set(m_field, "ForeignFieldId", TDbValue::Integer(Field_Id(field.foreign_table, field.foreign_field)));
        Set(m_field, "ForeignResultFieldId", TDbValue::Integer(Field_Id(field.foreign_table, field.foreign_result)));
      }
      m_field.Post();
    }
  }
}

// Index ids and IndexKeyId values run through all tables, while the position of a field within its
// index starts again each time. Two indexes of two fields each get keys 1 to 4 and positions 0, 1,
// 0, 1.
void TWriter::Indexes() {
  int id = 0, key = 0;
  for (const TTableRow& table : m_schema.tables) {
    for (const TIndexRow& index : table.indexes) {
      m_index.Append();
      Set(m_index, "IndexId", TDbValue::Integer(++id));
      Set(m_index, "IndexName", TDbValue::Text(index.name));
      Set(m_index, "TableId", TDbValue::Integer(m_table_ids.at(table.name)));
      Set(m_index, "IsUnique", TDbValue::Boolean(index.unique));
      Set(m_index, "IsPrimary", TDbValue::Boolean(index.primary));
      Set(m_index, "AllowNulls", TDbValue::Boolean(index.nulls));
      Set(m_index, "IsOV", TDbValue::Boolean(true));
      Set(m_index, "IsPreferredSort", TDbValue::Boolean(index.preferred));
      m_index.Post();
      int order = 0;
      for (const auto& [field, ascending] : index.fields) {
        m_index_field.Append();
        Set(m_index_field, "IndexKeyId", TDbValue::Integer(++key));
        Set(m_index_field, "TableId", TDbValue::Integer(m_table_ids.at(table.name)));
        Set(m_index_field, "IndexId", TDbValue::Integer(id));
        Set(m_index_field, "FieldId", TDbValue::Integer(Field_Id(table.name, field)));
        // Positions in an index count from 0, whereas the ColOrder of table fields counts from 1.
        Set(m_index_field, "ColOrder", TDbValue::Integer(order++));
        Set(m_index_field, "IsAscending", TDbValue::Boolean(ascending));
        m_index_field.Post();
      }
    }
  }
}

// Writes each tab followed by its columns, in schema order. Column ids run on across tabs, but
// ColIndex starts at 0 in each tab.
void TWriter::Tabs() {
  int id = 0, column_id = 0;
  for (const TTabRow& tab : m_schema.tabs) {
    if (!m_table_ids.count(tab.table)) throw EOvError("master schema: a tab of the unknown table " + tab.table);
    m_tab.Append();
    Set(m_tab, "TabId", TDbValue::Integer(++id));
    Set(m_tab, "Caption", TDbValue::Text(tab.caption));
    Set(m_tab, "Background", TDbValue::Integer(tab.background));
    Set(m_tab, "Visible", TDbValue::Boolean(tab.visible));
    Set(m_tab, "TableName", TDbValue::Text(tab.table));
    Set(m_tab, "CreateTab", TDbValue::Integer(tab.create));
    // The id counts from 1 and the position from 0, so the first tab has TabId 1 and TabIndex 0.
    Set(m_tab, "TabIndex", TDbValue::Integer(id - 1));
    Set(m_tab, "HelpContext", TDbValue::Integer(tab.help));
    m_tab.Post();
    int index = 0;
    for (const TColumnRow& column : tab.columns) {
      Check_Column(tab.table, column.field);
      m_column.Append();
      Set(m_column, "ColumnId", TDbValue::Integer(++column_id));
      Set(m_column, "TabId", TDbValue::Integer(id));
      Set(m_column, "ColIndex", TDbValue::Integer(index++));
      Set(m_column, "Width", TDbValue::Integer(column.width));
      Set(m_column, "Visible", TDbValue::Boolean(column.visible));
      Set(m_column, "FieldName", TDbValue::Text(column.field));
      Set(m_column, "Caption", TDbValue::Text(column.caption));
      m_column.Post();
    }
  }
}

// The highest key of each table, in the dictionary's register order.
void TWriter::Keys() {
  for (TClientDataSet* ds : {&m_table, &m_field, &m_index, &m_index_field, &m_types, &m_tab, &m_column}) {
    // Takes the first field of each dataset as its key, so the key must stay the first one
    // defined. A dataset without rows is recorded with 0.
    std::int64_t largest = 0;
    for (ds->First(); !ds->Eof(); ds->Next()) largest = std::max(largest, ds->Fields(0).AsInteger());
    m_key.Append();
    Set(m_key, "TableName", TDbValue::Text(ds->Name()));
    Set(m_key, "KeyValue", TDbValue::Integer(largest));
    m_key.Post();
  }
}

// Types and Tables come first because they hand out the ids; Keys comes last of the filling steps
// because it reads the finished rows. The folder is created only after all of them have succeeded,
// so a schema error leaves existing files untouched.
void TWriter::Write(const std::string& folder) {
  Types();
  Tables();
  Fields();
  Indexes();
  Tabs();
  Keys();
  std::filesystem::create_directories(folder);
  const std::pair<TClientDataSet*, const char*> files[] = {
      {&m_table, "Table"},         {&m_field, "Field"},         {&m_index, "Index"},
      {&m_index_field, "IndexField"}, {&m_types, "FieldType"}, {&m_tab, "TabSheet"},
      {&m_column, "TabColumn"},    {&m_key, "Key"}};
  // The files are written one after another, so a failure while saving can leave a folder with
  // some files new and others old or absent.
  for (const auto& [ds, name] : files) {
    ds->MergeChangeLog();
    ds->SaveToFile((std::filesystem::path(folder) / (std::string(name) + ".xml")).string());
  }
}

}  // namespace

void Write_Master_Dictionary(const std::string& schema_text, const std::string& folder) {
  // Kept in a named variable because the writer only refers to it and needs it until Write
  // returns.
  const TSchema schema = TReader(schema_text).Read();
  TWriter(schema).Write(folder);
}
