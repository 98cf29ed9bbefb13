#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/db/db_query.h"
#include "core/db/db_value.h"

// An in-memory table with a cursor, as the dictionary and the table editors
// use it: typed columns, records in the order they were added, a sort order
// (IndexFieldNames), a record filter, Locate and Lookup, lookup fields
// computed from another table, edit/insert/post/cancel/delete with events,
// a change log that can be merged, clone cursors that share the records, and
// files in the XML data-packet format (data_packet.h).
//
// Errors raise EDbError with the messages the editors show ("Field 'X' must
// have a value", "Type mismatch for field 'X', expecting: WideString actual:
// String", ...). A handler that throws stops the operation in progress; the
// user-interface side treats EZardozAbort (core/zardoz.h) as a silent abort.

class TClientDataSet;
struct TClientStore;
struct TClientRecord;

enum class TFieldType {
  ftUnknown,
  ftString,      // 8-bit text of Size characters ("string")
  ftWideString,  // Unicode text of Size characters ("string.uni", WIDTH = 2 x Size)
  ftSmallint,
  ftInteger,
  ftLargeint,
  ftAutoInc,
  ftBoolean,
  ftFloat,
  ftDate,
  ftTime,
  ftDateTime,
  ftMemo,
  ftWideMemo,
  ftBlob
};

// "String", "WideString", "Integer", ... as the type-mismatch message names them.
std::string Field_Type_Name(TFieldType type);

enum class TFieldKind { fkData, fkLookup };

// Where a record stands in the change log.
enum class TUpdateStatus { usUnmodified, usModified, usInserted };

class TField {
 public:
  TField(TClientDataSet& dataset, std::string name, TFieldType type, int size, TFieldKind kind);

  TClientDataSet& DataSet() const { return m_dataset; }
  const std::string& FieldName() const { return m_name; }
  TFieldType DataType() const { return m_type; }
  // Characters of a text field; 0 for the other types.
  int Size() const { return m_size; }
  TFieldKind FieldKind() const { return m_kind; }
  // Position among the dataset's fields, counted from 0.
  int Index() const { return m_index; }
  // DisplayLabel, or the field name when it has none.
  const std::string& DisplayName() const { return DisplayLabel.empty() ? m_name : DisplayLabel; }

  bool IsNull() const { return Value().IsNull(); }
  // The value of the current record (of the record being edited in the edit
  // and insert states), in the field's type; lookup fields look it up.
  TDbValue Value() const;
  std::int64_t AsInteger() const { return Value().AsInteger(); }
  double AsFloat() const { return Value().AsFloat(); }
  bool AsBoolean() const { return Value().AsBoolean(); }
  double AsDateTime() const { return Value().AsDateTime(); }
  std::string AsString() const { return Value().AsString(); }
  // The value the current record had when the change log was last merged:
  // null for a record inserted since, the present value for one unchanged.
  TDbValue OldValue() const;

  // Only in the edit and insert states; converts to the field's type (a
  // text longer than Size is cut) and then runs OnChange.
  void SetValue(const TDbValue& value);
  void Clear() { SetValue(TDbValue::Null()); }
  void SetAsInteger(std::int64_t value) { SetValue(TDbValue::Integer(value)); }
  void SetAsFloat(double value) { SetValue(TDbValue::Real(value)); }
  void SetAsBoolean(bool value) { SetValue(TDbValue::Boolean(value)); }
  void SetAsDateTime(double value) { SetValue(TDbValue::DateTime(value)); }
  void SetAsString(const std::string& value) { SetValue(TDbValue::Text(value)); }

  std::string DisplayLabel;
  bool Required = false;
  bool ReadOnly = false;
  bool Visible = true;
  int DisplayWidth = 0;
  int Tag = 0;
  // How the editors show and edit the value ("#,##0.0######"); kept for
  // them, not applied here.
  std::string DisplayFormat;
  std::string EditFormat;
  // The value of a new record: a number, True/False, or a text in single quotes.
  std::string DefaultExpression;
  // A lookup field shows LookupResultField of the LookupDataSet record whose
  // LookupKeyFields equal this record's KeyFields (names separated by ";").
  std::string KeyFields;
  TClientDataSet* LookupDataSet = nullptr;
  std::string LookupKeyFields;
  std::string LookupResultField;
  std::function<void(TField&)> OnChange;

 private:
  friend class TClientDataSet;
  TClientDataSet& m_dataset;
  std::string m_name;
  TFieldType m_type;
  int m_size;
  TFieldKind m_kind;
  int m_index = 0;
  int m_column = -1;  // column of the store for a data field
};

