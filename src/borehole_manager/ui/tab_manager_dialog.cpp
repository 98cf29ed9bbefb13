/*
 * Runs the modal dialog that orders, shows, hides and edits the tabs, with the dictionary's
 * cdTabSheet data set as the state shared by both dialogs here. FormShow fills the list, takes a
 * snapshot of the tab sheets and detaches their AfterPost handler, so later posts are not applied
 * one by one. The click handlers then change either the list alone or the current row of
 * cdTabSheet, which must be located before it is read or edited. On OK, OkExit writes list order
 * and check marks to the rows and applies them together; on Cancel, done loads the snapshot back.
 */
#include "borehole_manager/ui/tab_manager_dialog.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <utility>

#include "borehole_manager/ui/bm_frame.h"
#include "borehole_manager/ui/location_page.h"
#include "borehole_manager/ui/new_table_dialog.h"
#include "borehole_manager/ui/opt_loc_fields_dialog.h"
#include "core/guarded_click.h"
#include "core/message_boxes.h"
#include "core/program_environment.h"
#include "core/ui/form_style.h"
#include "database/dict_data.h"
#include "database/dm.h"
#include "database_tools/ui/track_name_dialog.h"
#include "graphics_tables/color_helpers.h"
#include "core/db/db_query.h"
#include "core/db/sql_tokens.h"

namespace {

// Holds the replacement editor in a function-local static, built on first use. While it is empty,
// Edit_Table_Fields falls back to Run_Optional_Fields_Editor.
TTableFieldEditor& Field_Editor() {
  static TTableFieldEditor editor;
  return editor;
}

// The item must not be null; callers test it or take it from a valid row.
std::string Text_Of(const QListWidgetItem* item) { return item->text().toStdString(); }

// The first tab sheet whose caption equals the text exactly.
bool Locate_Caption(const std::string& caption) {
  // A hit also makes the row current, and callers go on to read or edit that row through
  // FieldByName.
  return dmDict->cdTabSheet.Locate("Caption", {TDbValue::Text(caption)});
}

}  // namespace

void Set_Table_Field_Editor(TTableFieldEditor editor) { Field_Editor() = std::move(editor); }

// Fills the run whether the editor ended with OK or not, because Edit_Table_Fields needs the field
// ids to clean up after a cancel.
void Run_Optional_Fields_Editor(TTableFieldEditing& run, QWidget* owner) {
  TdlgOptLocFields editor(*dmDict, owner);
  editor.SetTableName(run.TableName);
  run.Accepted = editor.exec() == QDialog::Accepted;
  run.AddedField = editor.AddedField();
  run.FieldsModified = editor.FieldsModified();
  // Fields with id 0 are left out, so FieldIds holds only ids that can be looked up in cdField.
  for (const TOptField& field : editor.Opts())
    if (field.FieldId != 0) run.FieldIds.push_back(field.FieldId);
}

