/*
 * Shows the current borehole's Location record, held in dm->qLocData, and writes the user's edits
 * back to it. Load fills the fixed editors, comments, optional pages and symbol buttons. Store
 * posts a fixed field of an existing borehole at once, while Store_Optional, Store_Comments and
 * the symbol buttons just change the record and leave it unposted. fLoading is set while controls
 * are filled, so their signals do not write the values straight back. Store_Typed collects text
 * still waiting in an editor, so it belongs before any step that posts or leaves the record.
 */
#include "borehole_manager/ui/location_page.h"
#include "borehole_manager/ui/pick_list_editor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <filesystem>

#include "borehole_manager/ui/coordinate_projections.h"
#include "commands/command_execution.h"
#include "commands/command_services.h"
#include "core/command_type.h"
#include "coords/datum_catalogue.h"
#include "coords/projection_parameters.h"
#include "coords/ui/coordinate_dialogs.h"
#include "coords/units.h"
#include "core/date_time.h"
#include "core/format_text.h"
#include "core/guarded_click.h"
#include "core/message_boxes.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/text_conversions.h"
#include "core/ui/date_dialog.h"
#include "database/dm.h"
#include "graphics_tables/render/qpainter_canvas.h"
#include "graphics_tables/symbol_drawing.h"
#include "graphics_tables/ui/raster_symbol_picker.h"
#include "graphics_tables/ui/symbol_picker.h"

namespace {

// Field values can be set in either state, so callers use this to call Edit only when the record
// is in neither.
bool editing_location_page(const TDbQuery& data) {
  return data.State() == TDataSetState::dsEdit || data.State() == TDataSetState::dsInsert;
}

QString z_caption(TOV_Units unit) {
  if (unit == Linear_Feet) return QStringLiteral("Feet");
  if (unit == Linear_Meters) return QStringLiteral("Meters");
  return {};
}

// The date of an optional date field. Its lowest date stands for "no date"
// and shows blank; typed digits would then land in a text without sections,
// which reads as no date and is dropped on leaving. The first digit typed
// into a blank field therefore starts from today's date with its first part
// selected, so the typed parts replace it one by one.
class TOptionalDateEdit : public TProgramDateEdit {
 public:
  using TProgramDateEdit::TProgramDateEdit;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    const QString typed = event->text();
    if (date() == minimumDate() && typed.size() == 1 && typed[0].isDigit()) {
      setDate(QDate::currentDate());
      // Section 0 is the first part of whatever display format is in use. The same key press is
      // passed on below, so the digit replaces that part and is not lost.
      setSelectedSection(sectionAt(0));
    }
    TProgramDateEdit::keyPressEvent(event);
  }
};

// Units outside the local, State Plane and UTM systems get an empty caption.
QString xy_caption(TOV_Units unit) {
  if (unit == XY_LCS_Feet || unit == XY_SPC_Feet || unit == XY_UTM_Feet) return QStringLiteral("Feet");
  if (unit == XY_LCS_Meters || unit == XY_SPC_Meters || unit == XY_UTM_Meters) return QStringLiteral("Meters");
  return {};
}

// A field page inside a scroll area: the coordinate projections alone are
// taller than a laptop screen leaves for the page, and the main window may
// not grow past the screen to make room for them.
QWidget* scrolled(QWidget* page) {
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  // The page follows the viewport's size down to its own minimum; below that the scroll bars take
  // over.
  scroll->setWidgetResizable(true);
  // The scroll area becomes the page's owner, which is why the pages handed in are created without
  // a parent.
  scroll->setWidget(page);
  return scroll;
}

}  // namespace

