#pragma once

#include <string>

#include "core/drawing_attributes.h"
#include "database/misc_table.h"

// The 24 kinds of lookup table: each sets its kind and help page and
// declares its own columns after the common ones (id; and for the project
// kinds ProjectTablesId and SortOrder). Engines read the columns by the
// field names declared here.

// Value ranges with a fill colour.
class TMinMaxColor : public TMiscTable {
 public:
  TMinMaxColor();
  void DefineFields(const TVisitFieldProc& DoField) override;
  // The colour of the first row (in the table's order) whose range holds the
  // value, bounds included; white with defined false when none does. Opens
  // the table when it is closed.
  TColor Color(double value, bool& defined);
};

// Contour levels with line type and label.
class TContour : public TMiscTable {
 public:
  TContour();
  void DefineFields(const TVisitFieldProc& DoField) override;
};

// Value ranges with symbol, colour and size for point maps.
class TPointMapRange : public TMiscTable {
 public:
  TPointMapRange();
  void DefineFields(const TVisitFieldProc& DoField) override;
};

// Value ranges with size and colour for 3D point symbols.
class T3DPointMapRange : public TMiscTable {
 public:
  T3DPointMapRange();
  void DefineFields(const TVisitFieldProc& DoField) override;
};

// XY points (X, Y).
class TXYCoordinate : public TMiscTable {
 public:
  TXYCoordinate();
  void DefineFields(const TVisitFieldProc& DoField) override;
};

// XY segments (X1, Y1, X2, Y2), one a row; also read from polyline files.
class TXYPair : public TMiscTable {
 public:
  TXYPair();
  void DefineFields(const TVisitFieldProc& DoField) override;
};

// XYZ points with a comment.
class TXYZText : public TMiscTable {
 public:
  TXYZText();
  void DefineFields(const TVisitFieldProc& DoField) override;
};

// Fault segments: the columns of an XY pair table.
class TFaults : public TXYPair {
 public:
  TFaults();
};

// One profile line (X1, Y1, X2, Y2) with its swath width; a single row.
class TProfile : public TMiscTable {
 public:
  TProfile();
  void DefineFields(const TVisitFieldProc& DoField) override;
};

// The vertices of one polygon.
class TPolygon : public TMiscTable {
 public:
  TPolygon();
  void DefineFields(const TVisitFieldProc& DoField) override;
};

// Named polygon tables with border line and fill.
class TPolygons : public TMiscTable {
 public:
  TPolygons();
  void DefineFields(const TVisitFieldProc& DoField) override;
};

// Value ranges with a display size (bar-graph logs).
class TBargraphScale : public TMiscTable {
 public:
  TBargraphScale();
  void DefineFields(const TVisitFieldProc& DoField) override;
  // The DisplaySize of the first row (in the table's order) whose range
  // holds the value, bounds included; 0 when none does. Opens the table
  // when it is closed.
  double Size(double value);
};

// Inclination and azimuth sectors with a maximum distance.
class TIDWSolidModelingSector : public TMiscTable {
 public:
  TIDWSolidModelingSector();
  void DefineFields(const TVisitFieldProc& DoField) override;
};

// Angle sectors with an exponent.
class TDWGriddingSector : public TMiscTable {
 public:
  TDWGriddingSector();
  void DefineFields(const TVisitFieldProc& DoField) override;
};

// Target texts and their replacements.
class TSynonym : public TMiscTable {
 public:
  TSynonym();
  void DefineFields(const TVisitFieldProc& DoField) override;
};

// Colours with captions.
class TColorIndex : public TMiscTable {
 public:
  TColorIndex();
  void DefineFields(const TVisitFieldProc& DoField) override;
};

// Line types with captions.
class TLineStyle : public TMiscTable {
 public:
  TLineStyle();
  void DefineFields(const TVisitFieldProc& DoField) override;
};

// Fill patterns with captions.
class TPatternIndex : public TMiscTable {
 public:
  TPatternIndex();
  void DefineFields(const TVisitFieldProc& DoField) override;
};

// Symbols and colours with captions.
class TSymbolIndex : public TMiscTable {
 public:
  TSymbolIndex();
  void DefineFields(const TVisitFieldProc& DoField) override;
};

// Named colours grouped in colour systems.
class TColorName : public TSysMiscTable {
 public:
  TColorName();
  void DefineFields(const TVisitFieldProc& DoField) override;
};

// Rock types with their density.
class TRockDensities : public TSysMiscTable {
 public:
  TRockDensities();
  void DefineFields(const TVisitFieldProc& DoField) override;
};

// Line types of DLG major/minor attribute codes.
class TDLGAttribute : public TSysMiscTable {
 public:
  TDLGAttribute();
  void DefineFields(const TVisitFieldProc& DoField) override;
};

// Land-grid sections with corners, acreage and outline points.
class TLandGrid : public TSysMiscTable {
 public:
  TLandGrid();
  void DefineFields(const TVisitFieldProc& DoField) override;
};

// Well-status terms with symbol, colour and comments.
class TWellStatusSymbol : public TSysMiscTable {
 public:
  TWellStatusSymbol();
  void DefineFields(const TVisitFieldProc& DoField) override;
};

// Installs the colour-fill reader behind Load_MinMaxColor_Array
// (graphics_tables/color_fill.h): the colour-fill table of that name in the
// project database, one interval (MinValue, MaxValue, Color) per row, in the
// table's order or, when sorted, by MinValue; an empty array when the
// register has no such table. The program calls it once at start-up.
void Install_Lookup_Table_Services();
