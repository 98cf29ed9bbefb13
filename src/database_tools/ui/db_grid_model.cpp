/*
 * Feeds a Qt table view from a query or an in-memory dataset and writes the user's edits back to
 * it. Reload copies the records into m_rows, with the symbol and pattern texts in m_pictures
 * beside them, and data() answers from these copies. Edits go through the dataset's single cursor,
 * so Move_To has to reach the record before a value is set. An appended record stays unposted at
 * row m_pending until the user leaves it; Post_Pending_Row then stores it and reads everything
 * again. The functions and view class at the end turn clicks, keys and changes of the current row
 * into these calls.
 */
#include "database_tools/ui/db_grid_model.h"

#include <algorithm>
#include <exception>
#include <optional>

#include <QEvent>
#include <QKeyEvent>
#include <QTableView>
#include <QTimer>

#include "platform/errors/ov_error.h"
#include "core/format_settings.h"
#include "core/guarded_click.h"
#include "core/message_boxes.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "database/client_dataset.h"
#include "database/edit_fields.h"
#include "database/edit_grid_cells.h"
#include "database_tools/ui/grid_check_box_cell.h"
#include "graphics_tables/color_helpers.h"
#include "core/db/sql_tokens.h"

namespace {

// Null becomes an empty string, so in the grid a null and an empty text look the same.
QString Text_Of(const TDbValue& value) {
  if (value.IsNull()) return {};
  return QString::fromStdString(value.AsString());
}

// Memo cells show the start of their text; the whole text is edited in
// the memo editor.
constexpr int Memo_Cell_Characters = 50;

// The grid works the same on a query and on an in-memory table, which
// share the dataset operations it needs but no base class.
template <typename F>
auto Visit(TDbQuery* query, TClientDataSet* client, F&& work) {
  // The in-memory table wins when it is set; otherwise the query is dereferenced, so callers must
  // first make sure that one of the two pointers is not null. The work is compiled for both
  // classes and may use only operations that both have.
  return client ? work(*client) : work(*query);
}

// Binary-coded decimals count as real too, so what is typed for them is checked as a number. A
// missing field is not real. The overload below lets the same generic lambda ask about either
// field class.
bool Is_Real(const TDbField* field) {
  return field && (field->DataType() == TDbFieldType::ftFloat || field->DataType() == TDbFieldType::ftBCD);
}

bool Is_Real(const TField* field) { return field && field->DataType() == TFieldType::ftFloat; }

// Gives plain dataset columns the same class names that persistent fields report, so the rest of
// the model compares one set of strings. An empty name means an ordinary text or number cell.
std::string Kind_Of(const TDbField* field) {
  if (field && field->DataType() == TDbFieldType::ftBoolean) return "TBooleanField";
  return {};
}

std::string Kind_Of(const TField* field) {
  if (!field) return {};
  switch (field->DataType()) {
    case TFieldType::ftBoolean: return "TBooleanField";
    case TFieldType::ftDate:
    case TFieldType::ftTime:
    case TFieldType::ftDateTime: return "TDateTimeField";
    case TFieldType::ftMemo: return "TMemoField";
    case TFieldType::ftWideMemo: return "TWideMemoField";
    default: return {};
  }
}

}  // namespace

TDbGridModel::TDbGridModel(QObject* parent) : QAbstractTableModel(parent) {}

// Only one source is kept at a time, because Visit would go on using a client dataset left in
// place. The pending row belonged to the previous source and means nothing in the new one.
void TDbGridModel::SetDataSet(TDbQuery* data) {
  m_data = data;
  m_client = nullptr;
  m_pending = -1;
  Reload();
}

void TDbGridModel::SetClientDataSet(TClientDataSet* data) {
  m_client = data;
  m_data = nullptr;
  m_pending = -1;
  Reload();
}

// The pointers are tested before Visit, which would dereference a null query. An open dataset
// without records still counts as data; that is what allows the blank row.
bool TDbGridModel::Has_Data() const { return (m_data || m_client) && Visit(m_data, m_client, [](auto& d) { return d.Active(); }); }

