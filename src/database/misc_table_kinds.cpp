/*
 * Declares the columns of the lookup-table kinds and answers value lookups in range tables. A
 * constructor sets the kind and the help topic; DefineFields calls its base first, so the key
 * columns lead, and then passes a list of column specs to declare, which hands them to the visitor
 * in order. The lookups share locate_range, which opens the table when needed and leaves the
 * cursor on the matching row for the caller to read. Install_Lookup_Table_Services hands the
 * reader of colour ranges to the colour-fill code.
 */
#include "database/misc_table_kinds.h"

#include <initializer_list>

#include "database/dm.h"
#include "graphics_tables/color_fill.h"

namespace {

using namespace lookup;

// One column as a compile-time constant, its members in the order of the arguments of
// TVisitFieldProc. field_width is 4 on the integer columns and 8 on the float columns declared
// here; for text it varies from column to column. The two flags at the end are both bool, so
// swapping them compiles without complaint.
struct TColumnSpec {
  const char* title;
  const char* name;
  TFieldType type;
  TColumnType kind;
  int col_width;
  int field_width;
  bool displayed;
  bool indexed;
};

constexpr TFieldType Float = TFieldType::ftFloat;
constexpr TFieldType Integer_misc_table_kinds = TFieldType::ftInteger;
constexpr TFieldType Text_misc_table_kinds = TFieldType::ftWideString;
constexpr TFieldType Memo = TFieldType::ftWideMemo;

// The order of the list becomes the order of the columns, and code elsewhere counts on positions:
// the post rules and the import treat what follows the key columns as data.
void declare(const TVisitFieldProc& DoField, std::initializer_list<TColumnSpec> columns) {
  for (const TColumnSpec& c : columns)
    DoField(c.title, c.name, c.type, c.kind, c.col_width, c.field_width, c.displayed, c.indexed);
}

// A line type: style, then the width and colour that complete it.
constexpr TColumnSpec line_style(const char* title) {
  // The title varies by table, but the field is LineStyle in each, so code can find the style by
  // one name whatever the heading says.
  return {title, "LineStyle", Integer_misc_table_kinds, ctLine, 80, 4, true, false};
}
// Width and colour are not displayed as columns of their own, because the ctLine column stands for
// all three. In a column list they belong directly after line_style, width first.
constexpr TColumnSpec Line_Width{"Width", "LineWidth", Integer_misc_table_kinds, ctInteger, 80, 4, false, false};
constexpr TColumnSpec Line_Color{"Color", "LineColor", Integer_misc_table_kinds, ctColor, 60, 4, false, false};

// A fill: number, then the size, thickness and colours that complete it.
constexpr TColumnSpec pattern(const char* title) {
  // As with line_style, the field name is fixed and the title is free.
  return {title, "PatternTypeId", Integer_misc_table_kinds, ctPattern, 60, 4, true, false};
}
// The four companions of a fill are hidden and have a column width of 0. The two colours are
// declared ctInteger, not ctColor as Line_Color is, so a search for colour columns by kind does
// not find them.
constexpr TColumnSpec Pattern_Size{"Pattern Size", "PatternSize", Float, ctFloat, 0, 8, false, false};
constexpr TColumnSpec Pattern_Thick{"Pattern Thickness", "PatternThick", Integer_misc_table_kinds, ctInteger, 0, 4, false, false};
constexpr TColumnSpec Pattern_Background{"Background Color", "Background", Integer_misc_table_kinds, ctInteger, 0, 4, false, false};
constexpr TColumnSpec Pattern_Foreground{"Foreground Color", "Foreground", Integer_misc_table_kinds, ctInteger, 0, 4, false, false};

// Shared by the tables that hold a pair of points per row, so that they agree on field names and
// widths.
constexpr TColumnSpec X1{"X1 (Easting)", "X1", Float, ctFloat, 80, 8, true, false};
constexpr TColumnSpec Y1{"Y1 (Northing)", "Y1", Float, ctFloat, 80, 8, true, false};
constexpr TColumnSpec X2{"X2 (Easting)", "X2", Float, ctFloat, 80, 8, true, false};
constexpr TColumnSpec Y2{"Y2 (Northing)", "Y2", Float, ctFloat, 80, 8, true, false};
// Shared by the tables that hold a single point per row.
constexpr TColumnSpec X_Easting{"X (Easting)", "X", Float, ctFloat, 80, 8, true, false};
constexpr TColumnSpec Y_Northing{"Y (Northing)", "Y", Float, ctFloat, 80, 8, true, false};

// The first row (in the table's order) whose MinValue..MaxValue holds the value.
bool locate_range(TCustomMiscTable& table, double value) {
  // Opens the table on first use only, so repeated lookups work on the rows already read. The
  // table must have been bound by Load before, since there is no dataset until then.
  if (!table.Dataset()->Active()) table.Open();
  TClientDataSet& rows = *table.Dataset();
  // Fetched once before the loop; both references give the values of whichever row is current.
  const TField& min = rows.FieldByName("MinValue");
  const TField& max = rows.FieldByName("MaxValue");
  // Both ends count as inside. With ranges 0 to 10 and 10 to 20, the value 10 falls in whichever
  // row comes first. The return leaves the cursor on the match, and the callers rely on that to
  // read the other fields of the row.
  for (rows.First(); !rows.Eof(); rows.Next())
    if (min.AsFloat() <= value && value <= max.AsFloat()) return true;
  // A value in a gap or beyond the last range ends here, with the cursor past the last row and no
  // row to read from.
  return false;
}

void read_min_max_color_array(const std::string& table_name, bool sorted, TColorfill_Array& colors) {
  // Cleared before anything else, so an unknown table name gives an empty array and not the ranges
  // of an earlier call.
  colors.clear();
  // This test must stay ahead of the use of dm below: it is also false while there is no project
  // module, so dm is known to exist once it passes.
  if (!Misc_Table_Exists(table_name, mttMinMaxColor)) return;
  // Lives for this call only; the ranges are copied out as plain values, so the array does not
  // depend on the table afterwards.
  TMinMaxColor table;
  table.Load(table_name, &dm->ADOConnection1);
  table.Open();
  TClientDataSet& rows = *table.Dataset();
  // Sorting by the lower bound is done on the rows in memory. Without it the ranges come in the
  // table's own order, which decides which of two overlapping ranges is met first.
  if (sorted) rows.SetIndexFieldNames("MinValue");
  const TField& min = rows.FieldByName("MinValue");
  const TField& max = rows.FieldByName("MaxValue");
  const TField& color = rows.FieldByName("Color");
  for (rows.First(); !rows.Eof(); rows.Next())
    colors.push_back({min.AsFloat(), max.AsFloat(), static_cast<TColor>(color.AsInteger())});
}

}  // namespace

