#include "grid_tools/ui/grid_editor_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <filesystem>

#include "commands/command_run.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/ranges.h"
#include "core/ui/form_style.h"
#include "core/ui/interface_conveniences.h"
#include "core/zardoz.h"
#include "grid_tools/ui/grid_edit_frame.h"
#include "modeling/grid/commands/grid_size_reader.h"
#include "modeling/grid/grid_dimensions.h"
#include "modeling/gridding/grid_statistics.h"
#include "modeling/points/particles.h"
#include "core/ui/help_window.h"

namespace fs = std::filesystem;

TGridEditorForm::TGridEditorForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Grid Editor"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  MainMenu = new QMenuBar(this);
  layout->setMenuBar(MainMenu);
  EditFrame = new TGridEditFrm(this);
  layout->addWidget(EditFrame);
  TGridEditFrm& f = *EditFrame;
  QMenu* file = MainMenu->addMenu(QStringLiteral("&File"));
  const auto file_item = [this, file](const char* caption, QAction* frame_action, auto handler) {
    QAction* item = file->addAction(QString::fromUtf8(caption));
    item->setStatusTip(frame_action->statusTip());
    item->setToolTip(frame_action->toolTip());
    connect(item, &QAction::triggered, this, handler);
  };
  file_item("&New ...", f.new_, [this] { new_Execute(); });
  file_item("&Open ...", f.open_, [this] { open_Execute(); });
  file_item("&Save", f.save_, [this] { save_Execute(); });
  file_item("Save &As ...", f.save_as_, [this] { save_as_Execute(); });
  file->addSeparator();
  file->addAction(f.exit_);
  QMenu* edit = MainMenu->addMenu(QStringLiteral("&Edit"));
  for (QAction* a : {f.change_, f.polygon_, f.smooth_}) edit->addAction(a);
  QMenu* view = MainMenu->addMenu(QStringLiteral("&View"));
  view->addAction(f.enlarge_);
  view->addAction(f.reduce_);
  view->addSeparator();
  for (QAction* a : {f.redraw_, f.contours_, f.statistics_, f.points_}) view->addAction(a);
  QMenu* help = MainMenu->addMenu(QStringLiteral("&Help"));
  help->addAction(QStringLiteral("Grid Editor Help"), this, [] { Show_Help_Topic("grid_editor.htm"); });
  connect(f.new_, &QAction::triggered, this, [this] { new_Execute(); });
  connect(f.open_, &QAction::triggered, this, [this] { open_Execute(); });
  connect(f.save_, &QAction::triggered, this, [this] { save_Execute(); });
  connect(f.save_as_, &QAction::triggered, this, [this] { save_as_Execute(); });
  connect(f.exit_, &QAction::triggered, this, [this] { close(); });
  connect(f.statistics_, &QAction::triggered, this, [this] { statistics_Execute(); });
  f.statistics_->setEnabled(false);
  f.Page_Control->setCurrentWidget(f.Instructions_Sheet);
  f.grid_has_been_loaded = false;
  grid_name.clear();
  Apply_Form_Style(this);
}

void TGridEditorForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  setWindowState(windowState() | Qt::WindowMaximized);
  EditFrame->showing = true;
  EditFrame->DoUpdate();
}

void TGridEditorForm::new_Execute() {
  TGridEditFrm& f = *EditFrame;
  // A new grid starts from the last grid's extent at the user's node
  // density, always shown for confirmation; the user's own sizing choices
  // stay as they are.
  TGrid_Size_Options size = Read_Grid_Size_Options();
  size.Dimensioning_Method = 3;
  size.Confirm_Dimensions = true;
  TParticles points;
  points.Initialize(XYZ_Particles);
  TGrd& g = f.grid;
  if (Determine_Grid_Dimensions(size, points, g.X_Min, g.X_Max, g.Y_Min, g.Y_Max)) {
    g.x_spacing = Grid_Dimensions.x_spacing;
    g.y_spacing = Grid_Dimensions.y_spacing;
    g.X_Nodes = Nodes_From_Spacing(g.X_Min, g.X_Max, g.x_spacing);
    g.Y_Nodes = Nodes_From_Spacing(g.Y_Min, g.Y_Max, g.y_spacing);
    const double value = Is_No_Data(f.replacement_z) ? 0 : f.replacement_z;
    g.Initialize(value);
    g.z_min = g.z_max = value;
    grid_name.clear();
    f.grid_has_been_loaded = true;
    f.grid_has_been_changed = true;
    f.statistics_->setEnabled(true);
    f.Set_Lattice_Size();
    f.DoUpdate();
  }
  Zardoz_Close();
  f.Page_Control->setCurrentWidget(f.Grid_Sheet);
}

