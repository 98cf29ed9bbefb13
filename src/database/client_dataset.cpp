/*
 * Keeps a table of records in memory, loaded from a data packet and saved back to a file, and
 * moves cursors over it. The records live in a store held by shared pointer, which clones share;
 * each dataset adds its own view (a filtered, sorted list of pointers to those records), a current
 * position and an edit buffer. Field writes reach only the buffer until Post copies it into the
 * record. Posting, deleting and emptying raise the store's version, and a cursor that has seen an
 * older one rebuilds its view in Sync. Close writes the file when its bytes would differ and
 * retains the store, so that the next Open can often skip parsing.
 */
#include "database/client_dataset.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/safe_save.h"
#include "database/data_packet.h"
#include "core/db/db_error.h"
#include "core/db/sql_tokens.h"

// One record: its values by store column, and its place in the change log.
struct TClientRecord {
  std::vector<TDbValue> values;
  bool inserted = false;           // a posted insert not yet merged
  bool modified = false;           // a posted edit not yet merged
  // Filled by Post at the first logged edit and emptied by MergeChangeLog; meaningful only while
  // modified is set.
  std::vector<TDbValue> original;  // the values before the first such edit
};

// The records and columns that a dataset and its clones share.
struct TClientStore {
  // columns, types and sizes run in parallel: entry i of each describes the same column, and
  // Add_Column extends all three together.
  std::vector<TPacketField> columns;
  std::vector<TFieldType> types;
  std::vector<int> sizes;
  TPacketAttributes params;
  // Views hold the same pointers, so a record is recognised by identity, not by its values, and
  // one erased here lives on while another cursor's view still lists it.
  std::vector<std::shared_ptr<TClientRecord>> records;  // in the order they were added
  // A deleted record is gone from the list, so only this number lets ChangeCount report it.
  int deleted_changes = 0;
  // Raised by every change of records, so that other cursors read again.
  std::uint64_t version = 1;

  void Add_Column(TPacketField field);
  int Column(const std::string& name) const {
    for (size_t i = 0; i < columns.size(); ++i)
      if (Sql_Same_Name(columns[i].Name(), name)) return static_cast<int>(i);
    return -1;
  }
};

namespace {

// Compares the packet's type words in lower case. size becomes a number of characters for the two
// string types and 0 for the others; a type not listed gives ftUnknown, which Add_Column refuses.
TFieldType Packet_Field_Type(const TPacketField& field, int& size) {
  const std::string type = Sql_Lower(field.FieldType());
  const std::string sub = Sql_Lower(field.SubType());
  size = 0;
  if (type == "string") {
    size = field.Width();
    return TFieldType::ftString;
  }
  if (type == "string.uni") {
    // The width of this type counts two bytes for each character: a width of 40 gives a size of
    // 20, and Packet_Field_Of doubles it again.
    size = field.Width() / 2;
    return TFieldType::ftWideString;
  }
  // Several widths share one field type, but the store keeps the packet's own column description,
  // so saving writes the width that was read.
  if (type == "i1" || type == "i2" || type == "ui1" || type == "ui2") return TFieldType::ftSmallint;
  if (type == "i4" || type == "ui4") return sub == "autoinc" ? TFieldType::ftAutoInc : TFieldType::ftInteger;
  if (type == "i8" || type == "ui8") return TFieldType::ftLargeint;
  if (type == "boolean") return TFieldType::ftBoolean;
  if (type == "r4" || type == "r8" || type == "fixed" || type == "fixedfmt") return TFieldType::ftFloat;
  if (type == "date") return TFieldType::ftDate;
  if (type == "time") return TFieldType::ftTime;
  if (type == "datetime" || type == "sqldatetime") return TFieldType::ftDateTime;
  if (type == "bin.hex") {
    if (sub == "text" || sub == "formatted") return TFieldType::ftMemo;
    if (sub == "widetext") return TFieldType::ftWideMemo;
    return TFieldType::ftBlob;
  }
  return TFieldType::ftUnknown;
}

// The way back from Packet_Field_Type, for CreateDataSet. Each result must map to the same type
// again, because Bind_Fields then compares the store's types with the declared ones and throws on
// a difference.
TPacketField Packet_Field_Of(const std::string& name, TFieldType type, int size) {
  switch (type) {
    case TFieldType::ftString:
      return Make_Packet_Field(name, "string", size);
    case TFieldType::ftWideString:
      return Make_Packet_Field(name, "string.uni", 2 * size);
    case TFieldType::ftSmallint:
      return Make_Packet_Field(name, "i2");
    case TFieldType::ftInteger:
      return Make_Packet_Field(name, "i4");
    case TFieldType::ftAutoInc:
      return Make_Packet_Field(name, "i4", 0, "Autoinc");
    case TFieldType::ftLargeint:
      return Make_Packet_Field(name, "i8");
    case TFieldType::ftBoolean:
      return Make_Packet_Field(name, "boolean");
    case TFieldType::ftFloat:
      return Make_Packet_Field(name, "r8");
    case TFieldType::ftDate:
      return Make_Packet_Field(name, "date");
    case TFieldType::ftTime:
      return Make_Packet_Field(name, "time");
    case TFieldType::ftDateTime:
      return Make_Packet_Field(name, "dateTime");
    case TFieldType::ftMemo:
      return Make_Packet_Field(name, "bin.hex", 0, "Text");
    case TFieldType::ftWideMemo:
      return Make_Packet_Field(name, "bin.hex", 0, "WideText");
    case TFieldType::ftBlob:
      return Make_Packet_Field(name, "bin.hex", 0, "Binary");
    case TFieldType::ftUnknown:
      break;
  }
  throw EDbError("The field " + name + " has no type");
}

bool Is_Text(TFieldType type) {
  return type == TFieldType::ftString || type == TFieldType::ftWideString || type == TFieldType::ftMemo ||
         type == TFieldType::ftWideMemo;
}

// The first `characters` characters of UTF-8 text.
std::string Cut_Characters(const std::string& text, int characters) {
  int count = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a character and are not counted, so the cut never splits
    // one. For "aéb" and 2 characters, the third counted byte is at index 3, and the first three
    // bytes, "aé", are returned.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (count++ == characters) return text.substr(0, i);
  }
  return text;
}

