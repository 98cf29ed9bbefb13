// The export query of every block of the block exchange format: the SELECT
// that gives the block's columns in the order the block import reads them,
// the page name, whether the rows have XYZ columns and whether they are
// points or intervals.
#include <algorithm>
#include <memory>

#include "platform/errors/ov_error.h"
#include "core/text_utilities.h"
#include "platform/text_lines.h"
#include "database/dict_data.h"
#include "database/misc_table.h"
#include "database/misc_table_maker.h"
#include "import_export/exchange/export_writers.h"
#include "import_export/loader/load_dm.h"

namespace {

// Sets the query up anew for a block. One TExportQuery serves the whole export, so each field is
// overwritten and the coordinate lists are emptied; anything left out would carry over from the
// block before. The query is closed first because its SQL is about to be replaced. The count
// statement covers the whole table, without the joins of the SELECT, and stays empty when no table
// is given.
void Set_Query(TExportQuery& q, const std::string& page, std::vector<std::string> sql, const std::string& fields,
               bool xyz, bool point, const std::string& table) {
  q.Close();
  q.wrkName = page;
  q.SQL = std::move(sql);
  q.fldlst = fields;
  q.hasXYZ = xyz;
  q.isAPoint = point;
  q.Reccnt = table.empty() ? std::string() : "SELECT Count(*) From [" + table + "]";
  q.XVals.clear();
  q.YVals.clear();
  q.ZVals.clear();
}

// Shared by the five type tables with a pattern. Their ORDER BY clauses use column positions, so a
// column added or moved here changes the sort: position 1 is the name and position 8 is [Density].
const char* const Geo_Type_Columns =
    "SELECT [Name], [PatternTypeId] AS [Pattern], [PatternSize] AS [Size], [Background], [Foreground], "
    "[PatternThick] AS [Thickness], [FillPercent] AS [Percent], [Density], [GValue]";

}  // namespace

// Answers from a list of column names that is read once for each table and then kept, so asking
// for every dictionary field costs one read. Table and column names are compared without regard to
// case. A column added to the table later is not seen while the kept entry stands.
bool TdmLoad::Has_Column(const std::string& table, const std::string& column) {
  auto known = std::find_if(fTableColumns.begin(), fTableColumns.end(),
                            [&](const auto& entry) { return Texts_Equal(entry.first, table, false); });
  if (known == fTableColumns.end()) {
    std::vector<std::string> names;
    for (const auto& info : Connection().Columns(table)) names.push_back(Upper_Case(info.Name));
    fTableColumns.emplace_back(table, std::move(names));
    // Adding an entry can move the vector's storage and leave the old iterator invalid, so it is
    // set again to the new last entry.
    known = std::prev(fTableColumns.end());
  }
  return std::find(known->second.begin(), known->second.end(), Upper_Case(column)) != known->second.end();
}

// Sets only a page name and an empty statement: the writer takes this page from the loaded project
// dimensions, not from rows. QryUnitSystem does the same for the units.
void TdmLoad::QryDimensions(TExportQuery& q) { Set_Query(q, "Dimensions", {""}, "", false, false, ""); }

void TdmLoad::QryUnitSystem(TExportQuery& q) { Set_Query(q, "Unit System", {""}, "", false, false, ""); }

void TdmLoad::QryAquiferType(TExportQuery& q) {
  Set_Query(q, "Aquifer Type", {Geo_Type_Columns, "  FROM [AquiferType] ", " ORDER BY 1"}, "", false, false,
            "AquiferType");
}

void TdmLoad::QryBitmapType(TExportQuery& q) {
  Set_Query(q, "Bitmap Type", {Geo_Type_Columns, "  FROM [BitmapType] ", " ORDER BY 1"}, "", false, false,
            "BitmapType");
}

void TdmLoad::QryLithType(TExportQuery& q) {
  Set_Query(q, "Lith Type", {Geo_Type_Columns, "  FROM [LithType] ", " ORDER BY 1"}, "", false, false, "LithType");
}

// Sorted by position 8, which is [Density] in the shared column list, where the aquifer, bitmap
// and lithology types are sorted by name. Well construction types follow the same rule as these.
void TdmLoad::QryStratType(TExportQuery& q) {
  Set_Query(q, "Strat Type", {Geo_Type_Columns, "  FROM [StratType] ", " ORDER BY 8"}, "", false, false,
            "StratType");
}

