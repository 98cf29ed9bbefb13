// The 2D viewer's option commands run by the built program from a script, on
// the plot files their sections' INPUT_FILE options name: each writes what
// the viewer writes, read back here by the programs that read those files
// (OGR, ezdxf) or as plot files.

#include <gtest/gtest.h>

#include <QProcess>
#include <QColor>
#include <QImage>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <filesystem>
#include <string>

#include "plot2d/plot_fixture.h"
#include "plot2d/sc_base.h"
#include "support/test_environment.h"

namespace {

namespace fs = std::filesystem;

std::string Run_Tool(const std::string& program, const QStringList& arguments) {
  QProcess tool;
  tool.start(QString::fromStdString(program), arguments);
  EXPECT_TRUE(tool.waitForFinished(60000)) << program;
  return tool.readAllStandardOutput().toStdString() + tool.readAllStandardError().toStdString();
}

// ogrinfo's extent of a file's first layer.
struct TExtent {
  double west = 0, south = 0, east = 0, north = 0;
};
TExtent Ogr_Extent(const fs::path& file, std::string& listing) {
  listing = Run_Tool("ogrinfo", {"-ro", "-al", "-so", QString::fromStdString(file.string())});
  TExtent extent;
  const std::size_t at = listing.find("Extent: (");
  EXPECT_NE(at, std::string::npos) << listing;
  if (at != std::string::npos)
    std::sscanf(listing.c_str() + at, "Extent: (%lf, %lf) - (%lf, %lf)", &extent.west, &extent.south, &extent.east,
                &extent.north);
  return extent;
}

class ViewerCommandsBatch : public ov_test::PlotTest {
 protected:
  fs::path project;

  void SetUp() override {
    PlotTest::SetUp();
    project = file("Site");
    fs::create_directories(project);
  }

  // A UTM map (zone 13, metres) of two filled squares 1 km wide side by
  // side and a line across them.
  void Save_Map(const std::string& name) {
    plot->Header().Diagram = scMap;
    TCoordSys& system = plot->Header().CoordinateSystem;
    system.FCoordUnits = XY_UTM_Meters;
    system.FDepthUnits = Linear_Meters;
    system.FUTMZone = 13;
    system.FUTMDatum = 22;
    Stage({{500000, 4000000}, {501000, 4000000}, {501000, 4001000}, {500000, 4001000}});
    plot->save_polyfill(0, true, 0x0000FF, true, LType{}, false, 1, LType{}, 1, 100, true);
    Stage({{501000, 4000000}, {502000, 4000000}, {502000, 4001000}, {501000, 4001000}});
    plot->save_polyfill(0, true, 0x00FFFF, true, LType{}, false, 1, LType{}, 1, 100, true);
    plot->Save_Line(0, LType{}, 500000, 4000500, 502000, 4000500, true);
    plot->Update_Header();
    ASSERT_TRUE(plot->SaveToFile((project / name).string()));
  }

  // The built program on the script in batch mode, off screen; what it said.
  std::string Run_Script(const std::string& text, int* exit_code = nullptr) {
    ov_test::write_file(project / "viewer.ocl", text);
    QProcess program;
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) variables.remove(name);
    program.setProcessEnvironment(variables);
    program.start(ORVANE16_PROGRAM, {QString::fromStdString((project / "viewer.ocl").string())});
    EXPECT_TRUE(program.waitForFinished(180000));
    if (exit_code) *exit_code = program.exitCode();
    return program.readAllStandardError().toStdString();
  }

  std::unique_ptr<TGPrime> Load(const std::string& name) {
    auto document = New_Plot();
    EXPECT_TRUE(document->LoadFromFile((project / name).string())) << name;
    return document;
  }
};

}  // namespace

