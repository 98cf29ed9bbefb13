// The rectangle, background-image and 3D-points frames as the master option
// form hosts them: what they show of the store, what OK stores and which
// script lines they write.

#include <QGroupBox>
#include <QLabel>

#include "commands/menu_node.h"
#include "commands/menu_tree.h"
#include "commands/special_menu_node.h"
#include "options/ui/file_open_edit.h"
#include "options/ui/image_frames.h"
#include "options/ui/master_form.h"
#include "options/ui/option_controls.h"
#include "options/ui/option_settings_fixture.h"
#include "options/ui/points_3d_frame.h"

namespace {

// Fixture for tests that fill the settings store, open the master form on a named option set and
// compare the frame, the store after OK and the script lines. The store and the project folder
// come from the base class; the helpers here keep no state.
class ImageFramesTest : public ov_test::OptionSettingsTest {
 protected:
  // Splits each script line at white space, drops the first word and joins the next two, so a
  // define line for X_MIN of RECTANGLE_DIMENSIONS becomes "RECTANGLE_DIMENSIONS X_MIN". The value
  // is left out: comparing these keys checks which settings are listed and in what order, not what
  // they hold.
  static std::vector<std::string> keys_of(const std::vector<std::string>& lines) {
    std::vector<std::string> keys;
    for (const std::string& line : lines) {
      std::istringstream words(line);
      std::string define, section, key;
      words >> define >> section >> key;
      keys.push_back(section + " " + key);
    }
    return keys;
  }
  // Presses near the left end of the sheet's tab. Tab_Point supplies only the height of the right
  // tab; the x of 5 is passed directly. Going through the press makes the control change page as
  // it does for a user.
  static void press_tab(TPageControl* control, TTabSheet* sheet) {
    control->Press_At(5, control->Tab_Point(sheet, 5).y());
  }
};

// The x limits start reversed (10 above 5) and the y limits equal (0 and 0), so both forms of the
// warning appear at once.
TEST_F(ImageFramesTest, the_rectangle_warns_about_limits_that_form_no_rectangle_and_stores_them_anyway) {
  SetVarFloat("RECTANGLE_DIMENSIONS", "X_MIN", 10);
  SetVarFloat("RECTANGLE_DIMENSIONS", "X_MAX", 5);
  SetVarFloat("RECTANGLE_DIMENSIONS", "Y_MIN", 0);
  SetVarFloat("RECTANGLE_DIMENSIONS", "Y_MAX", 0);
  TMaster_Form form(nullptr);
  form.Initialize("RECTANGLE_DIMENSIONS");
  ASSERT_NE(form.Rectangle_Frame, nullptr);
  EXPECT_EQ(form.windowTitle(), "Dimensions");
  TRectangle_Frame& frame = *form.Rectangle_Frame;
  EXPECT_FALSE(frame.Error_Panel->isHidden());
  // The text is compared with its spaces: each complaint brings one before and one after, which
  // gives two spaces between neighbours and one at the end.
  EXPECT_EQ(frame.Error_Panel->text().toStdString(), " Warning:  Xmin > Xmax  Ymin = Ymax ");
  // Typing a larger maximum leaves only the y warning; fixing that hides it.
  frame.X_Maximum->setText("20");
  EXPECT_EQ(frame.Error_Panel->text().toStdString(), " Warning:  Ymin = Ymax ");
  frame.Y_Maximum->setText("7.5");
  EXPECT_TRUE(frame.Error_Panel->isHidden());
  // 30 against the maximum of 20 brings the x warning back, so the form is accepted while the
  // warning shows. OK must still store 30 and 20 as typed.
  frame.X_Minimum->setText("30");
  EXPECT_EQ(frame.Error_Panel->text().toStdString(), " Warning:  Xmin > Xmax ");
  form.accept();
  EXPECT_DOUBLE_EQ(GetVarFloat("RECTANGLE_DIMENSIONS", "X_MIN", 0), 30);
  EXPECT_DOUBLE_EQ(GetVarFloat("RECTANGLE_DIMENSIONS", "X_MAX", 0), 20);
  EXPECT_DOUBLE_EQ(GetVarFloat("RECTANGLE_DIMENSIONS", "Y_MAX", 0), 7.5);

  // None of the four limits depends on another setting, so the short and the full listing must be
  // the same.
  for (const bool all : {false, true}) {
    std::vector<std::string> lines;
    ASSERT_TRUE(Master_Options_OCL_Commands("RECTANGLE_DIMENSIONS", lines, all));
    ASSERT_EQ(lines.size(), 4u);
    // With an empty value Define_Line gives the fixed front part of the line, and only its first
    // 50 characters are compared. The number is then taken from behind the last space and compared
    // as a number, so its formatting does not matter.
    EXPECT_EQ(lines[0].substr(0, 50), Define_Line("RECTANGLE_DIMENSIONS", "X_MIN", "").substr(0, 50));
    EXPECT_DOUBLE_EQ(std::stod(lines[0].substr(lines[0].rfind(' ') + 1)), 30);
    EXPECT_EQ(keys_of(lines)[3], "RECTANGLE_DIMENSIONS Y_MAX");
  }
}

TEST_F(ImageFramesTest, the_background_image_frame_round_trips_its_placement_and_lists_what_the_method_needs) {
  ov_test::write_file(project / "Photo.png", "not read here");
  // A world file has six lines: pixel width, two rotation terms, pixel height (negative, as rows
  // run downwards) and the x and y of the top left pixel's centre.
  ov_test::write_file(project / "Photo.pgw", "1\n0\n0\n-1\n0\n0\n");
  SetVarString("BACKGROUND", "FILE_NAME", "Photo.png");
  // The method number selects the page: 2 opens the world file sheet and 3 the rectangle. The
  // frame keeps the same number in Image_Dimensions.
  SetVarInt("IMAGE_LOCATION", "METHOD", 2);
  // The box shows the opposite of the setting: AUTOMATIC false appears as Manually_Specify
  // checked, and unchecking it below stores true.
  SetVarBool("IMAGE_LOCATION", "AUTOMATIC", false);
  SetVarString("IMAGE_LOCATION", "WORLD_FILE", "Photo.pgw");
  {
    // The form lives in an inner block, so it is gone before the store is read back.
    TMaster_Form form(nullptr);
    form.Initialize("BACKGROUND_IMAGE");
    ASSERT_NE(form.Background_Image_Frame, nullptr);
    EXPECT_EQ(form.Help_Topic, 1035);
    TBackground_Image_Frame& frame = *form.Background_Image_Frame;
    EXPECT_FALSE(frame.Image_Group->isHidden());
    EXPECT_EQ(frame.Image_File_Name->FileName().toStdString(), (project / "Photo.png").string());
    EXPECT_EQ(frame.Image_Dimensions, 2);
    EXPECT_EQ(frame.PC1->ActivePage(), frame.World_File_Sheet);
    EXPECT_TRUE(frame.Manually_Specify->isChecked());
    EXPECT_EQ(frame.World_File_Name->FileName().toStdString(), (project / "Photo.pgw").string());
    // The default extension stays .tfw even though the file shown ends in .pgw.
    EXPECT_EQ(frame.World_File_Name->DefaultExt.toStdString(), ".tfw");

    std::vector<std::string> lines;
    // The form can write its lines before OK. Method 2 adds AUTOMATIC and the world file but none
    // of the rectangle limits.
    form.Save_OCL(lines, false);
    EXPECT_EQ(keys_of(lines), (std::vector<std::string>{"BACKGROUND FILE_NAME", "IMAGE_LOCATION METHOD",
                                                        "IMAGE_LOCATION AUTOMATIC", "IMAGE_LOCATION WORLD_FILE"}));
    // The rectangle tab chosen and typed in; OK stores it all.
    press_tab(frame.PC1, frame.Manual_Sheet);
    EXPECT_EQ(frame.Image_Dimensions, 3);
    frame.Manually_Specify->setChecked(false);
    // The nested rectangle frame works on the same RECTANGLE_DIMENSIONS section as the separate
    // Dimensions form, so this edit must arrive there.
    frame.Rectangle_Frame->X_Maximum->setText("250");
    form.accept();
  }
  EXPECT_EQ(GetVarInt("IMAGE_LOCATION", "METHOD", 0), 3);
  EXPECT_TRUE(GetVarBool("IMAGE_LOCATION", "AUTOMATIC", false));
  EXPECT_DOUBLE_EQ(GetVarFloat("RECTANGLE_DIMENSIONS", "X_MAX", 0), 250);
  EXPECT_EQ(GetVarString("BACKGROUND", "FILE_NAME", ""), "Photo.png") << "a project file by its bare name";

  std::vector<std::string> lines;
  // Here the lines are made from the store, without a form built by the test. Method 3 replaces
  // AUTOMATIC and the world file with the four limits, although OK has stored AUTOMATIC as well.
  Master_Options_OCL_Commands("BACKGROUND_IMAGE", lines, false);
  EXPECT_EQ(keys_of(lines),
            (std::vector<std::string>{"BACKGROUND FILE_NAME", "IMAGE_LOCATION METHOD", "RECTANGLE_DIMENSIONS X_MIN",
                                      "RECTANGLE_DIMENSIONS X_MAX", "RECTANGLE_DIMENSIONS Y_MIN",
                                      "RECTANGLE_DIMENSIONS Y_MAX"}));
  lines.clear();
  Master_Options_OCL_Commands("BACKGROUND_IMAGE", lines, true);
  // The full listing ignores the method: file name, method, AUTOMATIC, world file and four limits
  // make 8.
  EXPECT_EQ(lines.size(), 8u);
  // On the output dimensions only the method is listed.
  SetVarInt("IMAGE_LOCATION", "METHOD", 1);
  lines.clear();
  Master_Options_OCL_Commands("BACKGROUND_IMAGE", lines, false);
  EXPECT_EQ(keys_of(lines), (std::vector<std::string>{"BACKGROUND FILE_NAME", "IMAGE_LOCATION METHOD"}));
}

TEST_F(ImageFramesTest, without_the_input_file_the_picture_is_neither_shown_nor_stored_nor_listed) {
  ov_test::write_file(project / "Photo.png", "x");
  SetVarString("BACKGROUND", "FILE_NAME", "Photo.png");
  SetVarInt("IMAGE_LOCATION", "METHOD", 1);
  TMaster_Form form(nullptr);
  form.Initialize("BACKGROUND_IMAGE_SANS_INPUT_FILE");
  ASSERT_NE(form.Background_Image_Frame, nullptr);
  EXPECT_TRUE(form.Background_Image_Frame->Image_Group->isHidden());
  // A name put into the hidden edit must have no effect: neither the full listing nor OK may pick
  // it up, and the store keeps Photo.png.
  form.Background_Image_Frame->Image_File_Name->SetFileName("Other.png");
  std::vector<std::string> lines;
  form.Save_OCL(lines, true);
  for (const std::string& key : keys_of(lines)) EXPECT_NE(key, "BACKGROUND FILE_NAME");
  form.accept();
  EXPECT_EQ(GetVarString("BACKGROUND", "FILE_NAME", ""), "Photo.png");
}

// The grid name belongs to the SOLID_SMOOTH section and is only displayed here. Changing it in the
// frame must leave that section alone, and even the full listing stays empty.
TEST_F(ImageFramesTest, the_3d_points_frame_shows_the_smoothing_surface_grid_and_stores_nothing) {
  ov_test::write_file(project / "Top.OvGrd", "<OVGRD/>");
  SetVarString("SOLID_SMOOTH", "SURFACE_GRID", "Top.OvGrd");
  TMaster_Form form(nullptr);
  form.Initialize("3D_POINTS");
  ASSERT_NE(form.Points_3D_Frame, nullptr);
  EXPECT_EQ(form.windowTitle(), "3D-Points");
  EXPECT_EQ(form.Points_3D_Frame->Surface_Grid->FileName().toStdString(), (project / "Top.OvGrd").string());
  form.Points_3D_Frame->Surface_Grid->SetFileName("Elsewhere.OvGrd");
  form.accept();
  EXPECT_EQ(GetVarString("SOLID_SMOOTH", "SURFACE_GRID", ""), "Top.OvGrd");
  std::vector<std::string> lines;
  form.Save_OCL(lines, true);
  EXPECT_TRUE(lines.empty());
}

// The rescale and raster-import menus reach the frames through their
// MASTER_FORM nodes; what the form then stores is what their engines read.
TEST_F(ImageFramesTest, the_shipped_menus_open_the_rectangle_and_image_forms_from_their_nodes) {
  Install_Master_Form();
  struct {
    const char* menu;
    const char* caption;
  } const cases[] = {{"RESCALE_2D_G", "Dimensions"}, {"RASTER_TO_SC2D", "Background Image"}};
  for (const auto& c : cases) {
    TMenuTree tree;
    ASSERT_TRUE(tree.load_menu(c.menu, false)) << c.menu;
    TSpecialMenuNode* special = nullptr;
    // The search does not stop at the first hit, so the last special node of the menu is the one
    // used.
    for (TMenuNode* node : tree.Nodes())
      if (auto* found = dynamic_cast<TSpecialMenuNode*>(node)) special = found;
    ASSERT_NE(special, nullptr) << c.menu;
    // Reset for each menu; otherwise the 42 stored in the first pass would satisfy the check in
    // the second.
    SetVarFloat("RECTANGLE_DIMENSIONS", "Y_MAX", 1);
    // The handler has to be in place before EditValue, which opens the dialog and returns once it
    // is closed. Capturing the case by reference is fine because the handler runs within the same
    // pass of the loop.
    ov_test::On_Next_Modal([&c](QWidget* modal) {
      auto* form = qobject_cast<TMaster_Form*>(modal);
      ASSERT_NE(form, nullptr);
      EXPECT_EQ(form->windowTitle().toStdString(), c.caption);
      TRectangle_Frame* rectangle = form->Rectangle_Frame;
      // The Dimensions form holds the rectangle frame itself, while the image form has it inside
      // the background image frame.
      if (form->Background_Image_Frame) rectangle = form->Background_Image_Frame->Rectangle_Frame;
      ASSERT_NE(rectangle, nullptr);
      rectangle->Y_Maximum->setText("42");
      form->Ok_Button->click();
    });
    special->EditValue();
    EXPECT_DOUBLE_EQ(GetVarFloat("RECTANGLE_DIMENSIONS", "Y_MAX", 0), 42) << c.menu;
  }
  // The registration is made by name and not through the fixture, so the test ends by setting it
  // to null.
  Register_Special_Options_Form("MASTER_FORM", nullptr);
}

}  // namespace