// Builds the actions first, since the menus, tool buttons and push buttons below all share them.
// The list stays empty here: bm and StartTable are set on the finished object, and FormShow reads
// them.
TdlgTabView::TdlgTabView(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgTabView"));
  setWindowTitle(QStringLiteral("Tab Manager"));
  auto make = [this](const char* caption, const char* hint) {
    auto* action = new QAction(QString::fromUtf8(caption), this);
    if (hint) action->setToolTip(QString::fromUtf8(hint));
    return action;
  };
  actEditTab = make("Edit Tab Info...", "Edit Tabsheet information");
  actEditFields = make("Edit Fields...", "Edit the fields shown on the Tabsheet");
  actNewTab = make("Add A New Tab...", "Add a new Tabsheet");
  actUp = make("Move Tab Up", "Move a Tabsheet up in the order");
  actDown = make("Move Tab Down", "Move a Tabsheet down in the order");
  actShowAll = make("Show All", "Make all the Tabsheets visible");
  actHideAll = make("Hide All", "Hide all of the Tabsheets");
  actOk = make("&OK", nullptr);
  actCancel = make("&Cancel", nullptr);
  // The handlers that reach the dictionary run inside Guarded_Click; the moves and check marks
  // below touch only the list.
  connect(actEditTab, &QAction::triggered, this, [this] { Guarded_Click([this] { EditTabClick(); }); });
  connect(actEditFields, &QAction::triggered, this, [this] { Guarded_Click([this] { EditFieldsClick(); }); });
  connect(actNewTab, &QAction::triggered, this, [this] { Guarded_Click([this] { NewTabClick(); }); });
  connect(actUp, &QAction::triggered, this, [this] { MoveUpClick(); });
  connect(actDown, &QAction::triggered, this, [this] { MoveDownClick(); });
  connect(actShowAll, &QAction::triggered, this, [this] { ShowAllClick(); });
  connect(actHideAll, &QAction::triggered, this, [this] { HideAllClick(); });
  connect(actOk, &QAction::triggered, this, &QDialog::accept);
  connect(actCancel, &QAction::triggered, this, &QDialog::reject);
  // Adding tables is a developer's tool.
  actNewTab->setVisible(DNA && DNA->Geek_Mode);

  auto* layout = new QVBoxLayout(this);
  MenuBar = new QMenuBar(this);
  QMenu* file = MenuBar->addMenu(QStringLiteral("&File"));
  file->addAction(actOk);
  file->addAction(actCancel);
  QMenu* edit = MenuBar->addMenu(QStringLiteral("&Edit"));
  for (QAction* action : {actEditTab, actEditFields, actNewTab, actUp, actDown, actShowAll, actHideAll})
    edit->addAction(action);
  layout->setMenuBar(MenuBar);

  auto* speed = new QHBoxLayout;
  for (QAction* action : {actUp, actDown, actShowAll, actHideAll}) {
    auto* button = new QToolButton(this);
    button->setDefaultAction(action);
    speed->addWidget(button);
  }
  speed->addStretch();
  layout->addLayout(speed);

  lstTabs = new QListWidget(this);
  lstTabs->setObjectName(QStringLiteral("lstTabs"));
  lstTabs->setDragDropMode(QAbstractItemView::InternalMove);
  lstTabs->setDefaultDropAction(Qt::MoveAction);
  lstTabs->setContextMenuPolicy(Qt::CustomContextMenu);
  layout->addWidget(lstTabs, 1);
  Popup = new QMenu(this);
  Popup->addAction(actEditTab);
  Popup->addAction(actEditFields);
  Popup->addAction(actNewTab);
  // The position arrives in the coordinates of the list's viewport, so it is the viewport that
  // maps it to the screen.
  connect(lstTabs, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { Popup->popup(lstTabs->viewport()->mapToGlobal(at)); });
  connect(lstTabs, &QListWidget::itemDoubleClicked, this, [this] { Guarded_Click([this] { EditTabClick(); }); });
  // Puts the Location check mark back as soon as it is cleared. Setting it raises itemChanged once
  // more, but the state is then Checked and the recursion ends.
  connect(lstTabs, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    if (Is_Location_Item(item) && item->checkState() != Qt::Checked) item->setCheckState(Qt::Checked);
  });

  auto* buttons = new QHBoxLayout;
  for (QAction* action : {actEditTab, actEditFields}) {
    auto* button = new QPushButton(action->text(), this);
    button->setToolTip(action->toolTip());
    // Goes through the action rather than the handler, so the button takes the same guarded path
    // as the menu entry.
    connect(button, &QPushButton::clicked, action, &QAction::trigger);
    buttons->addWidget(button);
  }
  buttons->addStretch();
  auto* ok = new QPushButton(QStringLiteral("&OK"), this);
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
  connect(ok, &QPushButton::clicked, actOk, &QAction::trigger);
  connect(cancel, &QPushButton::clicked, actCancel, &QAction::trigger);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  resize(360, 420);
  Apply_Form_Style(this);
}

// Puts the handler back only if FormShow took it away; a dialog that was never shown leaves the
// data set alone.
TdlgTabView::~TdlgTabView() {
  // The dictionary's own handler, which applies each post.
  if (fAfterPostDetached && dmDict)
    dmDict->cdTabSheet.AfterPost = [](TClientDataSet& d) { dmDict->AfterPost(d); };
}

// A dialog hidden and shown again keeps its items and their order, because fShown stops a second
// fill.
void TdlgTabView::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!fShown) FormShow();
}

void TdlgTabView::Add_Item(const std::string& caption, bool checked) {
  auto* item = new QListWidgetItem(QString::fromStdString(caption), lstTabs);
  // Items can be dragged but are not drop targets, so a dragged item lands between two others and
  // not on one.
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled);
  item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

bool TdlgTabView::Is_Location_Item(const QListWidgetItem* item) const {
  return item && Sql_Same_Name(Text_Of(item), LocationCaption);
}

