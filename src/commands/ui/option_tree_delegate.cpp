/*
 * Paints the two columns of an option tree and runs the in-place editors of its value column. Each
 * step starts from the TMenuNode behind the index: painting picks a look from the model's roles,
 * and editing picks a widget from the node's edit kind. An edit runs in a fixed order:
 * createEditor builds the widget and calls Begin_Edit on the node, setEditorData loads the node's
 * value, and setModelData turns the widget's content into text for the model's setData.
 * setEditorData and setModelData recognise the editor by its widget class, so a new kind of widget
 * in make_editor needs a branch in both.
 */
#include "commands/ui/option_tree_delegate.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QHBoxLayout>
#include <QSpinBox>
#include <QToolButton>
#include <climits>

#include "commands/menu_node.h"
#include "commands/menu_value_nodes.h"
#include "commands/ui/node_value_editors.h"
#include "commands/ui/option_node_pickers.h"
#include "commands/ui/option_tree_model.h"
#include "core/format_settings.h"
#include "core/text_conversions.h"
#include "graphics_tables/color_helpers.h"

namespace {

// Asks for the node through a model role instead of reading the index's internal pointer, which
// means something only to the model that made the index. An invalid index gives an empty variant
// and so a null pointer; callers that can meet one must check.
TMenuNode* node_of(const QModelIndex& index) {
  return static_cast<TMenuNode*>(index.data(TOptionTreeModel::Node_Role).value<void*>());
}

struct TBasicColor {
  const char* name;
  int red, green, blue;
};

// The sixteen basic colours the colour box offers first.
constexpr TBasicColor basic_colors[] = {
    {"Black", 0, 0, 0},        {"Maroon", 128, 0, 0},    {"Green", 0, 128, 0},  {"Olive", 128, 128, 0},
    {"Navy", 0, 0, 128},       {"Purple", 128, 0, 128},  {"Teal", 0, 128, 128}, {"Gray", 128, 128, 128},
    {"Silver", 192, 192, 192}, {"Red", 255, 0, 0},       {"Lime", 0, 255, 0},   {"Yellow", 255, 255, 0},
    {"Blue", 0, 0, 255},       {"Fuchsia", 255, 0, 255}, {"Aqua", 0, 255, 255}, {"White", 255, 255, 255},
};

const char* const custom_color_item = "Custom ...";

QIcon swatch_icon(const QColor& colour) {
  QPixmap pixmap(16, 12);
  pixmap.fill(colour);
  QPainter painter(&pixmap);
  painter.setPen(Qt::black);
  // QPainter outlines reach one pixel past the given width and height, so 15 by 11 puts the frame
  // exactly on the edge of the 16 by 12 pixmap. The black frame keeps the white swatch visible on
  // a white list.
  painter.drawRect(0, 0, 15, 11);
  return QIcon(pixmap);
}

// The box is editable so that a number or a colour name can be typed, and NoInsert keeps typed
// text from becoming a new entry. Being editable also matters later: setEditorData and
// setModelData tell the colour box from a plain pick list by isEditable().
QComboBox* make_color_box(QWidget* parent) {
  auto* box = new QComboBox(parent);
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  for (const TBasicColor& colour : basic_colors)
    box->addItem(swatch_icon(QColor(colour.red, colour.green, colour.blue)), colour.name,
                 RGB_Color(colour.red, colour.green, colour.blue));
  // This entry carries no item data, unlike the basic colours; color_box_text relies on that to
  // leave it unconverted.
  box->addItem(custom_color_item);
  // The custom entry opens the colour dialog at once and puts its choice in
  // the box as a number.
  QObject::connect(box, qOverload<int>(&QComboBox::activated), box, [box](int item) {
    if (box->itemText(item) != custom_color_item) return;
    bool ok = false;
    // The "colour" property holds the node's text as setEditorData loaded it. The dialog starts
    // from that value if it reads as an integer, and from 0 if it is a colour name or empty.
    const int start = box->property("colour").toInt(&ok);
    const TColor chosen = Pick_Custom_Color(ok ? start : 0);
    box->setEditText(QString::number(chosen));
  });
  return box;
}

// The colour box's text as the node takes it: a basic colour's number, else
// what was typed (a number or a colour name).
QString color_box_text(const QComboBox* box) {
  const QString text = box->currentText().trimmed();
  // MatchFixedString ignores case, so a typed "red" finds the entry "Red" and goes back as that
  // entry's number. A typed number matches no caption and is returned as it stands.
  const int item = box->findText(text, Qt::MatchFixedString);
  if (item >= 0 && box->itemData(item).isValid()) return QString::number(box->itemData(item).toInt());
  return text;
}

// The two forms a date value can take as text. setEditorData and setModelData both use them, so
// what one writes the other can read.
QString date_format(bool with_time) { return with_time ? "M/d/yyyy h:mm:ss AP" : "M/d/yyyy"; }

// Draws only the bottom and right edges, since the neighbouring cells above and to the left supply
// the other two. The pen is restored because the view goes on painting other cells with the same
// painter.
void draw_cell_lines(QPainter* painter, const QRect& rect) {
  painter->save();
  painter->setPen(QColor(220, 220, 220));
  painter->drawLine(rect.bottomLeft(), rect.bottomRight());
  painter->drawLine(rect.topRight(), rect.bottomRight());
  painter->restore();
}

}  // namespace