bool TDbGridModel::Editing() const {
  if (!m_data && !m_client) return false;
  const TDataSetState state = Visit(m_data, m_client, [](auto& d) { return d.State(); });
  return state == TDataSetState::dsEdit || state == TDataSetState::dsInsert;
}

// RecNo counts from 1 and grid rows from 0, so record 3 is row 2. Without records the result is
// -1.
int TDbGridModel::Current_Row() const {
  if (!Has_Data()) return -1;
  return Visit(m_data, m_client, [](auto& d) { return d.IsEmpty() ? -1 : d.RecNo() - 1; });
}

// An abort raised while posting is treated as a silent refusal and the edit is cancelled. Other
// exceptions go on to the caller, unlike in Post_Pending_Row, which shows them.
void TDbGridModel::Post_Pending() {
  if (!Editing()) return;
  try {
    Visit(m_data, m_client, [](auto& d) { d.Post(); });
  } catch (const EZardozAbort&) {
    // A record left empty is dropped by the handlers; nothing to say.
    if (Editing()) Visit(m_data, m_client, [](auto& d) { d.Cancel(); });
  }
}

// Returns the grid row of the new record, or -1 when there is none to edit. An earlier appended
// record is stored first; if that fails, its row is returned so that the user stays with it. The
// new record is not posted here.
int TDbGridModel::Append_Record(int at) {
  if (!Has_Data()) return -1;
  if (Pending_Row() >= 0 && !Post_Pending_Row()) return Pending_Row();
  // The blank row of an empty table may have its editor open: read again,
  // the grid would close it under the user's typing.
  const bool blank_row_shown = Is_New_Row(0);
  if (!blank_row_shown) Reload();
  Visit(m_data, m_client, [](auto& d) { d.Append(); });
  if (!Editing()) {
    // A handler refused the record or stored it at once.
    Reload();
    return -1;
  }
  const int records = static_cast<int>(m_rows.size());
  // A position outside the present rows means the end: with 5 records, 2 inserts at row 2, while
  // -1 or 9 gives row 5.
  const int row = at < 0 || at > records ? records : at;
  if (blank_row_shown) {
    // The blank row becomes the record: the view keeps its row and editor.
    m_rows.push_back(Read_Row());
    m_pictures.push_back(Read_Pictures());
    m_pending = 0;
    // rowCount() was already 1 for the blank row, so this is a change of data and not an
    // insertion; announcing a new row would leave the view counting two.
    emit dataChanged(index(0, 0), index(0, columnCount() - 1));
    return 0;
  }
  // Qt requires the rows to change between the begin and end calls. Both vectors get their entry
  // at the same place, because they are indexed by the same row number.
  beginInsertRows(QModelIndex(), row, row);
  m_rows.insert(m_rows.begin() + row, Read_Row());
  m_pictures.insert(m_pictures.begin() + row, Read_Pictures());
  m_pending = row;
  endInsertRows();
  return row;
}

// The blank row exists only while an open dataset has no records, columns are set and nothing is
// pending. It has no entry in m_rows, so code that indexes m_rows must ask this first.
bool TDbGridModel::Is_New_Row(int row) const {
  return row == 0 && m_rows.empty() && m_pending < 0 && !m_columns.empty() && Has_Data();
}

// True means nothing is pending any more, whether the record was stored, was dropped by its
// handlers or never existed. False means the error has been shown and the record is still pending,
// so the caller must not move away from it.
bool TDbGridModel::Post_Pending_Row() {
  if (Pending_Row() < 0) {
    m_pending = -1;
    return true;
  }
  try {
    Visit(m_data, m_client, [](auto& d) { d.Post(); });
  } catch (const EZardozAbort&) {
    // The handlers dropped a record left empty.
    if (Editing()) Visit(m_data, m_client, [](auto& d) { d.Cancel(); });
  } catch (const std::exception& error) {
    ShowError("Error", error.what());
    return false;
  }
  m_pending = -1;
  Reload();
  return true;
}

