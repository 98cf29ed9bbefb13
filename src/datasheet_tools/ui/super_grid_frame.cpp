/*
 * Builds the widgets around one datasheet and keeps the information panel and the sheet's own
 * fields in step. Data flows both ways: Update_MetaData copies the sheet's units, notes and
 * separators into the controls, and the controls' signals write user changes back. The
 * m_showing_metadata flag tells the two directions apart, so that filling the panel does not count
 * as an edit. Operations that alter the sheet finish with After_Sheet_Change, which brings status
 * texts, grid and labels up to date. Construction order matters, since the menus and buttons look
 * up actions that must already be registered.
 */
#include "datasheet_tools/ui/super_grid_frame.h"

#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "coords/datum_catalogue.h"
#include "coords/ui/projection_tools.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/text_conversions.h"
#include "core/text_file_reader.h"
#include "core/text_utilities.h"
#include "core/ui/form_style.h"
#include "core/ui/window_helpers.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "datasheet_tools/ui/super_grid_view.h"

namespace {

// Smallest width of the open panel; it bounds both the width restored from the settings and the
// width saved after a drag.
constexpr int Info_Minimum_Width = 214;

QString origin_text(double value) { return QString::fromStdString(Real_To_Text(9, value)); }

// These three tests ignore feet or meters, because the coordinate system alone decides which
// metadata controls a sheet needs.
bool is_local(TOV_Units unit) { return unit == XY_LCS_Feet || unit == XY_LCS_Meters; }
bool is_state_plane(TOV_Units unit) { return unit == XY_SPC_Feet || unit == XY_SPC_Meters; }
bool is_utm(TOV_Units unit) { return unit == XY_UTM_Feet || unit == XY_UTM_Meters; }

}  // namespace