TOptionTreeDelegate::TOptionTreeDelegate(QObject* parent) : QStyledItemDelegate(parent) {
  // A font list needs the screen's fonts before any editor opens.
  Install_Option_Node_Sources();
}

// The one source of the indicator's place: paint draws there and editorEvent tests clicks against
// it, so the two cannot drift apart. It is centred vertically: a 13 pixel indicator in a 20 pixel
// row starts (20 - 13) / 2 = 3 pixels below the row's top.
QRect TOptionTreeDelegate::Indicator_Rect(const QStyleOptionViewItem& option, const QWidget* widget, bool radio) {
  QStyle* style = widget ? widget->style() : QApplication::style();
  const int width =
      style->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth, nullptr, widget);
  const int height =
      style->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorHeight : QStyle::PM_IndicatorHeight, nullptr, widget);
  return QRect(option.rect.left() + 2, option.rect.top() + (option.rect.height() - height) / 2, width, height);
}

void TOptionTreeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem item(option);
  initStyleOption(&item, index);
  const QWidget* widget = option.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();

  if (index.column() == 0) {
    const int indicator = index.data(TOptionTreeModel::Indicator_Role).toInt();
    if (indicator != TOptionTreeModel::No_Indicator) {
      const bool radio = indicator == TOptionTreeModel::Radio_Indicator;
      // The panel covers the whole cell before the indicator and caption go on top, so a selected
      // row is highlighted behind the indicator too.
      style->drawPrimitive(QStyle::PE_PanelItemViewItem, &item, painter, widget);
      QStyleOptionButton button;
      button.rect = Indicator_Rect(option, widget, radio);
      button.state = QStyle::State_Enabled |
                     (index.data(TOptionTreeModel::Checked_Role).toBool() ? QStyle::State_On : QStyle::State_Off);
      style->drawPrimitive(radio ? QStyle::PE_IndicatorRadioButton : QStyle::PE_IndicatorCheckBox, &button, painter,
                           widget);
      QStyleOptionViewItem text(option);
      // The caption starts after the indicator. With a width of 13, the indicator fills pixels 2
      // to 14 of the cell and the text area begins at 18.
      text.rect.setLeft(button.rect.right() + 4);
      QStyledItemDelegate::paint(painter, text, index);
    } else {
      QStyledItemDelegate::paint(painter, option, index);
    }
    draw_cell_lines(painter, option.rect);
    return;
  }

  const QString button_caption = index.data(TOptionTreeModel::Cell_Button_Role).toString();
  const TMenuNode* node = node_of(index);
  // The cases are tried in order: a cell button wins over owner drawing, and owner drawing over
  // plain text.
  if (!button_caption.isEmpty()) {
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &item, painter, widget);
    QStyleOptionButton button;
    button.rect = option.rect.adjusted(1, 1, -1, -1);
    button.text = button_caption;
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    style->drawControl(QStyle::CE_PushButton, &button, painter, widget);
  } else if (node && node->Owner_Drawn()) {
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &item, painter, widget);
    // When no drawing handles the node, its text is set here by hand, because the model returns an
    // empty display text for owner-drawn nodes and the cell would stay blank.
    if (!Paint_Node_Cell(*node, *painter, option.rect)) {
      item.text = QString::fromStdString(node->AsString());
      style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
    }
  } else {
    QStyledItemDelegate::paint(painter, option, index);
  }
  draw_cell_lines(painter, option.rect);
}

