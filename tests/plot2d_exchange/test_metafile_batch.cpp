/*
 * Builds two small plots in memory, saves them as plot files and has the real program convert them
 * from a script, so that the command line, the script reader and the metafile writer are exercised
 * together. The fixture starts the program without a display and returns what it printed, which
 * serves both as evidence and as the text of failure messages. The metafile is then checked twice:
 * by fields of its own header, and by where a separate reader places the coloured squares.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <filesystem>
#include <string>

#include "plot2d/emf_svg_reader.h"
#include "plot2d/plot_fixture.h"
#include "support/test_environment.h"

namespace {

namespace fs = std::filesystem;

// Plot colours hold red in the lowest byte, so 0x0000FF here is the colour the SVG reader reports
// as #ff0000.
constexpr TColor Metafile_Red = 0x0000FF, Metafile_Blue = 0xFF0000;

class MetafileBatchTest : public ov_test::PlotTest {
 protected:
  // Runs the script with the real program in batch mode; its standard error.
  std::string Run_Script(const fs::path& script, const std::string& text) {
    ov_test::write_file(script, text);
    QProcess program;
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    // With these removed the child cannot pick up the display or Qt platform of the session
    // running the tests, so it has to work without either.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) variables.remove(name);
    program.setProcessEnvironment(variables);
    program.start(ORVANE16_PROGRAM, {QString::fromStdString(script.string())});
    EXPECT_TRUE(program.waitForFinished(120000));
    // Both streams are joined, so a message is found whichever of them carried it.
    return program.readAllStandardError().toStdString() + program.readAllStandardOutput().toStdString();
  }
};

}  // namespace

// A script turns a plot file into an enhanced metafile stretched onto the
// page, and a Windows metafile request into an enhanced one beside its
// name; the outside reader draws the red square left of the blue one. A
// plot of nothing writes no file and says why.
TEST_F(MetafileBatchTest, scripts_write_plot_files_as_enhanced_metafiles) {
  const fs::path project = file("Metafiles");
  fs::create_directories(project);
  Stage({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
  plot->save_polyfill(0, true, Metafile_Red, false, LType{}, false, 1, LType{}, 1, 100, true);
  Stage({{300, 0}, {400, 0}, {400, 100}, {300, 100}});
  plot->save_polyfill(0, true, Metafile_Blue, false, LType{}, false, 1, LType{}, 1, 100, true);
  plot->Update_Header();
  ASSERT_TRUE(plot->SaveToFile((project / "plan.Ov2D").string()));
  auto empty = New_Plot();
  ASSERT_TRUE(empty->SaveToFile((project / "empty.Ov2D").string()));

  // The WMF page settings are given once and serve the three conversions. File names carry no
  // folder; the checks below expect the results beside the script.
  const std::string log = Run_Script(project / "run.ocl",
                                     "DEFINE: WMF PAGE_WIDTH 8\n"
                                     "DEFINE: WMF PAGE_HEIGHT 10.5\n"
                                     "DEFINE: WMF SCALING 1\n"
                                     "DEFINE: WMF AUTOVIEW No\n"
                                     "DEFINE: SC2D_EMF INPUT_FILE plan.Ov2D\n"
                                     "DEFINE: SC2D_EMF OUTPUT_FILE plan.emf\n"
                                     "EXECUTE: sc2d2emf\n"
                                     "DEFINE: SC2D_WMF INPUT_FILE plan.Ov2D\n"
                                     "DEFINE: SC2D_WMF OUTPUT_FILE older.wmf\n"
                                     "EXECUTE: sc2d2wmf\n"
                                     "DEFINE: SC2D_EMF INPUT_FILE empty.Ov2D\n"
                                     "DEFINE: SC2D_EMF OUTPUT_FILE empty.emf\n"
                                     "EXECUTE: sc2d2emf\n");
  ASSERT_TRUE(fs::exists(project / "plan.emf")) << log;
  EXPECT_TRUE(fs::exists(project / "older.emf")) << log;
  EXPECT_FALSE(fs::exists(project / "older.wmf"));
  EXPECT_FALSE(fs::exists(project / "empty.emf"));
  EXPECT_NE(log.find("holds no graphics to export"), std::string::npos) << log;

  // Stretched: 404 units over 8 inches, 101 units over 10.5 inches.
  const std::string bytes = ov_test::Read_File_Bytes((project / "plan.emf").string());
  // The header holds the device size in pixels at these offsets: 8 inches at 96 per inch are 768,
  // and 10.5 inches are 1008.
  EXPECT_EQ(ov_test::Le32_At(bytes, 72), 768u);
  EXPECT_EQ(ov_test::Le32_At(bytes, 76), 1008u);
  EXPECT_EQ(ov_test::Read_File_Bytes((project / "older.emf").string()), bytes);
  const ov_test::TEmfAsSvg svg = ov_test::Read_Emf_With_Emf2svg((project / "plan.emf").string());
  ASSERT_TRUE(svg.ok) << svg.errors;
  const auto squares = ov_test::Fills_Of(svg, {"#ff0000", "#0000ff"});
  ASSERT_EQ(squares.size(), 2u);
  EXPECT_EQ(squares[0].first, "#ff0000");
  EXPECT_EQ(squares[1].first, "#0000ff");
  const double pixels_per_unit = 768 / 404.0;
  // The plot is 400 units wide and 404 are shown, which leaves 2 on the left: red starts near
  // pixel 3.8 and blue, 300 units further, near 574.1.
  EXPECT_NEAR(squares[0].second, 2 * pixels_per_unit, 2.5);
  EXPECT_NEAR(squares[1].second, 302 * pixels_per_unit, 2.5);
}