TSuperGridFrame::TSuperGridFrame(QWidget* parent, TPersonality personality) : QWidget(parent) {
  setObjectName("SuperGridFrame");
  // The four permissions are set ahead of the Build_ calls, which read them to decide what to
  // create.
  Allow_Config = personality == Generic_Personality || personality == Nested_Personality;
  Allow_Input = personality != Dispatcher_Personality;
  Allow_Extras = personality != Table_Personality;
  Allow_New_Columns = personality != Table_Personality && personality != Text_Block_Personality;

  m_sheet = std::make_unique<TSuperGrid>(personality, true);
  // The view works on this very sheet by reference, so the sheet must exist first and outlive it.
  m_view = new TSuperGridView(*m_sheet, this);
  m_sheet->Auto_Column_Add = Allow_New_Columns;

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* bar = new QHBoxLayout;
  bar->setSpacing(0);
  layout->addLayout(bar);
  // Needs m_view, because the edit shortcuts are attached to it. It must also run before the
  // menus, speed buttons and context menu are built: they skip an action they cannot find, so a
  // wrong order would leave them without items and raise no error.
  Build_Actions();
  Build_Menus(bar);

  auto* middle = new QHBoxLayout;
  middle->setSpacing(0);
  layout->addLayout(middle, 1);
  Build_Speed_Buttons();
  middle->addWidget(Button_Panel);
  m_splitter = new QSplitter(Qt::Horizontal, this);
  m_splitter->setObjectName("Info_Splitter");
  m_splitter->setChildrenCollapsible(false);
  m_splitter->addWidget(m_view);
  Build_Info_Panel();
  m_splitter->addWidget(Info_Panel);
  m_splitter->setStretchFactor(0, 1);
  m_splitter->setStretchFactor(1, 0);
  middle->addWidget(m_splitter, 1);

  Status_Bar = new QStatusBar(this);
  Status_Bar->setObjectName("Status_Bar");
  Status_Bar->setSizeGripEnabled(false);
  // The loop variable refers to the array slot itself. While the first three labels are made, slot
  // 3 is still null and the comparison gives stretch 0; in the last round it matches and that
  // label takes the remaining width.
  for (QLabel*& label : m_status_labels) {
    label = new QLabel(Status_Bar);
    Status_Bar->addWidget(label, label == m_status_labels[3] ? 1 : 0);
  }
  layout->addWidget(Status_Bar);

  Build_Context_Menu();
  m_view->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(m_view, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { m_context_menu->popup(m_view->viewport()->mapToGlobal(at)); });
  connect(m_view, &TSuperGridView::Header_Context_Requested, this, &TSuperGridFrame::Header_Context);
  connect(m_view, &TSuperGridView::Sheet_Changed, this, &TSuperGridFrame::Show_Status);

  // The panel's widgets are built for every personality and merely hidden here, so Update_MetaData
  // can fill them without testing for null.
  Info_Panel->setVisible(Allow_Extras);
  Update_MetaData(true);
  Show_Speed_Buttons(GetVarBool("SYS", "SHOW_TV_BUTTONS", false));
  // Both check boxes get their stored state before their signals are connected, and the matching
  // Show_ method is called directly.
  Speed_Button_Check->setChecked(GetVarBool("SYS", "SHOW_TV_BUTTONS", false));
  Info_Check->setChecked(GetVarBool("SYS", "INFO_GROUP_SHOW", false));
  Show_Info_Panel(Info_Check->isChecked());
  connect(Speed_Button_Check, &QCheckBox::toggled, this, &TSuperGridFrame::Show_Speed_Buttons);
  // The clicked signal comes from the user and not from setChecked, so the stored setting changes
  // only on a real click.
  connect(Info_Check, &QCheckBox::clicked, this, [this](bool shown) {
    SetVarBool("SYS", "INFO_GROUP_SHOW", shown);
    Show_Info_Panel(shown);
  });
  // Keeps a dragged width for the next session. A panel narrower than the minimum is widened at
  // the grid's expense: sizes of 700 and 200 become 686 and 214. While the panel is collapsed
  // nothing is stored, so its narrow width cannot replace the user's choice.
  connect(m_splitter, &QSplitter::splitterMoved, this, [this] {
    if (!Info_Check->isChecked()) return;
    const int width = std::max(Info_Panel->width(), Info_Minimum_Width);
    if (Info_Panel->width() < Info_Minimum_Width) {
      QList<int> sizes = m_splitter->sizes();
      const int total = sizes[0] + sizes[1];
      m_splitter->setSizes({total - width, width});
    }
    SetVarInt("SYS", "INFO_GROUP_WIDTH", width);
  });
  Apply_Frame_Style(this);
  Show_Status();
}

TSuperGridFrame::~TSuperGridFrame() {
  // The view goes before the sheet it shows.
  delete m_view;
  // Deleting a child widget also takes it off its parent's list, so QWidget's destructor does not
  // delete it again. Left to that destructor, the view would go only after m_sheet had been
  // destroyed.
  m_view = nullptr;
}

QAction* TSuperGridFrame::Action(const std::string& name) const {
  const auto found = m_actions.find(name);
  return found == m_actions.end() ? nullptr : found->second;
}

// Copies texts the sheet has already prepared; it does not compute them. The sheet must supply at
// least four panels.
void TSuperGridFrame::Show_Status() {
  const auto& panels = m_sheet->Status_Panels();
  for (int k = 0; k < 4; ++k) m_status_labels[k]->setText(QString::fromStdString(panels[static_cast<std::size_t>(k)]));
}

// The order counts: the sheet recomputes its status texts first, and Show_Status then reads the
// new ones. It does not touch the modified flag, so callers set that themselves.
void TSuperGridFrame::After_Sheet_Change() {
  m_sheet->Update_Status(true, true, true, true);
  m_view->Refresh();
  Show_Status();
}

// --- Speed buttons and information panel --------------------------------------------------------

void TSuperGridFrame::Show_Speed_Buttons(bool shown) {
  Speed_Button_Strip->setVisible(shown);
  // The panel stays visible at 11 pixels when the strip is hidden, which leaves the check box
  // within reach to bring it back.
  Button_Panel->setFixedWidth(shown ? 33 : 11);
  Speed_Button_Check->setToolTip(shown ? "Hide Speed Buttons" : "Show Speed Buttons");
}