QSize TOptionTreeDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  // The base size knows nothing of the indicator, so its width is added with 6 pixels for the
  // margin before it and the gap after it. Without this a column sized to its contents would cut
  // captions short.
  if (index.column() == 0 && index.data(TOptionTreeModel::Indicator_Role).toInt() != TOptionTreeModel::No_Indicator)
    size.rwidth() += Indicator_Rect(option, option.widget, false).width() + 6;
  size.setHeight(std::max(size.height(), 20));
  return size;
}

// Handles left clicks on indicators and cell buttons. Returning false leaves the click to the
// view, which then selects, expands or starts an edit as usual; returning true uses it up.
bool TOptionTreeDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) {
  const QEvent::Type type = event->type();
  const bool mouse =
      type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick;
  if (!mouse) return QStyledItemDelegate::editorEvent(event, model, option, index);
  const auto* click = static_cast<QMouseEvent*>(event);
  if (click->button() != Qt::LeftButton) return false;

  if (index.column() == 0) {
    const int indicator = index.data(TOptionTreeModel::Indicator_Role).toInt();
    if (indicator == TOptionTreeModel::No_Indicator) return false;
    const bool radio = indicator == TOptionTreeModel::Radio_Indicator;
    if (!Indicator_Rect(option, option.widget, radio).contains(click->position().toPoint())) return false;
    // Press and double click are swallowed and only the release acts, so one click switches the
    // node once.
    if (type == QEvent::MouseButtonRelease) {
      const bool checked = index.data(TOptionTreeModel::Checked_Role).toBool();
      // A radio button is always set to true, so clicking the chosen one again does not clear it;
      // a check box flips.
      model->setData(index, radio ? true : !checked, TOptionTreeModel::Checked_Role);
    }
    return true;  // the press and double click do not also expand or edit
  }
  if (index.data(TOptionTreeModel::Cell_Button_Role).toString().isEmpty()) return false;
  if (!option.rect.contains(click->position().toPoint())) return false;
  if (type == QEvent::MouseButtonRelease) emit Cell_Button_Clicked(index);
  return true;
}

QWidget* TOptionTreeDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                           const QModelIndex& index) const {
  TMenuNode* node = node_of(index);
  if (!node || index.column() != 1) return nullptr;
  QWidget* editor = make_editor(node, parent);
  if (auto* combo_editor = qobject_cast<TNodeComboEditor*>(editor)) {
    // createEditor is const but commitData is a signal of a non-const object, hence the cast.
    // Emitting it makes the view call setModelData while the editor stays open, so a pick reaches
    // the node before the edit ends.
    auto* self = const_cast<TOptionTreeDelegate*>(this);
    connect(combo_editor, &TNodeComboEditor::Chosen, self, [self, combo_editor] { emit self->commitData(combo_editor); });
  }
  // Begin_Edit runs only if there is a widget, and before the view calls setEditorData, so the
  // node is told of the edit before its text is read for the editor.
  if (editor) {
    node->Begin_Edit();
    editor->setToolTip(QString::fromStdString(node->Edit_Hint()));
  }
  return editor;
}