void TGridEditorForm::open_Execute() {
  if (EditFrame->grid_has_been_changed) {
    const auto answer = QMessageBox::warning(
        this, windowTitle(), QStringLiteral("The current grid model has not been saved.  Do you want to save it?"),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Cancel) return;
    if (answer == QMessageBox::Yes) save_as_Execute();
  }
  QFileDialog dialog(this, QStringLiteral("Open"), QString::fromStdString(Current_Project_Folder()),
                     QStringLiteral("Grid Models (*.OvGrd)"));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(QStringLiteral("OvGrd"));
  if (!grid_name.empty()) dialog.selectFile(QString::fromStdString(grid_name));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  grid_name = dialog.selectedFiles().front().toStdString();
  Load_Grid_File();
}

void TGridEditorForm::Load_Grid_File() {
  TGridEditFrm& f = *EditFrame;
  setWindowTitle(QString::fromStdString("Grid Editor: " + grid_name));
  std::string name = grid_name;
  if (!f.grid.Load(name, "")) return;
  f.Page_Control->setCurrentWidget(f.Grid_Sheet);
  f.grid_has_been_loaded = true;
  f.statistics_->setEnabled(true);
  double interval = 0, major = 0;
  Nice_Contour_Interval(15, interval, major, f.grid.z_min, f.grid.z_max);
  f.contour_interval = interval;
  f.ContourInterval->setText(QString::number(interval, 'g', 15));
  f.Set_Lattice_Size();
  f.grid_has_been_changed = false;
  f.DoUpdate();
  Zardoz_Close();
}

void TGridEditorForm::write_grid() {
  if (EditFrame->grid.Save(grid_name)) EditFrame->grid_has_been_changed = false;
  Zardoz_Close();
}

void TGridEditorForm::save_Execute() {
  if (grid_name.empty()) {
    save_as_Execute();
    return;
  }
  write_grid();
}

bool TGridEditorForm::save_as_Execute() {
  const std::string folder =
      grid_name.empty() ? Current_Project_Folder() : fs::path(grid_name).parent_path().string();
  QFileDialog dialog(this, QStringLiteral("Save Grid Model As ..."), QString::fromStdString(folder),
                     QStringLiteral("Grid files (*.OvGrd);;All files (*.*)"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QStringLiteral("OvGrd"));
  if (!grid_name.empty()) dialog.selectFile(QString::fromStdString(fs::path(grid_name).filename().string()));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  grid_name = dialog.selectedFiles().front().toStdString();
  write_grid();
  return true;
}

void TGridEditorForm::statistics_Execute() {
  if (grid_name.empty()) {
    if (!save_as_Execute()) return;
  } else if (EditFrame->grid_has_been_changed) {
    const auto answer = QMessageBox::question(
        this, windowTitle(),
        QStringLiteral("The grid will be saved before creating a statistics report.\r\nDo you want to continue?"),
        QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes) return;
    write_grid();
  }
  // A grid that could not be written has no report of its own.
  if (EditFrame->grid_has_been_changed) return;
  Show_Grid_Statistics(grid_name, true);
}

void TGridEditorForm::closeEvent(QCloseEvent* event) {
  if (EditFrame->grid_has_been_changed) {
    const auto answer =
        QMessageBox::warning(this, windowTitle(), QStringLiteral("Modified grid model has not been saved.  Save it?"),
                             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Cancel) {
      event->ignore();
      return;
    }
    if (answer == QMessageBox::Yes) save_as_Execute();
  }
  event->accept();
}

void Show_Grid_Editor(TSuperGrid* datasheet) {
  TGridEditorForm window(Main_Window());
  window.EditFrame->DataGrid = datasheet;
  window.exec();
}

void Register_Grid_Editor_Command() {
  Register_Window_Command(grid_edit_command, [](TCommandContext& context) {
    Show_Grid_Editor(context.SuperGrid);
    return TCommandResult{};
  });
}