void TSuperGridFrame::Show_Info_Panel(bool shown) {
  // Without extras the whole panel is hidden, and there is nothing to fold or unfold.
  if (!Allow_Extras) return;
  Info_Content->setVisible(shown);
  Info_Check->setText(shown ? "Additional File Information" : QString());
  if (shown) {
    // A missing setting reads as 0 and is raised to the minimum. The total is at least 100 more
    // than the panel, which covers a splitter that has not been laid out yet: with a splitter
    // width of 100 the sizes become 100 and 214.
    const int width = std::max(GetVarInt("SYS", "INFO_GROUP_WIDTH", 0), Info_Minimum_Width);
    Info_Panel->setMinimumWidth(Info_Minimum_Width);
    Info_Panel->setMaximumWidth(QWIDGETSIZE_MAX);
    const int total = std::max(m_splitter->width(), width + 100);
    m_splitter->setSizes({total - width, width});
  } else {
    // The minimum must drop as well as the maximum, or the 214 set while open would hold the panel
    // wide. The cap leaves just room for the check box.
    Info_Panel->setMinimumWidth(0);
    Info_Panel->setMaximumWidth(Info_Check->sizeHint().width());
  }
  // Handle 1 lies between the grid and the panel; hiding it stops the collapsed panel from being
  // dragged.
  if (QSplitterHandle* handle = m_splitter->handle(1)) handle->setVisible(shown);
}