// The exports: shapefiles, DXF, MapInfo in degrees, a Google Earth picture
// over the map's longitude and latitude, and an enhanced metafile, each read
// back by the program that reads it.
TEST_F(ViewerCommandsBatch, the_exports_write_the_files_the_viewer_writes_for_the_plot_they_name) {
  Save_Map("Map.Ov2D");
  int exit_code = -1;
  const std::string errors = Run_Script(
      "DEFINE: SC2D_SHAPE_EXPORT INPUT_FILE Map.Ov2D\nDEFINE: SC2D_SHAPE_EXPORT PATH\n"
      "DEFINE: SC2D_SHAPE_EXPORT ROOT Site\nEXECUTE: sc2d_shape_export\n"
      "DEFINE: ORV2DXF INPUT_FILE Map.Ov2D\nDEFINE: ORV2DXF OUTPUT_FILE Map.dxf\nEXECUTE: orv2dxf_g\n"
      "DEFINE: SC2D_MIF_EXPORT INPUT_FILE Map.Ov2D\nDEFINE: SC2D_MIF_EXPORT FILE_NAME Map.MIF\n"
      "EXECUTE: sc2d_mif_export\n"
      "DEFINE: GE INPUT_FILE Map.Ov2D\nDEFINE: GE ALTITUDE_MODE2 1\nEXECUTE: orv2ge_g\n"
      "DEFINE: WMF AUTOVIEW No\nDEFINE: SC2D_EMF INPUT_FILE Map.Ov2D\nDEFINE: SC2D_EMF OUTPUT_FILE Map.emf\n"
      "EXECUTE: sc2d_emf\n",
      &exit_code);
  EXPECT_EQ(exit_code, 0) << errors;

  std::string listing;
  const TExtent polygons = Ogr_Extent(project / "Site_Polygons.shp", listing);
  EXPECT_NE(listing.find("Feature Count: 2"), std::string::npos) << listing;
  EXPECT_NEAR(polygons.west, 500000, 1e-6);
  EXPECT_NEAR(polygons.east, 502000, 1e-6);
  EXPECT_NEAR(polygons.north, 4001000, 1e-6);
  EXPECT_NE(Ogr_Extent(project / "Site_Polylines.shp", listing).east, 0) << listing;

  const std::string dxf = Run_Tool("/usr/bin/python3", {QString::fromLatin1(OV_DXF_READER),
                                                        QString::fromStdString((project / "Map.dxf").string())});
  EXPECT_NE(dxf.find("SOLID|"), std::string::npos) << dxf.substr(0, 400);
  EXPECT_NE(dxf.find("POLYLINE|"), std::string::npos) << dxf.substr(0, 400);

  // MapInfo and Google Earth take longitude and latitude: UTM zone 13's
  // central meridian is 105 W, and 4,000 km north is about 36.1 N.
  const TExtent mif = Ogr_Extent(project / "Map.MIF", listing);
  EXPECT_NEAR(mif.west, -105.0, 0.001) << listing;
  EXPECT_NEAR(mif.south, 36.14, 0.01) << listing;
  EXPECT_GT(mif.east, -104.98);
  const TExtent kmz = Ogr_Extent(project / "Globrix_000.kmz", listing);
  EXPECT_NEAR(kmz.west, mif.west, 1e-6) << listing;
  EXPECT_NEAR(kmz.north, mif.north, 1e-6) << listing;

  ASSERT_TRUE(fs::exists(project / "Map.emf")) << errors;
  EXPECT_GT(fs::file_size(project / "Map.emf"), 100u);
}

