#pragma once

#include <cstdint>
#include <string>

#include "core/drawing_attributes.h"

class QWidget;

// What the primitive dialogs use of other windows: the unit picker of the
// project's type tables and the colour-scheme dialog (option dialogs), the
// lookup-table picker (table editors) and the 2D viewer's frame. Their
// owners install them; without them each says that it is not available and
// reports a cancel.

// Unit kinds of the picker.
enum class TUnitKind { Stratigraphy, Lithology, Aquifers };
// True with the unit's name and pattern when one was picked.
using TUnitPicker = bool (*)(TUnitKind kind, std::string& name, pattern_rec& pattern);
void Set_Unit_Picker(TUnitPicker picker);
bool Pick_Unit(TUnitKind kind, std::string& name, pattern_rec& pattern);

// The table picker: caption and table kind ("ColorIndex", ...); true with
// the chosen table's name.
using TTableListDialog = bool (*)(const std::string& caption, const std::string& kind, std::string& table_name);
void Set_Table_List_Dialog(TTableListDialog dialog);
bool Table_List_Dialog(const std::string& caption, const std::string& kind, std::string& table_name);

// The colour-scheme settings a colour legend carries.
struct TColorSchemeValues {
  std::int32_t scheme = 0;
  TColor false_color = 0, true_color = 0, min_color = 0, max_color = 0;
  TColor mmm_min_color = 0, mmm_mid_color = 0, mmm_max_color = 0;
  std::int32_t cycles = 0;
  std::string table_name;
  // The hill shading of a colour fill: shown and edited only with shading.
  bool shading = false;
  bool shaded_relief = false;
  std::int32_t illumination_angle = 0, illumination = 0;
};
// The colour-scheme dialog, its shading options hidden unless the values
// ask for them; true on OK with the values changed.
using TColorSchemeDialog = bool (*)(TColorSchemeValues& values);
void Set_Color_Scheme_Dialog(TColorSchemeDialog dialog);
bool Edit_Color_Scheme(TColorSchemeValues& values);

// The 2D viewer's frame as the polygon dialog uses it: adding a layer to
// the shown document and its layer tree, and the layer new items go to.
class IPlotViewerFrame {
 public:
  virtual ~IPlotViewerFrame() = default;
  // True when the layer was added.
  virtual bool AddNewLayer(const std::string& LayerName, std::int64_t Index) = 0;
  virtual void SetCurrLayer(const std::string& LayerName) = 0;
};
// The frame of the window that owns a dialog: the viewer registers a way to
// find it; none otherwise.
using TViewerFrameFinder = IPlotViewerFrame* (*)(QWidget* owner);
void Set_Viewer_Frame_Finder(TViewerFrameFinder finder);
IPlotViewerFrame* Viewer_Frame_Of(QWidget* owner);