TLocationPage::TLocationPage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Location_Page"));
  auto* layout = new QVBoxLayout(this);
  // Creates a line edit and lists it in fEditors under its database field name. Loading and
  // storing work from that list, so a new fixed field needs one call here and no further code.
  // When a units list is given, a label is put beside the editor for Set_Unit_Captions to fill.
  auto add = [this](QWidget* owner, QFormLayout* form, const char* field, const char* caption, bool numeric,
                    std::vector<QLabel*>* units) {
    auto* edit = new QLineEdit(owner);
    edit->setObjectName(QString::fromUtf8(field));
    fEditors.push_back({field, edit, numeric});
    if (units) {
      auto* row = new QHBoxLayout;
      row->addWidget(edit);
      auto* unit = new QLabel(owner);
      unit->setMinimumWidth(50);
      row->addWidget(unit);
      units->push_back(unit);
      form->addRow(QString::fromUtf8(caption), row);
    } else {
      form->addRow(QString::fromUtf8(caption), edit);
    }
  };

  LocationInfo = new QGroupBox(QStringLiteral("Borehole Location Information"), this);
  auto* info = new QVBoxLayout(LocationInfo);
  auto* name_row = new QFormLayout;
  info->addLayout(name_row);
  add(LocationInfo, name_row, "Name", "Borehole Name*", false, nullptr);
  auto* symbol_row = new QHBoxLayout;
  lblXYZNotCalculated = new QLabel(QStringLiteral("XYZ Not Calculated"), LocationInfo);
  lblXYZNotCalculated->setStyleSheet(QStringLiteral("color: red"));
  lblXYZNotCalculated->hide();
  symbol_row->addWidget(lblXYZNotCalculated);
  symbol_row->addStretch();
  auto glyph_button = [this](const char* name, const char* caption, const char* hint) {
    auto* button = new QToolButton(LocationInfo);
    button->setObjectName(QString::fromUtf8(name));
    button->setText(QString::fromUtf8(caption));
    button->setToolTip(QString::fromUtf8(hint));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setIconSize(QSize(24, 24));
    return button;
  };
  btnSymbol = glyph_button("btnSymbol", "Symbol", "Edit Symbol");
  btnRasterSymbol = glyph_button("btnRasterSymbol", "Raster Symbol", "Edit Raster Symbol");
  symbol_row->addWidget(btnSymbol);
  symbol_row->addWidget(btnRasterSymbol);
  info->addLayout(symbol_row);
  layout->addWidget(LocationInfo);

  Field_Pages = new QTabWidget(this);
  Field_Pages->setObjectName(QStringLiteral("pcLocationFields"));
  layout->addWidget(Field_Pages, 1);

  auto* collar = new QWidget;
  auto* collar_layout = new QVBoxLayout(collar);
  collar_layout->addWidget(new QLabel(QStringLiteral("* Required fields."), collar));
  Vertical = new QGroupBox(QStringLiteral("Vertical"), collar);
  auto* vertical = new QFormLayout(Vertical);
  add(Vertical, vertical, "Elevation", "Z (Elevation)*", true, &VerticalUnits);
  add(Vertical, vertical, "TotalDepth", "Total Depth*", true, &VerticalUnits);
  add(Vertical, vertical, "CollarElevation", "Collar Elevation*", true, &VerticalUnits);
  collar_layout->addWidget(Vertical);
  Horizontal = new QGroupBox(QStringLiteral("Horizontal"), collar);
  auto* horizontal = new QFormLayout(Horizontal);
  add(Horizontal, horizontal, "Easting", "Easting*", true, &HorizontalUnits);
  add(Horizontal, horizontal, "Northing", "Northing*", true, &HorizontalUnits);
  collar_layout->addWidget(Horizontal);
  collar_layout->addStretch();
  Field_Pages->addTab(scrolled(collar), QStringLiteral("Collar Coordinates"));

  auto* comments = new QWidget;
  auto* comments_layout = new QVBoxLayout(comments);
  memComments = new QPlainTextEdit(comments);
  memComments->setObjectName(QStringLiteral("Comments"));
  comments_layout->addWidget(memComments);
  Field_Pages->addTab(comments, QStringLiteral("Comments"));

  auto* other = new QWidget;
  auto* other_layout = new QVBoxLayout(other);
  Projections = new TCoordProjections(other);
  other_layout->addWidget(Projections);
  btnSetEntryDefaults = new QPushButton(QStringLiteral("Set Entry Defaults"), other);
  btnSetEntryDefaults->setObjectName(QStringLiteral("btnSetEntryDefaults"));
  other_layout->addWidget(btnSetEntryDefaults, 0, Qt::AlignLeft);
  other_layout->addStretch();
  Field_Pages->addTab(scrolled(other), QStringLiteral("Other Coords"));

  auto* under = new QHBoxLayout;
  btnShowInGoogleEarth = new QPushButton(QStringLiteral("Show Location in Google Earth"), this);
  btnShowInGoogleEarth->setToolTip(QStringLiteral("Show this borehole location in Google Maps"));
  btnOptionalFields = new QPushButton(QStringLiteral("Optional Fields "), this);
  under->addWidget(btnShowInGoogleEarth);
  under->addWidget(btnOptionalFields);
  under->addStretch();
  layout->addLayout(under);
  connect(btnShowInGoogleEarth, &QPushButton::clicked, this,
          [this] { Guarded_Click([this] { ShowInGoogleEarthClick(); }); });
  connect(btnOptionalFields, &QPushButton::clicked, this,
          [] { Guarded_Click([] { ExecuteCommand(optional_fields_command, nullptr, false); }); });
  connect(btnSymbol, &QToolButton::clicked, this, [this] { Guarded_Click([this] { btnSymbolClick(); }); });
  connect(btnRasterSymbol, &QToolButton::clicked, this, [this] { Guarded_Click([this] { btnRasterSymbolClick(); }); });
  // The click handlers reach the pickers through these members and store nothing when one returns
  // false.
  Pick_Symbol = [](std::string& file, int& number, std::int32_t& colour) {
    return Select_Symbol_Dialog(file, number, colour, true);
  };
  Pick_Raster_Symbol = [](const std::string& folder, int& index, std::string& file) {
    return Select_Raster_Symbol_Dialog(folder, index, file);
  };

  // Leaving an editor raises editingFinished even when nothing was typed. Typing sets the modified
  // flag and setText clears it, so a mere visit does not write the record. Each handler keeps its
  // own copy of the editor entry.
  for (const TEditor& editor : fEditors)
    connect(editor.Edit, &QLineEdit::editingFinished, this, [this, editor] {
      if (!fLoading && editor.Edit->isModified()) Guarded_Click([this, &editor] { Store(editor); });
    });
  // A plain text edit has no editingFinished signal, so the comments go into the record with each
  // change. Filling the box in Load raises the same signal, hence the fLoading test.
  connect(memComments, &QPlainTextEdit::textChanged, this, [this] {
    if (!fLoading) Guarded_Click([this] { Store_Comments(); });
  });
  connect(Projections, &TCoordProjections::recordChanged, this, [this] { Guarded_Click([this] { Load(); }); });
  connect(btnSetEntryDefaults, &QPushButton::clicked, this,
          [] { Guarded_Click([] { Projection_Defaults_Dialog(); }); });
  Watch_Escape();
}