TMinMaxColor::TMinMaxColor() {
  // The kind is what ties the object to its texts and its data table: mttMinMaxColor leads to the
  // name MinMaxColor and so to tMinMaxColor.
  fTableType = mttMinMaxColor;
  HelpLink = "table_colorfill.htm";
}

void TMinMaxColor::DefineFields(const TVisitFieldProc& DoField) {
  TMiscTable::DefineFields(DoField);
  // locate_range and read_min_max_color_array look up MinValue and MaxValue by name, so a renamed
  // field would show only at run time.
  declare(DoField, {{"Minimum", "MinValue", Float, ctFloat, 80, 8, true, true},
                    {"Maximum", "MaxValue", Float, ctFloat, 80, 8, true, false},
                    {"Color", "Color", Integer_misc_table_kinds, ctColor, 60, 4, true, false}});
}

// The search has to run before the field is read, as it sets the current row. With the single
// range 0 to 10, the value 5 gives that row's colour and 25 gives clWhite with defined false; the
// flag is what tells a miss from a range that is really white.
TColor TMinMaxColor::Color(double value, bool& defined) {
  defined = locate_range(*this, value);
  return defined ? static_cast<TColor>(Dataset()->FieldByName("Color").AsInteger()) : clWhite;
}

TContour::TContour() {
  fTableType = mttContour;
  HelpLink = "table_contour.htm";
}

