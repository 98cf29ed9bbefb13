/*
 * Builds and runs the Borehole Manager panel, a borehole list beside tabbed data pages, with
 * menus, speed buttons and a search box. A click in the list or a search hit goes through
 * Select_Row, which stores pending edits, moves to the row and reloads the page; Sync_Current
 * works the other way and marks the borehole that dm stands on. RefreshDatabaseExecute stores
 * edits, has dm read the database again and sets the frame up anew through UpdateOnOpenDatabase.
 * The frame shares the global dm with the rest of the program, so edits have to be posted before
 * the record moves or the data is read again.
 */
#include "borehole_manager/ui/bm_frame.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "borehole_manager/database_checks.h"
#include "borehole_manager/optional_location_fields.h"
#include "borehole_manager/ui/bm_menus.h"
#include "borehole_manager/ui/bore_names_model.h"
#include "borehole_manager/ui/location_page.h"
#include "borehole_manager/ui/multi_track_page.h"
#include "borehole_manager/ui/select_boreholes_dialog.h"
#include "borehole_manager/ui/table_page.h"
#include "commands/command_services.h"
#include "commands/ui/action_module.h"
#include "commands/ui/edit_text_dialog.h"
#include "commands/ui/menu_maker.h"
#include "platform/errors/ov_error.h"
#include "core/format_text.h"
#include "core/guarded_click.h"
#include "core/html_message.h"
#include "core/message_boxes.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/text_conversions.h"
#include "core/ui/window_helpers.h"
#include "core/zardoz.h"
#include "database/client_dataset.h"
#include "database/dict_data.h"
#include "database/dm.h"
#include "database/global_obj.h"
#include "database_tools/ui/multi_bob.h"

namespace {

// The frame that Borehole_Manager() hands out: set by the constructor, cleared by the destructor,
// null while there is none. ClearOptionalFields also uses it to notice that the frame is being
// destroyed.
TBM* the_frame = nullptr;

// An inserted row that has not been posted counts as an edit too. Callers test this first, so that
// Post and Cancel reach only a dataset with an open edit.
bool editing_bm_frame(const TDbQuery& data) {
  return data.State() == TDataSetState::dsEdit || data.State() == TDataSetState::dsInsert;
}

}  // namespace

TBM* Borehole_Manager() { return the_frame; }

// The order matters: fActions must exist before SetMenusAndButtons dereferences it, and
// Build_Components must have made the buttons, the tool bar and the pop-up items that
// SetMenusAndButtons fills and shows.
TBM::TBM(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("BM"));
  the_frame = this;
  fActions = new TAction_Module(this);
  Build_Components();
  // The callback holds a pointer to this frame, which is why the destructor takes it away again.
  // While dm's Location controls are disabled, as during a reload, it does nothing.
  if (dm)
    dm->SetScreenCallback([this](Tdm& sender) {
      if (!sender.LocDataControlsDisabled()) UpdateNeedXYZCalc();
    });
  SetMenusAndButtons();
}

TBM::~TBM() {
  // Cleared only when it still points here, so that a frame made later stays registered. Qt
  // deletes the child widgets after this body, so code they trigger already finds the_frame null.
  if (the_frame == this) the_frame = nullptr;
  if (dm) dm->SetScreenCallback(nullptr);
}

