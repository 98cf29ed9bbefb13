#pragma once

#include <memory>
#include <optional>
#include <string>

#include "maps/ultra_map_options.h"

class S2D_Object;
class TSuperGrid;
class s3d_object;

// The top or the base of one lithology of the lithology block model as a
// project grid, shown as the grid-map options ask (plan-view map, 3D
// surface, grid statistics report). TLith_Top and TLith_Base differ only in their option
// section, their title and which surface they take.
class TLith {
 public:
  virtual ~TLith();
  TLith(const TLith&) = delete;
  TLith& operator=(const TLith&) = delete;

  bool Top = true;
  bool Create_2D_Map = false;
  bool Create_3D_Diagram = false;
  bool Create_Report = false;
  TSuperGrid* SuperGrid = nullptr;  // the options form's datasheet, not owned
  std::unique_ptr<S2D_Object> S2D;
  std::unique_ptr<s3d_object> S3D;
  std::string Report_File_Name;
  std::string lith_name;
  std::string grid_name;
  std::string Title;
  // The borehole locations and background of the plan-view map.
  TUltra_Map_Options Map_Options;

  // Builds or loads the lithology model, grids the surface into grid_name
  // and makes the map, the scene and the report asked for; false when the
  // model, the surface or the diagrams could not be made.
  virtual bool Process();

 protected:
  explicit TLith(const TUltra_Map_Options& map_options);
};

class TLith_Top : public TLith {
 public:
  explicit TLith_Top(const TUltra_Map_Options& map_options);
};

class TLith_Base : public TLith {
 public:
  explicit TLith_Base(const TUltra_Map_Options& map_options);
};

// The G value of the lithology type named exactly lith_name (first in name
// order); none when no type has that name.
std::optional<double> Lith_Unit_Code(const std::string& lith_name);