void TdmLoad::QryWellConstType(TExportQuery& q) {
  Set_Query(q, "Well Const Type", {Geo_Type_Columns, "  FROM [WellConstructionType] ", " ORDER BY 8"}, "", false,
            false, "WellConstructionType");
}

namespace {

// For the type tables of which only the name is exported. The page name has a space, as in "Point
// Type", while the table name has none.
void Name_Type_Query(TExportQuery& q, const std::string& page, const std::string& table) {
  Set_Query(q, page, {"SELECT [Name]", "  FROM [" + table + "] ", " ORDER BY 1"}, "", false, false, table);
}

}  // namespace

void TdmLoad::QryIntervalType(TExportQuery& q) { Name_Type_Query(q, "Interval Type", "IntervalType"); }
void TdmLoad::QryITextType(TExportQuery& q) { Name_Type_Query(q, "IText Type", "ITextType"); }
void TdmLoad::QryTmIntervalType(TExportQuery& q) { Name_Type_Query(q, "TmInterval Type", "TmIntervalType"); }
void TdmLoad::QryPointType(TExportQuery& q) { Name_Type_Query(q, "Point Type", "PointType"); }
void TdmLoad::QryPTextType(TExportQuery& q) { Name_Type_Query(q, "PText Type", "PTextType"); }

// Builds the column list in three parts: the fixed columns, then the comments for a workbook, then
// whatever further fields the dictionary knows and the database has. The fixed lines end in a
// comma, ready for more, so the end of the list has to be put right before the FROM line.
void TdmLoad::QryLocation(TExportQuery& q, bool excel) {
  std::vector<std::string> sql = {
      "SELECT [Name] as [Bore], [Enabled], [SymbolTypeId] AS [Symbol], [Color], [GEIcon], [Easting], [Northing], "
      "[Elevation], [CollarElevation], [TotalDepth], ",
      // Bracketed as the dictionary's fields are written below, so that a
      // field listed here is found there and not selected twice.
      "[dd_lon], [dd_lat], ",
      "[lcs_x], [lcs_y], [lcs_unit], ",
      "[spc_zone], [spc_x], [spc_y], [spc_unit], ",
      "[utm_datum], [utm_zone], [utm_x], [utm_y], [utm_unit], ",
      "[pls_meridian], [pls_range], [pls_township], [pls_section], [pls_offset_based], [pls_x_offset], [pls_fwl], "
      "[pls_y_offset], [pls_fsl], [pls_description], "};
  // The workbook carries the comments on its Location sheet (it has no
  // Comments sheet); a project whose Location table has no Comments column
  // has none to carry.
  std::string extra = excel && Has_Column("Location", "Comments") ? " [Comments]" : "";
  // Without a dictionary the fixed columns, and for a workbook the comments, are all that is
  // exported.
  if (dmDict) {
    std::vector<std::string> fields;
    dmDict->ListLocationFields(&fields, true);
    for (const std::string& field : fields) {
      // A bracket inside a name would end the quoting early and break the SELECT, so such a field
      // is left out.
      if (field.empty() || field.find_first_of("[]") != std::string::npos) continue;
      // The search runs over everything gathered so far, which also catches a field the dictionary
      // lists twice. The brackets make it a match of whole names: a field "pls_x" is not taken for
      // "[pls_x_offset]". Aliases count as well, so a field called "Bore" would be skipped.
      std::string so_far = extra;
      for (const auto& line : sql) so_far += line;
      if (Upper_Case(so_far).find(Upper_Case("[" + field + "]")) != std::string::npos) continue;
      // A field the dictionary has and the database not yet (its check has
      // not run) cannot be selected.
      if (!Has_Column("Location", field)) continue;
      // The workbook puts the comma before a further field and text puts it after. Fields A and B
      // give " [A], [B]" for a workbook and "[A], [B], " for text, so only the text form leaves a
      // comma at the end.
      if (excel)
        extra += (extra.empty() ? " [" : ", [") + field + "]";
      else
        extra += "[" + field + "], ";
    }
  }
  // An empty part is not added, so that the last line is then the fixed one ending in
  // "[pls_description], " and the step below removes the comma from it.
  if (!Trim_Text(extra).empty()) sql.push_back(extra);
  std::string& last = sql.back();
  // Without a further column the list must not end in a comma.
  if (!excel || Trim_Text(extra).empty()) {
    // Finds the last character that is not a blank and, if it is a comma, cuts the line from
    // there: "[A], [B], " becomes "[A], [B]". A workbook with further fields skips this, since its
    // list already ends in a bracket.
    const auto end = last.find_last_not_of(' ');
    if (end != std::string::npos && last[end] == ',') last.erase(end);
  }
  sql.push_back("  FROM [Location] L");
  sql.push_back(" ORDER BY [Name]");
  // The page name depends on the format, and Write_Document compares against the workbook's form
  // when it words an error.
  Set_Query(q, excel ? "Location" : "Locations", std::move(sql), "", false, true, "Location");
}