void TBM::Build_Components() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);

  // Top panel: the three pull-down buttons and the counter.
  auto* pnlTop = new QWidget(this);
  pnlTop->setObjectName(QStringLiteral("pnlTop"));
  auto* top = new QHBoxLayout(pnlTop);
  top->setContentsMargins(2, 2, 2, 2);
  auto make_button = [pnlTop, top](const char* name, const char* caption) {
    auto* button = new QToolButton(pnlTop);
    button->setObjectName(QString::fromUtf8(name));
    button->setText(QString::fromUtf8(caption));
    button->setPopupMode(QToolButton::InstantPopup);
    button->setAutoRaise(true);
    top->addWidget(button);
    return button;
  };
  bmFileButton = make_button("bmFileButton", "File");
  bmEditButton = make_button("bmEditButton", "Edit");
  bmViewButton = make_button("bmViewButton", "View");
  top->addStretch();
  lblBoreholeCounter = new QLabel(pnlTop);
  lblBoreholeCounter->setObjectName(QStringLiteral("lblBoreholeCounter"));
  top->addWidget(lblBoreholeCounter);
  layout->addWidget(pnlTop);

  auto* body = new QHBoxLayout;
  body->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(body, 1);

  // The speed-button strip.
  Buttons_Panel = new QWidget(this);
  Buttons_Panel->setObjectName(QStringLiteral("Buttons_Panel"));
  auto* strip = new QVBoxLayout(Buttons_Panel);
  strip->setContentsMargins(0, 0, 0, 0);
  Show_Buttons = new QCheckBox(Buttons_Panel);
  Show_Buttons->setObjectName(QStringLiteral("Show_Buttons"));
  Show_Buttons->setToolTip(QStringLiteral("Display/Hide Project \"Speed Buttons\""));
  Show_As_Plus_Minus(Show_Buttons);
  strip->addWidget(Show_Buttons);
  SpeedBar = new QToolBar(Buttons_Panel);
  SpeedBar->setObjectName(QStringLiteral("SpeedBar"));
  SpeedBar->setOrientation(Qt::Vertical);
  strip->addWidget(SpeedBar);
  strip->addStretch();
  body->addWidget(Buttons_Panel);
  // Handlers go through Guarded_Click because an exception must not escape from a slot into Qt's
  // event loop.
  connect(Show_Buttons, &QCheckBox::clicked, this, [this] { Guarded_Click([this] { Show_Buttons_Click(); }); });

  auto* splitter = new QSplitter(Qt::Horizontal, this);
  body->addWidget(splitter, 1);

  // The borehole list with its search panel.
  auto* list_panel = new QWidget(splitter);
  auto* list_layout = new QVBoxLayout(list_panel);
  list_layout->setContentsMargins(0, 0, 0, 0);
  Names = new TBoreNamesModel(this);
  dbgBoreList = new QTableView(list_panel);
  dbgBoreList->setObjectName(QStringLiteral("dbgBoreList"));
  // setModel gives the view a new selection model, so the connection to selectionModel() below
  // must be made after this line.
  dbgBoreList->setModel(Names);
  dbgBoreList->setSelectionBehavior(QAbstractItemView::SelectRows);
  dbgBoreList->setSelectionMode(QAbstractItemView::SingleSelection);
  dbgBoreList->verticalHeader()->setDefaultSectionSize(20);
  dbgBoreList->setColumnWidth(0, 17);
  dbgBoreList->horizontalHeader()->setStretchLastSection(true);
  dbgBoreList->setContextMenuPolicy(Qt::CustomContextMenu);
  dbgBoreList->installEventFilter(this);
  list_layout->addWidget(dbgBoreList, 1);
  // A change made in the list itself, such as a borehole's enabled mark, can alter the number of
  // enabled boreholes.
  connect(Names, &TBoreNamesModel::dataChanged, this, [this] { UpdateCounter(); });
  connect(dbgBoreList->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            // Qt reports an invalid index when no row is current any more, for example after the
            // model was reset; there is nothing to select then.
            if (!current.isValid()) return;
            // Starts as false, so an exception that ends Select_Row early counts as not moved and
            // brings the old mark back.
            bool moved = false;
            Guarded_Click([this, row = current.row(), &moved] { moved = Select_Row(row); });
            // A row the pages could not store (refused, shown) keeps the
            // borehole it belongs to: the list marks that one again once the
            // click is done, so that the list and the pages agree.
            if (!moved) QTimer::singleShot(0, this, [this] { Guarded_Click([this] { Sync_Current(); }); });
          });
  auto* search = new QHBoxLayout;
  edtSearch = new QLineEdit(list_panel);
  edtSearch->setObjectName(QStringLiteral("edtSearch"));
  edtSearch->setToolTip(QStringLiteral("Seach for a borehole"));
  // The filter sees Backspace and Delete before the line edit does, which edtSearchChange needs to
  // know about.
  edtSearch->installEventFilter(this);
  btnSearch = new QToolButton(list_panel);
  btnSearch->setObjectName(QStringLiteral("btnSearch"));
  btnSearch->setIcon(style()->standardIcon(QStyle::SP_LineEditClearButton));
  search->addWidget(edtSearch, 1);
  search->addWidget(btnSearch);
  list_layout->addLayout(search);
  connect(edtSearch, &QLineEdit::textChanged, this,
          [this](const QString& text) { Guarded_Click([this, &text] { edtSearchChange(text); }); });
  connect(btnSearch, &QToolButton::clicked, this, [this] { Guarded_Click([this] { btnSearchClick(); }); });

  // The list's pop-up.
  pmLocationOptions = new QMenu(this);
  pmiHideDisabled = pmLocationOptions->addAction(QStringLiteral("Hide Disabled Boreholes"));
  pmiHideDisabled->setCheckable(true);
  // triggered is sent for a user's click but not for setChecked. The pop-up item and the View menu
  // item can therefore set each other's mark without calling each other in a loop.
  connect(pmiHideDisabled, &QAction::triggered, this,
          [this](bool checked) { Guarded_Click([this, checked] { pmiHideDisabledClick(checked); }); });
  {
    TMenuMakerObject maker(this);
    fChooseOptionalFields = maker.Add_To_Pulldown(pmLocationOptions, "Choose Optional Fields...", -1,
                                                  optional_fields_command);
    maker.Add_To_Pulldown(pmLocationOptions, "-", -1, undefined_command);
    QAction* xyz = maker.Add_To_Pulldown(pmLocationOptions, "Calculate XYZ Values for Current Log/Borehole", -1,
                                         compute_xyz_current_command);
    xyz->setToolTip(QStringLiteral("Calculate the XYZ values for the current borehole"));
    maker.Add_To_Pulldown(pmLocationOptions, "-", -1, undefined_command);
    maker.Add_To_Pulldown(pmLocationOptions, "Add a New Log/Borehole", -1, new_log_command);
    maker.Add_To_Pulldown(pmLocationOptions, "Duplicate a Log/Borehole", -1, duplicate_log_command);
    maker.Add_To_Pulldown(pmLocationOptions, "Erase a Log/Borehole", -1, erase_log_command);
    maker.Add_To_Pulldown(pmLocationOptions, "Find a Log/Borehole", -1, find_log_command);
  }
  // The position of a context menu request in a table view is relative to its viewport, not to the
  // widget with its headers, hence the mapping through viewport().
  connect(dbgBoreList, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { pmLocationOptions->popup(dbgBoreList->viewport()->mapToGlobal(at)); });

  // The pages.
  Main_Page_Control = new QTabWidget(splitter);
  Main_Page_Control->setObjectName(QStringLiteral("Main_Page_Control"));
  Data_Page_Control = new QTabWidget;
  Data_Page_Control->setObjectName(QStringLiteral("Data_Page_Control"));
  Main_Page_Control->addTab(Data_Page_Control, QStringLiteral("Borehole Data"));
  Location_Page = new TLocationPage(Data_Page_Control);
  Data_Page_Control->addTab(Location_Page, QStringLiteral("Location"));
  connect(Location_Page, &TLocationPage::escapePressed, this, [this] { Guarded_Click([this] { Cancel_Pending(); }); });
  // Connected after the page's own handlers, so a new borehole is stored
  // once the page has taken the value that completes it.
  for (const TLocationPage::TEditor& editor : Location_Page->Editors())
    connect(editor.Edit, &QLineEdit::editingFinished, this,
            [this] { Guarded_Click([this] { Complete_New_Borehole(); }); });
  // Connected after the Location tab was added, because the first tab added to a QTabWidget
  // becomes current and would already send this signal. Storing and refreshing have a guard each,
  // so that a refused store does not keep the new page from being refreshed.
  connect(Data_Page_Control, &QTabWidget::currentChanged, this, [this] {
    Guarded_Click([this] { Post_Pending(); });
    Guarded_Click([this] { Refresh_Active_Page(); });
  });
  Build_Tab_Pages_Controls();
  // Only the pages, at index 1, take up extra width; the list keeps its own when the window grows.
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({160, 600});
}

