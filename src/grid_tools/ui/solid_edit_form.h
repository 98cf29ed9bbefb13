#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <QDialog>

class QCloseEvent;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class TBlock_Model_Tools;
class TGridEditFrm;
class TSuperGrid;

// The kinds of slice of a block model: a level, a west-east section (one y
// row) or a south-north section (one x column).
enum TSlice : std::int32_t { sNone = 0, sHorz = 1, sVertEW = 2, sVertNS = 3 };

// "Solid Edit": a block model edited slice by slice in the grid editor
// frame. The tree on the right lists every level and section; the chosen
// slice is copied into the frame's grid, shown on the colour scale of the
// whole model, and written back into the model when another slice is
// chosen, or before another model is opened or the window closes (which
// then ask whether to save the edited model).
class TSolidEditForm : public QDialog {
  Q_OBJECT

 public:
  // model_name: the model to open at once (SOLID_EDIT MODEL_NAME); a name
  // of no file starts without a model.
  explicit TSolidEditForm(const std::string& model_name, QWidget* parent = nullptr);
  ~TSolidEditForm() override;

  TGridEditFrm* EditFrame = nullptr;
  QWidget* SlicePnl = nullptr;
  QTreeWidget* SliceTree = nullptr;
  std::unique_ptr<TBlock_Model_Tools> Model;
  std::string ModelName;
  bool ModelLoaded = false;
  bool ModelChanged = false;
  TSlice SliceType = sNone;
  std::int32_t SliceIndex = -1;

  // Loads ModelName (false, no model then, when it cannot be read) and lists
  // its slices.
  bool Load_Solid_For_Edit();
  // The edited grid of the open slice into the model.
  void Put_Slice_Back();
  // Writes back an edited slice and, when the model holds unsaved edits,
  // asks whether to save them; false for Cancel, and for Yes when the model
  // was not saved after all.
  bool Confirm_Solid_Saved();
  // The slice of the item becomes the one edited (a root or no item:
  // nothing happens).
  void Select_Slice(QTreeWidgetItem* item);
  // The tree item of a slice, for callers that pick one.
  QTreeWidgetItem* Slice_Item(TSlice type, std::int32_t index) const;

  void open_Execute();
  void save_Execute();
  // False when the user cancelled the dialog or the model could not be
  // written (it then keeps its name and stays marked unsaved).
  bool save_as_Execute();
  void statistics_Execute();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 public slots:
  void reject() override;

 private:
  void rebuild_tree();
  // Writes the model under the name; a failure is reported and leaves it
  // marked unsaved.
  bool write_model(const std::string& name);
  void update_actions();
};

// Command 629: the editor on the model SOLID_EDIT MODEL_NAME names, its
// control points from the command's datasheet, shown modally.
void Register_Solid_Edit_Command();
