// The viewer's geometry exports end to end: a scene with a surface, a block
// model and a log tube, in UTM metres, opened in a viewer window and exported
// through its File > Export menu to DXF, shapefiles and KMZ; each file is
// read by the program its users open it with.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>

#include "Scenaro3D/draw_base.h"
#include "Scenaro3D/scene_xml_values.h"
#include "Scenaro3D/ui/s3d_frame.h"
#include "Scenaro3D/ui/scene_export_dialogs.h"
#include "coords/coordinate_converter.h"
#include "coords/datum_catalogue.h"
#include "core/great_circle.h"
#include "coords/units.h"
#include "modeling/block/solid.h"
#include "modeling/grid/grd.h"
#include "platform/zip_archive.h"
#include "plot2d/coord_sys.h"
#include "plot2d/plot_project.h"
#include "Scenaro3D/exports/kmz_package.h"
#include "scene3d_output/writer/s3d_object.h"
#include "graphics_tables/graphics_fixture.h"
#include "support/test_environment.h"

namespace fs = std::filesystem;

namespace {

std::string run_tool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  EXPECT_TRUE(process.waitForFinished(120000)) << program.toStdString();
  EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << ": " << process.readAllStandardError().toStdString();
  return process.readAllStandardOutput().toStdString();
}

// The colour scheme of the test scenes' surfaces and models.
s3d_colour_args blue_to_red() {
  s3d_colour_args colours;
  colours.code = 0;
  colours.min_colour = 0xFF0000;
  colours.max_colour = 0x0000FF;
  return colours;
}

// The surface rises from 1600 in the west to 1610 in the east over a
// 100 m square at easting 500000, northing 4400000 (UTM zone 13); the 3 x 3
// x 3 block model of 10 m cells lies under it; a log tube stands in the middle.
std::string write_scene(const fs::path& folder) {
  const std::string grid_file = (folder / "top.OvGrd").string();
  TGrd grid;
  grid.AllocateNewGrid(blok_type{500000, 500100, 10, 11, 4400000, 4400100, 10, 11});
  for (int i = 0; i < 11; ++i)
    for (int j = 0; j < 11; ++j) grid.Save_Node(i, j, 1600 + i);
  EXPECT_TRUE(grid.Save(grid_file));
  TSolid solid;
  solid.x_min = 500010;
  solid.y_min = 4400010;
  solid.z_min = 1500;
  solid.x_spacing = solid.y_spacing = solid.z_spacing = 10;
  solid.X_Nodes = solid.Y_Nodes = solid.Z_Nodes = 3;
  solid.x_max = 500030;
  solid.y_max = 4400030;
  solid.z_max = 1520;
  solid.Initialize(0);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) solid.Save_Node(i, j, k, static_cast<float>(i + j + k));
  const std::string model_file = (folder / "grades.OvMod").string();
  EXPECT_TRUE(solid.save_model(model_file));

  s3d_object writer("", false);
  const s3d_colour_args colours = blue_to_red();
  writer.surface(writer.DataNode, "Top", grid_file, false, 0, colours, 0, 0, 1600, 1610, {}, true);
  writer.Solid(writer.DataNode, model_file, "Grades", false, 1, colours, 0, 6, false, 0, 0, std::nullopt, -1E27);
  writer.cylinder(writer.DataNode, "Log MW-1", true, 0x00FF00, {500050, 4400050, 1605}, {500050, 4400050, 1550}, 2);
  const std::string scene = (folder / "site.Du3Z").string();
  writer.Save_To_File(scene);
  return scene;
}

}  // namespace

class ViewerExportTest : public ov_test::GraphicsTest {};

