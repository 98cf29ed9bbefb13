/*
 * Checks the master dictionary from three sides: the shipped XML files against a fresh generation
 * from the schema text, the errors the generator raises for bad schema text, and the tables and
 * columns found once the dictionary is open. The first two tests call Write_Master_Dictionary on a
 * temporary folder and need no open dictionary. The third works through the fixture's dict with
 * two cursors: cdTable is placed on a table, cdField is refreshed for it, and only then are
 * columns looked up.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "platform/errors/ov_error.h"
#include "database/master_dictionary/master_dictionary.h"
#include "dict_fixture.h"
#include "core/db/sql_tokens.h"

namespace {

namespace fs = std::filesystem;
using ov_test::read_file;

// Whole file contents are compared, so a change to the schema text or to the generator's
// formatting fails here until the shipped files are generated again.
TEST(master_dictionary, the_shipped_files_are_what_the_schema_text_gives) {
  // The schema is found relative to the shipped folder, which has to lie two levels below the
  // source root: root/a/b leads to root/src/database/master_dictionary/master_schema.txt.
  const fs::path schema = ov_test::Shipped_Dictionary().parent_path().parent_path() / "src" / "database" /
                          "master_dictionary" / "master_schema.txt";
  ov_test::TempFolder folder;
  Write_Master_Dictionary(read_file(schema), folder.path().string());
  // EXPECT rather than ASSERT lets one run report each file that differs, not just the first.
  for (const std::string& name : ov_test::Dictionary_File_Names())
    EXPECT_EQ(read_file(folder / (name + ".xml")), read_file(ov_test::Shipped_Dictionary() / (name + ".xml")))
        << name << ".xml differs: run `cmake --build build --target master_dictionary`";
}

TEST(master_dictionary, a_schema_text_it_cannot_read_is_named_by_line) {
  const std::string type = "type Integer length=4 datatype=ftInteger fixed sql=INT jet=LONG xsd=xsd:int\n";
  // Errors in the form of a line are reported by line number. Names that lead nowhere, such as an
  // unknown type, table or tab column, are reported by table and field instead.
  const std::pair<std::string, std::string> cases[] = {
      {"field A Integer\n", "line 1: a field or index before its table"},
      {type + "table T\n  field A Integr\n", "the field T.A has the unknown type Integr"},
      {type + "table T\n  field A Integer colour=red\n", "line 3: unknown field option 'colour'"},
      {type + "table T\n  field A Integer fk=U.B>C\n", "T.A refers to the unknown table U"},
      {type + "table T\n  field A Integer\n  index I on A:up\n", "line 4: only :desc may follow a field"},
      {type + "table T\n  field A Integer\ntab T \"T\" create=x\n", "line 4: 'x' is not a number"},
      {type + "table T\n  field A Integer\ntab T \"T\"\n  column B 10\n",
       "the tab of T shows B, which is neither its field nor the lookup of one of its keys"},
  };
  for (const auto& [text, message] : cases) {
    ov_test::TempFolder folder;
    try {
      Write_Master_Dictionary(text, folder.path().string());
      // Reached only when nothing was thrown. An exception of another type is not caught here and
      // ends the test, leaving the remaining cases unrun.
      ADD_FAILURE() << "accepted: " << text;
    } catch (const EOvError& e) {
      // A substring search, so the exception may put more text around the expected message.
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    }
  }
}

// The tables and columns the project database module, the path cache and
// the lookup tables read and write.
class MasterContentTest : public ov_test::DictTest {};

TEST_F(MasterContentTest, the_master_describes_the_tables_and_columns_the_program_uses) {
  // Columns are separated by spaces, and neighbouring literals are joined by the compiler. A
  // literal that is continued must therefore end with a space, or SymbolTypeId and Color would
  // become the single name SymbolTypeIdColor. The order of the names is not checked.
  const std::pair<std::string, std::string> tables[] = {
      {"Location",
       "BhId Name Enabled NeedXYZCalc Easting Northing Elevation CollarElevation TotalDepth Orientation SymbolTypeId "
       "Color GEIcon dd_lon dd_lat lcs_x lcs_y lcs_unit pls_meridian pls_range pls_township pls_section "
       "pls_offset_based pls_fwl pls_fsl pls_x_offset pls_y_offset pls_description spc_zone spc_x spc_y spc_unit "
       "utm_datum utm_zone utm_x utm_y utm_unit"},
      {"Orientation", "BhId Depth Azimuth Inclination"},
      {"Stratigraphy", "StratId BhId Depth1 Depth2 StratTypeId X1 Y1 Z1 X2 Y2 Z2 D1DipDirection D1DipAngle "
                       "D2Dipdirection D2DipAngle Comment"},
      {"Lithology", "LithId BhId Depth1 Depth2 LithTypeId X1 Z2 Comment"},
      {"HydroStratigraphy", "HydroStratId BhId Depth1 Depth2 HydroStratTypeId X1 Z2 Comment"},
      {"Aquifer", "AquiferId BhId Depth1 Depth2 AquiferTypeId SampleDate X1 Z2"},
      {"Bitmap", "BitmapId BhId Depth1 Depth2 BitmapTypeId Header Footer Filename Depth1Adj Depth2Adj BitmapWidth "
                 "BitmapHeight DataOk X1 Z2"},
      {"WellConstruction", "WellConstructionId BhId Depth1 Depth2 WellConstTypeId Offset Diameter1 Diameter2 Comment"},
      {"Fracture", "FractureId BhId Depth Azimuth Inclination Radius Aperture Color X Y Z"},
      {"Pattern", "PatternId BhId Depth1 Depth2 Background Foreground PatternTypeId PatternSize PatternThick Comment"},
      {"Symbol", "SymbolId BhId Depth Comment SymbolTypeId Color X Y Z"},
      {"Vector", "VectorId BhId Depth Azimuth Inclination Color Value X Y Z"},
      {"RockColor", "RockColorId BhId Depth1 Depth2 Color ColorText X1 Z2"},
      {"Interval", "IntervalId BhId IntervalTypeId Depth1 Depth2 Value X1 Z2"},
      {"TmInterval", "TmIntervalId BhId TmIntervalTypeId Depth1 Depth2 SampleDate Value X1 Z2"},
      {"IText", "ITextId BhId ITextTypeId Depth1 Depth2 Value"},
      {"Point", "PointId BhId PointTypeId Depth Value X Y Z"},
      {"PText", "PTextId BhId PTextTypeId Depth Value X Y Z"},
      {"IntervalType", "IntervalTypeId Name SortOrder Page Visible Description MinValue MaxValue Units RangeChecking "
                       "DetectionLimit"},
      {"TmIntervalType", "TmIntervalTypeId Name Units RangeChecking DetectionLimit"},
      {"ITextType", "ITextTypeId Name SortOrder Page Visible Description"},
      {"PointType", "PointTypeId Name MinValue MaxValue"},
      {"PTextType", "PTextTypeId Name SortOrder Page Visible Description"},
      {"StratType", "StratTypeId Name PatternTypeId PatternSize PatternThick Background Foreground FillPercent "
                    "Density ShowInLegend GValue"},
      {"LithType", "LithTypeId Name GValue"},
      {"HydroStratType", "HydroStratTypeId Name GValue"},
      {"AquiferType", "AquiferTypeId Name GValue"},
      {"BitmapType", "BitmapTypeId Name"},
      {"WellConstructionType", "WellConstTypeId Name"},
      {"ProjectInfo", "ProjectInfoId Item Category Value"},
      {"ProjectDesc", "ProjectDescId ProjDesc DlgTop DlgLeft DlgHeight DlgWidth"},
      {"ProjectTables", "ProjectTablesId TableName TableType"},
      {"LookupLists", "TableName FieldName ListValue"},
      {"Fence", "FenceId X1 Y1 X2 Y2"},
      {"Section", "SectionId X Y"},
      {"Ouroboros", "BhId X Y Z Depth Azimuth Inclination"},
      {"tMinMaxColor", "id ProjectTablesId SortOrder MinValue MaxValue Color"},
      {"tContour", "id ProjectTablesId SortOrder Level LineStyle LineWidth LineColor Label"},
      {"tPointMapRange", "Minimum Maximum SymbolTypeId Color DisplaySize"},
      {"t3DPointMapRange", "Minimum Maximum DisplaySize Color"},
      {"tXYCoordinate", "X Y"},
      {"tXYPair", "X1 Y1 X2 Y2"},
      {"tXYZ", "X Y Z Comment"},
      {"tFaults", "X1 Y1 X2 Y2"},
      {"tProfile", "X1 Y1 X2 Y2 Swath"},
      {"tPolygon", "X Y"},
      {"tPolygons", "Caption LineStyle LineWidth LineColor PatternTypeId PatternSize PatternThick Background Foreground"},
      {"tBargraphScale", "MinValue MaxValue DisplaySize"},
      {"tIDWSolidModelingSec", "MinInclination MaxInclination MinAzimuth MaxAzimuth MaxDistance"},
      {"tDWGriddingSector", "MinAngle MaxAngle Exponent"},
      {"tSynonym", "Target Replacement"},
      {"tColorIndex", "Color Caption"},
      {"tLineStyleIndex", "LineStyle LineWidth LineColor Caption"},
      {"tPatternIndex", "PatternTypeId PatternSize PatternThick Background Foreground Caption"},
      {"tSymbolIndex", "SymbolTypeId Color Caption"},
  };
  Open_Project_Dictionary();
  // Together with the lookups below, equal counts mean that the dictionary holds no table absent
  // from this list. A table added to the schema needs a row here too; an added column does not,
  // since only listed columns are looked up.
  EXPECT_EQ(dict->cdTable.RecordCount(), static_cast<int>(std::size(tables)));
  for (const auto& [table, columns] : tables) {
    // ASSERT stops the test here, because the field checks that follow depend on cdTable standing
    // on this table.
    ASSERT_TRUE(dict->cdTable.Locate("TableName", {TDbValue::Text(table)})) << table;
    dict->RefreshTable(dict->cdField);
    std::istringstream names(columns);
    for (std::string name; names >> name;)
      EXPECT_TRUE(dict->cdField.Locate("FieldName", {TDbValue::Text(name)})) << table << "." << name;
    // Every table has an auto-number key first; every borehole table a key to Location.
    dict->cdField.First();
    // The lookups above have moved the cursor, so First must come before these reads. The key is
    // checked even where the list leaves it out, as for Fence's neighbour tXYZ, which lists just
    // X, Y, Z and Comment.
    EXPECT_TRUE(dict->cdField.FieldByName("IsPrimaryKey").AsBoolean() && dict->cdField.FieldByName("IsAutoInc").AsBoolean())
        << table;
    // Location is left out because BhId is its own key there. Locate does two jobs: it skips
    // tables without BhId, such as Section, and puts the cursor on the field that the next two
    // checks read.
    if (table != "Location" && dict->cdField.Locate("FieldName", {TDbValue::Text("BhId")})) {
      EXPECT_TRUE(dict->cdField.FieldByName("IsForeignKey").AsBoolean()) << table;
      // Relies on Location having table id 1.
      EXPECT_EQ(dict->cdField.FieldByName("ForeignTableId").AsInteger(), 1) << table;
    }
  }
}

}  // namespace
