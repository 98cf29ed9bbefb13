/*
 * Runs a modal list of lookup tables in which the highlighted row and fTableName are kept in step.
 * Clicks and row changes copy the row into fTableName through lbTablesClick, while Load_List and
 * Select_Name go the other way with the list's signals blocked. Edit, duplicate, delete and rename
 * act on the database first and then bring the list up to date. OK, Enter and a double click all
 * end in done, which refuses to close without a selection. The name and kind must be set before
 * the form is shown, because the first show loads the list.
 */
#include "database_tools/ui/table_list_dialog.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <exception>
#include <vector>

#include "core/message_boxes.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/ui/form_style.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "database/misc_table_maker.h"
#include "database_tools/ui/data_edit_form.h"

namespace {

// Enter on a selected entry accepts it; any other key only follows the
// selection, as the list does by itself.
class TEnterFilter : public QObject {
 public:
  explicit TEnterFilter(TfrmTableList& form) : QObject(&form), m_form(form) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    // fTableName is refreshed before done is called. Returning true consumes the key, so the
    // default OK button does not react to the same press.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_form.lbTables->currentItem()) {
      m_form.lbTablesClick();
      m_form.done(QDialog::Accepted);
      return true;
    }
    return false;
  }

 private:
  TfrmTableList& m_form;
};

}  // namespace

