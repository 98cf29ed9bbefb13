#pragma once

#include <QDialog>

#include <functional>
#include <memory>
#include <string>

#include "database/data_track_type.h"

class QAction;
class QPushButton;
class QTableView;
class TDbGridModel;
class TDbQuery;

// The track-name editor ("Data Columns"): the names of one track kind, with
// their order, visibility, units, value range and description, edited row
// by row in the kind's names dataset. It also serves as a picker of one
// track name. The names dataset is not owned.
class TdlgName : public QDialog {
  Q_OBJECT
 public:
  explicit TdlgName(QWidget* parent = nullptr);
  ~TdlgName() override;

  // Binds the dataset of the kind and shows the kind's columns; with a
  // name, the dialog is a picker standing on that name's row. Assertion
  // failures without a dataset or for dttUnknown.
  void Open_On(TDbQuery& names, TDataTrackType kind, const std::string& Name);

  std::string fTableName;
  int fTableIdField = 0;
  TDataTrackType fTrackType = dttUnknown;
  bool CloseOnDblClick = false;
  // The current row's name when the dialog was closed with OK.
  std::string PickedName;

  QTableView* dbgNames = nullptr;
  QAction* cmdInsertRow = nullptr;
  QAction* cmdDeleteRow = nullptr;
  QAction* cmdRenumber = nullptr;
  QAction* cmdSetMinMax = nullptr;
  QAction* cmdClose = nullptr;
  QPushButton* btnSetMinMax = nullptr;
  QPushButton* btnEnableAll = nullptr;
  QPushButton* btnDisableAll = nullptr;
  QPushButton* btnOk = nullptr;
  TDbGridModel& Model() { return *fModel; }
  TDbQuery* Names() const { return fNames; }

  void btnOkClick();
  void btnEnableAllClick() { Set_All_Visible(true); }
  void btnDisableAllClick() { Set_All_Visible(false); }
  void cmdFindMinMaxExecute();
  void cmdRenumberExecute();
  void cmdInsertRowExecute();
  void cmdDeleteRowExecute();
  // File > Import from Another Project: asks for a project folder, starting
  // at the user's data root, and imports the names from it.
  void mmiImportFromDBClick();
  // Copies the names of this kind from the project in `folder`: Name,
  // Description and Units, a new row for a new name; a name already here
  // is kept or replaced as the user answers. Errors are shown; the rows
  // posted before one stay.
  void Import_From_Project(const std::string& folder);
  void dbgNamesDblClick();
  // Moves the grid and the dataset to a row.
  void Set_Current_Row(int row);

 private:
  TDbQuery* fNames = nullptr;
  TDbGridModel* fModel = nullptr;

  void Set_All_Visible(bool visible);
  // Runs an edit of the dataset; its errors are shown, and the grid reads
  // the dataset again.
  bool Run(const std::function<void(TDbQuery&)>& work);
};

std::unique_ptr<TdlgName> Create_Track_Name_Dialog(TDbQuery& names, TDataTrackType kind, const std::string& Name);
// The dialog on the kind's names dataset (Tdm.TrackNames); with a name it
// is a picker and Name receives the current row's name on OK.
void Pick_Track_Name_Dialog(TDataTrackType TrackType, std::string& Name);
// The dialog on a names dataset of the project module, its kind taken from
// the dataset's component name; any other dataset opens nothing. The
// dataset is closed afterwards.
void Edit_Track_Names_Dialog(TDbQuery& names);