// A pending record is not in the dataset yet, so cancelling it is enough and the grid is read
// again here. For a stored record only the dataset changes; the copied rows follow at the next
// Reload.
void TDbGridModel::Delete_Record(int row) {
  if (!Has_Data()) return;
  if (Pending_Row() >= 0 && row == m_pending) {
    Visit(m_data, m_client, [](auto& d) { d.Cancel(); });
    m_pending = -1;
    Reload();
    return;
  }
  if (!Move_To(row)) return;
  Visit(m_data, m_client, [this](auto& d) {
    // Move_To does nothing when the cursor is already on the row, so an edit may still be open on
    // it; it is given up before the delete.
    if (Editing()) d.Cancel();
    d.Delete();
  });
}

std::string TDbGridModel::Column_Kind(int column) const {
  if (column < 0 || column >= static_cast<int>(m_columns.size())) return {};
  return Kind(m_columns[column]);
}

void TDbGridModel::SetColumns(std::vector<TDbGridColumn> columns) {
  beginResetModel();
  m_columns = std::move(columns);
  endResetModel();
  // The copied rows hold one value per column in column order, so a new set of columns needs all
  // of them read again.
  Reload();
}

// A persistent field decides alone: a float field gives its pattern and other classes give none.
// Only a column without a persistent field takes the pattern of the dataset's own field.
std::string TDbGridModel::Display_Format(const TDbGridColumn& column) const {
  if (const auto* real = dynamic_cast<const TFloatField*>(column.Field)) return real->DisplayFormat;
  if (column.Field || (!m_data && !m_client)) return {};
  return Visit(m_data, m_client, [&column](auto& d) {
    auto* field = d.FindField(column.FieldName);
    return field ? field->DisplayFormat : std::string();
  });
}

// Reads the dataset's current record, wherever the cursor stands. A field that is not found still
// adds an empty value, so that positions in the row keep matching m_columns.
std::vector<TDbValue> TDbGridModel::Read_Row() const {
  std::vector<TDbValue> row;
  for (const TDbGridColumn& column : m_columns) {
    if (column.Field) {
      row.push_back(column.Field->Value());
    } else {
      row.push_back((m_data || m_client) ? Visit(m_data, m_client,
                                                  [&column](auto& d) {
                                                    auto* field = d.FindField(column.FieldName);
                                                    return field ? field->Value() : TDbValue();
                                                  })
                                          : TDbValue());
    }
  }
  return row;
}

// Builds the texts from which symbol and pattern cells are drawn. Symbol 12 with Color 255 gives
// "12/255"; a pattern cell joins its value, size, background, foreground and thickness in that
// order. Other cells and null values keep an empty text, which data() takes as no picture.
TDbGridModel::TRowPictures TDbGridModel::Read_Pictures() const {
  TRowPictures pictures;
  pictures.Texts.resize(m_columns.size());
  auto text_of = [this](const char* name) {
    return Visit(m_data, m_client, [name](auto& d) {
      auto* field = d.FindField(name);
      return field && !field->IsNull() ? field->AsString() : std::string();
    });
  };
  bool any = false;
  const std::vector<TDbValue> row = Read_Row();
  for (size_t c = 0; c < m_columns.size(); ++c) {
    const std::string kind = Kind(m_columns[c]);
    if (kind != "TSymbolField" && kind != "TPatternField") continue;
    const TDbValue& value = row[c];
    if (value.IsNull()) continue;
    any = true;
    if (kind == "TSymbolField")
      pictures.Texts[c] = value.AsString() + "/" + text_of("Color");
    else
      pictures.Texts[c] = value.AsString() + "/" + text_of("PatternSize") + "/" + text_of("Background") + "/" +
                          text_of("Foreground") + "/" + text_of("PatternThick");
  }
  if (any) {
    const std::string fill = text_of("FillPercent");
    double percent = 0;
    // The percentage is cut, not rounded: 37.9 becomes 37. Text that is not a number leaves
    // FillPercent at its initial value.
    if (!fill.empty() && Try_Text_To_Real_Settings(fill, US_Format_Settings(), percent))
      pictures.FillPercent = static_cast<int>(percent);
  }
  return pictures;
}

