#pragma once

#include <QDialog>

#include "import_export/exchange/blocks/overwrite_options.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// "Duplicate Borehole": what to do with a borehole the project has already,
// for this borehole only or for every remaining one.
class TOverwriteOptForm : public QDialog {
  Q_OBJECT
 public:
  TOverwriteOptForm(TDuplicateBoreholeRequest& request, QWidget* parent = nullptr);
  // The choices into the request.
  void Store();

  QLabel* lblWarning;
  QButtonGroup* rgOverwriteOption;
  QLineEdit* edtNewName;
  QLabel* lblNewName;

 private:
  void Refresh_New_Name();
  TDuplicateBoreholeRequest& fRequest;
};

// "File Exists": skip, create a new file or overwrite, optionally for all files.
class TOverwriteForm : public QDialog {
  Q_OBJECT
 public:
  TOverwriteForm(TFileExistsRequest& request, QWidget* parent = nullptr);
  void Store();

  QRadioButton *rbSkip, *rbCreate, *rbOverwrite;
  QCheckBox* cbForAll;

 private:
  TFileExistsRequest& fRequest;
};

// "Existing Data": what becomes of the rows the project holds of a group
// that the file brings too, for this group or for every remaining one.
class TExistingDataForm : public QDialog {
  Q_OBJECT
 public:
  TExistingDataForm(TExistingDataRequest& request, QWidget* parent = nullptr);
  void Store();

  QButtonGroup* rgOption;
  QCheckBox* cbForAll;

 private:
  TExistingDataRequest& fRequest;
};

// The window faces of the three questions.
void Show_Duplicate_Borehole_Dialog(TDuplicateBoreholeRequest& request);
void Show_Existing_Data_Dialog(TExistingDataRequest& request);
void Show_File_Exists_Dialog(TFileExistsRequest& request);
void Install_Overwrite_Dialogs();
void Remove_Overwrite_Dialogs();