// Puts the page's event filter on the children that can take the focus. Controls created later are
// not covered, so Add_Optional_Pages calls this again. A filter installed a second time on the
// same widget is moved and not doubled, so Escape still gives one signal.
void TLocationPage::Watch_Escape() {
  for (QWidget* child : findChildren<QWidget*>())
    if (child->focusPolicy() != Qt::NoFocus) child->installEventFilter(this);
}

// Takes Escape away from whichever control has the focus and passes it on as a signal. Returning
// true keeps the control from handling the key as well.
bool TLocationPage::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    emit escapePressed();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// The field name must match in case, unlike in Optional_Control. A name that is not among the
// fixed editors gives null.
QLineEdit* TLocationPage::Editor(const std::string& field) const {
  for (const TEditor& editor : fEditors)
    if (editor.Field == field) return editor.Edit;
  return nullptr;
}

// Fills the whole page from the record. Without an open record the fixed editors are emptied and
// disabled, so the values of the borehole shown before do not stay behind.
void TLocationPage::Load() {
  fLoading = true;
  TDbQuery* record = dm && dm->Connected() && dm->qLocData.Active() && !dm->qLocData.IsEmpty() ? &dm->qLocData
                                                                                                   : nullptr;
  // A null field and a field the record does not have both show as blank.
  for (const TEditor& editor : fEditors) {
    QString text;
    if (record)
      if (TDbField* field = record->FindField(editor.Field); field && !field->IsNull())
        text = QString::fromStdString(editor.Numeric ? Real_To_Text_Plain(fDecimals, field->AsFloat()) : field->AsString());
    editor.Edit->setText(text);
    editor.Edit->setModified(false);
    editor.Edit->setEnabled(record != nullptr);
  }
  TDbField* comments = record ? record->FindField("Comments") : nullptr;
  memComments->setPlainText(comments && !comments->IsNull() ? QString::fromStdString(comments->AsString()) : QString());
  memComments->setEnabled(comments != nullptr);
  fLoading = false;
  Load_Optional();
  Projections->Fill();
  // The order matters: Draw_Symbols hides the red label again for a borehole without a symbol, so
  // it has to come after this.
  UpdateNeedXYZCalc();
  Draw_Symbols();
}

// Saves text for which no editingFinished has arrived, as when a command runs while the cursor is
// still in the editor. Ticks, dates and comments need no such step, since their change signals
// store them at once.
void TLocationPage::Store_Typed() {
  if (fLoading) return;
  for (const TEditor& editor : fEditors)
    if (editor.Edit->isModified()) Store(editor);
  for (const TOptionalControl& control : fOptional) {
    // Kind 'e' is a plain line edit and 'l' an editable combo box, whose inner line edit carries
    // the flag. Check boxes and dates have none and give null.
    QLineEdit* edit = control.Kind == 'e'   ? static_cast<QLineEdit*>(control.Control)
                      : control.Kind == 'l' ? static_cast<QComboBox*>(control.Control)->lineEdit()
                                            : nullptr;
    if (edit && edit->isModified()) {
      Store_Optional(control);
      // Store_Optional clears the flag for plain editors but not for combo boxes, so it is cleared
      // here for both.
      edit->setModified(false);
    }
  }
}

// Changes the record without posting it. An empty text is stored as null and not as an empty
// string.
void TLocationPage::Store_Comments() {
  if (!dm || !dm->qLocData.Active() || dm->qLocData.IsEmpty()) return;
  TDbField* field = dm->qLocData.FindField("Comments");
  if (!field) return;
  if (!editing_location_page(dm->qLocData)) dm->qLocData.Edit();
  const std::string text = memComments->toPlainText().toStdString();
  field->SetValue(text.empty() ? TDbValue::Null() : TDbValue::Text(text));
}