QWidget* TOptionTreeDelegate::make_editor(TMenuNode* node, QWidget* parent) const {
  const TNodeEditRange range = node->Edit_Range();
  switch (node->Edit_Kind()) {
    // These kinds have no in-place widget. The model's flags() leaves out the editable flag for
    // the same two kinds, and the two lists must stay in step.
    case TNodeEditKind::None:
    case TNodeEditKind::Picker:
      return nullptr;
    case TNodeEditKind::Text:
      if (dynamic_cast<TURealMenuNode*>(node))
        return new TRealLineEdit(QString::fromStdString(Local_Format_Settings().DecimalSeparator), parent);
      return new QLineEdit(parent);
    case TNodeEditKind::Spin: {
      auto* spin = new QSpinBox(parent);
      // Equal limits mean that the node sets none: 0 and 0 give the full int range, while 1 and 12
      // are used as they are. The range has to be set either way, as a new QSpinBox stops at 99.
      const bool unbounded = range.Minimum == range.Maximum;
      spin->setRange(unbounded ? INT_MIN : static_cast<int>(range.Minimum),
                     unbounded ? INT_MAX : static_cast<int>(range.Maximum));
      return spin;
    }
    case TNodeEditKind::Float_Spin: {
      auto* spin = new QDoubleSpinBox(parent);
      spin->setLocale(QLocale::c());
      // The digits must come before the range, because QDoubleSpinBox rounds its limits to the
      // current decimals. With the default of 2, a minimum of 0.001 would become 0.
      spin->setDecimals(range.Digits);
      spin->setRange(range.Minimum, range.Maximum);
      return spin;
    }
    case TNodeEditKind::Color_Combo:
      return make_color_box(parent);
    case TNodeEditKind::Date_Picker: {
      auto* picker = new QDateTimeEdit(parent);
      picker->setLocale(QLocale::c());
      picker->setCalendarPopup(true);
      return picker;
    }
    case TNodeEditKind::Combo_Box: {
      // A hint for the second button is what marks a list that has one; other lists get a plain
      // combo box.
      if (!node->Second_Button_Hint().empty()) return new TNodeComboEditor(node, parent);
      auto* box = new QComboBox(parent);
      if (node->Drop_Down_Count() > 0) box->setMaxVisibleItems(node->Drop_Down_Count());
      return box;
    }
    case TNodeEditKind::Button_Edit: {
      auto* edit = new QLineEdit(parent);
      QAction* browse =
          edit->addAction(QApplication::style()->standardIcon(QStyle::SP_DirOpenIcon), QLineEdit::TrailingPosition);
      browse->setToolTip(QStringLiteral("Browse ..."));
      // The dialog stores the value itself; the edit then shows it.
      connect(browse, &QAction::triggered, edit, [edit, node] {
        if (Edit_Node_Value(*node, edit)) edit->setText(QString::fromStdString(node->Edit_Text()));
      });
      // A table file's second button edits the table; it is used once.
      if (const std::string hint = node->Second_Button_Hint(); !hint.empty()) {
        QAction* second = edit->addAction(QApplication::style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                                          QLineEdit::TrailingPosition);
        second->setToolTip(QString::fromStdString(hint));
        connect(second, &QAction::triggered, edit, [edit, node, second] {
          node->Second_Button_Click();
          // The second action may have changed the node's value, so the text is read again before
          // the button goes.
          edit->setText(QString::fromStdString(node->Edit_Text()));
          edit->removeAction(second);
        });
      }
      return edit;
    }
  }
  return nullptr;
}

void TOptionTreeDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  const TMenuNode* node = node_of(index);
  if (!node) return;
  const QString text = QString::fromStdString(node->Edit_Text());
  if (auto* combo_editor = qobject_cast<TNodeComboEditor*>(editor)) {
    combo_editor->Fill();
  } else if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
    // Text that is no integer reads as 0, and the spin box then moves it into its range.
    spin->setValue(text.toInt());
  } else if (auto* real_spin = qobject_cast<QDoubleSpinBox*>(editor)) {
    double value = 0;
    // Takes the number straight from the node, so neither the decimal separator nor the rounding
    // of the edit text matters. A node of another class starts at 0, moved into the range if need
    // be.
    if (const auto* real = dynamic_cast<const TURealMenuNode*>(node)) value = real->Value;
    real_spin->setValue(value);
  } else if (auto* picker = qobject_cast<QDateTimeEdit*>(editor)) {
    QDateTime moment = QLocale::c().toDateTime(text, date_format(true));
    // Text without a time fails the long format and is read again as a bare date at midnight. The
    // display format follows: midnight shows the date alone, another time shows both.
    if (!moment.isValid()) moment = QDateTime(QLocale::c().toDate(text, date_format(false)), QTime(0, 0));
    picker->setDisplayFormat(date_format(moment.time() != QTime(0, 0)));
    picker->setDateTime(moment);
  } else if (auto* box = qobject_cast<QComboBox*>(editor)) {
    if (box->isEditable()) {
      box->setProperty("colour", text);
      box->setEditText(text);
      return;
    }
    box->clear();
    for (const std::string& entry : node->Pick_List()) box->addItem(QString::fromStdString(entry));
    // A value that is not in the list gives index -1, so nothing is selected. setModelData then
    // returns early and the node keeps its value unless the user picks an entry.
    box->setCurrentIndex(box->findText(text, Qt::MatchExactly));
  } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
    edit->setText(text);
    edit->selectAll();
  }
}

void TOptionTreeDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  QString text;
  if (auto* combo_editor = qobject_cast<TNodeComboEditor*>(editor)) {
    if (combo_editor->Combo->currentIndex() < 0) return;
    text = combo_editor->Combo->currentText();
  } else if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
    // Takes in digits that are typed but not yet read by the spin box; without it value() could
    // still be the previous number.
    spin->interpretText();
    text = QString::number(spin->value());
  } else if (auto* real_spin = qobject_cast<QDoubleSpinBox*>(editor)) {
    real_spin->interpretText();
    text = QString::fromStdString(Real_To_Text_Plain(real_spin->decimals(), real_spin->value()));
  } else if (auto* picker = qobject_cast<QDateTimeEdit*>(editor)) {
    const QDateTime moment = picker->dateTime();
    // Midnight is written as the date alone, while half past two in the afternoon adds " 2:30:00
    // PM". A time of exactly 12:00:00 AM therefore does not survive as text.
    text = QLocale::c().toString(moment, date_format(moment.time() != QTime(0, 0)));
  } else if (auto* box = qobject_cast<QComboBox*>(editor)) {
    if (box->isEditable()) {
      text = color_box_text(box);
    } else {
      if (box->currentIndex() < 0) return;
      text = box->currentText();
    }
  } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
    text = edit->text();
  } else {
    return;
  }
  model->setData(index, text, Qt::EditRole);
}

// Gives the editor the whole cell instead of the text area the base class would choose, which
// leaves room for the buttons.
void TOptionTreeDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                               const QModelIndex&) const {
  editor->setGeometry(option.rect);
}

