#include "grid_tools/ui/solid_edit_form.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

#include "commands/command_run.h"
#include "core/file_utilities.h"
#include "core/format_text.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/ranges.h"
#include "core/ui/form_style.h"
#include "core/ui/interface_conveniences.h"
#include "core/zardoz.h"
#include "grid_tools/ui/grid_edit_frame.h"
#include "modeling/block/block_model_tools.h"
#include "modeling/block/solid_operations.h"

namespace fs = std::filesystem;

namespace {

const char* const Root_Captions[3] = {"Horizontal", "Vertical (East-West)", "Vertical (North-South)"};
const QString Model_Filter = QStringLiteral("Block Models (*.OvMod);;Orvane 15 (*.mod)");

}  // namespace

TSolidEditForm::TSolidEditForm(const std::string& model_name, QWidget* parent)
    : QDialog(parent), Model(std::make_unique<TBlock_Model_Tools>()) {
  setWindowTitle(QStringLiteral("Solid Edit"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  EditFrame = new TGridEditFrm(this);
  layout->addWidget(EditFrame, 1);
  SlicePnl = new QWidget(this);
  auto* panel = new QVBoxLayout(SlicePnl);
  panel->setContentsMargins(0, 0, 0, 0);
  auto* title = new QLabel(QStringLiteral("Slices"), SlicePnl);
  title->setAlignment(Qt::AlignCenter);
  panel->addWidget(title);
  SliceTree = new QTreeWidget(SlicePnl);
  SliceTree->setHeaderHidden(true);
  SliceTree->setSelectionMode(QAbstractItemView::SingleSelection);
  for (const char* caption : Root_Captions) SliceTree->addTopLevelItem(new QTreeWidgetItem({QString::fromUtf8(caption)}));
  panel->addWidget(SliceTree, 1);
  layout->addWidget(SlicePnl);
  connect(SliceTree, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* item, QTreeWidgetItem*) { Select_Slice(item); });

  TGridEditFrm& f = *EditFrame;
  // A new lattice has no place in a block model.
  if (QWidget* button = f.ToolBar->widgetForAction(f.new_)) button->hide();
  f.new_->setVisible(false);
  connect(f.open_, &QAction::triggered, this, [this] { open_Execute(); });
  connect(f.save_, &QAction::triggered, this, [this] { save_Execute(); });
  connect(f.save_as_, &QAction::triggered, this, [this] { save_as_Execute(); });
  connect(f.exit_, &QAction::triggered, this, [this] { close(); });
  connect(f.statistics_, &QAction::triggered, this, [this] { statistics_Execute(); });
  f.CaptionText = "Solid Editor";
  f.grid_has_been_loaded = false;
  f.grid_has_been_changed = false;
  ModelName = model_name;
  if (!ModelName.empty() && fs::exists(ModelName))
    Load_Solid_For_Edit();
  else
    ModelName.clear();
  update_actions();
  Apply_Form_Style(this);
}

TSolidEditForm::~TSolidEditForm() = default;

void TSolidEditForm::update_actions() {
  EditFrame->statistics_->setEnabled(ModelLoaded);
  // Control points have a place only on a level.
  EditFrame->points_->setEnabled(SliceType == sHorz && EditFrame->grid_has_been_loaded);
}

void TSolidEditForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  setWindowState(windowState() | Qt::WindowMaximized);
  EditFrame->showing = true;
  EditFrame->DoUpdate();
}

bool TSolidEditForm::Load_Solid_For_Edit() {
  std::string name = ModelName;
  ModelLoaded = false;
  if (!Model->Load_Model(name, false)) return false;
  ModelName = name;
  ModelChanged = false;
  ModelLoaded = true;
  SliceType = sNone;
  SliceIndex = -1;
  EditFrame->grid_has_been_loaded = false;
  EditFrame->grid_has_been_changed = false;
  // The slices hold voxel values: their interval follows the value range.
  double low = 0, high = 0, interval = 0, major = 0;
  Model->get_g_range(low, high);
  Nice_Contour_Interval(15, interval, major, low, high);
  EditFrame->contour_interval = interval;
  EditFrame->ContourInterval->setText(QString::number(interval, 'g', 15));
  rebuild_tree();
  update_actions();
  return true;
}

void TSolidEditForm::rebuild_tree() {
  const QSignalBlocker quiet(SliceTree);
  const TSolid& m = *Model;
  const struct {
    std::int32_t count;
    double minimum, spacing;
  } axes[3] = {{m.Z_Nodes, m.z_min, m.z_spacing}, {m.Y_Nodes, m.y_min, m.y_spacing}, {m.X_Nodes, m.x_min, m.x_spacing}};
  for (int r = 0; r < 3; ++r) {
    QTreeWidgetItem* root = SliceTree->topLevelItem(r);
    qDeleteAll(root->takeChildren());
    for (std::int32_t k = 0; k < axes[r].count; ++k)
      root->addChild(new QTreeWidgetItem(
          {QString::fromStdString(Format_Text("%d - %f", k, axes[r].minimum + k * axes[r].spacing))}));
  }
  SliceTree->expandAll();
}

QTreeWidgetItem* TSolidEditForm::Slice_Item(TSlice type, std::int32_t index) const {
  if (type == sNone) return nullptr;
  QTreeWidgetItem* root = SliceTree->topLevelItem(static_cast<int>(type) - 1);
  return root && index >= 0 && index < root->childCount() ? root->child(index) : nullptr;
}

