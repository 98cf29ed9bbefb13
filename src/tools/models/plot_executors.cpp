/*
 * Small plot commands are carried out here by driving S2D_Object and s3d_object directly. The
 * projection edit works from file to file on a local plot, while the append and cage classes build
 * their result in a member that the caller reads after Process. For the append classes, the two
 * file names must be set before Process is called.
 */
#include "tools/models/plot_executors.h"

#include "commands/usage_counter.h"
#include "coords/units.h"
#include "core/menu_settings.h"
#include "core/program_environment.h"
#include "core/zardoz.h"
#include "plot2d/ov_base_surface.h"
#include "plot2d/ov_surface.h"
#include "plot2d/s2d_object.h"
#include "scene3d_output/writer/s3d_object.h"

e1_object::e1_object() = default;
// Defined here, where the plot and scene types are complete, because the header only
// forward-declares them and unique_ptr needs the full type to delete its object.
e1_object::~e1_object() = default;

bool e1_object::execution_history() {
  if (!DNA) return false;
  if (!Write_Usage_History_Report(DNA->History_Report_Path, Zardoz_Get_Log_File_Path())) return false;
  Show_Text_File(DNA->History_Report_Path);
  return true;
}

bool e1_object::EditOv2DProjection(const std::string& input_file, const std::string& output_file,
                                   const TOv2D_Projection_Options& p) {
  S2D_Object plot(scUnknown, false, input_file);
  // This test must come before the header is touched, since OVSurface is dereferenced next.
  if (plot.Count() == 0 || !plot.OVSurface) return false;
  TSCHeader7& header = plot.OVSurface->Header;
  header.Diagram = scMap;
  // A reference, so the changes below land in the plot that is saved.
  TCoordSys& cs = header.CoordinateSystem;
  const auto set_units = [&](TOV_Units coordinates, TOV_Units depths) {
    cs.FCoordUnits = coordinates;
    cs.FDepthUnits = depths;
  };
  switch (p.proj_type) {
    case 0:
      p.utm_meters ? set_units(XY_UTM_Meters, Linear_Meters) : set_units(XY_UTM_Feet, Linear_Feet);
      break;
    case 1:
      p.spc_meters ? set_units(XY_SPC_Meters, Linear_Meters) : set_units(XY_SPC_Feet, Linear_Feet);
      break;
    case 2:
      set_units(XY_DD, Linear_Degrees);
      break;
    case 3:
      p.lcs_meters ? set_units(XY_LCS_Meters, Linear_Meters) : set_units(XY_LCS_Feet, Linear_Feet);
      break;
    default:
      break;
  }
  // Set for every proj_type: type 2 gives degrees, yet still overwrites the datum and both zones.
  cs.FUTMDatum = p.utm_datum;
  cs.FUTMZone = p.utm_zone;
  cs.FStatePlaneZone = p.spc_zone;
  cs.FLocalReference = {p.lcs_long, p.lcs_lat};
  return plot.SaveToFile(output_file, false);
}

TAppend_S2D::TAppend_S2D() = default;
TAppend_S2D::~TAppend_S2D() = default;

bool TAppend_S2D::Process() {
  S2D = std::make_unique<S2D_Object>(scUnknown, false, Host_File_Name);
  S2D_Object appendage(scUnknown, false, Appendage_File_Name);
  S2D->Append(appendage);
  return true;
}

TAppend_S3D::TAppend_S3D() = default;
TAppend_S3D::~TAppend_S3D() = default;

bool TAppend_S3D::Process() {
  // Unlike the 2D append, the scene starts without a file and takes in both, host first.
  S3D = std::make_unique<s3d_object>("", true);
  S3D->Append(Host_File_Name, true);
  S3D->Append(Appendage_File_Name, true);
  return true;
}

TCage_Maker::TCage_Maker() = default;
TCage_Maker::~TCage_Maker() = default;

bool TCage_Maker::Process(const s3d_cage_settings& settings) {
  S3D = std::make_unique<s3d_object>("", true);
  S3D->cage(settings);
  return true;
}
