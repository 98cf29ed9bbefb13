#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/drawing_attributes.h"
#include "core/records.h"

// How the picker window is closed.
enum TCloseType : std::int32_t { ovctDiscard = 0, ovctSave = 1, ovctAdjust = 2, ovctCancel = 3 };

// A borehole of the picker's section: its position along the page, its
// collar elevation on the page (0 when the logs hang from the collar) and,
// for lithology picks, the column it owns.
struct TWell {
  std::string Name;
  std::int32_t BhId = 0;
  double x = 0, kb = 0, x_left = 0, x_right = 0;
};

// A picked borehole as the picker lays it out: its Location row's name,
// its page position and the depths that give the depth factor.
struct TPick_Borehole {
  std::int32_t BhId = 0;
  std::string Name;
  double ProjectX = 0, ProjectZ = 0, ProjectTD = 0, TotalDepth = 0;
};

// A mark the window draws under the logs, in section coordinates (x along
// the section, y elevation): a filled band without outline, or a line of
// the given width in pixels.
struct TPick_Shape {
  bool Filled = false;
  std::vector<xy_type> Points;
  TColor Color = clBlack;
  std::int32_t Width = 1;
};

// The picks as the window's grid shows them: row 0 and column 0 are
// headers, every other cell a depth (or name) as text.
class TPick_Grid {
 public:
  void Resize(std::int32_t columns, std::int32_t rows);
  std::int32_t ColCount() const { return columns_; }
  std::int32_t RowCount() const { return static_cast<std::int32_t>(cells_.size()); }
  const std::string& Cell(std::int32_t column, std::int32_t row) const;
  void SetCell(std::int32_t column, std::int32_t row, const std::string& text);
  void AddRow();
  std::int32_t Col = 0, Row = 0;  // the current cell

 private:
  std::int32_t columns_ = 0;
  std::vector<std::vector<std::string>> cells_;
};

// What the picker picks and how it is stored: the legend of things a click
// sets, the grid of picks, and the writing back into the project database.
// A kind serves one picker window, which calls these in turn.
class TPikKind {
 public:
  virtual ~TPikKind() = default;

  double zFactor = 1;
  std::string Caption, LegendCaption, Status;
  TLog_Girth Log_Girth{0, 0};
  std::vector<std::string> Legend;
  std::vector<bool> Ticked;
  std::vector<TWell> wells;
  TPick_Grid Grid;
  std::int32_t Decimals = 2;

  virtual TColor GetBrushColor(std::int32_t index) const = 0;
  virtual void Initialize() {}
  virtual void AdjustContacts() {}
  virtual void LoadBoreholeData(const std::vector<TPick_Borehole>& boreholes) = 0;
  virtual void LoadLegendData() = 0;
  virtual void ProcessPick(std::int32_t well, double depth) = 0;
  // The picks as bands and correlation lines between (strata) or within
  // (lithology) the logs; edge_to_edge joins log edges instead of axes.
  virtual std::vector<TPick_Shape> PlotPicks(bool edge_to_edge) const = 0;
  // Writes the picks into the database in one transaction; false (nothing
  // written, the reason said) when any statement fails.
  virtual bool SavePicks(TCloseType close_type) = 0;
  virtual void SelectCheckList(std::int32_t index) { (void)index; }

  // A depth as the grid holds it, with the window's decimals.
  std::string Depth_Text(double depth) const;
  // A grid text read back as a depth; -1.7E308 when it is no number.
  static double Depth_Of(const std::string& text);
  static bool Has_Depth(const std::string& text) { return !text.empty(); }

 protected:
  // ProjectTD / TotalDepth of the first picked borehole; 1 when that is not
  // a finite positive number (a borehole without a total depth).
  void Set_zFactor(const std::vector<TPick_Borehole>& boreholes);
};

// Stratigraphic contacts: a Top and a Base column per unit of the
// stratigraphy type table (in G order), one row per picked borehole.
class TStratPik : public TPikKind {
 public:
  TStratPik();
  struct TUnit {
    std::int32_t Number = 0;
    std::string Name;
    TColor Background = clWhite;
  };
  std::vector<TUnit> formation;

  TColor GetBrushColor(std::int32_t index) const override;
  void Initialize() override;
  void AdjustContacts() override;
  void LoadBoreholeData(const std::vector<TPick_Borehole>& boreholes) override;
  void LoadLegendData() override;
  void ProcessPick(std::int32_t well, double depth) override;
  std::vector<TPick_Shape> PlotPicks(bool edge_to_edge) const override;
  bool SavePicks(TCloseType close_type) override;
};

// Lithology intervals: two clicks (top, then base) on a borehole's column
// give one interval of the ticked lithology, appended as a grid row.
class TLithPik : public TPikKind {
 public:
  TLithPik();
  struct TLithoType {
    std::string Name;
    double g = 0;
    TColor Color = clWhite;
    std::int32_t id = 0;
  };
  std::vector<TLithoType> lithotypes;
  bool first_point = true;
  double d1 = 0;

  TColor GetBrushColor(std::int32_t index) const override;
  void Initialize() override;
  void LoadBoreholeData(const std::vector<TPick_Borehole>& boreholes) override;
  void LoadLegendData() override;
  void ProcessPick(std::int32_t well, double depth) override;
  std::vector<TPick_Shape> PlotPicks(bool edge_to_edge) const override;
  bool SavePicks(TCloseType close_type) override;
  void SelectCheckList(std::int32_t index) override;
  // The well whose column holds the page position x.
  std::int32_t Well_At(double x) const;
};