// --- Menus and speed buttons --------------------------------------------------------------

void TBM::SetMenusAndButtons() {
  // The menus are built on the first call only. Later calls just make the buttons and the optional
  // fields items visible again.
  if (!fMenusBuilt) {
    fMenusBuilt = true;
    TMenuMakerObject maker(this);
    maker.Create_Pulldown(FileMenu, bmFileButton);
    Add_BM_Rows(maker, FileMenu, BM_File_Rows(), *fActions);
    maker.Create_Pulldown(EditMenu, bmEditButton);
    Add_BM_Rows(maker, EditMenu, BM_Edit_Rows(), *fActions);
    maker.Create_Pulldown(ViewMenu, bmViewButton);
    Add_BM_Rows(maker, ViewMenu, BM_View_Rows(), *fActions);
    for (const TBmMenuRow& row : BM_Speed_Buttons()) maker.Add_To_Toolbar(SpeedBar, row.Caption, -1, row.Command);

    HideDisabled = new QAction(QStringLiteral("Hide Disabled Boreholes"), this);
    HideDisabled->setObjectName(QStringLiteral("HideDisabled"));
    HideDisabled->setCheckable(true);
    const QList<QAction*> items = ViewMenu->actions();
    // The item goes before the fourth action and so becomes the fourth itself. With three actions
    // or fewer the null pointer makes insertAction append it.
    ViewMenu->insertAction(items.size() > 3 ? items[3] : nullptr, HideDisabled);
    connect(HideDisabled, &QAction::triggered, this, [this](bool checked) {
      pmiHideDisabled->setChecked(checked);
      Guarded_Click([this, checked] { pmiHideDisabledClick(checked); });
    });
    // The View menu's item is found by its command, not its position. It stays null if no row has
    // that command, so it is tested before use below.
    for (QAction* item : ViewMenu->actions())
      if (Menu_Item_Command(item) == optional_fields_command) fOptionalFieldsButton = item;
    // setChecked does not send clicked, so the handler is called by hand to apply the state.
    Show_Buttons->setChecked(Show_BM_Buttons);
    Show_Buttons_Click();
  }
  for (QToolButton* button : {bmFileButton, bmEditButton, bmViewButton}) button->setVisible(true);
  if (fOptionalFieldsButton) fOptionalFieldsButton->setVisible(true);
  fChooseOptionalFields->setVisible(true);
}