class TClientDataSet {
 public:
  using TEvent = std::function<void(TClientDataSet&)>;
  using TFilter = std::function<bool(TClientDataSet&)>;

  explicit TClientDataSet(std::string name = {});
  ~TClientDataSet();
  TClientDataSet(const TClientDataSet&) = delete;
  TClientDataSet& operator=(const TClientDataSet&) = delete;

  // The component name (the dictionary issues keys by it).
  const std::string& Name() const { return m_name; }

  // --- Fields ---
  // Persistent fields are declared before the dataset opens; they fix the
  // columns a file must have. Without them the fields follow the columns of
  // whatever is opened.
  TField& AddField(const std::string& name, TFieldType type, int size = 0, bool required = false);
  TField& AddLookupField(const std::string& name, TFieldType type, int size, const std::string& key_fields,
                         TClientDataSet& lookup_dataset, const std::string& lookup_key_fields,
                         const std::string& lookup_result_field);
  int FieldCount() const { return static_cast<int>(m_fields.size()); }
  TField& Fields(int index);
  TField& FieldByName(const std::string& name);
  TField* FindField(const std::string& name);
  // Lookup fields are left null while this is off (bulk work).
  bool LookupFieldsEnabled = true;

  // --- Opening and files ---
  // Open loads FileName when it is set; Close writes the records to it when
  // their packet differs from the file's bytes (an unchanged table leaves
  // its file, and a read-only folder, alone). Opening a table just closed,
  // whose file nobody changed meanwhile, takes its records again without
  // reading the file.
  std::string FileName;
  void Open();
  void Close();
  bool Active() const { return m_store != nullptr; }
  // A new empty table with the persistent data fields as columns.
  void CreateDataSet();
  // Reads a file or packet text into the dataset and opens it.
  void LoadFromFile(const std::string& file_name);
  void LoadFromString(const std::string& packet);
  // The records as they stand, as a packet; SaveToFile writes it safely.
  std::string SaveToString() const;
  void SaveToFile(const std::string& file_name) const;
  // A closed dataset takes its columns from a file's metadata, without its
  // records, and opens empty.
  void LoadMetadataFromFile(const std::string& file_name);
  void EmptyDataSet();

  // A second cursor on the records of source: its own position, filter and
  // order; records added, changed or removed through either are seen by both.
  void CloneCursor(TClientDataSet& source);

  // --- Moving ---
  void First();
  void Next();
  void Prior();
  void Last();
  bool Eof() const { return m_eof; }
  bool Bof() const { return m_bof; }
  bool IsEmpty() const;
  int RecordCount() const;
  // 1 for the first record; 0 when there is none.
  int RecNo() const;
  void SetRecNo(int value);
  // Moves to the first record whose fields (names separated by ";") hold the
  // values; false, and no move, when there is none.
  bool Locate(const std::string& field_names, const std::vector<TDbValue>& values, TLocateOptions options = {});
  // The result field of the first record that matches, without moving; Null
  // when none does.
  TDbValue Lookup(const std::string& key_fields, const std::vector<TDbValue>& values,
                  const std::string& result_field);

  // --- Order and filter ---
  // Field names separated by ";": the records in ascending order of those
  // fields (texts without regard to case first), equal keys in the order
  // they were added. Empty: the order they were added.
  void SetIndexFieldNames(const std::string& names);
  const std::string& IndexFieldNames() const { return m_index_field_names; }
  // Records for which OnFilterRecord gives false are hidden while Filtered
  // is set. The filter is applied when the records are read again (Open,
  // Refresh, a change of filter or order), not whenever the values it
  // compares with change elsewhere.
  TFilter OnFilterRecord;
  void SetFiltered(bool value);
  bool Filtered() const { return m_filtered; }
  // Applies the order and filter again, staying on the current record when
  // it is still shown (else on the first).
  void Refresh();

  // --- Editing ---
  bool ReadOnly = false;
  TDataSetState State() const { return m_state; }
  void Edit();
  void Insert();
  void Append();
  void Post();
  void Cancel();
  void Delete();
  // Posts a pending edit or insert.
  void CheckBrowseMode();

  // --- Change log ---
  bool LogChanges = true;
  // Posted inserts, edits and deletes not yet merged.
  int ChangeCount() const;
  void MergeChangeLog();
  // The change-log status of the current record.
  TUpdateStatus UpdateStatus() const;

