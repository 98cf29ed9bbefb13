/*
 * Lets the user pick a borehole, either by id through a callback or by name as returned text, and
 * asks which one to use or keep when two of them compete. Both list dialogs read the Location rows
 * through a temporary query on dm's connection and share the helpers for prefix search and row
 * selection. In TSelectBHFrm the list and points grow in step, so a row number leads to its id. In
 * TfrmLogName the edit carries the result, and done copies the selected name into it before
 * Pick_Borehole_Name reads it. The two question routines share one three-button form and translate
 * its result numbers into their own answers.
 */
#include "database_tools/ui/borehole_selector.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "core/program_variables.h"
#include "core/ui/form_style.h"
#include "database/dm.h"
#include "database/provider_supp.h"
#include "core/db/db_query.h"

namespace {

// The cast is unchecked, so callers test for a key press or release before they call this.
// Key_Enter is the key on the numeric keypad.
bool Is_Enter(QEvent* event) {
  const int key = static_cast<QKeyEvent*>(event)->key();
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The first item beginning with the text, ignoring case; -1 when none does.
int First_Starting_With(const QListWidget& list, const QString& text) {
  // The first hit in row order wins: among "Alpha", "Beta", "Bravo" the text "b" gives 1. An empty
  // text begins any name, so clearing the search goes back to row 0.
  for (int i = 0; i < list.count(); ++i)
    if (list.item(i)->text().startsWith(text, Qt::CaseInsensitive)) return i;
  return -1;
}

void Select_Row(QListWidget& list, int row) {
  // Clears the highlight as well as the current item, so after a failed search Selected_Row
  // reports -1 and no earlier hit can be chosen by mistake.
  if (row < 0) {
    list.clearSelection();
    list.setCurrentRow(-1);
  } else {
    list.setCurrentRow(row);
  }
}

// Asks for the selection and not the current row, because an item can be current without being
// selected.
int Selected_Row(const QListWidget& list) {
  const QList<QListWidgetItem*> items = list.selectedItems();
  return items.isEmpty() ? -1 : list.row(items.first());
}

}  // namespace

// --- TSelectBHFrm ---------------------------------------------------------------------

TSelectBHFrm::TSelectBHFrm(QWidget* owner) : QDialog(owner) {
  setWindowTitle(QStringLiteral("Select Borehole"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Search in List"), this));
  edtSearch = new QLineEdit(this);
  layout->addWidget(edtSearch);
  lbBorehole = new QListWidget(this);
  layout->addWidget(lbBorehole, 1);
  auto* bottom = new QHBoxLayout;
  cbHideDisabled = new QCheckBox(QStringLiteral("&Hide Disabled"), this);
  // Read before the first Fill_List, which takes its filter from this box; the destructor writes
  // the state back.
  cbHideDisabled->setChecked(GetVarBool("GENERAL", "HIDE_DISABLED", false));
  bottom->addWidget(cbHideDisabled);
  bottom->addStretch();
  btnClose = new QPushButton(QStringLiteral("&Close"), this);
  // Enter chooses a borehole here; it must not press Close on its way.
  btnClose->setAutoDefault(false);
  bottom->addWidget(btnClose);
  layout->addLayout(bottom);

  connect(cbHideDisabled, &QCheckBox::clicked, this, [this] { Fill_List(); });
  connect(edtSearch, &QLineEdit::textChanged, this, &TSelectBHFrm::Search_Changed);
  connect(lbBorehole, &QListWidget::itemDoubleClicked, this, [this] {
    if (Choose() && isModal()) accept();
  });
  connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
  // Key events go to the child that has the focus, so each child is watched as well as the form;
  // otherwise the edit or the list would handle Enter first.
  for (QWidget* child : {static_cast<QWidget*>(edtSearch), static_cast<QWidget*>(lbBorehole),
                         static_cast<QWidget*>(cbHideDisabled), static_cast<QWidget*>(btnClose)})
    child->installEventFilter(this);
  installEventFilter(this);
  Apply_Form_Style(this);
}

// The check box still exists here, since child widgets are deleted later, in the base class
// destructor. The setting is kept however the form was closed.
TSelectBHFrm::~TSelectBHFrm() { SetVarBool("GENERAL", "HIDE_DISABLED", cbHideDisabled->isChecked()); }

void TSelectBHFrm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Lays the two centres on each other: with the owner's centre at (500, 400) and a dialog of 301
  // by 201 pixels, the corner goes to (350, 300).
  if (auto* owner = parentWidget()) move(owner->geometry().center() - rect().center());
  // A form that is hidden and shown again keeps its rows and selection. Changes made in the
  // database meanwhile appear only after another Fill_List.
  if (lbBorehole->count() == 0) Fill_List();
  edtSearch->setFocus();
}

void TSelectBHFrm::Fill_List() {
  lbBorehole->clear();
  points.clear();
  if (dm) {
    // A read-only copy of the borehole list's query, so the program's
    // current borehole does not move while the user browses.
    TDbQuery qry(dm->ADOConnection1);
    // Either text must deliver Name, Enabled and BhId, which the loop reads by name. Only the
    // fallback text goes through AdjustQueryString; the text of qLocNames is taken as it stands.
    qry.SetSQL(dm->qLocNames.SQL().empty()
                   ? dm->ProviderSupp().AdjustQueryString(
                         "SELECT [BhId], [Name], [Enabled], [NeedXYZCalc] FROM [Location] ORDER BY [Name]")
                   : dm->qLocNames.SQL());
    qry.Open();
    const bool hide = cbHideDisabled->isChecked();
    for (; !qry.Eof(); qry.Next()) {
      // The row is skipped before either list grows, so points[i] stays the id of item i.
      if (hide && !qry.FieldByName("Enabled").AsBoolean()) continue;
      lbBorehole->addItem(QString::fromStdString(qry.FieldByName("Name").AsString()));
      points.push_back(static_cast<int>(qry.FieldByName("BhId").AsInteger()));
    }
    qry.Close();
  }
  // With the first row selected, Enter can choose at once, without a search or a click.
  if (lbBorehole->count() > 0) lbBorehole->setCurrentRow(0);
}

void TSelectBHFrm::Search_Changed(const QString& text) {
  Select_Row(*lbBorehole, First_Starting_With(*lbBorehole, text));
}

bool TSelectBHFrm::Choose() {
  const int row = Selected_Row(*lbBorehole);
  // Calling an empty std::function would throw std::bad_function_call, so a form without a
  // callback answers false, as it does when no row is selected.
  if (row < 0 || row >= static_cast<int>(points.size()) || !DblClickCallback) return false;
  DblClickCallback(points[row]);
  return true;
}

bool TSelectBHFrm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && Is_Enter(event)) return true;  // acted on when released
  if (event->type() == QEvent::KeyRelease && Is_Enter(event)) {
    // The answer is ignored, so Enter closes the form even when nothing is selected. A modal exec
    // ends as rejected on this path; the choice is known from the callback alone.
    Choose();
    close();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// --- TfrmLogName ----------------------------------------------------------------------

TfrmLogName::TfrmLogName(QWidget* owner) : QDialog(owner) {
  // CustomizeWindowHint with just the title hint gives a title bar without a close button.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* layout = new QVBoxLayout(this);
  Edit1 = new QLineEdit(this);
  layout->addWidget(Edit1);
  ListBox = new QListWidget(this);
  layout->addWidget(ListBox, 1);
  Enabled = new QCheckBox(QStringLiteral("Show Enabled Only"), this);
  layout->addWidget(Enabled);
  auto* buttons = new QHBoxLayout;
  OkButton = new QPushButton(QStringLiteral("OK"), this);
  CancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
  // Without automatic defaults QDialog has no button to press on Enter, so the edit's
  // returnPressed and the list's event filter decide what the key does.
  OkButton->setAutoDefault(false);
  CancelButton->setAutoDefault(false);
  buttons->addStretch();
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  layout->addLayout(buttons);

  connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(Enabled, &QCheckBox::clicked, this, [this] { Fill_List(); });
  // Unlike textChanged, textEdited is silent on setText, so copying a chosen name into the edit
  // does not start a search that moves the selection.
  connect(Edit1, &QLineEdit::textEdited, this,
          [this](const QString& text) { Select_Row(*ListBox, First_Starting_With(*ListBox, text)); });
  connect(Edit1, &QLineEdit::returnPressed, this, &QDialog::accept);
  Edit1->installEventFilter(this);
  ListBox->installEventFilter(this);
  // Mouse presses arrive at the viewport and key presses at the list itself, so both are watched.
  ListBox->viewport()->installEventFilter(this);
  Apply_Form_Style(this);
}

void TfrmLogName::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (const QScreen* screen = this->screen()) {
    const QRect desktop = screen->availableGeometry();
    QPoint at = pos();
    // Keeps the whole form on the screen: on a desktop from 0 to 1919, a form 300 wide at 1800
    // moves to 1619. The left edge is applied last and wins when the form is wider than the
    // screen.
    at.setX(std::max(desktop.left(), std::min(at.x(), desktop.right() - width())));
    at.setY(std::max(desktop.top(), std::min(at.y(), desktop.bottom() - height())));
    move(at);
    // Stretches the form down to 40 pixels above the screen's bottom: a top at 200 on a height of
    // 1080 gives 840.
    resize(width(), std::max(minimumSizeHint().height(), screen->geometry().height() - at.y() - 40));
  }
  // Filled on showing and not in the constructor, because the match depends on the suggestion that
  // Pick_Borehole_Name puts into the edit in between.
  Fill_List();
  ListBox->setFocus();
}

void TfrmLogName::Fill_List() {
  ListBox->clear();
  if (!dm) return;
  std::string sql = "SELECT [Name] FROM [Location]";
  if (Enabled->isChecked()) sql += " WHERE [Enabled] = " + dm->ProviderSupp().SQLBoolValue(true);
  sql += " ORDER BY [Name]";
  TDbQuery qry(dm->ADOConnection1);
  qry.SetSQL(dm->ProviderSupp().AdjustQueryString(sql));
  qry.Open();
  int match = -1;
  for (; !qry.Eof(); qry.Next()) {
    const QString name = QString::fromStdString(qry.FieldByName("Name").AsString());
    // The count before addItem is the row that the new item will get.
    if (name.compare(Edit1->text(), Qt::CaseInsensitive) == 0) match = ListBox->count();
    ListBox->addItem(name);
  }
  Select_Row(*ListBox, match);
}

bool TfrmLogName::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Edit1 && event->type() == QEvent::FocusIn) {
    // Queued, because the mouse press that gives the focus sets the cursor afterwards and would
    // drop a selection made right now.
    QMetaObject::invokeMethod(Edit1, &QLineEdit::selectAll, Qt::QueuedConnection);
  } else if (watched == ListBox && event->type() == QEvent::KeyPress && Is_Enter(event)) {
    accept();
    return true;
  } else if (watched == ListBox->viewport() && event->type() == QEvent::MouseButtonPress) {
    // The press selects the item under the pointer first, then confirms it.
    const bool handled = QDialog::eventFilter(watched, event);
    // A press below the last item finds none, and the dialog stays open.
    if (QListWidgetItem* item = ListBox->itemAt(static_cast<QMouseEvent*>(event)->position().toPoint())) {
      ListBox->setCurrentItem(item);
      Edit1->setText(item->text());
      accept();
      return true;
    }
    return handled;
  }
  return QDialog::eventFilter(watched, event);
}