void TBM::Show_Buttons_Click() {
  const bool shown = Show_Buttons->isChecked();
  // When the buttons are hidden a strip of 11 pixels stays, so that the check box that brings them
  // back can still be reached.
  Buttons_Panel->setFixedWidth(shown ? 33 : 11);
  SpeedBar->setVisible(shown);
  Show_Buttons->setToolTip(shown ? QStringLiteral("Hide Speed Buttons") : QStringLiteral("Show Speed Buttons"));
  // Kept outside the frame, so that SetMenusAndButtons and UpdateOnOpenDatabase can restore the
  // choice.
  Show_BM_Buttons = shown;
}

void TBM::Set_Show_Buttons(bool shown) {
  Show_Buttons->setChecked(shown);
  Show_Buttons_Click();
}

// --- The project database ----------------------------------------------------------------

void TBM::UpdateOnOpenDatabase() {
  if (!dm || !dm->Connected()) return;
  // The offer comes only with the setting on and savings above 10,000,000 bytes; exactly that
  // amount does not ask. The savings are not looked up while the setting is off.
  if (GetVarBool("SYS", "TEST_SPACE_SAVINGS", false) && dm->GetSpaceSavings() > 10000000u) {
    const std::string question =
        Format_Text("Backing up your database could reduce it by %s.  \r\nWould you like to backup your database now?",
                    Byte_Size_Text(dm->GetSpaceSavings()));
    if (AskYesNo("Borehole Manager", question) && GlobalObj) GlobalObj->BackupDatabase(false);
  }
  // The version check comes before the names, tabs and fields are read, so they are loaded from
  // the database as the check leaves it.
  if (GlobalObj) GlobalObj->CheckDatabaseVersion();
  dm->DisableLocDataControls();
  try {
    RefreshNames();
    SetAllTabSettings(false);
    AddOptionalFields();
  } catch (...) {
    // Each DisableLocDataControls needs its Enable, also on failure; without this the controls
    // would stay off after the exception has gone on to the caller.
    dm->EnableLocDataControls();
    throw;
  }
  dm->EnableLocDataControls();
  Location_Page->Set_Unit_Captions();
  AddOptionalFields();
  Show_Buttons->setChecked(Show_BM_Buttons);
  Show_Buttons_Click();
  Sync_Current();
}

