/*
 * Shows a short list at the mouse pointer and returns the item picked. The file variant reads its
 * lines into a vector and hands over to Pick_From_List_Dialog, which sets the target, the items
 * and the position before exec, because FormShow uses all three on the first show. Accepting
 * closes the form through done, and the caller's target is written only after that.
 */
#include "database_tools/ui/pick_list_dialog.h"

#include <QApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "core/text_file_reader.h"
#include "core/text_utilities.h"
#include "core/ui/form_style.h"
#include "core/zardoz.h"

TUniformFPickForm::TUniformFPickForm(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  ItemList = new QListWidget(this);
  btnOk = new QPushButton(QStringLiteral("O&k"), this);
  btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
  btnOk->setDefault(true);
  connect(ItemList, &QListWidget::itemDoubleClicked, this, [this] { done(Accepted); });
  connect(btnOk, &QPushButton::clicked, this, [this] { done(Accepted); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { done(Rejected); });
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ItemList, 1);
  layout->addLayout(buttons);
}

void TUniformFPickForm::SetItems(const std::vector<std::string>& items) {
  ItemList->clear();
  for (const std::string& item : items) ItemList->addItem(QString::fromStdString(item));
}

void TUniformFPickForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Layout, sorting and preselection happen on the first show only, so a later show event keeps
  // the user's size and selection.
  if (fShown) return;
  fShown = true;
  FormShow();
}

void TUniformFPickForm::FormShow() {
  if (const QScreen* screen = this->screen()) {
    // The form reaches from its top to 40 pixels above the bottom of the usable screen: with the
    // bottom at 1079 and y at 300 the height is 739. A result no larger than the minimum hint is
    // ignored, and the nudge follows because it needs the final size.
    const int height = screen->availableGeometry().bottom() - y() - 40;
    if (height > minimumSizeHint().height()) resize(width(), height);
  }
  Nudge_Form_Onto_Desktop(this);
  std::vector<std::string> items;
  for (int i = 0; i < ItemList->count(); ++i) items.push_back(ItemList->item(i)->text().toStdString());
  std::stable_sort(items.begin(), items.end(),
                   [](const std::string& a, const std::string& b) { return Upper_Case(a) < Upper_Case(b); });
  SetItems(items);
  const std::string wanted = Upper_Case(target);
  int chosen = items.empty() ? -1 : 0;
  // The search folds case exactly as the sort does, so the first hit is the nearest item at or
  // after the target. With clay, Gravel, Sand and target "f" it stops at Gravel, row 1; with
  // "till" nothing matches and row 0 stays chosen.
  for (size_t i = 0; i < items.size(); ++i)
    if (Upper_Case(items[i]) >= wanted) {
      chosen = static_cast<int>(i);
      break;
    }
  ItemList->setCurrentRow(chosen);
  // The form opens with its corner at the pointer, right beside the edge that accepts on leaving.
  // Moving the pointer to the middle of the list keeps a small movement from picking at once.
  if (isVisible() && QApplication::platformName() != QStringLiteral("offscreen"))
    QCursor::setPos(ItemList->mapToGlobal(ItemList->rect().center()));
}

void TUniformFPickForm::leaveEvent(QEvent* event) {
  QDialog::leaveEvent(event);
  // Leaving across the left edge is how a quick pick is accepted.
  if (mapFromGlobal(QCursor::pos()).x() < 0) done(Accepted);
}

std::string TUniformFPickForm::Selected() const {
  const QListWidgetItem* item = ItemList->currentItem();
  return item ? item->text().toStdString() : std::string();
}

bool Pick_From_List_Dialog(const std::vector<std::string>& items, const std::string& caption, std::string& target) {
  TUniformFPickForm form(QApplication::activeWindow());
  form.setWindowTitle(QString::fromStdString(caption));
  form.target = target;
  form.SetItems(items);
  form.move(QCursor::pos());
  // An accepted form can still have no current item, as with an empty list, and that counts as no
  // pick.
  if (form.exec() != QDialog::Accepted || form.Selected().empty()) return false;
  target = form.Selected();
  return true;
}

bool Pick_From_List_File_Dialog(const std::string& file_name, const std::string& caption, std::string& target) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file_name, error)) {
    Zardoz_Error("Unable to open " + file_name + " file.");
    return false;
  }
  std::vector<std::string> items;
  // Blank lines are dropped, since an empty text could not be told from no selection.
  for (const std::string& line : Read_Text_File_Lines(file_name))
    if (!line.empty()) items.push_back(line);
  return Pick_From_List_Dialog(items, caption, target);
}