// Brings a value into the form its field type holds. Null stays null for every type; strings are
// cut to size characters when size is above 0, memos never.
TDbValue Convert(const TDbValue& value, TFieldType type, int size) {
  if (value.IsNull()) return value;
  switch (type) {
    case TFieldType::ftString:
    case TFieldType::ftWideString:
      return TDbValue::Text(size > 0 ? Cut_Characters(value.AsString(), size) : value.AsString());
    case TFieldType::ftMemo:
    case TFieldType::ftWideMemo:
      return TDbValue::Text(value.AsString());
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint:
    case TFieldType::ftAutoInc:
      return TDbValue::Integer(value.AsInteger());
    case TFieldType::ftBoolean:
      return TDbValue::Boolean(value.AsBoolean());
    case TFieldType::ftFloat:
      return TDbValue::Real(value.AsFloat());
    case TFieldType::ftDate:
    case TFieldType::ftTime:
    case TFieldType::ftDateTime:
      return TDbValue::DateTime(value.AsDateTime());
    case TFieldType::ftBlob:
      // Anything that is not a blob already gives its text as the bytes.
      return TDbValue::Blob(value.Kind() == TDbValueKind::Blob ? value.AsBlob() : value.AsString());
    case TFieldType::ftUnknown:
      break;
  }
  return value;
}

// These kinds are compared through AsFloat, so an integer 1 equals a real 1.0 instead of being
// compared as text.
bool Is_Number(const TDbValue& value) {
  const TDbValueKind kind = value.Kind();
  return kind == TDbValueKind::Integer || kind == TDbValueKind::Real || kind == TDbValueKind::Boolean ||
         kind == TDbValueKind::DateTime;
}

// Texts sort without regard to case first; of two that differ only in case
// the lower-case one comes first.
int Compare_Text(const std::string& a, const std::string& b) {
  const std::string la = Sql_Lower(a), lb = Sql_Lower(b);
  if (la != lb) return la < lb ? -1 : 1;
  // Lower-case ASCII letters have the higher codes, so the larger byte sorts first: "apple"
  // against "Apple" gives -1.
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (a[i] != b[i]) return a[i] > b[i] ? -1 : 1;
  return 0;
}

int Compare_Values(const TDbValue& a, const TDbValue& b) {
  // Nulls sort before every value and are equal to each other.
  if (a.IsNull() || b.IsNull()) return a.IsNull() == b.IsNull() ? 0 : (a.IsNull() ? -1 : 1);
  if (Is_Number(a) && Is_Number(b)) {
    const double x = a.AsFloat(), y = b.AsFloat();
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  return Compare_Text(a.AsString(), b.AsString());
}

// The equality behind Locate, Lookup and lookup fields. Null matches only null, and the options
// affect only values compared as text, not two numbers.
bool Same_Value(const TDbValue& a, const TDbValue& b, TLocateOptions options) {
  if (a.IsNull() || b.IsNull()) return a.IsNull() && b.IsNull();
  if (Is_Number(a) && Is_Number(b)) return a.AsFloat() == b.AsFloat();
  std::string x = a.AsString(), y = b.AsString();
  if (options.CaseInsensitive) x = Sql_Lower(x), y = Sql_Lower(y);
  // b is the wanted value and therefore the prefix: with PartialKey a stored "Berlin" matches a
  // wanted "Ber", and an empty wanted text matches every value that is not null.
  return options.PartialKey ? x.compare(0, y.size(), y) == 0 : x == y;
}

// Splits a list such as "Id; Name" at the semicolons, trims blanks and drops empty parts, so
// "Id;;" gives one name.
std::vector<std::string> Split_Names(const std::string& names) {
  std::vector<std::string> out;
  size_t start = 0;
  // After a closing semicolon start equals the length; substr allows that and yields an empty
  // name, which is dropped.
  while (start <= names.size()) {
    const size_t end = names.find(';', start);
    std::string name = names.substr(start, end == std::string::npos ? std::string::npos : end - start);
    name.erase(0, name.find_first_not_of(' '));
    // With nothing but blanks the first erase has removed everything, and here npos + 1 wraps to
    // 0, which is valid on the empty text.
    name.erase(name.find_last_not_of(' ') + 1);
    if (!name.empty()) out.push_back(name);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}

// The expression is taken literally, never evaluated. A quoted text loses its outer quotes and
// each doubled quote inside becomes one: 'It''s' gives It's.
TDbValue Default_Value(const std::string& expression, TFieldType type) {
  std::string text = expression;
  if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'') {
    text = text.substr(1, text.size() - 2);
    std::string unquoted;
    for (size_t i = 0; i < text.size(); ++i) {
      unquoted += text[i];
      if (text[i] == '\'' && i + 1 < text.size() && text[i + 1] == '\'') ++i;
    }
    text = unquoted;
  }
  // Every text other than True, 1 and -1 gives False.
  if (type == TFieldType::ftBoolean) return TDbValue::Boolean(Sql_Same_Name(text, "True") || text == "1" || text == "-1");
  return Convert(TDbValue::Text(text), type, 0);
}

// A file that cannot be opened and an empty file both give empty text; exists tells them apart.
std::string Read_File_Bytes(const std::string& file_name, bool& exists) {
  std::ifstream in(file_name, std::ios::binary);
  exists = static_cast<bool>(in);
  std::ostringstream bytes;
  if (exists) bytes << in.rdbuf();
  return bytes.str();
}

// Moves the parsed packet's columns and rows into a new store. The records start without change
// marks, so ChangeCount is 0 after loading.
std::shared_ptr<TClientStore> Store_Of(TDataPacket packet) {
  auto store = std::make_shared<TClientStore>();
  for (TPacketField& field : packet.Fields) store->Add_Column(std::move(field));
  store->params = std::move(packet.Params);
  for (auto& row : packet.Rows) {
    auto record = std::make_shared<TClientRecord>();
    record->values = std::move(row);
    store->records.push_back(std::move(record));
  }
  return store;
}

}  // namespace