void TBM::RefreshNames() {
  Names->Reload();
  UpdateCounter();
}

void TBM::UpdateCounter() {
  const int count = Names->rowCount();
  // The first number counts the rows in the list, the second comes from dm, so they have different
  // sources. One row gives "1 borehole (1 Enabled)" if it is enabled; no rows give "0 boreholes (0
  // Enabled)".
  const int enabled = dm && dm->Connected() ? dm->enabled_logs() : 0;
  lblBoreholeCounter->setText(
      QString::fromStdString(Format_Text("%d borehole%s (%d Enabled)", count, count == 1 ? "" : "s", enabled)));
}

void TBM::Sync_Current() {
  if (dm && dm->Connected() && dm->qLocNames.Active() && !dm->qLocNames.IsEmpty()) {
    // A negative row means that the current borehole is not in the list, for instance because
    // disabled ones are hidden. The mark then stays where it is while the page still loads.
    const int row = Names->RowOf(dm->current_log());
    if (row >= 0 && dbgBoreList->currentIndex().row() != row) {
      // Without the blocker setCurrentIndex would send currentRowChanged, which calls Select_Row,
      // which calls this method again.
      const QSignalBlocker block(dbgBoreList->selectionModel());
      dbgBoreList->setCurrentIndex(Names->index(row, 1));
    }
    const std::string name = dm->qLocNames.FieldByName("Name").AsString();
    // An empty name, as a new borehole may have, does not overwrite the last one set.
    if (!name.empty()) SetVarString("GENERAL", "BOREHOLE_NAME", name);
  }
  Location_Page->Load();
}

bool TBM::Select_Row(int row) {
  // Stores while the old borehole is still current. If the store raises, the move is not made and
  // the caller sees that nothing moved.
  Post_Pending();
  if (!Names->Move_To(row)) return false;
  Sync_Current();
  Refresh_Active_Page();
  return true;
}

void TBM::RefreshDatabaseExecute() {
  if (!dm) return;
  // Posting comes before the reread, so that what the user has typed is part of the data read
  // back.
  Post_Pending();
  dm->RefreshDatabase();
  // The main window refreshes the frame when it observes the database;
  // without it the frame does so itself.
  UpdateOnOpenDatabase();
}

void TBM::ClearOptionalFields() {
  if (the_frame != this) return;  // being destroyed
  try {
    Location_Page->Clear_Optional_Pages();
  } catch (...) {
    // Freeing the pages cannot leave anything to repair.
  }
}

void TBM::FormCloseQuery(bool& CanClose) {
  if (!dm || !dm->Connected()) return;
  // A row still being typed on a data page belongs to the page's own
  // dataset, which the connection's post below does not reach: it is stored
  // first. A row the database refuses (a required unit missing, say) keeps
  // the window open with the row, after the refusal was shown, rather than
  // being dropped without a word.
  try {
    // CanClose is only ever set to false here, so the caller must pass it in as true. An abort
    // keeps the window open without a message at this point; other errors are shown first.
    Post_Pending();
  } catch (const EZardozAbort&) {
    CanClose = false;
    return;
  } catch (const std::exception& error) {
    ShowError("Borehole Manager", error.what());
    CanClose = false;
    return;
  }
  // For other providers a failed post goes on to the caller as it is. On SQL Server the error is
  // shown and then turned into EProgramTermination, which ends the program instead of keeping the
  // window open.
  if (dm->ProviderSupp().ProviderType() != ptSqlServer) {
    dm->PostConnection();
    return;
  }
  try {
    dm->PostConnection();
  } catch (const std::exception& error) {
    ShowError("Borehole Manager", std::string(error.what()) + "\rShutting down.");
    throw EProgramTermination("A pending edit could not be stored.", 1);
  }
}

