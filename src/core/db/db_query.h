#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/db/db_catalog.h"
#include "core/db/db_value.h"
#include "core/db/sql_translator.h"

class TDbConnection;
class TDbCursor;
class TDbQuery;

// Static: every row is read at Open, the dataset moves freely and rows of a
// single-table query can be edited. ForwardOnly: rows are read as the
// dataset moves on, only Next moves, nothing is edited, and a query of
// millions of rows never sits in memory at once.
enum class TDbCursorType { Static, ForwardOnly };

enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

struct TLocateOptions {
  bool CaseInsensitive = false;
  bool PartialKey = false;  // texts match when they begin with the value looked for
};

// One column of an open query; reads and writes the current row.
class TDbField {
 public:
  const std::string& FieldName() const { return m_name; }
  TDbFieldType DataType() const { return m_type; }
  int Size() const { return m_size; }
  int Index() const { return static_cast<int>(m_index); }

  bool IsNull() const;
  // The value in the field's type: a Boolean column gives Booleans, a date
  // column day numbers, whatever the provider stores.
  TDbValue Value() const;
  std::int64_t AsInteger() const { return Value().AsInteger(); }
  double AsFloat() const { return Value().AsFloat(); }
  std::string AsString() const { return Value().AsString(); }
  bool AsBoolean() const { return Value().AsBoolean(); }
  double AsDateTime() const { return Value().AsDateTime(); }
  std::string AsBlob() const { return Value().AsBlob(); }

  // In the edit or insert state only; the value is converted to the field's type.
  void SetValue(const TDbValue& value);
  void Clear() { SetValue(TDbValue::Null()); }
  void SetAsInteger(std::int64_t value) { SetValue(TDbValue::Integer(value)); }
  void SetAsFloat(double value) { SetValue(TDbValue::Real(value)); }
  void SetAsString(const std::string& value) { SetValue(TDbValue::Text(value)); }
  void SetAsBoolean(bool value) { SetValue(TDbValue::Boolean(value)); }
  void SetAsDateTime(double value) { SetValue(TDbValue::DateTime(value)); }
  void SetAsBlob(const std::string& bytes) { SetValue(TDbValue::Blob(bytes)); }

  // Set by whoever builds the dataset; the layer writes no read-only field.
  bool ReadOnly = false;
  // The value a new row should get; applied by the handlers that ask for it.
  std::string DefaultExpression;
  // Set by whoever builds the dataset from the data dictionary; the layer
  // itself leaves the check to the database.
  bool Required = false;
  // How the editors show and edit the value ("#,##0.0######"); the layer
  // keeps them for the editors and never applies them.
  std::string DisplayFormat;
  std::string EditFormat;

 private:
  friend class TDbQuery;
  TDbField(TDbQuery& query, size_t index, std::string name, TDbFieldType type, int size)
      : m_query(query), m_index(index), m_name(std::move(name)), m_type(type), m_size(size) {}
  TDbQuery& m_query;
  size_t m_index;
  std::string m_name;
  TDbFieldType m_type;
  int m_size;
};

struct TDbParameter {
  std::string Name;
  TDbValue Value;
};

// A dataset over one SQL statement in the bracket dialect, with ":name"
// parameters bound by value. Moves as the platform's datasets do: after
// Open the first row is current and Bof is set; Next past the last row
// sets Eof and stays on the last row; Last sets Eof, First sets Bof.
//
// Editing (Edit, Append, Insert, Post, Cancel, Delete) needs a static query
// of one table without grouping, and a primary key (on the embedded database
// the row id serves when there is none). Updates and deletes name the row
// by its key and, for an update, by the values read of the columns changed:
// when someone else changed or removed the row meanwhile, the statement
// finds nothing and Post or Delete raises EDbRowNotLocated.
class TDbQuery {
 public:
  using TEvent = std::function<void(TDbQuery&)>;

  explicit TDbQuery(TDbConnection& connection);
  ~TDbQuery();
  TDbQuery(const TDbQuery&) = delete;
  TDbQuery& operator=(const TDbQuery&) = delete;

  TDbConnection& Connection() const { return m_connection; }

  // Setting the text closes the dataset and lists its parameters; values of
  // parameters that keep their name are kept.
  void SetSQL(const std::string& sql);
  const std::string& SQL() const { return m_sql; }
  void SetCursorType(TDbCursorType type);
  TDbCursorType CursorType() const { return m_cursor_type; }