namespace {

// The scene shown in the window, drawn once.
TS3DFrm& open_scene(TSC3DMainFrm& window, const std::string& scene) {
  window.setAttribute(Qt::WA_DeleteOnClose, false);
  TS3DFrm& frame = *window.S3DFrm;
  window.show();
  QApplication::processEvents();
  frame.OpenGLResize();
  frame.OpenFile(scene);
  return frame;
}

// The scene's coordinate system: UTM zone 13 in metres on datum 22.
void set_utm_metres(TS3DFrm& frame) {
  TSceneCoordinates& system = frame.DocumentState().Coordinates;
  system.XY_Units = XY_UTM_Meters;
  system.Z_Units = Linear_Meters;
  system.Datum = 22;
  system.Zone = 13;
  frame.Scene().XY_Units = XY_UTM_Meters;
}

// Exports the window's scene to `kmz` through the menu, the dialog answered
// with that file; the options the dialog was offered.
TKmzExportOptions export_kmz(TS3DFrm& frame, const std::string& kmz) {
  TSceneExportDialogs& dialogs = Scene_Export_Dialogs();
  const TSceneExportDialogs real = dialogs;
  TKmzExportOptions offered;
  dialogs.Google_Earth = [&](QWidget*, TKmzExportOptions& options, bool& open_after) {
    options.File_Name = kmz;
    offered = options;
    open_after = false;
    return true;
  };
  frame.ExportKMZAction->trigger();
  dialogs = real;
  return offered;
}

}  // namespace