void TBM::ReSetFloatDisplay() {
  // The new number of decimals, 6 if not set, shows only once values are written again, so the
  // page is loaded afterwards; the table pages are reset separately.
  Location_Page->SetDecimals(GetVarInt("SYS", "DECIMALS", 6));
  Location_Page->Load();
  ReSetTablePagesFloatDisplay();
}

void TBM::Show_Location_Page(bool focus) {
  Data_Page_Control->setCurrentWidget(Location_Page);
  if (focus) Location_Page->setFocus();
}


void TBM::CalculateXYZValuesCurrent_Execute() {
  Zardoz_Show_Line("Calculating XYZ Values");
  Post_Pending();
  // Taken before the refresh, which may leave dm on another borehole. With no current borehole the
  // calculation is skipped, but the refresh still runs.
  const int id = dm->current_log();
  try {
    if (id > 0) dm->UpdateXYZValues(id, nullptr);
    RefreshDatabaseExecute();
    dm->GoToBorehole(id);
    Sync_Current();
  } catch (...) {
    // The line opened by Zardoz_Show_Line has to be closed on both ways out, so the error path
    // closes it before passing the exception on.
    Zardoz_Close();
    throw;
  }
  Zardoz_Close();
}

void TBM::Selection_Dialog(int mode) {
  // The dialog works on the same connection, so an open edit of the list's row is stored before it
  // starts.
  if (editing_bm_frame(dm->qLocNames)) dm->PostDataSet(dm->qLocNames);
  bool accepted = false;
  {
    TdlgSelectBoreholes dialog(dm->ADOConnection1, this);
    dialog.SetScreenMode(static_cast<TOVScreenMode>(mode));
    accepted = dialog.exec() == QDialog::Accepted;
  }
  if (accepted) {
    // The names query is reopened only when the choice was accepted, and after the dialog has been
    // destroyed at the end of its block. The refresh below also runs after Cancel.
    dm->qLocNames.Close();
    dm->qLocNames.Open();
  }
  RefreshDatabaseExecute();
}

void TBM::SelectByLocation_Execute() { Selection_Dialog(ovsmSelect); }
void TBM::FilterByLocation_Execute() { Selection_Dialog(ovsmFilter); }

namespace {

// Runs a check with the wait cursor and reopens the database afterwards,
// also when the check fails.
template <typename TCheck>
void run_check(TBM& frame, TCheck check) {
  // Qt keeps override cursors on a stack, so this one needs exactly one restore on either path. It
  // is restored before the refresh, which may ask the user about a backup.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  frame.Show_Location_Page(false);
  try {
    check();
  } catch (...) {
    QApplication::restoreOverrideCursor();
    // If this refresh raises as well, its exception takes the place of the one from the check.
    frame.RefreshDatabaseExecute();
    throw;
  }
  QApplication::restoreOverrideCursor();
  frame.RefreshDatabaseExecute();
}

std::string joined(const std::vector<std::string>& lines) {
  std::string html;
  for (const std::string& line : lines) html += line + "\n";
  return html;
}

// The switches of "Check Data Integrity ...", as its menu set them.
TDataIntegrityOptions Read_Data_Integrity_Options() {
  // A switch that was never set leaves its check off and FixTDD at 0; only FixDups is on by
  // default.
  TDataIntegrityOptions o;
  o.DbStruct = GetVarBool("DATA_INTEGRITY", "DBSTRUCT", false);
  o.CheckTD = GetVarBool("DATA_INTEGRITY", "CHKTD", false);
  o.FixTDD = GetVarInt("DATA_INTEGRITY", "FIXTDD", 0);
  o.Lith = GetVarBool("DATA_INTEGRITY", "LITH", false);
  o.Strat = GetVarBool("DATA_INTEGRITY", "STRAT", false);
  o.DupTData = GetVarBool("DATA_INTEGRITY", "DUPTDATA", false);
  o.DupIData = GetVarBool("DATA_INTEGRITY", "DUPIDATA", false);
  o.DupIText = GetVarBool("DATA_INTEGRITY", "DUPITEXT", false);
  o.DupPData = GetVarBool("DATA_INTEGRITY", "DUPPDATA", false);
  o.DupPText = GetVarBool("DATA_INTEGRITY", "DUPPTEXT", false);
  o.FixDups = GetVarBool("DATA_INTEGRITY", "FIX_DUPS", true);
  return o;
}

}  // namespace