// The type is checked before anything is appended, so a refused field leaves the three parallel
// vectors at equal length. The field itself is moved last, after its type and size have been taken
// from it.
void TClientStore::Add_Column(TPacketField field) {
  int size = 0;
  const TFieldType type = Packet_Field_Type(field, size);
  if (type == TFieldType::ftUnknown)
    throw EDbError("Unsupported field type \"" + field.FieldType() + "\" of the field " + field.Name());
  types.push_back(type);
  sizes.push_back(size);
  columns.push_back(std::move(field));
}

std::string Field_Type_Name(TFieldType type) {
  switch (type) {
    case TFieldType::ftString:
      return "String";
    case TFieldType::ftWideString:
      return "WideString";
    case TFieldType::ftSmallint:
      return "SmallInt";
    case TFieldType::ftInteger:
      return "Integer";
    case TFieldType::ftLargeint:
      return "LargeInt";
    case TFieldType::ftAutoInc:
      return "AutoInc";
    case TFieldType::ftBoolean:
      return "Boolean";
    case TFieldType::ftFloat:
      return "Float";
    case TFieldType::ftDate:
      return "Date";
    case TFieldType::ftTime:
      return "Time";
    case TFieldType::ftDateTime:
      return "DateTime";
    case TFieldType::ftMemo:
      return "Memo";
    case TFieldType::ftWideMemo:
      return "WideMemo";
    case TFieldType::ftBlob:
      return "Blob";
    case TFieldType::ftUnknown:
      break;
  }
  return "Unknown";
}

// ---------------------------------------------------------------- TField

TField::TField(TClientDataSet& dataset, std::string name, TFieldType type, int size, TFieldKind kind)
    : m_dataset(dataset), m_name(std::move(name)), m_type(type), m_size(size), m_kind(kind) {}

// Null when the dataset is closed or shows no record. In a filter test this reads the row under
// test, and during an edit the buffer.
TDbValue TField::Value() const {
  const std::vector<TDbValue>* values = m_dataset.Current_Values();
  if (!values) return {};
  return m_dataset.Field_Value(*this, *values);
}

// For a modified record these are the values from before its first unmerged edit, otherwise the
// posted ones, whatever the buffer holds. A lookup field and a record whose insert is not yet
// merged give null.
TDbValue TField::OldValue() const {
  if (m_kind != TFieldKind::fkData || !m_dataset.m_store) return {};
  const std::shared_ptr<TClientRecord> record = m_dataset.Current_Record();
  if (!record || record->inserted) return {};
  const std::vector<TDbValue>& values = record->modified ? record->original : record->values;
  return m_dataset.Field_Value(*this, values);
}

// Changes the buffer only; the record follows at Post. OnChange runs after the converted value is
// stored, so its handler reads the new value, possibly cut to the field's size.
void TField::SetValue(const TDbValue& value) {
  const TDataSetState state = m_dataset.State();
  if (state != TDataSetState::dsEdit && state != TDataSetState::dsInsert)
    throw EDbError(m_dataset.Name() + ": Dataset not in edit or insert mode");
  if (m_kind != TFieldKind::fkData || ReadOnly) throw EDbError("Field '" + DisplayName() + "' cannot be modified");
  m_dataset.m_buffer[static_cast<size_t>(m_column)] = Convert(value, m_type, m_size);
  if (OnChange) OnChange(*this);
}

// ---------------------------------------------------------------- TClientDataSet

TClientDataSet::TClientDataSet(std::string name) : m_name(std::move(name)) {}

TClientDataSet::~TClientDataSet() = default;

// The first field declared here makes the set of fields persistent: it then survives closing, and
// Bind_Fields matches it to the columns by name instead of making one field for each column. The
// returned reference stays good as more fields are added, since each is allocated on its own.
TField& TClientDataSet::AddField(const std::string& name, TFieldType type, int size, bool required) {
  if (Active()) throw EDbError(m_name + ": fields cannot be added to an open dataset");
  m_persistent = true;
  m_found_fields.clear();
  m_fields.push_back(std::make_unique<TField>(*this, name, type, Is_Text(type) ? size : 0, TFieldKind::fkData));
  m_fields.back()->m_index = static_cast<int>(m_fields.size()) - 1;
  m_fields.back()->Required = required;
  return *m_fields.back();
}

// Declares a field without a column; Field_Value searches lookup_dataset anew at each read. Only
// the address of that dataset is kept, so it must live as long as this field is read.
TField& TClientDataSet::AddLookupField(const std::string& name, TFieldType type, int size,
                                       const std::string& key_fields, TClientDataSet& lookup_dataset,
                                       const std::string& lookup_key_fields, const std::string& lookup_result_field) {
  if (Active()) throw EDbError(m_name + ": fields cannot be added to an open dataset");
  m_persistent = true;
  m_found_fields.clear();
  m_fields.push_back(std::make_unique<TField>(*this, name, type, Is_Text(type) ? size : 0, TFieldKind::fkLookup));
  TField& field = *m_fields.back();
  field.m_index = static_cast<int>(m_fields.size()) - 1;
  field.KeyFields = key_fields;
  field.LookupDataSet = &lookup_dataset;
  field.LookupKeyFields = lookup_key_fields;
  field.LookupResultField = lookup_result_field;
  return field;
}

TField& TClientDataSet::Fields(int index) {
  if (index < 0 || index >= FieldCount())
    throw EDbError(m_name + ": field index " + std::to_string(index) + " out of range");
  return *m_fields[static_cast<size_t>(index)];
}

// A hit is cached under the spelling asked for, so repeated calls skip the scan; a miss is not
// cached. The cache holds plain pointers and has to be emptied wherever m_fields is emptied.
TField* TClientDataSet::FindField(const std::string& name) {
  if (const auto found = m_found_fields.find(name); found != m_found_fields.end()) return found->second;
  for (auto& field : m_fields)
    if (Sql_Same_Name(field->FieldName(), name)) {
      m_found_fields.emplace(name, field.get());
      return field.get();
    }
  return nullptr;
}

