/*
 * Turns a set of points into a saved block model. Interpolate_Solid_From_Particles sizes the
 * solid, prepares the particles and hands them to a TModeler, whose Interpolate_Block_Model does
 * the work in a fixed order: options, points, faults, filter surfaces, flattening, node status,
 * one algorithm, then the post-steps and the save. The steps share Working_Options, Points,
 * Faults, Warper and the solid, and each relies on the state the earlier ones left. A colour run
 * repeats that sequence for three channels through temporary files and then merges them into one
 * solid.
 */
#include "modeling/block/modeler.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/file_utilities.h"
#include "core/ranges.h"
#include "core/run_messages.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "modeling/block/block_modeling_options.h"
#include "modeling/block/idw_modelers.h"
#include "modeling/block/kriging_3d.h"
#include "modeling/block/lateral_modelers.h"
#include "modeling/block/location_grids.h"
#include "modeling/block/simple_modelers.h"
#include "modeling/block/solid.h"
#include "modeling/block/solid_compatibility.h"
#include "modeling/block/solid_dimensions.h"
#include "modeling/block/solid_smooth.h"
#include "modeling/block/warper.h"
#include "modeling/gridding/grid_statistics.h"
#include "modeling/modeling_services.h"
#include "modeling/points/particles.h"
#include "modeling/points/points.h"
#include "modeling/search/fault_triangles.h"
#include "platform/errors/ov_error.h"

namespace {

bool is_null_modeler(double v) { return std::isnan(v) || Is_No_Data(v); }

// The positions of the particles lowered by the warping grid, without those
// it cannot lower, as the warper treats the points to interpolate.
TParticles Flattened_Particles(const TParticles& particles, const TWarper& warper) {
  // Only the three coordinate columns are switched on, so the copy carries positions and no
  // values. A particle that Offset_Point rejects is left out, so the copy can be shorter than its
  // source, while Add_XYZ still receives the index from the source list.
  TParticle_Columns columns;
  columns.X3_Used = columns.Y3_Used = columns.Z3_Used = true;
  TParticles flattened;
  flattened.Initialize(columns);
  for (std::int32_t i = 0; i < particles.Population; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const double x = particles.X3.Dat[k], y = particles.Y3.Dat[k];
    double z = particles.Z3.Dat[k];
    if (warper.Offset_Point(x, y, z)) flattened.Add_XYZ(i, x, y, z);
  }
  return flattened;
}

}  // namespace

TModeler::TModeler(TSolid* ASolid, std::int32_t AAlgorithm) : Solid(ASolid), Algorithm(AAlgorithm) {}
// Defined here because the header only forward-declares TWarper and TSolid, and unique_ptr needs
// the complete types to delete them.
TModeler::~TModeler() = default;

// Reads the search variation from Working_Options, so the options of the run must be in place
// before the call. The object comes back without its solid, cube, options, points or faults;
// Interpolate_Block_Model fills those in. Kriging alone also gets the name of the solid.
std::unique_ptr<TModeler_Core> TModeler::Create_Algorithm(const std::string& Solid_Name) const {
  switch (Algorithm) {
    case Algorithm_Distance_To_Point:
      return std::make_unique<TModeler_Distance_To_Point>();
    case Algorithm_Dweight:
      return std::make_unique<TModeler_Dweight>();
    case Algorithm_IDW_Table:
      return std::make_unique<TModeler_IDWTB>();
    case Algorithm_IDW_Advanced:
      switch (Working_Options.IDW_Search_Method) {
        case 0:
          return std::make_unique<TModeler_IDW_Advanced_Fast>();
        case 1:
          return std::make_unique<TModeler_IDW_Sector_Based>();
        case 2:
          return std::make_unique<TModeler_IDW_Advanced_Classic>();
        default:
          Report_Run_Information("Unrecognized algorithm variation.");
          return nullptr;
      }
    case Algorithm_IDW_Isotropic:
      return std::make_unique<TModeler_IDW2>();
    case Algorithm_IDW_Anisotropic:
      return std::make_unique<TModeler_Anisotropic>();
    case Algorithm_Closest_Point:
      return std::make_unique<TModeler_Closest_Point>();
    case Algorithm_Lateral_Extrusion:
      return std::make_unique<TLateral_Extrusion>();
    case Algorithm_Highest_Probability:
      return std::make_unique<THighest_Probability>();
    case Algorithm_Lateral_Blending:
      return std::make_unique<TLateral_Blending>();
    case Algorithm_Kriging: {
      auto kriging = std::make_unique<TKriging3D>();
      kriging->Solid_Name = Solid_Name;
      return kriging;
    }
    default:
      Report_Run_Information("Error: Unrecognized Algorithm");
      return nullptr;
  }
}

