#pragma once

#include <memory>
#include <optional>
#include <string>

#include "maps/grid_map.h"
#include "maps/ultra_map_options.h"
#include "modeling/block/block_modeling_options.h"
#include "model_building/diagram_engine/diagram_options.h"
#include "modeling/gridding/gridding_dispatcher.h"

class S2D_Object;
class TSuperGrid;
class s3d_object;

// What a lithology surface command asks for, read by the command from its
// option section (LITH_TOP or LITH_BASE) and the sections of the maps and
// models it makes.
struct TLith_Surface_Options {
  std::string lith_name;  // <section> LITH_UNIT
  std::string grid_name;  // <section> OUTPUT_GRID
  bool create_2d_map = false;      // GRIDMAP 2D
  bool create_3d_diagram = false;  // GRIDMAP 3D
  bool create_report = false;      // GRIDMAP REPORT
  bool create_new_model = false;   // LITHOMOD CREATE_NEW_MODEL
  bool directional_analyses = false;  // GRID_STATS DIRECTIONAL_ANALYSES
  // The lithology model is built or loaded as the diagram engines do it.
  TGridding_Options gridding;
  TBlock_Modeling_Options block_modeling;
  TDiagram_Options diagram;
  // The plan-view map and 3D surface of the grid.
  TGrid_Map_Options grid_map;
  // The borehole locations of the plan-view map.
  TUltra_Map_Options map;
};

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
  TLith_Surface_Options Options;

  // Builds or loads the lithology model, grids the surface into grid_name
  // and makes the map, the scene and the report asked for; false when the
  // model, the surface or the diagrams could not be made.
  virtual bool Process();

 protected:
  explicit TLith(const TLith_Surface_Options& options);
};

class TLith_Top : public TLith {
 public:
  explicit TLith_Top(const TLith_Surface_Options& options);
};

class TLith_Base : public TLith {
 public:
  explicit TLith_Base(const TLith_Surface_Options& options);
};

// The G value of the lithology type named exactly lith_name (first in name
// order); none when no type has that name.
std::optional<double> Lith_Unit_Code(const std::string& lith_name);