  // --- Display updates ---
  // The editors do not redraw while a dataset's controls are disabled.
  void DisableControls() { ++m_disable_count; }
  void EnableControls() {
    if (m_disable_count > 0) --m_disable_count;
  }
  bool ControlsDisabled() const { return m_disable_count > 0; }

  // --- Events; a Before handler that throws stops the operation ---
  TEvent AfterOpen;
  TEvent BeforeClose;
  TEvent AfterClose;
  TEvent BeforeInsert;
  TEvent OnNewRecord;
  TEvent AfterInsert;
  TEvent BeforeEdit;
  TEvent BeforePost;
  TEvent AfterPost;
  TEvent BeforeCancel;
  TEvent AfterCancel;
  TEvent BeforeDelete;
  TEvent AfterDelete;
  TEvent AfterScroll;

 private:
  friend class TField;
  friend struct TClientStore;

  std::string m_name;
  std::vector<std::unique_ptr<TField>> m_fields;
  // The field found for each name asked so far, as it was spelt: the
  // dictionary's filters ask for the same few names once per record. It is
  // emptied whenever the fields change.
  std::unordered_map<std::string, TField*> m_found_fields;
  bool m_persistent = false;  // fields declared by AddField
  std::shared_ptr<TClientStore> m_store;
  TClientDataSet* m_clone_source = nullptr;

  // The records shown, in order, and the position among them.
  std::vector<std::shared_ptr<TClientRecord>> m_view;
  size_t m_current = 0;
  bool m_eof = true;
  bool m_bof = true;
  std::uint64_t m_seen_version = 0;
  std::string m_index_field_names;
  bool m_filtered = false;

  TDataSetState m_state = TDataSetState::dsInactive;
  std::vector<TDbValue> m_buffer;                  // the record being edited or inserted
  std::shared_ptr<TClientRecord> m_insert_before;  // physical place of an Insert; none: append
  const std::vector<TDbValue>* m_filter_values = nullptr;  // the record a filter is testing
  int m_disable_count = 0;

  // The file as last read or written, so that closing an unchanged table
  // writes nothing and opening it again reuses its records.
  struct TFileStamp {
    std::string file;
    std::int64_t time = 0;
    std::uintmax_t size = 0;
    bool operator==(const TFileStamp&) const = default;
  };
  TFileStamp m_stamp;
  const TClientStore* m_stamp_store = nullptr;
  std::uint64_t m_stamp_version = 0;
  // The store that Open read from the stamped file, while it is that
  // file's reading and not one written to it: only such a store is what
  // reading a copy of the file would give. Weak, so that no later store at
  // the same address passes for it.
  std::weak_ptr<const TClientStore> m_read_store;
  std::shared_ptr<TClientStore> m_closed_store;

  void Check_Active() const;
  void Check_Browse_State(const char* operation);
  void Check_Can_Modify() const;
  void Open_Store(std::shared_ptr<TClientStore> store);
  void Bind_Fields();
  void Rebuild_View(const std::shared_ptr<TClientRecord>& keep);
  void Sort_View();
  void Sync();
  const std::vector<TDbValue>* Current_Values() const;
  std::shared_ptr<TClientRecord> Current_Record() const;
  void Scrolled();
  void Prepare_Move();
  void Start_Insert(bool append);
  void Apply_Defaults();
  std::vector<const TField*> Fields_Of(const std::string& names);
  bool Matches(const std::vector<TDbValue>& values, const std::vector<const TField*>& fields,
               const std::vector<TDbValue>& wanted, TLocateOptions options) const;
  TDbValue Field_Value(const TField& field, const std::vector<TDbValue>& values) const;
  void Store_Changed();
  void Release_Store();
  void Remember_File();
  bool File_Unchanged(const TClientStore* store) const;
  // Whether the store was read from the stamped file, which is unchanged,
  // and FileName now names another file of the very same bytes (a project's
  // dictionary copied from the master one a moment ago).
  bool Read_From_Copy_Of(const TClientStore* store) const;
};

// Starts a row, fills it and posts it; a failure cancels the row, so that a
// refused post never leaves it pending where the next move of the cursor
// would post it again.
enum class TRowStart { Append, Insert, Edit };
template <typename Fill>
void Post_Row(TClientDataSet& ds, TRowStart start, Fill&& fill) {
  if (start == TRowStart::Append)
    ds.Append();
  else if (start == TRowStart::Insert)
    ds.Insert();
  else
    ds.Edit();
  try {
    fill();
    ds.Post();
  } catch (...) {
    ds.Cancel();
    throw;
  }
}
