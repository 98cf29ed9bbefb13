/*
 * Turns datasheet rows into pieces of a 3D scene, with one tool class for each kind of object. A
 * tool's Process binds its columns to member variables and then, except for the perimeter fence,
 * hands over to Run, which makes the scene and starts the row driver of TDataGator. Process_Row
 * reads the bound members for the current row and writes into S3D under Primary_Group. Binding
 * therefore comes before Run, and the scene has to exist before the first row. After a true result
 * the finished scene is in S3D.
 */
#include "tools/scenes/object_tools.h"

#include "core/zardoz.h"
#include "scene3d_output/writer/s3d_object.h"

// --- The base ------------------------------------------------------------------------------

TGU_SceneTool::TGU_SceneTool(TOvCommandType op_type, TSuperGrid& datasheet, const TSceneToolUnits& units)
    : TDataGator(op_type, false, datasheet), Units(units) {}

// Defined here and not in the header because the unique_ptr member needs the complete s3d_object
// type to delete it, and the header only declares that class.
TGU_SceneTool::~TGU_SceneTool() = default;

// Binds two columns to one variable, so that a row's X and Y are read as a pair; the Y column goes
// last in the call, after the required flag.
bool TGU_SceneTool::Def_XY(TGatorXY& xy, std::int32_t x_column, std::int32_t y_column, bool required) {
  return DefCol(xy, x_column, Units.Output_XY_Units, true, required, y_column);
}

// Also used for radii, heights, widths and label offsets, so those lengths come in the elevation
// unit even where they are laid out along X or Y.
bool TGU_SceneTool::Def_Z(TGatorReal& z, std::int32_t column, bool required) {
  return DefCol(z, column, Units.Output_Z_Units, true, required);
}

// Called last by a tool's Process, once its columns are bound. A second run replaces the scene of
// the first.
bool TGU_SceneTool::Run(const std::string& group_name) {
  S3D = std::make_unique<s3d_object>("", true);
  Primary_Group = S3D->group(S3D->DataNode, group_name);
  // The qualified name calls the base class's driver directly. A plain Process() would dispatch to
  // the derived override, which calls Run again, and the two would recurse without end.
  if (!TDataGator::Process()) {
    // A half-filled scene is never left behind: after a stopped run S3D is null. Primary_Group is
    // not cleared, so go by S3D or the return value before touching it.
    S3D.reset();
    return false;
  }
  Finalize();
  return true;
}

// --- Tubes ---------------------------------------------------------------------------------

TGU_Cylinders::TGU_Cylinders(TSuperGrid& datasheet, const TTubesOptions& options)
    : TGU_SceneTool(tubes_command, datasheet, options.Units), m_options(options) {}

bool TGU_Cylinders::Process() {
  const TTubesOptions& o = m_options;
  // The name is optional, so the result is ignored; the columns below each end the run when they
  // cannot be bound.
  DefCol(ID, o.ID_Column, false);
  // The chain stops at the first column that fails, before Run, so no scene is made for a sheet
  // that lacks a needed column.
  if (!DefCol(Color, o.Color_Column, true) || !Def_XY(XY1, o.X1_Column, o.Y1_Column) || !Def_Z(Z1, o.Z1_Column) ||
      !Def_XY(XY2, o.X2_Column, o.Y2_Column) || !Def_Z(Z2, o.Z2_Column) || !Def_Z(Radius, o.Radius_Column))
    return false;
  return Run(o.Group_Name);
}

void TGU_Cylinders::Process_Row() {
  // The second point is passed to the writer before the first, the same end-then-start order as in
  // the other cylinder calls here.
  const xyz_type p1{XY1.X, XY1.Y, Z1.Value}, p2{XY2.X, XY2.Y, Z2.Value};
  // The writer widens the extents by the ends and the radius.
  S3D->cylinder(Primary_Group, ID.Value, true, static_cast<TColor>(Color.Value), p2, p1, Radius.Value);
}