// Needs dmDict, and bm if the check marks are to reflect the open pages; without bm, every tab but
// Location starts unchecked.
void TdlgTabView::FormShow() {
  fShown = true;
  TClientDataSet& sheets = dmDict->cdTabSheet;
  if (!sheets.Active()) sheets.Open();
  // Filling the list would otherwise raise itemChanged for the items being set up.
  const QSignalBlocker block(lstTabs);
  // Location is added ahead of the loop, so it takes row 0, which is also the default selection.
  Add_Item(bm ? bm->Data_Page_Control->tabText(bm->Data_Page_Control->indexOf(bm->Location_Page)).toStdString()
              : std::string("Location"),
           true);
  int selected = 0;
  for (sheets.First(); !sheets.Eof(); sheets.Next()) {
    const std::string table = sheets.FieldByName("TableName").AsString();
    const std::string caption = sheets.FieldByName("Caption").AsString();
    // Recorded before the CreateTab test below, so the caption is known even if that test skips
    // the row.
    if (Sql_Same_Name(table, "Location")) LocationCaption = caption;
    const TDbValue kind = sheets.FieldByName("CreateTab").Value();
    if (kind.IsNull() || kind.AsInteger() <= 0) continue;
    // The check mark shows whether the frame has a page for the table now, not what the row's
    // Visible field says.
    Add_Item(caption, bm && bm->TabSheetByTable(table) >= 0);
    // The item just added is the last one: with Location and two tabs in the list, count is 3 and
    // the selected row is 2.
    if (Sql_Same_Name(caption, StartTable)) selected = lstTabs->count() - 1;
  }
  lstTabs->setCurrentRow(selected);
  // Posted changes stay in the change log until OK applies them.
  sheets.MergeChangeLog();
  // Taken after the merge, so the snapshot has no open changes of its own and Cancel returns to
  // exactly this state.
  fPendingFrom = sheets.SaveToString();
  // With no handler, the posts made by TdlgTabSheet and by the loop in OkExit only collect; OkExit
  // calls dmDict->AfterPost itself at the end.
  sheets.AfterPost = nullptr;
  fAfterPostDetached = true;
}

// Both accept and reject end up here, so this is the one place where changes are written or
// dropped.
void TdlgTabView::done(int result) {
  if (result == QDialog::Accepted) {
    // Starts false, so the dialog closes only when OkExit has returned true; otherwise it stays
    // open with the list as it was.
    bool written = false;
    Guarded_Click([this, &written] { written = OkExit(); });
    if (!written) return;
  } else if (fShown && dmDict) {
    // Reached only after FormShow ran, as the snapshot does not exist before that. A row still
    // being edited is cancelled first, then the whole data set is replaced.
    TClientDataSet& sheets = dmDict->cdTabSheet;
    sheets.Cancel();
    sheets.LoadFromString(fPendingFrom);
  }
  QDialog::done(result);
}

// Returns false, with nothing written, when no item is checked.
bool TdlgTabView::OkExit() {
  bool any = false;
  for (int i = 0; i < lstTabs->count(); ++i) any = any || lstTabs->item(i)->checkState() == Qt::Checked;
  if (!any) {
    ShowError("Error", "At least one Tab must be checked!");
    return false;
  }
  TClientDataSet& sheets = dmDict->cdTabSheet;
  for (int i = 0; i < lstTabs->count(); ++i) {
    const QListWidgetItem* item = lstTabs->item(i);
    // An item whose caption has no row is skipped but still uses up its position: if item 1 of 0
    // to 2 has none, the others get TabIndex 0 and 2.
    if (!Locate_Caption(Text_Of(item))) continue;
    sheets.Edit();
    sheets.FieldByName("TabIndex").SetAsInteger(i);
    // The Location row is stored as visible whatever its item shows.
    sheets.FieldByName("Visible").SetAsBoolean(Sql_Same_Name(sheets.FieldByName("TableName").AsString(), "Location") ||
                                               item->checkState() == Qt::Checked);
    sheets.Post();
  }
  // Applies all the rows posted above in one call, in place of the detached handler.
  dmDict->AfterPost(sheets);
  return true;
}

