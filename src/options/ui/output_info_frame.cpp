#include "options/ui/output_info_frame.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "commands/command_execution.h"
#include "commands/command_run.h"
#include "commands/ui/file_dialogs.h"
#include "commands/ui/menu_maker.h"
#include "coords/datum_catalogue.h"
#include "coords/projection_parameters.h"
#include "core/html_message.h"
#include "core/menu_settings.h"
#include "core/project_file_names.h"
#include "core/text_conversions.h"
#include "core/ui/form_style.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "database/outfo.h"

namespace {

const char* const Dimension_Filter = "Orvane Dimensions (*.ovDim)|*.ovDim|All Files (*.*)|*.*";

// The project database's settings; none while no project is open.
Tdm* connected_module() { return dm && dm->Connected() ? dm.get() : nullptr; }

// Formats a number for an edit: the decimals given, or up to six for
// extents, without trailing zeros.
QString number_text(double value, int decimals) {
  if (!std::isfinite(value)) return QString();
  return QString::fromStdString(Real_To_Text_Plain(decimals, value));
}

// Runs an action of the frame and reports what went wrong without letting
// it leave the frame.
template <typename Action>
void guarded(Action action) {
  try {
    action();
  } catch (const std::exception& failure) {
    Zardoz_Error(failure.what());
  }
}

}  // namespace

// --- TDimensionEdit -------------------------------------------------------------------

TDimensionEdit::TDimensionEdit(QWidget* parent) : QLineEdit(parent) {
  setAlignment(Qt::AlignRight);
  setMinimumWidth(40);
}

void TDimensionEdit::Set_Value(double value, int decimals) {
  m_value = value;
  m_shown = number_text(value, decimals);
  setText(m_shown);
}

void TDimensionEdit::Set_Count(std::int32_t value) {
  m_value = value;
  m_shown = QString::number(value);
  setText(m_shown);
}

bool TDimensionEdit::Read_Value(double& value) const {
  if (text() == m_shown) {
    value = m_value;
    return true;
  }
  double typed = 0;
  if (!Try_Text_To_Real(Trim_Text(text().toStdString()), typed) || !std::isfinite(typed)) return false;
  value = typed;
  return true;
}

bool TDimensionEdit::Read_Count(std::int32_t& value) const {
  double typed = 0;
  if (!Read_Value(typed) || std::fabs(typed) > 2E9 || typed != std::trunc(typed)) return false;
  value = static_cast<std::int32_t>(typed);
  return true;
}

// --- TOutputInfoFrame ----------------------------------------------------------------

TOutputInfoFrame::TOutputInfoFrame(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("OutputInfoFrame"));
  build_layout();
  build_menus();
}

TOutputInfoFrame::~TOutputInfoFrame() = default;

TOutputInfoFrame::TAxisEdits TOutputInfoFrame::axis_edits(int axis) const {
  switch (axis) {
    case Axis_X:
      return {X_Min, X_Max, X_Spacing, X_Nodes, X_Range};
    case Axis_Y:
      return {Y_Min, Y_Max, Y_Spacing, Y_Nodes, Y_Range};
    default:
      return {Z_Min, Z_Max, Z_Spacing, Z_Nodes, Z_Range};
  }
}