// Writes one fixed editor to the record and tells whether the value was taken. In a new row the
// value just waits there; in an existing record it is posted at once, and on failure the edit is
// cancelled and the page loaded again.
bool TLocationPage::Store(const TEditor& editor) {
  if (!dm || !dm->qLocData.Active() || dm->qLocData.IsEmpty()) return false;
  TDbQuery& record = dm->qLocData;
  const std::string text = editor.Edit->text().trimmed().toStdString();
  TDbValue value;
  if (!text.empty()) {
    if (editor.Numeric) {
      double number = 0;
      if (!Try_Text_To_Real(text, number)) {
        ShowError("Borehole Manager", "'" + text + "' is not a valid floating point value");
        // Loading again removes the rejected text. It resets all the editors, so other text not
        // yet stored goes too.
        Load();
        return false;
      }
      value = TDbValue::Real(number);
    } else {
      value = TDbValue::Text(text);
    }
  }
  // A new borehole's values stay in its new row: the record is stored as a
  // whole when the names list posts it, which needs the name there too.
  if (record.State() == TDataSetState::dsInsert) {
    try {
      record.FieldByName(editor.Field).SetValue(value);
      if (editor.Field == "Name" && dm->qLocNames.State() == TDataSetState::dsInsert)
        dm->qLocNames.FieldByName("Name").SetValue(value);
    } catch (const std::exception& error) {
      ShowError("Borehole Manager", error.what());
      return false;
    }
    editor.Edit->setModified(false);
    return true;
  }
  try {
    if (!editing_location_page(record)) record.Edit();
    record.FieldByName(editor.Field).SetValue(value);
    dm->PostDataSet(record);
    // The samples' coordinates are kept from the collar down the path:
    // the collar's height above the ground and the depth to which the path
    // runs move them, the collar's map position does not.
    static const char* const placing[] = {"Elevation", "CollarElevation", "TotalDepth"};
    // A new TotalDepth is recalculated, while a new Easting is posted and no more. The call gets
    // the borehole's id and not this record, so it has to follow the post.
    if (std::any_of(std::begin(placing), std::end(placing), [&](const char* name) { return editor.Field == name; }))
      dm->Recalculate_Saved_Borehole(static_cast<int>(record.FieldByName("BhId").AsInteger()));
  } catch (const EZardozAbort&) {
    // An abort is undone without a message, unlike the other errors below. The state is tested
    // because a failure in the recalculation comes after the post, when there may be no edit left
    // to cancel.
    if (editing_location_page(record)) record.Cancel();
    Load();
    return false;
  } catch (const std::exception& error) {
    if (editing_location_page(record)) record.Cancel();
    ShowError("Borehole Manager", error.what());
    Load();
    return false;
  }
  editor.Edit->setModified(false);
  UpdateNeedXYZCalc();
  return true;
}

// Works from the units and coordinate settings in dm and not from the record. Load does not call
// it, so it has to be run separately when those settings change.
void TLocationPage::Set_Unit_Captions() {
  if (!dm) return;
  for (QLabel* label : VerticalUnits) label->setText(z_caption(dm->ZUnits()));
  for (QLabel* label : HorizontalUnits) label->setText(xy_caption(dm->CoordType()));
  // The unit's value is its index in Unit_Table, so the table has to keep the order of the
  // enumeration.
  auto display_name = [](TOV_Units unit) { return std::string(Unit_Table[static_cast<size_t>(unit)].Name); };
  std::string horizontal = display_name(dm->CoordType());
  // Each case adds what its coordinates are measured against: the origin for local systems, datum
  // and zone for UTM, the zone for State Plane. Other types show the unit's name alone.
  switch (dm->CoordType()) {
    case XY_LCS_Feet:
    case XY_LCS_Meters:
      horizontal = Format_Text("%s, Local Origin (%f, %f)", horizontal, dm->LCSOrigin().x, dm->LCSOrigin().y);
      break;
    case XY_UTM_Feet:
    case XY_UTM_Meters:
      horizontal = Format_Text("%s, Datum: %s, Zone: %d", horizontal, Datum_Caption(dm->UTMDatum(), false),
                               dm->UTMZone());
      break;
    case XY_SPC_Feet:
    case XY_SPC_Meters:
      horizontal = Format_Text("%s, Zone: %s", horizontal, SPC_Zone_Caption(dm->SPCZone(), false));
      break;
    default:
      break;
  }
  Horizontal->setTitle(QString::fromStdString("Horizontal: " + horizontal));
  Vertical->setTitle(QString::fromStdString("Vertical: " + display_name(dm->ZUnits())));
}

// A null flag counts as not calculated and shows the red label. A record without the field does
// not show it.
void TLocationPage::UpdateNeedXYZCalc() {
  bool stale = false;
  if (dm && dm->qLocData.Active() && !dm->qLocData.IsEmpty())
    if (TDbField* field = dm->qLocData.FindField("NeedXYZCalc")) stale = field->IsNull() || field->AsBoolean();
  lblXYZNotCalculated->setVisible(stale);
}

// --- Optional field pages ----------------------------------------------------------------------

namespace {

// Must equal the number of tabs the constructor adds. Tabs from this index on are treated as
// optional pages, so too small a number would let Clear_Optional_Pages delete a fixed page.
constexpr int fixed_pages = 3;

QString qs(const std::string& text) { return QString::fromStdString(text); }

bool same_caption(const QString& a, const std::string& b) { return a.compare(qs(b), Qt::CaseInsensitive) == 0; }

}  // namespace