// --- Tanks ---------------------------------------------------------------------------------

TGU_HorTanks::TGU_HorTanks(TSuperGrid& datasheet, const TTanksOptions& options)
    : TGU_SceneTool(h_tanks_command, datasheet, options.Units), m_options(options) {}

// Binds one elevation for both ends, which is what keeps the tank level; the height column is left
// alone.
bool TGU_HorTanks::Process() {
  const TTanksOptions& o = m_options;
  DefCol(ID, o.ID_Column, false);
  if (!Def_XY(XY1, o.X1_Column, o.Y1_Column) || !Def_XY(XY2, o.X2_Column, o.Y2_Column) || !Def_Z(Z, o.Z_Column) ||
      !Def_Z(Radius, o.Radius_Column) || !Def_Z(Offset, o.Offset_Column) || !DefCol(Color, o.Color_Column, true))
    return false;
  return Run(o.Group_Name);
}

// Z is the elevation of the tank's axis, not of its bottom, so the shell reaches from Z - Radius
// to Z + Radius.
void TGU_HorTanks::Process_Row() {
  const pugi::xml_node tank = S3D->group(Primary_Group, ID.Value);
  const xyz_type p1{XY1.X, XY1.Y, Z.Value}, p2{XY2.X, XY2.Y, Z.Value};
  S3D->cylinder(tank, "Tank", true, static_cast<TColor>(Color.Value), p2, p1, Radius.Value);
  if (!m_options.Plot_Labels) return;
  // The label is anchored on the shell above the middle of the axis. With ends at X 0 and 10, Z
  // 100, radius 2 and offset 3, the anchor is X 5, Z 102 and the text stands at Z 105.
  const xyz_type top{(p1.X + p2.X) / 2, (p1.Y + p2.Y) / 2, Z.Value + Radius.Value};
  S3D->lab(tank, top, {top.X, top.Y, top.Z + Offset.Value}, ID.Value, m_options.Font, true);
}

TGU_VertTanks::TGU_VertTanks(TSuperGrid& datasheet, const TTanksOptions& options)
    : TGU_SceneTool(v_tanks_command, datasheet, options.Units), m_options(options) {}

// Uses only the first point of the shared tank options, and needs a height where the lying tank
// needs a second point.
bool TGU_VertTanks::Process() {
  const TTanksOptions& o = m_options;
  DefCol(ID, o.ID_Column, false);
  if (!Def_XY(XY, o.X1_Column, o.Y1_Column) || !Def_Z(Z, o.Z_Column) || !Def_Z(Radius, o.Radius_Column) ||
      !Def_Z(Height, o.Height_Column) || !Def_Z(Offset, o.Offset_Column) || !DefCol(Color, o.Color_Column, true))
    return false;
  return Run(o.Group_Name);
}

void TGU_VertTanks::Process_Row() {
  const pugi::xml_node tank = S3D->group(Primary_Group, ID.Value);
  // Here Z is the bottom of the tank, unlike the lying tank's axis elevation. Z 100 and height 8
  // give a top at 108, which is also where the label is anchored.
  const xyz_type base{XY.X, XY.Y, Z.Value}, top{XY.X, XY.Y, Z.Value + Height.Value};
  S3D->cylinder(tank, "Tank", true, static_cast<TColor>(Color.Value), top, base, Radius.Value);
  if (m_options.Plot_Labels)
    S3D->lab(tank, top, {top.X, top.Y, top.Z + Offset.Value}, ID.Value, m_options.Font, true);
}

// --- Image panels ---------------------------------------------------------------------------

