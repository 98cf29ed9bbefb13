#pragma once

#include <QDialog>

#include <string>

class QPushButton;
class TSuperGridFrame;

// The data editor of nested datasheets: a cell of an OVDAT column names
// another datasheet file, and editing the cell opens that sheet here, in a
// datasheet frame of its own. Closing asks the frame's close question, so
// unsaved changes are offered for saving and Cancel there keeps it open.
class TSuperGridEditor : public QDialog {
  Q_OBJECT

 public:
  explicit TSuperGridEditor(QWidget* parent = nullptr);

  QWidget* BasalButtonPanel = nullptr;
  QPushButton* btnOk = nullptr;
  QPushButton* btnCancel = nullptr;
  QPushButton* btnHelp = nullptr;
  TSuperGridFrame* Frame() const { return SuperGridFrame; }

  void done(int result) override;

 private:
  TSuperGridFrame* SuperGridFrame = nullptr;
};

// Opens the datasheet file in the data editor titled so (a new sheet for an
// empty name). On OK the sheet is saved and file_name becomes its bare
// name; true. Cancel, or a name that does not end in ".ovDat" (error 1123),
// gives false.
bool Edit_Nested_Datasheet(const std::string& title, std::string& file_name, QWidget* parent = nullptr);