// The pointer leads into fOptional and is valid until that list is changed. The signal handlers
// therefore look their control up by field name each time and keep no pointer to the entry.
const TLocationPage::TOptionalControl* TLocationPage::Optional_Control(const std::string& field) const {
  for (const TOptionalControl& control : fOptional)
    if (QString::fromStdString(control.Field).compare(qs(field), Qt::CaseInsensitive) == 0) return &control;
  return nullptr;
}

void TLocationPage::Clear_Optional_Pages() {
  // The list is emptied before the pages are destroyed, so a signal raised by a dying control
  // finds no entry and stores nothing.
  fOptional.clear();
  while (Field_Pages->count() > fixed_pages) {
    QWidget* page = Field_Pages->widget(fixed_pages);
    // removeTab takes the page out without deleting it, so that is done here. The following tabs
    // move down, which is why the index stays the same.
    Field_Pages->removeTab(fixed_pages);
    delete page;
  }
}

// Fields whose page names agree, apart from case, share a tab, and the first of them creates it.
// The search starts after the fixed pages, so a field with the page name "Comments" gets a new tab
// and is not put into the fixed one.
void TLocationPage::Add_Optional_Pages(const std::vector<TOptionalLocationField>& fields) {
  for (const TOptionalLocationField& field : fields) {
    int index = -1;
    for (int i = fixed_pages; i < Field_Pages->count() && index < 0; ++i)
      if (same_caption(Field_Pages->tabText(i), field.Page)) index = i;
    if (index < 0) {
      auto* page = new QWidget;
      auto* page_layout = new QVBoxLayout(page);
      page_layout->setContentsMargins(0, 0, 0, 0);
      auto* scroll = new QScrollArea(page);
      scroll->setFrameShape(QFrame::NoFrame);
      // The box has no layout and Add_Optional_Field sets its size by hand, so the scroll area
      // must not resize it.
      scroll->setWidgetResizable(false);
      auto* box = new QWidget;
      box->setObjectName(QStringLiteral("ScrollBox"));
      // The row count travels with the box, so a later call can go on below the rows already
      // there.
      box->setProperty("rows", 0);
      box->resize(400, 16);
      scroll->setWidget(box);
      page_layout->addWidget(scroll);
      index = Field_Pages->addTab(page, qs(field.Page));
    }
    auto* scroll = Field_Pages->widget(index)->findChild<QScrollArea*>();
    QWidget* box = scroll->widget();
    const int row = box->property("rows").toInt();
    Add_Optional_Field(box, row, field);
  }
  Watch_Escape();
  // The new controls start out empty; this fills them from the record without their signals
  // storing anything.
  Load_Optional();
}

