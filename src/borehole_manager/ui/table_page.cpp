#include "borehole_manager/ui/table_page.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include <array>

#include "borehole_manager/ui/pick_list_editor.h"
#include "core/guarded_click.h"
#include "database/dict_data.h"
#include "database/dm.h"
#include "database/edit_fields.h"
#include "database_tools/ui/db_grid_model.h"
#include "database_tools/ui/fk_editor.h"
#include "core/db/sql_tokens.h"

namespace {

// The layer kinds by table name; a position in this list is the kind.
constexpr std::array<const char*, 6> kLayerTables = {"Unknown",      "Aquifer",         "Bitmap", "Lithology",
                                                      "Stratigraphy", "WellConstruction"};

TLayerTrackType Layer_Kind_Of(const std::string& table) {
  for (size_t i = 0; i < kLayerTables.size(); ++i)
    if (Sql_Same_Name(table, kLayerTables[i])) return static_cast<TLayerTrackType>(i);
  return lttUnknown;
}

// The title of the column that shows a field: its own, or for a type key
// the title of the type's column; empty when none shows it.
std::string Column_Caption(TDbGridModel& model, const std::string& field) {
  for (const TDbGridColumn& column : model.Columns()) {
    const bool looked_up = column.Field && column.Field->FieldKind == TEditFieldKind::fkLookup &&
                           Sql_Same_Name(column.Field->KeyFields, field);
    if (looked_up || Sql_Same_Name(column.FieldName, field)) return column.Title;
  }
  return {};
}

bool Editing(const TDbQuery& data) {
  return data.State() == TDataSetState::dsEdit || data.State() == TDataSetState::dsInsert;
}

}  // namespace

TDbBob::TDbBob(const std::string& table_name, QWidget* parent) : TAbstractDbBob(parent) {
  btnList = new QToolButton(this);
  btnList->setObjectName(QStringLiteral("btnList"));
  btnList->setText(QStringLiteral("List"));
  btnList->setProperty("ImageIndex", 342);
  ToolBar->addWidget(btnList)->setObjectName(QStringLiteral("actList"));
  connect(btnList, &QToolButton::clicked, this, [this] {
    // A drop-down button lists its fields in its menu; the button itself
    // only stands for the single field.
    if (!fListMenu) Guarded_Click([this] { ListClick(0); });
  });
  SetTableName(table_name);
}

TDbBob::~TDbBob() = default;

void TDbBob::Reset_List_Button() {
  if (fListMenu) {
    btnList->setMenu(nullptr);
    delete fListMenu;
    fListMenu = nullptr;
    btnList->setPopupMode(QToolButton::DelayedPopup);
  }
  btnList->setText(QStringLiteral("List"));
  btnList->setToolTip(QString());
  for (QAction* action : ToolBar->actions())
    if (ToolBar->widgetForAction(action) == btnList) action->setVisible(false);
  ValueLists.clear();
}

void TDbBob::SetTableName(const std::string& table_name) {
  TrackType = lttUnknown;
  Reset_List_Button();
  TrackType = Layer_Kind_Of(table_name);
  FreeDataSet();
  FkTableName.clear();
  setObjectName(QString::fromStdString("bob" + table_name));

  fQuery = dmDict->CreateDataSet(table_name, dm->ADOConnection1, [](TDbQuery& d) { dm->DataSetAfterInsert(d); });
  dmDict->CreatePersistentFields(table_name, *fQuery);
  fTableName = table_name;
  fDataSet = fQuery.get();
  Attach_Handlers();
  CreateGridColumns(false);

  const auto& fields = fQuery->PersistentFields();
  for (size_t i = 1; i < fields.size(); ++i) {
    TEditField& field = *fields[i];
    if (field.FieldKind == TEditFieldKind::fkLookup && field.LookupDataSet) {
      fkDataSet = field.LookupDataSet;
      fkDataSet->AfterInsert = [](TDbQuery& d) { dm->SetDefaults(d); };
      // After the dataset's own work on opening (its fields' settings).
      fkDataSet->OnOpened = [](TDictDataSet& d) { dm->fkAfterOpen(d); };
      fkDataSet->BeforePost = [](TDbQuery& d) { dm->qFkBeforePost(d); };
      // "qryFk" + the type table's name.
      if (FkTableName.empty() && fkDataSet->Name().size() > 5) FkTableName = fkDataSet->Name().substr(5, 99);
    } else if (field.Tag == 5) {
      Add_List_Field(field);
    }
  }
  Model().SetDataSet(fQuery.get());

  const int measure = dm->GetInt("DepthsMeasure", fTableName, 0);
  Depths_Measure_Click(measure != 0 ? cmdCollar : cmdElevation);
}