TfrmTableList::TfrmTableList(TDbConnection& connection, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      fTableMaker(std::make_unique<TMTableMaker>(connection)) {
  // The editor is a replaceable member. This default hands it the connection of fTableMaker, so
  // that its changes and the reloaded list concern the same database.
  EditTable = [this](std::string& table_name, TMTableType kind) {
    return Edit_Misc_Table_Dialog(table_name, kind, &fTableMaker->Connection);
  };
  setMinimumSize(240, 143);
  lbTables = new QListWidget(this);
  lbTables->setSelectionMode(QAbstractItemView::SingleSelection);
  lbTables->installEventFilter(new TEnterFilter(*this));
  btnEdit = new QPushButton(QStringLiteral("Edit Table ..."), this);
  btnNew = new QPushButton(QStringLiteral("New Table"), this);
  btnOk = new QPushButton(QStringLiteral("OK"), this);
  btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
  btnOk->setDefault(true);

  cmdAddATable = new QAction(QStringLiteral("New Table"), this);
  cmdEditTable = new QAction(QStringLiteral("Edit Table ..."), this);
  cmdDeleteTable = new QAction(QStringLiteral("Delete a Table"), this);
  cmdRename = new QAction(QStringLiteral("Rename Table"), this);
  cmdDuplicate = new QAction(QStringLiteral("Duplicate"), this);
  lbTables->setContextMenuPolicy(Qt::ActionsContextMenu);
  lbTables->addActions({cmdAddATable, cmdEditTable, cmdDeleteTable, cmdRename, cmdDuplicate});
  connect(cmdAddATable, &QAction::triggered, this, [this] { cmdAddATableExecute(); });
  connect(cmdEditTable, &QAction::triggered, this, [this] { cmdEditTableExecute(); });
  connect(cmdDeleteTable, &QAction::triggered, this, [this] { cmdDeleteTableExecute(); });
  connect(cmdRename, &QAction::triggered, this, [this] { cmdRenameExecute(); });
  connect(cmdDuplicate, &QAction::triggered, this, [this] { cmdDuplicateExecute(); });
  connect(btnEdit, &QPushButton::clicked, cmdEditTable, &QAction::trigger);
  connect(btnNew, &QPushButton::clicked, cmdAddATable, &QAction::trigger);
  connect(btnOk, &QPushButton::clicked, this, [this] { done(Accepted); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { done(Rejected); });
  // Both signals are needed: a click on the row that is already current changes no current item,
  // yet with Ctrl it can deselect that row, and fTableName must then become empty.
  connect(lbTables, &QListWidget::itemClicked, this, [this] { lbTablesClick(); });
  connect(lbTables, &QListWidget::currentItemChanged, this, [this] { lbTablesClick(); });
  connect(lbTables, &QListWidget::itemDoubleClicked, this, [this] {
    lbTablesClick();
    done(Accepted);
  });

  auto* top = new QHBoxLayout;
  top->addWidget(btnEdit);
  top->addWidget(btnNew);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(btnOk);
  bottom->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(lbTables, 1);
  layout->addLayout(bottom);
}

// Defined here because the header only forward-declares TMTableMaker, and the unique_ptr needs the
// complete type to delete it.
TfrmTableList::~TfrmTableList() = default;

void TfrmTableList::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A dialog gets a show event each time it reappears; the flag keeps the placement and the first
  // load to a single run.
  if (fShown) return;
  fShown = true;
  FormShow();
}

void TfrmTableList::FormShow() {
  Nudge_Form_Onto_Desktop(this);
  if (const QScreen* screen = this->screen()) {
    // Stretches the form down to 40 pixels above the bottom of the usable screen. With the bottom
    // at 1079 and y at 300 the height becomes 739; at y 950 it would be 89, below the minimum of
    // 143, so the size is left alone. The nudge comes first because it may change y.
    const int height = screen->availableGeometry().bottom() - y() - 40;
    if (height > minimumHeight()) resize(width(), height);
  }
  Load_List();
  lbTables->setFocus();
}

void TfrmTableList::Load_List() {
  std::vector<std::string> names;
  fTableMaker->GetTableList(fTableType, names);
  // Without the block, clearing the list would run lbTablesClick and wipe fTableName, which
  // Select_Name still needs below.
  const QSignalBlocker block(lbTables);
  lbTables->clear();
  for (const std::string& name : names) lbTables->addItem(QString::fromStdString(name));
  Select_Name(fTableName);
}

// Selects the first row whose text matches exactly, or leaves nothing selected. fTableName is not
// touched, so callers set it themselves.
void TfrmTableList::Select_Name(const std::string& name) {
  const QSignalBlocker block(lbTables);
  lbTables->setCurrentRow(-1);
  lbTables->clearSelection();
  for (int i = 0; i < lbTables->count(); ++i)
    if (lbTables->item(i)->text().toStdString() == name) {
      lbTables->setCurrentRow(i);
      return;
    }
}

bool TfrmTableList::Listed(const std::string& name) const {
  for (int i = 0; i < lbTables->count(); ++i)
    if (Texts_Equal(lbTables->item(i)->text().toStdString(), name, false)) return true;
  return false;
}

// A row can be current without being selected; that counts as no choice and gives an empty name.
void TfrmTableList::lbTablesClick() {
  const QListWidgetItem* item = lbTables->currentItem();
  fTableName = item && item->isSelected() ? item->text().toStdString() : std::string();
}

bool TfrmTableList::Has_Selection() {
  const QListWidgetItem* item = lbTables->currentItem();
  if (item && item->isSelected()) return true;
  Zardoz_Warning("Please select a table.");
  lbTables->setFocus();
  return false;
}

// Accepting re-reads the selected row, so fTableName is right whichever way the dialog was
// confirmed. Other results pass straight through.
void TfrmTableList::done(int result) {
  if (result == Accepted) {
    if (!Has_Selection()) return;
    lbTablesClick();
  }
  QDialog::done(result);
}

void TfrmTableList::cmdAddATableExecute() {
  try {
    std::string name;
    if (!AskName("Create a New Table", "Enter a table name", name)) return;
    if (Trim_Text(name).empty()) return;
    if (Listed(name)) {
      Zardoz_Warning("'" + name + "' already exists.");
      return;
    }
    // Only the list gets the name here; the editor is what can store the table. The row must exist
    // and be selected first, since cmdEditTableExecute checks the selection and takes the name
    // from it. Its reload then drops a name that did not reach the register.
    lbTables->addItem(QString::fromStdString(name));
    fTableName = name;
    Select_Name(name);
    cmdEditTableExecute();
  } catch (const std::exception& error) {
    ShowError("Error", error.what());
  }
}

void TfrmTableList::cmdEditTableExecute() {
  if (!Has_Selection()) return;
  try {
    lbTablesClick();
    // The name is passed by reference, so the reload below selects whatever table the editor ended
    // on. The reload also runs after a failed edit.
    EditTable(fTableName, fTableType);
  } catch (const std::exception& error) {
    ShowError("Error", error.what());
  }
  // The editor may have created, renamed or moved to another table.
  Load_List();
}

void TfrmTableList::cmdDeleteTableExecute() {
  if (!Has_Selection()) return;
  lbTablesClick();
  TMessageRequest question;
  question.kind = TMessageKind::Question;
  question.title = "Confirm";
  question.text = "Delete the table \"" + fTableName + "\" from the database, are you sure?";
  question.with_cancel = true;
  question.default_answer = TMessageAnswer::Ok;
  if (Show_Message_Request(question) != TMessageAnswer::Ok) return;
  try {
    // The row is removed only after the database deletion succeeded; on an error the list stays as
    // it was.
    fTableMaker->DeleteTable(Table_Type_Name(fTableType), fTableName);
  } catch (const std::exception& error) {
    ShowError("Error", error.what());
    return;
  }
  const int row = lbTables->currentRow();
  const QSignalBlocker block(lbTables);
  // takeItem hands over ownership of the item, hence the delete. The row above is selected next:
  // deleting row 3 selects row 2, and deleting row 0 selects nothing. As signals are blocked,
  // lbTablesClick is called by hand to update fTableName.
  delete lbTables->takeItem(row);
  lbTables->setCurrentRow(-1);
  lbTables->clearSelection();
  if (row > 0) lbTables->setCurrentRow(row - 1);
  lbTablesClick();
}

void TfrmTableList::cmdDuplicateExecute() {
  try {
    std::string name = fTableName;
    if (!AskName("Save As Table", "Select a table name", name)) return;
    // The box opens with the current name, so an unchanged answer is caught here. The trimmed name
    // is then checked against the whole list.
    if (Texts_Equal(name, fTableName, false)) {
      Zardoz_Warning("'" + name + "' already exists.");
      return;
    }
    name = Trim_Text(name);
    if (Listed(name)) {
      Zardoz_Warning("'" + name + "' already exists.");
      return;
    }
    std::unique_ptr<TCustomMiscTable> table = TMTableMaker::CreateTable(fTableType);
    // The copy goes through a table object of the same kind: it is loaded from the source, opened,
    // and saved under the new name. The reload then selects the copy.
    table->Load(fTableName, &fTableMaker->Connection);
    table->Open();
    table->SaveAsTable(name, &fTableMaker->Connection);
    fTableName = name;
    Load_List();
  } catch (const std::exception& error) {
    ShowError("Error", error.what());
  }
}

void TfrmTableList::cmdRenameExecute() {
  if (!Has_Selection()) return;
  lbTablesClick();
  std::string name = fTableName;
  if (!AskName("Rename Table", "New table name", name)) return;
  name = Trim_Text(name);
  if (name.empty()) return;
  // The table's own name is in the list too, so confirming it unchanged ends here with the
  // warning.
  if (Listed(name)) {
    Zardoz_Warning("'" + name + "' already exists.");
    return;
  }
  try {
    fTableMaker->RenameTable(Table_Type_Name(fTableType), fTableName, name);
  } catch (const std::exception& error) {
    ShowError("Error", error.what());
    return;
  }
  // The row is relabelled in place without a reload. That does not change the current item, so
  // fTableName is assigned separately.
  lbTables->currentItem()->setText(QString::fromStdString(name));
  fTableName = name;
}

bool Table_List_Dialog(const std::string& caption, std::string& table_name, TMTableType table_kind) {
  if (!dm) throw EOvError("The project database is not open.");
  TfrmTableList form(dm->ADOConnection1, QApplication::activeWindow());
  form.setWindowTitle(QString::fromStdString(caption));
  form.fTableName = table_name;
  form.fTableType = table_kind;
  // The position is set before exec because FormShow derives the height from it. On Cancel the
  // caller's name is left untouched.
  form.move(QCursor::pos());
  if (form.exec() != QDialog::Accepted) return false;
  table_name = form.fTableName;
  return true;
}