void TBM::CheckDatabase_Execute() {
  run_check(*this, [] {
    std::vector<std::string> plain;
    TLst report;
    // The report keeps a pointer to the local list, so the list must live as long as the report.
    // What the user sees is built from report.View, not from this list.
    report.Lst = &plain;
    plain.emplace_back();
    Check_Database_Integrity(report);
    Html_Information(joined(report.View));
  });
}

void TBM::CheckDatabaseFull() {
  run_check(*this, [] {
    std::vector<std::string> plain, shown;
    TLst report;
    report.Lst = &plain;
    // Without GlobalObj both the folder and the project name are passed as empty texts.
    const std::string folder = GlobalObj ? GlobalObj->project_folder() : std::string();
    Check_Data_Integrity(Read_Data_Integrity_Options(), folder, GlobalObj ? GlobalObj->project() : std::string(),
                         report, shown);
    Html_Information(joined(shown));
  });
}

std::vector<std::string> TBM::AdjustTotalDepths_Execute() {
  std::vector<std::string> plain;
  run_check(*this, [&plain] {
    std::vector<std::string> lines;
    FixTD(Table_Page_Tables(), GetVarInt("DATA_INTEGRITY", "FIXTDD", 0), lines);
    // The tags are stripped because the lines end up in a plain text report file, not in an HTML
    // message.
    for (const std::string& line : lines) plain.push_back(TLst::StripHTMLTags(line));
  });
  return plain;
}

void TBM::UpdateNeedXYZCalc() { Location_Page->UpdateNeedXYZCalc(); }

// --- List behaviour -------------------------------------------------------------------------

void TBM::pmiHideDisabledClick(bool checked) {
  // Stored before the rows change. Hiding or showing boreholes shifts the row numbers, so the mark
  // is looked up again at the end.
  Post_Pending();
  Names->SetHideDisabled(checked);
  // The View menu's item is made later than the pop-up, in SetMenusAndButtons, so it may still be
  // null.
  if (HideDisabled) HideDisabled->setChecked(checked);
  UpdateCounter();
  Sync_Current();
}

void TBM::edtSearchChange(const QString& text) {
  // One change is let through unhandled: either the completed name that this method set itself or
  // a deletion announced by eventFilter. The flag is used up by it.
  if (edFromCode) {
    edFromCode = false;
    return;
  }
  if (text.isEmpty()) return;
  const std::string typed = text.toStdString();
  // A text that no name starts with leaves the current borehole as it is.
  const int row = Names->Find_Prefix(typed);
  if (row < 0) return;
  Select_Row(row);
  // Read after Select_Row, so that the name comes from the rows as they stand once pending edits
  // are stored.
  const std::string& name = Names->Rows()[row].Name;
  if (name.size() > typed.size()) {
    // Completes the typed text. With "DH" typed and "DH-12" found, the box shows "DH-12" with the
    // last three characters selected, so the next key replaces them. Since the name is longer,
    // setText does change the text, and its textChanged signal clears the flag again.
    edFromCode = true;
    edtSearch->setText(QString::fromStdString(name));
    edtSearch->setSelection(text.size(), static_cast<int>(QString::fromStdString(name).size()) - text.size());
  }
}

