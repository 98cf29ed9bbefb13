/*
 * Shows report lines in a read-only text box and, for a grid with one level, offers to export that
 * grid to a file. Installing the window registers its show function as a callback, and each call
 * then runs a modal dialog built on the stack, so the grid pointer has to stay valid until the
 * dialog closes. The button asks for a file name and passes it to Save_Grid_To, which does the
 * export.
 */
#include "Scenaro3D/ui/model_report_form.h"

#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "Scenaro3D/base_grid.h"
#include "core/message_boxes.h"
#include "core/project_file_names.h"

TReportFrm::TReportFrm(QWidget* parent, const std::string& title, const std::vector<std::string>& lines,
                       T3DBaseGrid* grid)
    : QDialog(parent), Grid(grid) {
  setWindowTitle(QString::fromStdString("Statistics - " + title));
  auto* layout = new QVBoxLayout(this);
  ReportMem = new QPlainTextEdit(this);
  ReportMem->setReadOnly(true);
  ReportMem->setToolTip("Copy = Ctrl + C\nCut = Ctrl + X\nPaste = Ctrl + V");
  QString text;
  for (const std::string& line : lines) text += QString::fromStdString(line) + "\n";
  ReportMem->setPlainText(text);
  layout->addWidget(ReportMem);
  auto* buttons = new QHBoxLayout;
  SaveBtn = new QPushButton("Save Grid", this);
  auto* close = new QPushButton("Close", this);
  close->setToolTip("Close this window");
  buttons->addStretch();
  buttons->addWidget(SaveBtn);
  buttons->addWidget(close);
  layout->addLayout(buttons);
  // Only a single-level lattice can be saved as a grid.
  SaveBtn->setVisible(Grid && Grid->znodes == 1);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  connect(SaveBtn, &QPushButton::clicked, this, [this] { save_grid(); });
  resize(420, 360);
}

bool TReportFrm::Save_Grid_To(const std::string& file_name) {
  // A null grid or an empty name gives false without a message; the error box appears only when
  // the export throws.
  if (!Grid || file_name.empty()) return false;
  try {
    Grid->ExportGrid(file_name);
    return true;
  } catch (const std::exception& error) {
    ShowError("Save Grid", error.what());
    return false;
  }
}

void TReportFrm::save_grid() {
  QFileDialog dialog(this, "Save Grid", QString::fromStdString(Current_Project_Folder()),
                     "Orvane Grid (*.OvGrd);;All Files (*.*)");
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // A name typed without an extension gets this one, so "top" is saved as "top.OvGrd".
  dialog.setDefaultSuffix("OvGrd");
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  Save_Grid_To(dialog.selectedFiles().front().toStdString());
}

void Show_Model_Report_Window(const std::string& title, const std::vector<std::string>& lines, T3DBaseGrid* grid) {
  TReportFrm form(QApplication::activeWindow(), title, lines, grid);
  form.exec();
}

void Install_Model_Report_Window() { Set_Model_Report_Face(&Show_Model_Report_Window); }
