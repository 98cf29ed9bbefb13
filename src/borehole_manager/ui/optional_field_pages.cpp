/*
 * Builds a tab widget of input rows from the data dictionary and ties each row to a field of the
 * open Location record. AddOptionalFields drives a rebuild: it clears the pages, has
 * Sync_Tab_Columns bring cdTabColumn up to date, hands the visible columns to Add_Field and ends
 * with Load. After that, Load copies the record into the editors and Store copies one editor back
 * into the record. fLoading keeps the first from setting off the second. fEditors and fRowCount
 * run parallel to the rows and tabs, so they must be filled and cleared together with the widgets.
 */
#include "borehole_manager/ui/optional_field_pages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QToolButton>

#include <algorithm>

#include "commands/command_services.h"
#include "core/message_boxes.h"
#include "core/ov_error.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "database/dict_data.h"
#include "database/dm.h"
#include "platform/db/sql_tokens.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// A null flag counts as false, so a dictionary row with no value for it is treated as not set.
bool Flag(TClientDataSet& ds, const char* name) {
  const TField& field = ds.FieldByName(name);
  return !field.IsNull() && field.AsBoolean();
}

bool Is_Text_Type(const std::string& type) { return Sql_Same_Name(type, "String") || Sql_Same_Name(type, "List"); }

// Day numbers count from 30 December 1899, Julian day 2415019.
constexpr qint64 kDayZero = 2415019;

// Load disables the editors and Store does nothing unless this holds. The tests run left to right,
// so dm is not followed when it is null.
bool Record_Open() { return dm && dm->Connected() && dm->qLocData.Active() && !dm->qLocData.IsEmpty(); }

}  // namespace

TOptionalFieldPages::TOptionalFieldPages(QWidget* parent) : QTabWidget(parent) {
  setObjectName(QStringLiteral("Optional_Pages"));
}

// Gives null for a field that has no row. The pointer lasts only until the next
// ClearOptionalFields, which deletes the pages.
QWidget* TOptionalFieldPages::Editor(const std::string& field) const {
  for (const TFieldEditor& editor : fEditors)
    if (Sql_Same_Name(editor.Field, field)) return editor.Editor;
  return nullptr;
}

void TOptionalFieldPages::ClearOptionalFields() {
  // The entries hold plain pointers into the pages deleted below, so they must not outlive them.
  // Emptying the list also restarts the editor indexes at 0.
  fEditors.clear();
  fRowCount.clear();
  while (count() > 0) {
    QWidget* page = widget(0);
    // QTabWidget::removeTab takes the page out but does not delete it. The page is therefore
    // fetched first and deleted by hand, which also deletes its editors as child widgets.
    removeTab(0);
    delete page;
  }
}

