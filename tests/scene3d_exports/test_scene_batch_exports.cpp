// The 3D exports end to end: the built program makes scenes of known
// geometry from an .ocl script (an imported grid shown as a surface, an
// imported block model shown as voxels), the scenes are read and loaded as
// the viewer loads them, exported through the DXF, shapefile and KMZ
// targets, and each file is read back by an outside reader (ezdxf, OGR,
// assimp) and compared with the nodes by value.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Scenaro3D/base_grid.h"
#include "Scenaro3D/scene_document.h"
#include "Scenaro3D/scene_extent.h"
#include "coords/coordinate_converter.h"
#include "coords/datum_catalogue.h"
#include "core/great_circle.h"
#include "export_tools.h"
#include "graphics_tables/graphics_fixture.h"
#include "platform/zip_archive.h"
#include "Scenaro3D/exports/scene_exports.h"
#include "support/batch_program.h"
#include "support/test_environment.h"

namespace {

namespace fs = std::filesystem;
using TCorner = std::array<double, 3>;

// Grid node (i, j), i = 0..4 east, j = 0..3 north, 10 m apart from
// (500000, 4000000): elevation 100 + 3 i + j².
double node_z(int i, int j) { return 100 + 3 * i + j * j; }

std::string grid_text(double x0, double y0, double step, int decimals) {
  std::ostringstream out;
  out.setf(std::ios::fixed);
  out.precision(decimals);
  out << x0 << "\n" << x0 + 4 * step << "\n" << y0 << "\n" << y0 + 3 * step << "\n" << step << "\n" << step << "\n";
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 5; ++i) out << x0 + i * step << " " << y0 + j * step << " " << node_z(i, j) << "\n";
  return out.str();
}

// The block model: 3 x 2 x 2 nodes 10, 10 and 5 m apart from (500000,
// 4000000, 100), node value x + y + z of its offsets.
std::string block_text() {
  std::string text = "500000\n500020\n4000000\n4000010\n100\n105\n10\n10\n5\n";
  for (int x = 0; x <= 20; x += 10)
    for (int y = 0; y <= 10; y += 10)
      for (int z = 0; z <= 5; z += 5)
        text += std::to_string(500000 + x) + " " + std::to_string(4000000 + y) + " " + std::to_string(100 + z) +
                " " + std::to_string(x + y + z) + "\n";
  return text;
}

const char* const Scenes_Script = R"(DEFINE: GRIDMAP 2D No
DEFINE: GRIDMAP 3D No
DEFINE: GRIDMAP REPORT No
DEFINE: GRID_IMPORT INPUT_FORMAT 2
DEFINE: GRID_IMPORT INPUT_FILE Grid.xyz
DEFINE: GRID_IMPORT OUTPUT_FILE Höhe.OvGrd
EXECUTE: grid_import
DEFINE: GRID_IMPORT INPUT_FILE Degrees.xyz
DEFINE: GRID_IMPORT OUTPUT_FILE Degrees.OvGrd
EXECUTE: grid_import
DEFINE: GRIDMAP CREATE_NEW_GRID No
DEFINE: GRIDMAP 3D Yes
DEFINE: COLORFILL_3D COLOR_SCHEME 0
DEFINE: GRIDMAP OLD_GRID_NAME Höhe.OvGrd
DEFINE: GENERAL 3D_OUTPUT Surface.Du3Z
EXECUTE: grid_display
DEFINE: GRIDMAP OLD_GRID_NAME Degrees.OvGrd
DEFINE: GENERAL 3D_OUTPUT Degrees.Du3Z
EXECUTE: grid_display
DEFINE: SOLID_IMPORT INPUT_FILE Nodes.txt
DEFINE: SOLID_IMPORT OUTPUT_FILE Block.OvMod
DEFINE: SOLID_IMPORT DEFAULT_TO_NULL Yes
DEFINE: MODEL_DISPLAY INCLUDE_DIAGRAM Yes
DEFINE: BLOCK_DIAGRAM ISOSURFACE No
DEFINE: BLOCK_DIAGRAM VOXEL_STYLE 1
DEFINE: GENERAL 3D_OUTPUT Voxels.Du3Z
EXECUTE: solid_import
)";

