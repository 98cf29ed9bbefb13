/*
 * Checks the solid smoothing options at three levels: the file edits that pick its grids, the
 * frame that turns SOLID_SMOOTH variables into controls and back, and the master form that hosts
 * the frame. A test stores variables and writes files first, then builds the widget, because the
 * set-up and Initialize calls read them at that moment. It then acts on the controls and reads the
 * variables or the generated script lines back. One table of settings is shared by the frame and
 * form tests, which store it, blank it or compare it as a whole.
 */
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QSpinBox>
#include <filesystem>

#include "options/ui/file_open_edit.h"
#include "options/ui/master_form.h"
#include "options/ui/option_controls.h"
#include "options/ui/option_settings_fixture.h"
#include "options/ui/solid_smoothing_frame.h"

namespace {

using ov_test::TKind;
using ov_test::TStored;

class SolidSmoothingTest : public ov_test::OptionSettingsTest {
 protected:
  // Gives the full path that an edit shows for a bare name stored in a variable.
  std::string in_project(const std::string& name) { return (project / name).string(); }
};

// The whole text is the key to the .OvGrd extension. As filters are compared exactly, rewording
// either half here would leave an edit without a default extension.
const char* const grid_filter = "Grid Models (*.OvGrd)|*.OvGrd|Orvane 15 Grid (*.grd)|*.grd";

TEST_F(SolidSmoothingTest, file_edits_take_their_extension_title_and_filter_from_the_frame) {
  struct TCase {
    const char* filter;
    const char* extension;
  };
  // Its expected extension is .png although *.bmp stands first, so the extension is not simply the
  // first pattern of the filter.
  const char* raster =
      "All Raster Images|*.bmp;*.jpg;*.jpeg;*.tif;*.tiff;*.png|Bitmap (*.bmp)|*.bmp|JPEG (*.jpeg,*.jpg)|*.jpeg;*.jpg|"
      "PNG (*.png)|*.png|Targa (*.tga)|*.tga|Tiff (*.tiff,*.tif)|*.tiff;*.tif|All Files (*.*)|*.*";
  const TCase cases[] = {
      {"Faults (*.OvFlt)|*.OvFlt", ".OvFlt"},
      {grid_filter, ".OvGrd"},
      {raster, ".png"},
      {"XML Files (*.xml)|*.xml", ".xml"},
      {"Text Files (*.txt)|*.txt", ".txt"},
      // Compared exactly: another spelling or filter has none.
      {"Text files (*.txt)|*.txt", ""},
      {"Datasheet Files (*.ovDat)|*.ovdat", ""},
  };
  for (const TCase& test : cases) {
    TFileOpenEdit edit(nullptr);
    // With no file name given, the dialog starts in the project folder. The first argument ends up
    // inside the title, and the all-files pair is appended to the filter even where no extension
    // is found.
    Setup_File_Open_Edit(QStringLiteral("Surface Grid"), &edit, "", QString::fromLatin1(test.filter));
    EXPECT_EQ(edit.DefaultExt.toStdString(), test.extension) << test.filter;
    EXPECT_EQ(edit.Filter, QString::fromLatin1(test.filter) + "|All Files (*.*)|*.*");
    EXPECT_EQ(edit.Title, "Select Existing Surface Grid ...");
    EXPECT_EQ(edit.InitialDir.toStdString(), project.string());
  }
  // The raster filter ends with the all-files pair already and gets it twice.
  TFileOpenEdit edit(nullptr);
  Setup_File_Open_Edit(QStringLiteral("Image"), &edit, "", QString::fromLatin1(raster));
  EXPECT_TRUE(edit.Filter.endsWith("|All Files (*.*)|*.*|All Files (*.*)|*.*"));
}

TEST_F(SolidSmoothingTest, file_edits_show_existing_files_only_and_mark_those_outside_the_project_folder) {
  std::filesystem::create_directories(project / "Grids");
  const auto elsewhere = environment.root() / "Elsewhere";
  std::filesystem::create_directories(elsewhere);
  // The files must be on disk before any edit is set up, since the set-up decides by their
  // existence whether to show a name or only hint at it.
  for (const auto& file : {project / "Top.OvGrd", project / "Grids" / "Deep.OvGrd", elsewhere / "Far.OvGrd"})
    ov_test::write_file(file, "<OVGRD/>");

  // A bare stored name lies in the project folder: shown in full, normal colours.
  SetVarString("SOLID_SMOOTH", "SURFACE_GRID", "Top.OvGrd");
  TFileOpenEdit top(nullptr);
  Setup_File_Open_Edit_From_Var("Surface Grid", &top, "SOLID_SMOOTH", grid_filter, "SURFACE_GRID");
  EXPECT_EQ(top.FileName().toStdString(), in_project("Top.OvGrd"));
  EXPECT_EQ(top.toolTip(), top.FileName());
  EXPECT_FALSE(File_Edit_Marked_Outside(&top));

  // A sub-folder of the project is marked as any other folder is.
  for (const auto& file : {project / "Grids" / "Deep.OvGrd", elsewhere / "Far.OvGrd"}) {
    TFileOpenEdit edit(nullptr);
    // Here the full path is passed in directly; no variable is involved.
    Setup_File_Open_Edit("Surface Grid", &edit, file.string(), grid_filter);
    EXPECT_EQ(edit.FileName().toStdString(), file.string());
    EXPECT_TRUE(File_Edit_Marked_Outside(&edit)) << file;
  }

  // A file that is gone shows an empty edit (its name as a hint) and leaves
  // the variable alone; the name is still what the edit gives back, so that
  // OK on a form does not wipe the setting while the file is away.
  SetVarString("SOLID_SMOOTH", "SURFACE_GRID", "Gone.OvGrd");
  TFileOpenEdit gone(nullptr);
  Setup_File_Open_Edit_From_Var("Surface Grid", &gone, "SOLID_SMOOTH", grid_filter, "SURFACE_GRID");
  EXPECT_TRUE(gone.Edit->text().isEmpty());
  EXPECT_EQ(gone.Edit->placeholderText().toStdString(), in_project("Gone.OvGrd"));
  EXPECT_EQ(gone.FileName().toStdString(), in_project("Gone.OvGrd"));
  EXPECT_EQ(GetVarString("SOLID_SMOOTH", "SURFACE_GRID", ""), "Gone.OvGrd");
  // Once the user types, what is shown is the name, an emptied edit too.
  gone.Edit->setText(QStringLiteral("x"));
  // QLineEdit sends textEdited for typing only, not for setText or clear, so it is emitted by
  // hand. From then on the edit counts as changed by the user, and the clear that follows yields
  // an empty name instead of the remembered one.
  emit gone.Edit->textEdited(QStringLiteral("x"));
  gone.Edit->clear();
  EXPECT_TRUE(gone.FileName().isEmpty());
  EXPECT_TRUE(gone.Edit->placeholderText().isEmpty());

  // Typing a project file and leaving the edit takes the mark away again.
  TFileOpenEdit typed(nullptr);
  Setup_File_Open_Edit("Surface Grid", &typed, (elsewhere / "Far.OvGrd").string(), grid_filter);
  typed.Edit->setText(QString::fromStdString(in_project("Top.OvGrd")));
  // setText does not send editingFinished either. The mark is worked out again on that signal, so
  // without it the edit would keep the mark it got from Far.OvGrd.
  emit typed.Edit->editingFinished();
  EXPECT_FALSE(File_Edit_Marked_Outside(&typed));
}

// The two grid names are kept out of this table because saving turns a bare name into a full path,
// so the text read back could differ from the text stored. SMOOTH_ALL is 0 and METHOD is 2, which
// decides the tab, group and script lines expected below.
const std::vector<TStored> smoothing_settings = {
    {"SOLID_SMOOTH", "ITERATIONS", TKind::Int, "7"},
    {"SOLID_SMOOTH", "REPLACE_NULLS", TKind::Bool, "1"},
    {"SOLID_SMOOTH", "WARP", TKind::Bool, "1"},
    {"SOLID_SMOOTH", "AUTOMATIC_DIMENSIONS", TKind::Bool, "1"},
    {"SOLID_SMOOTH", "RADIUS", TKind::Real, "12.25"},
    {"SOLID_SMOOTH", "HEIGHT", TKind::Real, "3.5"},
    {"SOLID_SMOOTH", "METHOD", TKind::Int, "2"},
    {"SOLID_SMOOTH", "HIGH_VALUE_BIAS", TKind::Bool, "1"},
    {"SOLID_SMOOTH", "SMOOTH_ALL", TKind::Bool, "0"},
    {"SOLID_SMOOTH", "SMOOTH_MIN", TKind::Real, "-4.5"},
    {"SOLID_SMOOTH", "SMOOTH_MAX", TKind::Real, "99"},
};

TEST_F(SolidSmoothingTest, the_frame_loads_and_saves_every_setting) {
  const auto elsewhere = environment.root() / "Elsewhere";
  std::filesystem::create_directories(elsewhere);
  ov_test::write_file(elsewhere / "Warp.OvGrd", "<OVGRD/>");
  ov_test::write_file(project / "Surface.OvGrd", "<OVGRD/>");
  for (const TStored& setting : smoothing_settings) ov_test::Store(setting);
  SetVarString("SOLID_SMOOTH", "WARPING_GRID", (elsewhere / "Warp.OvGrd").string());
  SetVarString("SOLID_SMOOTH", "SURFACE_GRID", "Surface.OvGrd");

  TSolid_Smoothing_Frame frame(nullptr);
  frame.Initialize();
  EXPECT_EQ(frame.Iterations->value(), 7);
  EXPECT_TRUE(frame.Automatic->isChecked());
  EXPECT_FALSE(frame.Manual->isChecked());
  // Automatic dimensions are on in the table, so the panel with the radius and height is disabled,
  // yet the radius is still loaded.
  EXPECT_FALSE(frame.Dimensions_Panel->isEnabled());
  EXPECT_EQ(frame.Radius->Value(), 12.25);
  // METHOD 2 is classification and 1 is averaging; the tab images act as radio buttons, with one
  // on and the other off.
  EXPECT_EQ(frame.Classification_Sheet->ImageIndex(), Radio_Tab_On_Image);
  EXPECT_EQ(frame.Averaging_Sheet->ImageIndex(), Radio_Tab_Off_Image);
  EXPECT_TRUE(frame.Highest_G->isChecked());
  // The group shows the opposite of SMOOTH_ALL: stored 0 means checked, so the range from -4.5 to
  // 99 applies.
  EXPECT_TRUE(frame.Range_Group->isChecked());
  EXPECT_TRUE(File_Edit_Marked_Outside(frame.Warp_Grid));
  EXPECT_FALSE(File_Edit_Marked_Outside(frame.Surface_Grid));

  // Blanking the variables first means that a value read back below was written by Save and is not
  // left over from the set-up.
  for (const TStored& setting : smoothing_settings) SetVarString(setting.section, setting.key, "");
  frame.Save();
  for (const TStored& setting : smoothing_settings)
    EXPECT_EQ(ov_test::Read_Back(setting), ov_test::Expected(setting)) << setting.key;
  // The grids as the edits show them: full paths.
  EXPECT_EQ(GetVarString("SOLID_SMOOTH", "WARPING_GRID", ""), (elsewhere / "Warp.OvGrd").string());
  EXPECT_EQ(GetVarString("SOLID_SMOOTH", "SURFACE_GRID", ""), in_project("Surface.OvGrd"));

  // A grid whose file went away keeps its name through OK.
  std::filesystem::remove(elsewhere / "Warp.OvGrd");
  // A second frame is needed, since the first one loaded the grid while its file still existed.
  TSolid_Smoothing_Frame away(nullptr);
  away.Initialize();
  EXPECT_TRUE(away.Warp_Grid->Edit->text().isEmpty());
  away.Save();
  EXPECT_EQ(GetVarString("SOLID_SMOOTH", "WARPING_GRID", ""), (elsewhere / "Warp.OvGrd").string());

  // Manual enables the radius and height; a press on the averaging tab's
  // image chooses it.
  frame.show();
  frame.Manual->click();
  EXPECT_TRUE(frame.Dimensions_Panel->isEnabled());
  ov_test::Press_Tab(frame.Method_Control, frame.Averaging_Sheet, 10);
  // The press changes the frame's own choice from 2 to 1; the variable is checked after Save.
  EXPECT_EQ(frame.Filter_Method, 1);
  frame.Save();
  EXPECT_EQ(GetVarInt("SOLID_SMOOTH", "METHOD", 0), 1);
  // The default passed is the opposite of the expected value, so a variable that is absent would
  // fail the check as well.
  EXPECT_FALSE(GetVarBool("SOLID_SMOOTH", "AUTOMATIC_DIMENSIONS", true));
}

TEST_F(SolidSmoothingTest, script_lines_follow_the_switches_whatever_include_all_says) {
  const auto elsewhere = environment.root() / "Elsewhere";
  std::filesystem::create_directories(elsewhere);
  ov_test::write_file(elsewhere / "Warp.OvGrd", "<OVGRD/>");
  for (const TStored& setting : smoothing_settings) ov_test::Store(setting);
  // These two overrides must follow the loop above, which stores WARP as 1 and METHOD as 2.
  SetVarBool("SOLID_SMOOTH", "WARP", false);
  SetVarInt("SOLID_SMOOTH", "METHOD", 1);
  for (bool include_all : {false, true}) {
    TSolid_Smoothing_Frame frame(nullptr);
    frame.Initialize();
    std::vector<std::string> lines;
    frame.Save_OCL(lines, include_all);
    // Ten of the table's eleven keys: the bias goes with classification and is left out under
    // averaging. With warping off there are no grid lines. The radius and height are written even
    // though the dimensions are automatic.
    const std::vector<std::string> expected = {
        "SOLID_SMOOTH ITERATIONS", "SOLID_SMOOTH REPLACE_NULLS", "SOLID_SMOOTH WARP",
        "SOLID_SMOOTH AUTOMATIC_DIMENSIONS", "SOLID_SMOOTH RADIUS", "SOLID_SMOOTH HEIGHT",
        "SOLID_SMOOTH METHOD", "SOLID_SMOOTH SMOOTH_ALL", "SOLID_SMOOTH SMOOTH_MIN", "SOLID_SMOOTH SMOOTH_MAX"};
    EXPECT_EQ(ov_test::Define_Keys(lines), expected) << include_all;
    // The spacing is part of the check: section and key are padded so that values line up.
    EXPECT_EQ(lines[0], "DEFINE: SOLID_SMOOTH     ITERATIONS                 7");
  }
  // Warping on, classification: the grids and the bias come in; the whole
  // range smoothed leaves out its bounds.
  SetVarBool("SOLID_SMOOTH", "WARP", true);
  SetVarString("SOLID_SMOOTH", "WARPING_GRID", (elsewhere / "Warp.OvGrd").string());
  SetVarInt("SOLID_SMOOTH", "METHOD", 2);
  SetVarBool("SOLID_SMOOTH", "SMOOTH_ALL", true);
  TSolid_Smoothing_Frame frame(nullptr);
  frame.Initialize();
  std::vector<std::string> lines;
  frame.Save_OCL(lines, false);
  const std::vector<std::string> expected = {
      "SOLID_SMOOTH ITERATIONS", "SOLID_SMOOTH REPLACE_NULLS", "SOLID_SMOOTH WARP",
      "SOLID_SMOOTH AUTOMATIC_DIMENSIONS", "SOLID_SMOOTH RADIUS", "SOLID_SMOOTH HEIGHT",
      "SOLID_SMOOTH WARPING_GRID", "SOLID_SMOOTH SURFACE_GRID", "SOLID_SMOOTH METHOD",
      "SOLID_SMOOTH HIGH_VALUE_BIAS", "SOLID_SMOOTH SMOOTH_ALL"};
  EXPECT_EQ(ov_test::Define_Keys(lines), expected);
  // Six lines come before the grids whatever the switches say, which puts the warping grid at
  // index 6.
  EXPECT_EQ(lines[6], "DEFINE: SOLID_SMOOTH     WARPING_GRID               " + (elsewhere / "Warp.OvGrd").string());
}

TEST_F(SolidSmoothingTest, the_master_form_hosts_the_frame_and_cancel_stores_nothing) {
  for (const TStored& setting : smoothing_settings) ov_test::Store(setting);
  std::vector<std::string> lines;
  // The form goes by SOLID_SMOOTHING, while its variables live in the section SOLID_SMOOTH.
  EXPECT_TRUE(Master_Options_OCL_Commands("SOLID_SMOOTHING", lines, false));
  // An assertion that stops the test, because front() on an empty vector is undefined.
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(ov_test::Define_Keys(lines).front(), "SOLID_SMOOTH ITERATIONS");

  const std::vector<std::string> before = ov_test::Stored_Texts(smoothing_settings);
  {
    // The inner scope destroys the cancelled form before the comparison, so anything stored while
    // it closes would show up too.
    TMaster_Form form(nullptr);
    form.Initialize("SOLID_SMOOTHING");
    ASSERT_NE(form.Solid_Smoothing_Frame, nullptr);
    EXPECT_EQ(form.windowTitle(), "Block Model Smoothing");
    form.Solid_Smoothing_Frame->Iterations->setValue(3);
    form.Cancel_Button->click();
  }
  EXPECT_EQ(ov_test::Stored_Texts(smoothing_settings), before);
  TMaster_Form form(nullptr);
  form.Initialize("SOLID_SMOOTHING");
  form.Solid_Smoothing_Frame->Iterations->setValue(3);
  // The same change from 7 to 3 as in the cancelled form, now kept by OK.
  form.Ok_Button->click();
  EXPECT_EQ(GetVarInt("SOLID_SMOOTH", "ITERATIONS", 0), 3);
}

}  // namespace