void TContour::DefineFields(const TVisitFieldProc& DoField) {
  TMiscTable::DefineFields(DoField);
  // Style, width and colour stand together as one line type; a column put between them would break
  // up the group. Level is the only indexed column of the kind's own.
  declare(DoField, {{"Level", "Level", Float, ctFloat, 80, 8, true, true},
                    line_style("Style"),
                    Line_Width,
                    Line_Color,
                    {"Label", "Label", Text_misc_table_kinds, ctString, 120, 60, true, false}});
}

TPointMapRange::TPointMapRange() {
  fTableType = mttPointmapRange;
  HelpLink = "table_range.htm";
}

void TPointMapRange::DefineFields(const TVisitFieldProc& DoField) {
  TMiscTable::DefineFields(DoField);
  // The bounds are called Minimum and Maximum here, not MinValue and MaxValue, so locate_range
  // cannot be used on this table. Color is hidden because it completes the ctSymbol column just
  // before it.
  declare(DoField, {{"Minimum", "Minimum", Float, ctFloat, 70, 8, true, true},
                    {"Maximum", "Maximum", Float, ctFloat, 70, 8, true, true},
                    {"Symbol", "SymbolTypeId", Integer_misc_table_kinds, ctSymbol, 50, 4, true, false},
                    {"Color", "Color", Integer_misc_table_kinds, ctColor, 60, 4, false, false},
                    {"Size", "DisplaySize", Float, ctFloat, 40, 8, true, false}});
}

T3DPointMapRange::T3DPointMapRange() {
  fTableType = mttPointmap3DRange;
  HelpLink = "table_range_3dsymbol.htm";
}

void T3DPointMapRange::DefineFields(const TVisitFieldProc& DoField) {
  TMiscTable::DefineFields(DoField);
  // There is no symbol column for the colour to complete, so unlike in TPointMapRange it is
  // displayed as a column of its own.
  declare(DoField, {{"Minimum", "Minimum", Float, ctFloat, 70, 8, true, true},
                    {"Maximum", "Maximum", Float, ctFloat, 70, 8, true, true},
                    {"Size", "DisplaySize", Float, ctFloat, 40, 8, true, false},
                    {"Color", "Color", Integer_misc_table_kinds, ctColor, 60, 4, true, false}});
}

TXYCoordinate::TXYCoordinate() {
  fTableType = mttXy;
  HelpLink = "table_xypoints.htm";
}

void TXYCoordinate::DefineFields(const TVisitFieldProc& DoField) {
  TMiscTable::DefineFields(DoField);
  declare(DoField, {X_Easting, Y_Northing});
}

TXYPair::TXYPair() {
  fTableType = mttXyPair;
  HelpLink = "table_xypairs.htm";
}

void TXYPair::DefineFields(const TVisitFieldProc& DoField) {
  TMiscTable::DefineFields(DoField);
  declare(DoField, {X1, Y1, X2, Y2});
}

TXYZText::TXYZText() {
  fTableType = mttXyz;
  HelpLink = "table_xyz.htm";
}

void TXYZText::DefineFields(const TVisitFieldProc& DoField) {
  TMiscTable::DefineFields(DoField);
  // Spelled out instead of using X_Easting and Y_Northing because the titles are plain X and Y;
  // the field names are the same, so code that reads X and Y by name works on either layout.
  declare(DoField, {{"X", "X", Float, ctFloat, 80, 8, true, false},
                    {"Y", "Y", Float, ctFloat, 80, 8, true, false},
                    {"Z", "Z", Float, ctFloat, 80, 8, true, false},
                    {"Comment", "Comment", Text_misc_table_kinds, ctString, 150, 150, true, false}});
}

TFaults::TFaults() {
  fTableType = mttFaults;
  HelpLink = "table_fault.htm";
}

TProfile::TProfile() {
  // This value also switches on the one-row rule in TMiscTable::AfterInsert, which tests for
  // mttProfile.
  fTableType = mttProfile;
  HelpLink = "table_profile.htm";
}

void TProfile::DefineFields(const TVisitFieldProc& DoField) {
  TMiscTable::DefineFields(DoField);
  // The same two points as in TXYPair, followed by a width for the line between them.
  declare(DoField, {X1, Y1, X2, Y2, {"Swath", "Swath", Float, ctFloat, 40, 8, true, false}});
}

TPolygon::TPolygon() {
  fTableType = mttPolygon;
  HelpLink = "table_polygon.htm";
}

