#pragma once

#include <string>

#include <QDialog>

class QCloseEvent;
class QMenuBar;
class TGridEditFrm;
class TSuperGrid;

// The modal "Grid Editor": the node editor frame with the file actions of
// grid files (.OvGrd): a new lattice from the grid dimensions, open, save,
// save as, and the statistics report of the grid saved; closing or opening
// another grid asks about unsaved changes.
class TGridEditorForm : public QDialog {
  Q_OBJECT

 public:
  explicit TGridEditorForm(QWidget* parent = nullptr);

  TGridEditFrm* EditFrame = nullptr;
  QMenuBar* MainMenu = nullptr;
  std::string grid_name;

  void new_Execute();
  void open_Execute();
  void save_Execute();
  // False when the user cancelled the dialog.
  bool save_as_Execute();
  void statistics_Execute();
  void Load_Grid_File();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void write_grid();
};

// Command 289: the editor on the datasheet that supplies control points,
// shown modally and freed when it closes.
void Show_Grid_Editor(TSuperGrid* datasheet);
void Register_Grid_Editor_Command();
