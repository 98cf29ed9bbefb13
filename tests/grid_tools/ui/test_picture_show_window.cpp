// The picture show steps through its list, plays it through to the last
// image and stops there, and names an image it cannot read.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "grid_tools/ui/picture_show_window.h"

namespace {

QPushButton* button(QWidget& window, const QString& text) {
  for (QPushButton* b : window.findChildren<QPushButton*>())
    if (b->text() == text) return b;
  return nullptr;
}

bool shows_text(QWidget& window, const QString& part) {
  for (QLabel* label : window.findChildren<QLabel*>())
    if (label->text().contains(part)) return true;
  return false;
}

TEST(PictureShowWindowTest, steps_plays_to_the_end_and_names_an_unreadable_image) {
  QTemporaryDir folder;
  QStringList images;
  for (int k = 0; k < 3; ++k) {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(QColor(80 * k, 0, 0));
    images << QDir(folder.path()).filePath(QString("Morph_00%1.png").arg(k + 1));
    ASSERT_TRUE(image.save(images.back()));
  }
  images << QDir(folder.path()).filePath("Missing.png");
  TPictureShowWindow window(images);
  window.setAttribute(Qt::WA_DeleteOnClose, false);
  window.show();
  EXPECT_EQ(window.Current(), 0);
  EXPECT_TRUE(shows_text(window, "(1 of 4)"));
  button(window, "Next")->click();
  button(window, "Next")->click();
  EXPECT_EQ(window.Current(), 2);
  button(window, "Previous")->click();
  EXPECT_EQ(window.Current(), 1);
  window.Play_Button()->click();
  EXPECT_EQ(window.Play_Button()->text(), "Pause");
  EXPECT_TRUE(QTest::qWaitFor([&] { return window.Play_Button()->text() == "Play"; }, 6000));
  EXPECT_EQ(window.Current(), 3) << "played to the last image and stopped";
  EXPECT_TRUE(shows_text(window, "Unable to read"));
  button(window, "Next")->click();
  EXPECT_EQ(window.Current(), 3);
}

}  // namespace
