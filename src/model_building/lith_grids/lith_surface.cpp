#include "model_building/lith_grids/lith_surface.h"

#include "core/option_read_record.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "maps/grid_map.h"
#include "maps/ultra_map.h"
#include "modeling/block/solid.h"
#include "model_building/diagram_engine/e2_object.h"
#include "modeling/gridding/grid_statistics.h"
#include "modeling/gridding/gridding_dispatcher.h"
#include "core/db/db_query.h"
#include "plot2d/s2d_object.h"
#include "scene3d_output/writer/s3d_object.h"

TLith::TLith(const TLith_Surface_Options& options)
    : Create_2D_Map(options.create_2d_map),
      Create_3D_Diagram(options.create_3d_diagram),
      Create_Report(options.create_report),
      lith_name(options.lith_name),
      grid_name(options.grid_name),
      Options(options) {}

TLith::~TLith() = default;

TLith_Top::TLith_Top(const TLith_Surface_Options& options) : TLith(options) {
  Title = lith_name + " Top";
  Top = true;
}

TLith_Base::TLith_Base(const TLith_Surface_Options& options) : TLith(options) {
  Title = lith_name + " Base";
  Top = false;
}

std::optional<double> Lith_Unit_Code(const std::string& lith_name) {
  std::unique_ptr<TDbQuery> types = dm->GetLithUnits(true, "Name");
  // Exact, case and all: two types that differ only in case are two types.
  for (types->First(); !types->Eof(); types->Next())
    if (types->FieldByName("Name").AsString() == lith_name) return types->FieldByName("GValue").AsFloat();
  return std::nullopt;
}

bool TLith::Process() {
  // A name that is no lithology type has no surface: searching for some
  // stand-in code would save the surface of whatever blocks hold it (the
  // undefined nodes, or another type) under this lithology's name.
  const std::optional<double> code = Lith_Unit_Code(lith_name);
  if (!code) {
    Zardoz_Error(Type_Not_Found_Text("lithology", "lithology types", lith_name, {mntLith}));
    return false;
  }
  {
    e2_object engine(Options.gridding, Options.block_modeling, Options.diagram);
    std::unique_ptr<TSolid> model = engine.Get_Lith_Solid(Options.create_new_model);
    if (!model) return false;
    if (!engine.block_to_surface(*model, *code, grid_name, Top)) return false;
  }
  bool result = true;
  if (Create_2D_Map || Create_3D_Diagram) {
    if (Create_2D_Map) S2D = std::make_unique<S2D_Object>(scMap, true, "");
    if (Create_3D_Diagram) S3D = std::make_unique<s3d_object>("", true);
    TGrid_Map_Options options = Options.grid_map;
    options.make_2d_diagram = Create_2D_Map;
    options.make_3d_diagram = Create_3D_Diagram;
    // The surface stands alone: the datasheet's points have nothing to do
    // with a surface of the lithology model.
    options.include_symbols = options.include_labels = false;
    options.include_control_point_symbols = options.include_control_point_labels = false;
    TGridMap maker(SuperGrid, S2D.get(), S3D.get(), options);
    maker.grid_name = grid_name;
    maker.layer_name = Title;
    if (maker.Make_Grid_Diagram()) {
      if (Create_2D_Map && Options.map.include_boreholes) {
        TUltraMap map(S2D.get(), Options.map);
        map.Options.include_perimeter_annotation = false;
        map.include_borehole_locations = true;
        map.Process("Borehole Locations");
      }
    } else {
      result = false;
      S2D.reset();
      S3D.reset();
    }
  }
  if (Create_Report)
    Grid_Statistics_Report(grid_name, Options.directional_analyses, Report_File_Name);
  return result;
}
