/*
 * Drives the units frame directly through its setters and click handler, then through the modal
 * dialog that hosts it. The frame tests read the combo boxes, the pages and the confirmation text
 * after a change. The dialog test goes the whole way: a request is copied into the form, a queued
 * callback plays the user, OK raises an HTML question, and the confirmed choice comes back in the
 * same request. The message face and the dialog hook outlive a test, so the last test clears both
 * at its end.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QLabel>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>

#include "platform/errors/ov_error.h"
#include "core/html_message.h"
#include "database/project_units_dialog.h"
#include "database_tools/ui/get_units_frame.h"
#include "database_tools/ui/project_units_window.h"

namespace {

// Answers every HTML question with Yes and keeps the text.
class TYesFace : public IHtmlMessageFace {
 public:
  std::vector<std::string> shown;
  int Show(TMsgDlgType, const std::string& view_html) override {
    shown.push_back(view_html);
    return 6;
  }
};

TEST(get_units_frame, output_units_follow_the_system_and_the_vertical_units) {
  TFGetUnits frame;
  frame.Initialize();
  EXPECT_EQ(frame.CoordType(), Units_Undefined);
  // With no coordinate type chosen the click handler throws, so a type has to be set before
  // rbUnitSystemClick is called.
  EXPECT_THROW(frame.rbUnitSystemClick(), EOvError);

  frame.SetzUnits(Linear_Meters);
  frame.SetCoordType(XY_LCS_Meters);
  frame.rbUnitSystemClick();
  EXPECT_EQ(frame.pcUnits->currentIndex(), 0);
  // Metres both ways leave a single output choice, and a list of one is disabled because there is
  // nothing to pick.
  ASSERT_EQ(frame.cbOuputUnits->count(), 1);
  EXPECT_FALSE(frame.cbOuputUnits->isEnabled());
  EXPECT_EQ(frame.cbOuputUnits->itemText(0).toStdString(),
            "Horizontal: Local Meters, Origin: (0.00, 0.00); Vertical: Meters");

  // Vertical feet offer output in feet as the second item.
  frame.SetzUnits(Linear_Feet);
  // SetzUnits refills the list by itself, without another rbUnitSystemClick. The selection stays
  // on the first item, which is why OutUnits still gives metres here.
  ASSERT_EQ(frame.cbOuputUnits->count(), 2);
  EXPECT_TRUE(frame.cbOuputUnits->isEnabled());
  EXPECT_EQ(frame.cbOuputUnits->itemText(1).toStdString(),
            "Horizontal: Local Feet, Origin: (0.00, 0.00); Vertical: Feet");
  EXPECT_EQ(frame.OutUnits(), XY_LCS_Meters);
  frame.cbOuputUnits->setCurrentIndex(1);
  EXPECT_EQ(frame.OutUnits(), XY_LCS_Feet);
  EXPECT_EQ(frame.zOutUnits(), Linear_Feet);

  // Anything but feet is metres; a unit of no system changes nothing.
  frame.SetzUnits(Volume_Liters);
  EXPECT_EQ(frame.zUnits(), Linear_Meters);
  frame.SetCoordType(XY_DD);
  EXPECT_EQ(frame.CoordType(), XY_LCS_Meters);
  // Local coordinates were page 0 above; a state plane type moves the stack to page 1 once the
  // click handler runs.
  frame.SetCoordType(XY_SPC_Feet);
  frame.rbUnitSystemClick();
  EXPECT_EQ(frame.CoordType(), XY_SPC_Feet);
  EXPECT_EQ(frame.pcUnits->currentIndex(), 1);
}

TEST(get_units_frame, confirmation_lists_the_choice_and_the_warning) {
  TFGetUnits frame;
  frame.Initialize();
  frame.SetCoordType(XY_LCS_Feet);
  frame.SetLCS_Origin({-105.5, 40});
  frame.SetzUnits(Linear_Feet);
  frame.rbUnitSystemClick();
  std::string html = frame.Confirmation_Html();
  EXPECT_NE(html.find("The horizontal units: <b>Feet (Local Coordinate System - LCS).</b>"), std::string::npos);
  // The origin is written here without padding, as (-105.5, 40), unlike the two fixed decimals in
  // the output list.
  EXPECT_NE(html.find("Local Coordinate System Origin: <b>(-105.5, 40)</b>"), std::string::npos);
  EXPECT_NE(html.find("(horizontal and vertical): <b>Feet</b>"), std::string::npos);
  EXPECT_EQ(html.find("color=\"red\""), std::string::npos);
  frame.ExtraWarning = "Careful.";
  html = frame.Confirmation_Html();
  EXPECT_NE(html.find("<font size=\"0\" color=\"red\">\nCareful.\n</font>"), std::string::npos);
}

TEST(project_units_window, the_installed_dialog_returns_the_confirmed_choice) {
  TYesFace face;
  Set_Html_Message_Face(&face);
  Install_Project_Units_Dialog();
  TProjectUnitsRequest request;
  request.Caption = "Reproject Coordinate System";
  request.Header_Prefix = "Reproject ";
  request.Warning = "This will change the coordinate system or units and convert the data in the database.";
  request.Coord_Type = XY_LCS_Meters;
  request.Z_Units = Linear_Meters;
  request.Out_XY_Units = XY_LCS_Meters;
  // The call that shows the dialog blocks until it closes, so the user's part is queued first and
  // runs inside the dialog's own event loop.
  QTimer::singleShot(0, [] {
    auto* form = qobject_cast<TfrmProjectUnits*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "Reproject Coordinate System");
    EXPECT_EQ(form->Header->text(), "Reproject Project Coordinates");
    EXPECT_TRUE(form->Units->rbLCS->isChecked());
    form->Units->cbVertical_Units->setCurrentIndex(0);  // feet
    // Item 1 exists only once the vertical units are feet, so the vertical box has to be changed
    // first.
    form->Units->cbOuputUnits->setCurrentIndex(1);
    form->Buttons->button(QDialogButtonBox::Ok)->click();
  });
  ASSERT_TRUE(Show_Project_Units_Dialog(request));
  // Vertical units and output units changed while the input coordinate type stayed in metres, so
  // the three fields are returned independently.
  EXPECT_EQ(request.Z_Units, Linear_Feet);
  EXPECT_EQ(request.Coord_Type, XY_LCS_Meters);
  EXPECT_EQ(request.Out_XY_Units, XY_LCS_Feet);
  ASSERT_EQ(face.shown.size(), 1u);
  EXPECT_NE(face.shown[0].find("convert the data in the database."), std::string::npos);

  // Cancel leaves the request alone.
  QTimer::singleShot(0, [] {
    auto* form = qobject_cast<TfrmProjectUnits*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    form->Buttons->button(QDialogButtonBox::Cancel)->click();
  });
  EXPECT_FALSE(Show_Project_Units_Dialog(request));
  // The face is a local object, so the pointer to it must be withdrawn before the test returns.
  Set_Project_Units_Dialog({});
  Set_Html_Message_Face(nullptr);
}

}  // namespace