void TdlgTabView::EditTabClick() {
  QListWidgetItem* item = lstTabs->currentItem();
  if (!item) return;
  TdlgTabSheet editor(this);
  // Must come after the editor is constructed: its constructor walks cdTabSheet to the end to fill
  // a combo box, which would lose the located row.
  if (!Locate_Caption(Text_Of(item))) return;
  editor.Load();
  if (editor.exec() != QDialog::Accepted) return;
  TClientDataSet& sheets = dmDict->cdTabSheet;
  const QSignalBlocker block(lstTabs);
  // The edited row is still current once the editor closes, so the item is brought up to date from
  // it.
  item->setText(QString::fromStdString(sheets.FieldByName("Caption").AsString()));
  item->setCheckState(sheets.FieldByName("Visible").AsBoolean() ? Qt::Checked : Qt::Unchecked);
}

// The list knows only captions, while the field editors work by table name, so the row is looked
// up to get from one to the other.
void TdlgTabView::EditFieldsClick() {
  QListWidgetItem* item = lstTabs->currentItem();
  if (!item) return;
  if (!dmDict->cdTabSheet.Locate("Caption", {TDbValue::Text(Text_Of(item))}, {true, false})) return;
  Edit_Table_Fields(dmDict->cdTabSheet.FieldByName("TableName").AsString());
}

// Chooses the editor by table. The five track tables get the track names dialog and return early,
// leaving FieldsModified and TableLst untouched; other tables, Location included, go through the
// field editor and the follow-up work below.
void TdlgTabView::Edit_Table_Fields(const std::string& table) {
  dmDict->PositionCdTabSheet(table);
  struct TTrackNames {
    const char* Table;
    // A pointer to member lets the static table name a query without an object; it is bound to the
    // current dm only when used.
    TDbQuery Tdm::*Names;
  };
  static const TTrackNames track_names[] = {{"TmInterval", &Tdm::qTmIntervalNames},
                                            {"Interval", &Tdm::qIntervalNames},
                                            {"IText", &Tdm::qITextNames},
                                            {"Point", &Tdm::qPointNames},
                                            {"PText", &Tdm::qPTextNames}};
  for (const TTrackNames& kind : track_names)
    if (Sql_Same_Name(table, kind.Table)) {
      Edit_Track_Names_Dialog((*dm).*kind.Names);
      return;
    }
  const bool location = Sql_Same_Name(table, "Location");
  // Owns the query that GetDataSet returns until the method ends. For Location, data points to
  // dm's own qLocData, which must not be freed here.
  std::unique_ptr<TDbQuery> opened;
  TDbQuery* data = nullptr;
  if (location) {
    data = &dm->qLocData;
    dmDict->CheckTable(table, *data, false);
  } else {
    opened = dm->GetDataSet(table);
    data = opened.get();
    if (data) dmDict->CheckTable(table, *data, true);
  }
  TTableFieldEditing run;
  run.TableName = table;
  if (Field_Editor())
    Field_Editor()(run, this);
  else
    Run_Optional_Fields_Editor(run, this);
  // After a cancel that had added fields, dictionary rows without a matching column are removed.
  // With ids 7 and 9 and a column only for 7, row 9 is deleted and row 7 stays.
  if (!run.Accepted && run.AddedField && data) {
    FieldsModified = run.FieldsModified;
    // Fields defined in the editor but never created in the table go.
    const bool was_open = data->Active();
    // The data set has to be open for FindField to see the table's real columns; it is closed
    // again below only if it was closed before.
    if (!was_open) data->Open();
    dmDict->PositionCdTable(table);
    for (const std::int64_t id : run.FieldIds) {
      if (!TdmDict::PositionDataSet(dmDict->cdField, id)) continue;
      if (!data->FindField(dmDict->cdField.FieldByName("FieldName").AsString())) dmDict->cdField.Delete();
    }
    if (!was_open) data->Close();
  } else if (run.Accepted) {
    FieldsModified = true;
    // Keeps each table in the list once, however often its fields are edited.
    if (std::none_of(TableLst.begin(), TableLst.end(), [&](const std::string& t) { return t == table; }))
      TableLst.push_back(table);
  }
  // Runs after OK and after Cancel alike, since both can change which Location fields exist. When
  // the check returns true, the sort is stored and qLocNames is reopened to read its rows again.
  if (location) {
    std::string sort = dm->GetString("General", "Location_Sort_Fields", "");
    dmDict->PositionCdTable("Location");
    if (dmDict->CheckLocationIndex(sort)) {
      dm->SetString("General", "Location_Sort_Fields", sort);
      dm->qLocNames.Close();
      dm->qLocNames.Open();
    }
  }
}