// The grids of a scene get their nodes, colour tables and node colours as
// the viewer gives them after reading a file.
void load_as_the_viewer_does(TSceneTreeItem& parent) {
  for (std::int32_t i = 0; i < parent.Count(); ++i) {
    TSceneTreeItem* item = parent.Child(i);
    auto* grid = dynamic_cast<T3DBaseGrid*>(item->Data());
    if (grid && !(grid->ModelLoaded && !grid->Embedded)) {
      const bool vertical = grid->Key == tdVertGrid || grid->Key == tdVertColorGrid;
      if (vertical) grid->LoadColorTable();
      grid->ReadModel();
      ASSERT_TRUE(grid->IsLoaded()) << item->Text;
      if (!vertical && grid->Key != td3DColor) grid->LoadColorTable();
      grid->UpdateGridColors();
    }
    load_as_the_viewer_does(*item);
  }
}

struct TLoadedScene {
  pugi::xml_document document;
  TS3DScene scene;
  TSceneDocumentState state;
  TSceneTreeItem* data = nullptr;
  explicit TLoadedScene(const fs::path& file) {
    Load_Scene_File(file.string(), document);
    Read_Scene_Document(document, scene, state);
    data = Scene_Roots(scene).Data;
  }
};

struct TFace {
  std::string layer;
  std::vector<TCorner> points;
};

// The 3DFACEs ezdxf reads: layer and the first three corners.
std::vector<TFace> dxf_faces(const fs::path& file) {
  const auto run = export_test::Run_Tool("/usr/bin/python3", {OV_DXF_ENTITIES, QString::fromStdString(file.string()), "exact"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  std::vector<TFace> faces;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> parts;
    std::istringstream fields(line);
    for (std::string part; std::getline(fields, part, '|');) parts.push_back(part);
    if (parts.size() < 4 || parts[0] != "3DFACE") continue;
    TFace face{parts[1], {}};
    std::istringstream corners(parts[3]);
    for (std::string corner; corners >> corner;) {
      TCorner p{};
      std::sscanf(corner.c_str(), "%lf,%lf,%lf", &p[0], &p[1], &p[2]);
      face.points.push_back(p);
    }
    faces.push_back(face);
  }
  return faces;
}

struct TRecord {
  std::string name;
  double value = 0;
  std::vector<TCorner> ring;
};

// The PolygonZ records OGR reads, with their two attributes.
std::vector<TRecord> shape_records(const fs::path& file, std::string& listing) {
  const auto run = export_test::Run_Tool("ogrinfo", {"-ro", "-al", QString::fromStdString(file.string())});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  listing = run.out;
  std::vector<TRecord> records;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) {
    const auto at = [&](const char* key) { return line.find(key); };
    if (at("MODEL_NAME (String) = ") != std::string::npos) {
      records.push_back({line.substr(at("= ") + 2), 0, {}});
    } else if (at("VALUE (Real) = ") != std::string::npos && !records.empty()) {
      records.back().value = std::stod(line.substr(at("= ") + 2));
    } else if (at("POLYGON ZM ((") != std::string::npos && !records.empty()) {
      std::string coordinates = line.substr(at("((") + 2);
      coordinates = coordinates.substr(0, coordinates.find(')'));
      std::istringstream points(coordinates);
      for (std::string point; std::getline(points, point, ',');) {
        TCorner p{};
        std::sscanf(point.c_str(), "%lf %lf %lf", &p[0], &p[1], &p[2]);
        records.back().ring.push_back(p);
      }
    }
  }
  return records;
}

