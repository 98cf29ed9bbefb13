/*
 * Runs a datasheet frame as a modal dialog and hands the saved sheet's name back to the caller.
 * Edit_Nested_Datasheet fills the frame's sheet before exec starts and saves it only after exec
 * reports acceptance. The frame owns the sheet, so the reference taken from it holds only while
 * the dialog lives.
 */
#include "datasheet_tools/ui/super_grid_editor.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <cctype>
#include <filesystem>

#include "core/project_file_names.h"
#include "core/text_utilities.h"
#include "core/ui/form_style.h"
#include "core/ui/interface_conveniences.h"
#include "core/zardoz.h"
#include "datasheet/super_grid.h"
#include "datasheet_tools/ui/super_grid_frame.h"

TSuperGridEditor::TSuperGridEditor(QWidget* parent) : QDialog(parent ? parent : Main_Window()) {
  setObjectName("SuperGridEditor");
  setWindowTitle("Data Editor");
  // The layout comes first so that the frame is placed in it rather than
  // filling the form on its own.
  auto* layout = new QVBoxLayout(this);
  SuperGridFrame = new TSuperGridFrame(this, Nested_Personality);
  BasalButtonPanel = new QWidget(this);
  BasalButtonPanel->setObjectName("BasalButtonPanel");
  btnOk = new QPushButton("OK", BasalButtonPanel);
  btnOk->setObjectName("btnOk");
  btnCancel = new QPushButton("Cancel", BasalButtonPanel);
  btnCancel->setObjectName("btnCancel");
  btnHelp = new QPushButton("Help", BasalButtonPanel);
  btnHelp->setObjectName("btnHelp");
  btnOk->setAutoDefault(false);
  btnCancel->setAutoDefault(false);
  auto* buttons = new QHBoxLayout(BasalButtonPanel);
  buttons->addStretch(1);
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);
  buttons->addWidget(btnHelp);
  layout->addWidget(SuperGridFrame, 1);
  layout->addWidget(BasalButtonPanel);
  connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  resize(900, 600);
  Apply_Form_Style(this);
}

// QDialog's accept and reject both end in done, so this one question covers OK and Cancel alike.
// On a refusal the base call is skipped and exec keeps running.
void TSuperGridEditor::done(int result) {
  bool can_close = true;
  SuperGridFrame->FormCloseQuery(can_close);
  if (can_close) QDialog::done(result);
}

bool Edit_Nested_Datasheet(const std::string& title, std::string& file_name, QWidget* parent) {
  TSuperGridEditor editor(parent);
  editor.setWindowTitle(QString::fromStdString(title));
  TSuperGrid& sheet = editor.Frame()->SuperGrid();
  if (!file_name.empty()) {
    // The extension includes its dot and is compared in upper case: "wells.ovDat" passes,
    // "wells.txt" does not.
    if (Upper_Case(std::filesystem::path(file_name).extension().string()) != ".OVDAT") {
      Zardoz_Error_Number(1123);
      return false;
    }
    if (sheet.XML_Load(file_name)) editor.Frame()->Update_MetaData(false);
  } else {
    sheet.File_New();
  }
  if (editor.exec() != QDialog::Accepted) return false;
  // A bare name gets the project folder for saving; the caller still receives it without a folder.
  if (!Has_Folder_Part(sheet.File_Name)) sheet.File_Name = Current_Project_Folder() + "/" + sheet.File_Name;
  sheet.File_Save();
  file_name = std::filesystem::path(sheet.File_Name).filename().string();
  return true;
}