TEST_F(ViewerExportTest, ASceneExportsToDxfShapefileAndKmzFromTheMenu) {
  const fs::path folder = file("exports");
  fs::create_directories(folder);
  const std::string scene = write_scene(folder);
  Datum_File_Name = (ov_test::data_folder().parent_path().parent_path() / "tables" / "Datums.xml").string();
  ASSERT_TRUE(fs::exists(Datum_File_Name)) << Datum_File_Name;
  TSC3DMainFrm window(nullptr);
  TS3DFrm& frame = open_scene(window, scene);
  set_utm_metres(frame);
  ASSERT_EQ(frame.DataRoot()->Count(), 3);

  // The dialogs answer as a user would: file names, entity layers, no
  // opening of the results.
  TSceneExportDialogs& dialogs = Scene_Export_Dialogs();
  const TSceneExportDialogs real = dialogs;
  const std::string dxf = (folder / "site.dxf").string();
  dialogs.Dxf = [&](QWidget*, const std::string&, TDxfExportChoice& choice) {
    choice.File_Name = dxf;
    choice.Open_After = false;
    return true;
  };
  std::vector<std::string> offered;
  dialogs.Shape = [&](QWidget*, std::vector<TSceneExportEntry>& list, std::string& out_folder, std::string& layer) {
    for (const auto& entry : list) offered.push_back(entry.Text);
    out_folder = folder.string();
    layer = "Site";
    return true;
  };
  const std::string kmz = (folder / "site.kmz").string();
  dialogs.Google_Earth = [&](QWidget*, TKmzExportOptions& options, bool& open_after) {
    EXPECT_EQ(fs::path(options.File_Name).filename(), "site.kmz");
    EXPECT_NEAR(options.Longitude, -105, 0.01);
    EXPECT_NEAR(options.Latitude, 39.75, 0.01);
    options.File_Name = kmz;
    open_after = false;
    return true;
  };

  frame.ExportDXFAction->trigger();
  frame.ExportESRIAction->trigger();
  frame.ExportKMZAction->trigger();
  dialogs = real;
  // No export reported a failure.
  for (const TMessageRequest& request : messages.requests)
    EXPECT_EQ(request.text.find("Error creating"), std::string::npos) << request.text;
  for (const std::string& box : box_texts()) EXPECT_EQ(box.find("Error creating"), std::string::npos) << box;

  // DXF: 3D faces on a layer per object; the surface's south-west corner.
  const std::string entities = run_tool(
      "/usr/bin/python3",
      {"-c",
       "import sys, ezdxf, collections\n"
       "doc = ezdxf.readfile(sys.argv[1])\n"
       "faces = collections.Counter(e.dxf.layer for e in doc.modelspace() if e.dxftype() == '3DFACE')\n"
       "print(' '.join(f'{k}={v}' for k, v in sorted(faces.items())))\n"
       "corner = any(abs(e.dxf.vtx0[0] - 500000) < 1e-6 and abs(e.dxf.vtx0[1] - 4400000) < 1e-6 and "
       "abs(e.dxf.vtx0[2] - 1600) < 1e-6 for e in doc.modelspace() if e.dxftype() == '3DFACE')\n"
       "print('corner' if corner else 'no corner')\n",
       QString::fromStdString(dxf)});
  std::map<std::string, int> dxf_faces;
  {
    std::istringstream in(entities.substr(0, entities.find('\n')));
    // Layer names may hold blanks: "Log MW-1=50" arrives in two fragments.
    std::string pending;
    for (std::string pair; std::getline(in, pair, ' ');) {
      pending += pending.empty() ? pair : " " + pair;
      const std::size_t equals = pending.rfind('=');
      if (equals == std::string::npos) continue;
      dxf_faces[pending.substr(0, equals)] = std::stoi(pending.substr(equals + 1));
      pending.clear();
    }
  }
  // 27 voxels of six faces each.
  EXPECT_EQ(dxf_faces["Grades"], 162) << entities;
  EXPECT_GT(dxf_faces["top"], 200) << entities;  // 10 x 10 cells, split at the colour bands
  EXPECT_GT(dxf_faces["Log MW-1"], 0) << entities;
  EXPECT_NE(entities.find("\ncorner"), std::string::npos) << entities;

  // Shapefile: every filled primitive a PolygonZ record named after its
  // object; triangles and quads give one record as they give one 3D face.
  EXPECT_EQ(offered.size(), 3u);
  const std::string shapes = run_tool("ogrinfo", {"-ro", "-al", QString::fromStdString((folder / "Site.shp").string())});
  std::map<std::string, int> records;
  for (std::size_t at = shapes.find("MODEL_NAME (String) = "); at != std::string::npos;
       at = shapes.find("MODEL_NAME (String) = ", at + 1)) {
    const std::size_t start = at + 22;
    ++records[shapes.substr(start, shapes.find('\n', start) - start)];
  }
  EXPECT_EQ(records["Grades"], 162);
  EXPECT_EQ(records["top"], dxf_faces["top"]);
  EXPECT_GT(records["Log MW-1"], 0);
  EXPECT_NE(shapes.find("Geometry: 3D Measured Polygon"), std::string::npos);
  EXPECT_NE(shapes.find("Extent: (500000.000000, 4400000.000000) - (500100.000000, 4400100.000000)"), std::string::npos)
      << shapes.substr(0, 2000);

  // KMZ: one COLLADA model per object, placemarks GDAL reads, models assimp reads.
  platform::TZipReader zip(kmz);
  std::vector<std::string> names;
  for (const auto& entry : zip.Entries()) names.push_back(entry.Name);
  ASSERT_EQ(names.size(), 6u) << ::testing::PrintToString(names);
  EXPECT_EQ(names.front(), "site.kmz.png");
  EXPECT_EQ(names.back(), "doc.kml");
  ov_test::write_file(folder / "doc.kml", zip.Read(names.size() - 1));
  const std::string kml = run_tool("ogrinfo", {"-ro", "-al", "-so", QString::fromStdString((folder / "doc.kml").string())});
  EXPECT_NE(kml.find("Feature Count: 3"), std::string::npos) << kml;
  for (std::size_t k = 1; k <= 3; ++k) {
    ASSERT_EQ(fs::path(names[k]).extension(), ".dae") << names[k];
    ov_test::write_file(folder / names[k], zip.Read(k));
    const std::string info = run_tool("assimp", {"info", QString::fromStdString((folder / names[k]).string())});
    EXPECT_NE(info.find("Meshes:             1"), std::string::npos) << names[k] << info;
  }
  // The surface's model: 200 triangles placed in metres east and north of
  // the scene's south-west corner, its lowest corner on the ground.
  const std::string surface = zip.Read(1);
  EXPECT_NE(surface.find("<triangles material=\"material\" count=\"" + std::to_string(dxf_faces["top"]) + "\">"),
            std::string::npos);

  // The scene is back as it was, under its own name and system.
  EXPECT_EQ(frame.FileName(), scene);
  EXPECT_EQ(frame.DocumentState().Coordinates.XY_Units, XY_UTM_Meters);
  EXPECT_NEAR(frame.WorldDim.West, 500000, 20);
  EXPECT_EQ(frame.DataRoot()->Count(), 3);
  }