// The elevation of the surface at (x, y): the viewer fills each cell with
// four triangles, one on each edge, meeting at the cell's centre, which
// holds the mean of the four corners.
double surface_z(double x, double y, double cx, double cy) {
  const int i = std::min(static_cast<int>(std::floor((cx - 500000) / 10)), 3);
  const int j = std::min(static_cast<int>(std::floor((cy - 4000000) / 10)), 2);
  const int corners[4][2] = {{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}};
  // The fan triangle holding the face's centre (cx, cy).
  const double dx = cx - (500005 + 10 * i), dy = cy - (4000005 + 10 * j);
  const int edge = dy <= -std::fabs(dx) ? 0 : dx >= std::fabs(dy) ? 1 : dy >= std::fabs(dx) ? 2 : 3;
  const auto node = [&](int k) {
    const int a = corners[k][0], b = corners[k][1];
    return TCorner{500000.0 + 10 * a, 4000000.0 + 10 * b, node_z(a, b)};
  };
  double mean = 0;
  for (int k = 0; k < 4; ++k) mean += node(k)[2] / 4;
  const TCorner p0 = node(edge), p1 = node((edge + 1) % 4), p2{500005.0 + 10 * i, 4000005.0 + 10 * j, mean};
  // The plane through the three points, solved for z.
  const double ux = p1[0] - p0[0], uy = p1[1] - p0[1], uz = p1[2] - p0[2];
  const double vx = p2[0] - p0[0], vy = p2[1] - p0[1], vz = p2[2] - p0[2];
  const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
  return p0[2] - (nx * (x - p0[0]) + ny * (y - p0[1])) / nz;
}

class SceneBatchExports : public ov_test::GraphicsTest {
 protected:
  fs::path project;
  void SetUp() override {
    GraphicsTest::SetUp();
    project = environment.root() / "Exports";
    fs::create_directories(project);
    ov_test::write_file(project / "Grid.xyz", grid_text(500000, 4000000, 10, 0));
    ov_test::write_file(project / "Degrees.xyz", grid_text(-105, 40, 0.0001, 4));
    ov_test::write_file(project / "Nodes.txt", block_text());
    ov_test::write_file(project / "scenes.ocl", Scenes_Script);
    const ov_test::batch_result run = ov_test::Run_Program_Script(project / "scenes.ocl", 120000);
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.exit_code, 0) << run.errors;
  }
};

}  // namespace

// The surface reaches the DXF as 3D faces on the grid's triangles, in true
// coordinates (easting, northing, elevation: no exaggeration, no offset),
// every face wound the same way, on a layer named after the grid; the
// shapefile holds the same faces as closed PolygonZ rings with the grid's
// name and the face's value.
TEST_F(SceneBatchExports, a_grid_surface_exports_its_nodes_to_dxf_and_shapefile) {
  TLoadedScene surface(project / "Surface.Du3Z");
  load_as_the_viewer_does(*surface.data);
  TDxfExportOptions options;
  options.XMin = 500000, options.XMax = 500040, options.YMin = 4000000, options.YMax = 4000030;
  options.ZMin = 100, options.ZMax = 121;
  Export_Scene_DXF(*surface.data, (project / "surface.dxf").string(), options);
  const std::vector<TSceneExportEntry> list = BuildExportList(*surface.data, false);
  ASSERT_EQ(list.size(), 1u);
  const std::int32_t records = Export_Scene_Shapefile(list, (project / "Surface").string());

  const std::vector<TFace> faces = dxf_faces(project / "surface.dxf");
  ASSERT_GE(faces.size(), 48u);  // at least four triangles a cell
  double area = 0;
  for (const TFace& face : faces) {
    ASSERT_EQ(face.points.size(), 4u);
    EXPECT_EQ(face.layer, "Höhe");
    const TCorner &a = face.points[0], &b = face.points[1], &c = face.points[2];
    const double twice = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
    EXPECT_LE(twice, 1E-6) << "a face wound against the others";
    area -= twice / 2;
    const double cx = (a[0] + b[0] + c[0]) / 3, cy = (a[1] + b[1] + c[1]) / 3;
    for (const TCorner& p : {a, b, c}) {
      EXPECT_NEAR(p[2], surface_z(p[0], p[1], cx, cy), 1E-4) << p[0] << " " << p[1];
      EXPECT_GE(p[0], 500000);
      EXPECT_LE(p[1], 4000030);
    }
  }
  EXPECT_NEAR(area, 40.0 * 30.0, 1E-6);  // the faces tile the grid once

  std::string listing;
  const std::vector<TRecord> rings = shape_records(project / "Surface.shp", listing);
  EXPECT_NE(listing.find("Geometry: 3D Measured Polygon"), std::string::npos) << listing.substr(0, 600);
  EXPECT_NE(listing.find("MODEL_NAME: String (40.0)"), std::string::npos);
  EXPECT_NE(listing.find("VALUE: Real (20.6)"), std::string::npos);
  ASSERT_EQ(rings.size(), faces.size());
  ASSERT_EQ(records, static_cast<std::int32_t>(faces.size()));
  for (std::size_t k = 0; k < rings.size(); ++k) {
    EXPECT_EQ(rings[k].name, "Höhe");
    ASSERT_EQ(rings[k].ring.size(), 4u);
    for (int c = 0; c < 4; ++c)
      for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(rings[k].ring[c][axis], faces[k].points[c % 3][axis], 1E-6) << k;
    // The value of a face is the elevation of one of its corners.
    bool corner_value = false;
    for (const TCorner& p : faces[k].points) corner_value |= std::fabs(p[2] - rings[k].value) < 1E-6;
    EXPECT_TRUE(corner_value) << k << " " << rings[k].value;
  }
}