// Appends to the points already imported. It has to run before the logarithms and the warping, so
// that the added points go through the same transformations as the others. A load error is shown
// and turned into false, which ends the run.
bool TModeler::Add_Datasheet_Points() {
  const TBlock_Modeling_Options& o = Working_Options;
  Zardoz_Show_Line("Loading data ...");
  try {
    for (const TXYZG_Point& p : Modeling_Services().Load_Datasheet_XYZG(o.Add_Points_X_Column, o.Add_Points_Y_Column,
                                                                        o.Add_Points_Z_Column, o.Add_Points_G_Column))
      Points.Add({p.X, p.Y, p.Z, p.G});
  } catch (const EOvError& error) {
    Zardoz_Error(error.what());
    return false;
  }
  return true;
}

// Overwrites whatever the algorithm left in the nodes marked Fault_Node. It depends on the ghost
// model, so it must come after initialize_ghost and before the ghost is cleared.
void TModeler::Assign_Fault_Nodes() {
  TSolid& s = *Solid;
  for (std::int32_t x = 0; x < s.X_Nodes; ++x)
    for (std::int32_t y = 0; y < s.Y_Nodes; ++y)
      for (std::int32_t z = 0; z < s.Z_Nodes; ++z)
        if (s.ghost[x][y][z] == Fault_Node) s.Save_Node(x, y, z, static_cast<float>(Working_Options.Fault_G));
}

// Works in three passes: the misfit at the node nearest to each point, a correction of the
// non-null nodes from those misfits, and last the point values themselves. The second pass visits
// all residuals for each node, so its cost grows with nodes times points. Points must still be in
// the same space as the model, flattened or logarithmic, when this runs.
void TModeler::Apply_High_Fidelity_Filter() {
  TSolid& s = *Solid;
  Zardoz_Show_Line("Applying high-fidelity filter ...");
  Zardoz_Show_Line("Computing residuals ...");
  const auto nearest = [&s](const xyzg_type& p, std::int32_t& i, std::int32_t& j, std::int32_t& k) {
    i = s.x_local(p.x);
    j = s.y_local(p.y);
    k = s.z_local(p.z);
  };
  std::vector<xyzg_type> residuals;
  double residual_sum = 0;
  for (const xyzg_type& p : Points.Dat) {
    std::int32_t i, j, k;
    nearest(p, i, j, k);
    const double value = s.model[i][j][k];
    // A point whose nearest node is filtered out or null gives no residual; subtracting a null
    // marker would produce an enormous one that spoils the nodes around it.
    if (s.ghost[i][j][k] != Defined_Node || is_null_modeler(value)) continue;
    const double residual = p.g - value;
    residuals.push_back({p.x, p.y, p.z, residual});
    residual_sum += std::fabs(residual);
  }
  // Covers the empty list too, so past this line there is at least one residual and inverse_sum
  // cannot stay 0 in the division below. The final replacement of node values is skipped as well.
  if (residual_sum < 1E-6) return;
  Zardoz_Show_Line("Modeling residuals.  Residual Sum = " + Real_To_Text(6, residual_sum) + " ...");
  const double g_min = Points.G_Min, g_max = Points.G_Max;
  for (std::int32_t x = 0; x < s.X_Nodes; ++x) {
    for (std::int32_t y = 0; y < s.Y_Nodes; ++y)
      for (std::int32_t z = 0; z < s.Z_Nodes; ++z) {
        const double value = s.model[x][y][z];
        if (is_null_modeler(value)) continue;
        const double X = s.X_Global(x), Y = s.Y_Global(y), Z = s.Z_Global(z);
        double sum = 0, inverse_sum = 0, correction = 0;
        bool coincident = false;
        for (const xyzg_type& r : residuals) {
          const double dx = r.x - X, dy = r.y - Y, dz = r.z - Z;
          const double squared = dx * dx + dy * dy + dz * dz;
          // A residual practically on the node is taken as it is, since dividing by its squared
          // distance would blow up. The first such residual wins.
          if (squared <= 1E-7) {
            correction = r.g;
            coincident = true;
            break;
          }
          sum += r.g / squared;
          inverse_sum += 1 / squared;
        }
        // With residuals 2 at distance 1 and -1 at distance 2, sum is 2 - 0.25 = 1.75 and
        // inverse_sum is 1.25, so the correction is 1.4 and a node of 10 becomes 11.4, before the
        // clamp to the range of the points.
        if (!coincident) correction = sum / inverse_sum;
        s.model[x][y][z] = static_cast<float>(std::clamp(value + correction, g_min, g_max));
      }
    Zardoz_Progress(x, s.X_Nodes);
  }
  Zardoz_Show_Line("Replacing node values with control point values ...");
  // Where several points share a nearest node, the last one in the list sets its value; they are
  // not averaged. Null nodes stay null, so the filters keep their effect.
  for (const xyzg_type& p : Points.Dat) {
    std::int32_t i, j, k;
    nearest(p, i, j, k);
    if (!is_null_modeler(s.model[i][j][k])) s.Save_Node(i, j, k, static_cast<float>(p.g));
  }
}

