// The Borehole Manager's table pages: built from the data dictionary's tab
// sheets, saved, reset, reordered by dragging and managed through the tab
// manager.

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <cctype>
#include <memory>
#include <utility>
#include <vector>

#include "borehole_manager/borehole_operations.h"
#include "borehole_manager/ui/bm_frame.h"
#include "borehole_manager/ui/location_page.h"
#include "borehole_manager/ui/multi_track_page.h"
#include "borehole_manager/ui/tab_manager_dialog.h"
#include "borehole_manager/ui/table_page.h"
#include "borehole_manager/ui/types_button.h"
#include "core/composite_options.h"
#include "core/drawing_attributes.h"
#include "platform/errors/ov_error.h"
#include "core/format_text.h"
#include "core/guarded_click.h"
#include "core/program_variables.h"
#include "core/safe_save.h"
#include "core/ui/help_window.h"
#include "core/zardoz.h"
#include "database/client_dataset.h"
#include "database/dict_data.h"
#include "database/dm.h"
#include "database/edit_fields.h"
#include "database/global_obj.h"
#include "database_tools/ui/db_grid_model.h"
#include "database_tools/ui/multi_bob.h"
#include "graphics_tables/color_helpers.h"
#include "core/db/sql_tokens.h"

namespace {

std::string Current_Project_Folder_Of_Manager() { return GlobalObj ? GlobalObj->project_folder() : std::string(); }

int Integer_Of(TClientDataSet& ds, const char* field) {
  const TDbValue value = ds.FieldByName(field).Value();
  return value.IsNull() ? 0 : static_cast<int>(value.AsInteger());
}

// Drawing and the Location record's controls are off while pages change.
class TPagesBusy {
 public:
  explicit TPagesBusy(TBM& frame) : m_frame(frame) {
    m_frame.setUpdatesEnabled(false);
    if (dm) dm->DisableLocDataControls();
  }
  ~TPagesBusy() {
    if (dm) dm->EnableLocDataControls();
    m_frame.setUpdatesEnabled(true);
  }
  TPagesBusy(const TPagesBusy&) = delete;
  TPagesBusy& operator=(const TPagesBusy&) = delete;

 private:
  TBM& m_frame;
};

}  // namespace


void TBM::Build_Tab_Pages_Controls() {
  pmTabView = new QMenu(this);
  pmTabView->setObjectName(QStringLiteral("pmTabView"));
  pmiTabView = pmTabView->addAction(QStringLiteral("Tab Manager..."));
  pmiResetTabs = pmTabView->addAction(QStringLiteral("Reset Tabs"));
  pmiResetTabColumns = pmTabView->addAction(QStringLiteral("Reset Tab Columns"));
  connect(pmiTabView, &QAction::triggered, this, [this] { Guarded_Click([this] { pmiTabViewClick(); }); });
  connect(pmiResetTabs, &QAction::triggered, this, [this] { Guarded_Click([this] { pmiResetTabsClick(); }); });
  connect(pmiResetTabColumns, &QAction::triggered, this,
          [this] { Guarded_Click([this] { pmiResetTabColumnsClick(); }); });
  Data_Page_Control->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Data_Page_Control->tabBar(), &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { pmTabView->popup(Data_Page_Control->tabBar()->mapToGlobal(at)); });
  Data_Page_Control->tabBar()->installEventFilter(this);
  // F1 anywhere in the manager, and the Help item of each table's pop-up,
  // show the help of the page in front.
  pmiPageHelp = new QAction(QStringLiteral("Help"), this);
  pmiPageHelp->setObjectName(QStringLiteral("pmiPageHelp"));
  pmiPageHelp->setShortcut(QKeySequence(Qt::Key_F1));
  pmiPageHelp->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addAction(pmiPageHelp);
  connect(pmiPageHelp, &QAction::triggered, this, [this] { Guarded_Click([this] { Show_Page_Help(); }); });
}