void TPolygon::DefineFields(const TVisitFieldProc& DoField) {
  TMiscTable::DefineFields(DoField);
  // The columns match those of TXYCoordinate exactly; only the kind differs, which sends the rows
  // to tPolygon instead of tXYCoordinate.
  declare(DoField, {X_Easting, Y_Northing});
}

TPolygons::TPolygons() {
  fTableType = mttPolygons;
  HelpLink = "table_polygon.htm";
}

void TPolygons::DefineFields(const TVisitFieldProc& DoField) {
  TMiscTable::DefineFields(DoField);
  // Of the nine columns three are displayed: the name, the border style and the fill. The other
  // six are the hidden companions of the style and the fill and must keep their places behind
  // them. The name is stored in the field Caption, so look for it there and not under its title.
  declare(DoField, {{"Polygon Name", "Caption", Text_misc_table_kinds, ctString, 120, 60, true, false},
                    line_style("Border Style"),
                    Line_Width,
                    Line_Color,
                    pattern("Fill"),
                    Pattern_Size,
                    Pattern_Thick,
                    Pattern_Background,
                    Pattern_Foreground});
}

TBargraphScale::TBargraphScale() {
  fTableType = mttBargraphScale;
  HelpLink = "table_bargraph_scale.htm";
}

void TBargraphScale::DefineFields(const TVisitFieldProc& DoField) {
  TMiscTable::DefineFields(DoField);
  // Uses the same MinValue and MaxValue names as TMinMaxColor, which is what lets Size go through
  // locate_range.
  declare(DoField, {{"Minimum", "MinValue", Float, ctFloat, 80, 8, true, true},
                    {"Maximum", "MaxValue", Float, ctFloat, 80, 8, true, false},
                    {"Size", "DisplaySize", Float, ctFloat, 60, 8, true, false}});
}

// The condition is evaluated first, so the field is read from the row just found. A value outside
// the ranges gives 0 with no flag, so the caller cannot tell it from a row whose size is 0.
double TBargraphScale::Size(double value) {
  return locate_range(*this, value) ? Dataset()->FieldByName("DisplaySize").AsFloat() : 0;
}

TIDWSolidModelingSector::TIDWSolidModelingSector() {
  fTableType = mttIdwtbSector;
  HelpLink = "table_idw.htm";
}

void TIDWSolidModelingSector::DefineFields(const TVisitFieldProc& DoField) {
  TMiscTable::DefineFields(DoField);
  // Each row limits two angles and a distance: a lower and an upper bound for inclination, the
  // same for azimuth, and a single maximum distance.
  declare(DoField, {{"Min.Inc.", "MinInclination", Float, ctFloat, 70, 8, true, true},
                    {"Max.Inc.", "MaxInclination", Float, ctFloat, 70, 8, true, true},
                    {"Min.Azi.", "MinAzimuth", Float, ctFloat, 70, 8, true, true},
                    {"Max.Azi.", "MaxAzimuth", Float, ctFloat, 70, 8, true, false},
                    {"Max.Dist", "MaxDistance", Float, ctFloat, 70, 8, true, false}});
}

TDWGriddingSector::TDWGriddingSector() {
  fTableType = mttDw2DtbSector;
  HelpLink = "table_idw_2d.htm";
}

void TDWGriddingSector::DefineFields(const TVisitFieldProc& DoField) {
  TMiscTable::DefineFields(DoField);
  // The bounds are integers, so a sector edge cannot fall on a fraction; the bounds of the 3D
  // sector table are floats.
  declare(DoField, {{"Min.Angle", "MinAngle", Integer_misc_table_kinds, ctInteger, 70, 4, true, true},
                    {"Max.Angle", "MaxAngle", Integer_misc_table_kinds, ctInteger, 70, 4, true, true},
                    {"Exponent", "Exponent", Float, ctFloat, 70, 8, true, false}});
}

TSynonym::TSynonym() {
  fTableType = mttSynonym;
  HelpLink = "table_synonym.htm";
}