TField& TClientDataSet::FieldByName(const std::string& name) {
  if (TField* field = FindField(name)) return *field;
  throw EDbError(m_name + ": Field '" + name + "' not found");
}

// ---- opening ----

void TClientDataSet::Check_Active() const {
  if (!Active()) throw EDbError(m_name + ": Cannot perform this operation on a closed dataset");
}

// Ties the fields to the columns of m_store. Without declared fields the old ones are destroyed
// and one is made for each column. Declared data fields must each find a column of their name and
// exactly their type; columns that no field names stay in the store and are still saved.
void TClientDataSet::Bind_Fields() {
  if (!m_persistent) {
    m_found_fields.clear();
    m_fields.clear();
    for (size_t i = 0; i < m_store->columns.size(); ++i) {
      m_fields.push_back(std::make_unique<TField>(*this, m_store->columns[i].Name(), m_store->types[i],
                                                  m_store->sizes[i], TFieldKind::fkData));
      m_fields.back()->m_index = static_cast<int>(i);
      m_fields.back()->m_column = static_cast<int>(i);
    }
    return;
  }
  for (auto& field : m_fields) {
    // Lookup fields read from another dataset and need no column here.
    if (field->m_kind != TFieldKind::fkData) continue;
    const int column = m_store->Column(field->m_name);
    if (column < 0) throw EDbError(m_name + ": Field '" + field->m_name + "' not found");
    const TFieldType actual = m_store->types[static_cast<size_t>(column)];
    if (actual != field->m_type)
      throw EDbError("Type mismatch for field '" + field->m_name + "', expecting: " + Field_Type_Name(field->m_type) +
                     " actual: " + Field_Type_Name(actual));
    field->m_column = column;
  }
}

// The common end of every way to open. It leaves AfterOpen to the callers, so that Sync can change
// stores without raising it.
void TClientDataSet::Open_Store(std::shared_ptr<TClientStore> store) {
  // Open may hand over this very store; the parameter owns it by now, so dropping the member does
  // not free the records.
  m_closed_store.reset();
  // Bind_Fields reads m_store, so the new store goes in first; if binding throws, the second swap
  // puts the former one back and the state has not changed.
  std::swap(m_store, store);
  try {
    Bind_Fields();
  } catch (...) {
    std::swap(m_store, store);
    throw;
  }
  m_state = TDataSetState::dsBrowse;
  m_buffer.clear();
  Rebuild_View(nullptr);
}

namespace {

// The file's time and size; 0 and 0 when it does not exist.
std::pair<std::int64_t, std::uintmax_t> File_Stamp(const std::string& file_name) {
  // The error_code forms do not throw. Callers take a time of 0 to mean that there is no file.
  std::error_code error;
  const auto time = std::filesystem::last_write_time(file_name, error);
  if (error) return {0, 0};
  const std::uintmax_t size = std::filesystem::file_size(file_name, error);
  return {static_cast<std::int64_t>(time.time_since_epoch().count()), error ? 0 : size};
}

}  // namespace

// Ties the file's name, time and size to the store and its version. Call it only while file and
// records agree, that is, right after reading, writing or comparing them.
void TClientDataSet::Remember_File() {
  const auto [time, size] = File_Stamp(FileName);
  m_stamp = {FileName, time, size};
  m_stamp_store = m_store.get();
  m_stamp_version = m_store->version;
}

// Decides from the stamps alone, without reading the file: the store, its version, the file name,
// the time and the size must all be those last remembered. A missing file never counts as
// unchanged.
bool TClientDataSet::File_Unchanged(const TClientStore* store) const {
  if (!store || store != m_stamp_store || store->version != m_stamp_version || m_stamp.file != FileName) return false;
  const auto [time, size] = File_Stamp(FileName);
  return time != 0 && TFileStamp{FileName, time, size} == m_stamp;
}

// True when the store was parsed from another file whose bytes equal those of FileName, as after
// the table was copied and FileName pointed at the copy. The cheap tests come first: the store and
// its own file must be unchanged and the sizes equal before both files are read and compared.
bool TClientDataSet::Read_From_Copy_Of(const TClientStore* store) const {
  if (!store || m_read_store.lock().get() != store || store != m_stamp_store || store->version != m_stamp_version ||
      m_stamp.file == FileName)
    return false;
  const auto [time, size] = File_Stamp(m_stamp.file);
  if (time == 0 || !(TFileStamp{m_stamp.file, time, size} == m_stamp)) return false;
  if (File_Stamp(FileName).second != size) return false;
  bool read_exists = false, copy_exists = false;
  const std::string read = Read_File_Bytes(m_stamp.file, read_exists);
  const std::string copy = Read_File_Bytes(FileName, copy_exists);
  return read_exists && copy_exists && read == copy;
}

// Tries the cheapest way first: the retained store when its file is unchanged, then the retained
// store when FileName is a copy of that file, and only then parsing. An open dataset is left as it
// is, without an event.
void TClientDataSet::Open() {
  if (Active()) return;
  if (FileName.empty()) throw EDbError(m_name + ": Missing data provider or data packet");
  if (m_closed_store && File_Unchanged(m_closed_store.get())) {
    Open_Store(std::move(m_closed_store));
    if (AfterOpen) AfterOpen(*this);
    return;
  }
  // The same bytes read the same: the records are taken over rather than
  // read again, and belong to the copy from now on.
  if (m_closed_store && Read_From_Copy_Of(m_closed_store.get())) {
    Open_Store(std::move(m_closed_store));
    // The stamp still names the file that was read first; without this, File_Unchanged would
    // answer false at the next Close.
    Remember_File();
    if (AfterOpen) AfterOpen(*this);
    return;
  }
  // Nothing can reuse the retained records now, so they are let go before the file is parsed.
  m_closed_store.reset();
  Open_Store(Store_Of(Read_Data_Packet_File(FileName)));
  Remember_File();
  m_read_store = m_store;
  if (AfterOpen) AfterOpen(*this);
}