// Moves the run into flattened space: the points first, because their new elevation range sizes
// the lattice, then the faults and the filter surfaces. Interpolate_Block_Model undoes the move
// for the solid at the end, using the former range saved here. The filter surfaces must already
// exist, so prepare_filter_surfaces comes earlier.
bool TModeler::Prepare_Warping(const std::string& Warping_Grid_Name) {
  TSolid& s = *Solid;
  TBlock_Modeling_Options& o = Working_Options;
  Warper = std::make_unique<TWarper>();
  if (!Warper->Initialize(Warping_Grid_Name)) {
    Warper.reset();
    return false;
  }
  Warper->Offset_Points(Points);
  // With no point over the warping grid there is no flattened range to size the model by.
  if (Points.Population == 0) {
    Zardoz_Error("No point lies over the warping grid (" + Warping_Grid_Name + ").");
    return false;
  }
  // Saved before the range is overwritten; Offset_Solid needs these three values to rebuild the
  // original levels.
  former_z_min = s.z_min;
  former_z_max = s.z_max;
  former_z_nodes = s.Z_Nodes;
  s.z_min = Points.Z_Min;
  s.z_max = Points.Z_Max;
  // Half of the larger of the two ranges is added at both ends. With a former range of 100 to 300
  // and flattened points from 150 to 200, the margin is 0.5 * 200 = 100 and the model spans 50 to
  // 300. The spacing is kept, so the number of levels changes instead.
  const double margin = 0.5 * std::max(std::fabs(former_z_max - former_z_min), std::fabs(s.z_max - s.z_min));
  s.z_min -= margin;
  s.z_max += margin;
  s.Z_Nodes = Nodes_From_Spacing(s.z_min, s.z_max, s.z_spacing);
  if (o.Faulted && !Faults.Offset_Based_On_Grid(Warping_Grid_Name)) return false;
  // The lowered surface goes to a temporary grid and the working option is pointed at it, so the
  // node-status model compares flattened nodes with a flattened surface. The options of the caller
  // keep their own grid name.
  if (o.Superface_Filter) {
    const std::string name = Make_Temp_File_Name("SUPERFACE");
    if (!Warper->Offset_Grid(o.Superface_Filter_Grid_Name, name)) return false;
    o.Superface_Filter_Grid_Name = name;
  }
  if (o.Subface_Filter) {
    const std::string name = Make_Temp_File_Name("SUBFACE");
    if (!Warper->Offset_Grid(o.Subface_Filter_Grid_Name, name)) return false;
    o.Subface_Filter_Grid_Name = name;
  }
  return true;
}