// Accept and reject both end here. A selected row wins over typed text: "Be" with "Beta" selected
// returns "Beta". Typed text that begins no name has cleared the selection and is returned as it
// is.
void TfrmLogName::done(int result) {
  const int row = Selected_Row(*ListBox);
  if (row >= 0) Edit1->setText(ListBox->item(row)->text());
  QDialog::done(result);
}

bool Pick_Borehole_Name(const std::string& Caption, std::string& Name) {
  TfrmLogName form(QApplication::activeWindow());
  form.setWindowTitle(QString::fromStdString(Caption));
  form.Edit1->setText(QString::fromStdString(Name));
  // The form opens at the mouse pointer; its showEvent then pulls it back onto the screen.
  form.move(QCursor::pos());
  if (form.exec() != QDialog::Accepted) return false;
  Name = form.Edit1->text().toStdString();
  return true;
}

// --- The borehole questions -----------------------------------------------------------

TdlgBoreholeSelect::TdlgBoreholeSelect(QWidget* owner) : QDialog(owner) {
  setWindowTitle(QStringLiteral("Borehole Selection"));
  auto* layout = new QVBoxLayout(this);
  Label1 = new QLabel(QStringLiteral("Which Borehole would you like to use:"), this);
  layout->addWidget(Label1);
  // Numbering starts above Rejected (0) and Accepted (1), so Escape cannot be mistaken for a
  // button. Each lambda copies the number, so later increments do not reach it.
  int result = 3;
  for (QPushButton** button : {&btnDoor1, &btnDoor2, &btnDoor3}) {
    *button = new QPushButton(this);
    (*button)->setAutoDefault(false);
    layout->addWidget(*button);
    connect(*button, &QPushButton::clicked, this, [this, result] { done(result); });
    ++result;
  }
  cbSuppressDlg = new QCheckBox(QStringLiteral("Do the above for any remaining duplicates"), this);
  cbSuppressDlg->setVisible(false);
  layout->addWidget(cbSuppressDlg);
  Apply_Form_Style(this);
}