// The borehole is written by name, not by id, so each depth table is joined to Location; a row
// whose BhId has no Location is dropped by the join. The field list names the table's own columns,
// not the aliases of the SELECT. The page is marked as having no XYZ columns, unlike the other
// depth tables.
void TdmLoad::QryOrientation(TExportQuery& q) {
  Set_Query(q, "Orientation",
            {"SELECT L.[Name] as [Bore], a1.[Depth], a1.[Azimuth], a1.[Inclination]",
             "  FROM [Orientation] a1 INNER JOIN [Location] L ON (a1.BhId=L.BhId)", " ORDER BY 1, 2"},
            "Depth,Azimuth,Inclination", false, true, "Orientation");
}

// Sorted by borehole, depth and azimuth, which keeps several fractures at the same depth in a
// steady order.
void TdmLoad::QryFracture(TExportQuery& q) {
  Set_Query(q, "Fracture",
            {"SELECT L.[Name] as [Bore], a1.[Depth], a1.[Azimuth], a1.[Inclination], a1.[Color], a1.[Radius], "
             "a1.[Aperture]",
             "  FROM [Fracture] a1 INNER JOIN [Location] L ON (a1.BhId=L.BhId)", " ORDER BY 1, 2, 3"},
            "Depth,Azimuth,Inclination,Color,Radius,Aperture", true, true, "Fracture");
}

void TdmLoad::QryVector(TExportQuery& q) {
  Set_Query(q, "Vector",
            {"SELECT L.[Name] as [Bore], a1.[Depth], a1.[Azimuth], a1.[Inclination], a1.[Color], a1.[Value]",
             "  FROM [Vector] a1 INNER JOIN [Location] L ON (a1.BhId=L.BhId)", " ORDER BY 1, 2"},
            "Depth,Azimuth,Inclination,Color,Value", true, true, "Vector");
}

// The column is selected as [Symbol] but stays SymbolTypeId in the field list, which uses the
// table's names. The number itself is exported, as no type table is joined.
void TdmLoad::QrySymbol(TExportQuery& q) {
  Set_Query(q, "Symbol",
            {"SELECT L.[Name] as [Bore], [Depth], a1.[SymbolTypeId] as [Symbol], a1.[Color], a1.[Comment]",
             "  FROM [Symbol] a1 INNER JOIN [Location] L ON (a1.BhId=L.BhId)", " ORDER BY 1, 2"},
            "Depth,SymbolTypeId,Color,Comment", true, true, "Symbol");
}

// The optional column is added at the end of the SELECT, so the positions in ORDER BY mean
// borehole, sample date and upper depth with or without it.
void TdmLoad::QryAquifer(TExportQuery& q) {
  // The comment column is written where the project's Aquifer table has one.
  const std::string comment = Has_Column("Aquifer", "Comment") ? ", a1.[Comment]" : "";
  Set_Query(q, "Aquifer",
            {"SELECT L.[Name] as [Bore], a1.[SampleDate], a1.[Depth1], a1.[Depth2], lt.[Name] as [Aquifer]" + comment,
             "  FROM ([Aquifer] a1 INNER JOIN [Location] L ON (a1.BhId=L.BhId))  INNER JOIN [AquiferType] lt ON "
             "(a1.AquiferTypeId=lt.AquiferTypeId)",
             " ORDER BY 1, 2, 3"},
            "Depth1,Depth2,SampleDate,Comment,AquiferType", true, false, "Aquifer");
}

void TdmLoad::QryBitmap(TExportQuery& q) {
  Set_Query(q, "Bitmap",
            {"SELECT L.[Name] as [Bore], a1.[Depth1], a1.[Depth2], a1.[Header], a1.[Footer], a1.[Filename], lt.[Name] "
             "as [BitmapType]",
             "  FROM ([Bitmap] a1 INNER JOIN [Location] L ON (a1.BhId=L.BhId))  INNER JOIN [BitmapType] lt ON "
             "(a1.BitmapTypeId=lt.BitmapTypeId)",
             " ORDER BY 1, 2, 3"},
            "Depth1,Depth2,Comment,Header,Footer,Filename,BitmapType", true, false, "Bitmap");
}