// Parses before it lets go of the open store, so a text that cannot be read leaves the present
// records in place. Release_Store is used instead of Close, so the replaced records are not
// written to a file and no close event runs.
void TClientDataSet::LoadFromString(const std::string& text) {
  std::shared_ptr<TClientStore> store = Store_Of(Read_Data_Packet(text));
  if (Active()) Release_Store();
  Open_Store(std::move(store));
  if (AfterOpen) AfterOpen(*this);
}

// Adds the file name to whatever EDbError the parsing or binding raises. FileName is not changed,
// so a later Close does not write to the file loaded here unless both are the same.
void TClientDataSet::LoadFromFile(const std::string& file_name) {
  bool exists = false;
  const std::string bytes = Read_File_Bytes(file_name, exists);
  if (!exists) throw EDbError("Cannot open file \"" + file_name + "\"");
  try {
    LoadFromString(bytes);
  } catch (const EDbError& e) {
    throw EDbError(std::string(e.what()) + " (" + file_name + ")");
  }
}

void TClientDataSet::LoadMetadataFromFile(const std::string& file_name) {
  if (Active()) Close();
  Open_Store(Store_Of(Read_Data_Packet_File(file_name, true)));
  if (AfterOpen) AfterOpen(*this);
}

// Opens an empty store with one column for each declared data field. No file is written here; with
// a FileName set, that happens at Close.
void TClientDataSet::CreateDataSet() {
  if (Active()) Close();
  if (!m_persistent) throw EDbError(m_name + ": No fields defined; cannot create dataset");
  auto store = std::make_shared<TClientStore>();
  for (const auto& field : m_fields)
    if (field->m_kind == TFieldKind::fkData) store->Add_Column(Packet_Field_Of(field->m_name, field->m_type, field->m_size));
  Open_Store(std::move(store));
  if (AfterOpen) AfterOpen(*this);
}

// Shares the source's store instead of copying it, so what one cursor posts the other sees.
// Filter, index, position and buffer stay separate. Sync reads through m_clone_source, so the
// source must outlive the time this clone is open.
void TClientDataSet::CloneCursor(TClientDataSet& source) {
  source.Check_Active();
  // Has to come before m_clone_source is set, because Release_Store clears it.
  if (Active()) Close();
  m_clone_source = &source;
  Open_Store(source.m_store);
  m_seen_version = m_store->version;
  if (AfterOpen) AfterOpen(*this);
}

// Writes the records in store order, so neither this cursor's filter nor its index affects the
// result. An edit not yet posted and the change marks are not part of it.
std::string TClientDataSet::SaveToString() const {
  Check_Active();
  TDataPacket packet;
  packet.Fields = m_store->columns;
  packet.Params = m_store->params;
  for (const auto& record : m_store->records) packet.Rows.push_back(record->values);
  return Write_Data_Packet(packet);
}

void TClientDataSet::SaveToFile(const std::string& file_name) const { Save_File_Safely(file_name, SaveToString()); }

// Puts the cursor into its closed state. The store itself lives on while a clone or Close still
// holds it. Fields made from the columns are destroyed, so references to them end here; declared
// fields stay.
void TClientDataSet::Release_Store() {
  m_store.reset();
  m_view.clear();
  m_buffer.clear();
  m_insert_before.reset();
  m_current = 0;
  m_eof = m_bof = true;
  m_state = TDataSetState::dsInactive;
  m_clone_source = nullptr;
  if (!m_persistent) {
    m_found_fields.clear();
    m_fields.clear();
  }
}

// Saving comes before Release_Store, so an exception while writing leaves the dataset open with
// its records. An edit still pending after BeforeClose is dropped with the buffer.
void TClientDataSet::Close() {
  if (!Active()) return;
  if (BeforeClose) BeforeClose(*this);
  std::shared_ptr<TClientStore> closed;
  if (!FileName.empty()) {
    if (!File_Unchanged(m_store.get())) {
      // A table changed back to what it was gives the bytes of its file again.
      const std::string bytes = SaveToString();
      bool exists = false;
      // Equal bytes leave the file and its time untouched. The left test has to run first, as it
      // sets exists.
      if (Read_File_Bytes(FileName, exists) != bytes || !exists) Save_File_Safely(FileName, bytes);
      Remember_File();
      // The store is no longer one taken straight from its file, and Read_From_Copy_Of will refuse
      // it.
      m_read_store.reset();
    }
    closed = m_store;
  }
  Release_Store();
  // Without a FileName this is null, and the records go unless another cursor shares them.
  m_closed_store = std::move(closed);
  if (AfterClose) AfterClose(*this);
}

// Empties the store in one step: the delete events do not run, and the removed records do not
// count as deletions, so ChangeCount is 0 afterwards.
void TClientDataSet::EmptyDataSet() {
  Check_Active();
  if (m_state != TDataSetState::dsBrowse) Cancel();
  m_store->records.clear();
  m_store->deleted_changes = 0;
  Store_Changed();
  Rebuild_View(nullptr);
}

// ---- the view ----

TDbValue TClientDataSet::Field_Value(const TField& field, const std::vector<TDbValue>& values) const {
  // The caller passes the row, so the same code serves posted records, the buffer and the original
  // values. A column outside the row gives null.
  if (field.m_kind == TFieldKind::fkData)
    return field.m_column >= 0 && static_cast<size_t>(field.m_column) < values.size()
               ? values[static_cast<size_t>(field.m_column)]
               : TDbValue();
  if (!LookupFieldsEnabled || !field.LookupDataSet || !field.LookupDataSet->Active()) return {};
  auto* self = const_cast<TClientDataSet*>(this);
  std::vector<TDbValue> keys;
  // The keys come from the row being read, so during an edit a lookup field follows a changed key
  // before it is posted. A key may be a lookup field itself, which is resolved by recursion.
  for (const TField* key : self->Fields_Of(field.KeyFields)) keys.push_back(Field_Value(*key, values));
  // Looked up among all records of the other table, whatever its cursor shows.
  TClientDataSet& other = *field.LookupDataSet;
  // Has to run before the fields below are resolved: when the other dataset is a clone, following
  // its source may replace its field objects.
  other.Sync();
  const std::vector<const TField*> other_keys = other.Fields_Of(field.LookupKeyFields);
  const TField& result = other.FieldByName(field.LookupResultField);
  // The first match in store order wins, and each read of a lookup field may cost a pass over the
  // whole table.
  for (const auto& record : other.m_store->records)
    if (other.Matches(record->values, other_keys, keys, {})) return other.Field_Value(result, record->values);
  return {};
}

