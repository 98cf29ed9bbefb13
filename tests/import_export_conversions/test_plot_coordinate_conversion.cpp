// 2D map plots converted into another coordinate system: vertices checked
// against PROJ (gdaltransform), plots of unknown kind taken as local feet,
// sections, charts, cancelled choices and undefined systems write nothing,
// a plot converted over itself keeps its ".old" copy; and the command run
// from a script into the project's output system.

#include <gtest/gtest.h>

#include <QProcess>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "coords/datum_catalogue.h"
#include "core/zardoz_fixture.h"
#include "import_export/conversions/plot_coordinate_conversion.h"
#include "plot2d/g_object.h"
#include "plot2d/plot_project.h"
#include "plot2d/render/plot_rendering.h"
#include "plot2d/sc_base.h"
#include "plot2d/sc_header7.h"
#include "support/batch_program.h"
#include "support/test_environment.h"

namespace {

namespace fs = std::filesystem;

// The points through gdaltransform between two EPSG systems.
std::vector<xy_type> proj_points(const char* from, const char* to, const std::vector<xy_type>& points) {
  QProcess gdal;
  gdal.start("gdaltransform", {"-s_srs", from, "-t_srs", to, "-output_xy"});
  gdal.waitForStarted();
  for (const xy_type& p : points) gdal.write(QByteArray::number(p.x, 'f', 9) + " " + QByteArray::number(p.y, 'f', 9) + "\n");
  gdal.closeWriteChannel();
  gdal.waitForFinished(60000);
  std::vector<xy_type> result;
  for (const QByteArray& line : gdal.readAllStandardOutput().split('\n')) {
    xy_type p{};
    if (std::sscanf(line.constData(), "%lf %lf", &p.x, &p.y) == 2) result.push_back(p);
  }
  return result;
}

TCoordSys system_of(TOV_Units units, int utm_zone = 13) {
  TCoordSys system;
  system.FCoordUnits = units;
  system.FDepthUnits = Linear_Meters;
  system.FUTMZone = utm_zone;
  system.FUTMDatum = 22;  // WGS 84
  system.FStatePlaneZone = 501;
  return system;
}

void write_plot(const fs::path& file, TSCDiagram kind, const TCoordSys& system, const std::vector<xy_type>& ends) {
  g_object plot(kind);
  plot.Header().Diagram = kind;
  plot.Header().CoordinateSystem = system;
  for (std::size_t k = 0; k + 1 < ends.size(); k += 2)
    plot.Save_Line(0, LType{}, ends[k].x, ends[k].y, ends[k + 1].x, ends[k + 1].y, true);
  plot.Update_Header();
  ASSERT_TRUE(plot.SaveToFile(file.string()));
}

struct TReadPlot {
  TSCDiagram kind = scUnknown;
  TCoordSys system;
  std::vector<xy_type> points;
};

TReadPlot read_plot(const fs::path& file) {
  g_object plot(scUnknown);
  EXPECT_TRUE(plot.LoadFromFile(file.string()));
  TReadPlot read{plot.Header().Diagram, plot.Header().CoordinateSystem, {}};
  for (std::int32_t k = 0; k < plot.Count(); ++k)
    for (std::int32_t v = 0; v < plot.Item(k)->Count(); ++v) read.points.push_back(plot.Item(k)->GetVertex(v));
  return read;
}

class PlotCoordinateConversion : public ov_test::ZardozTest {
 protected:
  fs::path input = environment.root() / "Map.Ov2D";
  fs::path output = environment.root() / "Converted.Ov2D";
  TPlotCoordinateConversion options() const {
    TPlotCoordinateConversion o;
    o.Input_File = input.string();
    o.Output_File = output.string();
    o.Project = system_of(XY_UTM_Meters);
    return o;
  }
  void SetUp() override {
    ZardozTest::SetUp();
    Datum_File_Name = (ov_test::data_folder().parent_path().parent_path() / "tables" / "Datums.xml").string();
    Install_Diagram_Surface_Maker();
    // No project is open: new maps keep the system the test gives them.
    Plot_Project_Coordinates().Coordinate_System = [](TCoordSys&) { return false; };
  }
  void TearDown() override {
    Plot_Project_Coordinates().Coordinate_System = nullptr;
    Set_Diagram_Surface_Maker(nullptr);
    Datum_File_Name.clear();
    ZardozTest::TearDown();
  }
};

TEST_F(PlotCoordinateConversion, a_utm_map_becomes_longitude_latitude_as_proj_converts_it) {
  const std::vector<xy_type> utm = {{500000, 4400000}, {520000, 4350000}, {480123.5, 4412345.25}, {455000, 4390000}};
  write_plot(input, scMap, system_of(XY_UTM_Meters), utm);
  TCoordSys proposed;
  const bool saved = Convert_2D_Plot_Coordinates(options(), [&](const TGPrime&, TCoordSys& output) {
    proposed = output;
    output.FCoordUnits = XY_DD;
    output.FDepthUnits = Linear_Feet;  // vertical units are never the dialog's to change
    return true;
  });
  ASSERT_TRUE(saved);
  EXPECT_EQ(proposed.FCoordUnits, XY_UTM_Meters);
  EXPECT_EQ(proposed.FStatePlaneZone, 501);
  const TReadPlot read = read_plot(output);
  EXPECT_EQ(read.kind, scMap);
  EXPECT_EQ(read.system.FCoordUnits, XY_DD);
  EXPECT_EQ(read.system.FDepthUnits, Linear_Meters);
  const std::vector<xy_type> reference = proj_points("EPSG:32613", "EPSG:4326", utm);
  ASSERT_EQ(reference.size(), utm.size());
  ASSERT_EQ(read.points.size(), utm.size());
  for (std::size_t k = 0; k < utm.size(); ++k) {
    EXPECT_NEAR(read.points[k].x, reference[k].x, 1E-7) << k;
    EXPECT_NEAR(read.points[k].y, reference[k].y, 1E-7) << k;
  }
  EXPECT_TRUE(face.boxes.empty());
}

TEST_F(PlotCoordinateConversion, a_plot_of_unknown_kind_is_taken_as_a_local_feet_map_in_the_projects_zones) {
  TCoordSys unset;  // whatever the file says is replaced
  unset.FCoordUnits = XY_UTM_Feet;
  unset.FLocalReference = {-105, 40};
  write_plot(input, scUnknown, unset, {{0, 0}, {1000, 0}, {0, -500}, {250, 250}});
  TCoordSys input_seen;
  ASSERT_TRUE(Convert_2D_Plot_Coordinates(options(), [&](const TGPrime& plot, TCoordSys& output) {
    input_seen = plot.Header().CoordinateSystem;
    output.FCoordUnits = XY_LCS_Meters;
    output.FLocalReference = {0, 0};
    return true;
  }));
  EXPECT_EQ(input_seen.FCoordUnits, XY_LCS_Feet);
  EXPECT_EQ(input_seen.FLocalReference.x, 0);
  EXPECT_EQ(input_seen.FLocalReference.y, 0);
  EXPECT_EQ(input_seen.FUTMZone, 13);
  EXPECT_EQ(input_seen.FStatePlaneZone, 501);
  const TReadPlot read = read_plot(output);
  EXPECT_EQ(read.kind, scMap);
  EXPECT_EQ(read.system.FCoordUnits, XY_LCS_Meters);
  const std::vector<xy_type> metres = {{0, 0}, {304.8, 0}, {0, -152.4}, {76.2, 76.2}};
  ASSERT_EQ(read.points.size(), metres.size());
  for (std::size_t k = 0; k < metres.size(); ++k) {
    EXPECT_NEAR(read.points[k].x, metres[k].x, 1E-6) << k;
    EXPECT_NEAR(read.points[k].y, metres[k].y, 1E-6) << k;
  }
}

TEST_F(PlotCoordinateConversion, sections_charts_cancelled_choices_and_undefined_systems_write_nothing) {
  struct TCase {
    const char* name;
    TSCDiagram kind;
    TOV_Units input_units;
    bool choose;
    TOV_Units output_units;
    const char* message;  // "" for none
    int datum = 22;
  };
  const TCase cases[] = {
      {"section", scSection, XY_UTM_Meters, true, XY_DD,
       "Can't convert coordinates for a file that is a Section or Profile.\rUse rescale or modify the projection."},
      {"chart", scChart, XY_UTM_Meters, true, XY_DD,
       "Can't convert coordinates for a file that is a Chart.\rUse rescale or modify the projection."},
      {"cancelled", scMap, XY_UTM_Meters, false, XY_DD, ""},
      {"undefined input", scMap, Units_Undefined, true, XY_DD, "Unable to convert the coordinates of the plot"},
      {"undefined output", scMap, XY_UTM_Meters, true, Units_Undefined, "Unable to convert the coordinates of the plot"},
      // No ellipsoid: no point can be placed, and none may stay behind in
      // the old system.
      {"unknown datum", scMap, XY_UTM_Meters, true, XY_DD,
       "Unable to convert the coordinates of the plot - 2 points could not be placed", 9999},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    face.boxes.clear();
    TCoordSys system = system_of(c.input_units);
    system.FUTMDatum = c.datum;
    write_plot(input, c.kind, system, {{500000, 4400000}, {510000, 4410000}});
    bool asked = false;
    EXPECT_FALSE(Convert_2D_Plot_Coordinates(options(), [&](const TGPrime&, TCoordSys& output) {
      asked = true;
      output.FCoordUnits = c.output_units;
      return c.choose;
    }));
    EXPECT_FALSE(fs::exists(output));
    EXPECT_EQ(asked, c.kind == scMap);
    if (*c.message) {
      ASSERT_EQ(face.boxes.size(), 1u);
      std::string text;
      for (const std::string& line : face.boxes[0].lines) text += (text.empty() ? "" : "\r") + line;
      EXPECT_EQ(text.rfind(c.message, 0), 0u) << text;
    } else {
      EXPECT_TRUE(face.boxes.empty());
    }
  }
}

TEST_F(PlotCoordinateConversion, a_plot_converted_over_itself_keeps_the_previous_file_as_old) {
  write_plot(input, scMap, system_of(XY_UTM_Meters), {{500000, 4400000}, {510000, 4410000}});
  const std::string before = ov_test::read_file(input);
  TPlotCoordinateConversion o = options();
  o.Output_File = input.string();
  ASSERT_TRUE(Convert_2D_Plot_Coordinates(o, [](const TGPrime&, TCoordSys& output) {
    output.FCoordUnits = XY_UTM_Feet;
    return true;
  }));
  const fs::path old = input.string() + ".old";
  ASSERT_TRUE(fs::exists(old));
  EXPECT_EQ(ov_test::read_file(old), before);
  const TReadPlot read = read_plot(input);
  EXPECT_EQ(read.system.FCoordUnits, XY_UTM_Feet);
  ASSERT_EQ(read.points.size(), 2u);
  EXPECT_NEAR(read.points[0].x, 500000 / 0.3048, 0.01);
}

TEST_F(PlotCoordinateConversion, a_script_converts_a_plot_into_the_projects_output_system) {
  const fs::path project = environment.root() / "Site";
  fs::create_directories(project);
  environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
  // A first run gives the project UTM metres of zone 13 (WGS 84) as its
  // output system; the second converts a longitude/latitude map into it.
  ov_test::write_file(project / "units.ocl",
                      "SQL:\r\n"
                      "DELETE FROM [ProjectInfo] WHERE [Category] = 'DBUnits';\r\n"
                      "DELETE FROM [ProjectInfo] WHERE [Category] = 'Units' AND [Item] = 'Output Units';\r\n"
                      "INSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ('DBUnits', 'Coordinate Type', "
                      "'XY_UTM_Meters');\r\n"
                      "INSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ('DBUnits', 'Z Units', "
                      "'Linear_Meters');\r\n"
                      "INSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ('DBUnits', 'UTM Zone', '13');\r\n"
                      "INSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ('DBUnits', 'UTM Datum', '22');\r\n"
                      "INSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ('Units', 'Output Units', "
                      "'XY_UTM_Meters');\r\n"
                      "SQL-END:\r\n");
  const ov_test::batch_result units = ov_test::Run_Program_Script(project / "units.ocl", 120000);
  ASSERT_TRUE(units.finished);
  ASSERT_EQ(units.exit_code, 0) << units.errors;
  const std::vector<xy_type> degrees = {{-105.25, 39.5}, {-104.75, 40.125}};
  TCoordSys dd = system_of(XY_DD);
  write_plot(project / "Wells.Ov2D", scMap, dd, degrees);
  ov_test::write_file(project / "convert.ocl",
                      "DEFINE: CONV_2D INPUT_FILE Wells.Ov2D\r\n"
                      "DEFINE: CONV_2D OUTPUT_FILE Wells_UTM.Ov2D\r\n"
                      "EXECUTE: conv_2d\r\n");
  const ov_test::batch_result run = ov_test::Run_Program_Script(project / "convert.ocl", 120000);
  ASSERT_TRUE(run.finished);
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  const TReadPlot read = read_plot(project / "Wells_UTM.Ov2D");
  EXPECT_EQ(read.system.FCoordUnits, XY_UTM_Meters);
  EXPECT_EQ(read.system.FUTMZone, 13);
  const std::vector<xy_type> reference = proj_points("EPSG:4326", "EPSG:32613", degrees);
  ASSERT_EQ(reference.size(), degrees.size());
  ASSERT_EQ(read.points.size(), degrees.size());
  for (std::size_t k = 0; k < degrees.size(); ++k) {
    EXPECT_NEAR(read.points[k].x, reference[k].x, 0.01) << k;
    EXPECT_NEAR(read.points[k].y, reference[k].y, 0.01) << k;
  }
  // A plot that does not exist is refused by its option; nothing is written.
  ov_test::write_file(project / "missing.ocl",
                      "DEFINE: CONV_2D INPUT_FILE Nowhere.Ov2D\r\nDEFINE: CONV_2D OUTPUT_FILE Nowhere_UTM.Ov2D\r\n"
                      "EXECUTE: conv_2d\r\n");
  const ov_test::batch_result missing = ov_test::Run_Program_Script(project / "missing.ocl", 120000);
  ASSERT_TRUE(missing.finished);
  EXPECT_NE(missing.exit_code, 0);
  EXPECT_FALSE(fs::exists(project / "Nowhere_UTM.Ov2D"));
}

}  // namespace