// Convert Coordinates: the scene in UTM metres goes to a new window in UTM
// feet, with elevations in feet or kept in metres as the output asks; this
// window keeps its scene as it was.
TEST_F(ViewerExportTest, ConvertCoordinatesOpensTheConvertedSceneInANewWindow) {
  struct TCase {
    bool elevation_meters;
    double up_factor;  // the converted highest elevation over the original
  };
  for (const TCase& c : {TCase{false, 1 / 0.3048}, TCase{true, 1}}) {
    SCOPED_TRACE(c.elevation_meters ? "elevations in metres" : "elevations in feet");
    const fs::path folder = file(c.elevation_meters ? "convert_m" : "convert_ft");
    fs::create_directories(folder);
    const std::string scene = write_scene(folder);
    Datum_File_Name = (ov_test::data_folder().parent_path().parent_path() / "tables" / "Datums.xml").string();
    TSC3DMainFrm window(nullptr);
    TS3DFrm& frame = open_scene(window, scene);
    const double west = frame.WorldDim.West, up = frame.WorldDim.Up;

    TSceneExportDialogs& dialogs = Scene_Export_Dialogs();
    const TSceneExportDialogs real = dialogs;
    int asked = 0;
    dialogs.Output_Projection = [&](QWidget*) {
      ++asked;
      SetVarInt("OV2D_PROJ", "PROJ_TYPE", 0);
      SetVarBool("OV2D_PROJ", "UTM_METERS", false);
      SetVarInt("OV2D_PROJ", "ELEVATION_METERS", c.elevation_meters ? 1 : 0);
      SetVarInt("OV2D_PROJ", "UTM_ZONE", 13);
      SetVarInt("OV2D_PROJ", "UTM_DATUM", 22);
      return true;
    };
    // A scene without a coordinate system is not converted.
    frame.ConvertAction->trigger();
    EXPECT_EQ(asked, 0);

    set_utm_metres(frame);
    const QWidgetList before = QApplication::topLevelWidgets();
    frame.ConvertAction->trigger();
    dialogs = real;
    EXPECT_EQ(asked, 1);

    TSC3DMainFrm* converted = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (!before.contains(widget))
        if (auto* viewer = qobject_cast<TSC3DMainFrm*>(widget)) converted = viewer;
    ASSERT_NE(converted, nullptr);
    TS3DFrm& other = *converted->S3DFrm;
    EXPECT_EQ(other.DocumentState().Coordinates.XY_Units, XY_UTM_Feet);
    EXPECT_EQ(other.DocumentState().Coordinates.Z_Units, c.elevation_meters ? Linear_Meters : Linear_Feet);
    EXPECT_NEAR(other.WorldDim.West, west / 0.3048, 1);
    // The surface's node values are elevations: they follow the elevation
    // units, not the horizontal ones.
    EXPECT_NEAR(other.WorldDim.Up, up * c.up_factor, 1);
    // This window shows its scene as before, as saved, under its own name.
    EXPECT_EQ(frame.FileName(), scene);
    EXPECT_TRUE(frame.Saved());
    EXPECT_NEAR(frame.WorldDim.West, west, 1E-6);
    delete converted;
  }
  Datum_File_Name.clear();
}