// Joined twice: to Location for the borehole's name and to LithType for the type's name, so no
// internal ids reach the output. Both are inner joins, so a row that lacks either partner is not
// exported. Stratigraphy is built in the same way.
void TdmLoad::QryLithology(TExportQuery& q) {
  Set_Query(q, "Lithology",
            {"SELECT L.[Name] as [Bore], a1.[Depth1], a1.[Depth2], lt.[Name] as [Lithology], a1.[Comment]",
             " FROM ([Lithology] a1 INNER JOIN [Location] L ON (a1.BhId=L.BhId))  INNER JOIN [LithType] lt ON "
             "(a1.LithTypeId=lt.LithTypeId)",
             " ORDER BY 1, 2, 3"},
            "Depth1,Depth2,Comment,LithType", true, false, "Lithology");
}

void TdmLoad::QryStratigraphy(TExportQuery& q) {
  Set_Query(q, "Stratigraphy",
            {"SELECT L.[Name] as [Bore], a1.[Depth1], a1.[Depth2], st.[Name] as [Stratigraphy], a1.[Comment]",
             " FROM ([Stratigraphy] a1 INNER JOIN [Location] L ON (a1.BhId=L.BhId))  INNER JOIN [StratType] st ON "
             "(a1.StratTypeId=st.StratTypeId)",
             " ORDER BY 1, 2, 3"},
            "Depth1,Depth2,Comment,StratType", true, false, "Stratigraphy");
}

void TdmLoad::QryWellConstruction(TExportQuery& q) {
  Set_Query(q, "WellConstruction",
            {"SELECT L.[Name] as [Bore], a1.[Diameter1], a1.[Diameter2], a1.[Offset], a1.[Depth1], a1.[Depth2], "
             "st.[Name] as [WellConstruction], a1.[Comment]",
             " FROM ([WellConstruction] a1 INNER JOIN [Location] L ON (a1.BhId=L.BhId))  INNER JOIN "
             "[WellConstructionType] st ON (a1.WellConstTypeId=st.WellConstTypeId)",
             " ORDER BY 1, 2, 3"},
            "Depth1,Depth2,Comment,Diameter1,Diameter2,Offset,WellConstructionType", true, false, "WellConstruction");
}

// The pattern columns get the same aliases as in the type tables, [Pattern], [Size] and
// [Thickness]. The pattern is stored with the interval itself, so Location is the only join.
void TdmLoad::QryPattern(TExportQuery& q) {
  Set_Query(q, "Pattern",
            {"SELECT L.[Name] as [Bore], a1.[Depth1], a1.[Depth2],  a1.[PatternTypeId] as [Pattern], a1.[PatternSize] "
             "as [Size],  a1.[Background], a1.[Foreground], a1.[PatternThick] as [Thickness], a1.[Comment]",
             "  FROM [Pattern] a1 INNER JOIN [Location] L ON (a1.BhId=L.BhId)", " ORDER BY 1, 2, 3"},
            "Depth1,Depth2,Comment,PatternTypeId,PatternSize,Background,Foreground,PatternThick", true, false,
            "Pattern");
}

void TdmLoad::QryRockColor(TExportQuery& q) {
  Set_Query(q, "RockColor",
            {"SELECT L.[Name] as [Bore], a1.[Depth1], a1.[Depth2], a1.[Color], a1.[ColorText]",
             "  FROM [RockColor] a1 INNER JOIN [Location] L ON (a1.BhId=L.BhId)", " ORDER BY 1, 2, 3"},
            "Depth1,Depth2,Color,ColorText", true, false, "RockColor");
}