void TBM::btnSearchClick() {
  // Clearing sends an empty text, which edtSearchChange ignores, so the current borehole stays.
  edtSearch->clear();
  edtSearch->setFocus();
}

void TBM::Post_Pending() {
  if (!dm || !dm->Connected()) return;
  // Typed values are stored before the dataset states are tested, so that an edit opened by this
  // step is posted below as well. Exceptions are not caught here: Select_Row and FormCloseQuery
  // rely on them to stop.
  if (Location_Page) Location_Page->Store_Typed();
  for (int i = 0; i < Data_Page_Control->count(); ++i)
    if (auto* page = qobject_cast<TAbstractDbBob*>(Data_Page_Control->widget(i))) page->PostDataSet();
  // The two Location datasets belong to dm and not to a page, so the loop above does not reach
  // them.
  if (editing_bm_frame(dm->qLocNames)) dm->PostDataSet(dm->qLocNames);
  if (editing_bm_frame(dm->qLocData)) dm->PostDataSet(dm->qLocData);
}

void TBM::Cancel_Pending() {
  if (!dm || !dm->Connected()) return;
  // Only the two Location datasets are canceled; rows being typed on the table pages are not
  // touched. Load then puts the stored values back over what was typed.
  if (editing_bm_frame(dm->qLocNames)) dm->qLocNames.Cancel();
  if (editing_bm_frame(dm->qLocData)) dm->qLocData.Cancel();
  Location_Page->Load();
}

bool TBM::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Without the flag, deleting the end of a completed name would complete it again at once. In
    // an empty box the key changes nothing and sends no signal, so the flag would stay set and
    // swallow the next letter typed.
    if (watched == edtSearch && (key == Qt::Key_Backspace || key == Qt::Key_Delete) && !edtSearch->text().isEmpty())
      edFromCode = true;
    if (watched == dbgBoreList && key == Qt::Key_Escape) Guarded_Click([this] { Cancel_Pending(); });
  }
  // The list and the search box get this filter before the page control is made, hence the null
  // test. Only an event that Tab_Bar_Event has handled is held back; the keys above still reach
  // their widgets.
  if (Data_Page_Control && watched == Data_Page_Control->tabBar() && Tab_Bar_Event(event)) return true;
  return QWidget::eventFilter(watched, event);
}

// --- Optional Location fields ------------------------------------------------------------------

void TBM::AddOptionalFields() {
  if (!dm || !dm->Connected()) return;
  QTabWidget* pages = Location_Page->Field_Pages;
  pages->setUpdatesEnabled(false);
  // The first three pages are the fixed ones. More than three means that optional pages from an
  // earlier call are still there and would otherwise be added twice.
  if (pages->count() > 3) ClearOptionalFields();
  dm->DisableLocDataControls();
  try {
    if (!dm->qLocNames.Active()) dm->qLocNames.Open();
    // The dataset must be open before it is passed on as the record below. When there is no
    // current borehole, -1 is used as the id.
    if (!dm->qLocData.Active()) dm->SetLocData(dm->current_log() > 0 ? dm->current_log() : -1);
    Location_Page->Add_Optional_Pages(Update_Optional_Location_Fields(dm->qLocData));
    // Returns to the page shown before if it still exists. With five pages a previous index of 4
    // is taken again, while 5 or 1 leads to page 0. With only the fixed pages the index is left
    // alone.
    if (pages->count() > 3)
      pages->setCurrentIndex(Location_Page->prevActivePage >= 2 && Location_Page->prevActivePage < pages->count()
                                 ? Location_Page->prevActivePage
                                 : 0);
  } catch (const std::exception& error) {
    // The error is shown and not passed on, so that a dictionary without a Location table does not
    // stop the opening of the project, and the two lines below still turn updates and controls on
    // again.
    ShowError("Borehole Manager", error.what());
  }
  pages->setUpdatesEnabled(true);
  dm->EnableLocDataControls();
}