// Marks and sweeps: every visible column of the sheet is first hidden, the columns that still have
// a suitable field are shown again or added, and those left hidden are deleted. It needs qLocData
// open, which AddOptionalFields sees to, because the fields are matched against it.
void TOptionalFieldPages::Sync_Tab_Columns() {
  TdmDict& dict = *dmDict;
  dict.PositionCdTabSheet("Location");
  const TDbValue tab = dict.cdTabSheet.FieldByName("TabId").Value();
  TClientDataSet& column = dict.cdTabColumn;
  auto on_sheet = [&] { return column.FieldByName("TabId").AsInteger() == tab.AsInteger(); };
  for (column.First(); !column.Eof(); column.Next())
    if (on_sheet() && Flag(column, "Visible")) {
      column.Edit();
      column.FieldByName("Visible").SetAsBoolean(false);
      column.Post();
    }
  // The loop below takes whatever rows cdField holds and tests no table name, so cdTable has to
  // stand on Location before RefreshTable is called.
  if (!dict.cdTable.Locate("TableName", {TDbValue::Text("Location")}, {true, false}))
    throw EOvError("'Location' table not found in Tables.xml");
  TClientDataSet& field = dict.cdField;
  dict.RefreshTable(field);
  for (field.First(); !field.Eof(); field.Next()) {
    // A field that is both required and IsOV is left out; one that is only required, or only IsOV,
    // stays in if it is displayed and editable.
    if ((Flag(field, "IsRequired") && Flag(field, "IsOV")) || !Flag(field, "IsDisplayed") || !Flag(field, "IsEditable"))
      continue;
    const std::string name = field.FieldByName("FieldName").AsString();
    if (!dm->qLocData.FindField(name)) continue;
    const bool found = column.Locate("TabId;FieldName", {tab, TDbValue::Text(name)}, {true, false});
    // A column that exists keeps its caption and width and is only made visible again. A new one
    // goes to the page named Optional.
    if (found) {
      column.Edit();
    } else {
      column.Append();
      column.FieldByName("FieldName").SetAsString(name);
      const int size = field.FieldByName("Size").IsNull() ? 0 : static_cast<int>(field.FieldByName("Size").AsInteger());
      // Text fields take their dictionary size as width. Others get -1, which Add_Field turns into
      // its standard editor width.
      column.FieldByName("Width").SetAsInteger(Is_Text_Type(field.FieldByName("ColType").AsString()) ? size : -1);
      column.FieldByName("Caption").SetAsString("Optional");
    }
    column.FieldByName("Visible").SetAsBoolean(true);
    column.Post();
  }
  // The cursor moves on only when nothing was deleted. Delete leaves it on the following row, and
  // a Next there would skip that row.
  for (column.First(); !column.Eof();)
    if (on_sheet() && !Flag(column, "Visible"))
      column.Delete();
    else
      column.Next();
}

void TOptionalFieldPages::AddOptionalFields() {
  if (!dm || !dmDict || !dm->Connected()) return;
  // Remembered by text, not by index, because the rebuild can change the number and order of the
  // pages.
  const QString previous = currentIndex() >= 0 ? tabText(currentIndex()) : QString();
  setUpdatesEnabled(false);
  ClearOptionalFields();
  try {
    if (!dm->qLocNames.Active()) dm->qLocNames.Open();
    // Without an open qLocData there is no field list to match, so the current log's record is
    // loaded first. If that gives no open data set, the pages stay empty.
    if (!dm->qLocData.Active() && !dm->qLocNames.IsEmpty()) dm->SetLocData(dm->current_log());
    if (!dm->qLocData.Active()) {
      setUpdatesEnabled(true);
      return;
    }
    Sync_Tab_Columns();
    TClientDataSet& column = dmDict->cdTabColumn;
    const std::int64_t tab = dmDict->cdTabSheet.FieldByName("TabId").AsInteger();
    // The rows are copied out before any widget is built, so the loop over them does not depend on
    // the cursor of cdTabColumn.
    std::vector<std::tuple<std::string, std::string, int>> rows;
    for (column.First(); !column.Eof(); column.Next())
      if (column.FieldByName("TabId").AsInteger() == tab && Flag(column, "Visible"))
        rows.emplace_back(
            column.FieldByName("Caption").AsString(), column.FieldByName("FieldName").AsString(),
            column.FieldByName("Width").IsNull() ? 0 : static_cast<int>(column.FieldByName("Width").AsInteger()));
    for (const auto& [caption, name, width] : rows) Add_Field(caption, name, width);
  } catch (...) {
    // Updates are switched back on before the error goes on, otherwise the widget would stay
    // frozen on screen.
    setUpdatesEnabled(true);
    throw;
  }
  for (int i = 0; i < count(); ++i)
    if (tabText(i).compare(previous, Qt::CaseInsensitive) == 0) setCurrentIndex(i);
  setUpdatesEnabled(true);
  Load();
}

