#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "coords/units.h"
#include "core/drawing_attributes.h"
#include "core/records.h"
#include "plot2d/g_object.h"
#include "datasheet/data_gator.h"

class S2D_Object;
class TSuperGrid;

// The options of the claim and lease tools, as their commands read them.
struct TParcelOptions {
  // Claims: the four corners' X and Y columns, in order around the claim.
  std::array<std::int32_t, 4> X_Columns{}, Y_Columns{};
  // Leases: meridian, range, township, section and legal description.
  std::int32_t Meridian_Column = 0, Range_Column = 0, Township_Column = 0, Section_Column = 0, Legal_Column = 0;
  std::int32_t Title_Column = 0, Pattern_Column = 0;
  bool Titles = false;
  double Text_Size = 0;  // % of the project's horizontal diagonal
  TColor Text_Color = clBlack;
  LType Perimeter_LType{};
  bool Fill_Polygons = false, Plot_Patterns = false;
  // The area tools' output column and the total.
  std::int32_t Output_Column = 0;
  bool Compute_Total = false;
  // The spot lease's columns of the south-west, north-west, north-east and
  // south-east corners.
  std::array<std::int32_t, 4> Corner_X_Columns{}, Corner_Y_Columns{};
  TOV_Units Output_XY_Units = Units_Undefined, Area_Units = Units_Undefined;
  std::optional<TMapBorderSettings> Border;
};

// What the parcel tools share: the parcel of the current row (a claim's
// four corners or a located lease) with its area in the project's area
// unit and its midpoint, its title and pattern, and its drawing.
class TGU_QuadStuff : public TDataGator {
 public:
  TGU_QuadStuff(TOvCommandType op_type, TSuperGrid& datasheet, const TParcelOptions& options);
  ~TGU_QuadStuff() override;
  std::unique_ptr<S2D_Object> S2D;

 protected:
  struct TParcel {
    std::string title;
    pattern_rec pattern{};
    std::array<xy_type, 4> corners{};
    double area = 0;
    xy_type midpoint{};
  };
  TParcelOptions m_options;
  TGatorString Title, Pattern;
  TGatorLease Lease;
  std::array<TGatorXY, 4> Corners;
  TParcel poly;

  bool Declare_Corners();
  void Declare_Title_And_Pattern();
  // The lease of the row located in the land grid; false, with a line in
  // the error summary, when it cannot be.
  bool load_pls_data();
  void load_quadrilateral();
  void load_title_and_pattern();
  void save_sc2d_polygon();
  // The map's plot and its text size in map units.
  void Create_Map();
};

// Command 65: every claim of the datasheet drawn from its four corners.
class TGU_ClaimMap : public TGU_QuadStuff {
 public:
  TGU_ClaimMap(TSuperGrid& datasheet, const TParcelOptions& options);
  bool Process() override;
  void Process_Row() override;
  void Finalize() override;
};

// Command 394: every lease of the datasheet located in the land grid and
// drawn.
class TGU_LeaseMap : public TGU_QuadStuff {
 public:
  TGU_LeaseMap(TSuperGrid& datasheet, const TParcelOptions& options);
  bool Process() override;
  void Process_Row() override;
};

// Commands 64 and 393: each claim's or lease's area written into the
// output column, with the total on request.
class TGU_ParcelArea : public TGU_QuadStuff {
 public:
  TGU_ParcelArea(TOvCommandType op_type, TSuperGrid& datasheet, const TParcelOptions& options);
  bool Process() override;
  void Process_Row() override;
  void Finalize() override;
  double Total_Area = 0;

 private:
  bool leases() const;
};

// Command 673: each lease's four corners written into eight columns.
class TGU_SpotLease : public TGU_QuadStuff {
 public:
  TGU_SpotLease(TSuperGrid& datasheet, const TParcelOptions& options);
  bool Process() override;
  void Process_Row() override;
};