void TSuperGridFrame::Build_Info_Panel() {
  Info_Panel = new QWidget(this);
  Info_Panel->setObjectName("Info_Panel");
  Info_Check = new QCheckBox(Info_Panel);
  Info_Check->setObjectName("Info_Check");
  Info_Check->setToolTip("Show/Hide Additional File Information");
  Show_As_Plus_Minus(Info_Check);
  Info_Content = new QWidget(Info_Panel);
  Info_Content->setObjectName("Info_Content");

  Origin_Group = new QGroupBox("Local Coordinate System Origin", Info_Content);
  Latitude_Edit = new QLineEdit(Origin_Group);
  Latitude_Edit->setObjectName("Latitude_Edit");
  Longitude_Edit = new QLineEdit(Origin_Group);
  Longitude_Edit->setObjectName("Longitude_Edit");
  auto* origin_layout = new QFormLayout(Origin_Group);
  origin_layout->addRow("Latitude: ", Latitude_Edit);
  origin_layout->addRow("Longitude: ", Longitude_Edit);

  SPC_Zone_Button = new TOvSPCZoneBtn(Info_Content);
  SPC_Zone_Button->setObjectName("SPC_Zone_Button");
  Datum_Button = new TOvDatumBtn(Info_Content);
  Datum_Button->setObjectName("Datum_Button");
  UTM_Zone_Button = new TOvUTMZoneBtn(Info_Content);
  UTM_Zone_Button->setObjectName("UTM_Zone_Button");

  auto* format_group = new QGroupBox("Numeric Format", Info_Content);
  Decimal_Separator_Edit = new QLineEdit(format_group);
  Decimal_Separator_Edit->setObjectName("Decimal_Separator_Edit");
  Thousands_Separator_Edit = new QLineEdit(format_group);
  Thousands_Separator_Edit->setObjectName("Thousands_Separator_Edit");
  auto* format_layout = new QFormLayout(format_group);
  format_layout->addRow("Decimal Separator: ", Decimal_Separator_Edit);
  format_layout->addRow("Thousands Separator: ", Thousands_Separator_Edit);

  auto* notes_group = new QGroupBox("Notes (Metadata)", Info_Content);
  Notes_Memo = new QPlainTextEdit(notes_group);
  Notes_Memo->setObjectName("Notes_Memo");
  auto* notes_layout = new QVBoxLayout(notes_group);
  notes_layout->addWidget(Notes_Memo);

  // Shown by Update_MetaData for the coordinate kinds the sheet's columns use.
  for (QWidget* control : {static_cast<QWidget*>(Origin_Group), static_cast<QWidget*>(SPC_Zone_Button),
                           static_cast<QWidget*>(Datum_Button), static_cast<QWidget*>(UTM_Zone_Button)})
    control->setVisible(false);

  auto* content_layout = new QVBoxLayout(Info_Content);
  content_layout->setContentsMargins(2, 2, 2, 2);
  content_layout->addWidget(Origin_Group);
  content_layout->addWidget(SPC_Zone_Button);
  content_layout->addWidget(Datum_Button);
  content_layout->addWidget(UTM_Zone_Button);
  content_layout->addWidget(format_group);
  content_layout->addWidget(notes_group, 1);
  auto* panel_layout = new QVBoxLayout(Info_Panel);
  panel_layout->setContentsMargins(0, 0, 0, 0);
  panel_layout->addWidget(Info_Check);
  panel_layout->addWidget(Info_Content, 1);

  // textEdited is emitted for typing and not for setText, so these two boxes need no
  // m_showing_metadata test. The value in force is passed along as the default for the conversion.
  connect(Latitude_Edit, &QLineEdit::textEdited, this, [this](const QString& text) {
    m_sheet->Unitz.LCS_Lat = Text_To_Real_Def(text.toStdString(), m_sheet->Unitz.LCS_Lat);
  });
  connect(Longitude_Edit, &QLineEdit::textEdited, this, [this](const QString& text) {
    m_sheet->Unitz.LCS_Lon = Text_To_Real_Def(text.toStdString(), m_sheet->Unitz.LCS_Lon);
  });
  // The zone and datum buttons share this pattern: a change is ignored while the panel is being
  // filled, and also when the choice equals the sheet's value. Otherwise displaying a sheet could
  // mark it as modified.
  connect(SPC_Zone_Button, &TOvBitBtn::changed, this, [this] {
    if (m_showing_metadata || SPC_Zone_Button->Zone() == m_sheet->Unitz.SPC_Zone) return;
    m_sheet->Unitz.SPC_Zone = SPC_Zone_Button->Zone();
    m_sheet->Set_Modified(true);
  });
  connect(Datum_Button, &TOvBitBtn::changed, this, [this] {
    if (m_showing_metadata || Datum_Button->Datum() == m_sheet->Unitz.Datum.Index) return;
    // The sheet holds a whole datum record, not just its index, so the record is looked up again
    // for the new index.
    Datum_Record_By_Index(Datum_Button->Datum(), m_sheet->Unitz.Datum);
    m_sheet->Set_Modified(true);
  });
  connect(UTM_Zone_Button, &TOvBitBtn::changed, this, [this] {
    if (m_showing_metadata || UTM_Zone_Button->Zone() == m_sheet->Unitz.UTM_Zone) return;
    m_sheet->Unitz.UTM_Zone = UTM_Zone_Button->Zone();
    m_sheet->Set_Modified(true);
  });
  connect(Decimal_Separator_Edit, &QLineEdit::textEdited, this,
          [this] { Separator_Edited(Decimal_Separator_Edit, true); });
  connect(Thousands_Separator_Edit, &QLineEdit::textEdited, this,
          [this] { Separator_Edited(Thousands_Separator_Edit, false); });
  // Unlike textEdited, textChanged also fires for setPlainText and clear, so the flag is what
  // keeps a programmatic fill from marking the sheet.
  connect(Notes_Memo, &QPlainTextEdit::textChanged, this, [this] {
    if (m_showing_metadata) return;
    m_sheet->Notes = Notes_Memo->toPlainText().toStdString();
    m_sheet->Set_Modified(true);
  });
}