std::string TBM::Page_Help_Topic() const {
  std::string section = "location";
  if (auto* page = qobject_cast<TAbstractDbBob*>(Data_Page_Control->currentWidget())) {
    section = page->TableName();
    std::transform(section.begin(), section.end(), section.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  }
  return "borehole_manager.htm#" + section;
}

void TBM::Show_Page_Help() { Show_Help_Topic(Page_Help_Topic()); }

// --- Finding pages ------------------------------------------------------------------------

int TBM::TabSheetByTable(const std::string& table) const {
  for (int i = 0; i < Data_Page_Control->count(); ++i)
    if (auto* page = qobject_cast<TAbstractDbBob*>(Data_Page_Control->widget(i));
        page && Sql_Same_Name(page->TableName(), table))
      return i;
  return -1;
}

TDbBob* TBM::TablePage(const std::string& table) const {
  const int index = TabSheetByTable(table);
  return index < 0 ? nullptr : qobject_cast<TDbBob*>(Data_Page_Control->widget(index));
}

TAbstractDbBob* TBM::TableFrame(const std::string& table) const {
  const int index = TabSheetByTable(table);
  return index < 0 ? nullptr : qobject_cast<TAbstractDbBob*>(Data_Page_Control->widget(index));
}

// --- Building -----------------------------------------------------------------------------

TAbstractDbBob* TBM::Create_Table_Page(int kind, const std::string& table, const std::string& caption, int background,
                                       int help, int tab_index) {
  TAbstractDbBob* page = nullptr;
  try {
    if (kind == 1)
      page = new TDbBob(table, Data_Page_Control);
    else
      page = Create_Multi_Track_Frame(table, Data_Page_Control);
  } catch (const std::exception& error) {
    // One table the dictionary cannot describe costs its page, not the others.
    Zardoz_Error("The page of the table " + table + " could not be made: " + error.what());
    return nullptr;
  }
  if (!page) return nullptr;  // not one of the track tables
  page->setProperty("HelpContext", help);
  const int index = Data_Page_Control->addTab(page, QString::fromStdString(caption));
  page->SetGridColor(background);
  const font3d font = Parse_Font3D(GetVarString("SYS", "DATASHEET_FONT", ""));
  QFont grid_font = page->Grid->font();
  if (!font.name.empty()) grid_font.setFamily(QString::fromStdString(font.name));
  if (font.size > 0) grid_font.setPointSize(font.size);
  page->Grid->setFont(grid_font);
  QPalette palette = page->Grid->palette();
  palette.setColor(QPalette::Text, QColor(Red_Of(font.color), Green_Of(font.color), Blue_Of(font.color)));
  page->Grid->setPalette(palette);
  dmDict->PositionCdTable(table);
  Data_Page_Control->setTabToolTip(index, QString::fromStdString(dmDict->cdTable.FieldByName("LongDesc").AsString()));
  Configure_Types_Button(*page);
  page->SetTabManagerButton([this] { Guarded_Click([this] { pmiTabViewClick(); }); });
  page->Popup->addAction(pmiPageHelp);
  if (tab_index >= 0 && tab_index < Data_Page_Control->count()) Data_Page_Control->tabBar()->moveTab(index, tab_index);
  return page;
}

void TBM::SetAllTabSettings(bool ShowAll) {
  if (!dmDict || !dm || !dm->Connected()) return;
  const QSignalBlocker block(Data_Page_Control);
  TPagesBusy busy(*this);
  if (!dm->qLocNames.Active()) dm->qLocNames.Open();
  const bool project_changed = fProjectFolder != Current_Project_Folder_Of_Manager();
  std::vector<TAbstractDbBob*> old_pages;
  for (int i = 0; i < Data_Page_Control->count(); ++i)
    if (auto* page = qobject_cast<TAbstractDbBob*>(Data_Page_Control->widget(i))) old_pages.push_back(page);

  TClientDataSet& sheets = dmDict->cdTabSheet;
  if (!sheets.Active()) sheets.Open();
  // The rows first: building a page moves the dictionary's cursors.
  struct TSheet {
    std::string Table, Caption;
    int Kind = 0, Background = 0, Help = 0, TabIndex = 0;
    bool Visible = false;
  };
  std::vector<TSheet> rows;
  for (sheets.First(); !sheets.Eof(); sheets.Next()) {
    TSheet row;
    row.Table = sheets.FieldByName("TableName").AsString();
    row.Caption = sheets.FieldByName("Caption").AsString();
    row.Kind = Integer_Of(sheets, "CreateTab");
    row.Background = Integer_Of(sheets, "Background");
    row.Help = Integer_Of(sheets, "HelpContext");
    row.TabIndex = Integer_Of(sheets, "TabIndex");
    row.Visible = !sheets.FieldByName("Visible").IsNull() && sheets.FieldByName("Visible").AsBoolean();
    if (ShowAll && !row.Visible && row.Kind > 0 && !Sql_Same_Name(row.Table, "Location")) {
      sheets.Edit();
      sheets.FieldByName("Visible").SetAsBoolean(true);
      sheets.Post();
      row.Visible = true;
    }
    rows.push_back(row);
  }

  int position = 0;
  for (const TSheet& row : rows) {
    if (Sql_Same_Name(row.Table, "Location")) {
      Data_Page_Control->tabBar()->moveTab(Data_Page_Control->indexOf(Location_Page), 0);
      ++position;
      continue;
    }
    if (row.Kind <= 0) continue;
    TAbstractDbBob* page = TableFrame(row.Table);
    if (!page) {
      if (row.Kind > 2)
        throw EOvError(Format_Text("The tab sheet \"%s\" is missing and cannot be created", row.Caption));
      if (!row.Visible) continue;
      page = Create_Table_Page(row.Kind, row.Table, row.Caption, row.Background, row.Help, row.TabIndex);
      if (!page) continue;
    } else {
      if (!row.Visible) continue;
      old_pages.erase(std::remove(old_pages.begin(), old_pages.end(), page), old_pages.end());
      const int index = Data_Page_Control->indexOf(page);
      Data_Page_Control->setTabText(index, QString::fromStdString(row.Caption));
      page->setProperty("HelpContext", row.Help);
      page->SetGridColor(row.Background);
      if (auto* single = qobject_cast<TDbBob*>(page); single && project_changed)
        single->ReSetTableName();
      else
        page->CreateGridColumns(false);
    }
    Data_Page_Control->tabBar()->moveTab(Data_Page_Control->indexOf(page),
                                         std::min(position, Data_Page_Control->count() - 1));
    ++position;
  }
  for (TAbstractDbBob* page : old_pages) {
    if (auto* single = qobject_cast<TDbBob*>(page)) single->FreeDataSet();
    delete page;
  }
  Data_Page_Control->setCurrentWidget(Location_Page);
  fProjectFolder = Current_Project_Folder_Of_Manager();
}

// --- Saving -------------------------------------------------------------------------------

void TBM::SaveTabSettings(const std::string& table) {
  if (TAbstractDbBob* page = TableFrame(table)) {
    dmDict->PositionCdTabSheet(table);
    TClientDataSet& sheets = dmDict->cdTabSheet;
    sheets.Edit();
    sheets.FieldByName("TabIndex").SetAsInteger(Data_Page_Control->indexOf(page));
    sheets.Post();
    page->SaveTabSettings();
  }
}

void TBM::SaveAllTabSettings() {
  if (!dmDict) return;
  TClientDataSet& sheets = dmDict->cdTabSheet;
  TClientDataSet& columns = dmDict->cdTabColumn;
  // One merge at the end rather than one per posted row.
  auto sheets_after_post = std::exchange(sheets.AfterPost, nullptr);
  auto columns_after_post = std::exchange(columns.AfterPost, nullptr);
  Location_Page->prevActivePage = Location_Page->Field_Pages->currentIndex();
  try {
    for (int i = 0; i < Data_Page_Control->count(); ++i)
      if (auto* page = qobject_cast<TAbstractDbBob*>(Data_Page_Control->widget(i))) SaveTabSettings(page->TableName());
  } catch (...) {
    sheets.AfterPost = std::move(sheets_after_post);
    columns.AfterPost = std::move(columns_after_post);
    throw;
  }
  sheets.AfterPost = std::move(sheets_after_post);
  columns.AfterPost = std::move(columns_after_post);
  if (sheets.Active()) dmDict->AfterPost(sheets);
  if (columns.Active()) dmDict->AfterPost(columns);
}

// --- Refreshing ---------------------------------------------------------------------------

void TBM::Refresh_Page(QWidget* widget) {
  auto* page = qobject_cast<TAbstractDbBob*>(widget);
  if (!page || !dm || !dm->Connected()) return;
  page->RefreshDataset();
  page->CleanupToolBar();
  Apply_XYZ_Columns(*page);
  // A Types button with no type table to open has nothing to do.
  if (auto* types = page->ToolBar->findChild<QToolButton*>(QStringLiteral("btnTypes"))) {
    const TTypesButtonRow* row = TConfigJiffyMenu::Row(page->TableName());
    const auto* single = qobject_cast<TDbBob*>(page);
    const bool useful =
        row && (row->Command != 0 || !single || (!single->FkTableName.empty() && single->TrackType != lttUnknown));
    for (QAction* action : page->ToolBar->actions())
      if (page->ToolBar->widgetForAction(action) == types) action->setVisible(useful);
  }
}

void TBM::Refresh_Active_Page() { Refresh_Page(Data_Page_Control->currentWidget()); }

void TBM::ReSetTablePagesFloatDisplay() {
  Set_Decimal_Format(GetVarInt("SYS", "DECIMALS", 6));
  for (int i = 0; i < Data_Page_Control->count(); ++i) {
    auto* page = qobject_cast<TAbstractDbBob*>(Data_Page_Control->widget(i));
    if (!page || !page->DataSet() || !page->DataSet()->Active()) continue;
    for (const auto& field : page->DataSet()->PersistentFields())
      if (auto* real = dynamic_cast<TFloatField*>(field.get())) real->DisplayFormat = Float_Display_Format;
  }
}

// --- Resetting ----------------------------------------------------------------------------

void TBM::pmiResetTabsClick() { SetAllTabSettings(true); }

void TBM::pmiResetTabColumnsClick() {
  auto* page = qobject_cast<TAbstractDbBob*>(Data_Page_Control->currentWidget());
  if (!page || !page->DataSet()) return;
  dmDict->CheckTable(page->TableName(), *page->DataSet(), true);
  page->ResetTabColumns();
  Refresh_Page(page);
}

// --- Dragging pages -----------------------------------------------------------------------

void TBM::Drop_Active_Page(const QPoint& at) {
  QTabBar* bar = Data_Page_Control->tabBar();
  const int from = Data_Page_Control->currentIndex();
  int to = bar->tabAt(at);
  if (to < 0) to = Data_Page_Control->count() - 1;
  if (from < 0 || to == from) return;
  bar->moveTab(from, to);
}

bool TBM::Tab_Bar_Event(QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton) return false;
      fPressed = true;
      fDragging = false;
      fDragStart = mouse->position().toPoint();
      return false;
    }
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (fPressed && (mouse->position().toPoint() - fDragStart).manhattanLength() >= QApplication::startDragDistance())
        fDragging = true;
      return fDragging;
    }
    case QEvent::MouseButtonRelease: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      const bool dropped = fDragging && mouse->button() == Qt::LeftButton;
      fPressed = fDragging = false;
      if (dropped) Drop_Active_Page(mouse->position().toPoint());
      return dropped;
    }
    default: return false;
  }
}