// Creates the automatic surfaces, then holds automatic and user-supplied ones to the same test:
// their XY lattice must match that of the solid. Grid names are written into Working_Options,
// where Prepare_Warping and initialize_ghost pick them up.
bool TModeler::prepare_filter_surfaces() {
  TBlock_Modeling_Options& o = Working_Options;
  const TSolid& s = *Solid;
  const auto automatic = [&](std::string& name, const char* stem, bool collars, const std::string& failure) {
    name = Make_Temp_File_Name(stem);
    // The upper limits are computed from the node count rather than taken from the solid, so the
    // grid nodes fall on the columns of the model: from 0 with spacing 10 and 5 nodes, the last is
    // at 40.
    if (Grid_Location_Surface(name, s.x_min, s.x_min + (s.X_Nodes - 1) * s.x_spacing, s.x_spacing, s.X_Nodes, s.y_min,
                              s.y_min + (s.Y_Nodes - 1) * s.y_spacing, s.y_spacing, s.Y_Nodes, collars,
                              o.Filter_Surface_Gridding))
      return true;
    Zardoz_Error(failure + name + ").");
    return false;
  };
  if (o.Superface_Filter && o.Superface_Filter_Automatic &&
      !automatic(o.Superface_Filter_Grid_Name, "SuperfaceFilter", true, "Unable to create superface filter ("))
    return false;
  if (o.Subface_Filter && o.Subface_Filter_Automatic &&
      !automatic(o.Subface_Filter_Grid_Name, "SubfaceFilter", false, "Unable to create subface filter ( "))
    return false;
  const auto check = [&](const std::string& name, const char* what) {
    if (Grid_File_And_Solid_Same_XY(name, s, "")) return true;
    std::error_code error;
    // The existence test only selects the message; either way the check has failed. The error_code
    // overload keeps a file-system error from throwing.
    if (std::filesystem::exists(name, error))
      Zardoz_Error(std::string("Solid and ") + what + " (" + name + ") dimensions are not equal.");
    else
      Zardoz_Error(std::string("Unable to find ") + what + " grid (" + name + ").");
    return false;
  };
  if (o.Superface_Filter && !check(o.Superface_Filter_Grid_Name, "superface")) return false;
  if (o.Subface_Filter && !check(o.Subface_Filter_Grid_Name, "subface")) return false;
  return true;
}

