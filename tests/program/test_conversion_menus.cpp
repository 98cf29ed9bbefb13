// The conversion commands of the running program as a user starts them from
// the Utilities menus: a 2D map converted into another coordinate system
// through its dialog; a DXF drawing imported as a 2D plot; planes of the
// datasheet turned about an axis; a colour read and written in its notations
// by the colour converter.

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "commands/ui/super_menu_form.h"
#include "core/program_variables.h"
#include "database/dm.h"
#include "database/global_obj.h"
#include "datasheet/super_grid.h"
#include "datasheet_tools/ui/super_grid_frame.h"
#include "import_export/conversions/ui/color_converter_form.h"
#include "import_export/conversions/ui/coord_con_2d.h"
#include "plot2d/g_object.h"
#include "shell/main_menus.h"
#include "plot2d/sc_base.h"
#include "plot2d/sc_header7.h"
#include "plot2d/ui/coordinate_system_dialog.h"
#include "Scenaro/ui/sc2d_frame.h"
#include "program/program_harness.h"
#include "support/test_environment.h"
#include "shell/ui/main_window.h"

namespace fs = std::filesystem;

namespace ov_program {
namespace {

// Starts commands from the menus of an open main window and checks what they leave behind: a plot
// file, a plot in a viewer tab, cells of the datasheet or the fields of a dialog. Settings go in
// as program variables before a command starts, and modal windows are answered by handlers queued
// beforehand, which copy what they see into locals of the test. Converted coordinates are compared
// with those of GDAL. The fixture adds a shortcut to the datasheet, used by the tests that fill or
// read its columns.
class ConversionMenus : public OpenWindowTest {
 protected:
  TSuperGrid& sheet() { return main->RU->SuperGrid(); }
};

TEST_F(ConversionMenus, grafix_convert_coordinates_turns_a_utm_map_into_longitude_latitude) {
  // The project's output system, which the dialog proposes: local metres.
  dm->SetOutXYUnits(XY_LCS_Meters);
  const fs::path input = project / "Wells.Ov2D";
  {
    g_object plot(scMap);
    TCoordSys& system = plot.Header().CoordinateSystem;
    system.FCoordUnits = XY_UTM_Meters;
    system.FDepthUnits = Linear_Meters;
    // Zone 13 with datum 22 is the system that gdaltransform is given below as EPSG:32613.
    system.FUTMZone = 13;
    system.FUTMDatum = 22;
    plot.Save_Line(0, LType{}, 500000, 4400000, 520000, 4350000, true);
    // The header is updated after the line is added and before saving, since the dialog is
    // expected to show the limits of that line.
    plot.Update_Header();
    ASSERT_TRUE(plot.SaveToFile(input.string()));
  }
  SetVarString("CONV_2D", "INPUT_FILE", input.string());
  SetVarString("CONV_2D", "OUTPUT_FILE", (project / "Wells_DD.Ov2D").string());
  bool input_was_utm = false, output_was_local = false;
  QString range;
  dialogs.expect([&](QWidget* window) {
    auto* form = qobject_cast<TCoordCon2D*>(window);
    if (!form) return false;
    // isVisibleTo asks whether the group shows whenever its form does, so the answer does not
    // depend on the form being on the screen.
    input_was_utm = form->InputFrame->utm_meters->isChecked() && form->InputFrame->UTM_Zone_Group->isVisibleTo(form);
    // Noted before the click on lonlat below replaces the proposed output kind.
    output_was_local = form->OutputFrame->lcs_meters->isChecked();
    range = form->X_Min->text() + "|" + form->y_max->text();
    form->OutputFrame->lonlat->click();
    form->Ok_Button->click();
    return true;
  });
  TSuperMenuForm* options = run_from_menu(conv_2d_command);
  ASSERT_NE(options, nullptr);
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  EXPECT_TRUE(input_was_utm);
  EXPECT_TRUE(output_was_local);
  // The line runs south-east from (500000, 4400000) to (520000, 4350000), so the smallest X and
  // the largest Y both come from its first end.
  EXPECT_EQ(range.toStdString(), "500000.0|4400000.0");

  // Loaded from disk into a fresh object, so the check covers the saved file and not a plot in
  // memory.
  g_object read(scUnknown);
  ASSERT_TRUE(read.LoadFromFile((project / "Wells_DD.Ov2D").string()));
  EXPECT_EQ(read.Header().CoordinateSystem.FCoordUnits, XY_DD);
  ASSERT_EQ(read.Count(), 1);
  QProcess gdal;
  gdal.start("gdaltransform", {"-s_srs", "EPSG:32613", "-t_srs", "EPSG:4326", "-output_xy"});
  gdal.waitForStarted();
  gdal.write("500000 4400000\n520000 4350000\n");
  gdal.closeWriteChannel();
  gdal.waitForFinished(60000);
  double reference[4] = {};
  // The %lf conversions skip line breaks as well as blanks, so one call reads both output lines:
  // longitude and latitude of the first end, then of the second.
  ASSERT_EQ(std::sscanf(gdal.readAllStandardOutput().constData(), "%lf %lf %lf %lf", &reference[0], &reference[1],
                        &reference[2], &reference[3]),
            4);
  for (int v = 0; v < 2; ++v) {
    // 1E-7 degrees is about 1 cm on the ground. The first end has easting 500000, the zone's
    // central meridian, so its longitude is -105.
    EXPECT_NEAR(read.Item(0)->GetVertex(v).x, reference[2 * v], 1E-7);
    EXPECT_NEAR(read.Item(0)->GetVertex(v).y, reference[2 * v + 1], 1E-7);
  }
  options->close();
  EXPECT_TRUE(dialogs.unexpected().empty());
}

TEST_F(ConversionMenus, a_plot_without_known_units_shows_no_input_kind_and_cancelling_writes_nothing) {
  const fs::path input = project / "Sketch.Ov2D";
  {
    g_object plot(scMap);
    plot.Header().CoordinateSystem.FCoordUnits = Units_Undefined;
    plot.Save_Line(0, LType{}, 0, 0, 10, 10, true);
    plot.Update_Header();
    ASSERT_TRUE(plot.SaveToFile(input.string()));
  }
  SetVarString("CONV_2D", "INPUT_FILE", input.string());
  SetVarString("CONV_2D", "OUTPUT_FILE", (project / "Sketch_DD.Ov2D").string());
  // -1 and Units_Undefined both differ from the expected results, so a handler that never ran
  // cannot pass.
  int checked_inputs = -1;
  TOV_Units unchecked_output = Units_Undefined;
  dialogs.expect([&](QWidget* window) {
    auto* form = qobject_cast<TCoordCon2D*>(window);
    if (!form) return false;
    checked_inputs = 0;
    // A checked button adds 1, so a sum of 0 means that no input kind is proposed for a plot of
    // unknown units.
    for (QRadioButton* button : form->InputFrame->findChildren<QRadioButton*>()) checked_inputs += button->isChecked();
    // An output frame with no kind checked stands for UTM metres.
    form->OutputFrame->init(QStringLiteral("Output Coordinates"), Units_Undefined, 0, 0, 13, 22, 501);
    unchecked_output = form->OutputFrame->XYUnits();
    form->Cancel_Button->click();
    return true;
  });
  TSuperMenuForm* options = run_from_menu(conv_2d_command);
  ASSERT_NE(options, nullptr);
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  EXPECT_EQ(checked_inputs, 0);
  EXPECT_EQ(unchecked_output, XY_UTM_Meters);
  EXPECT_FALSE(fs::exists(project / "Sketch_DD.Ov2D"));
  options->close();
  EXPECT_TRUE(dialogs.unexpected().empty());
}

// Utilities > Grafix > 2D Utilities > Import > DXF: an R12 drawing by ezdxf
// with a point and a block reference, which a plot does not take. The first
// is asked about and answered Ignore All, so the second is not; the plot's
// kind and units are asked for and kept, and the plot is shown in its tab.
TEST_F(ConversionMenus, grafix_import_dxf_shows_the_drawing_as_a_plot_of_the_kind_chosen) {
  QProcess python;
  python.start("/usr/bin/python3", {"-c",
                                    "import sys, ezdxf\n"
                                    "doc = ezdxf.new('R12')\n"
                                    "doc.blocks.new(name='WELL').add_circle((0, 0), 1)\n"
                                    "msp = doc.modelspace()\n"
                                    "msp.add_line((500000, 4400000), (500100, 4400050), dxfattribs={'color': 1})\n"
                                    "msp.add_point((500010, 4400010))\n"
                                    "msp.add_blockref('WELL', (500050, 4400050))\n"
                                    "msp.add_text('Well 1', dxfattribs={'insert': (500020, 4400030), 'height': 2})\n"
                                    "doc.saveas(sys.argv[1])\n",
                                    QString::fromStdString((project / "Site.dxf").string())});
  ASSERT_TRUE(python.waitForFinished(60000));
  // Stops with Python's own message if the script failed, for example because ezdxf is not
  // installed; the import would then have no drawing to read.
  ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  SetVarString("DXF_IMPORT", "FILE_NAME", (project / "Site.dxf").string());
  SetVarBool("DXF_IMPORT", "SHOW_WARNINGS", true);
  SetVarBool("DXF_IMPORT", "DXF_LAYERS", false);
  // One answer is queued although two kinds of entity are passed over: it has to cover the block
  // reference too, which the check on INSERT below confirms.
  dialogs.click("does not recognize POINT's", "No");
  dialogs.expect([](QWidget* window) {
    auto* form = qobject_cast<TSetCoordSys*>(window);
    if (!form) return false;
    // Index 1 is the map diagram and index 7 is UTM metres, as the header checks below confirm.
    form->Diagram->setCurrentIndex(1);
    form->XYUnits->setCurrentIndex(7);
    form->accept();
    return true;
  });
  TSuperMenuForm* options = run_from_menu(dxf_import_command);
  ASSERT_NE(options, nullptr);
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  ASSERT_TRUE(options->Tab_Shown(options->Scenaro2DSheet1));
  auto* viewer = dynamic_cast<TSC2DFrame*>(options->SC2DFrame1);
  ASSERT_NE(viewer, nullptr);
  ASSERT_NE(viewer->OrvList, nullptr);
  const TGPrime& plot = *viewer->OrvList;
  EXPECT_EQ(plot.Count(), 2) << "the line and the text";
  EXPECT_EQ(plot.Header().Diagram, scMap);
  EXPECT_EQ(plot.Header().CoordinateSystem.FCoordUnits, XY_UTM_Meters);
  // Both lower limits come from the line's start at (500000, 4400000); the text at (500020,
  // 4400030) lies further in.
  EXPECT_EQ(plot.Header().X_Min, 500000);
  EXPECT_EQ(plot.Header().y_min, 4400000);
  EXPECT_FALSE(dialogs.saw("does not recognize INSERT's"));
  EXPECT_NE(run_log().find("2 entities that a plot does not take passed over: INSERT (1), POINT (1)."),
            std::string::npos)
      << run_log();
  dialogs.click("Do you want to save changes", "No");
  options->close();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  EXPECT_TRUE(dialogs.unexpected().empty());
}

TEST_F(ConversionMenus, planes_rotate_planes_turns_the_datasheets_planes_about_a_vertical_axis) {
  main->Change_Page(Utilities_Page_Index);
  QApplication::processEvents();
  // A direction may be written as a plain azimuth or as a bearing: N90E is 90. The pairs fill
  // columns 2 and 3 of data rows 1 and 2.
  const char* planes[2][2] = {{"0", "30"}, {"N90E", "60"}};
  for (int row = 1; row <= 2; ++row)
    for (int c = 0; c < 2; ++c) sheet().Set_Cells(c + 2, sheet().Grid_Row_Of(row), planes[row - 1][c]);
  const char* keys[] = {"INPUT_DIRECTION_COLUMN", "INPUT_DIP_COLUMN", "OUTPUT_DIRECTION_COLUMN", "OUTPUT_DIP_COLUMN"};
  // The four keys take columns 2 to 5 in turn, so the results land in 4 and 5 beside the input.
  for (int k = 0; k < 4; ++k) SetVarInt("ROTATE_PLANES", keys[k], k + 2);
  // A plunge of 90 makes the axis vertical, so the dips stay as they are and the directions grow
  // by 45: 0 becomes 45 and 90 becomes 135.
  SetVarFloat("ROTATE_PLANES", "AXIS_PLUNGE", 90);
  SetVarFloat("ROTATE_PLANES", "ROTATION_AMOUNT", 45);
  TSuperMenuForm* form = run_from_menu(rotate_planes_command);
  ASSERT_NE(form, nullptr);
  QApplication::processEvents();
  EXPECT_EQ(sheet().Cells(4, sheet().Grid_Row_Of(1)) + "|" + sheet().Cells(5, sheet().Grid_Row_Of(1)), "45.0|30.0");
  EXPECT_EQ(sheet().Cells(4, sheet().Grid_Row_Of(2)) + "|" + sheet().Cells(5, sheet().Grid_Row_Of(2)), "135.0|60.0");
  form->close();
  EXPECT_TRUE(dialogs.unexpected().empty());
  // Queued for the closing of the main window after the test body, as the command has changed the
  // datasheet.
  dialogs.click("Do you want to save changes to the datasheet?", "No");
}

TEST_F(ConversionMenus, the_color_converter_shows_a_colour_in_every_notation_from_any_one) {
  struct TSeen {
    std::string rgb, hex, decimal, name, munsell, clipboard;
    int swatch = -1;
  };
  std::vector<TSeen> seen;
  dialogs.expect([&](QWidget* window) {
    auto* form = qobject_cast<TColorConverterForm*>(window);
    if (!form) return false;
    // Takes a snapshot of the fields after a conversion. The calls below fill seen in order, so
    // seen[2], for example, belongs to the unreadable hexadecimal value.
    const auto note = [&] {
      TSeen s;
      s.rgb = std::to_string(form->Red->value()) + "," + std::to_string(form->Green->value()) + "," +
              std::to_string(form->Blue->value());
      s.hex = form->Hexidecimal->text().toStdString();
      s.decimal = form->Windows_Color->text().toStdString();
      s.name = form->Color_Name->currentText().toStdString();
      s.munsell = form->Munsell_Color->currentText().toStdString();
      s.clipboard = QApplication::clipboard()->text().toStdString();
      s.swatch = form->Swatch_Color();
      seen.push_back(s);
    };
    form->Red->setValue(255);
    form->Green->setValue(128);
    form->Blue->setValue(0);
    form->RGB_Button->click();
    note();
    form->Hexidecimal->setText(QStringLiteral("00FF00"));
    form->Hexidecimal_Button->click();
    note();
    form->Hexidecimal->setText(QStringLiteral("ZZ0000"));
    form->Hexidecimal_Button->click();
    note();
    form->Color_Name->setEditText(QStringLiteral("navy"));
    form->Name_Button->click();
    note();
    form->Color_Name->setEditText(QStringLiteral("No Such Colour"));
    form->Name_Button->click();
    note();
    // The thousands separators shown on output are accepted on input as well.
    form->Windows_Color->setText(QStringLiteral("16,777,215"));
    form->Windows_Button->click();
    note();
    form->Close_Button->click();
    return true;
  });
  QAction* item = command_action(color_converter_command);
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->isEnabled());
  item->trigger();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  // Has to stop the test on failure, since the indexed reads below would run past the end of a
  // shorter list.
  ASSERT_EQ(seen.size(), 6u);
  // Orange from its bytes; its nearest named colour is "DarkOrange" (255, 140, 0).
  EXPECT_EQ(seen[0].hex, "FF8000");
  // Red sits in the lowest byte: 255 + 128 x 256 + 0 x 65536 = 33,023, whereas the hexadecimal
  // form puts red first.
  EXPECT_EQ(seen[0].decimal, "33,023");
  EXPECT_EQ(seen[0].clipboard, "33,023");
  EXPECT_EQ(seen[0].swatch, 33023);
  EXPECT_EQ(seen[0].name, "DarkOrange");
  EXPECT_FALSE(seen[0].munsell.empty());
  EXPECT_EQ(seen[1].rgb, "0,255,0");
  // Green alone is 255 x 256 = 65,280; Lime is the web colour name for full green.
  EXPECT_EQ(seen[1].decimal, "65,280");
  EXPECT_EQ(seen[1].name, "Lime");
  // Unreadable hexadecimal is white.
  EXPECT_EQ(seen[2].rgb, "255,255,255");
  EXPECT_EQ(seen[2].decimal, "16,777,215");
  EXPECT_EQ(seen[3].rgb, "0,0,128");
  EXPECT_EQ(seen[3].hex, "000080");
  // A name the tables do not hold.
  EXPECT_EQ(seen[4].swatch, 0xFFFFFF);
  // An unknown name leaves the swatch white but puts 0 in the byte boxes and Error in the text
  // fields, unlike a bad hexadecimal value, which is converted as white.
  EXPECT_EQ(seen[4].rgb, "0,0,0");
  EXPECT_EQ(seen[4].hex, "Error");
  EXPECT_EQ(seen[4].decimal, "Error");
  EXPECT_EQ(seen[4].munsell, "");
  EXPECT_EQ(seen[5].hex, "FFFFFF");
  EXPECT_EQ(seen[5].name, "White");
  EXPECT_TRUE(dialogs.unexpected().empty());
}

TEST_F(ConversionMenus, create_file_list_lists_the_project_pictures_into_the_datasheet) {
  main->Change_Page(Utilities_Page_Index);
  QApplication::processEvents();
  // The content is no real picture, so the files can be told apart by their names alone; the
  // ending JPG in capitals has to count too.
  for (const char* name : {"Outcrop.JPG", "Core.png", "notes.txt"}) ov_test::write_file(project / name, "x");
  SetVarInt("CREATE_FILE_LIST", "FILE_NAME_COLUMN", 2);
  SetVarInt("CREATE_FILE_LIST", "FILE_TYPE", 1);
  // The item is taken by its action name, so finding the options form and running it are done here
  // by hand.
  QAction* action = main->RU->Action("Create_File_List_");
  ASSERT_NE(action, nullptr);
  ASSERT_TRUE(action->isEnabled());
  action->trigger();
  QApplication::processEvents();
  TSuperMenuForm* form = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* shown = qobject_cast<TSuperMenuForm*>(widget); shown && shown->isVisible()) form = shown;
  ASSERT_NE(form, nullptr);
  form->process_action_Execute();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  QApplication::processEvents();
  std::vector<std::string> column;
  for (int row = 1; row <= 3; ++row) column.push_back(sheet().Cells(2, sheet().Grid_Row_Of(row)));
  // The third row stays empty because notes.txt is not a picture. Core.png comes first although
  // Outcrop.JPG was written before it, so the list does not follow the order of creation.
  EXPECT_EQ(column, (std::vector<std::string>{"Core.png", "Outcrop.JPG", ""}));
  form->close();
  EXPECT_TRUE(dialogs.unexpected().empty());
  dialogs.click("Do you want to save changes to the datasheet?", "No");
}

}  // namespace
}  // namespace ov_program