// KMZ: the scene goes to decimal degrees for the export, its sizes with it:
// a log tube of radius 2 m stays a round tube 4 m across in the model, and
// the surface keeps its 10 m of relief.
TEST_F(ViewerExportTest, AKmzModelKeepsTheSizesOfTubesAndTheReliefOfSurfaces) {
  const fs::path folder = file("kmz_sizes");
  fs::create_directories(folder);
  const std::string scene = write_scene(folder);
  Datum_File_Name = (ov_test::data_folder().parent_path().parent_path() / "tables" / "Datums.xml").string();
  TSC3DMainFrm window(nullptr);
  TS3DFrm& frame = open_scene(window, scene);
  set_utm_metres(frame);
  const std::string kmz = (folder / "site.kmz").string();
  const TKmzExportOptions offered = export_kmz(frame, kmz);
  // The ground is 100 m square either way: the scales stay near 1.
  EXPECT_NEAR(offered.XScale, 1, 0.01);
  EXPECT_NEAR(offered.YScale, 1, 0.01);

  // The extent of each model's corners, in metres east, north and up.
  platform::TZipReader zip(kmz);
  std::map<std::string, std::array<double, 6>> extents;
  for (std::size_t k = 0; k < zip.Entries().size(); ++k) {
    const std::string& name = zip.Entries()[k].Name;
    if (fs::path(name).extension() != ".dae") continue;
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(zip.Read(k).c_str())) << name;
    const pugi::xml_node array =
        doc.select_node("//float_array[@id='mesh-geometry-position-array']").node();
    std::istringstream numbers(array.child_value());
    std::array<double, 6> e{1E300, -1E300, 1E300, -1E300, 1E300, -1E300};
    double v[3];
    while (numbers >> v[0] >> v[1] >> v[2])
      for (int a = 0; a < 3; ++a) {
        e[2 * a] = std::min(e[2 * a], v[a]);
        e[2 * a + 1] = std::max(e[2 * a + 1], v[a]);
      }
    extents[name] = e;
  }
  const auto model = [&extents](const std::string& part) -> const std::array<double, 6>& {
    for (const auto& [name, extent] : extents)
      if (name.find(part) != std::string::npos) return extent;
    ADD_FAILURE() << "no model named after " << part;
    static const std::array<double, 6> none{};
    return none;
  };
  const auto& tube = model("LogMW1");
  const double across_east = tube[1] - tube[0], across_north = tube[3] - tube[2];
  EXPECT_GT(across_east, 3.4);
  EXPECT_LT(across_east, 4.05);
  EXPECT_GT(across_north, 3.4);
  EXPECT_LT(across_north, 4.05);
  EXPECT_NEAR(across_east / across_north, 1, 0.05);
  EXPECT_NEAR(tube[5] - tube[4], 55, 0.01);  // 1605 down to 1550
  // The tube stands 50 m east and north of the scene's south-west corner.
  EXPECT_NEAR((tube[0] + tube[1]) / 2, 50, 1);
  EXPECT_NEAR((tube[2] + tube[3]) / 2, 50, 1);
  const auto& surface = model("ElevationGrid");
  EXPECT_NEAR(surface[5] - surface[4], 10, 0.01);
  EXPECT_NEAR(surface[1] - surface[0], 100, 0.5);
  EXPECT_NEAR(surface[3] - surface[2], 100, 0.5);
  Datum_File_Name.clear();
}

namespace {

// The view distance the package's KML gives Google Earth.
double kml_look_range(const std::string& kmz) {
  platform::TZipReader zip(kmz);
  for (std::size_t k = 0; k < zip.Entries().size(); ++k) {
    if (fs::path(zip.Entries()[k].Name).extension() != ".kml") continue;
    pugi::xml_document doc;
    if (!doc.load_string(zip.Read(k).c_str())) break;
    return std::stod(doc.select_node("//LookAt/range").node().child_value());
  }
  ADD_FAILURE() << "no KML in " << kmz;
  return 0;
}

}  // namespace