void TSolidEditForm::Put_Slice_Back() {
  TGridEditFrm& f = *EditFrame;
  if (SliceType == sNone || SliceIndex < 0 || !f.grid_has_been_changed) return;
  if (!Model->insert_slice(&f.grid, static_cast<std::int32_t>(SliceType), SliceIndex)) return;
  for (std::int32_t x = 0; x < f.grid.X_Nodes; ++x)
    for (std::int32_t y = 0; y < f.grid.Y_Nodes; ++y) {
      const double v = f.grid.Node(x, y);
      if (Is_No_Data(v)) continue;
      Model->g_min = std::min(Model->g_min, v);
      Model->g_max = std::max(Model->g_max, v);
    }
  f.grid_has_been_changed = false;
  ModelChanged = true;
}

bool TSolidEditForm::Confirm_Solid_Saved() {
  if (EditFrame->grid_has_been_changed) Put_Slice_Back();
  if (!ModelChanged) return true;
  const auto answer =
      QMessageBox::warning(this, windowTitle(), QStringLiteral("Modified solid model has not been saved.  Save it?"),
                           QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  if (answer == QMessageBox::Cancel) return false;
  if (answer == QMessageBox::Yes) save_Execute();
  // A save that failed, or whose file dialog was cancelled, keeps the form
  // and its edits: leaving now would lose them.
  return answer != QMessageBox::Yes || !ModelChanged;
}

void TSolidEditForm::Select_Slice(QTreeWidgetItem* item) {
  if (!item || !item->parent()) return;
  if (SliceType != sNone) Put_Slice_Back();
  const int root = SliceTree->indexOfTopLevelItem(item->parent());
  SliceType = static_cast<TSlice>(root + 1);
  TGridEditFrm& f = *EditFrame;
  f.CaptionText = SliceType == sHorz     ? "Solid Editor: x=%.6f (%d), y=%.6f (%d), g=%.6f"
                  : SliceType == sVertEW ? "Solid Editor: x=%.6f (%d), z=%.6f (%d), g=%.6f"
                                         : "Solid Editor: y=%.6f (%d), z=%.6f (%d), g=%.6f";
  SliceIndex = item->parent()->indexOfChild(item);
  if (ModelLoaded) {
    static_cast<const TSolid&>(*Model).extract_slice(f.grid, static_cast<std::int32_t>(SliceType), SliceIndex);
    // Every slice on the colour scale of the whole model.
    Model->get_g_range(f.grid.z_min, f.grid.z_max);
    f.grid_has_been_loaded = true;
    f.grid_has_been_changed = false;
    f.ContourInterval->setText(QString::number(f.contour_interval, 'g', 15));
    f.Page_Control->setCurrentWidget(f.Grid_Sheet);
    f.Set_Lattice_Size();
    f.DoUpdate();
  }
  update_actions();
}

void TSolidEditForm::open_Execute() {
  if (!Confirm_Solid_Saved()) return;
  const std::string folder = ModelName.empty() ? Current_Project_Folder() : fs::path(ModelName).parent_path().string();
  QFileDialog dialog(this, QStringLiteral("Open"), QString::fromStdString(folder), Model_Filter);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(QStringLiteral("OvMod"));
  if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
    ModelName = dialog.selectedFiles().front().toStdString();
    Load_Solid_For_Edit();
  }
  Zardoz_Close();
}

bool TSolidEditForm::write_model(const std::string& name) {
  bool saved = false;
  try {
    saved = Model->save_model(name);
  } catch (const std::exception& error) {
    Zardoz_Error(std::string("The block model was not saved: ") + error.what());
  }
  Zardoz_Close();
  if (saved) ModelChanged = false;
  return saved;
}

void TSolidEditForm::save_Execute() {
  if (!ModelLoaded) return;
  if (ModelName.empty()) {
    save_as_Execute();
    return;
  }
  // What the open slice holds belongs to the model that is saved.
  Put_Slice_Back();
  write_model(ModelName);
}

bool TSolidEditForm::save_as_Execute() {
  if (!ModelLoaded) return false;
  const std::string folder = ModelName.empty() ? Current_Project_Folder() : fs::path(ModelName).parent_path().string();
  QFileDialog dialog(this, QStringLiteral("Save As"), QString::fromStdString(folder), Model_Filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QStringLiteral("OvMod"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  Put_Slice_Back();
  const std::string name = dialog.selectedFiles().front().toStdString();
  if (!write_model(name)) return false;
  ModelName = name;
  return true;
}

void TSolidEditForm::statistics_Execute() {
  if (!ModelLoaded) return;
  const std::string report = (fs::path(Current_Project_Folder()) / "Untitled.txt").string();
  Solid_Statistics_Report(ModelName.empty() ? "Untitled" : ModelName, *Model, false, 1, report);
  Shell_Open(report);
}

// Escape and the window's own close both ask first.
void TSolidEditForm::reject() {
  if (Confirm_Solid_Saved()) QDialog::reject();
}

void TSolidEditForm::closeEvent(QCloseEvent* event) {
  if (!Confirm_Solid_Saved()) {
    event->ignore();
    return;
  }
  event->accept();
}

void Register_Solid_Edit_Command() {
  Register_Window_Command(solid_edit_command, [](TCommandContext& context) {
    TSolidEditForm window(GetVarFileName("SOLID_EDIT", "MODEL_NAME", ""), Main_Window());
    window.EditFrame->DataGrid = context.SuperGrid;
    window.exec();
    return TCommandResult{};
  });
}