void TOutputInfoFrame::build_layout() {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(6);

  auto* dimensions = new QWidget(this);
  auto* grid = new QGridLayout(dimensions);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(4);
  grid->setVerticalSpacing(2);
  const char* const headers[] = {"Minimum", "Maximum", "Spacing", "Nodes", "Range"};
  for (int column = 0; column < 5; ++column) {
    auto* header = new QLabel(QString::fromLatin1(headers[column]), dimensions);
    header->setAlignment(Qt::AlignCenter);
    grid->addWidget(header, 0, column + 1);
  }
  const char* const names[3][5] = {{"X_Min", "X_Max", "X_Spacing", "X_Nodes", "X_Range"},
                                   {"Y_Min", "Y_Max", "Y_Spacing", "Y_Nodes", "Y_Range"},
                                   {"Z_Min", "Z_Max", "Z_Spacing", "Z_Nodes", "Z_Range"}};
  const char* const axes[] = {"X:", "Y:", "Z:"};
  TDimensionEdit* made[3][5];
  for (int row = 0; row < 3; ++row) {
    grid->addWidget(new QLabel(QString::fromLatin1(axes[row]), dimensions), row + 1, 0);
    for (int column = 0; column < 5; ++column) {
      auto* edit = new TDimensionEdit(dimensions);
      edit->setObjectName(QString::fromLatin1(names[row][column]));
      grid->addWidget(edit, row + 1, column + 1);
      made[row][column] = edit;
      if (column == 4) {
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
      } else {
        connect(edit, &QLineEdit::textEdited, this, [this] { Update_Menu(); });
      }
    }
  }
  X_Min = made[0][0], X_Max = made[0][1], X_Spacing = made[0][2], X_Nodes = made[0][3], X_Range = made[0][4];
  Y_Min = made[1][0], Y_Max = made[1][1], Y_Spacing = made[1][2], Y_Nodes = made[1][3], Y_Range = made[1][4];
  Z_Min = made[2][0], Z_Max = made[2][1], Z_Spacing = made[2][2], Z_Nodes = made[2][3], Z_Range = made[2][4];
  for (int column = 1; column <= 5; ++column) grid->setColumnStretch(column, column == 4 ? 1 : 2);
  layout->addWidget(dimensions, 5);

  Coordinate_System_Group = new QGroupBox(QStringLiteral("Output Coordinates"), this);
  Coordinate_System_Group->setObjectName(QStringLiteral("Coordinate_System_Group"));
  auto* system = new QVBoxLayout(Coordinate_System_Group);
  system->setContentsMargins(4, 2, 4, 2);
  system->setSpacing(1);
  Units_Label = new QLabel(Coordinate_System_Group);
  Units_Label->setObjectName(QStringLiteral("Units_Label"));
  system->addWidget(Units_Label);
  auto panel = [this, system](const char* name, std::initializer_list<QLabel**> labels) {
    auto* made_panel = new QWidget(Coordinate_System_Group);
    made_panel->setObjectName(QString::fromLatin1(name));
    auto* lines = new QVBoxLayout(made_panel);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(0);
    for (QLabel** label : labels) {
      *label = new QLabel(made_panel);
      lines->addWidget(*label);
    }
    system->addWidget(made_panel);
    return made_panel;
  };
  LCS_Panel = panel("LCS_Panel", {&LCS_Lon, &LCS_Lat});
  SPC_Panel = panel("SPC_Panel", {&SPC_Zone});
  UTM_Panel = panel("UTM_Panel", {&UTM_Datum, &UTM_Zone});
  system->addStretch(1);
  layout->addWidget(Coordinate_System_Group, 2);

  auto* actions = new QWidget(this);
  auto* column = new QGridLayout(actions);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  Dimensions_Button = new QToolButton(actions);
  Dimensions_Button->setObjectName(QStringLiteral("Dimensions_Button"));
  Dimensions_Button->setText(QStringLiteral("Output (Model) Dimensions"));
  Project_Button = new QToolButton(actions);
  Project_Button->setObjectName(QStringLiteral("Project_Button"));
  Project_Button->setText(QStringLiteral("Project Coordinates"));
  for (QToolButton* button : {Dimensions_Button, Project_Button}) {
    button->setPopupMode(QToolButton::InstantPopup);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  Scan_Boreholes_Button = new QPushButton(QStringLiteral("Scan Boreholes  ..."), actions);
  Scan_Boreholes_Button->setObjectName(QStringLiteral("Scan_Boreholes_Button"));
  Scan_Boreholes_Button->setToolTip(QStringLiteral("Scan boreholes to automatically determine output dimensions ..."));
  Scan_Datasheet_Button = new QPushButton(QStringLiteral("Scan Datasheet"), actions);
  Scan_Datasheet_Button->setObjectName(QStringLiteral("Scan_Datasheet_Button"));
  Scan_Datasheet_Button->setToolTip(QStringLiteral("Scan datasheet to automatically determine output dimensions ..."));
  connect(Scan_Boreholes_Button, &QPushButton::clicked, this, [this] { Scan_Boreholes(); });
  connect(Scan_Datasheet_Button, &QPushButton::clicked, this, [this] { Scan_Datasheet(); });
  column->addWidget(Dimensions_Button, 0, 0, 1, 3);
  column->addWidget(Project_Button, 1, 0, 1, 3);
  column->addWidget(Scan_Boreholes_Button, 2, 0, 1, 3);
  column->addWidget(Scan_Datasheet_Button, 3, 0, 1, 3);
  Area_Button = make_unit_button(TReportUnitKind::Area, QStringLiteral("Area_Button"));
  Volume_Button = make_unit_button(TReportUnitKind::Volume, QStringLiteral("Volume_Button"));
  Mass_Button = make_unit_button(TReportUnitKind::Mass, QStringLiteral("Mass_Button"));
  column->addWidget(Area_Button, 4, 0);
  column->addWidget(Volume_Button, 4, 1);
  column->addWidget(Mass_Button, 4, 2);
  layout->addWidget(actions, 2);

  status_label = new QLabel(this);
  status_label->setObjectName(QStringLiteral("status_label"));
  status_label->setStyleSheet(QStringLiteral("color: red"));
  // One line of its own, kept when hidden: the error shows while the user
  // types, and an input that moved as it came and went sent the next click
  // into the row above. The whole text is in the tool tip.
  status_label->setWordWrap(false);
  status_label->setFixedHeight(status_label->fontMetrics().height() + 2);
  status_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  {
    QSizePolicy keep = status_label->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    status_label->setSizePolicy(keep);
  }
  status_label->hide();
  grid->addWidget(status_label, 4, 0, 1, 6);
}

QToolButton* TOutputInfoFrame::make_unit_button(TReportUnitKind kind, const QString& name) {
  auto* button = new QToolButton(this);
  button->setObjectName(name);
  button->setPopupMode(QToolButton::InstantPopup);
  button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  auto* menu = new QMenu(button);
  auto* group = new QActionGroup(menu);
  for (const TReportUnitChoice& choice : Report_Unit_Choices(kind)) {
    QAction* item = menu->addAction(QString::fromUtf8(choice.Caption));
    item->setCheckable(true);
    // Not in data(): the program reads an action's data as its command number.
    item->setProperty("unit", static_cast<int>(choice.Unit));
    group->addAction(item);
    connect(item, &QAction::triggered, this,
            [this, kind, unit = choice.Unit] { guarded([&] { set_unit(kind, unit); }); });
  }
  button->setMenu(menu);
  return button;
}

void TOutputInfoFrame::build_menus() {
  auto* dimensions = new QMenu(Dimensions_Button);
  Change_Output_Units_Action = dimensions->addAction(QStringLiteral("Change Output Units ..."));
  Load_Dimensions_Action = dimensions->addAction(QStringLiteral("Load output dimensions from file ..."));
  Save_Dimensions_Action = dimensions->addAction(QStringLiteral("Save output dimensions to file ..."));
  Summary_Action = dimensions->addAction(QStringLiteral("Statistical summary of output dimensions"));
  Cartoon_Action = dimensions->addAction(QStringLiteral("Generate cartoon of output dimensions"));
  QMenu* earth = dimensions->addMenu(QStringLiteral("Show Dimensions Within Google Earth"));
  // An item whose command is not in this version says so in its tip.
  dimensions->setToolTipsVisible(true);
  earth->setToolTipsVisible(true);
  Google_Earth_Simple_Action = earth->addAction(QStringLiteral("Simple ..."));
  Google_Earth_Drape_Action = earth->addAction(QStringLiteral("Drape (Advanced) ..."));
  Google_Earth_Float_Action = earth->addAction(QStringLiteral("Float (Advanced) ..."));
  Dimensions_Button->setMenu(dimensions);

  auto* project = new QMenu(Project_Button);
  Reassign_Action = project->addAction(
      QStringLiteral("Reassign (change coordinate system and/or units without changing numbers) ..."));
  Reproject_Action = project->addAction(QStringLiteral("Reproject (convert coordinates and/or units) ..."));
  Project_Button->setMenu(project);

  connect(Change_Output_Units_Action, &QAction::triggered, this, [this] { guarded([this] { Change_Output_Units(); }); });
  connect(Load_Dimensions_Action, &QAction::triggered, this, [this] { guarded([this] { Load_Dimensions_From_File(); }); });
  connect(Save_Dimensions_Action, &QAction::triggered, this, [this] { guarded([this] { Save_Dimensions_To_File(); }); });
  connect(Summary_Action, &QAction::triggered, this, [this] { guarded([this] { Statistical_Summary(); }); });
  connect(Cartoon_Action, &QAction::triggered, this, [this] { guarded([this] { Generate_Cartoon(); }); });
  const std::pair<QAction*, TOvCommandType> earth_commands[] = {
      {Google_Earth_Simple_Action, ge_perimeter_simple_command},
      {Google_Earth_Drape_Action, ge_perimeter_drape_command},
      {Google_Earth_Float_Action, ge_perimeter_float_command}};
  for (const auto& [action, command] : earth_commands) {
    // The items carry the command number, as menu items carry theirs, and
    // are greyed as theirs are while a command is not in the build.
    action->setData(static_cast<int>(command));
    Show_Whether_Built(action, command, QString());
    connect(action, &QAction::triggered, this,
            [this, command = command] { guarded([&] { run_with_valid_dimensions(command); }); });
  }
  connect(Reassign_Action, &QAction::triggered, this, [this] { guarded([this] { Reassign_Project_Coordinates(); }); });
  connect(Reproject_Action, &QAction::triggered, this,
          [this] { guarded([this] { Reproject_Project_Coordinates(); }); });
}

int TOutputInfoFrame::xy_decimals() const {
  const Tdm* module = connected_module();
  return module ? Unit_Table[module->OutXYUnits()].Decimals : 2;
}

int TOutputInfoFrame::z_decimals() const {
  const Tdm* module = connected_module();
  return module ? Unit_Table[module->OutZUnits()].Decimals : 2;
}

void TOutputInfoFrame::Initialize() {
  startup_mode = true;
  Good_Dimensions = true;
  error_list.clear();
  if (Outfo) {
    const TDimensionAxes axes = Axes_Of(*Outfo);
    for (int axis = 0; axis < 3; ++axis) {
      const TAxisEdits edits = axis_edits(axis);
      const int decimals = axis == Axis_Z ? z_decimals() : xy_decimals();
      edits.Min->Set_Value(axes[axis].Minimum, 6);
      edits.Max->Set_Value(axes[axis].Maximum, 6);
      edits.Spacing->Set_Value(axes[axis].Spacing, decimals);
      edits.Nodes->Set_Count(axes[axis].Nodes);
    }
  }
  refresh_coordinate_system();
  startup_mode = false;
  Apply_Frame_Style(this);
  Update_Menu();
}

bool TOutputInfoFrame::OK() {
  if (!Good_Dimensions) Html_Error(Invalid_Dimensions_Html({false, error_list}));
  return Good_Dimensions;
}

void TOutputInfoFrame::Update_Menu() {
  if (startup_mode || m_filling || !Outfo) return;
  // Node counts are typed only while they are not derived from the spacing.
  for (int axis = 0; axis < 3; ++axis) axis_edits(axis).Nodes->setReadOnly(Dynamic_Editing_Enabled);
  TDimensionAxes axes = Axes_Of(*Outfo);
  std::vector<std::string> unreadable;
  const char* const letters[] = {"X", "Y", "Z"};
  for (int axis = 0; axis < 3; ++axis) {
    const TAxisEdits edits = axis_edits(axis);
    const std::string letter = letters[axis];
    if (!edits.Min->Read_Value(axes[axis].Minimum)) unreadable.push_back(letter + "min is not a number");
    if (!edits.Max->Read_Value(axes[axis].Maximum)) unreadable.push_back(letter + "max is not a number");
    if (!edits.Spacing->Read_Value(axes[axis].Spacing)) unreadable.push_back(letter + "spacing is not a number");
    if (!Dynamic_Editing_Enabled && !edits.Nodes->Read_Count(axes[axis].Nodes))
      unreadable.push_back(letter + "nodes is not a whole number");
  }
  TDimensionCheck check = Check_Dimensions(axes, Dynamic_Editing_Enabled);
  check.Errors.insert(check.Errors.begin(), unreadable.begin(), unreadable.end());
  check.Good = check.Errors.empty();
  m_filling = true;
  for (int axis = 0; axis < 3; ++axis) {
    const TAxisEdits edits = axis_edits(axis);
    if (Dynamic_Editing_Enabled) edits.Nodes->Set_Count(axes[axis].Nodes);
    edits.Range->Set_Value(std::fabs(axes[axis].Maximum - axes[axis].Minimum),
                           axis == Axis_Z ? z_decimals() : xy_decimals());
  }
  m_filling = false;
  Good_Dimensions = check.Good;
  error_list = check.Errors;
  status_label->setVisible(!Good_Dimensions);
  status_label->setText(QString::fromStdString(Dimension_Status_Text(check)));
  status_label->setToolTip(status_label->text());
  // Written whether valid or not: invalid dimensions never block typing, and
  // every action that uses them checks them first.
  Store_Axes(axes, *Outfo);
  Zardoz_Close();
}

void TOutputInfoFrame::Enable_Scans(bool datasheet, bool boreholes) {
  Scan_Datasheet_Button->setEnabled(datasheet);
  Scan_Boreholes_Button->setEnabled(boreholes);
}

void TOutputInfoFrame::Enable_Action_Menus(bool enabled) {
  m_menus_enabled = enabled;
  Dimensions_Button->setEnabled(enabled);
  Project_Button->setEnabled(enabled && connected_module());
}

void TOutputInfoFrame::refresh_coordinate_system() {
  Tdm* module = connected_module();
  Project_Button->setEnabled(module != nullptr && m_menus_enabled);
  Change_Output_Units_Action->setEnabled(module && Output_Units_Changeable(module->CoordType(), module->ZUnits()));
  for (QToolButton* button : {Area_Button, Volume_Button, Mass_Button}) button->setEnabled(module != nullptr);
  if (!module) {
    Coordinate_System_Group->setTitle(QStringLiteral("No Project Database"));
    Units_Label->clear();
    for (QWidget* panel : {LCS_Panel, SPC_Panel, UTM_Panel}) panel->hide();
    return;
  }
  const TCoordinateSystemCaption caption = Coordinate_System_Caption(module->OutXYUnits());
  Coordinate_System_Group->setTitle(QString::fromStdString(caption.Group));
  Units_Label->setText(QString::fromStdString(caption.Units));
  LCS_Lon->setText(QString::fromStdString(Real_To_Text(6, module->LCSOrigin().x) + " Degrees"));
  LCS_Lat->setText(QString::fromStdString(Real_To_Text(6, module->LCSOrigin().y) + " Degrees"));
  SPC_Zone->setText(QString::fromStdString(SPC_Zone_Caption(module->SPCZone(), false)));
  UTM_Datum->setText(QString::fromStdString(Datum_Caption(module->UTMDatum(), false)));
  UTM_Zone->setText(QString::fromStdString(UTM_Zone_Caption(module->UTMZone(), false) +
                                           (module->UTMZone() < 1 ? " (Southern Hemisphere)"
                                                                  : " (Northern Hemisphere)")));
  LCS_Panel->setVisible(caption.Panel == TProjectionPanel::Local);
  SPC_Panel->setVisible(caption.Panel == TProjectionPanel::State_Plane);
  UTM_Panel->setVisible(caption.Panel == TProjectionPanel::UTM);
  refresh_unit_buttons();
}

void TOutputInfoFrame::refresh_unit_buttons() {
  if (!Outfo || !connected_module()) return;
  const std::pair<QToolButton*, std::pair<TReportUnitKind, TOV_Units>> buttons[] = {
      {Area_Button, {TReportUnitKind::Area, Outfo->Area_Units()}},
      {Volume_Button, {TReportUnitKind::Volume, Outfo->Volume_Units()}},
      {Mass_Button, {TReportUnitKind::Mass, Outfo->Mass_Units()}}};
  for (const auto& [button, unit] : buttons) {
    const TReportUnitChoice* choice = Report_Unit_Choice(unit.first, unit.second);
    // A unit outside the kind's list leaves the button as it was.
    if (!choice) continue;
    for (QAction* item : button->menu()->actions()) item->setChecked(item->property("unit").toInt() == choice->Unit);
    button->setText(QString::fromUtf8(choice->Abbreviation));
    button->setToolTip(QString::fromUtf8(choice->Caption));
  }
}

void TOutputInfoFrame::set_unit(TReportUnitKind kind, TOV_Units unit) {
  if (!Outfo) return;
  switch (kind) {
    case TReportUnitKind::Area:
      Outfo->Save_Area_Units(unit);
      break;
    case TReportUnitKind::Volume:
      Outfo->Save_Volume_Units(unit);
      break;
    case TReportUnitKind::Mass:
      Outfo->Save_Mass_Units(unit);
      break;
  }
  refresh_unit_buttons();
}

// --- Actions -------------------------------------------------------------------------------

void TOutputInfoFrame::Change_Output_Units() {
  Tdm* module = connected_module();
  if (!module) return;
  const TOV_Units current = module->OutXYUnits();
  const TOV_Units swapped = Swapped_Output_Units(current);
  if (swapped == Units_Undefined) return;
  if (!Html_Confirm(Output_Units_Change_Html(current))) return;
  module->SetOutXYUnits(swapped);
  refresh_coordinate_system();
  ask_for_scan_after_units_change("Scan Boreholes for this change of units?",
                                  "Scan Datasheet for this change of units?");
}

void TOutputInfoFrame::ask_for_scan_after_units_change(const std::string& boreholes_question,
                                                       const std::string& datasheet_question) {
  if (Scan_Boreholes_Button->isEnabled()) {
    if (Zardoz_Confirm(boreholes_question)) Scan_Boreholes();
  } else if (Zardoz_Confirm(datasheet_question)) {
    Scan_Datasheet();
  }
}

void TOutputInfoFrame::Load_Dimensions_From_File() {
  if (!Outfo) return;
  TCommandFileRequest request;
  request.Title = QStringLiteral("Load output dimensions from file ...");
  request.Folder = QString::fromStdString(Current_Project_Folder());
  request.Filter = QString::fromLatin1(Dimension_Filter);
  request.Default_Suffix = QStringLiteral("ovDim");
  std::string file_name;
  if (!Ask_Open_File_Name(this, request, file_name)) return;
  try {
    Outfo->Load_From_File(file_name);
  } catch (const std::exception& failure) {
    // The dimensions hold what was read before the fault; the edits show it.
    Zardoz_Error(std::string(failure.what()) + " (" + file_name + ")");
  }
  Initialize();
}

void TOutputInfoFrame::Save_Dimensions_To_File() {
  if (!Outfo || !OK()) return;
  TCommandFileRequest request;
  request.Title = QStringLiteral("Save output dimensions to file ...");
  request.Folder = QString::fromStdString(Current_Project_Folder());
  request.Filter = QString::fromLatin1(Dimension_Filter);
  request.Default_Suffix = QStringLiteral("ovDim");
  std::string file_name;
  if (!Ask_Save_File_Name(this, request, file_name)) return;
  Outfo->Save_To_File(file_name);
}

void TOutputInfoFrame::Statistical_Summary() {
  TDimensionAxes axes{};
  // What the edits show; a value that cannot be read counts as 0.
  for (int axis = 0; axis < 3; ++axis) {
    const TAxisEdits edits = axis_edits(axis);
    if (!edits.Min->Read_Value(axes[axis].Minimum)) axes[axis].Minimum = 0;
    if (!edits.Max->Read_Value(axes[axis].Maximum)) axes[axis].Maximum = 0;
    if (!edits.Spacing->Read_Value(axes[axis].Spacing)) axes[axis].Spacing = 0;
    if (!edits.Nodes->Read_Count(axes[axis].Nodes)) axes[axis].Nodes = 0;
  }
  TDimensionUnits units;
  if (Tdm* module = connected_module()) {
    units.XY = module->OutXYUnits();
    units.Z = module->OutZUnits();
    units.Area = Outfo->Area_Units();
    units.Volume = Outfo->Volume_Units();
  }
  Show_Text_File(Write_Dimension_Summary(Current_Project_Folder(), Dimension_Summary_Lines(axes, units)));
}

void TOutputInfoFrame::run_with_valid_dimensions(int command) {
  if (!OK()) return;
  ExecuteCommand(static_cast<TOvCommandType>(command), nullptr, false);
}

void TOutputInfoFrame::Generate_Cartoon() { run_with_valid_dimensions(preview_dimensions_command); }

void TOutputInfoFrame::run_scan(int command) {
  if (!ExecuteCommand(static_cast<TOvCommandType>(command), nullptr, true)) return;
  // The scan chose the node counts; recomputing them from the spacing
  // would undo that.
  const bool dynamic = Dynamic_Editing_Enabled;
  Dynamic_Editing_Enabled = false;
  Initialize();
  Dynamic_Editing_Enabled = dynamic;
  emit Dimensions_Stored();
}

void TOutputInfoFrame::Scan_Boreholes() { run_scan(scan_boreholes_command); }
void TOutputInfoFrame::Scan_Datasheet() { run_scan(scan_datasheet_command); }

// Reassigning stores another system for the same numbers; reprojecting
// converts the numbers. Either may leave the dimensions in the wrong units,
// so a borehole scan is offered; the project database is opened anew.
void TOutputInfoFrame::change_project_coordinates(bool reproject) {
  Tdm* module = connected_module();
  if (!module) return;
  const bool changed = reproject ? module->GetProjUnitsReproject() : module->GetProjUnitsReassign();
  if (changed && Zardoz_Confirm(reproject ? "Scan Boreholes for this change of units?"
                                          : "Scan Borehole for this change of units?"))
    Scan_Boreholes();
  module->RefreshDatabase();
}

void TOutputInfoFrame::Reassign_Project_Coordinates() { change_project_coordinates(false); }
void TOutputInfoFrame::Reproject_Project_Coordinates() { change_project_coordinates(true); }