// Uses up the points: on success they have been transformed and then reset, so another run on the
// same modeller needs them imported again. A false from any preparation step, the algorithm or the
// smoothing leaves before the save.
bool TModeler::Interpolate_Block_Model(TSolid_Algorithmic_Flavor Flavor, const TParticles& Particles,
                                       const std::string& Solid_Name, const TBlock_Modeling_Options& Options) {
  TBlock_Modeling_Options& o = Working_Options;
  TSolid& s = *Solid;
  o = Options;
  // Options that an algorithm does not support are switched off in the working copy before
  // anything reads them. The preparation steps, the algorithm and the post-steps then all see the
  // same adjusted set.
  switch (Algorithm) {
    case Algorithm_Distance_To_Point:
      o.Faulted = o.Logarithmic = false;
      break;
    case Algorithm_Closest_Point:
      o.Logarithmic = o.Tilt = o.Warp = false;
      o.Smoothing_Method = 2;
      break;
    case Algorithm_Lateral_Extrusion:
    case Algorithm_Lateral_Blending:
      o.Cutoff_Horizontal = o.Cutoff_Vertical = o.Distance_Filter = o.High_Fidelity = o.Logarithmic = false;
      o.Smoothing_Method = 2;
      break;
    case Algorithm_Highest_Probability:
      if (Flavor == Lithologic_Flavor) o.Smoothing_Method = 2;
      break;
    default:
      break;
  }
  if (o.Add_Points && !Add_Datasheet_Points()) return false;
  // Comes after the datasheet points are added, so that their values are converted too and the set
  // does not mix logarithms with plain values.
  if (o.Logarithmic) Points.Convert_G_To_Natural_Log();
  if (o.Faulted && !Faults.Load_From_File(o.Fault_File_Name)) return false;
  if (!prepare_filter_surfaces()) return false;
  if (o.Tilt || o.Warp) {
    // Tilting is handled as warping over a generated plane. Its grid replaces Warping_Grid, so
    // when both options are on the tilt is what counts.
    if (o.Tilt) {
      const std::string tilt_grid = Make_Temp_File_Name("TILTGRID");
      Initialize_Grid_File(Particles, o.Filter_Surface_Gridding.Grid_Size, tilt_grid, false, 0, o.Tilt_Direction,
                           o.Tilt_Inclination, false, 0, 0, 0);
      o.Warping_Grid = tilt_grid;
    }
    if (!Prepare_Warping(o.Warping_Grid)) return false;
  }
  // In a tilted or warped run the lattice, the points, the faults and the
  // filter surfaces are all in the flattened space, so the distance filter
  // measures from the points lowered the same way: from their true
  // elevations it would keep nodes away from the points and drop the ones
  // around them wherever the warping grid is not 0.
  TParticles particles = Warper && o.Distance_Filter ? Flattened_Particles(Particles, *Warper) : Particles;
  if (!s.initialize_ghost(particles, o.Distance_Filter, o.Distance_Cutoff, o.Superface_Filter,
                          o.Superface_Filter_Grid_Name, o.Superface_Filter_Buffer_Size, o.Subface_Filter,
                          o.Subface_Filter_Grid_Name, o.Subface_Filter_Buffer_Size, o.Polygon_Filter,
                          o.Polygon_In_Table, o.Polygon_Table, o.Polygon_File, o.Polygon_Ignore_Exterior,
                          o.Faulted ? &Faults : nullptr)) {
    Zardoz_Error("Unable to initialize \"ghost\" model ...");
    return false;
  }
  // Starts the whole model as null, so a node the algorithm does not write stays undefined rather
  // than holding a leftover number. The ghost is built first and the undefined nodes are counted
  // next.
  s.Initialize(-1E27f);
  IntCube = Whole_Model_Cube(s);
  Measure_Undefined_Nodes(s, IntCube, Undefined_Nodes, Defined_Nodes);
  Zardoz_Show_Line("Interpolating " +
                   Integer_To_Grouped_Text(static_cast<long long>(s.X_Nodes) * s.Y_Nodes * s.Z_Nodes) +
                   " voxel values ...");
  {
    std::unique_ptr<TModeler_Core> algorithm = Create_Algorithm(Solid_Name);
    if (!algorithm) return false;
    // The algorithm gets the adjusted options by way of o, not the ones handed in, and borrows the
    // points and faults of this modeller. The enclosing block destroys it before the post-steps
    // start.
    algorithm->Solid = Solid;
    algorithm->IntCube = IntCube;
    algorithm->Options = o;
    algorithm->Points = &Points;
    algorithm->Faults = &Faults;
    if (!algorithm->Process_Model()) return false;
  }
  // Order matters from here on. Fault values are in place before smoothing, and the high-fidelity
  // filter follows smoothing, which would otherwise blur the point values it writes into the
  // nodes.
  if (o.Faulted && o.Fault_Assign) Assign_Fault_Nodes();
  if (o.Smoothing &&
      !Smooth_Solid_Model(s, o.Smoothing_Warp, o.Smoothing_Automatic_Dimensions, o.Smoothing_Radius,
                          o.Smoothing_Height, o.Smoothing_Surface_Grid, o.Smoothing_Warping_Grid,
                          o.Smoothing_Iterations, o.Smoothing_Replace_Nulls, o.Smoothing_Method,
                          o.Smoothing_High_Value_Bias, o.Smoothing_All, o.Smoothing_Min, o.Smoothing_Max))
    return false;
  if (o.High_Fidelity) Apply_High_Fidelity_Filter();
  // The high-fidelity filter was the last step to use the points.
  Points.Initialize();
  // Smoothing and residuals were computed on logarithms, so the way back comes after them. It also
  // comes before undefined nodes receive Undefined_G_Value, which is a plain value and must not be
  // transformed. Nulls are passed over.
  if (o.Logarithmic) {
    float* values = s.model.Data();
    for (std::size_t k = 0; k < s.model.Size(); ++k)
      if (!is_null_modeler(values[k])) values[k] = static_cast<float>(Inverse_Signed_Log_Transform(values[k]));
  }
  // Puts the model back on the elevations and level count saved by Prepare_Warping.
  if (Warper) {
    Warper->Offset_Solid(s, former_z_min, former_z_max, former_z_nodes);
    Warper.reset();
  }
  s.ghost.Clear();
  if (!o.Set_Undefined_To_Null) s.replace_null_values(o.Undefined_G_Value);
  if (!s.save_model(Solid_Name)) return false;
  Zardoz_Show_Line("Model has been saved.");
  return true;
}