// Keeps the order of the names and throws on an unknown one. An empty text gives no fields, and
// Matches then accepts every record.
std::vector<const TField*> TClientDataSet::Fields_Of(const std::string& names) {
  std::vector<const TField*> fields;
  for (const std::string& name : Split_Names(names)) fields.push_back(&FieldByName(name));
  return fields;
}

bool TClientDataSet::Matches(const std::vector<TDbValue>& values, const std::vector<const TField*>& fields,
                             const std::vector<TDbValue>& wanted, TLocateOptions options) const {
  // A field without a wanted value is compared with null: "A;B" with a single value asks for
  // records whose B is null.
  for (size_t i = 0; i < fields.size(); ++i)
    if (!Same_Value(Field_Value(*fields[i], values), i < wanted.size() ? wanted[i] : TDbValue(), options))
      return false;
  return true;
}

// Filters and sorts the store's records, then puts the cursor on keep if it is still shown,
// otherwise on the first record. keep must not refer to an element of m_view, which is replaced
// before keep is used; callers pass the separate pointer that Current_Record returns.
void TClientDataSet::Rebuild_View(const std::shared_ptr<TClientRecord>& keep) {
  m_seen_version = m_store->version;
  std::vector<std::shared_ptr<TClientRecord>> view;
  for (const auto& record : m_store->records) {
    if (m_filtered && OnFilterRecord) {
      // While this is set, Current_Values gives the tested row, so the handler reads it through
      // the ordinary fields, and Sync returns at once, so such a read cannot start another
      // rebuild.
      m_filter_values = &record->values;
      bool shown = false;
      try {
        shown = OnFilterRecord(*this);
      } catch (...) {
        // Left set, the pointer would make every later read show this row and would stop Sync for
        // good.
        m_filter_values = nullptr;
        throw;
      }
      m_filter_values = nullptr;
      if (!shown) continue;
    }
    view.push_back(record);
  }
  // The old view stays until every filter call has returned, so a handler that throws does not
  // leave half a list.
  m_view = std::move(view);
  Sort_View();
  auto found = keep ? std::find(m_view.begin(), m_view.end(), keep) : m_view.end();
  if (found != m_view.end()) {
    m_current = static_cast<size_t>(found - m_view.begin());
    m_bof = m_eof = false;
  } else {
    m_current = 0;
    m_bof = true;
    // A filled view starts with only m_bof set, an empty one with both marks.
    m_eof = m_view.empty();
  }
}

// The first key that differs decides, and the stable sort leaves records with equal keys in the
// order they had. Without an index the view is not touched.
void TClientDataSet::Sort_View() {
  if (m_index_field_names.empty()) return;
  const std::vector<const TField*> keys = Fields_Of(m_index_field_names);
  std::stable_sort(m_view.begin(), m_view.end(), [&](const auto& a, const auto& b) {
    for (const TField* key : keys) {
      const int c = Compare_Values(Field_Value(*key, a->values), Field_Value(*key, b->values));
      if (c != 0) return c < 0;
    }
    return false;
  });
}

// Catches up with changes made through other cursors. A rebuild waits for dsBrowse, because an
// open edit relies on m_current still pointing at its record.
void TClientDataSet::Sync() {
  if (m_filter_values || !m_store) return;
  // While the source is closed its store is null, and the clone goes on showing the records it
  // has.
  if (m_clone_source && m_clone_source->m_store && m_clone_source->m_store != m_store) {
    // The source read its records again: follow it.
    Open_Store(m_clone_source->m_store);
    return;
  }
  // If another cursor has deleted the current record, it is not found again and the cursor goes to
  // the first one.
  if (m_seen_version != m_store->version && m_state == TDataSetState::dsBrowse) Rebuild_View(Current_Record());
}

// Rebuilds even when the version is unchanged, so that a filter whose conditions have changed is
// applied again, also to records posted since the last rebuild.
void TClientDataSet::Refresh() {
  Check_Active();
  CheckBrowseMode();
  Rebuild_View(Current_Record());
}

std::shared_ptr<TClientRecord> TClientDataSet::Current_Record() const {
  return m_current < m_view.size() ? m_view[m_current] : nullptr;
}

// Decides which row the fields read: the row under filter test, then the buffer of an open edit or
// insert, then the current record. The pointer holds only until the buffer or the view changes.
const std::vector<TDbValue>* TClientDataSet::Current_Values() const {
  if (m_filter_values) return m_filter_values;
  if (!m_store) return nullptr;
  const_cast<TClientDataSet*>(this)->Sync();
  if (m_state == TDataSetState::dsEdit || m_state == TDataSetState::dsInsert) return &m_buffer;
  return m_current < m_view.size() ? &m_view[m_current]->values : nullptr;
}

// Tells the other cursors to rebuild but marks the version as seen here, since the caller brings
// its own view up to date. Otherwise the next Sync would filter again and could hide a record just
// posted.
void TClientDataSet::Store_Changed() {
  ++m_store->version;
  m_seen_version = m_store->version;
}

// Keeps the same record current through the new order. On a closed dataset the names are only
// stored, so an unknown one is reported when it opens.
void TClientDataSet::SetIndexFieldNames(const std::string& names) {
  if (names == m_index_field_names) return;
  m_index_field_names = names;
  if (Active()) {
    CheckBrowseMode();
    Rebuild_View(Current_Record());
  }
}