// The models are seen from a distance made of their elevation range: the
// project's range when the project is asked for (here 0 to 1000 ft, so
// 304.8 m), the scene's own otherwise.
TEST_F(ViewerExportTest, KmzModelsTakeTheProjectsElevationRangeWhenAsked) {
  const fs::path folder = file("kmz_range");
  fs::create_directories(folder);
  const std::string scene = write_scene(folder);
  Datum_File_Name = (ov_test::data_folder().parent_path().parent_path() / "tables" / "Datums.xml").string();
  TPlotProjectCoordinates& project = Plot_Project_Coordinates();
  const TPlotProjectCoordinates saved = project;
  project.Coordinate_System = [](TCoordSys& system) {
    system.FDepthUnits = Linear_Feet;
    return true;
  };
  project.Extents = [] {
    TPlotProjectExtents extents;
    extents.Z_Min = 0;
    extents.Z_Max = 1000;
    return extents;
  };
  TSC3DMainFrm window(nullptr);
  TS3DFrm& frame = open_scene(window, scene);
  set_utm_metres(frame);
  const std::string with_project = (folder / "project.kmz").string();
  const TKmzExportOptions offered = export_kmz(frame, with_project);
  EXPECT_TRUE(offered.Use_Project_Dimensions);
  EXPECT_NEAR(kml_look_range(with_project), 3048, 1e-3);

  TSceneExportDialogs& dialogs = Scene_Export_Dialogs();
  const TSceneExportDialogs real = dialogs;
  const std::string own = (folder / "scene.kmz").string();
  TKmzExportOptions scene_range;
  dialogs.Google_Earth = [&](QWidget*, TKmzExportOptions& options, bool& open_after) {
    options.File_Name = own;
    options.Use_Project_Dimensions = false;
    scene_range = options;
    open_after = false;
    return true;
  };
  frame.ExportKMZAction->trigger();
  dialogs = real;
  project = saved;
  Datum_File_Name.clear();
  const double scene_view = (scene_range.ZMax - scene_range.ZMin) * 10;
  EXPECT_NEAR(kml_look_range(own), scene_view < 100 ? 1000 : scene_view, 1e-6);
  EXPECT_GT(std::fabs(kml_look_range(own) - 3048), 1);
}

namespace {

// Every vertex an object sends, as it sends it (drawing axes).
class TVertexLog : public TDrawBase {
 public:
  std::vector<TVector3> Vertices;
  void Vertex3f(float x, float y, float z) override { Vertices.push_back({x, y, z}); }
  void Vertex3d(double x, double y, double z) override { Vertices.push_back({x, y, z}); }
  void Vertex3fv(const float* v) override { Vertices.push_back({v[0], v[1], v[2]}); }
  void Vertex3dv(const double* v) override { Vertices.push_back({v[0], v[1], v[2]}); }
};

// The positions of a COLLADA document's triangle corners.
std::vector<std::array<double, 3>> dae_positions(const std::string& text) {
  pugi::xml_document doc;
  EXPECT_TRUE(doc.load_string(text.c_str()));
  std::vector<std::array<double, 3>> out;
  for (const pugi::xpath_node& node : doc.select_nodes("//float_array[@id='mesh-geometry-position-array']")) {
    std::istringstream numbers(node.node().child_value());
    std::array<double, 3> v;
    while (numbers >> v[0] >> v[1] >> v[2]) out.push_back(v);
  }
  return out;
}

}  // namespace