// Runs the whole interpolation once per channel and passes the results on through three temporary
// files, so only one channel solid is being interpolated at a time. The combination then loads all
// three, checks that their lattices agree and builds the packed colours inside the red model.
bool TModeler::Interpolate_Color_Model(const TParticles& Particles, const std::string& Solid_Name,
                                       const TBlock_Modeling_Options& Options) {
  const bool range_filter = Options.Color_Range_Filter;
  const std::int32_t desired = Options.Color_Desired;
  const double tolerance_percent = Options.Color_Tolerance_Percent;
  const std::string names[3] = {Make_Temp_File_Name("RED"), Make_Temp_File_Name("GREEN"), Make_Temp_File_Name("BLUE")};
  const TPoints& p = Points;
  if (!Create_Solid_File(Options.Solid_Size, names[0], p.X_Min, p.X_Max, p.Y_Min, p.Y_Max, p.Z_Min, p.Z_Max, 0))
    return false;
  for (int c = 1; c < 3; ++c)
    std::filesystem::copy_file(names[0], names[c], std::filesystem::copy_options::overwrite_existing);
  static const char* const captions[3] = {"Creating Red Model ...", "Creating Green Model ...",
                                          "Creating Blue Model ..."};
  for (int channel = 0; channel < 3; ++channel) {
    // The preceding channel replaced the values with its own byte, and its run then reset the
    // points, so the packed colours are read again from the particles. The first channel uses the
    // points the caller imported.
    if (channel > 0) Points.Import_Particles(Particles);
    for (xyzg_type& point : Points.Dat) {
      const double rounded = std::nearbyint(point.g);
      // Casting a NaN, an infinity or a number outside the 64-bit range to an integer is
      // undefined, so such values become colour 0 instead. The limit lies just below the largest
      // 64-bit integer.
      const std::int64_t colour =
          std::isfinite(rounded) && std::fabs(rounded) < 9.2E18 ? static_cast<std::int64_t>(rounded) : 0;
      // Red is the lowest byte: 13132850 is 50 + 256 * 100 + 65536 * 200, so the three passes see
      // 50, 100 and 200.
      point.g = static_cast<double>((colour >> (8 * channel)) & 255);
    }
    // The old range belonged to the packed colours. The high-fidelity filter clamps to this range,
    // so it has to be that of the channel.
    Init_Min_Max(Points.G_Min, Points.G_Max);
    for (const xyzg_type& point : Points.Dat) Update_Min_Max(Points.G_Min, Points.G_Max, point.g);
    Zardoz_Progress(0, 100);
    Zardoz_Show_Line(captions[channel]);
    std::unique_ptr<TSolid> channel_solid = Create_Solid_With_Dimensions(
        Options.Solid_Size, Points.X_Min, Points.X_Max, Points.Y_Min, Points.Y_Max, Points.Z_Min, Points.Z_Max, 0);
    // Without a lattice for a channel there is nothing to combine.
    if (!channel_solid) return false;
    // Borrowed for this pass only. The channel solid dies at the end of the pass, so the pointer
    // is cleared to avoid leaving it dangling; the result lives on in the file.
    Solid = channel_solid.get();
    Interpolate_Block_Model(Generic_Flavor, Particles, names[channel], Options);
    Solid = nullptr;
  }
  // A tolerance of 10 percent gives 42.2. The distance is rounded to a whole number before the
  // comparison, so 42 is kept and 43 becomes null.
  const double tolerance = tolerance_percent * 0.01 * 422;
  const int R = desired & 255, G = (desired >> 8) & 255, B = (desired >> 16) & 255;
  Zardoz_Show_Line("Combining Models ... ");
  auto red = std::make_unique<TSolid>();
  TSolid green, blue;
  std::string red_name = names[0], green_name = names[1], blue_name = names[2];
  if (!red->Load_Model(red_name, true) || !green.Load_Model(green_name, true) || !blue.Load_Model(blue_name, true))
    return false;
  if (!Solids_Same_XYZ(*red, red_name, green, green_name) || !Solids_Same_XYZ(*red, red_name, blue, blue_name))
    return false;
  float* r = red->model.Data();
  const float* g = green.model.Data();
  const float* b = blue.model.Data();
  for (std::size_t k = 0; k < red->model.Size(); ++k) {
    // A colour needs all three parts; one null channel makes the node null.
    if (is_null_modeler(r[k]) || is_null_modeler(g[k]) || is_null_modeler(b[k])) {
      r[k] = -1E27f;
      continue;
    }
    const auto byte = [](float v) { return static_cast<std::int64_t>(std::nearbyint(v)) & 255; };
    if (range_filter) {
      const double dr = r[k] - R, dg = g[k] - G, db = b[k] - B;
      const double sum = dr * dr + dg * dg + db * db;
      const double distance = sum == 0 ? 0 : std::nearbyint(std::sqrt(sum));
      if (distance > tolerance) {
        r[k] = -1E27f;
        continue;
      }
    }
    // The largest packed colour is 16777215, or 2^24 - 1, and a float holds whole numbers up to
    // 2^24 exactly, so no colour bits are lost. Writing over red is possible because r[k] is read
    // before it is replaced and not needed again.
    r[k] = static_cast<float>(byte(r[k]) + 256 * byte(g[k]) + 65536 * byte(b[k]));
  }
  // Color_Solid takes ownership and Solid merely points to it, until the caller moves the combined
  // model out.
  Color_Solid = std::move(red);
  Solid = Color_Solid.get();
  return Color_Solid->save_model(Solid_Name);
}