void TDbBob::Attach_Handlers() {
  // A row typed in part is refused in the words of this page's columns.
  const Tdm::TColumnCaption shown = [this](const std::string& field) { return Column_Caption(Model(), field); };
  if (Sql_Same_Name(fTableName, "Orientation")) {
    fQuery->BeforePost = [shown](TDbQuery& d) { dm->OrientationBeforePost(d, shown); };
    // Typed on the page, a station is saved on its own and the samples
    // follow the new path at once; a datasheet written back in one
    // transaction is recomputed after it (TAbstractDbBob).
    fQuery->AfterPost = [](TDbQuery& d) {
      if (!d.Connection().InTransaction()) dm->Recalculate_Saved_Borehole(static_cast<int>(d.FieldByName("BhId").AsInteger()));
    };
    fQuery->AfterDelete = [](TDbQuery& d) {
      dm->OrientationAfterDelete(d);
      if (!d.Connection().InTransaction()) dm->Recalculate_Saved_Borehole(dm->current_log());
    };
    Set_Orientation_Format(dm->GetInt("General", "OrientationOffset", 0));
  } else if (Sql_Same_Name(fTableName, "Stratigraphy") && dm->ProviderSupp().ProviderType() == ptSqlServer) {
    fQuery->BeforeDelete = [](TDbQuery& d) { dm->StratigraphyBeforeDelete(d); };
    fQuery->BeforePost = [shown](TDbQuery& d) { dm->qBeforePost(d, shown); };
  } else {
    fQuery->BeforePost = [shown](TDbQuery& d) { dm->qBeforePost(d, shown); };
  }
}

void TDbBob::Add_List_Field(TEditField& field) {
  const std::string label = field.DisplayLabel.empty() ? field.FieldName : field.DisplayLabel;
  const QString caption = QString::fromStdString("Edit " + label + " List");
  ValueLists.emplace_back(field.FieldName, &field);
  const int tag = static_cast<int>(ValueLists.size()) - 1;
  if (tag == 0) {
    btnList->setText(caption);
    btnList->setToolTip(QString::fromStdString("Edit the list of values for " + label));
    for (QAction* action : ToolBar->actions())
      if (ToolBar->widgetForAction(action) == btnList) action->setVisible(true);
    return;
  }
  if (tag == 1) {
    fListMenu = new QMenu(this);
    fListMenu->setObjectName(QStringLiteral("pmList"));
    QAction* first = fListMenu->addAction(btnList->text());
    connect(first, &QAction::triggered, this, [this] { Guarded_Click([this] { ListClick(0); }); });
    btnList->setMenu(fListMenu);
    btnList->setPopupMode(QToolButton::InstantPopup);
    btnList->setText(QStringLiteral("Edit Field Lists"));
    btnList->setToolTip(QStringLiteral("Edit the list of values for list type fields"));
  }
  QAction* item = fListMenu->addAction(caption);
  connect(item, &QAction::triggered, this, [this, tag] { Guarded_Click([this, tag] { ListClick(tag); }); });
}

void TDbBob::ListClick(int tag) {
  if (tag < 0 || tag >= static_cast<int>(ValueLists.size())) return;
  const std::string& name = ValueLists[static_cast<size_t>(tag)].first;
  for (TDbGridColumn& column : Model().Columns()) {
    if (!Sql_Same_Name(column.FieldName, name)) continue;
    std::vector<std::string> values = column.PickList;
    if (Edit_Pick_List(fTableName, name, values)) column.PickList = std::move(values);
    return;
  }
}

void TDbBob::FreeDataSet() {
  Model().SetDataSet(nullptr);
  fkDataSet = nullptr;
  fDataSet = nullptr;
  fQuery.reset();
}

void TDbBob::ReSetTableName() {
  const std::string table = fTableName;
  FreeDataSet();
  SetTableName(table);
}

void TDbBob::RefreshDataset() {
  if (!fQuery) return;
  PostDataSet();
  QApplication::setOverrideCursor(Qt::BusyCursor);
  try {
    // The type names may have changed (the Types button, the project
    // manager): the lookup is read again when the rows are.
    if (fkDataSet && !Editing(*fkDataSet)) fkDataSet->Close();
    if (dm && dm->Connected()) {
      if (!dm->qLocNames.Active()) dm->qLocNames.Open();
      // A borehole table's query has the parameter BhId; others show every row.
      if (!fQuery->Parameters().empty()) {
        dm->RefreshDataset(*fQuery, dm->current_log());
      } else {
        fQuery->Close();
        fQuery->Open();
      }
    } else {
      fQuery->Close();
    }
  } catch (...) {
    QApplication::restoreOverrideCursor();
    throw;
  }
  QApplication::restoreOverrideCursor();
  Model().SetDataSet(fQuery.get());
  Reload_Grid();
}

void TDbBob::PostDataSet() {
  if (!fQuery || !Editing(*fQuery)) return;
  try {
    dm->PostDataSet(*fQuery);
  } catch (const EZardozAbort&) {
    // The row was dropped (an Insert left untouched) or cancelled after a
    // warning: nothing is left to store, and storing the other pages, or
    // closing the window, goes on. The grid shows the rows that remain.
    if (Editing(*fQuery)) fQuery->Cancel();
    Reload_Grid();
  }
}

void TDbBob::ShowNameDlg() {
  if (FkTableName.empty() || TrackType == lttUnknown) return;
  PostDataSet();
  Show_Fk_Editor(TrackType, true);
  RefreshDataset();
}