// Each node of the block model becomes a box of one node spacing around it;
// a box has six quadrilateral faces.
TEST_F(SceneBatchExports, block_model_voxels_export_as_boxes_around_the_nodes) {
  TLoadedScene voxels(project / "Voxels.Du3Z");
  load_as_the_viewer_does(*voxels.data);
  Export_Scene_DXF(*voxels.data, (project / "voxels.dxf").string(), TDxfExportOptions{});
  const std::vector<TFace> faces = dxf_faces(project / "voxels.dxf");
  ASSERT_EQ(faces.size(), 12u * 6u);
  std::map<std::array<long, 3>, int> faces_per_box;
  for (const TFace& face : faces) {
    TCorner centre{};
    for (int c = 0; c < 3; ++c)
      for (int axis = 0; axis < 3; ++axis) centre[axis] += face.points[c][axis] / 3;
    // A face lies on the side of one box: half a spacing from its node.
    const std::array<long, 3> node{std::lround((centre[0] - 500000) / 10) * 10, std::lround((centre[1] - 4000000) / 10) * 10,
                                   std::lround((centre[2] - 100) / 5) * 5};
    for (const TCorner& p : face.points) {
      EXPECT_LE(std::fabs(p[0] - 500000 - node[0]), 5 + 1E-6);
      EXPECT_LE(std::fabs(p[1] - 4000000 - node[1]), 5 + 1E-6);
      EXPECT_LE(std::fabs(p[2] - 100 - node[2]), 2.5 + 1E-6);
    }
    ++faces_per_box[node];
  }
  EXPECT_EQ(faces_per_box.size(), 12u);
}

