#pragma once

#include <memory>
#include <string>

#include "core/drawing_attributes.h"
#include "core/records.h"

class g_object;
class TUniPatLegend;

// Which type table a legend builder reads; the values are those of the
// project's layer kinds (lttUnknown .. lttWellConst).
enum TLegendTrackType { lbUnknown = 0, lbAquifer, lbBitmap, lbLith, lbStrat, lbWellConst };

// The layout of one pattern legend of a 2D plot, as its option section
// (2D_LEGEND_AQUIFERS, _LITHOLOGY, _STRATIGRAPHY, _CONSTRUCTION) holds it.
struct TPlot_Legend_Options {
  bool Active = false;
  bool Fill_Background = false;
  bool Plot_Border = false;
  LType Border_LType{};
  bool Plot_Title = false;
  std::string Title;
  bool Plot_Patterns = false;
  double Title_Width = 0, Title_Height = 0, Cell_Width = 0, Cell_Spacing = 0;
  double Left_Margin = 0, Center_Margin = 0, Right_Margin = 0;
  bool Plot_Dividers = false;
  // Width in percent of the project's 2D size, height in percent of the
  // diagram's y extent; offsets in percent of the diagram's extents.
  double Width = 0, Height = 0, X_Offset = 0, Y_Offset = 0;
};

// The pattern legends of 2D plots as a command read them.
struct TPlot_Legends {
  TPlot_Legend_Options aquifer, lithology, stratigraphy, construction;
  bool lithology_by_name = false;  // 2D_LEGEND_LITHOLOGY SORTORDER
};

// Builds the pattern legend of one of the project's type tables
// (lithologies, stratigraphic units, aquifers, well constructions) from the
// rows marked to be shown in legends, laid out by the options its command
// read. A builder lives for one request: made (which places it beside the
// diagram as it stands then), used once, freed. The legend it adds belongs
// to the document.
class TLegendBuilder : public TPlot_Legend_Options {
 public:
  virtual ~TLegendBuilder() = default;

  g_object* fPlot = nullptr;
  TLegendTrackType fTrackType = lbUnknown;
  // The legend's layer is named Name + " Legend".
  std::string Name;
  std::string SortField = "GValue";
  Rectangle_Type LegendPosition{};

  // Builds the legend in the rectangle whatever Active says; nothing but
  // the layer when no row of the type table is marked for legends.
  virtual void SaveAt(const Rectangle_Type& position);
  // SaveAt(LegendPosition) when Active.
  void Auto_Save();
  // Empties the list (the staged items are freed) and appends one item per
  // row marked ShowInLegend, ordered by SortField.
  void Load_Items(TUniPatLegend& list);

 protected:
  // The subclass's fixed values and the options, then the place beside
  // the diagram.
  TLegendBuilder(g_object* plt, TLegendTrackType track_type, std::string name, const TPlot_Legend_Options& options);
};

class TAquiferLegend : public TLegendBuilder {
 public:
  TAquiferLegend(g_object* plt, const TPlot_Legends& legends);
};

// Ordered by name when the lithology legend's sort order says so.
class TLithologyLegend : public TLegendBuilder {
 public:
  TLithologyLegend(g_object* plt, const TPlot_Legends& legends);
};

class TStratigraphyLegend : public TLegendBuilder {
 public:
  TStratigraphyLegend(g_object* plt, const TPlot_Legends& legends);
};

// Always ordered by name.
class TConstructionLegend : public TLegendBuilder {
 public:
  TConstructionLegend(g_object* plt, const TPlot_Legends& legends);
};

// The builder table, indexed by the layer kind: its name ("Unknown",
// "Aquifer", "Bitmap", "Lithology", "Stratigraphy", "WellConstruction") and
// whether a builder exists for it.
inline constexpr int Legend_Builder_Count = 6;
const char* Legend_Builder_Name(int index);
// A new builder of that table entry on the document; null for an entry
// without a builder.
std::unique_ptr<TLegendBuilder> Create_Legend_Builder(int index, g_object* plt, const TPlot_Legends& legends);
// The first entry whose name equals the text ignoring case and that has a
// builder; -1 when none.
int Find_Legend_Builder(const std::string& table_name);
