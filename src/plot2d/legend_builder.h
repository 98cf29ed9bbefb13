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

// Builds the pattern legend of one of the project's type tables
// (lithologies, stratigraphic units, aquifers, well constructions) from the
// rows marked to be shown in legends, laid out by the options of one
// option section. A builder lives for one request: made (which reads its
// options), used once, freed. The legend it adds belongs to the document.
class TLegendBuilder {
 public:
  virtual ~TLegendBuilder() = default;

  g_object* fPlot = nullptr;
  TLegendTrackType fTrackType = lbUnknown;
  // The legend's layer is named Name + " Legend".
  std::string Name;
  std::string Section;
  std::string SortField = "GValue";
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
  Rectangle_Type LegendPosition{};

  // Reads every option from the section's own lines, so an option the
  // project never stored takes the builder's default (false, 0, empty,
  // "0/1/0"), then places the legend beside the diagram.
  virtual void Read_Options();
  // Builds the legend in the rectangle whatever Active says; nothing but
  // the layer when no row of the type table is marked for legends.
  virtual void SaveAt(const Rectangle_Type& position);
  // SaveAt(LegendPosition) when Active.
  void Auto_Save();
  // Empties the list (the staged items are freed) and appends one item per
  // row marked ShowInLegend, ordered by SortField.
  void Load_Items(TUniPatLegend& list);

 protected:
  explicit TLegendBuilder(g_object* plt);
  // The subclass's fixed values, then the options.
  void Setup(TLegendTrackType track_type, const std::string& name, const std::string& section);
};

class TAquiferLegend : public TLegendBuilder {
 public:
  explicit TAquiferLegend(g_object* plt);
};

// Ordered by name when (2D_LEGEND_LITHOLOGY, SORTORDER) is set.
class TLithologyLegend : public TLegendBuilder {
 public:
  explicit TLithologyLegend(g_object* plt);
  void Read_Options() override;
};

class TStratigraphyLegend : public TLegendBuilder {
 public:
  explicit TStratigraphyLegend(g_object* plt);
};

// Always ordered by name.
class TConstructionLegend : public TLegendBuilder {
 public:
  explicit TConstructionLegend(g_object* plt);
};

// The builder table, indexed by the layer kind: its name ("Unknown",
// "Aquifer", "Bitmap", "Lithology", "Stratigraphy", "WellConstruction") and
// whether a builder exists for it.
inline constexpr int Legend_Builder_Count = 6;
const char* Legend_Builder_Name(int index);
// A new builder of that table entry on the document; null for an entry
// without a builder.
std::unique_ptr<TLegendBuilder> Create_Legend_Builder(int index, g_object* plt);
// The first entry whose name equals the text ignoring case and that has a
// builder; -1 when none.
int Find_Legend_Builder(const std::string& table_name);