// KMZ: the scene goes to degrees for the export, where a float step is about
// 0.7 m east and 0.4 m north at longitude 105: objects that keep vertices in
// single precision (an iso-surface's triangles, a triangle list) must still
// land where they stand, to the millimetre. Each
// object's vertices in the UTM scene, converted one by one and measured from
// the package origin as the models are, are the reference.
TEST_F(ViewerExportTest, AKmzModelKeepsSinglePrecisionObjectsInPlace) {
  const fs::path folder = file("kmz_precision");
  fs::create_directories(folder);
  // A sphere of radius 25 m in a 60 m block of 2 m cells at easting 500010,
  // northing 4400010 (zone 13, on the central meridian 105 W).
  const double x0 = 500010, y0 = 4400010, z0 = 1500, h = 2, R = 25;
  const int n = 31;
  TSolid solid;
  solid.x_min = x0;
  solid.y_min = y0;
  solid.z_min = z0;
  solid.x_spacing = solid.y_spacing = solid.z_spacing = h;
  solid.X_Nodes = solid.Y_Nodes = solid.Z_Nodes = n;
  solid.x_max = x0 + (n - 1) * h;
  solid.y_max = y0 + (n - 1) * h;
  solid.z_max = z0 + (n - 1) * h;
  solid.Initialize(0);
  const double c = (n - 1) * h / 2;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      for (int k = 0; k < n; ++k)
        solid.Save_Node(i, j, k, static_cast<float>(R - std::hypot(i * h - c, j * h - c, k * h - c)));
  const std::string model_file = (folder / "sphere.OvMod").string();
  ASSERT_TRUE(solid.save_model(model_file));

  s3d_object writer("", false);
  const s3d_colour_args colours = blue_to_red();
  writer.Solid(writer.DataNode, model_file, "Sphere", true, 1, colours, 0, R, false, 0, 0, std::nullopt, -1E27);
  pugi::xml_node strip = writer.trilist_start(writer.DataNode, "Strip", 0x808080);
  for (const auto& [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {43.3, 0}, {0, 47.7}, {43.3, 47.7}})
    XMLWriteVertex3D(strip, x0 + x, y0 + y, 1590.25);
  const std::string scene = (folder / "site.Du3Z").string();
  writer.Save_To_File(scene);

  Datum_File_Name = (ov_test::data_folder().parent_path().parent_path() / "tables" / "Datums.xml").string();
  TSC3DMainFrm window(nullptr);
  TS3DFrm& frame = open_scene(window, scene);
  set_utm_metres(frame);
  const std::string kmz = (folder / "site.kmz").string();
  const TKmzExportOptions offered = export_kmz(frame, kmz);
  const double lon0 = offered.Longitude, lat0 = offered.Latitude;
  ASSERT_NEAR(lon0, -105, 0.01);

  // The reference: the restored UTM scene's vertices, each converted alone.
  TCoordinateConverter converter;
  converter.InDat.XY_Units = XY_UTM_Meters;
  converter.InDat.Z_Units = Linear_Meters;
  converter.InDat.UTM_Zone = 13;
  Datum_Record_By_Index(22, converter.InDat.Datum);
  converter.OutDat.XY_Units = XY_DD;
  converter.OutDat.Z_Units = Linear_Meters;
  converter.OutDat.UTM_Zone = 13;
  Datum_Record_By_Index(22, converter.OutDat.Datum);
  std::map<std::string, std::vector<std::array<double, 2>>> expected;
  for (std::int32_t i = 0; i < frame.DataRoot()->Count(); ++i) {
    TSceneTreeItem* item = frame.DataRoot()->Child(i);
    if (!item->Data()) continue;
    TVertexLog log;
    item->Data()->Draw(log, false, dmOpaque);
    auto& points = expected[Kmz_Model_Base_Name(item->Text)];
    for (const TVector3& v : log.Vertices) {
      converter.X = v.x;
      converter.Y = v.z;
      ASSERT_TRUE(converter.Process());
      points.push_back({Great_Circle_Distance(lon0, lat0, converter.X, lat0),
                        Great_Circle_Distance(lon0, lat0, lon0, converter.Y)});
    }
  }

  // Every corner of every model lies on a reference vertex of its object.
  platform::TZipReader zip(kmz);
  std::map<std::string, double> worst;
  for (std::size_t k = 0; k < zip.Entries().size(); ++k) {
    const std::string& name = zip.Entries()[k].Name;
    if (fs::path(name).extension() != ".dae") continue;
    const std::vector<std::array<double, 2>>* reference = nullptr;
    std::string object;
    for (const auto& [base, points] : expected)
      if (name.find(base) != std::string::npos) reference = &points, object = base;
    ASSERT_NE(reference, nullptr) << name;
    ASSERT_FALSE(reference->empty()) << name;
    double& far = worst[object];
    for (const auto& p : dae_positions(zip.Read(k))) {
      double nearest = 1E300;
      for (const auto& q : *reference) nearest = std::min(nearest, std::hypot(p[0] - q[0], p[1] - q[1]));
      far = std::max(far, nearest);
    }
  }
  ASSERT_EQ(worst.size(), 2u);
  for (const auto& [object, far] : worst) EXPECT_LT(far, 0.005) << object;
  Datum_File_Name.clear();
}