void Choose_Borehole_Dialog(const std::string& Name1, const std::string& Name2, std::string& Chosen) {
  Chosen = Name1;
  int answer = 0;
  {
    TdlgBoreholeSelect dialog(QApplication::activeWindow());
    dialog.btnDoor1->setText(QString::fromStdString(Name1));
    dialog.btnDoor2->setText(QString::fromStdString(Name2));
    dialog.btnDoor3->setText(QStringLiteral("Select a Borehole"));
    answer = dialog.exec();
  }
  switch (answer) {
    case 3:
      Chosen = Name1;
      break;
    case 4:
      Chosen = Name2;
      break;
    case 5:
      // The first name serves as the caption and, still held in Chosen, as the suggestion that the
      // list selects.
      if (!Pick_Borehole_Name(Name1, Chosen)) Chosen.clear();
      break;
    default:
      Chosen.clear();
  }
}

int Ask_Borehole_Overwrite_Option(const std::string& Name, bool& ForAll) {
  TdlgBoreholeSelect dialog(QApplication::activeWindow());
  dialog.setWindowTitle(QStringLiteral("Borehole Overwrite Options"));
  dialog.Label1->setText(QStringLiteral("The Borehole '%1' already exists ").arg(QString::fromStdString(Name)));
  dialog.btnDoor1->setText(QStringLiteral("Create New Record"));
  dialog.btnDoor1->setToolTip(QStringLiteral("Create a new borehole record with a different name"));
  dialog.btnDoor2->setText(QStringLiteral("Skip this Record"));
  dialog.btnDoor2->setToolTip(QStringLiteral("Skip the import for this borehole, leave the existing borehole alone"));
  dialog.btnDoor3->setText(QStringLiteral("Replace Existing Record"));
  dialog.btnDoor3->setToolTip(
      QStringLiteral("Delete all existing data for this borehole and replace it with the import data"));
  dialog.cbSuppressDlg->setChecked(false);
  dialog.cbSuppressDlg->setVisible(true);
  const int answer = dialog.exec();
  ForAll = dialog.cbSuppressDlg->isChecked();
  // Results 3, 4 and 5 become 1, 2 and 3; anything else, such as 0 after Escape, counts as
  // cancelled. ForAll is set in that case too.
  return answer >= 3 && answer <= 5 ? answer - 2 : 0;
}
