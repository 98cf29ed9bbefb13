#include "options/ui/option_tabs.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>

#include "commands/menu_node.h"
#include "core/program_variables.h"

namespace {

// Every tab row is this high, so that the tab under a point is found from
// the point alone, shown or not.
constexpr int option_tab_row_height = 22;

QIcon option_tab_icon(int image) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  if (image >= Check_Tab_On_Image && image <= Check_Tab_Off_Image) {
    QPainter painter(&pixmap);
    QStyleOptionButton option;
    option.rect = QRect(1, 1, 14, 14);
    option.state = QStyle::State_Enabled;
    const bool radio = image == Radio_Tab_Off_Image || image == Radio_Tab_On_Image;
    const bool on = image == Check_Tab_On_Image || image == Radio_Tab_On_Image;
    option.state |= on ? QStyle::State_On : QStyle::State_Off;
    QApplication::style()->drawPrimitive(radio ? QStyle::PE_IndicatorRadioButton : QStyle::PE_IndicatorCheckBox,
                                         &option, &painter);
  }
  return QIcon(pixmap);
}

}  // namespace

TTabSheet::TTabSheet(TPageControl* control, const QString& caption, int image)
    : QWidget(nullptr), m_control(control), m_caption(caption), m_image(image) {}

void TTabSheet::SetImageIndex(int image) {
  if (m_image == image) return;
  m_image = image;
  m_control->Update_Tab(this);
}

void TTabSheet::SetTabVisible(bool visible) {
  if (m_tab_visible == visible) return;
  m_tab_visible = visible;
  m_control->Update_Tab(this);
}

TPageControl::TPageControl(QWidget* parent) : QWidget(parent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  m_tabs = new QListWidget(this);
  m_tabs->setObjectName(QStringLiteral("Tabs"));
  m_tabs->setFrameShape(QFrame::NoFrame);
  m_tabs->setIconSize(QSize(16, 16));
  m_tabs->setSpacing(0);
  m_tabs->setUniformItemSizes(true);
  m_tabs->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_tabs->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_tabs->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
  m_tabs->viewport()->installEventFilter(this);
  m_stack = new QStackedWidget(this);
  layout->addWidget(m_tabs, 0, Qt::AlignTop | Qt::AlignLeft);
  layout->addWidget(m_stack, 1);
  connect(m_tabs, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row < 0) return;
    auto* sheet = m_tabs->item(row)->data(Qt::UserRole).value<TTabSheet*>();
    if (sheet && m_stack->currentWidget() != sheet) {
      m_stack->setCurrentWidget(sheet);
      emit Changed();
    }
  });
}

TTabSheet* TPageControl::Add_Sheet(const QString& caption, int image) {
  auto* sheet = new TTabSheet(this, caption, image);
  sheet->setObjectName(caption.trimmed());
  m_pages.push_back(sheet);
  m_stack->addWidget(sheet);
  auto* item = new QListWidgetItem(option_tab_icon(image), caption);
  item->setData(Qt::UserRole, QVariant::fromValue(sheet));
  item->setSizeHint(QSize(0, option_tab_row_height));
  m_tabs->addItem(item);
  refit_tabs();
  if (m_pages.size() == 1) SetActivePage(sheet);
  return sheet;
}

int TPageControl::row_of(const TTabSheet* sheet) const {
  for (int row = 0; row < m_tabs->count(); ++row)
    if (m_tabs->item(row)->data(Qt::UserRole).value<TTabSheet*>() == sheet) return row;
  return -1;
}

void TPageControl::refit_tabs() {
  int width = 0;
  const QFontMetrics metrics(m_tabs->font());
  for (const TTabSheet* sheet : m_pages) width = std::max(width, metrics.horizontalAdvance(sheet->Caption()));
  m_tabs->setFixedWidth(width + 16 + 24);
  int visible = 0;
  for (const TTabSheet* sheet : m_pages) visible += sheet->TabVisible() ? 1 : 0;
  m_tabs->setMinimumHeight(visible * option_tab_row_height + 2);
}