// The options dialogs as the user meets them.
TEST_F(ViewerExportTest, TheOptionsDialogsCheckWhatTheUserEnters) {
  const fs::path folder = file("dialogs");
  fs::create_directories(folder);
  // Runs `step` on the dialog that is modal when the event loop next turns.
  const auto on_modal = [](std::function<void(QWidget*)> step) {
    QTimer::singleShot(0, [step] {
      QWidget* modal = QApplication::activeModalWidget();
      ASSERT_NE(modal, nullptr);
      step(modal);
    });
  };

  // Google Earth: a name of another kind becomes a .Kmz name.
  TKmzExportOptions options;
  options.File_Name = (folder / "site.kmz").string();
  bool open_after = true;
  on_modal([&](QWidget* dialog) {
    QLineEdit* name = dialog->findChildren<QLineEdit*>().at(0);
    name->setText(QString::fromStdString((folder / "out.txt").string()));
    emit name->editingFinished();
    dialog->findChild<QCheckBox*>()->setChecked(false);
    static_cast<QDialog*>(dialog)->accept();
  });
  ASSERT_TRUE(Scene_Export_Dialogs().Google_Earth(nullptr, options, open_after));
  EXPECT_EQ(options.File_Name, (folder / "out.Kmz").string());
  EXPECT_FALSE(open_after);
  if (QStandardPaths::findExecutable("google-earth-pro").isEmpty() &&
      QStandardPaths::findExecutable("googleearth").isEmpty()) {
    ASSERT_FALSE(face.boxes.empty());
    EXPECT_EQ(face.boxes.back().lines.at(0), "We were unable to find Google Earth on your computer.");
  }

  // Shape export: a layer name is required; unticked objects leave the list.
  std::vector<TSceneExportEntry> list = {{"Top - Elevation Grid", nullptr}, {"Grades - 3DModel", nullptr}};
  std::string out_folder = folder.string(), layer;
  bool warned = false;
  on_modal([&](QWidget* dialog) {
    QTimer::singleShot(0, [&] {
      // The warning about the empty layer name.
      QWidget* box = QApplication::activeModalWidget();
      warned = box && box->inherits("QMessageBox");
      if (box) static_cast<QDialog*>(box)->accept();
      QTimer::singleShot(0, [dialog] {
        dialog->findChild<QListWidget*>()->item(0)->setCheckState(Qt::Unchecked);
        dialog->findChildren<QLineEdit*>().at(1)->setText("Site");
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
      });
    });
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  });
  ASSERT_TRUE(Scene_Export_Dialogs().Shape(nullptr, list, out_folder, layer));
  EXPECT_TRUE(warned);
  EXPECT_EQ(layer, "Site");
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].Text, "Grades - 3DModel");
}