// The editing class of a column: the persistent field's, or for a plain
// column the class of its dataset column's type.
std::string TDbGridModel::Kind(const TDbGridColumn& column) const {
  if (column.Field) return column.Field->ClassName();
  if (!m_data && !m_client) return {};
  return Visit(m_data, m_client, [&column](auto& d) { return Kind_Of(d.FindField(column.FieldName)); });
}

void TDbGridModel::Reload() {
  // A pending edit is stored first; when it cannot be, the grid stays as it is.
  Post_Pending();
  // This has to come before the Move_To below, which would otherwise try to store a pending row
  // and so start another Reload from inside this one.
  m_pending = -1;
  beginResetModel();
  m_rows.clear();
  m_pictures.clear();
  if (Has_Data() && !Visit(m_data, m_client, [](auto& d) { return d.IsEmpty(); })) {
    Visit(m_data, m_client, [this](auto& d) {
      const int current = d.RecNo();
      // Keeps whatever is attached to the dataset from following each step of the walk through the
      // records.
      d.DisableControls();
      for (d.First(); !d.Eof(); d.Next()) {
        m_rows.push_back(Read_Row());
        m_pictures.push_back(Read_Pictures());
      }
      d.EnableControls();
      // The walk ends behind the last record, so the cursor is taken back to where it stood. RecNo
      // counts from 1, hence the minus one.
      Move_To(current - 1);
    });
  }
  endResetModel();
}

// Puts the dataset's cursor on a grid row and returns false when it cannot get there. Leaving a
// pending record stores it and reloads the grid, so the row number is then looked up among the new
// rows.
bool TDbGridModel::Move_To(int row) {
  if (!Has_Data()) return false;
  if (Pending_Row() >= 0) {
    // The record being appended is complete once the user leaves it.
    if (row == m_pending) return true;
    if (!Post_Pending_Row()) return false;
  }
  return Visit(m_data, m_client, [row](auto& d) {
    if (row < 0 || row >= d.RecordCount()) return false;
    if (d.RecNo() == row + 1) return true;
    // The cursor is only stepped forwards, so a target behind it is reached from the start: from
    // record 5 to row 1, First goes to record 1 and one Next to record 2.
    if (d.RecNo() > row + 1) d.First();
    while (d.RecNo() < row + 1 && !d.Eof()) d.Next();
    return d.RecNo() == row + 1;
  });
}

TDbValue TDbGridModel::Value(int row, int column) const {
  if (row < 0 || row >= static_cast<int>(m_rows.size()) || column < 0 || column >= static_cast<int>(m_columns.size()))
    return {};
  return m_rows[row][column];
}

int TDbGridModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  // The blank row is counted although m_rows is empty, so that the view has a cell to open an
  // editor in.
  return Is_New_Row(0) ? 1 : static_cast<int>(m_rows.size());
}

int TDbGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant TDbGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const TDbGridColumn& column = m_columns[index.column()];
  // Static, because the reference taken on the next line has to stay valid for the rest of the
  // call.
  static const TDbValue blank;
  const TDbValue& value = Is_New_Row(index.row()) ? blank : m_rows[index.row()][index.column()];
  const std::string kind = Kind(column);
  const bool boolean = kind == "TBooleanField";
  const bool colour = kind == "TColorField";
  switch (role) {
    case Qt::DisplayRole:
      // These cells have no text: a Boolean shows through its check state and a colour through its
      // background.
      if (boolean || colour) return {};
      if (kind == "TMemoField" || kind == "TWideMemoField") return Text_Of(value).left(Memo_Cell_Characters);
      if (value.Kind() == TDbValueKind::Real) {
        // Real columns show as their field's display pattern says; editing
        // works on the plain number.
        const std::string pattern = Display_Format(column);
        if (!pattern.empty()) return QString::fromStdString(Format_Float_Pattern(value.AsFloat(), pattern));
      }
      return Text_Of(value);
    case Qt::EditRole:
      if (boolean || colour) return {};
      return Text_Of(value);
    case Qt::TextAlignmentRole: return static_cast<int>(column.Alignment | Qt::AlignVCenter);
    case Picture_Text_Role:
    case Picture_Kind_Role:
    case Fill_Percent_Role: {
      // The blank row has no entry in m_pictures, so the index is checked before it is used.
      if (index.row() >= static_cast<int>(m_pictures.size())) return {};
      const TRowPictures& pictures = m_pictures[index.row()];
      const std::string& text = pictures.Texts[index.column()];
      if (text.empty()) return {};
      if (role == Picture_Text_Role) return QString::fromStdString(text);
      // 1 stands for a symbol and 2 for a pattern. Only these two kinds of column ever get a
      // picture text, so nothing else arrives here.
      if (role == Picture_Kind_Role) return kind == "TSymbolField" ? 1 : 2;
      return pictures.FillPercent < 0 ? QVariant() : QVariant(pictures.FillPercent);
    }
    case Pick_List_Role: {
      QStringList entries;
      for (const std::string& entry : Pick_List(index.column())) entries << QString::fromStdString(entry);
      return entries;
    }
    case Pick_Only_Role:
      return Is_Lookup(column);
    case Qt::CheckStateRole:
      if (!boolean) return {};
      return static_cast<int>(value.AsBoolean() ? Qt::Checked : Qt::Unchecked);
    case Qt::BackgroundRole: {
      // A colour cell without a value falls through to the striped background like any other cell.
      // Negative colour numbers are shown as 0.
      if (colour && !value.IsNull()) {
        const TColor c = value.AsInteger() < 0 ? 0 : static_cast<TColor>(value.AsInteger());
        return QVariant::fromValue(QColor(Red_Of(c), Green_Of(c), Blue_Of(c)));
      }
      // Record 1 in the grid's colour, record 2 white, and so on.
      return QVariant::fromValue((index.row() % 2 == 0) ? m_grid_colour : QColor(Qt::white));
    }
    default: return {};
  }
}

// Row headers count from 1, as the records do. Column tips are found by field name and not by
// position, so they survive a new set of columns.
QVariant TDbGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
  if (orientation == Qt::Vertical) return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
  if (section < 0 || section >= static_cast<int>(m_columns.size())) return {};
  if (role == Qt::ToolTipRole) {
    for (const auto& [field, tip] : m_header_tips)
      if (Sql_Same_Name(field, m_columns[section].FieldName)) return QString::fromStdString(tip);
    return {};
  }
  return QString::fromStdString(m_columns[section].Title);
}

// Any earlier tip of the field goes first, so a field has at most one, and an empty tip simply
// removes it.
void TDbGridModel::Set_Header_Tip(const std::string& field_name, const std::string& tip) {
  std::erase_if(m_header_tips, [&](const auto& entry) { return Sql_Same_Name(entry.first, field_name); });
  if (!tip.empty()) m_header_tips.emplace_back(field_name, tip);
  // Without columns the last section would be -1; the lower bound keeps it at 0.
  emit headerDataChanged(Qt::Horizontal, 0, std::max(0, columnCount() - 1));
}

Qt::ItemFlags TDbGridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  const TDbGridColumn& column = m_columns[index.column()];
  if (column.ReadOnly) return flags;
  // A type name is picked for the key it stands for.
  if (column.Field && column.Field->FieldKind == TEditFieldKind::fkLookup)
    return Is_Lookup(column) ? flags | Qt::ItemIsEditable : flags;
  const std::string kind = Kind(column);
  if (kind == "TBooleanField") return flags;  // toggled by Toggle_Bool_Cell
  // No text editor opens on these cells; their values have to be set by other means than typing.
  if (column.Ellipsis || kind == "TColorField") return flags;
  return flags | Qt::ItemIsEditable;
}