// --- The tab manager ----------------------------------------------------------------------

void TBM::pmiTabViewClick() {
  if (!dmDict || !dm || !dm->Connected()) return;
  SaveAllTabSettings();
  auto dialog = std::make_unique<TdlgTabView>(this);
  dialog->bm = this;
  dialog->StartTable = Data_Page_Control->tabText(Data_Page_Control->currentIndex()).toStdString();
  dialog->exec();
  const bool fields_modified = dialog->FieldsModified;
  const std::vector<std::string> changed = dialog->TableLst;
  dialog.reset();  // the tab sheets' own handler is back from here on
  const std::string columns = dmDict->cdTabColumn.SaveToString();
  const std::string sheets = dmDict->cdTabSheet.SaveToString();

  QApplication::setOverrideCursor(Qt::WaitCursor);
  setUpdatesEnabled(false);
  auto finish = [this] {
    QApplication::restoreOverrideCursor();
    setUpdatesEnabled(true);
  };
  try {
    Data_Page_Control->setCurrentWidget(Location_Page);
    if (fields_modified) dmDict->CheckDb(dm->ADOConnection1, nullptr);
    RefreshDatabaseExecute();
    for (const std::string& table : changed)
      if (TDbBob* page = TablePage(table)) page->FreeDataSet();
    TClientDataSet& column_rows = dmDict->cdTabColumn;
    TClientDataSet& sheet_rows = dmDict->cdTabSheet;
    column_rows.Close();
    sheet_rows.Close();
    Save_File_Safely(column_rows.FileName, columns);
    Save_File_Safely(sheet_rows.FileName, sheets);
    column_rows.Open();
    sheet_rows.Open();
    for (const std::string& table : changed)
      if (TDbBob* page = TablePage(table)) page->SetTableName(std::string(page->TableName()));
    SetAllTabSettings(false);
  } catch (...) {
    finish();
    throw;
  }
  finish();
}