// A separator is one character, the first in the box: typing ";x" stores ";". An emptied box is
// refilled with the stored separator, so a separator is not lost by clearing the box. That setText
// does not emit textEdited, so the method is not entered again.
void TSuperGridFrame::Separator_Edited(QLineEdit* edit, bool decimal) {
  std::string& separator = decimal ? m_sheet->NumericFormat.DecimalSeparator : m_sheet->NumericFormat.ThousandSeparator;
  const QString text = edit->text();
  if (text.isEmpty()) {
    edit->setText(QString::fromStdString(separator));
    return;
  }
  separator = QString(text.at(0)).toStdString();
}

// Copies the project's values into the sheet for the chosen systems only. The origin's x is the
// longitude and y the latitude, and the UTM datum and zone travel together. Without a project
// database the sheet keeps what it has.
void TSuperGridFrame::Project_Defaults(bool origin, bool spc, bool utm) {
  if (!dm) return;
  TUnitz& units = m_sheet->Unitz;
  if (origin) {
    units.LCS_Lon = dm->LCSOrigin().x;
    units.LCS_Lat = dm->LCSOrigin().y;
  }
  if (spc) units.SPC_Zone = dm->SPCZone();
  if (utm) {
    Datum_Record_By_Index(dm->UTMDatum(), units.Datum);
    units.UTM_Zone = dm->UTMZone();
  }
}

// Clears the sheet's modified flag as a side effect. Callers that need the flag restore or set it
// afterwards, as Load_Previous_File and Column_Properties do.
void TSuperGridFrame::Update_MetaData(bool new_file) {
  m_showing_metadata = true;
  TSuperGrid& sheet = *m_sheet;
  sheet.Set_Modified(false);
  // A new sheet first takes the defaults of the project's output coordinate system, whether or not
  // a column uses it yet.
  if (new_file && dm) {
    const TOV_Units out = dm->OutXYUnits();
    Project_Defaults(is_local(out), is_state_plane(out), is_utm(out));
  }
  bool local = false, state_plane = false, utm = false;
  for (auto col = 1; col < sheet.ColCount(); ++col) {
    const TOV_Units unit = sheet.ColUnit(col);
    local = local || is_local(unit);
    state_plane = state_plane || is_state_plane(unit);
    utm = utm || is_utm(unit);
  }
  // This must come before the setVisible calls below, because the hidden state still tells what
  // the previous sheet used. A control about to appear gets the project's values; one already on
  // show keeps the sheet's. Datum_Button stands for both UTM controls, which are shown and hidden
  // together. isHidden reports the control's own state, so a collapsed panel does not disturb the
  // test.
  if (new_file)
    Project_Defaults(local && Origin_Group->isHidden(), state_plane && SPC_Zone_Button->isHidden(),
                     utm && Datum_Button->isHidden());
  Origin_Group->setVisible(local);
  SPC_Zone_Button->setVisible(state_plane);
  Datum_Button->setVisible(utm);
  UTM_Zone_Button->setVisible(utm);

  Longitude_Edit->setText(origin_text(sheet.Unitz.LCS_Lon));
  Latitude_Edit->setText(origin_text(sheet.Unitz.LCS_Lat));
  SPC_Zone_Button->Set_Zone(sheet.Unitz.SPC_Zone);
  Datum_Button->Set_Datum(sheet.Unitz.Datum.Index);
  UTM_Zone_Button->Set_Zone(sheet.Unitz.UTM_Zone);
  Notes_Memo->setPlainText(QString::fromStdString(sheet.Notes));
  Decimal_Separator_Edit->setText(QString::fromStdString(sheet.NumericFormat.DecimalSeparator));
  Thousands_Separator_Edit->setText(QString::fromStdString(sheet.NumericFormat.ThousandSeparator));
  m_showing_metadata = false;
}