// Leaves without adding anything if the field is unknown or not displayed, so fEditors and
// fRowCount stay in step with the widgets.
void TOptionalFieldPages::Add_Field(const std::string& caption, const std::string& name, int width) {
  TClientDataSet& field = dmDict->cdField;
  if (!field.Locate("FieldName", {TDbValue::Text(name)}, {true, false}) || !Flag(field, "IsDisplayed")) return;
  int page = -1;
  for (int i = 0; i < count(); ++i)
    if (tabText(i).compare(Q(caption), Qt::CaseInsensitive) == 0) page = i;
  if (page < 0) {
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* box = new QWidget;
    box->setObjectName(Q("page_" + caption));
    scroll->setWidget(box);
    page = addTab(scroll, Q(caption));
    // A new page's counter has the same index as its tab, since pages are only appended here and
    // only removed all together.
    fRowCount.push_back(0);
  }
  QWidget* box = static_cast<QScrollArea*>(widget(page))->widget();
  // The page has no layout, so rows are placed by pixel: the first at 16, the second at 40, the
  // third at 64.
  const int top = 16 + 24 * fRowCount[static_cast<size_t>(page)]++;
  const std::string type = field.FieldByName("ColType").AsString();
  const QString label_text = Q(field.FieldByName("ShortDesc").AsString());
  TFieldEditor editor{name, type, nullptr};
  if (Sql_Same_Name(type, "Boolean")) {
    auto* check = new QCheckBox(label_text, box);
    check->resize(check->fontMetrics().horizontalAdvance(label_text) + 40, 20);
    check->move(126, top + 2);
    // The slot keeps the index this editor will have after the push_back at the end. A pointer or
    // reference into fEditors would go stale when the vector grows.
    connect(check, &QCheckBox::toggled, this, [this, editor_index = fEditors.size()] {
      if (!fLoading) Store(fEditors[editor_index]);
    });
    editor.Editor = check;
  } else {
    auto* label = new QLabel(label_text, box);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setGeometry(0, top + 2, 138, 20);
    if (Sql_Same_Name(type, "Datetime")) {
      auto* date = new QDateEdit(box);
      date->setCalendarPopup(true);
      date->setGeometry(143, top, 121, 22);
      connect(date, &QDateEdit::editingFinished, this, [this, editor_index = fEditors.size()] {
        if (!fLoading) Store(fEditors[editor_index]);
      });
      editor.Editor = date;
    } else if (Sql_Same_Name(type, "List")) {
      auto* button = new QToolButton(box);
      button->setText(QStringLiteral("..."));
      button->setToolTip(Q("Edit " + field.FieldByName("ShortDesc").AsString() + " List values"));
      button->setGeometry(143, top, 20, 22);
      connect(button, &QToolButton::clicked, this, [] { Zardoz_Error(Not_Available_Text("The pick-list editor")); });
      auto* combo = new QComboBox(box);
      // The combo must be editable before its lineEdit is connected below, as QComboBox has no
      // line edit until then.
      combo->setEditable(true);
      std::vector<std::string> items;
      // A pick list that cannot be read is logged only; the field still gets its editor and can be
      // typed into.
      try {
        dm->FillComboList("Location", name, items, false);
      } catch (const EOvError& e) {
        Zardoz_Log_Line(std::string("The pick list of ") + name + " was not read: " + e.what());
      }
      for (const std::string& item : items) combo->addItem(Q(item));
      // Widths under 51 give 121 pixels. Wider ones take three pixels per unit, capped by the room
      // in the widget: width 100 in a widget 500 wide gives min(300, 257) = 257.
      const int list_width = width < 51 ? 121 : std::min(3 * width, std::max(121, this->width() - 243));
      combo->setGeometry(165, top, list_width, 22);
      connect(combo->lineEdit(), &QLineEdit::editingFinished, this, [this, editor_index = fEditors.size()] {
        if (!fLoading) Store(fEditors[editor_index]);
      });
      editor.Editor = combo;
    } else {
      auto* edit = new QLineEdit(box);
      edit->setGeometry(143, top, width < 51 ? 121 : 3 * width, 22);
      connect(edit, &QLineEdit::editingFinished, this, [this, editor_index = fEditors.size()] {
        if (!fLoading) Store(fEditors[editor_index]);
      });
      editor.Editor = edit;
    }
  }
  editor.Editor->setObjectName(Q(name));
  // With no layout to report a size, the scroll area learns the height of the rows from this
  // minimum.
  box->setMinimumHeight(top + 40);
  fEditors.push_back(editor);
}

