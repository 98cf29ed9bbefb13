/*
 * Turns a scene tree into DXF, shapefile or KMZ output by having each object draw itself into a
 * target for that format. Shapefile and KMZ exports work from a flat list gathered from the tree
 * beforehand, while DXF walks the root's direct children. The list holds plain pointers into the
 * tree, so the tree must outlive it. A target has to be closed, or a package finalized, after the
 * last object is drawn.
 */
#include "Scenaro3D/exports/scene_exports.h"

#include <filesystem>

#include "Scenaro3D/base_grid.h"
#include "Scenaro3D/solid_model.h"
#include "Scenaro3D/exports/draw_collada.h"
#include "Scenaro3D/exports/draw_dxf.h"
#include "Scenaro3D/exports/draw_shape.h"
#include "Scenaro3D/exports/kmz_package.h"

const char* Scene_Kind_Display_Name(T3DKey key) {
  // Indexed by the numeric value of the key, so the order here must follow the values of T3DKey. A
  // key past the end gives "None".
  static constexpr const char* names[] = {
      "None",       "Group",        "End Group",     "Bitmap",       "Drape Grid",    "Transparent Drape Grid",
      "Elevation Grid", "Flat Grid", "Value Grid",   "Fence Grid",   "Line",          "Polyline",
      "Triangle",   "Triangle List", "HtCube",       "Boring",       "Radius Boring", "3DModel",
      "End3DModel", "Slice",        "Iso-Surface",   "EndIsoSurface", "Disks",        "Polygon",
      "Text",       "Bmp Text",     "Vert Tank",     "Horz Tank",    "Lines",         "Info",
      "LegendItem", "Legend",       "Label",         "Logo",         "Cones",         "Spheres",
      "Oblates",    "Strat Unit",   "Morph Model",   "Cutout",       "X IsoSurface",  "Billboard",
      "ClipBmp",    "Arrow",        "PatLegend ",    "3DColorModel", "Color Fence",   "Color Slice",
      "Cubes"};
  const auto index = static_cast<std::size_t>(key);
  return index < std::size(names) ? names[index] : "None";
}

namespace scene_exports_detail {

bool exportable(const T3DBase& object, bool for_kmz) {
  switch (object.Key) {
    case tdTriangle:
    case tdTriangleList:
    case tdHtCube:
    case tdBoring:
    case tdRadiusBoring:
    case tdIsoSurface:
    case tdDisks:
    case tdPolygon:
    case tdVTank:
    case tdHTank:
    case tdCones:
    case tdSpheres:
    case tdOblates:
    case td3DColor:
    case tdVertColorGrid: return true;
    // The key alone does not prove the class: an object that fails the cast is left out, as is a
    // grid with a fill other than solid.
    case tdElevGrid:
    case tdFlatGrid:
    case tdVertGrid:
    case tdSlice: {
      const auto* grid = dynamic_cast<const T3DBaseGrid*>(&object);
      return grid && grid->FillType == ftSolid;
    }
    case td3DModel: {
      const auto* model = dynamic_cast<const T3DSolidModel*>(&object);
      return model && (model->ModelType == mtXYZPlanes || model->ModelType == mtVoxels);
    }
    case tdBitmap:
    case tdDrapeGrid:
    case tdTranspDrapeGrid: return for_kmz;
    default: return false;
  }
}

// Adds a parent before its children. The recursion stands outside the test, so children are
// visited even when their parent is not listed itself, as with a group.
void collect(TSceneTreeItem& item, bool for_kmz, std::vector<TSceneExportEntry>& list) {
  for (std::int32_t i = 0; i < item.Count(); ++i) {
    TSceneTreeItem* child = item.Child(i);
    T3DBase* object = child->Data();
    if (object && object->Enabled() && exportable(*object, for_kmz))
      list.push_back({child->Text + " - " + Scene_Kind_Display_Name(object->Key), object});
    collect(*child, for_kmz, list);
  }
}

}  // namespace scene_exports_detail

std::vector<TSceneExportEntry> BuildExportList(TSceneTreeItem& data_root, bool for_kmz) {
  std::vector<TSceneExportEntry> list;
  scene_exports_detail::collect(data_root, for_kmz, list);
  return list;
}

// Goes by the check mark and not by the exportable kinds. Descending into groups here would draw
// their members twice.
void Draw_Scene_Into(TSceneTreeItem& data_root, TDrawBase& target) {
  for (std::int32_t i = 0; i < data_root.Count(); ++i) {
    TSceneTreeItem* child = data_root.Child(i);
    if (child->Checked && child->Data()) child->Data()->Draw(target, false, dmOpaque);
  }
}

void Export_Scene_DXF(TSceneTreeItem& data_root, const std::string& file_name, const TDxfExportOptions& options) {
  TDrawDXF target(file_name);
  target.InitHeader(options.Layer, options.UseDefaultColor, options.Color, options.XMin, options.XMax, options.YMin,
                    options.YMax, options.ZMin, options.ZMax);
  Draw_Scene_Into(data_root, target);
  target.Close();
}

std::int32_t Export_Scene_Shapefile(const std::vector<TSceneExportEntry>& list, const std::string& file_name) {
  TDrawShape target(file_name);
  for (const TSceneExportEntry& entry : list) entry.Object->Draw(target, false, dmOpaque);
  target.Close();
  return target.RecordCount();
}

std::int32_t Export_Scene_KMZ(const std::vector<TSceneExportEntry>& list, const TKmzExportOptions& options,
                              const std::function<void(int)>& progress) {
  // Declared before the package, which keeps references to both and so must be destroyed first.
  TdaeModel models;
  TdaeColors colours;
  TKMZ kmz(options.File_Name, models, colours, options.Longitude, options.Latitude, options.Offset, true, options.ZMin,
           options.ZMax, options.XScale, options.YScale, options.ZScale, options.Normals, options.Auto_Offset,
           options.Use_Project_Dimensions);
  kmz.Progress = progress;
  // All drawing comes before InitializeZip, because that call writes the colour strip and the
  // models share one set of colours.
  for (std::size_t k = 0; k < list.size(); ++k) {
    TDrawCollada target(kmz);
    list[k].Object->Draw(target, false, dmOpaque);
    // An object that yields no model is skipped, so the returned count can be lower than the list
    // size. The index k still advances, so numbers are not reused.
    if (std::unique_ptr<TdaeBase> model = target.SaveTodaeModel(static_cast<std::int32_t>(k), list[k].Text, colours))
      models.push_back(std::move(model));
    // Drawing takes the first half of the range: four entries report 0, 12, 25 and 37. Multiplying
    // before the integer division keeps these steps from collapsing to 0.
    if (progress) progress(static_cast<int>(50 * k / list.size()));
  }
  kmz.InitializeZip();
  kmz.AddModels();
  kmz.FinalizeZip();
  return static_cast<std::int32_t>(models.size());
}