// Uses only the first line of the history file and gives up quietly at each failed test. Folders
// are compared in lower case, so "C:/Data" matches "c:/data". The error_code overloads keep a bad
// path from throwing.
void TSuperGridFrame::Load_Previous_File() {
  if (!DNA || DNA->ATD_History_Path.empty()) return;
  std::error_code error;
  if (!std::filesystem::is_regular_file(DNA->ATD_History_Path, error)) return;
  const std::vector<std::string> lines = Read_Text_File_Lines(DNA->ATD_History_Path);
  if (lines.empty() || lines.front().empty()) return;
  const std::filesystem::path file = lines.front();
  if (Lower_Case(file.parent_path().string()) != Lower_Case(Current_Project_Folder())) return;
  if (!std::filesystem::is_regular_file(file, error)) return;
  if (!m_sheet->XML_Load(file.string())) return;
  // Update_MetaData clears the flag, so the state left by the load is carried across it.
  const bool modified = m_sheet->Modified();
  Update_MetaData(false);
  m_sheet->Set_Modified(modified);
  After_Sheet_Change();
}

bool TSuperGridFrame::Load_Sheet_File(const std::string& file_name) {
  if (!m_sheet->XML_Load(file_name)) return false;
  Update_MetaData(false);
  m_sheet->Set_Modified(false);
  After_Sheet_Change();
  return true;
}

void TSuperGridFrame::FormCloseQuery(bool& CanClose) { CanClose = m_sheet->Can_Continue(); }

void TSuperGridFrame::ToggleAll(bool enabled) {
  // The header rows above First_Data_Row are left alone. The switch is stored as the text "1" or
  // "0", like other cell contents.
  for (auto row = m_sheet->First_Data_Row(); row < m_sheet->RowCount(); ++row)
    m_sheet->Set_Cells(TSuperGrid::Use_Column, row, enabled ? "1" : "0");
  m_sheet->Move_Cursor(TSuperGrid::Use_Column, m_sheet->First_Data_Row());
  m_sheet->Set_Modified(true);
  After_Sheet_Change();
}

void TSuperGridFrame::Remove_Disabled_Rows() {
  TSuperGrid& sheet = *m_sheet;
  const std::int32_t first = sheet.First_Data_Row(), rows = sheet.RowCount();
  // Switched-on rows move up in order, in place: each is copied to the next
  // free row and the rows left over at the end are emptied.
  Zardoz_Show_Line("Saving enabled rows...");
  std::int32_t target = first;
  // With data rows 1 to 5 and rows 2 and 4 switched off, row 3 is copied to 2 and row 5 to 3, and
  // target ends at 4. Target never passes row, so a copy cannot overwrite a row still to be read.
  for (auto row = first; row < rows; ++row) {
    if (sheet.RowEnabled(row)) {
      // The text is put in a string of its own before Set_Cells changes the sheet.
      if (target != row)
        for (auto col = TSuperGrid::Use_Column; col < sheet.ColCount(); ++col)
          sheet.Set_Cells(col, target, std::string(sheet.Cell(col, row)));
      ++target;
    }
    Zardoz_Progress(row - first + 1, rows - first);
  }
  Zardoz_Show_Line("Loading enabled rows...");
  // In the example rows 4 and 5 are emptied; the sheet keeps its row count. With every row
  // switched on, target equals rows and nothing is cleared.
  for (auto row = target; row < rows; ++row) {
    for (auto col = TSuperGrid::Use_Column; col < sheet.ColCount(); ++col) sheet.Set_Cells(col, row, {});
    Zardoz_Progress(row - target + 1, rows - target);
  }
  sheet.Move_Cursor(TSuperGrid::Use_Column, first);
  sheet.Set_Modified(true);
  Zardoz_Close();
  After_Sheet_Change();
}

// Edit commands that reach the frame through IFrameEvents run the same handlers as its own Edit
// menu.
void TSuperGridFrame::FrmEdit(TEditCommand command) {
  switch (command) {
    case ecDelete:
      Edit_Delete();
      break;
    case ecCut:
      Edit_Cut();
      break;
    case ecCopy:
      Edit_Copy();
      break;
    case ecPaste:
      Edit_Paste();
      break;
    case ecSelectAll:
      break;
  }
}
