#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "core/message_boxes.h"
#include "plot2d/e00_import.h"
#include "plot2d/ui/coordinate_system_dialog.h"
#include "plot2d/ui/e00_import_dialog.h"

namespace {

class TAnswers : public IMessageFace {
 public:
  std::vector<TMessageRequest> requests;
  TMessageAnswer Show(const TMessageRequest& request) override {
    requests.push_back(request);
    return request.default_answer;
  }
};

}  // namespace

TEST(e00_import_dialog, starts_with_a_solid_blue_hairline_and_draws_its_sample) {
  TE00ImportDlg dialog;
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Arc/Info E00 Import Options"));
  EXPECT_EQ(dialog.LnStyl, psSolid);
  EXPECT_EQ(dialog.LineWd, 0);
  EXPECT_EQ(dialog.line_color, 0xFF0000);
  EXPECT_EQ(dialog.LnStylImg->toolTip(), QStringLiteral("Click here to change the line style."));
  const QImage sample = dialog.LnStylImg->pixmap().toImage();
  EXPECT_EQ(sample.pixelColor(sample.width() / 2, sample.height() / 2), QColor(0, 0, 255));
  dialog.line_color = 0x0000FF;
  dialog.Draw_Sample();
  const QImage red = dialog.LnStylImg->pixmap().toImage();
  EXPECT_EQ(red.pixelColor(red.width() / 2, red.height() / 2), QColor(255, 0, 0));
}

TEST(e00_import_dialog, the_engine_asks_through_the_installed_dialog) {
  TAnswers answers;
  Set_Message_Face(&answers);
  TColor color = 0;
  TPenStyle style = psDot;
  std::int32_t width = 5;
  Set_E00_Options_Dialog(nullptr);
  EXPECT_FALSE(Ask_E00_Import_Options(color, style, width));
  ASSERT_EQ(answers.requests.size(), 1u);
  EXPECT_EQ(answers.requests[0].text, "The E00 import options dialog is not available yet.");

  Install_Plot2d_Dialogs();
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<TE00ImportDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->OkButton->click();
  });
  EXPECT_TRUE(Ask_E00_Import_Options(color, style, width));
  EXPECT_EQ(color, 0xFF0000);
  EXPECT_EQ(style, psSolid);
  EXPECT_EQ(width, 0);
  Set_E00_Options_Dialog(nullptr);
  Set_Message_Face(nullptr);
}