void TClientDataSet::SetFiltered(bool value) {
  if (value == m_filtered) return;
  m_filtered = value;
  if (Active()) {
    CheckBrowseMode();
    // Unlike a change of index, this goes to the first record, since the current one may no longer
    // be shown.
    Rebuild_View(nullptr);
  }
}

// ---- moving ----

void TClientDataSet::Scrolled() {
  if (AfterScroll) AfterScroll(*this);
}

// Moving posts a pending edit first and reads the records again when
// another cursor changed them.
void TClientDataSet::Prepare_Move() {
  Check_Active();
  // Sync rebuilds in browse state only, so the pending edit has to be posted before it.
  CheckBrowseMode();
  Sync();
}

void TClientDataSet::First() {
  Prepare_Move();
  m_current = 0;
  m_bof = true;
  m_eof = m_view.empty();
  Scrolled();
}

void TClientDataSet::Last() {
  Prepare_Move();
  m_current = m_view.empty() ? 0 : m_view.size() - 1;
  m_eof = true;
  m_bof = m_view.empty();
  Scrolled();
}

// Reaching the last record does not set m_eof; calling Next there does. With 3 records, the third
// call from the first one stays on record 3 and sets the mark, so a loop that runs until the end
// sees each record once. AfterScroll does not run for that call.
void TClientDataSet::Next() {
  Prepare_Move();
  // Written with + 1 because the size of an empty view less 1 would wrap to a huge number.
  if (m_current + 1 < m_view.size()) {
    ++m_current;
    m_bof = false;
    Scrolled();
  } else {
    m_eof = true;
  }
}

// The mirror of Next: m_bof is set only by a call made on the first record.
void TClientDataSet::Prior() {
  Prepare_Move();
  if (m_current > 0 && !m_view.empty()) {
    --m_current;
    m_eof = false;
    Scrolled();
  } else {
    m_bof = true;
  }
}

bool TClientDataSet::IsEmpty() const { return RecordCount() == 0; }

// Counts what the view shows, so filtered records are missing and a new one counts only once
// posted.
int TClientDataSet::RecordCount() const {
  if (!m_store) return 0;
  const_cast<TClientDataSet*>(this)->Sync();
  return static_cast<int>(m_view.size());
}

// Counts from 1; 0 means closed or empty.
int TClientDataSet::RecNo() const {
  if (!m_store) return 0;
  const_cast<TClientDataSet*>(this)->Sync();
  return m_view.empty() ? 0 : static_cast<int>(m_current) + 1;
}

void TClientDataSet::SetRecNo(int value) {
  Prepare_Move();
  // A number outside 1 to the record count moves nothing and raises no error, though a pending
  // edit has been posted by now.
  if (value < 1 || static_cast<size_t>(value) > m_view.size()) return;
  m_current = static_cast<size_t>(value - 1);
  m_bof = m_eof = false;
  Scrolled();
}

// Searches the shown records from the first one, in view order and not from the cursor. Without a
// match the cursor stays where it was, but a pending edit has been posted all the same.
bool TClientDataSet::Locate(const std::string& field_names, const std::vector<TDbValue>& values,
                            TLocateOptions options) {
  Prepare_Move();
  const std::vector<const TField*> fields = Fields_Of(field_names);
  for (size_t i = 0; i < m_view.size(); ++i) {
    if (!Matches(m_view[i]->values, fields, values, options)) continue;
    m_current = i;
    m_bof = m_eof = false;
    Scrolled();
    return true;
  }
  return false;
}

// Neither moves to the match nor posts a pending edit. It searches the shown records only, whereas
// a lookup field searches the whole store. Null may mean no match or a match whose result is null.
TDbValue TClientDataSet::Lookup(const std::string& key_fields, const std::vector<TDbValue>& values,
                                const std::string& result_field) {
  Check_Active();
  Sync();
  const std::vector<const TField*> fields = Fields_Of(key_fields);
  const TField& result = FieldByName(result_field);
  for (const auto& record : m_view)
    if (Matches(record->values, fields, values, {})) return Field_Value(result, record->values);
  return {};
}

// ---- editing ----

void TClientDataSet::Check_Can_Modify() const {
  Check_Active();
  if (ReadOnly) throw EDbError(m_name + ": Cannot modify a read-only dataset");
}

// Post throws when a required field is null, so the caller's move or change of order is then given
// up and the edit stays open.
void TClientDataSet::CheckBrowseMode() {
  if (m_state == TDataSetState::dsEdit || m_state == TDataSetState::dsInsert) Post();
}

// Works on a copy, so Cancel has only to drop the buffer. In an open edit or insert it does
// nothing, and with no record to edit it starts an insert.
void TClientDataSet::Edit() {
  Check_Can_Modify();
  if (m_state == TDataSetState::dsEdit || m_state == TDataSetState::dsInsert) return;
  Sync();
  if (m_view.empty()) {
    Insert();
    return;
  }
  // A handler can refuse the edit by throwing here, while the state is still unchanged.
  if (BeforeEdit) BeforeEdit(*this);
  m_buffer = m_view[m_current]->values;
  m_state = TDataSetState::dsEdit;
}

// Writes straight into the buffer, so defaults also reach read-only fields and do not raise
// OnChange.
void TClientDataSet::Apply_Defaults() {
  for (const auto& field : m_fields)
    if (field->m_kind == TFieldKind::fkData && !field->DefaultExpression.empty())
      m_buffer[static_cast<size_t>(field->m_column)] = Default_Value(field->DefaultExpression, field->m_type);
}

void TClientDataSet::Start_Insert(bool append) {
  Check_Can_Modify();
  CheckBrowseMode();
  Sync();
  if (BeforeInsert) BeforeInsert(*this);
  // Remembers the record instead of its index, so the place still holds if records are added or
  // removed before Post; null means the end.
  m_insert_before = append ? nullptr : Current_Record();
  m_buffer.assign(m_store->columns.size(), TDbValue());
  m_state = TDataSetState::dsInsert;
  // Runs before OnNewRecord, whose handler can thus see and replace the defaults. The state has to
  // be dsInsert by then, or SetValue would throw.
  Apply_Defaults();
  if (OnNewRecord) OnNewRecord(*this);
  if (AfterInsert) AfterInsert(*this);
}