// The KMZ of a scene in degrees: the model's vertices, read by assimp, are
// metres east and north of the south-west corner and elevations above the
// lowest, exaggerated once, raised by the offset.
TEST_F(SceneBatchExports, a_surface_in_degrees_reaches_collada_in_metres) {
  TLoadedScene degrees(project / "Degrees.Du3Z");
  load_as_the_viewer_does(*degrees.data);
  Export_Scene_DXF(*degrees.data, (project / "degrees.dxf").string(), TDxfExportOptions{});
  const std::vector<TFace> faces = dxf_faces(project / "degrees.dxf");
  ASSERT_FALSE(faces.empty());
  TKmzExportOptions options;
  options.File_Name = (project / "degrees.kmz").string();
  options.Longitude = -105, options.Latitude = 40;
  options.ZMin = 100, options.ZMax = 121, options.ZScale = 2, options.Offset = 5;
  options.Use_Project_Dimensions = false;
  ASSERT_EQ(Export_Scene_KMZ(BuildExportList(*degrees.data, true), options), 1);
  platform::TZipReader zip(options.File_Name);
  const fs::path dae = project / "model.dae";
  ov_test::write_file(dae, zip.Read(1));
  const fs::path obj = project / "model.obj";
  const auto run = export_test::Run_Tool("assimp", {"export", QString::fromStdString(dae.string()),
                                                    QString::fromStdString(obj.string())});
  ASSERT_EQ(run.exit_code, 0) << run.err << run.out;
  // assimp turns the Z-up model to Y-up: (x, y, z) is read as (x, z, -y).
  std::vector<TCorner> vertices;
  std::vector<std::array<int, 3>> triangles;
  std::ifstream in(obj);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    if (kind == "v") {
      double x = 0, y = 0, z = 0;
      words >> x >> y >> z;
      vertices.push_back({x, -z, y});
    } else if (kind == "f") {
      std::array<int, 3> t{};
      for (int& index : t) {
        std::string corner;
        words >> corner;
        index = std::stoi(corner) - 1;
      }
      triangles.push_back(t);
    }
  }
  ASSERT_EQ(triangles.size(), faces.size());
  for (std::size_t k = 0; k < faces.size(); ++k)
    for (int c = 0; c < 3; ++c) {
      // Corners are written in reverse order, so that faces keep facing up.
      const TCorner& p = faces[k].points[2 - c];
      const TCorner& got = vertices[static_cast<std::size_t>(triangles[k][c])];
      EXPECT_NEAR(got[0], Great_Circle_Distance(-105, 40, p[0], 40), 1E-3) << k;
      EXPECT_NEAR(got[1], Great_Circle_Distance(-105, 40, -105, p[1]), 1E-3) << k;
      EXPECT_NEAR(got[2], (p[2] - 100) * 2 + 5, 1E-3) << k;
    }
}