void TOptionalFieldPages::Load() {
  // setChecked emits toggled, which would otherwise write the value just read straight back
  // through Store.
  fLoading = true;
  const bool open = Record_Open();
  for (const TFieldEditor& editor : fEditors) {
    TDbField* field = open ? dm->qLocData.FindField(editor.Field) : nullptr;
    const bool null = !field || field->IsNull();
    if (auto* check = qobject_cast<QCheckBox*>(editor.Editor)) {
      check->setChecked(!null && field->AsBoolean());
    } else if (auto* date = qobject_cast<QDateEdit*>(editor.Editor)) {
      // The fraction of the day number is cut off, so 45292.75 becomes Julian day 2460311, which
      // is 1 January 2024.
      date->setDate(null ? QDate::currentDate()
                         : QDate::fromJulianDay(kDayZero + static_cast<qint64>(field->AsDateTime())));
    } else if (auto* combo = qobject_cast<QComboBox*>(editor.Editor)) {
      combo->setCurrentText(null ? QString() : Q(field->AsString()));
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor.Editor)) {
      edit->setText(null ? QString() : Q(field->AsString()));
      edit->setModified(false);
    }
    editor.Editor->setEnabled(open);
  }
  fLoading = false;
}

// Writes one editor to the record and posts at once. On bad input or a failed post it calls Load,
// so the editors show what the record holds again.
void TOptionalFieldPages::Store(const TFieldEditor& editor) {
  if (!Record_Open()) return;
  TDbQuery& record = dm->qLocData;
  TDbValue value;
  if (auto* check = qobject_cast<QCheckBox*>(editor.Editor)) {
    value = TDbValue::Boolean(check->isChecked());
  } else if (auto* date = qobject_cast<QDateEdit*>(editor.Editor)) {
    value = TDbValue::DateTime(static_cast<double>(date->date().toJulianDay() - kDayZero));
  } else {
    auto* combo = qobject_cast<QComboBox*>(editor.Editor);
    auto* edit = qobject_cast<QLineEdit*>(editor.Editor);
    const std::string text = (combo ? combo->currentText() : edit->text()).trimmed().toStdString();
    // Emptied text leaves value as constructed, so no empty string is stored and no number is
    // parsed.
    if (!text.empty()) {
      if (Sql_Same_Name(editor.Type, "Float") || Sql_Same_Name(editor.Type, "Integer")) {
        double number = 0;
        if (!Try_Text_To_Real(text, number)) {
          ShowError("Borehole Manager", "'" + text + "' is not a valid number");
          Load();
          return;
        }
        // Integer fields are parsed as real numbers too and then cut, so 3.7 is stored as 3.
        value = Sql_Same_Name(editor.Type, "Integer") ? TDbValue::Integer(static_cast<std::int64_t>(number))
                                                      : TDbValue::Real(number);
      } else {
        value = TDbValue::Text(text);
      }
    }
  }
  // A record already in edit or insert state is used as it is; Edit is called only to get out of
  // browsing.
  const bool editing = record.State() == TDataSetState::dsEdit || record.State() == TDataSetState::dsInsert;
  try {
    if (!editing) record.Edit();
    record.FieldByName(editor.Field).SetValue(value);
    dm->PostDataSet(record);
  } catch (const std::exception& error) {
    // A failed post can leave the record in edit state. It is cancelled before Load reads it, so
    // the rejected value is not shown as if it were stored.
    if (record.State() == TDataSetState::dsEdit || record.State() == TDataSetState::dsInsert) record.Cancel();
    // EDmAbort ends the edit without a message; other errors are shown.
    if (!dynamic_cast<const EDmAbort*>(&error)) ShowError("Borehole Manager", error.what());
    Load();
  }
}