namespace {

// Builds the query for the tables that hold typed values. The type table and its key follow from
// the table name: "Point" gives [PointType], joined on PointTypeId, so a table that breaks this
// naming cannot use it. For a dated table the columns are Bore, Type, Depth1, Depth2, SampleDate
// and Value, so ORDER BY 1, 2, 3, 5 sorts by upper depth and then by date. The alias is used only
// inside the statement and does not show in the output.
void Track_Query(TExportQuery& q, const std::string& table, const std::string& alias, bool point, bool dated) {
  const std::string type = table + "Type";
  const std::string depths = point ? "a1.[Depth]" : "a1.[Depth1], a1.[Depth2]";
  Set_Query(q, table,
            {"SELECT L.[Name] as [Bore], " + alias + ".[Name] as [Type], " + depths +
                 (dated ? ", a1.[SampleDate]" : "") + ", a1.[Value]",
             " FROM ([" + table + "] a1 INNER JOIN [Location] L ON (a1.BhId=L.BhId))  INNER JOIN [" + type + "] " +
                 alias + " ON (a1." + type + "Id=" + alias + "." + type + "Id)",
             dated ? " ORDER BY 1, 2, 3, 5" : " ORDER BY 1, 2, 3"},
            point ? "Depth,Value" : dated ? "Depth1,Depth2,SampleDate,Value" : "Depth1,Depth2,Value", true, point,
            table);
}

}  // namespace

void TdmLoad::QryInterval(TExportQuery& q) { Track_Query(q, "Interval", "it", false, false); }
void TdmLoad::QryIText(TExportQuery& q) { Track_Query(q, "IText", "it", false, false); }
// The only one of the five with a sample date; intervals pass false for the point flag, and Point
// and PText pass true.
void TdmLoad::QryTmInterval(TExportQuery& q) { Track_Query(q, "TmInterval", "it", false, true); }
void TdmLoad::QryPoint(TExportQuery& q) { Track_Query(q, "Point", "pt", true, false); }
void TdmLoad::QryPText(TExportQuery& q) { Track_Query(q, "PText", "it", true, false); }

// Reads the Comments column of Location directly, so the caller has to make sure that the column
// exists. The first column keeps the name [Name] here, where the depth tables call it [Bore].
void TdmLoad::QryComments(TExportQuery& q) {
  Set_Query(q, "Comments", {"SELECT [Name], [Comments]", "  FROM [Location] L", " ORDER BY 1"}, "", false, true,
            "Location");
}

// Builds the query from the field definitions of the lookup table class, so a field added to such
// a class reaches the export without a change here. The kind is checked before it is used to
// create the table.
void TdmLoad::QryMiscTable(TExportQuery& q, int kind) {
  const auto type = static_cast<TMTableType>(kind);
  if (!Is_Project_Table_Type(type)) throw EOvError("No lookup table of the project has the kind " + std::to_string(kind) + ".");
  // Both texts are members that the callback appends to, so they must be emptied or the fields of
  // the kind before would be selected again.
  MiscTableFields.clear();
  MiscTableIndexFields.clear();
  {
    // Created only to be asked for its fields, and released at the end of this block, before the
    // query is set.
    std::unique_ptr<TCustomMiscTable> table = TMTableMaker::CreateMiscTable(type);
    table->DefineFields([this](const std::string&, const std::string& FieldName, TFieldType, lookup::TColumnType, int,
                               int, bool, bool IsIndexed) {
      // The row's own id and its link to ProjectTables mean nothing outside this database. The
      // SELECT gives the table's name in their place.
      if (Texts_Equal(FieldName, "id", false) || Texts_Equal(FieldName, "ProjectTablesId", false)) return;
      if (FieldName.empty() || FieldName.find_first_of("[]") != std::string::npos) return;
      // The comma comes first so that the text can follow [TableName] even when it is empty. With
      // an indexed field Code and a plain field Text, the SELECT goes on with ", a1.[Code],
      // a1.[Text]" and the ORDER BY with ", a1.[Code]" alone.
      MiscTableFields += ", a1.[" + FieldName + "]";
      if (IsIndexed) MiscTableIndexFields += ", a1.[" + FieldName + "]";
    });
  }
  const std::string name = Table_Type_Name(type);
  const std::string data_table = Misc_Data_Table_Name(type);
  // The WHERE clause keeps to the tables registered under this type name. Sorting by table name
  // first keeps the rows of one lookup table together, with the indexed fields deciding the order
  // inside it.
  Set_Query(q, name,
            {"SELECT pt.[TableName] " + MiscTableFields,
             "  FROM [" + data_table + "] a1 INNER JOIN [ProjectTables] pt ON (a1.ProjectTablesId=pt.ProjectTablesId)",
             "  WHERE [TableType] = '" + name + "' ", " ORDER BY [TableName] " + MiscTableIndexFields},
            "", false, false, data_table);
}