void TLocationPage::Add_Optional_Field(QWidget* box, int row, const TOptionalLocationField& field) {
  // Rows are 24 pixels apart below a margin of 16: row 0 starts at 16 and row 2 at 64.
  const int top = 16 + 24 * row;
  const QString label = qs(field.Label);
  const QString type = qs(field.ColumnType).toLower();
  TOptionalControl control;
  control.Field = field.FieldName;
  control.Default = field.Default;
  if (type == QStringLiteral("boolean")) {
    auto* check = new QCheckBox(label, box);
    check->setGeometry(126, top + 2, fontMetrics().horizontalAdvance(label) + 40, 20);
    control.Kind = 'b';
    control.Control = check;
    // The handlers on these pages copy the field description, because the caller's list may be
    // gone by the time a signal arrives. fLoading separates the user's clicks from setChecked in
    // Load_Optional.
    connect(check, &QCheckBox::toggled, this, [this, field] {
      if (const TOptionalControl* c = Optional_Control(field.FieldName); c && !fLoading)
        Guarded_Click([this, c] { Store_Optional(*c); });
    });
  } else {
    auto* caption = new QLabel(label, box);
    caption->setAlignment(Qt::AlignRight | Qt::AlignTop);
    caption->setGeometry(0, top + 2, 138, 20);
    if (type == QStringLiteral("datetime")) {
      auto* date = new TOptionalDateEdit(box);
      date->setCalendarPopup(true);
      // Load_Optional and Store_Optional ask the control for its minimum date and do not repeat
      // this one, so it is set in a single place.
      date->setMinimumDate(QDate(1752, 9, 14));
      // A space is needed because an empty special text switches the feature off, and the minimum
      // date itself would be shown.
      date->setSpecialValueText(QStringLiteral(" "));  // the minimum shows an empty date
      date->setGeometry(143, top, 121, 22);
      control.Kind = 'd';
      control.Control = date;
      connect(date, &QDateEdit::dateChanged, this, [this, field] {
        if (const TOptionalControl* c = Optional_Control(field.FieldName); c && !fLoading)
          Guarded_Click([this, c] { Store_Optional(*c); });
      });
    } else if (type == QStringLiteral("list")) {
      auto* combo = new QComboBox(box);
      combo->setEditable(true);
      // Typed text becomes this record's value and does not join the list.
      combo->setInsertPolicy(QComboBox::NoInsert);
      std::vector<std::string> items;
      // The box is still built when the list cannot be read, so a value can be typed by hand.
      try {
        if (dm && dm->Connected()) dm->FillComboList("Location", field.FieldName, items, false);
      } catch (const std::exception& error) {
        ShowError("Borehole Manager", error.what());
      }
      for (const std::string& item : items) combo->addItem(qs(item));
      // Below a width of 51 the box and its button share 121 pixels. A width of 60 gives 3 * 60 =
      // 180, if the tab is wide enough, of which the button takes 22 and the box 158.
      const int width = field.Width < 51 ? 121 : std::min(3 * field.Width, Field_Pages->width() - 243);
      auto* button = new QToolButton(box);
      button->setText(QStringLiteral("..."));
      button->setToolTip(QStringLiteral("Edit ") + label + QStringLiteral(" List values"));
      button->setGeometry(143, top, 22, 22);
      combo->setGeometry(143 + 22, top, std::max(width - 22, 40), 22);
      control.Kind = 'l';
      control.Control = combo;
      control.ListButton = button;
      // The list editor stores the field's pick list; the drop-down follows.
      connect(button, &QToolButton::clicked, this, [combo, field] {
        Guarded_Click([combo, &field] {
          std::vector<std::string> values;
          for (int i = 0; i < combo->count(); ++i) values.push_back(combo->itemText(i).toStdString());
          if (!Edit_Pick_List("Location", field.FieldName, values)) return;
          // Clearing the list would lose the text in the box. It is kept and put back, so the
          // value survives even when it is no longer in the edited list.
          const QString current = combo->currentText();
          const QSignalBlocker block(combo);
          combo->clear();
          for (const std::string& value : values) combo->addItem(QString::fromStdString(value));
          combo->setCurrentText(current);
        });
      });
      // A pick from the list and the end of typing both lead here, so a pick is stored without
      // waiting for the box to lose the focus.
      auto store = [this, field] {
        if (const TOptionalControl* c = Optional_Control(field.FieldName); c && !fLoading)
          Guarded_Click([this, c] { Store_Optional(*c); });
      };
      connect(combo, &QComboBox::activated, this, store);
      connect(combo->lineEdit(), &QLineEdit::editingFinished, this, store);
    } else {
      auto* edit = new QLineEdit(box);
      edit->setGeometry(143, top, field.Width < 51 ? 121 : 3 * field.Width, 22);
      control.Kind = 'e';
      control.Control = edit;
      // The modified flag keeps a visit without typing from putting the record into edit state.
      connect(edit, &QLineEdit::editingFinished, this, [this, field, edit] {
        if (const TOptionalControl* c = Optional_Control(field.FieldName); c && !fLoading && edit->isModified())
          Guarded_Click([this, c] { Store_Optional(*c); });
      });
    }
  }
  control.Control->setObjectName(qs("opt_" + field.FieldName));
  fOptional.push_back(control);
  box->setProperty("rows", row + 1);
  // The box grows to hold the new row and never gets narrower. After a page's second field its
  // height is 16 + 24 * 2 + 8 = 72.
  box->resize(std::max(box->width(), control.Control->geometry().right() + 8), 16 + 24 * (row + 1) + 8);
}

// Fills the optional controls from the record. The old value of fLoading is put back at the end,
// not simply false, so a caller that has it set keeps its guard.
void TLocationPage::Load_Optional() {
  const bool loading = fLoading;
  fLoading = true;
  TDbQuery* record = dm && dm->Connected() && dm->qLocData.Active() && !dm->qLocData.IsEmpty() ? &dm->qLocData
                                                                                                   : nullptr;
  const bool inserting = record && record->State() == TDataSetState::dsInsert;
  for (const TOptionalControl& control : fOptional) {
    TDbField* field = record ? record->FindField(control.Field) : nullptr;
    // A new borehole is stored with the database's defaults, which follow
    // the dictionary's; the row takes them now so the page shows what will
    // be stored, and a box unticked on the page is stored unticked.
    if (inserting && field && field->IsNull() && !control.Default.empty()) {
      // This changes the record itself and not just the page. It is done for null fields alone, so
      // a value already entered in the new row is kept when the page loads again.
      try {
        field->SetAsString(control.Default);
      } catch (const std::exception&) {
        field->Clear();  // a default that does not read as the field's type stays the database's to give
      }
    }
    const bool null = !field || field->IsNull();
    // A control whose field the record does not have stays visible but cannot be used.
    control.Control->setEnabled(field != nullptr);
    switch (control.Kind) {
      case 'b':
        static_cast<QCheckBox*>(control.Control)->setChecked(!null && field->AsBoolean());
        break;
      case 'd': {
        auto* date = static_cast<QDateEdit*>(control.Control);
        if (null) {
          date->setDate(date->minimumDate());
        } else {
          // The control takes the calendar date alone; a time of day in the field is not shown.
          const TDateTimeParts parts = Decode_Date_Time(field->AsDateTime());
          date->setDate(QDate(parts.Year, parts.Month, parts.Day));
        }
        break;
      }
      case 'l':
        static_cast<QComboBox*>(control.Control)->setCurrentText(null ? QString() : qs(field->AsString()));
        break;
      default: {
        auto* edit = static_cast<QLineEdit*>(control.Control);
        // Numbers are shown in a formatted form. As unedited text is not stored, showing a number
        // does not replace the stored value with that form.
        QString text;
        if (!null)
          text = field->DataType() == TDbFieldType::ftFloat ? qs(Real_To_Text_Plain(fDecimals, field->AsFloat()))
                                                            : qs(field->AsString());
        edit->setText(text);
        edit->setModified(false);
      }
    }
  }
  fLoading = loading;
}