void TdlgTabView::NewTabClick() {
  TdlgNewTable dialog(this);
  if (dialog.exec() != QDialog::Accepted) return;
  TClientDataSet& sheets = dmDict->cdTabSheet;
  // Captions already in the list; each one added below joins it, so two rows with the same caption
  // give one item.
  std::vector<std::string> shown;
  for (int i = 0; i < lstTabs->count(); ++i) shown.push_back(Text_Of(lstTabs->item(i)));
  for (; !sheets.Eof(); sheets.Next()) {
    const TDbValue kind = sheets.FieldByName("CreateTab").Value();
    const std::string caption = sheets.FieldByName("Caption").AsString();
    // Only rows with a CreateTab of exactly 1 are added; they go to the end of the list, checked.
    if (kind.IsNull() || kind.AsInteger() != 1 || std::find(shown.begin(), shown.end(), caption) != shown.end())
      continue;
    Add_Item(caption, true);
    shown.push_back(caption);
  }
}

// Takes the lower of two neighbours out and puts it back above the other. Moving row 1 down gives
// a=1, b=2: row 2 goes in at 1, the moved item ends at 2, and selecting b keeps it selected.
void TdlgTabView::Swap_Items(int a, int b) {
  if (a < 0 || b < 0 || a >= lstTabs->count() || b >= lstTabs->count()) return;
  const int low = std::min(a, b), high = std::max(a, b);
  QListWidgetItem* upper = lstTabs->takeItem(high);
  lstTabs->insertItem(low, upper);
  lstTabs->setCurrentRow(b);
}

void TdlgTabView::MoveUpClick() {
  // The row is -1 when nothing is selected, and neither that nor row 0 can move up.
  const int row = lstTabs->currentRow();
  if (row > 0) Swap_Items(row, row - 1);
}

void TdlgTabView::MoveDownClick() {
  const int row = lstTabs->currentRow();
  // Testing row against 0 also covers an empty list or no selection, where currentRow is -1.
  if (row >= 0 && row + 1 < lstTabs->count()) Swap_Items(row, row + 1);
}

void TdlgTabView::ShowAllClick() {
  for (int i = 0; i < lstTabs->count(); ++i) lstTabs->item(i)->setCheckState(Qt::Checked);
}

void TdlgTabView::HideAllClick() {
  for (int i = 0; i < lstTabs->count(); ++i)
    lstTabs->item(i)->setCheckState(Is_Location_Item(lstTabs->item(i)) ? Qt::Checked : Qt::Unchecked);
}

// ------------------------------------------------------------------ tab sheet editor

