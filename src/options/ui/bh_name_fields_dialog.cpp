/*
 * Lets the user pick and order field names by moving them between a source and a destination list,
 * and returns the destination as delimited text. SetBhNameFields fills both lists, buttons, double
 * clicks and drops then move the items, and GetBhNameFields reads the result once the dialog is
 * accepted. A move takes an item out of one list and gives the same item to the other, so
 * ownership goes with it. Two functions at the end run the dialog, one for a caller's field list
 * and one for the stored sort order of locations.
 */
#include "options/ui/bh_name_fields_dialog.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/text_lines.h"
#include "core/text_utilities.h"
#include "core/ui/form_style.h"
#include "database/dict_data.h"
#include "database/dm.h"
#include "database/provider_supp.h"
#include "graphics_tables/ui/dialog_services.h"

namespace {

// Empty pieces are kept: "a,,b" gives a, an empty piece and b, and an empty text gives one empty
// piece, so the result has at least one entry.
std::vector<std::string> split_at(const std::string& text, char delimiter) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find(delimiter, start);
    if (at == std::string::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

}  // namespace

TFieldList::TFieldList(QWidget* parent, TdlgGetBhFieldNames* dialog) : QListWidget(parent), m_dialog(dialog) {
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setDragEnabled(true);
  setAcceptDrops(true);
  setDropIndicatorShown(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  setDefaultDropAction(Qt::MoveAction);
}

// The source is null for a drag from another program, and the cast then gives null too.
void TFieldList::dragEnterEvent(QDragEnterEvent* event) {
  // Only list boxes are drag sources.
  if (qobject_cast<TFieldList*>(event->source()))
    event->acceptProposedAction();
  else
    event->ignore();
}

void TFieldList::dragMoveEvent(QDragMoveEvent* event) {
  if (qobject_cast<TFieldList*>(event->source()))
    event->acceptProposedAction();
  else
    event->ignore();
}

void TFieldList::dropEvent(QDropEvent* event) {
  auto* from = qobject_cast<TFieldList*>(event->source());
  if (!from) return event->ignore();
  const QListWidgetItem* target = itemAt(event->position().toPoint());
  // The drop position is turned into a row of this list; empty space below the entries gives -1,
  // meaning the end.
  m_dialog->Drop_Entries(from, this, from->selectedItems(), target ? row(target) : -1);
  // Drop_Entries has already moved the items. Left as a move action, the source view would remove
  // its selected rows once the drag ends, taking out further entries.
  event->setDropAction(Qt::IgnoreAction);
  event->accept();
}

TdlgGetBhFieldNames::TdlgGetBhFieldNames(QWidget* owner, int help_context) : QDialog(owner) {
  setObjectName(QStringLiteral("dlgGetBhFieldNames"));
  setWindowTitle(QStringLiteral("Borehole Name Field"));
  auto* layout = new QVBoxLayout(this);
  auto* lists = new QGridLayout;
  lists->addWidget(new QLabel(QStringLiteral("Source List:"), this), 0, 0);
  lists->addWidget(new QLabel(QStringLiteral("Destination List:"), this), 0, 2);
  lstSrc = new TFieldList(this, this);
  lstSrc->setObjectName(QStringLiteral("lstSrc"));
  lstDst = new TFieldList(this, this);
  lstDst->setObjectName(QStringLiteral("lstDst"));
  lists->addWidget(lstSrc, 1, 0);
  lists->addWidget(lstDst, 1, 2);
  auto* buttons = new QVBoxLayout;
  Add_One = new QPushButton(QStringLiteral(">"), this);
  Add_All = new QPushButton(QStringLiteral(">>"), this);
  Remove_One = new QPushButton(QStringLiteral("<"), this);
  Remove_All = new QPushButton(QStringLiteral("<<"), this);
  for (QPushButton* button : {Add_One, Add_All, Remove_One, Remove_All}) buttons->addWidget(button);
  buttons->addStretch(1);
  lists->addLayout(buttons, 1, 1);
  layout->addLayout(lists);
  auto* delimiter = new QHBoxLayout;
  Delimiter_Label = new QLabel(QStringLiteral("Field Delimiter:"), this);
  Delimiter = new QLineEdit(this);
  Delimiter->setMaxLength(1);
  delimiter->addWidget(Delimiter_Label);
  delimiter->addWidget(Delimiter);
  delimiter->addStretch(1);
  layout->addLayout(delimiter);
  auto* row = new QHBoxLayout;
  OkButton = new QPushButton(QStringLiteral("OK"), this);
  CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
  HelpButton = new QPushButton(QStringLiteral("Help"), this);
  OkButton->setDefault(true);
  row->addStretch(1);
  for (QPushButton* button : {OkButton, CancelButton, HelpButton}) row->addWidget(button);
  layout->addLayout(row);
  connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpButton, &QPushButton::clicked, this, [help_context] { Show_Form_Help(help_context); });
  HelpButton->setVisible(help_context != 0);
  connect(Add_One, &QPushButton::clicked, this, [this] { Move_Selected(lstSrc, lstDst); });
  connect(Remove_One, &QPushButton::clicked, this, [this] { Move_Selected(lstDst, lstSrc); });
  connect(Add_All, &QPushButton::clicked, this, [this] { Move_All(lstSrc, lstDst); });
  connect(Remove_All, &QPushButton::clicked, this, [this] { Move_All(lstDst, lstSrc); });
  for (TFieldList* list : {lstSrc, lstDst})
    connect(list, &QListWidget::itemDoubleClicked, this, [this, list](QListWidgetItem* item) {
      TFieldList* to = list == lstSrc ? lstDst : lstSrc;
      Drop_Entries(list, to, {item}, -1);
    });
  Apply_Form_Style(this);
  update_buttons();
}

void TdlgGetBhFieldNames::SetBhNameFields(const std::string& source, const std::string& chosen, bool show_delimiter,
                                          char delimiter) {
  lstSrc->clear();
  lstDst->clear();
  for (const std::string& piece : split_at(source, delimiter)) lstSrc->addItem(QString::fromStdString(piece));
  for (const std::string& piece : split_at(chosen, delimiter)) {
    // The match is exact and case-sensitive. The item found leaves the source, so a name repeated
    // in chosen is not found again unless the source lists it twice.
    const QList<QListWidgetItem*> found = lstSrc->findItems(QString::fromStdString(piece), Qt::MatchExactly);
    if (found.isEmpty()) continue;
    lstDst->addItem(lstSrc->takeItem(lstSrc->row(found.first())));
  }
  // Set even when the edit is hidden, because GetBhNameFields joins with its text.
  Delimiter->setText(QString(QChar::fromLatin1(delimiter)));
  Delimiter->setVisible(show_delimiter);
  Delimiter_Label->setVisible(show_delimiter);
  update_buttons();
}

std::string TdlgGetBhFieldNames::GetBhNameFields() const {
  std::string text;
  const std::string delimiter = Delimiter->text().toStdString();
  // With a comma, entries A and B build ",A,B", and dropping the first character leaves "A,B".
  for (int i = 0; i < lstDst->count(); ++i) text += delimiter + lstDst->item(i)->text().toStdString();
  return text.empty() ? text : text.substr(1);
}

void TdlgGetBhFieldNames::update_buttons() {
  Add_One->setEnabled(lstSrc->count() > 0);
  Add_All->setEnabled(lstSrc->count() > 0);
  Remove_One->setEnabled(lstDst->count() > 0);
  Remove_All->setEnabled(lstDst->count() > 0);
}

// Selects the entry that moved up into the gap, so repeated clicks walk down the list. If rows 3
// and 4 of five leave, first_selected is 3, three entries remain and row 2 is selected; -1 selects
// row 0.
void TdlgGetBhFieldNames::after_move(TFieldList* losing, int first_selected) {
  losing->setFocus();
  losing->clearSelection();
  if (losing->count() > 0) {
    const int row = first_selected < 0 ? 0 : std::min(first_selected, losing->count() - 1);
    losing->setCurrentRow(row);
    losing->item(row)->setSelected(true);
  }
  update_buttons();
}

void TdlgGetBhFieldNames::Move_Selected(TFieldList* from, TFieldList* to) {
  std::vector<int> rows;
  for (QListWidgetItem* item : from->selectedItems()) rows.push_back(from->row(item));
  std::sort(rows.begin(), rows.end());
  // Taking from the highest row down keeps the remaining row numbers valid: with rows 1 and 3,
  // taking 1 first would make 3 point at the next entry. The other list thus receives 3, then 1.
  for (auto row = rows.rbegin(); row != rows.rend(); ++row) to->addItem(from->takeItem(*row));
  after_move(from, rows.empty() ? -1 : rows.front());
}

// Takes the top entry until none is left, which keeps the order, unlike Move_Selected.
void TdlgGetBhFieldNames::Move_All(TFieldList* from, TFieldList* to) {
  while (from->count() > 0) to->addItem(from->takeItem(0));
  after_move(from, -1);
}

void TdlgGetBhFieldNames::Drop_Entries(TFieldList* from, TFieldList* to, const QList<QListWidgetItem*>& items,
                                       int row) {
  if (items.isEmpty()) return;
  if (to == lstSrc || row < 0) {
    // Appended as ">" appends them.
    std::vector<int> rows;
    for (QListWidgetItem* item : items) rows.push_back(from->row(item));
    std::sort(rows.begin(), rows.end());
    // Within the same list there is nothing to append: a drop on empty space leaves the order
    // alone.
    if (from == to) return;
    for (auto at = rows.rbegin(); at != rows.rend(); ++at) to->addItem(from->takeItem(*at));
    update_buttons();
    return;
  }
  // Inserted before the entry dropped on, in the order they had.
  QListWidgetItem* before = to->item(row);
  std::vector<QListWidgetItem*> moving(items.begin(), items.end());
  std::sort(moving.begin(), moving.end(),
            [from](QListWidgetItem* a, QListWidgetItem* b) { return from->row(a) < from->row(b); });
  // Dropping a selection onto one of its own entries changes nothing; before would otherwise be
  // taken out below and have no row.
  if (std::find(moving.begin(), moving.end(), before) != moving.end()) return;
  for (QListWidgetItem* item : moving) from->takeItem(from->row(item));
  // The row is looked up again because taking items out of the same list shifts it. In A B C D,
  // dragging A and C onto D leaves B D, so D is at 1 and the result is B A C D.
  int at = to->row(before);
  for (QListWidgetItem* item : moving) to->insertItem(at++, item);
  update_buttons();
}

bool Get_Borehole_Name_Fields(const std::string& source_fields, std::string& chosen_fields) {
  TdlgGetBhFieldNames dialog(QApplication::activeWindow());
  dialog.SetBhNameFields(source_fields, chosen_fields, false, ',');
  if (dialog.exec() != QDialog::Accepted) return false;
  chosen_fields = dialog.GetBhNameFields();
  return true;
}

void Set_Location_Sort_Fields() {
  if (!dm || !dm->Connected() || !dmDict) return;
  TdlgGetBhFieldNames dialog(QApplication::activeWindow(), 310);
  const std::string sql = dm->qLocNames.SQL();
  const std::string upper = Upper_Case(sql);
  std::string chosen;
  const std::size_t at = upper.find("ORDER BY");
  // "ORDER BY" is eight characters, so 9 also skips the blank after it; min keeps substr within
  // the text when nothing follows. The position comes from the upper-case copy, the names from the
  // original, which keeps their case.
  if (at != std::string::npos) chosen = sql.substr(std::min(at + 9, sql.size()), 200);
  // Quotes and DESC must go, because SetBhNameFields matches the bare field names exactly.
  for (char quote : dm->ProviderSupp().IdentChars) chosen.erase(std::remove(chosen.begin(), chosen.end(), quote), chosen.end());
  chosen = Trim_Text(Remove_Ignoring_Case(chosen, " DESC"));
  std::vector<std::string> fields;
  dmDict->ListLocationFields(&fields, true);
  std::string source;
  for (const std::string& field : fields) source += (source.empty() ? "" : ",") + field;
  dialog.SetBhNameFields(source, chosen, false, ',');
  if (dialog.exec() != QDialog::Accepted) return;
  dm->SetString("General", "Location_Sort_Fields", dialog.GetBhNameFields());
  // The setting is stored first; closing and opening then makes the query run again.
  dm->qLocNames.Close();
  dm->qLocNames.Open();
}