// The utilities and imports make plots, which go where GENERAL 2D_OUTPUT
// says: the map rescaled, bordered, in degrees; a picture placed into a new
// plot; the shapefiles and DXF of the viewer read back in.
TEST_F(ViewerCommandsBatch, the_utilities_and_imports_make_their_plots_from_the_files_named) {
  Save_Map("Map.Ov2D");
  QImage picture(4, 2, QImage::Format_RGB32);
  picture.fill(QColor(0, 0, 255));
  ASSERT_TRUE(picture.save(QString::fromStdString((project / "photo.png").string())));
  int exit_code = -1;
  const std::string errors = Run_Script(
      "DEFINE: RESCALE_2D INPUT_FILE Map.Ov2D\nDEFINE: RESCALE_2D SCALE_BASED 1\n"
      "DEFINE: RESCALE_2D X_ORIGIN 0\nDEFINE: RESCALE_2D X_SCALER 0.001\nDEFINE: RESCALE_2D Y_ORIGIN 0\n"
      "DEFINE: RESCALE_2D Y_SCALER 0.001\nDEFINE: GENERAL 2D_OUTPUT Rescaled.Ov2D\nEXECUTE: rescale_2d_g\n"
      "DEFINE: MAP_BORDER INPUT_FILE Map.Ov2D\nDEFINE: GENERAL 2D_OUTPUT Bordered.Ov2D\nEXECUTE: map_border\n"
      "DEFINE: OV2D_PROJ INPUT_FILE Map.Ov2D\nDEFINE: OV2D_PROJ PROJ_TYPE 2\n"
      "DEFINE: GENERAL 2D_OUTPUT Degrees.Ov2D\nEXECUTE: map_coord_converter\n"
      "DEFINE: BACKGROUND FILE_NAME photo.png\nDEFINE: IMAGE_LOCATION METHOD 3\n"
      "DEFINE: RECTANGLE_DIMENSIONS X_MIN 10\nDEFINE: RECTANGLE_DIMENSIONS Y_MIN 20\n"
      "DEFINE: RECTANGLE_DIMENSIONS X_MAX 50\nDEFINE: RECTANGLE_DIMENSIONS Y_MAX 40\n"
      "DEFINE: RASTER2ORV INPUT_FILE\nDEFINE: GENERAL 2D_OUTPUT Picture.Ov2D\nEXECUTE: raster_to_sc2d\n"
      "DEFINE: SC2D_SHAPE_EXPORT INPUT_FILE Map.Ov2D\nDEFINE: SC2D_SHAPE_EXPORT PATH\n"
      "DEFINE: SC2D_SHAPE_EXPORT ROOT Round\nEXECUTE: sc2d_shape_export\n"
      "DEFINE: SHAPE2ORV SHP_NAME Round_Polygons.shp\nDEFINE: GENERAL 2D_OUTPUT Shapes.Ov2D\n"
      "EXECUTE: shape2orv_g\n"
      "DEFINE: ORV2DXF INPUT_FILE Map.Ov2D\nDEFINE: ORV2DXF OUTPUT_FILE Round.dxf\nEXECUTE: orv2dxf_g\n"
      "DEFINE: DXF_IMPORT FILE_NAME Round.dxf\nDEFINE: DXF_IMPORT SHOW_WARNINGS No\n"
      "DEFINE: GENERAL 2D_OUTPUT Drawing.Ov2D\nEXECUTE: dxf_import_g\n",
      &exit_code);
  EXPECT_EQ(exit_code, 0) << errors;

  const Rectangle_Type rescaled = Load("Rescaled.Ov2D")->GetBounds();
  // A thousandth of the map's 2 by 1 km.
  EXPECT_NEAR(rescaled.X_Max - rescaled.X_Min, 2, 1e-6);
  EXPECT_NEAR(rescaled.Y_Max - rescaled.Y_Min, 1, 1e-6);
  // The border's frame and labels come on top of the three items.
  EXPECT_GT(Load("Bordered.Ov2D")->Count(), 3);
  const std::unique_ptr<TGPrime> degrees = Load("Degrees.Ov2D");
  EXPECT_EQ(degrees->Header().CoordinateSystem.FCoordUnits, XY_DD);
  EXPECT_NEAR(degrees->GetBounds().X_Min, -105.0, 0.001);
  const std::unique_ptr<TGPrime> picture_plot = Load("Picture.Ov2D");
  ASSERT_EQ(picture_plot->Count(), 1);
  const Rectangle_Type placed = picture_plot->GetBounds();
  EXPECT_NEAR(placed.X_Min, 10, 1e-6);
  EXPECT_NEAR(placed.Y_Max, 40, 1e-6);
  EXPECT_EQ(Load("Shapes.Ov2D")->Count(), 2);
  EXPECT_GE(Load("Drawing.Ov2D")->Count(), 3);
  // The plot the options name is left as it was.
  EXPECT_NEAR(Load("Map.Ov2D")->GetBounds().X_Min, 500000, 1e-6);
}