// The same exports, and the viewer's conversion, run by the program from a
// script on the scene file their options name. The surface lies in UTM zone
// 13: the DXF and the shapefile keep its coordinates, the KMZ model is in
// metres from its south-west corner (40 by 30 m, as the grid), and the
// conversion into zone 12 moves it to that zone's eastings.
TEST_F(SceneBatchExports, the_scene_exports_and_conversion_run_from_a_script_on_the_scene_they_name) {
  ov_test::write_file(project / "utm.ocl",
                      std::string(ov_test::Metres_Units_Script) +
                          "SQL:\nUPDATE [ProjectInfo] SET [Value] = 'XY_UTM_Meters' WHERE [Item] IN ('Coordinate "
                          "Type', 'Output Units')\nSQL-END:\n"
                          "SQL:\nINSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ('DBUnits', 'UTM "
                          "Zone', '13')\nSQL-END:\n"
                          "DEFINE: GRIDMAP 2D No\nDEFINE: GRIDMAP REPORT No\nDEFINE: GRIDMAP CREATE_NEW_GRID No\n"
                          "DEFINE: GRIDMAP 3D Yes\nDEFINE: GRIDMAP OLD_GRID_NAME Höhe.OvGrd\n"
                          "DEFINE: GENERAL 3D_OUTPUT Utm.Du3Z\nEXECUTE: grid_display\n"
                          "DEFINE: SC3D_DXF_EXPORT INPUT_FILE Utm.Du3Z\nDEFINE: SC3D_DXF_EXPORT OUTPUT_FILE utm.dxf\n"
                          "EXECUTE: sc3d_dxf_export\n"
                          "DEFINE: SC3D_SHAPE_EXPORT INPUT_FILE Utm.Du3Z\nDEFINE: SC3D_SHAPE_EXPORT ROOT Faces\n"
                          "EXECUTE: sc3d_shape_export\n"
                          "DEFINE: SC3D_KMZ_EXPORT INPUT_FILE Utm.Du3Z\nDEFINE: SC3D_KMZ_EXPORT OUTPUT_FILE utm.kmz\n"
                          "DEFINE: SC3D_KMZ_EXPORT PROJECT_DIMENSIONS No\nDEFINE: SC3D_KMZ_EXPORT VERT_EXAG 1\n"
                          "EXECUTE: sc3d_kmz_export\n"
                          "DEFINE: THREED_COORD_CONVERTER INPUT_FILE Utm.Du3Z\n"
                          "DEFINE: THREED_COORD_CONVERTER OUTPUT_FILE Zone12.Du3Z\nDEFINE: OV2D_PROJ PROJ_TYPE 0\n"
                          "DEFINE: OV2D_PROJ UTM_METERS Yes\nDEFINE: OV2D_PROJ UTM_ZONE 12\n"
                          "DEFINE: OV2D_PROJ UTM_DATUM 22\nEXECUTE: threed_coord_converter\n");
  const ov_test::batch_result run = ov_test::Run_Program_Script(project / "utm.ocl", 120000);
  ASSERT_TRUE(run.finished);
  ASSERT_EQ(run.exit_code, 0) << run.errors;

  const std::vector<TFace> faces = dxf_faces(project / "utm.dxf");
  ASSERT_GE(faces.size(), 48u);
  for (const TFace& face : faces) {
    EXPECT_EQ(face.layer, "Höhe");
    for (const TCorner& p : face.points) {
      EXPECT_GE(p[0], 500000 - 1E-6);
      EXPECT_LE(p[0], 500040 + 1E-6);
      EXPECT_GE(p[1], 4000000 - 1E-6);
      EXPECT_LE(p[1], 4000030 + 1E-6);
    }
  }
  std::string listing;
  EXPECT_EQ(shape_records(project / "Faces.shp", listing).size(), faces.size()) << listing.substr(0, 400);

  platform::TZipReader zip((project / "utm.kmz").string());
  std::size_t model = zip.Entries().size();
  for (std::size_t k = 0; k < zip.Entries().size(); ++k)
    if (zip.Entries()[k].Name.ends_with(".dae")) model = k;
  ASSERT_LT(model, zip.Entries().size());
  const fs::path dae = project / "utm.dae", obj = project / "utm.obj";
  ov_test::write_file(dae, zip.Read(model));
  const auto converted = export_test::Run_Tool(
      "assimp", {"export", QString::fromStdString(dae.string()), QString::fromStdString(obj.string())});
  ASSERT_EQ(converted.exit_code, 0) << converted.err << converted.out;
  double east = 0, north = 0;
  std::ifstream in(obj);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string kind;
    double x = 0, y = 0, z = 0;
    if (words >> kind >> x >> y >> z && kind == "v") {
      east = std::max(east, x);
      north = std::max(north, -z);
    }
  }
  // Metres on the package's sphere against the projection's ellipsoid:
  // within a quarter of a per cent.
  EXPECT_NEAR(east, 40, 0.1);
  EXPECT_NEAR(north, 30, 0.1);

  // The converter's own answer for the grid's south-west corner in zone 12.
  TCoordinateConverter expected;
  expected.InDat.XY_Units = XY_UTM_Meters;
  expected.InDat.UTM_Zone = 13;
  Datum_Record_By_Index(22, expected.InDat.Datum);
  expected.OutDat = expected.InDat;
  expected.OutDat.UTM_Zone = 12;
  expected.X = 500000;
  expected.Y = 4000000;
  ASSERT_TRUE(expected.Process());
  TLoadedScene zone12(project / "Zone12.Du3Z");
  load_as_the_viewer_does(*zone12.data);
  EXPECT_EQ(zone12.state.Coordinates.Zone, 12);
  TWorldDim world = TWorldDim::Empty();
  Add_Item_Extent(*zone12.data, world);
  EXPECT_NEAR(world.West, expected.X, 0.5);
  EXPECT_NEAR(world.South, expected.Y, 0.5);
}