TdlgTabSheet::TdlgTabSheet(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgTabSheet"));
  setWindowTitle(QStringLiteral("Edit Tab Sheet"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  edtCaption = new QLineEdit(this);
  edtCaption->setObjectName(QStringLiteral("edtCaption"));
  form->addRow(QStringLiteral("Caption"), edtCaption);
  chkVisible = new QCheckBox(QStringLiteral("Visible"), this);
  form->addRow(QString(), chkVisible);
  Swatch = new QPushButton(this);
  Swatch->setObjectName(QStringLiteral("Swatch"));
  Swatch->setFixedSize(120, 22);
  form->addRow(QStringLiteral("Background Color"), Swatch);
  connect(Swatch, &QPushButton::clicked, this, [this] { Guarded_Click([this] { SwatchClick(); }); });
  // The table and page kind are fixed by the dictionary; kept for the
  // developer's eyes only.
  cbTableName = new QComboBox(this);
  cbTableName->setVisible(false);
  cbCreateTab = new QComboBox(this);
  // The position of an entry is the value stored in CreateTab, so reordering these texts would
  // change what stored rows mean.
  cbCreateTab->addItems({QStringLiteral("Do not Create"), QStringLiteral("Create Single Column "),
                         QStringLiteral("Create Multi-Column")});
  cbCreateTab->setVisible(false);
  // Uses activated, which only a user's choice raises; setCurrentIndex in Load therefore does not
  // put the row into edit.
  connect(cbCreateTab, QOverload<int>::of(&QComboBox::activated), this,
          [this](int i) { Guarded_Click([this, i] { CreateTabChange(i); }); });
  layout->addLayout(form);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* ok = new QPushButton(QStringLiteral("&OK"), this);
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  TClientDataSet& sheets = dmDict->cdTabSheet;
  if (!sheets.Active()) sheets.Open();
  // Leaves the data set past its last row, so the row to edit must be located after construction.
  for (sheets.First(); !sheets.Eof(); sheets.Next())
    cbTableName->addItem(QString::fromStdString(sheets.FieldByName("TableName").AsString()));
  Apply_Form_Style(this);
}

void TdlgTabSheet::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Load();
}

// Called by EditTabClick and again by showEvent. Reading a row in browse state twice does no harm,
// but once an edit has begun the controls must keep what was entered.
void TdlgTabSheet::Load() {
  TClientDataSet& sheets = dmDict->cdTabSheet;
  if (sheets.State() != TDataSetState::dsBrowse) return;  // already shown and edited
  edtCaption->setText(QString::fromStdString(sheets.FieldByName("Caption").AsString()));
  chkVisible->setChecked(!sheets.FieldByName("Visible").IsNull() && sheets.FieldByName("Visible").AsBoolean());
  cbTableName->setCurrentText(QString::fromStdString(sheets.FieldByName("TableName").AsString()));
  const TDbValue kind = sheets.FieldByName("CreateTab").Value();
  // A null kind shows as entry 0, just as a null Background below counts as colour 0.
  cbCreateTab->setCurrentIndex(kind.IsNull() ? 0 : static_cast<int>(kind.AsInteger()));
  const TDbValue background = sheets.FieldByName("Background").Value();
  fBackground = background.IsNull() ? 0 : static_cast<int>(background.AsInteger());
  Show_Swatch();
}

void TdlgTabSheet::Show_Swatch() {
  // Negative colour values are drawn as 0, matching how SwatchClick treats them.
  const TColor c = fBackground < 0 ? 0 : static_cast<TColor>(fBackground);
  Swatch->setStyleSheet(QStringLiteral("background-color: rgb(%1, %2, %3); border: 1px solid black;")
                            .arg(Red_Of(c))
                            .arg(Green_Of(c))
                            .arg(Blue_Of(c)));
}

// Starts an edit only from browse state, so a second change joins the first and one Post or Cancel
// in done settles them together.
void TdlgTabSheet::Put_In_Edit() {
  TClientDataSet& sheets = dmDict->cdTabSheet;
  if (sheets.State() == TDataSetState::dsBrowse) sheets.Edit();
}

// Writes the colour to the row at once but does not post it; done posts it on OK or drops it on
// Cancel.
void TdlgTabSheet::SwatchClick() {
  int picked = static_cast<int>(Pick_Custom_Color(static_cast<TColor>(fBackground < 0 ? 0 : fBackground)));
  if (picked < 0) picked = 0;
  Put_In_Edit();
  fBackground = picked;
  dmDict->cdTabSheet.FieldByName("Background").SetAsInteger(picked);
  Show_Swatch();
  update();
}

void TdlgTabSheet::CreateTabChange(int index) {
  Put_In_Edit();
  dmDict->cdTabSheet.FieldByName("CreateTab").SetAsInteger(index);
}

// An empty caption returns before QDialog::done, which keeps the editor open for another try.
void TdlgTabSheet::done(int result) {
  TClientDataSet& sheets = dmDict->cdTabSheet;
  if (result == QDialog::Accepted) {
    if (edtCaption->text().isEmpty()) {
      TMessageRequest warning;
      warning.kind = TMessageKind::Warning;
      warning.title = "Warning";
      warning.text = "The Caption must have a value.";
      Show_Message_Request(warning);
      edtCaption->setFocus();
      return;
    }
    const std::string caption = edtCaption->text().toStdString();
    const bool visible = chkVisible->isChecked();
    // Posts only when something differs. A state other than browse means a colour or page kind was
    // already set; a null Visible also counts as a change, so OK gives it a definite value.
    if (sheets.State() != TDataSetState::dsBrowse || sheets.FieldByName("Caption").AsString() != caption ||
        sheets.FieldByName("Visible").IsNull() || sheets.FieldByName("Visible").AsBoolean() != visible) {
      Put_In_Edit();
      sheets.FieldByName("Caption").SetAsString(caption);
      sheets.FieldByName("Visible").SetAsBoolean(visible);
      sheets.Post();
    }
  } else {
    // Drops a colour or page kind that was set on the row but not posted.
    sheets.Cancel();
  }
  QDialog::done(result);
}