namespace {

// Shared by the panels and the cubes. The corners come as a reference to an array of exactly four,
// so a list of another length does not compile; their order is passed on unchanged and decides how
// the image lies on the panel.
void image_element(s3d_object& scene, pugi::xml_node parent, const std::string& name, const std::string& file,
                   bool transparent, TColor mask, const xyz_type (&corners)[4]) {
  scene.bitmap(parent, name, file, transparent, mask, corners[0], corners[1], corners[2], corners[3]);
  // The corners are reported to the scene separately from the bitmap, so that its extents take in
  // the panel.
  for (const xyz_type& corner : corners) scene.update(corner);
}

}  // namespace

TGU_HorPanels::TGU_HorPanels(TSuperGrid& datasheet, const TPanelsOptions& options)
    : TGU_SceneTool(h_panels_command, datasheet, options.Units), m_options(options) {}

bool TGU_HorPanels::Process() {
  const TPanelsOptions& o = m_options;
  DefCol(Name, o.Name_Column, false);
  if (!DefCol(File, o.File_Column, true)) return false;
  // Corner k comes from column pair k. The corners are not sorted, so the sheet has to give them
  // in order round the outline; a crossed order gives a crossed panel.
  for (int k = 0; k < 4; ++k)
    if (!Def_XY(XY[k], o.X_Column[k], o.Y_Column[k])) return false;
  if (!Def_Z(Z, o.Z_Column)) return false;
  return Run(o.Group_Name);
}

void TGU_HorPanels::Process_Row() {
  // One elevation for the whole panel: it lies flat.
  const xyz_type corners[4] = {{XY[0].X, XY[0].Y, Z.Value},
                               {XY[1].X, XY[1].Y, Z.Value},
                               {XY[2].X, XY[2].Y, Z.Value},
                               {XY[3].X, XY[3].Y, Z.Value}};
  image_element(*S3D, Primary_Group, Name.Value, File.Value, m_options.Transparent, m_options.Transparent_Color,
                corners);
}

TGU_VertPanels::TGU_VertPanels(TSuperGrid& datasheet, const TPanelsOptions& options)
    : TGU_SceneTool(v_panels_command, datasheet, options.Units), m_options(options) {}

// Only the first two of the four corner column pairs are used; the two elevations supply the rest
// of the outline.
bool TGU_VertPanels::Process() {
  const TPanelsOptions& o = m_options;
  DefCol(Name, o.Name_Column, false);
  if (!DefCol(File, o.File_Column, true) || !Def_XY(XY1, o.X_Column[0], o.Y_Column[0]) ||
      !Def_XY(XY2, o.X_Column[1], o.Y_Column[1]) || !Def_Z(Z1, o.Z1_Column) || !Def_Z(Z2, o.Z2_Column))
    return false;
  return Run(o.Group_Name);
}

void TGU_VertPanels::Process_Row() {
  // Goes up at the first point, across, and down at the second. With points at X 0 and 10 and
  // elevations 100 and 120 the corners are (0, 100), (0, 120), (10, 120), (10, 100). Z1 and Z2 are
  // not sorted, so swapping them turns the image over.
  const xyz_type corners[4] = {{XY1.X, XY1.Y, Z1.Value},
                               {XY1.X, XY1.Y, Z2.Value},
                               {XY2.X, XY2.Y, Z2.Value},
                               {XY2.X, XY2.Y, Z1.Value}};
  image_element(*S3D, Primary_Group, Name.Value, File.Value, m_options.Transparent, m_options.Transparent_Color,
                corners);
}

// --- Image cubes ----------------------------------------------------------------------------

TGU_ImageCubes::TGU_ImageCubes(TSuperGrid& datasheet, const TImageCubesOptions& options)
    : TGU_SceneTool(pic_cube_command, datasheet, options.Units), m_options(options) {}