// Reads one control back into the record without posting it. A number that does not fit its field
// is reported, and Load_Optional then puts the record's values back into all the optional
// controls.
void TLocationPage::Store_Optional(const TOptionalControl& control) {
  if (!dm || !dm->qLocData.Active() || dm->qLocData.IsEmpty()) return;
  TDbQuery& record = dm->qLocData;
  TDbField* field = record.FindField(control.Field);
  if (!field) return;
  TDbValue value;
  switch (control.Kind) {
    case 'b':
      value = TDbValue::Boolean(static_cast<QCheckBox*>(control.Control)->isChecked());
      break;
    case 'd': {
      auto* edit = static_cast<QDateEdit*>(control.Control);
      // The minimum date, like blank text further down, leaves the value as it was constructed.
      double date = 0;
      if (edit->date() != edit->minimumDate() &&
          Try_Encode_Date(edit->date().year(), edit->date().month(), edit->date().day(), date))
        value = TDbValue::DateTime(date);
      break;
    }
    default: {
      const std::string text =
          Trim_Text((control.Kind == 'l' ? static_cast<QComboBox*>(control.Control)->currentText()
                                         : static_cast<QLineEdit*>(control.Control)->text())
                        .toStdString());
      if (text.empty()) break;
      // Whole-number fields are read as reals and compared with their truncated value, so 12 is
      // accepted and 12.5 is refused and not cut to 12.
      const bool whole = field->DataType() == TDbFieldType::ftInteger;
      if (whole || field->DataType() == TDbFieldType::ftFloat) {
        double number = 0;
        if (!Try_Text_To_Real(text, number) || (whole && number != std::trunc(number))) {
          ShowError("Borehole Manager", "'" + text + "' is not a valid value for " + control.Field);
          Load_Optional();
          return;
        }
        value = field->DataType() == TDbFieldType::ftInteger ? TDbValue::Integer(static_cast<std::int64_t>(number))
                                                             : TDbValue::Real(number);
      } else {
        value = TDbValue::Text(text);
      }
    }
  }
  if (!editing_location_page(record)) record.Edit();
  field->SetValue(value);
  if (control.Kind == 'e') static_cast<QLineEdit*>(control.Control)->setModified(false);
}

// --- Symbols ------------------------------------------------------------------------------------

namespace {

// Null covers the cases with nothing to work on: no data module, no connection, a closed query or
// an empty one.
TDbQuery* open_record() {
  return dm && dm->Connected() && dm->qLocData.Active() && !dm->qLocData.IsEmpty() ? &dm->qLocData : nullptr;
}

// A GEIcon of 27 gives 0027.bmp in the raster symbol folder. A null, zero or negative number falls
// back to 0001.bmp.
std::string raster_symbol_file(TDbQuery& record) {
  const std::string folder = DNA ? DNA->Raster_Symbols_Folder : std::string();
  TDbField* icon = record.FindField("GEIcon");
  if (!icon || icon->IsNull() || icon->AsInteger() <= 0) return folder + "/0001.bmp";
  return Format_Text("%s/%.4d.bmp", folder, static_cast<int>(icon->AsInteger()));
}

}  // namespace