bool TDbGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid()) return false;
  const TDbGridColumn& column = m_columns[index.column()];
  if (column.ReadOnly) return false;
  if (role == Qt::CheckStateRole && Kind(column) == "TBooleanField")
    return Set_Field_Value(index.row(), column.FieldName,
                           TDbValue::Boolean(value.toInt() == static_cast<int>(Qt::Checked)));
  if (role != Qt::EditRole) return false;
  std::string field_name;
  TDbValue typed;
  // The text is checked before a record is appended, so a wrong number typed into the blank row
  // adds nothing. field_name may come back different from the column's own name, as it does for
  // lookup columns.
  if (!Typed_Value(column, value.toString(), field_name, typed)) return false;
  if (Is_New_Row(index.row())) {
    // Nothing typed leaves the blank row as it was.
    if (typed.IsNull()) return true;
    if (Append_Record() < 0) return false;
  }
  // The blank row is row 0 and Append_Record turns it into record row 0, so the index still points
  // at the right row.
  return Set_Field_Value(index.row(), field_name, typed);
}

bool TDbGridModel::Is_Lookup(const TDbGridColumn& column) const {
  const TEditField* field = column.Field;
  return field && field->FieldKind == TEditFieldKind::fkLookup && field->LookupDataSet && !field->KeyFields.empty() &&
         !field->LookupKeyFields.empty() && !field->LookupResultField.empty();
}

// Works out what to store for a typed text and in which field. A lookup column shows a name but
// stores the key that belongs to it, so its field_name is the key field. Empty text means null.
// False is returned only after the user has seen a message.
bool TDbGridModel::Typed_Value(const TDbGridColumn& column, const QString& text, std::string& field_name,
                               TDbValue& value) const {
  field_name = column.FieldName;
  value = TDbValue::Null();
  if (Is_Lookup(column)) {
    const TEditField& lookup = *column.Field;
    field_name = lookup.KeyFields;
    if (text.trimmed().isEmpty()) return true;
    try {
      if (std::optional<TDbValue> key = Lookup_Key_Of(*column.Field, text.toStdString())) {
        value = *key;
        return true;
      }
    } catch (const std::exception& error) {
      ShowError("Error", error.what());
      return false;
    }
    const std::string label = lookup.DisplayLabel.empty() ? lookup.FieldName : lookup.DisplayLabel;
    ShowError("Error", "Could not find \"" + text.toStdString() + "\" in " + label);
    return false;
  }
  if (text.isEmpty()) return true;
  const bool real =
      Has_Data() && Visit(m_data, m_client, [&field_name](auto& d) { return Is_Real(d.FindField(field_name)); });
  // Columns that are not real pass the text on unchanged; a problem in converting it shows up
  // later, when Post_Values sets the field.
  if (!real) {
    value = TDbValue::Text(text.toStdString());
    return true;
  }
  // Numbers as the user writes them; the "." of the plain edit text too.
  double number = 0;
  // The user's own settings are tried first and win when both could read the text. With a decimal
  // comma, "2,5" is read as 2.5 at the first try.
  if (Try_Text_To_Real_Settings(text.toStdString(), Process_Format_Settings(), number) ||
      Try_Text_To_Real_Settings(text.toStdString(), US_Format_Settings(), number)) {
    value = TDbValue::Real(number);
    return true;
  }
  ShowError("Error", "'" + text.toStdString() + "' is not a valid floating point value");
  return false;
}

// A lookup column reads its names from the lookup dataset at each call, opening it if needed,
// leaving it open and moving its cursor. Empty names are left out. A failure is only logged,
// because data() asks for this list too, and the names read so far are returned.
std::vector<std::string> TDbGridModel::Pick_List(int column) const {
  if (column < 0 || column >= static_cast<int>(m_columns.size())) return {};
  const TDbGridColumn& shown = m_columns[column];
  if (!Is_Lookup(shown)) return shown.PickList;
  std::vector<std::string> names;
  TDictDataSet& types = *shown.Field->LookupDataSet;
  try {
    if (!types.Active()) types.Open();
    for (types.First(); !types.Eof(); types.Next()) {
      const TDbField& name = types.FieldByName(shown.Field->LookupResultField);
      if (!name.IsNull() && !name.AsString().empty()) names.push_back(name.AsString());
    }
  } catch (const std::exception& error) {
    Zardoz_Log_Line(std::string("The type names could not be read: ") + error.what());
  }
  return names;
}