bool TGU_ImageCubes::Process() {
  Zardoz_Show_Line("Creating Image Cubes ...");
  const TImageCubesOptions& o = m_options;
  if (!DefCol(Title, o.Title_Column, true) || !Def_XY(XY, o.X_Column, o.Y_Column) || !Def_Z(Z, o.Z_Column))
    return false;
  // Fixed dimensions replace the row's: their columns are not needed then,
  // and a sheet without them still draws.
  if (!o.Fixed_Dimensions && (!Def_Z(Width, o.Width_Column) || !Def_Z(Depth, o.Depth_Column) ||
                              !Def_Z(Height, o.Height_Column)))
    return false;
  // All six images are needed; one face column that cannot be bound ends the run before a scene is
  // made.
  for (int k = 0; k < 6; ++k)
    if (!DefCol(Face[k], o.Face_Column[k], true)) return false;
  return Run(o.Group_Name);
}

void TGU_ImageCubes::Process_Row() {
  const TImageCubesOptions& o = m_options;
  const double x = XY.X, y = XY.Y, z = Z.Value;
  // Halved because the row's point is the centre of the box: a width of 20 at X 100 runs from 90
  // to 110. Width lies along X, depth along Y and height along Z. With fixed dimensions the row's
  // variables were never bound, so they must not be read.
  const double w = (o.Fixed_Dimensions ? o.Width : Width.Value) / 2;
  const double d = (o.Fixed_Dimensions ? o.Depth : Depth.Value) / 2;
  const double h = (o.Fixed_Dimensions ? o.Height : Height.Value) / 2;
  const pugi::xml_node cube = S3D->group(Primary_Group, Title.Value);
  struct face_corners {
    const char* name;
    int file;  // index into Face: Base, Top, West, East, South, North
    xyz_type corners[4];
  };
  // The faces are written in a different order from the face columns, so the index in each entry,
  // not its place in this table, picks the image. Side faces start at a lower corner and go up,
  // across and down; top and base share one order in plan.
  const face_corners faces[6] = {
      {"Top", 1, {{x - w, y - d, z + h}, {x - w, y + d, z + h}, {x + w, y + d, z + h}, {x + w, y - d, z + h}}},
      {"Base", 0, {{x - w, y - d, z - h}, {x - w, y + d, z - h}, {x + w, y + d, z - h}, {x + w, y - d, z - h}}},
      {"West", 2, {{x - w, y + d, z - h}, {x - w, y + d, z + h}, {x - w, y - d, z + h}, {x - w, y - d, z - h}}},
      {"East", 3, {{x + w, y - d, z - h}, {x + w, y - d, z + h}, {x + w, y + d, z + h}, {x + w, y + d, z - h}}},
      {"South", 4, {{x - w, y - d, z - h}, {x - w, y - d, z + h}, {x + w, y - d, z + h}, {x + w, y - d, z - h}}},
      {"North", 5, {{x - w, y + d, z - h}, {x - w, y + d, z + h}, {x + w, y + d, z + h}, {x + w, y + d, z - h}}}};
  for (const face_corners& face : faces)
    image_element(*S3D, cube, face.name, Face[face.file].Value, o.Transparent, o.Transparent_Color, face.corners);
}

// --- Triangles ------------------------------------------------------------------------------

TGU_Triangles::TGU_Triangles(TSuperGrid& datasheet, const TTrianglesOptions& options)
    : TGU_SceneTool(triangles_3d_command, datasheet, options.Units), m_options(options) {}

bool TGU_Triangles::Process() {
  Zardoz_Show_Line("Creating triangles ...");
  const TTrianglesOptions& o = m_options;
  DefCol(Title, o.Title_Column, false);
  if (!DefCol(Color, o.Color_Column, true)) return false;
  // Each corner has its own elevation, so the triangle may lie at any slope.
  for (int k = 0; k < 3; ++k)
    if (!Def_XY(XY[k], o.X_Column[k], o.Y_Column[k]) || !Def_Z(Z[k], o.Z_Column[k])) return false;
  return Run("Triangles");
}

