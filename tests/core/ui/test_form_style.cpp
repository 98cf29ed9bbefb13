#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>

#include "core/ui/form_style.h"

namespace {

// A widget class of our own built on a label: styling leaves it alone.
class TSwatch : public QLabel {};

struct TForm {
  QWidget window;
  QLabel* label = new QLabel("Depth", &window);
  TSwatch* swatch = new TSwatch;
  explicit TForm(int design_size, int screen = 0) {
    swatch->setParent(&window);
    window.setScreen(QGuiApplication::screens().value(screen));
    window.setFont(QFont("DejaVu Serif", design_size));
  }
};

}  // namespace

TEST(form_style, design_size_12_takes_the_standard_size_others_stay) {
  struct Case {
    int design, expected;
  };
  for (const Case& c : {Case{12, 9}, Case{10, 10}, Case{9, 9}}) {
    TForm form(c.design);
    Apply_Form_Style(&form.window);
    EXPECT_EQ(form.window.font().pointSize(), c.expected) << c.design;
    EXPECT_EQ(Current_Style_Size(), c.expected);
    EXPECT_EQ(form.label->font().pointSize(), c.expected);
    EXPECT_EQ(form.label->font().family(), Segoe_UI_Family());
    EXPECT_EQ(form.window.font().family(), Segoe_UI_Family());
    EXPECT_EQ(form.window.palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_EQ(form.window.palette().color(QPalette::Window), QApplication::palette().color(QPalette::Button));
    EXPECT_FALSE(form.swatch->testAttribute(Qt::WA_SetFont));
  }
}

TEST(form_style, sizes_scale_with_the_screen_resolution) {
  struct Case {
    int size;
    double dpi;
    int expected;
  };
  for (const Case& c : {Case{9, 96, 9}, Case{9, 120, 7}, Case{12, 144, 8}, Case{9, 72, 12}, Case{10, 96.2, 10}})
    EXPECT_EQ(Scaled_Style_Size(c.size, c.dpi), c.expected) << c.size << " at " << c.dpi;

  if (QGuiApplication::screens().size() < 2) GTEST_SKIP() << "needs the second test screen";
  ASSERT_DOUBLE_EQ(QGuiApplication::screens()[1]->logicalDotsPerInch(), 120.0);
  TForm form(12, 1);
  Apply_Form_Style(&form.window);
  EXPECT_EQ(form.window.font().pointSize(), 7);
  EXPECT_EQ(form.label->font().pointSize(), 7);
  EXPECT_EQ(Current_Style_Size(), 7);
}

TEST(form_style, check_box_is_as_wide_as_its_caption_and_its_height) {
  QWidget form;
  auto* box = new QCheckBox("Show", &form);
  box->resize(300, 21);
  Apply_Form_Style(&form);
  EXPECT_EQ(box->width(), Text_Extent("Show", box->font()).width() + box->height());
  EXPECT_FALSE(box->testAttribute(Qt::WA_SetFont));
}

TEST(form_style, tab_pages_named_as_plain_keep_the_parent_colour) {
  QWidget form;
  auto* pages = new QTabWidget(&form);
  auto* welcome = new QWidget;
  welcome->setObjectName("Welcome_Page");
  auto* other = new QWidget;
  other->setObjectName("Page1");
  pages->addTab(welcome, "Welcome");
  pages->addTab(other, "Other");
  const QColor highlight = QApplication::palette().color(QPalette::Light);
  ASSERT_NE(highlight, pages->palette().color(QPalette::Window));

  Apply_Form_Style(&form);
  EXPECT_EQ(welcome->palette().color(QPalette::Window), pages->palette().color(QPalette::Window));
  EXPECT_FALSE(welcome->testAttribute(Qt::WA_SetPalette));
  EXPECT_EQ(other->palette().color(QPalette::Window), highlight);
  EXPECT_TRUE(other->autoFillBackground());

  // The active tab's caption is blue, the others black, as the choice moves.
  EXPECT_EQ(pages->tabBar()->tabTextColor(0), QColor(Qt::blue));
  EXPECT_EQ(pages->tabBar()->tabTextColor(1), QColor(Qt::black));
  pages->setCurrentIndex(1);
  EXPECT_EQ(pages->tabBar()->tabTextColor(0), QColor(Qt::black));
  EXPECT_EQ(pages->tabBar()->tabTextColor(1), QColor(Qt::blue));
}

TEST(form_style, frame_fills_its_parent_and_takes_its_colour_and_font) {
  QWidget parent;
  parent.setFont(QFont("DejaVu Serif", 12));
  auto* frame = new QWidget(&parent);
  frame->setFont(QFont("DejaVu Sans", 14));
  QPalette red = frame->palette();
  red.setColor(QPalette::Window, Qt::red);
  frame->setPalette(red);
  Apply_Frame_Style(frame);
  ASSERT_NE(parent.layout(), nullptr);
  EXPECT_GE(parent.layout()->indexOf(frame), 0);
  EXPECT_EQ(frame->font().family(), parent.font().family());
  EXPECT_EQ(frame->font().pointSize(), 9);
  EXPECT_EQ(frame->palette().color(QPalette::Window), parent.palette().color(QPalette::Window));
}

TEST(form_style, column_combo_lists_the_data_columns_and_clamps_the_choice) {
  QTableWidget grid(3, 5);
  grid.setHorizontalHeaderLabels({"Fixed", "Row", "Depth", "", "Lith"});
  QComboBox combo;
  combo.addItem("stale");
  struct Case {
    int column, selected;
  };
  for (const Case& c : {Case{3, 1}, Case{2, 0}, Case{9, 2}, Case{1, 0}, Case{-4, 0}}) {
    Fill_Column_Combo(&combo, c.column, &grid);
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(0), "Depth");
    EXPECT_EQ(combo.itemText(1), "Column 3");
    EXPECT_EQ(combo.itemText(2), "Lith");
    EXPECT_EQ(combo.currentIndex(), c.selected) << "column " << c.column;
  }
}

TEST(form_style, grid_check_box_draws_checked_and_unchecked_differently) {
  QTableWidget grid;
  auto draw = [&](bool checked) {
    QImage image(24, 24, QImage::Format_ARGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    Draw_Grid_Check_Box(checked, &grid, &painter, QRect(2, 2, 18, 18));
    painter.end();
    return image;
  };
  QImage blank(24, 24, QImage::Format_ARGB32);
  blank.fill(Qt::magenta);
  const QImage on = draw(true), off = draw(false);
  EXPECT_NE(on, blank);
  EXPECT_NE(off, blank);
  EXPECT_NE(on, off);
  EXPECT_EQ(on.pixelColor(0, 0), QColor(Qt::magenta));  // nothing outside the cell rectangle
}

TEST(form_style, group_box_and_its_controls_take_the_flag) {
  QGroupBox box("Options");
  auto* edit = new QLineEdit(&box);
  auto* inner = new QGroupBox(&box);
  auto* deep = new QCheckBox(inner);
  deep->setEnabled(false);
  Enable_Group_Box(&box, false);
  EXPECT_FALSE(box.isEnabled());
  EXPECT_FALSE(edit->isEnabled());
  EXPECT_EQ(box.palette().color(QPalette::WindowText),
            QApplication::palette().color(QPalette::Disabled, QPalette::Text));
  Enable_Group_Box(&box, true);
  EXPECT_TRUE(edit->isEnabled());
  EXPECT_TRUE(inner->isEnabled());
  EXPECT_FALSE(deep->isEnabled());  // not directly inside: keeps its own state
  EXPECT_EQ(box.palette().color(QPalette::WindowText), QColor(Qt::black));
}
