#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QPlainTextEdit;
class QPushButton;
class T3DBaseGrid;

// The statistics window of the 3D viewer: the report lines of a grid or
// block-model scene object and, for a single-level grid, "Save Grid".
class TReportFrm : public QDialog {
  Q_OBJECT
 public:
  TReportFrm(QWidget* parent, const std::string& title, const std::vector<std::string>& lines, T3DBaseGrid* grid);

  QPlainTextEdit* ReportMem = nullptr;
  QPushButton* SaveBtn = nullptr;
  T3DBaseGrid* Grid = nullptr;

  // Saves the grid to the file (also what the Save Grid button does after
  // its dialog); false after the error box.
  bool Save_Grid_To(const std::string& file_name);

 private:
  void save_grid();
};

// Shows the window modally over the active window.
void Show_Model_Report_Window(const std::string& title, const std::vector<std::string>& lines, T3DBaseGrid* grid);
// Installs it as the statistics window of the scene objects.
void Install_Model_Report_Window();