void TPageControl::Update_Tab(TTabSheet* sheet) {
  const int row = row_of(sheet);
  if (row < 0) return;
  QListWidgetItem* item = m_tabs->item(row);
  item->setIcon(option_tab_icon(sheet->ImageIndex()));
  item->setText(sheet->Caption());
  item->setHidden(!sheet->TabVisible());
  refit_tabs();
}

TTabSheet* TPageControl::ActivePage() const { return qobject_cast<TTabSheet*>(m_stack->currentWidget()); }

void TPageControl::SetActivePage(TTabSheet* sheet) {
  const int row = row_of(sheet);
  if (row < 0) return;
  m_stack->setCurrentWidget(sheet);
  const QSignalBlocker blocker(m_tabs);
  m_tabs->setCurrentRow(row);
  emit Changed();
}

TTabSheet* TPageControl::Tab_At(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_tabs->width()) return nullptr;
  int top = m_tabs->y();
  for (TTabSheet* sheet : m_pages) {
    if (!sheet->TabVisible()) continue;
    if (y >= top && y < top + option_tab_row_height) return sheet;
    top += option_tab_row_height;
  }
  return nullptr;
}

QPoint TPageControl::Tab_Point(const TTabSheet* sheet, int x) const {
  int top = m_tabs->y();
  for (const TTabSheet* page : m_pages) {
    if (!page->TabVisible()) continue;
    if (page == sheet) return QPoint(x, top + option_tab_row_height / 2);
    top += option_tab_row_height;
  }
  return QPoint(-1, -1);
}

void TPageControl::Press_At(int x, int y) {
  if (TTabSheet* sheet = Tab_At(x, y)) SetActivePage(sheet);
  emit MouseDown(x, y);
}

bool TPageControl::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_tabs->viewport() && event->type() == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) return true;
    const QPoint at = m_tabs->viewport()->mapTo(this, mouse->position().toPoint());
    Press_At(at.x(), at.y());
    return true;
  }
  if (watched == m_tabs->viewport() &&
      (event->type() == QEvent::MouseButtonDblClick || event->type() == QEvent::MouseMove))
    return true;
  return QWidget::eventFilter(watched, event);
}

void Set_Check_Tab_Image(TTabSheet* sheet, bool on) { sheet->SetImageIndex(on ? Check_Tab_On_Image : Check_Tab_Off_Image); }

void Toggle_Check_Tab(int x, int y, bool& option, TTabSheet* sheet) {
  if (x > Tab_Image_Strip) return;
  if (sheet->PageControl()->Tab_At(x, y) != sheet) return;
  option = !option;
  Set_Check_Tab_Image(sheet, option);
}

void Set_Tab_Check_Image(TTabSheet* sheet, bool chosen) {
  sheet->SetImageIndex(chosen ? Radio_Tab_On_Image : Radio_Tab_Off_Image);
}

void Select_Checked_Tab(int x, int y, int sheet_value, int& value, TTabSheet* sheet) {
  if (x > Tab_Image_Strip) return;
  if (sheet->PageControl()->Tab_At(x, y) == sheet) {
    Set_Tab_Check_Image(sheet, true);
    value = sheet_value;
  } else {
    Set_Tab_Check_Image(sheet, false);
  }
}

void Select_Radio_Tab_At(TPageControl* control, int x, int y) {
  if (x > Tab_Image_Strip) return;
  for (TTabSheet* sheet : control->Pages()) Set_Tab_Check_Image(sheet, false);
  if (TTabSheet* sheet = control->Tab_At(x, y)) Set_Tab_Check_Image(sheet, true);
}

bool Is_Radio_Tab(const TTabSheet* sheet) {
  return sheet->ImageIndex() == Radio_Tab_Off_Image || sheet->ImageIndex() == Radio_Tab_On_Image;
}

void Activate_Radio_Tab(TPageControl* control, TTabSheet* sheet) {
  for (TTabSheet* page : control->Pages())
    if (Is_Radio_Tab(page)) Set_Tab_Check_Image(page, false);
  control->SetActivePage(sheet);
  if (sheet && Is_Radio_Tab(sheet)) Set_Tab_Check_Image(sheet, true);
}

std::string Stored_Define_Line(const std::string& section, const std::string& key) {
  return Define_Line(section, key, GetVarString(section, key, ""));
}