// Google Earth pictures of a chart and a section placed by their options,
// the map as a 3D scene, a plot file given a projection, and a USGS DLG
// file imported.
TEST_F(ViewerCommandsBatch, charts_sections_scenes_projections_and_dlg_files_from_a_script) {
  Save_Map("Map.Ov2D");
  plot->Header().Diagram = scChart;
  ASSERT_TRUE(plot->SaveToFile((project / "Chart.Ov2D").string()));
  int exit_code = -1;
  const std::string errors = Run_Script(
      "DEFINE: S2DGRM INPUT_FILE Chart.Ov2D\nDEFINE: S2DGRM SINGLE_POINT 0\nDEFINE: S2DGRM ELEVATION_MODE 1\n"
      "DEFINE: S2DGRM POINT_X1 -105\nDEFINE: S2DGRM POINT_Y1 40\nDEFINE: S2DGRM POINT_X2 -104.9\n"
      "DEFINE: S2DGRM POINT_Y2 40.05\nEXECUTE: s2_dgrm_to_ge\n"
      "DEFINE: S2DGRM END_POINTS Yes\nDEFINE: S2DGRM V_EXAG 1\nDEFINE: S2DGRM V_OFFSET 0\n"
      "EXECUTE: s2_section_profile_to_ge\n"
      "DEFINE: SC2D_TO_SC3D INPUT_FILE Map.Ov2D\nDEFINE: SC2D_TO_SC3D FLOAT 1\nDEFINE: SC2D_TO_SC3D ELEVATION 250\n"
      "DEFINE: GENERAL 3D_OUTPUT Map.Du3Z\nEXECUTE: sc2d_to_sc3d\n"
      "DEFINE: OV2D_PROJ INPUT_FILE Chart.Ov2D\nDEFINE: OV2D_PROJ OUTPUT_FILE Projected.Ov2D\n"
      "DEFINE: OV2D_PROJ PROJ_TYPE 0\nDEFINE: OV2D_PROJ UTM_METERS Yes\nDEFINE: OV2D_PROJ UTM_ZONE 12\n"
      "EXECUTE: add_projection_2d\n"
      "DEFINE: DLG_IMPORT INPUT_FILE " + (ov_test::data_folder() / "plot2d" / "sample.dlg").string() +
          "\nDEFINE: GENERAL 2D_OUTPUT Dlg.Ov2D\nEXECUTE: dlg_import\n",
      &exit_code);
  EXPECT_EQ(exit_code, 0) << errors;

  std::string listing;
  const TExtent chart = Ogr_Extent(project / "Globrix_000.kmz", listing);
  EXPECT_NEAR(chart.west, -105, 1e-9) << listing;
  EXPECT_NEAR(chart.north, 40.05, 1e-9) << listing;
  // The section stands as a model between the two points.
  ASSERT_TRUE(fs::exists(project / "Globrix_001.kmz")) << errors;
  const std::string panel = Run_Tool("unzip", {"-l", QString::fromStdString((project / "Globrix_001.kmz").string())});
  EXPECT_NE(panel.find(".dae"), std::string::npos) << panel;

  const std::string scene = ov_test::read_file(project / "Map.Du3Z");
  EXPECT_NE(scene.find("<S3D"), std::string::npos);
  EXPECT_NE(scene.find("<Z>2.50000000000000E+0002</Z>"), std::string::npos) << "the plot floats at 250";
  const std::unique_ptr<TGPrime> projected = Load("Projected.Ov2D");
  EXPECT_EQ(projected->Header().Diagram, scMap);
  EXPECT_EQ(projected->Header().CoordinateSystem.FCoordUnits, XY_UTM_Meters);
  EXPECT_EQ(projected->Header().CoordinateSystem.FUTMZone, 12);
  EXPECT_GT(Load("Dlg.Ov2D")->Count(), 0);
}

// A command whose plot is not there says which option names it and writes
// nothing.
TEST_F(ViewerCommandsBatch, a_missing_plot_is_named_by_its_option_and_nothing_is_written) {
  int exit_code = -1;
  const std::string errors = Run_Script(
      "DEFINE: SC2D_SHAPE_EXPORT INPUT_FILE Nowhere.Ov2D\nDEFINE: SC2D_SHAPE_EXPORT ROOT Lost\n"
      "EXECUTE: sc2d_shape_export\n",
      &exit_code);
  EXPECT_EQ(exit_code, 1);
  EXPECT_NE(errors.find("(SC2D_SHAPE_EXPORT INPUT_FILE) does not exist."), std::string::npos) << errors;
  EXPECT_FALSE(fs::exists(project / "Lost_Polygons.shp"));
}