// Draws both button pictures from the record. Each has its own try block, so a failure in one does
// not keep the other from being drawn.
void TLocationPage::Draw_Symbols() {
  TDbQuery* record = open_record();
  btnSymbol->setEnabled(record != nullptr);
  btnRasterSymbol->setEnabled(record != nullptr);
  if (!record) return;
  // A glyph that cannot be drawn leaves the button as it is.
  try {
    TDbField* symbol = record->FindField("SymbolTypeId");
    TDbField* colour = record->FindField("Color");
    const bool none = !symbol || symbol->IsNull();
    // A borehole without a symbol shows number 14 in colour 0, and a stored colour is then
    // ignored. btnSymbolClick starts from the same values, so the picker opens on what the button
    // shows.
    Shown_Symbol = none ? 14 : static_cast<std::int32_t>(symbol->AsInteger());
    Shown_Color = none || !colour || colour->IsNull() ? 0 : static_cast<std::int32_t>(colour->AsInteger());
    if (none) lblXYZNotCalculated->hide();
    QPixmap glyph(btnSymbol->iconSize());
    glyph.fill(Qt::white);
    {
      // The inner block ends the painter before the pixmap goes into the icon; a pixmap must not
      // be copied while it is being painted on.
      QPainter painter(&glyph);
      TQPainterCanvas canvas(painter);
      const TRect rect{0, glyph.height(), glyph.width(), 0};  // y up
      Draw_Vector_Symbol_Fitted(GetVarString("SYS", "SYMBOL_TABLE", ""), Shown_Symbol, Shown_Color, true, canvas, rect,
                                true, 1);
    }
    btnSymbol->setIcon(QIcon(glyph));
  } catch (...) {
  }
  try {
    const std::string file = raster_symbol_file(*record);
    // Cleared first and set after the icon, so it names a file only when that picture has reached
    // the button.
    Shown_Raster_File.clear();
    if (std::filesystem::exists(file)) {
      QPixmap glyph(btnRasterSymbol->iconSize());
      glyph.fill(Qt::white);
      {
        QPainter painter(&glyph);
        TGoogleSymFrm::DrawSymbolToControl(file, painter);
      }
      btnRasterSymbol->setIcon(QIcon(glyph));
      Shown_Raster_File = file;
    } else {
      // A missing bitmap empties the button, which would otherwise keep the picture of the
      // borehole shown before.
      btnRasterSymbol->setIcon(QIcon());
    }
  } catch (...) {
  }
}

void TLocationPage::btnSymbolClick() {
  TDbQuery* record = open_record();
  if (!record) return;
  std::string file = GetVarString("SYS", "SYMBOL_TABLE", "");
  TDbField* symbol = record->FindField("SymbolTypeId");
  TDbField* colour = record->FindField("Color");
  const bool none = !symbol || symbol->IsNull();
  int number = none ? 14 : static_cast<int>(symbol->AsInteger());
  std::int32_t chosen_colour = none || !colour || colour->IsNull() ? 0 : static_cast<std::int32_t>(colour->AsInteger());
  // The picker changes its three arguments in place, and they are written back only when it
  // returns true.
  if (!Pick_Symbol(file, number, chosen_colour)) return;
  // The symbol table is a program setting and not part of the borehole. Draw_Symbols reads the
  // same setting, so another table also applies to the boreholes shown later.
  SetVarString("SYS", "SYMBOL_TABLE", file);
  // The symbol and its colour wait in the record; nothing is posted here.
  if (!editing_location_page(*record)) record->Edit();
  record->FieldByName("SymbolTypeId").SetAsInteger(number);
  record->FieldByName("Color").SetAsInteger(chosen_colour);
  Draw_Symbols();
}

void TLocationPage::btnRasterSymbolClick() {
  TDbQuery* record = open_record();
  if (!record) return;
  // The picker and the file name are the user's; nothing here may end the page.
  try {
    TDbField* icon = record->FindField("GEIcon");
    const int current = !icon || icon->IsNull() ? 0 : static_cast<int>(icon->AsInteger());
    int index = current;
    std::string file;
    // The index goes in as the current icon and comes back as the chosen one. An unchanged index
    // ends here, before the record is put into edit state.
    if (!Pick_Raster_Symbol(DNA ? DNA->Raster_Symbols_Folder : std::string(), index, file) || index == current) return;
    const std::string name = std::filesystem::path(file).filename().string();
    // The number comes from the file name up to its first dot, so 0012.bmp gives 12. If that part
    // is not a number the picker's index is used. A name without a dot keeps -1 and is refused
    // below.
    const size_t dot = name.find('.');
    int number = -1;
    if (dot != std::string::npos) {
      int parsed = 0, status = 0;
      Text_To_Integer_Status(name.substr(0, dot), parsed, status);
      number = status == 0 ? parsed : index;
    }
    if (number < 0) {
      ShowError("Borehole Manager", "Invalid filename for icon.  Expecting a name like '0001.bmp'");
      return;
    }
    if (!editing_location_page(*record)) record->Edit();
    record->FieldByName("GEIcon").SetAsInteger(number);
    Draw_Symbols();
  } catch (...) {
  }
}

void TLocationPage::ShowInGoogleEarthClick() {
  TDbQuery* record = open_record();
  if (!record) return;
  double lon = 0, lat = 0;
  // Goes no further unless a longitude and latitude can be computed for the record.
  if (!dm->Compute_LonLat(*record, lon, lat)) return;
  const auto& show = Command_Services().Show_Point_In_Google_Earth;
  // The service is a function object that may not have been set, and calling an empty one would
  // throw, so the user gets a message instead.
  if (!show) {
    ShowMessage(Not_Available_Text("Showing a point in Google Earth"));
    return;
  }
  TDbField* icon = record->FindField("GEIcon");
  // A null icon is passed as 0, and longitude goes before latitude.
  show(!icon || icon->IsNull() ? 0 : static_cast<int>(icon->AsInteger()), lon, lat);
}