bool TDbGridModel::Set_Field_Value(int row, const std::string& field_name, const TDbValue& value) {
  return Post_Values(row, {{field_name, value}});
}

// Sets several fields of one record in a single edit, so that they are stored together or, on an
// error, cancelled together. Errors other than an abort are shown here; callers only need the
// result.
bool TDbGridModel::Post_Values(int row, const std::vector<std::pair<std::string, TDbValue>>& values) {
  if (!Move_To(row)) return false;
  // The record being appended takes the values and is stored once left.
  const bool appending = Pending_Row() == row;
  auto cancel = [this, appending] {
    // A record being appended is not cancelled on an error, since that would throw away everything
    // typed into it so far.
    if (!appending && Editing()) Visit(m_data, m_client, [](auto& d) { d.Cancel(); });
  };
  try {
    Visit(m_data, m_client, [&values, appending](auto& d) {
      // An appended record is already in insert state; Edit is needed only when the dataset is
      // just browsing.
      if (d.State() == TDataSetState::dsBrowse) d.Edit();
      for (const auto& [name, value] : values) d.FieldByName(name).SetValue(value);
      if (!appending) d.Post();
    });
  } catch (const EZardozAbort&) {
    cancel();
    return false;
  } catch (const std::exception& error) {
    cancel();
    ShowError("Error", error.what());
    return false;
  }
  // The whole row is read back and not just the values sent, because lookup names and pictures
  // depend on other fields of the record.
  m_rows[row] = Read_Row();
  m_pictures[row] = Read_Pictures();
  emit dataChanged(this->index(row, 0), this->index(row, columnCount() - 1));
  return true;
}

bool TDbGridModel::Is_Bool_Column(int column) const {
  return column >= 0 && column < static_cast<int>(m_columns.size()) && Kind(m_columns[column]) == "TBooleanField";
}

bool TDbGridModel::Toggle_Bool_Cell(const QModelIndex& index) {
  if (!index.isValid() || !Is_Bool_Column(index.column())) return false;
  const TDbGridColumn& column = m_columns[index.column()];
  // Read-only can be set on the column, on its persistent field or on the dataset's field; any one
  // of them blocks the toggle.
  if (column.ReadOnly || (column.Field && column.Field->ReadOnly)) return false;
  if (Has_Data() && Visit(m_data, m_client, [&column](auto& d) {
        auto* field = d.FindField(column.FieldName);
        return field && field->ReadOnly;
      }))
    return false;
  // Taken before the append, so the result follows what the cell showed and not what a new record
  // may start with.
  const TDbValue value = Value(index.row(), index.column());
  if (Is_New_Row(index.row()) && Append_Record() < 0) return false;
  // Null and false become true, and true becomes false; a toggle never brings null back.
  return Set_Field_Value(index.row(), column.FieldName, TDbValue::Boolean(value.IsNull() || !value.AsBoolean()));
}

namespace {

// Lets the space bar toggle the current Boolean cell. It is a child of the grid and is deleted
// with it.
class TBoolKeyFilter : public QObject {
 public:
  TBoolKeyFilter(QTableView& grid, TDbGridModel& model) : QObject(&grid), m_grid(grid), m_model(model) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Space) return false;
    // The space goes on to the grid as usual; on a Boolean cell it toggles.
    Guarded_Click([this] { m_model.Toggle_Bool_Cell(m_grid.currentIndex()); });
    // On a Boolean column the space is swallowed even when the toggle was refused, so a read-only
    // cell does not react to it in some other way.
    return m_model.Is_Bool_Column(m_grid.currentIndex().column());
  }

 private:
  QTableView& m_grid;
  TDbGridModel& m_model;
};

}  // namespace

void Wire_Bool_Cells(QTableView& grid, TDbGridModel& model) {
  // The model is the context object, so the connection ends when the model is destroyed.
  QObject::connect(&grid, &QTableView::clicked, &model, [&model](const QModelIndex& index) {
    Guarded_Click([&model, index] { model.Toggle_Bool_Cell(index); });
  });
  grid.installEventFilter(new TBoolKeyFilter(grid, model));
  grid.setItemDelegate(new TGridCheckBoxDelegate(grid));
}