TNodeComboEditor::TNodeComboEditor(TMenuNode* node, QWidget* parent) : QWidget(parent), m_node(node) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  Combo = new QComboBox(this);
  if (node->Drop_Down_Count() > 0) Combo->setMaxVisibleItems(node->Drop_Down_Count());
  Combo->setToolTip(QString::fromStdString(node->Edit_Hint()));
  layout->addWidget(Combo, 1);
  Second_Button = new QToolButton(this);
  Second_Button->setIcon(QApplication::style()->standardIcon(QStyle::SP_FileDialogDetailedView));
  Second_Button->setToolTip(QString::fromStdString(node->Second_Button_Hint()));
  Second_Button->setCheckable(node->Second_Button_Toggles());
  Second_Button->setChecked(node->Second_Button_Down());
  layout->addWidget(Second_Button);
  // The view gives the focus to the editor widget itself; the proxy passes it on to the list so
  // that the keyboard works there at once.
  setFocusProxy(Combo);
  connect(Second_Button, &QToolButton::clicked, this, &TNodeComboEditor::Click_Second_Button);
  // The focus lives in the list, so the view never hears that this editor
  // lost it: a pick is stored at once, and leaving the list ends the edit.
  connect(Combo, qOverload<int>(&QComboBox::activated), this, &TNodeComboEditor::Chosen);
  Combo->installEventFilter(this);
}

// Reports a lost focus on behalf of the whole editor. Opening the drop-down also takes the focus
// from the list, but with the popup reason, and must not end the edit.
bool TNodeComboEditor::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Combo && event->type() == QEvent::FocusOut &&
      static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
    bool inside = false;
    // Walks up from the widget that now has the focus. If the walk meets this editor, the focus
    // only moved to the second button and the edit goes on; no focus widget at all counts as
    // having left.
    for (QWidget* focus = QApplication::focusWidget(); focus && !inside; focus = focus->parentWidget())
      inside = focus == this;
    if (!inside) {
      QFocusEvent left(QEvent::FocusOut, static_cast<QFocusEvent*>(event)->reason());
      // The view's delegate filters events of the editor, not of the inner list, so it gets a
      // focus-out sent to the editor and commits and closes as for a simple widget.
      QCoreApplication::sendEvent(this, &left);
    }
  }
  return QWidget::eventFilter(watched, event);
}

// Refilling does not store anything: setCurrentIndex does not emit activated, the signal behind
// Chosen.
void TNodeComboEditor::Fill() {
  Combo->clear();
  for (const std::string& entry : m_node->Pick_List()) Combo->addItem(QString::fromStdString(entry));
  Combo->setCurrentIndex(Combo->findText(QString::fromStdString(m_node->Edit_Text()), Qt::MatchExactly));
}

void TNodeComboEditor::Click_Second_Button() {
  m_node->Second_Button_Click();
  Fill();
  if (m_node->Second_Button_Toggles()) {
    // A filter switch stays and says which filter is on.
    Second_Button->setChecked(m_node->Second_Button_Down());
    Second_Button->setToolTip(QString::fromStdString(m_node->Second_Button_Hint()));
    return;
  }
  // An editor of the list is used once; its hints go with it.
  Second_Button->hide();
  Combo->setToolTip(QString());
}

// An empty separator falls back to a point, since keyPressEvent could not look for an empty string
// in a meaningful way.
TRealLineEdit::TRealLineEdit(const QString& separator, QWidget* parent)
    : QLineEdit(parent), m_separator(separator.isEmpty() ? QStringLiteral(".") : separator) {}

void TRealLineEdit::keyPressEvent(QKeyEvent* event) {
  if (event->text() == m_separator) {
    const int at = text().indexOf(m_separator);
    // If the selection covers the existing separator, typing replaces it and the key goes through.
    // In "12.5" with "2.5" selected, the separator at 2 lies within 1 to 4, so the text becomes
    // "1.".
    const bool replaces_it =
        hasSelectedText() && selectionStart() <= at && at < selectionStart() + selectedText().size();
    if (at >= 0 && !replaces_it) {
      // With nothing selected in "12.5", the separator is found at 2 and the caret goes to 3, in
      // front of the 5; the text is unchanged.
      setCursorPosition(at + m_separator.size());
      event->accept();
      return;
    }
  }
  QLineEdit::keyPressEvent(event);
}