// Particles is a copy, so declustering does not touch the list of the caller. Solid is assigned as
// soon as the lattice exists, so after a later failure it may hold a model that is incomplete;
// only a true result means it can be used.
bool Interpolate_Solid_From_Particles(TSolid_Algorithmic_Flavor Flavor, TParticles Particles, bool Decluster,
                                      std::unique_ptr<TSolid>& Solid, std::int32_t Algorithm,
                                      const std::string& Solid_Name, TDeclustering_Method Declustering_Method,
                                      std::int32_t Horizontal_Resolution, std::int32_t Vertical_Resolution,
                                      bool Declustering_Report, const TBlock_Modeling_Options& Options) {
  if (Particles.Population == 0) {
    Zardoz_Error("Zero points extracted.  Check data and filter options.");
    return false;
  }
  if (!Particles.XYZ_Within_Project_Window()) return false;
  // Sized from the particles before declustering, so the lattice covers the full extent of the
  // data even if declustering thins or shifts them.
  Solid = Create_Solid_With_Dimensions(Options.Solid_Size, Particles.X3.Min, Particles.X3.Max, Particles.Y3.Min,
                                       Particles.Y3.Max, Particles.Z3.Min, Particles.Z3.Max, 0);
  if (!Solid) return false;
  const bool ready = Decluster ? Particles.Decluster_XYZG(Declustering_Method, Horizontal_Resolution,
                                                          Vertical_Resolution, Declustering_Report)
                               : Particles.Finalize(1, false);
  if (!ready) return false;
  // The modeller gets a plain pointer; ownership stays with Solid, which therefore has to outlive
  // the run.
  TModeler modeler(Solid.get(), Algorithm);
  modeler.Points.Import_Particles(Particles);
  const bool result = Flavor == Color_Flavor ? modeler.Interpolate_Color_Model(Particles, Solid_Name, Options)
                                             : modeler.Interpolate_Block_Model(Flavor, Particles, Solid_Name, Options);
  // In a colour run the solid created above only supplied a lattice, and the combined model takes
  // its place. For other flavors Color_Solid is empty and Solid itself was filled.
  if (result && modeler.Color_Solid) Solid = std::move(modeler.Color_Solid);
  return result;
}