// Keeps the dataset's cursor on the grid's current row. The model must be set on the grid
// beforehand: setModel gives the view a new selection model, and a connection to the old one would
// no longer hear of changes.
void Follow_Current_Row(QTableView& grid, TDbGridModel& model) {
  QObject::connect(grid.selectionModel(), &QItemSelectionModel::currentRowChanged, &model,
                   [&grid, &model](const QModelIndex& current) {
                     if (!current.isValid()) return;
                     const int pending = model.Pending_Row();
                     if (pending < 0 || current.row() == pending) {
                       Guarded_Click([&model, row = current.row()] { model.Move_To(row); });
                       return;
                     }
                     // Storing the pending record resets the model, which must not happen while
                     // the selection model is still reporting this change, so it waits for the
                     // event loop.
                     QTimer::singleShot(0, &model,
                                        [&grid, &model, pending, row = current.row(), column = current.column()] {
                                          // Something else may have stored or cancelled the record
                                          // in the meantime; then there is nothing left to do.
                                          if (model.Pending_Row() != pending) return;
                                          bool stored = false;
                                          Guarded_Click([&model, &stored] { stored = model.Post_Pending_Row(); });
                                          if (!stored && model.Pending_Row() >= 0) {
                                            // The record could not be stored, so the user is taken
                                            // back to it, in the column just chosen.
                                            grid.setCurrentIndex(model.index(model.Pending_Row(), column));
                                            return;
                                          }
                                          const int last = model.rowCount() - 1;
                                          if (last < 0) return;
                                          // A record dropped as empty leaves one row fewer. With 3
                                          // records and a pending one at row 1, a click on row 3
                                          // finds only rows 0 to 2 afterwards and lands on row 2.
                                          const int to = std::min(row, last);
                                          Guarded_Click([&model, to] { model.Move_To(to); });
                                          // The reset cleared the view's current cell. Setting it
                                          // runs the handler above once more, but the cursor is
                                          // then already on that row.
                                          grid.setCurrentIndex(model.index(to, column));
                                        });
                   });
}

// Finds the first or last visible column, or -1 when there is none. With 5 columns and column 4
// hidden, the last one is 3.
int TDbGridView::Edge_Column(bool last) const {
  const int columns = model() ? model()->columnCount() : 0;
  for (int k = 0; k < columns; ++k) {
    const int column = last ? columns - 1 - k : k;
    if (!isColumnHidden(column)) return column;
  }
  return -1;
}

// Moving on from the last visible cell of the last row appends a record, where the standard view
// would wrap round to the top. All other moves are left to QTableView.
QModelIndex TDbGridView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  auto* grid_model = dynamic_cast<TDbGridModel*>(model());
  const QModelIndex current = currentIndex();
  if (action != MoveNext || !grid_model || !current.isValid() || current.row() != grid_model->rowCount() - 1 ||
      current.column() != Edge_Column(true))
    return QTableView::moveCursor(action, modifiers);
  // Nothing typed yet into an empty table's blank row: nowhere to go.
  if (grid_model->Is_New_Row(current.row())) return current;
  // Stays -1 if the append does not complete, and the current cell is then kept.
  int row = -1;
  Guarded_Click([grid_model, &row] { row = grid_model->Append_Record(); });
  if (row < 0) return current;
  return grid_model->index(row, std::max(0, Edge_Column(false)));
}

// Makes Enter move on like Tab, including the new record after the last cell.
void TDbGridView::keyPressEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
    QTableView::keyPressEvent(event);
    return;
  }
  event->accept();
  // An open editor commits its text on the way (queued by the delegate);
  // the move waits for it, so that the value is stored in the cell it was
  // typed into.
  QTimer::singleShot(0, this, [this] {
    // An editor that is still open by now keeps the current cell where it is.
    if (state() == EditingState) return;
    const QModelIndex next = moveCursor(MoveNext, Qt::NoModifier);
    if (next.isValid()) setCurrentIndex(next);
  });
}