void TClientDataSet::Insert() { Start_Insert(false); }

void TClientDataSet::Append() { Start_Insert(true); }

// BeforePost runs ahead of the check of required fields, so its handler can still fill them. If
// either throws, the store is unchanged and the edit stays open, to be corrected or cancelled.
void TClientDataSet::Post() {
  Check_Active();
  if (m_state != TDataSetState::dsEdit && m_state != TDataSetState::dsInsert)
    throw EDbError(m_name + ": Dataset not in edit or insert mode");
  if (BeforePost) BeforePost(*this);
  for (const auto& field : m_fields)
    if (field->m_kind == TFieldKind::fkData && field->Required &&
        m_buffer[static_cast<size_t>(field->m_column)].IsNull())
      throw EDbError("Field '" + field->DisplayName() + "' must have a value");
  std::shared_ptr<TClientRecord> record;
  // Where the posted record is shown, while no index moves it: an append
  // found by searching the view from its start made a copy of many rows
  // take time in the square of their number.
  size_t shown_at = m_current;
  if (m_state == TDataSetState::dsEdit) {
    record = Current_Record();
    // Only the first logged edit saves the old values; later ones leave them, so OldValue goes
    // back to the last merge. An unmerged insert has nothing to go back to.
    if (LogChanges && !record->inserted && !record->modified) {
      record->original = record->values;
      record->modified = true;
    }
    // The record is changed in place, so other cursors that show it hold the new values at once;
    // the raised version makes them filter and sort again.
    record->values = m_buffer;
  } else {
    record = std::make_shared<TClientRecord>();
    record->values = m_buffer;
    record->inserted = LogChanges;
    auto& records = m_store->records;
    // If the record to insert before has been deleted meanwhile, find gives the end and the new
    // one is appended.
    auto place = m_insert_before ? std::find(records.begin(), records.end(), m_insert_before) : records.end();
    records.insert(place, record);
    // Shown where it was inserted until the records are read again.
    auto at = m_insert_before ? std::find(m_view.begin(), m_view.end(), m_insert_before) : m_view.end();
    shown_at = static_cast<size_t>(m_view.insert(at, record) - m_view.begin());
  }
  m_state = TDataSetState::dsBrowse;
  m_buffer.clear();
  m_insert_before.reset();
  Store_Changed();
  // The posted record takes its place in the order; the filter is not
  // applied again until the records are read again.
  if (m_index_field_names.empty() && shown_at < m_view.size() && m_view[shown_at] == record) {
    m_current = shown_at;
  } else {
    Sort_View();
    m_current = static_cast<size_t>(std::find(m_view.begin(), m_view.end(), record) - m_view.begin());
  }
  m_bof = m_eof = false;
  if (AfterPost) AfterPost(*this);
}

// The store was never touched, so no version is raised. m_current did not move either, so after a
// cancelled insert the cursor is on the record it had before.
void TClientDataSet::Cancel() {
  if (m_state != TDataSetState::dsEdit && m_state != TDataSetState::dsInsert) return;
  if (BeforeCancel) BeforeCancel(*this);
  m_state = TDataSetState::dsBrowse;
  m_buffer.clear();
  m_insert_before.reset();
  if (AfterCancel) AfterCancel(*this);
}

// During an insert this only drops the new record, and the delete events do not run. During an
// edit the buffer is dropped first and then the record is deleted.
void TClientDataSet::Delete() {
  Check_Can_Modify();
  if (m_state == TDataSetState::dsInsert) {
    Cancel();
    return;
  }
  if (m_state == TDataSetState::dsEdit) Cancel();
  Sync();
  if (m_view.empty()) throw EDbError(m_name + ": Cannot perform this operation on an empty dataset");
  if (BeforeDelete) BeforeDelete(*this);
  const std::shared_ptr<TClientRecord> record = m_view[m_current];
  auto& records = m_store->records;
  records.erase(std::find(records.begin(), records.end(), record));
  // Deleting an unmerged insert leaves no trace: after two inserts and the deletion of one,
  // ChangeCount is 1. Deleting an edited record replaces its one change by one deletion.
  if (LogChanges && !record->inserted) ++m_store->deleted_changes;
  m_view.erase(m_view.begin() + static_cast<long>(m_current));
  // The next record moves into the place of the deleted one. After the last of three (index 2) is
  // deleted, two are left and the cursor goes to index 1.
  if (m_current >= m_view.size()) m_current = m_view.empty() ? 0 : m_view.size() - 1;
  m_eof = m_view.empty();
  m_bof = m_view.empty();
  Store_Changed();
  if (AfterDelete) AfterDelete(*this);
  Scrolled();
}

// ---- change log ----

int TClientDataSet::ChangeCount() const {
  // A closed dataset has no changes to report.
  if (!m_store) return 0;
  int count = m_store->deleted_changes;
  for (const auto& record : m_store->records) count += (record->inserted || record->modified) ? 1 : 0;
  return count;
}

// Makes the present values the base for later changes. The version stays as it is, because no
// value changes and the remembered file stamp still fits the records.
void TClientDataSet::MergeChangeLog() {
  Check_Active();
  for (const auto& record : m_store->records) {
    record->inserted = record->modified = false;
    record->original.clear();
  }
  m_store->deleted_changes = 0;
}

// Reports the marks set by Post, so an edit still in the buffer does not show. Inserted is tested
// first: a new record stays inserted until the merge, however often it is edited.
TUpdateStatus TClientDataSet::UpdateStatus() const {
  const std::shared_ptr<TClientRecord> record = m_store ? Current_Record() : nullptr;
  if (!record) return TUpdateStatus::usUnmodified;
  if (record->inserted) return TUpdateStatus::usInserted;
  return record->modified ? TUpdateStatus::usModified : TUpdateStatus::usUnmodified;
}