void TGU_Triangles::Process_Row() {
  // Each row gets a group, and the optional title names both that group and the triangle in it.
  const pugi::xml_node group = S3D->group(Primary_Group, Title.Value);
  // Filled: no thickness of its own; outlined: three lines of the width.
  S3D->triangle(group, Title.Value, static_cast<TColor>(Color.Value), m_options.Thickness, 0, !m_options.Outline,
                {XY[0].X, XY[0].Y, Z[0].Value}, {XY[1].X, XY[1].Y, Z[1].Value}, {XY[2].X, XY[2].Y, Z[2].Value});
}

// --- Perimeter fence ------------------------------------------------------------------------

TGU_PerimPlot::TGU_PerimPlot(TSuperGrid& datasheet, const TPerimeterOptions& options)
    : TGU_SceneTool(perimeter_3d_command, datasheet, options.Units), m_options(options) {}

// Does the work of Run itself, because the vertex list has to be opened between making the primary
// group and reading the first row.
bool TGU_PerimPlot::Process() {
  Zardoz_Show_Line("Creating 3D perimeter ...");
  const TPerimeterOptions& o = m_options;
  if (!Def_XY(XY, o.X_Column, o.Y_Column) || !Def_Z(Z_Min, o.Z_Min_Column) || !Def_Z(Z_Max, o.Z_Max_Column))
    return false;
  S3D = std::make_unique<s3d_object>("", true);
  Primary_Group = S3D->group(S3D->DataNode, "Perimeter");
  // One list takes the vertices of the whole sheet, which is why the fence has a single colour and
  // no colour column.
  Vertices = S3D->trilist_start(Primary_Group, "Vertices", o.Color);
  if (!TDataGator::Process()) {
    S3D.reset();
    return false;
  }
  Finalize();
  return true;
}

void TGU_PerimPlot::Process_Row() {
  // The list is a strip: each row's pair of points closes two triangles
  // with the pair before it.
  S3D->vertex(Vertices, {XY.X, XY.Y, Z_Min.Value});
  // Lower point first, then upper, on every row: swapping them on some rows would twist the strip.
  // Three rows give six vertices and four triangles. The first row is not added again at the end,
  // so the fence closes only if the sheet repeats that point.
  S3D->vertex(Vertices, {XY.X, XY.Y, Z_Max.Value});
}

// --- Flow lines -----------------------------------------------------------------------------

TGU_FlowLines::TGU_FlowLines(TSuperGrid& datasheet, const TFlowLinesOptions& options)
    : TGU_SceneTool(flowlines_command, datasheet, options.Units), m_options(options) {}

bool TGU_FlowLines::Process() {
  Zardoz_Show_Line("Processing flowpath data ...");
  const TFlowLinesOptions& o = m_options;
  if (!DefCol(Path, o.Path_Column, true) || !Def_XY(XY, o.X_Column, o.Y_Column) || !Def_Z(Z, o.Z_Column) ||
      !DefCol(Color, o.Color_Column, false))
    return false;
  // Reset for each run, so that a second run does not join its first row to the last point of the
  // one before.
  m_first = true;
  return Run("Flowlines");
}

// Rows are compared only with the row before, so the paths have to be grouped in the sheet: rows
// named A, A, B, A give three lists, two of them for A.
void TGU_FlowLines::Process_Row() {
  const xyz_type point{XY.X, XY.Y, Z.Value};
  // The flag is needed besides the name, because an empty name on the first row would equal the
  // initial m_path and a tube would be added to a list never started.
  if (m_first || Path.Value != m_path) {
    m_first = false;
    m_path = Path.Value;
    m_cylinders = S3D->cylinders_start(Primary_Group, "Path: " + m_path, true);
  } else {
    // The tube takes the colour of the row it ends at, so the colour on a path's first row is not
    // used. A path of n rows gets n - 1 tubes, and one of a single row gets none.
    S3D->cylinders_add(m_cylinders, static_cast<TColor>(Color.Value), point, m_previous, m_options.Radius);
  }
  // Set on every row, also the one that opens a path, since that point is where the path's first
  // tube starts.
  m_previous = point;
}
