#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "coords/units.h"
#include "core/records.h"
#include "datasheet/data_gator.h"

// Command 140, as its command reads section EZVOLUME.
struct TEzVolumeOptions {
  std::int32_t X_Column = 2, Y_Column = 3, Thickness_Column = 4;
  // Points thinner than the minimum or thicker than the maximum (in the
  // filter's units) are left out and counted.
  bool Thickness_Filter = false;
  double Min_Thickness_Filter = 0, Max_Thickness_Filter = 0;
  TOV_Units Thickness_Filter_Units = Linear_Meters;
  std::string Primary_Title, Secondary_Title;
  // Mass = volume x density.
  double Density_Factor = 1;
  TOV_Units Density_Units = Density_Tonnes_Per_Cubic_Meter;
  // The project's units of the report: thicknesses, volume and mass.
  TOV_Units Output_Z_Units = Linear_Meters, Volume_Units = Volume_Cubic_Meters, Mass_Units = Mass_Tonnes;
  std::string Report_File_Name;
};

// The plan system in metres in which points of a coordinate kind are
// measured: a planar kind (local, State Plane, UTM) its own system in metres,
// so that no projection changes its areas; longitude/latitude and the rest
// UTM metres.
TOV_Units Plan_Metres_Of(TOV_Units xy_units);

// The volume of the prisms under a Delaunay triangle network of points (x, y
// in metres) each carrying a thickness (metres): each triangle's plan area
// times its three corners' mean thickness, in cubic metres. Points at one
// position count once (the first of them).
double Thickness_Volume(const std::vector<xyz_type>& points, std::int64_t& triangles);

// The volume and mass of a layer from scattered points of its thickness,
// as a short text report.
class TGU_EzVolume : public TDataGator {
 public:
  TGU_EzVolume(TSuperGrid& datasheet, const TEzVolumeOptions& options);
  bool Process() override;
  void Process_Row() override;

  // What the report states, in cubic metres, kilograms and metres.
  double Volume = 0, Mass = 0, Min_Thickness = 0, Max_Thickness = 0;
  std::int64_t Unused_Points = 0, Triangles = 0;
  std::vector<xyz_type> Points;

 private:
  TEzVolumeOptions m_options;
  TGatorXY XY;
  TGatorReal Z1;
  double m_min_meters = 0, m_max_meters = 0;
  bool Finish();
};
