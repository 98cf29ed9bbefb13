/*
 * Drives the bitmap export dialog and the magnifier window through their public widgets and
 * handlers, comparing the results with hand-computed numbers. The first test works on a dialog
 * object that is never shown. The second goes through the blocking call, stores settings first,
 * steers the modal dialog from a timer and then reads the settings back. The third renders the
 * magnifier over a painted image and checks both pixels and the source rectangle at several
 * magnifications.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>

#include "plot2d/plot_fixture.h"
#include "plot2d/ui/bitmap_export_options.h"
#include "plot2d/ui/magnifier.h"

namespace {

class ExportWindows : public ov_test::PlotTest {};

}  // namespace

TEST_F(ExportWindows, bitmap_options_start_from_a_four_by_five_inch_picture) {
  // The map is 100 units wide and 210 high with exaggeration 2, so the linked start is 100 / 40 =
  // 2.5 inches by 210 / 20 = 10.5 inches.
  TBMPOpsFrm form(1, 100, 210, 2);
  EXPECT_EQ(form.windowTitle(), "Bitmap Export Options");
  EXPECT_EQ(form.XScaleRe->text(), "40.0");  // both 40, then Y over the exaggeration
  EXPECT_EQ(form.YScaleRe->text(), "20.0");
  EXPECT_EQ(form.WidthRe->text(), "2.5");
  EXPECT_EQ(form.HeightRe->text(), "10.5");
  EXPECT_EQ(form.PixPerInchIe->value(), 300);
  EXPECT_EQ(form.PixelFormatCmb->count(), 5);
  EXPECT_EQ(form.HelpContext, 717);
  // The form is never shown, so isVisible would be false for every child; isVisibleTo tells
  // whether the panel itself is hidden.
  EXPECT_FALSE(form.JPEGPnl->isVisibleTo(&form));

  // 4 by 5 inches at 300 pixels per inch and 3 bytes per pixel: 5,400,000 bytes.
  form.EqualScaleCb->setChecked(false);
  // Unlinked, each scale sets just its own side: 100 / 25 = 4.0 and 210 / 42 = 5.0. Edit_Changed
  // takes the tag of the edited field: 0 width, 1 height, 2 X scale, 3 Y scale.
  form.PixelFormatCmb->setCurrentIndex(3);
  form.XScaleRe->setText("25");
  form.Edit_Changed(2);
  form.YScaleRe->setText("42");
  form.Edit_Changed(3);
  EXPECT_EQ(form.WidthRe->text(), "4.0");
  EXPECT_EQ(form.HeightRe->text(), "5.0");
  EXPECT_DOUBLE_EQ(form.sz, 5400000);
  // 5,400,000 / 1024 is about 5273.4, so the caption rounds up to the next k.
  EXPECT_EQ(form.BMPSizeEd->text(), "File Size = 5274k bytes");
  EXPECT_EQ(form.BMPSizeEd->palette().color(QPalette::Text), QColor(Qt::red));

  // Linked with proportions: a new width sets both scales and the height.
  form.EqualScaleCb->setChecked(true);
  // 100 / 5 gives X scale 20, the exaggeration halves it to 10 for Y, and 210 / 10 gives height
  // 21.
  form.WidthRe->setText("5");
  form.Edit_Changed(0);
  EXPECT_EQ(form.XScaleRe->text(), "20.0");
  EXPECT_EQ(form.YScaleRe->text(), "10.0");
  EXPECT_EQ(form.HeightRe->text(), "21.0");
  EXPECT_TRUE(form.OkBtn->isEnabled());

  // Text, 0 or a negative number in a size or scale field changes nothing
  // else and is refused in the dialog: OK waits until it is mended.
  struct TBadCase {
    QLineEdit* edit;
    int tag;
    const char* typed;
    const char* caption;
  } cases[] = {{form.HeightRe, 1, "abc", "Height (inches)"},
               {form.WidthRe, 0, "0", "Width (inches)"},
               {form.XScaleRe, 2, "-20", "X Scale (units per inch)"},
               {form.YScaleRe, 3, "", "Y Scale (units per inch)"}};
  for (const TBadCase& c : cases) {
    const QString kept = c.edit->text();
    c.edit->setText(QString::fromLatin1(c.typed));
    form.Edit_Changed(c.tag);
    for (QLineEdit* other : {form.XScaleRe, form.YScaleRe, form.WidthRe, form.HeightRe})
      if (other != c.edit) EXPECT_NE(other->text().toDouble(), 0) << c.caption;
    // Looks at a scale that was not edited: Y when X holds the bad text, otherwise X.
    EXPECT_EQ(form.XScaleRe == c.edit ? form.YScaleRe->text() : form.XScaleRe->text(),
              form.XScaleRe == c.edit ? "10.0" : "20.0")
        << c.caption;
    EXPECT_FALSE(form.OkBtn->isEnabled()) << c.caption;
    EXPECT_TRUE(form.SizeProblemLbl->text().startsWith(QString::fromLatin1(c.caption) + " must be a number greater than 0"))
        << form.SizeProblemLbl->text().toStdString();
    // Calling accept directly bypasses the disabled button, so the form has to refuse by itself.
    form.accept();
    EXPECT_NE(form.result(), QDialog::Accepted) << c.caption;
    // Putting the valid text back shows that OK recovers, and gives the next case a valid form to
    // start from.
    c.edit->setText(kept);
    form.Edit_Changed(c.tag);
    EXPECT_TRUE(form.OkBtn->isEnabled()) << c.caption;
    EXPECT_EQ(form.SizeProblemLbl->text().trimmed(), "") << c.caption;
  }
  EXPECT_EQ(form.XScaleRe->text(), "20.0");
  EXPECT_EQ(form.HeightRe->text(), "21.0");
}

TEST_F(ExportWindows, bitmap_options_read_and_write_the_settings) {
  SetVarBool("SYS", "RASTER_DYNAMIC_PATTERN_SCALING", false);
  SetVarFloat("SYS", "RASTER_HORIZONTAL_PATTERN_SCALER", 1.5);
  SetVarInt("PNG_OPTIONS", "COMPRESSION", 2);
  SetVarBool("WORLD_OUTPUT", "CREATE_WORLD_FILE", true);
  SetVarBool("WORLD_OUTPUT", "ADD_W", true);
  // Queued before the call below, because that call blocks until the dialog closes; the timer
  // fires inside the dialog's own event loop.
  QTimer::singleShot(0, [] {
    auto* form = dynamic_cast<TBMPOpsFrm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->PNGPnl->isVisible());
    EXPECT_FALSE(form->BMPpnl->isVisible());
    EXPECT_TRUE(form->FixedRb->isChecked());
    EXPECT_TRUE(form->HorzPatEd->isEnabled());
    EXPECT_EQ(form->HorzPatEd->text(), "1.5");
    EXPECT_TRUE(form->NamingConventionGroup->isVisible());
    EXPECT_TRUE(form->add_w->isChecked());
    form->DynamicRb->setChecked(true);
    EXPECT_FALSE(form->HorzPatEd->isEnabled());
    form->create_world_file->setChecked(false);
    EXPECT_FALSE(form->NamingConventionGroup->isVisible());
    form->TranspCb->setChecked(true);
    form->DisplayCb->setChecked(true);
    form->PixPerInchIe->setValue(150);
    form->accept();
  });
  // Starting values differ from the expected results, so a result that is never written fails the
  // checks.
  double x_scale = 0, y_scale = 0;
  int pixel_format = -1, quality = 0, ppi = 0;
  bool display = false;
  ASSERT_TRUE(Show_Bitmap_Export_Options(6, 100, 210, 2, x_scale, y_scale, pixel_format, quality, ppi, display));
  EXPECT_DOUBLE_EQ(x_scale, 40);
  EXPECT_DOUBLE_EQ(y_scale, 20);
  EXPECT_EQ(quality, 80);
  EXPECT_EQ(ppi, 150);
  EXPECT_TRUE(display);
  // Each fallback passed when reading back is the opposite of, or differs from, the expected
  // value, so a missing setting cannot pass.
  EXPECT_TRUE(GetVarBool("SYS", "RASTER_DYNAMIC_PATTERN_SCALING", false));
  EXPECT_TRUE(GetVarBool("PNG_OPTIONS", "TRANSPARENT", false));
  EXPECT_EQ(GetVarInt("PNG_OPTIONS", "COMPRESSION", 0), 2);
  EXPECT_FALSE(GetVarBool("WORLD_OUTPUT", "CREATE_WORLD_FILE", true));
  EXPECT_TRUE(GetVarBool("RASTER", "DISPLAY", false));

  // Cancel writes nothing.
  QTimer::singleShot(0, [] {
    auto* form = dynamic_cast<TBMPOpsFrm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    // The stored value is true from the first run, so a cancelled dialog that still saved would
    // turn it false.
    form->DisplayCb->setChecked(false);
    form->reject();
  });
  EXPECT_FALSE(Show_Bitmap_Export_Options(6, 100, 210, 2, x_scale, y_scale, pixel_format, quality, ppi, display));
  EXPECT_TRUE(GetVarBool("RASTER", "DISPLAY", false));
}

TEST_F(ExportWindows, the_magnifier_enlarges_the_image_under_it) {
  QWidget viewer;
  viewer.resize(800, 800);
  QImage image(800, 800, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    // The inner block ends the painter before the magnifier reads the image.
    QPainter painter(&image);
    painter.fillRect(QRect(200, 200, 100, 100), Qt::red);  // the middle of the magnifier
  }
  TMagFrm* mag = TMagFrm::CreateMagFrm(&viewer, &viewer, &image, nullptr);
  EXPECT_EQ(mag->size(), QSize(300, 300));
  EXPECT_TRUE(mag->Mag2mnu->isChecked());
  mag->move(100, 100);
  // At 2X the 300-pixel window shows 300 / 2 = 150 source pixels, centred on the window: 100 + 75
  // = 175.
  EXPECT_EQ(mag->Source_Region(), QRect(175, 175, 150, 150));
  const QImage shown = mag->grab().toImage();
  EXPECT_EQ(shown.pixelColor(150, 150), QColor(Qt::red));
  // Source 200..300 of the region 175..325 is 50..250 in the window at 2X.
  EXPECT_EQ(shown.pixelColor(60, 60), QColor(Qt::red));
  // Window pixel 10 maps to source 175 + 10 / 2 = 180, outside the red square.
  EXPECT_EQ(shown.pixelColor(10, 10), QColor(Qt::white));

  mag->MagHalfmnu->trigger();
  EXPECT_DOUBLE_EQ(mag->Mag, 0.5);
  EXPECT_TRUE(mag->MagHalfmnu->isChecked());
  // At 0.5X the window shows a region twice its own size.
  EXPECT_EQ(mag->Source_Region(), QRect(-50, -50, 600, 600));
  mag->ChangeMag(&viewer);  // any other sender only repaints
  EXPECT_DOUBLE_EQ(mag->Mag, 0.5);
  mag->Mag4mnu->trigger();
  // The margin is (300 - 75) / 2 = 112.5; with 112 taken off both sides, 300 - 224 leaves 76
  // instead of the exact 75.
  EXPECT_EQ(mag->Source_Region().width(), 76);  // 112.5 rounds to 112 on each side
}