void TSynonym::DefineFields(const TVisitFieldProc& DoField) {
  TMiscTable::DefineFields(DoField);
  // Both texts have the same field width, so a replacement may be as long as its target. Only the
  // target is indexed.
  declare(DoField, {{"Target", "Target", Text_misc_table_kinds, ctString, 150, 255, true, true},
                    {"Replacement", "Replacement", Text_misc_table_kinds, ctString, 150, 255, true, false}});
}

TColorIndex::TColorIndex() {
  fTableType = mttColorIndex;
  HelpLink = "table_colorindex.htm";
}

void TColorIndex::DefineFields(const TVisitFieldProc& DoField) {
  TMiscTable::DefineFields(DoField);
  // The colour is the entry itself here, not the companion of a symbol or line, and is therefore
  // displayed.
  declare(DoField, {{"Color", "Color", Integer_misc_table_kinds, ctColor, 60, 4, true, false},
                    {"Caption", "Caption", Text_misc_table_kinds, ctString, 150, 60, true, false}});
}

TLineStyle::TLineStyle() {
  fTableType = mttLineStyleIndex;
  HelpLink = "table_lineindex.htm";
}

void TLineStyle::DefineFields(const TVisitFieldProc& DoField) {
  TMiscTable::DefineFields(DoField);
  declare(DoField,
          {line_style("Style"), Line_Width, Line_Color, {"Caption", "Caption", Text_misc_table_kinds, ctString, 120, 60, true, false}});
}

TPatternIndex::TPatternIndex() {
  fTableType = mttPatternIndex;
  HelpLink = "table_patindex.htm";
}

void TPatternIndex::DefineFields(const TVisitFieldProc& DoField) {
  TMiscTable::DefineFields(DoField);
  // The fill and its four companions come first and the caption after them, so the group stays
  // unbroken. The caption has a field width of 150, as in the symbol index, against 60 in the
  // colour and line style indexes.
  declare(DoField, {pattern("Pattern"),
                    Pattern_Size,
                    Pattern_Thick,
                    Pattern_Background,
                    Pattern_Foreground,
                    {"Caption", "Caption", Text_misc_table_kinds, ctString, 150, 150, true, false}});
}

TSymbolIndex::TSymbolIndex() {
  fTableType = mttSymbolIndex;
  HelpLink = "table_symbolindex.htm";
}

void TSymbolIndex::DefineFields(const TVisitFieldProc& DoField) {
  TMiscTable::DefineFields(DoField);
  // Color has to follow the symbol directly: it is hidden and is reached through the ctSymbol
  // column.
  declare(DoField, {{"Symbol", "SymbolTypeId", Integer_misc_table_kinds, ctSymbol, 50, 4, true, false},
                    {"Color", "Color", Integer_misc_table_kinds, ctColor, 70, 4, false, false},
                    {"Caption", "Caption", Text_misc_table_kinds, ctString, 150, 150, true, false}});
}

TColorName::TColorName() {
  fTableType = mttColorName;
  HelpLink = "table_colornames.htm";
}

void TColorName::DefineFields(const TVisitFieldProc& DoField) {
  // The system base adds id alone, so the kind's own columns start at position 1. The import
  // likewise skips one column instead of two when ProjectTablesId is absent.
  TSysMiscTable::DefineFields(DoField);
  // Next_Color_System and the import's override look for ColorSystem by name and pass over a table
  // without it, so renaming the field would switch both off without an error.
  declare(DoField, {{"Caption", "Caption", Text_misc_table_kinds, ctString, 140, 60, true, true},
                    {"Color", "Color", Integer_misc_table_kinds, ctColor, 60, 4, true, false},
                    {"Color System", "ColorSystem", Integer_misc_table_kinds, ctInteger, 75, 4, true, false}});
}

TRockDensities::TRockDensities() {
  fTableType = mttDensity;
  HelpLink = "table_density.htm";
}

void TRockDensities::DefineFields(const TVisitFieldProc& DoField) {
  TSysMiscTable::DefineFields(DoField);
  // The unit of the density is part of the field name, so a value in another unit has to be
  // converted before it is stored.
  declare(DoField, {{"Rock Type", "RockType", Text_misc_table_kinds, ctString, 200, 255, true, true},
                    {"Grams/Cubic-Centimeter", "GPerCuCm", Float, ctFloat, 140, 8, true, false}});
}