  std::vector<TDbParameter>& Parameters() { return m_parameters; }
  TDbParameter& ParamByName(const std::string& name);

  void Open();
  void Close();
  bool Active() const { return m_state != TDataSetState::dsInactive; }
  // Runs a statement that returns no rows; the rows it changed.
  std::int64_t ExecSQL();

  void First();
  void Next();
  void Prior();
  void Last();
  bool Eof() const { return m_eof; }
  bool Bof() const { return m_bof; }
  bool IsEmpty() const;
  // Static: the number of rows (a row being inserted counts once posted);
  // forward-only: -1, as the count is not known.
  int RecordCount() const;
  // 1 for the first row; 0 when there is none.
  int RecNo() const;

  int FieldCount() const { return static_cast<int>(m_visible_fields); }
  TDbField& Fields(int index);
  TDbField& FieldByName(const std::string& name);
  TDbField* FindField(const std::string& name);

  // Moves to the first row whose fields (names separated by ";") hold the
  // values; false, and no move, when there is none.
  bool Locate(const std::string& field_names, const std::vector<TDbValue>& values, TLocateOptions options = {});

  TDataSetState State() const { return m_state; }
  bool CanModify() const { return !m_table.empty(); }
  // The table edits go to (empty when the dataset cannot be edited).
  const std::string& TableName() const { return m_table; }
  void Edit();
  void Append();
  void Insert();
  void Post();
  void Cancel();
  void Delete();

  // Handlers; an exception thrown by a Before handler stops the operation.
  // BeforeOpen may change the SQL text: the open reads it afterwards.
  // BeforeScroll runs before every move (after a pending edit is posted),
  // also before an insert and a delete; AfterScroll after every move, and
  // after a cancelled insert, which puts the cursor back on a stored row.
  TEvent BeforeOpen;
  TEvent AfterOpen;
  TEvent BeforeScroll;
  TEvent AfterScroll;
  TEvent BeforeInsert;
  TEvent OnNewRecord;  // a new row's defaults, before AfterInsert
  TEvent AfterInsert;
  TEvent BeforePost;
  TEvent AfterPost;
  TEvent BeforeCancel;
  TEvent AfterCancel;
  TEvent BeforeDelete;
  TEvent AfterDelete;

  // The editors do not redraw while the dataset's controls are disabled.
  // Disabling is counted.
  void DisableControls() { ++m_disable_count; }
  void EnableControls() {
    if (m_disable_count > 0) --m_disable_count;
  }
  bool ControlsDisabled() const { return m_disable_count > 0; }

 private:
  friend class TDbField;

  TDbConnection& m_connection;
  std::string m_sql;
  TDbCursorType m_cursor_type = TDbCursorType::Static;
  std::vector<TDbParameter> m_parameters;
  TDataSetState m_state = TDataSetState::dsInactive;
  bool m_registered = false;  // in the connection's list of open datasets
  int m_disable_count = 0;

  std::vector<std::unique_ptr<TDbField>> m_fields;  // visible fields, then the hidden key columns
  size_t m_visible_fields = 0;
  std::vector<std::vector<TDbValue>> m_rows;  // static
  std::unique_ptr<TDbCursor> m_cursor;        // forward-only
  std::vector<TDbValue> m_row;                // forward-only: the current row
  std::int64_t m_fetched = 0;
  size_t m_current = 0;
  bool m_eof = true;
  bool m_bof = true;

  // Editing
  std::string m_table;
  std::vector<std::string> m_key_columns;  // "rowid" for the embedded row id
  std::vector<TDbValue> m_buffer, m_original;
  std::vector<bool> m_modified;

  const std::vector<TDbValue>* Current_Row() const;
  void Check_Active() const;
  void Check_Static(const char* operation) const;
  void Check_Browse();
  void Before_Move();
  void Scrolled();
  void Start_Insert(size_t position);
  void Read_Editable_Table(std::string& sql);
  std::string Marker(size_t number) const;
  void Post_Update();
  void Post_Insert();
  void Store_Returned(TDbCursor& cursor, std::vector<TDbValue>& row);
  std::string Key_Condition(std::vector<TDbValue>& values, const std::vector<TDbValue>& row) const;
};
