#include <QCheckBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "commands/ui/hosted_frames.h"
#include "modeling/extraction/spatial_filter.h"
#include "modeling/modeling_services.h"
#include "options/ui/option_controls.h"
#include "options/ui/option_settings_fixture.h"
#include "options/ui/option_frames_install.h"
#include "options/ui/rules_frame.h"
#include "options/ui/spatial_filter_form.h"

namespace {

// A project 1000 by 500 by 100 with one polygon table.
class TProjectServices : public IModeling_Services {
 public:
  TModeling_Project_Units Project_Units() override { return {}; }
  TModeling_Project_Dimensions Project_Dimensions() override {
    TModeling_Project_Dimensions d;
    d.X_Min = 0, d.X_Max = 1000, d.Y_Min = 0, d.Y_Max = 500, d.Z_Min = -100, d.Z_Max = 0;
    return d;
  }
  bool Fault_Table_Exists(const std::string&) override { return false; }
  std::vector<xy_line_type> Read_Fault_Table(const std::string&) override { return {}; }
  // This question and the report below are answered with true at once, so no test waits for a
  // user.
  bool Confirm_No_Points_In_Window() override { return true; }
  bool Show_Declustering_Report(const TDeclustering_Report&) override { return true; }
  // Any name other than "Two Points" gives the triangle over the north-west, north-east and
  // south-east corners.
  std::vector<xy_type> Read_Polygon_Table(const std::string& name) override {
    if (name == "Two Points") return {{0, 0}, {1000, 500}};
    return {{0, 500}, {1000, 500}, {1000, 0}};
  }
};

class SpatialFilterTest : public ov_test::OptionSettingsTest {
 protected:
  void SetUp() override {
    OptionSettingsTest::SetUp();
    // The services are handed over as a plain pointer to a member of the fixture. TearDown has to
    // take it back before the fixture is destroyed, or the pointer would dangle.
    Set_Modeling_Services(&services);
  }
  void TearDown() override {
    Set_Modeling_Services(nullptr);
    OptionSettingsTest::TearDown();
  }
  TProjectServices services;
};

TEST_F(SpatialFilterTest, planes_sit_at_their_fraction_of_the_project_box) {
  SetVarBool("SPATIAL_FILTER", "Z_FILTER", true);
  SetVarFloat("SPATIAL_FILTER", "Z_MIN", -100);  // the project's floor: the bottom face
  SetVarFloat("SPATIAL_FILTER", "Z_MAX", -50);   // half way up
  TSpatialFilterForm form(nullptr);
  const QColor floor_colour(128, 128, 0), middle_colour(128, 128, 64);
  // The z planes run along the front edge from (43, 274 - 150 f) to (193, 274 - 150 f).
  EXPECT_EQ(form.Picture.pixelColor(118, 274), floor_colour);
  EXPECT_EQ(form.Picture.pixelColor(118, 199), middle_colour);
  // Below the project's range the plane leaves the box.
  form.Z_Min->Set_Value(-110);
  form.update_form();
  // For -110, f is -0.1, so the plane lies 15 pixels lower, at 289.
  EXPECT_EQ(form.Picture.pixelColor(118, 274 + 15), floor_colour);
  EXPECT_NE(form.Picture.pixelColor(118, 274), floor_colour);
  // Unchecking the group hides the planes and disables the edits at once.
  form.Z_Filter->setChecked(false);
  // setChecked sends toggled but not clicked, so the signal of a real click is added by hand.
  emit form.Z_Filter->clicked(false);
  EXPECT_FALSE(form.Z_Min->isEnabled());
  EXPECT_NE(form.Picture.pixelColor(118, 199), middle_colour);
}

TEST_F(SpatialFilterTest, the_polygon_is_drawn_on_the_top_face_with_three_points_or_more) {
  SetVarBool("SPATIAL_FILTER", "POLYGON_FILTER", true);
  SetVarString("SPATIAL_FILTER", "POLYGON_TABLE", "Triangle");
  TSpatialFilterForm form(nullptr);
  // The project's north-west corner is the back face's upper left corner.
  EXPECT_EQ(form.Top_Face_Point(0, 500), QPointF(143, 24));
  // The south-east corner is the right end of the front edge at full height: x = 193 and y = 274 -
  // 150 = 124.
  EXPECT_EQ(form.Top_Face_Point(1000, 0), QPointF(193, 124));
  // The triangle's east side joins these two corners, so its middle must carry the outline's
  // colour.
  const QPointF middle = (form.Top_Face_Point(1000, 500) + form.Top_Face_Point(1000, 0)) / 2;
  EXPECT_EQ(form.Picture.pixelColor(middle.toPoint()), QColor(Qt::blue));
  SetVarString("SPATIAL_FILTER", "POLYGON_TABLE", "Two Points");
  TSpatialFilterForm two(nullptr);
  EXPECT_NE(two.Picture.pixelColor(middle.toPoint()), QColor(Qt::blue));
}

TEST_F(SpatialFilterTest, ok_stores_the_bounds_that_the_filter_then_applies_and_cancel_nothing) {
  ov_test::write_file(project / "Top.OvGrd", "<OVGRD/>");
  SetVarString("SPATIAL_FILTER", "UPPER_SURFACE_GRID", (project / "Top.OvGrd").string());
  SetVarBool("SPATIAL_FILTER", "X_FILTER", false);
  // The last field stays empty because this list is used for reading the variables, not for
  // storing them.
  const std::vector<ov_test::TStored> keys = {
      {"SPATIAL_FILTER", "X_FILTER", ov_test::TKind::Bool, ""}, {"SPATIAL_FILTER", "X_MIN", ov_test::TKind::Real, ""},
      {"SPATIAL_FILTER", "X_MAX", ov_test::TKind::Real, ""},
      {"SPATIAL_FILTER", "UPPER_SURFACE_GRID", ov_test::TKind::Text, ""}};
  const std::vector<std::string> before = ov_test::Stored_Texts(keys);
  {
    TSpatialFilterForm form(nullptr);
    EXPECT_EQ(form.Upper_Surface_Grid->text(), "Top.OvGrd");  // bare in the dialog
    form.X_Filter->setChecked(true);
    form.X_Min->setText("100");
    form.CancelButton->click();
  }
  EXPECT_EQ(ov_test::Stored_Texts(keys), before);

  TSpatialFilterForm form(nullptr);
  form.X_Filter->setChecked(true);
  form.X_Min->setText("100");
  form.X_Max->setText("400");
  form.Polygon_Filter->setChecked(false);
  form.OkButton->click();
  EXPECT_TRUE(GetVarBool("SPATIAL_FILTER", "X_FILTER", false));
  EXPECT_EQ(GetVarFloat("SPATIAL_FILTER", "X_MIN", 0), 100);
  // The dialog showed the bare name, yet OK stores the full path again.
  EXPECT_EQ(GetVarString("SPATIAL_FILTER", "UPPER_SURFACE_GRID", ""), (project / "Top.OvGrd").string());
  // The default "x" would come back if the variable were absent, so this shows that OK wrote it.
  EXPECT_EQ(GetVarString("SPATIAL_FILTER", "POLYGON_TABLE", "x"), "");  // "undefined" is no table

  // The rules frame switches the filter on; the extraction's filter then
  // drops the points outside the range.
  SetVarBool("SPATIAL_FILTER", "UPPER_SURFACE_FILTER", false);
  TRules_Frame rules(nullptr);
  rules.Initialize(true, true, true);
  EXPECT_EQ(rules.X_Filter->toolTip(), "Minimum = 100.0 Maximum = 400.0");
  rules.Spatial_Filtering->setChecked(true);
  emit rules.Spatial_Filtering->clicked(true);
  EXPECT_TRUE(GetVarBool("SPATIAL_FILTER", "ACTIVE", false));
  // Built after ACTIVE and the bounds are stored. True means dropped: 250 lies within 100 to 400
  // and stays, while 50 and 401 fall outside.
  TSpatial_Filter filter;
  EXPECT_FALSE(filter.Is_Spatially_Filtered(250, 10, -5));
  EXPECT_TRUE(filter.Is_Spatially_Filtered(50, 10, -5));
  EXPECT_TRUE(filter.Is_Spatially_Filtered(401, 10, -5));
}

TEST_F(SpatialFilterTest, the_rules_frame_stores_each_change_and_writes_the_visible_groups) {
  SetVarBool("STRAT_PREF", "INFER_PARTIAL_CONTACTS", true);
  SetVarBool("STRAT_PREF", "INFER_MISSING_CONTACTS", true);
  SetVarBool("TIME", "FILTER", true);
  SetVarBool("TIME", "EXACT_DATE", false);
  SetVarFloat("TIME", "MIN_DATE", 44197);  // 1 January 2021
  // Whole days count the date and the fraction the time: 364 days after the start is 31 December
  // 2021, and .5 is noon.
  SetVarFloat("TIME", "MAX_DATE", 44561.5);
  SetVarBool("TIME", "INCLUDE_TIME", true);
  SetVarBool("STRAT_PREF", "PINCHOUT", false);
  SetVarString("SPATIAL_FILTER", "UPPER_SURFACE_GRID", "");
  TRules_Frame frame(nullptr);
  // The arguments switch on the contact rules, the date group and the spatial group, in that
  // order; the spatial group is left out here.
  frame.Initialize(true, true, false);
  EXPECT_EQ(frame.Start_Time->date(), QDate(2021, 1, 1));
  EXPECT_EQ(frame.End_Time->time(), QTime(12, 0));
  EXPECT_TRUE(frame.Start_Panel->isEnabled());
  EXPECT_FALSE(frame.Exact_Time->isEnabled());
  EXPECT_EQ(frame.Upper_Surface_Filter->toolTip(), "Undefined");

  // Without include-all, switches stored as false, such as EXACT_DATE and PINCHOUT, get no line.
  std::vector<std::string> keys = ov_test::Define_Keys(frame.OCL_Commands(false));
  EXPECT_EQ(keys, (std::vector<std::string>{"STRAT_PREF INFER_PARTIAL_CONTACTS", "STRAT_PREF INFER_MISSING_CONTACTS",
                                            "TIME FILTER", "TIME MIN_DATE", "TIME MAX_DATE",
                                            "TIME INCLUDE_TIME"}));
  EXPECT_EQ(ov_test::Define_Keys(frame.OCL_Commands(true)).size(), 10u);  // no spatial lines: hidden

  // Unchecking "Infer Partial Units" disables and drops the missing contacts.
  frame.Infer_Partial_Contacts->click();
  EXPECT_FALSE(GetVarBool("STRAT_PREF", "INFER_PARTIAL_CONTACTS", true));
  EXPECT_FALSE(frame.Infer_Missing_Contacts->isEnabled());
  keys = ov_test::Define_Keys(frame.OCL_Commands(false));
  EXPECT_EQ(std::count(keys.begin(), keys.end(), "STRAT_PREF INFER_MISSING_CONTACTS"), 0);

  // A date picked is stored at once as a day number.
  frame.Exact_Button->click();
  frame.Exact_Time->setDateTime(QDateTime(QDate(2020, 3, 1), QTime(6, 0)));
  EXPECT_TRUE(GetVarBool("TIME", "EXACT_DATE", false));
  // 1 March 2020 is day 43891, and six in the morning is a quarter of a day.
  EXPECT_DOUBLE_EQ(GetVarFloat("TIME", "TARGET_DATE", 0), 43891.25);

  // Only the date attribute: only TIME lines.
  frame.Initialize(false, true, false);
  for (const std::string& key : ov_test::Define_Keys(frame.OCL_Commands(true))) EXPECT_EQ(key.substr(0, 5), "TIME ");

  // Installed, the options form gets this frame.
  Install_Option_Frames();
  // Stops the test before an empty factory would be called.
  ASSERT_TRUE(Options_Form_Frames().Create_Rules_Frame);
  QWidget page;
  IRulesFrame* made = Options_Form_Frames().Create_Rules_Frame(&page);
  EXPECT_NE(dynamic_cast<TRules_Frame*>(made), nullptr);
}

}  // namespace