TDLGAttribute::TDLGAttribute() {
  fTableType = mttDlgAttribute;
  HelpLink = "table_dlg.htm";
}

void TDLGAttribute::DefineFields(const TVisitFieldProc& DoField) {
  TSysMiscTable::DefineFields(DoField);
  // A row covers one major code and a range of minor codes, followed by the line type to draw
  // with. The line columns keep the usual order of style, width and colour.
  declare(DoField, {{"Major", "Major", Integer_misc_table_kinds, ctInteger, 70, 4, true, true},
                    {"Minor/Min", "MinorMin", Integer_misc_table_kinds, ctInteger, 75, 4, true, true},
                    {"Minor/Max", "MinorMax", Integer_misc_table_kinds, ctInteger, 75, 4, true, false},
                    line_style("Line Style"),
                    Line_Width,
                    Line_Color,
                    {"Description", "Description", Text_misc_table_kinds, ctString, 300, 255, true, false}});
}

TLandGrid::TLandGrid() {
  fTableType = mttLandGrid;
  HelpLink = "table_landgrid.htm";
}

void TLandGrid::DefineFields(const TVisitFieldProc& DoField) {
  TSysMiscTable::DefineFields(DoField);
  // Range and Township each occur twice: as displayed text and as a hidden integer whose field
  // name ends in _num. The titles are the same for both, so a column must be looked up by field
  // name. The corners run SW, NW, NE, SE, each with longitude before latitude.
  declare(DoField, {{"Meridian", "Meridian", Integer_misc_table_kinds, ctMeridian, 50, 4, true, true},
                    {"Range", "Range", Text_misc_table_kinds, ctString, 40, 10, true, true},
                    {"Township", "Township", Text_misc_table_kinds, ctString, 55, 10, true, true},
                    {"Section", "Section", Integer_misc_table_kinds, ctInteger, 45, 4, true, true},
                    {"SW Lon", "SWLongitude", Float, ctFloat, 75, 8, true, false},
                    {"SW Lat", "SWLatitude", Float, ctFloat, 65, 8, true, false},
                    {"NW Lon", "NWLongitude", Float, ctFloat, 75, 8, true, false},
                    {"NW Lat", "NWLatitude", Float, ctFloat, 65, 8, true, false},
                    {"NE Lon", "NELongitude", Float, ctFloat, 75, 8, true, false},
                    {"NE Lat", "NELatitude", Float, ctFloat, 65, 8, true, false},
                    {"SE Lon", "SELongitude", Float, ctFloat, 75, 8, true, false},
                    {"SE Lat", "SELatitude", Float, ctFloat, 65, 8, true, false},
                    {"Range", "Range_num", Integer_misc_table_kinds, ctInteger, 40, 4, false, false},
                    {"Township", "Township_num", Integer_misc_table_kinds, ctInteger, 40, 4, false, false},
                    {"Acreage", "Acreage", Float, ctFloat, 50, 8, true, false},
                    {"Points", "Points", Integer_misc_table_kinds, ctInteger, 40, 4, true, false},
                    {"Point Stream", "PointStream", Memo, ctMemo, 75, 16, true, false}});
}

TWellStatusSymbol::TWellStatusSymbol() {
  fTableType = mttWellStatus;
  HelpLink = "table_wellstatus.htm";
}

void TWellStatusSymbol::DefineFields(const TVisitFieldProc& DoField) {
  TSysMiscTable::DefineFields(DoField);
  // The term is the indexed column. The colour is hidden behind the symbol, as in the other symbol
  // tables.
  declare(DoField, {{"Term", "Term", Text_misc_table_kinds, ctString, 60, 60, true, true},
                    {"Symbol", "SymbolTypeId", Integer_misc_table_kinds, ctSymbol, 50, 4, true, false},
                    {"Color", "Color", Integer_misc_table_kinds, ctColor, 60, 4, false, false},
                    {"Comment(s)", "Comments", Text_misc_table_kinds, ctString, 200, 255, true, false}});
}

// Only the function's address is handed over; dm is consulted at each read, so this may run before
// a project is open.
void Install_Lookup_Table_Services() { Set_Load_MinMaxColor_Array(&read_min_max_color_array); }
