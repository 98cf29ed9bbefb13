// The fixed datasets of the project database module: their statements in
// the bracket dialect, as the program writes them once for every provider.
// Lines of a statement are joined by line breaks.

#include "database/dm.h"

namespace {

// Builds the SQL text of the module's fixed datasets and registers each under its component name.
// The five track kinds share one set of statement templates, filled in from a small table of names
// and flags; layer, downhole and project tables use shorter helpers or literal text. Define keeps
// the bracket-dialect text beside the dataset, and Adjust_Fixed_Datasets later derives the
// provider's form from that kept text. The definitions therefore have to run before the
// adjustment, and the dataset objects have to outlive the lists that hold their addresses.
constexpr const char* CRLF = "\r\n";

// Joins with CRLF between lines and none at the end. The separator depends on the text so far
// being non-empty, so empty strings at the start leave no blank line.
std::string Lines(std::initializer_list<const char*> lines) {
  std::string text;
  for (const char* line : lines) {
    if (!text.empty()) text += CRLF;
    text += line;
  }
  return text;
}

// What distinguishes the five track kinds in their statements.
struct TTrackKind {
  const char* Table;    // as the statements write it
  const char* Key;      // row key
  const char* TypeKey;  // type key, also the type column of the value table
  const char* TypeTable;
  // Chooses between a depth pair with two XYZ points and a single depth with one point.
  bool Interval;   // Depth1, Depth2 (else Depth)
  // Takes effect only together with Interval, because the depth helpers return early for a
  // single-depth kind.
  bool Dated;      // SampleDate after the depths
  // Applies to names that pass through Column; Table is inserted as it stands, so it carries its
  // own brackets where they are wanted.
  bool Bracketed;  // every column name in brackets
};

// Parameter names must not go through here: the brackets belong to the column alone, as in
// "[TmIntervalId] = :TmIntervalId".
std::string Column(const TTrackKind& kind, const std::string& name) { return kind.Bracketed ? "[" + name + "]" : name; }

// "Depth1, Depth2[, SampleDate]" or "Depth".
std::string Depth_Columns(const TTrackKind& kind) {
  // The same list serves as select list, sort order and insert columns, so a change here reaches
  // all three. Insert_Depth_Parameters has to keep the same order and number of entries.
  if (!kind.Interval) return Column(kind, "Depth");
  std::string text = Column(kind, "Depth1") + ", " + Column(kind, "Depth2");
  if (kind.Dated) text += ", " + Column(kind, "SampleDate");
  return text;
}

// Gives "X, Y, Z" for a point kind and the six coordinates of both ends for an interval kind.
std::string XYZ_Columns(const TTrackKind& kind) {
  if (!kind.Interval) return Column(kind, "X") + ", " + Column(kind, "Y") + ", " + Column(kind, "Z");
  std::string text;
  for (const char* name : {"X1", "Y1", "Z1", "X2", "Y2", "Z2"}) text += (text.empty() ? "" : ", ") + Column(kind, name);
  return text;
}

// "Depth1 = :oDepth1 and Depth2 = :oDepth2[ and SampleDate = :oDate]".
std::string Old_Depths(const TTrackKind& kind) {
  // The o prefix keeps the depths that find a row apart from the n-prefixed new ones, since
  // UpdateDepths uses both sets in one statement.
  if (!kind.Interval) return Column(kind, "Depth") + " = :oDepth";
  std::string text = Column(kind, "Depth1") + " = :oDepth1 and " + Column(kind, "Depth2") + " = :oDepth2";
  if (kind.Dated) text += " and " + Column(kind, "SampleDate") + " = :oDate";
  return text;
}

// The Set list that pairs with Old_Depths: "Depth1 = :nDepth1, Depth2 = :nDepth2" for a plain
// interval, with commas where the condition has "and".
std::string New_Depths(const TTrackKind& kind) {
  if (!kind.Interval) return Column(kind, "Depth") + " = :nDepth";
  std::string text = Column(kind, "Depth1") + " = :nDepth1, " + Column(kind, "Depth2") + " = :nDepth2";
  if (kind.Dated) text += ", " + Column(kind, "SampleDate") + " = :nDate";
  return text;
}

// The insert parameters are named after the columns.
std::string Insert_Depth_Parameters(const TTrackKind& kind) {
  if (!kind.Interval) return ":Depth";
  // The date is :SampleDate here but :nDate and :oDate in the depth update, so code that binds
  // parameters cannot share one name between them.
  return kind.Dated ? ":Depth1, :Depth2, :SampleDate" : ":Depth1, :Depth2";
}

// The upper coordinate column used as the last sort key of the depth list; it has to be one that
// XYZ_Columns also selects.
std::string First_Z(const TTrackKind& kind) { return Column(kind, kind.Interval ? "Z1" : "Z"); }

// One finished text per operation, for one track kind. Define_Track_Datasets pairs each with the
// dataset that runs it.
struct TTrackStatements {
  std::string Names, Depths, Values, UpdateDepths, UpdateValue, DeleteValue, InsertValue, DeleteAllValues, DeleteName,
      DeleteColumn;
};

TTrackStatements Track_Statements(const TTrackKind& kind) {
  const std::string table = kind.Table;
  const std::string key = Column(kind, kind.Key);
  const std::string type_key = Column(kind, kind.TypeKey);
  const std::string bhid = Column(kind, "BhId");
  TTrackStatements s;
  // Reads the type table, not the value table; the type key is bracketed here whatever the kind's
  // Bracketed flag says.
  s.Names = std::string("Select * from ") + kind.TypeTable + " Order By [" + kind.TypeKey + "]";
  // DISTINCT folds the rows that several tracks hold at one depth into one, provided their
  // coordinates agree as well. SQL then requires sort columns to be in the select list, which
  // First_Z meets. DESC binds only to the Z column: for Point the order is "Depth, Z DESC", so
  // depths still ascend.
  s.Depths = "SELECT DISTINCT " + Depth_Columns(kind) + ", " + XYZ_Columns(kind) + CRLF + "FROM " + table + CRLF +
             "WHERE " + bhid + " = :BhId" + CRLF + "ORDER BY " + Depth_Columns(kind) + ", " + First_Z(kind) + " DESC";
  // Sorting by type key after the depths brings the values of one depth together, in track order.
  s.Values = "Select " + Depth_Columns(kind) + ", " + Column(kind, "Value") + ", " + key + ", " + type_key + CRLF +
             " From " + table + " Where " + bhid + " = :BhId" + CRLF + " Order by " + Depth_Columns(kind) + ", " +
             type_key;
  // There is no condition on the type, so a change of depth moves the values of every track of
  // this kind at that depth in the borehole.
  s.UpdateDepths =
      "Update " + table + " Set " + New_Depths(kind) + CRLF + " Where " + bhid + " = :BhId and " + Old_Depths(kind);
  // The row key alone finds the row, so neither borehole nor depth is bound.
  s.UpdateValue = "Update " + table + " Set [Value] = :Value Where " + key + " = :" + kind.Key;
  s.DeleteValue = "Delete from " + table + " Where " + key + " = :" + kind.Key;
  // Columns and parameters are matched by position. For TmInterval they run [BhId],
  // [TmIntervalTypeId], [Depth1], [Depth2], [SampleDate], [Value] against :BhId,
  // :TmIntervalTypeId, :Depth1, :Depth2, :SampleDate, :Value.
  s.InsertValue = "Insert into " + table + " (" + bhid + ", " + type_key + ", " + Depth_Columns(kind) +
                  ", [Value])  Values (:BhId, :" + kind.TypeKey + ", " + Insert_Depth_Parameters(kind) + ", :Value) ";
  // Clears one depth across all tracks of the kind in one borehole, whereas DeleteValue removes a
  // single row by its key.
  s.DeleteAllValues = "Delete from " + table + " Where " + bhid + " = :BhId and " + Old_Depths(kind);
  // Removes a track's values in all boreholes; the track's own row in the type table is not
  // touched.
  s.DeleteName = "Delete from " + table + " Where " + type_key + " = :" + kind.TypeKey;
  // The same deletion limited to one borehole.
  s.DeleteColumn = "Delete from " + table + " Where " + type_key + " = :" + kind.TypeKey + " and " + bhid + "=:BhId";
  return s;
}

// The initializers are positional, and the three flags at the end are Interval, Dated and
// Bracketed in that order.
constexpr TTrackKind Interval_Kind{"[Interval]", "IntervalId", "IntervalTypeId", "IntervalType", true, false, false};
constexpr TTrackKind TmInterval_Kind{
    "[TmInterval]", "TmIntervalId", "TmIntervalTypeId", "TmIntervalType", true, true, true};
constexpr TTrackKind IText_Kind{"IText", "ITextId", "ITextTypeId", "ITextType", true, false, false};
constexpr TTrackKind Point_Kind{"Point", "PointId", "PointTypeId", "PointType", false, false, false};
constexpr TTrackKind PText_Kind{"PText", "PTextId", "PTextTypeId", "PTextType", false, false, false};

// Unqualified names, for the layer and pattern statements that do not go through TTrackKind.
const char* const Interval_XYZ = "X1, Y1, Z1, X2, Y2, Z2";

// A layer's values joined with its type table by the type key.
std::string Layer_Values(const std::string& columns, const std::string& table, const std::string& alias,
                         const std::string& type_table, const std::string& type_key, const std::string& order) {
  // Alias "s" gives "st", so the join reads "s.StratTypeId=st.StratTypeId". Both tables have the
  // type key, so callers must qualify it in their column list. The inner join leaves out a layer
  // row whose type has no row in the type table.
  const std::string type_alias = alias + "t";
  // The c_str() pointers refer to temporary strings that live until the end of this return
  // statement, by which time Lines has copied them. Moving the list into a variable first would
  // leave them dangling.
  return Lines({("Select " + columns).c_str(),
                (" From [" + table + "] " + alias + " INNER JOIN [" + type_table + "] " + type_alias + " ON " + alias +
                 "." + type_key + "=" + type_alias + "." + type_key)
                    .c_str(),
                " Where BhId = :BhId", (" Order by " + order).c_str()});
}

// For tables read without a type join; a type id among the columns comes back as the bare number.
std::string Downhole_Values(const std::string& columns, const std::string& table, const std::string& order) {
  return Lines({("Select " + columns).c_str(), (" From [" + table + "]").c_str(), " Where BhId = :BhId",
                (" Order by " + order).c_str()});
}

// The parameter is :Id for every type table, whatever the key column is called.
std::string Layer_Type(const std::string& table, const std::string& key) {
  return Lines({"Select *", (" From [" + table + "] ").c_str(), (" Where " + key + " = :Id").c_str()});
}

}  // namespace

// Each call appends to both lists, so a dataset should be defined once. The text is set unadjusted
// here, which already makes its parameters available to the caller.
void Tdm::Define(const std::string& Name, TDbQuery& DataSet, const std::string& Text, TDbCursorType Cursor) {
  fComponents.emplace_back(Name, &DataSet);
  fStatements.push_back({&DataSet, Text});
  DataSet.SetCursorType(Cursor);
  DataSet.SetSQL(Text);
}

// Statements are adjusted for the provider of each new connection; a
// parameter keeps its value when the text is set again.
void Tdm::Adjust_Fixed_Datasets() {
  // Starts from the kept text, not from the dataset's current SQL. This also puts qLocNames back
  // to ordering by Name after qLocNamesBeforeOpen has replaced its text; that handler applies the
  // project's sort setting again at a later open.
  for (const TFixedStatement& statement : fStatements)
    statement.DataSet->SetSQL(fPvrSupp->AdjustQueryString(statement.Text));
}

void Tdm::Define_Fixed_Datasets() {
  Define_Track_Datasets();
  Define_Value_Datasets();
  Define_Project_Datasets();
}

void Tdm::Define_Track_Datasets() {
  struct TFamily {
    const TTrackKind& Kind;
    const char* Letter;
    const char* NamesName;
    const char* DepthsName;
    // All ten members have the same type, so a family row with two of them swapped still compiles
    // but attaches a statement to the wrong dataset.
    TDbQuery *Names, *Depths, *Values, *UpdateDepths, *UpdateValue, *DeleteValue, *InsertValue, *DeleteAllValues,
        *DeleteName, *DeleteColumn;
  };
  const TFamily families[] = {
      {Interval_Kind, "I", "qIntervalNames", "qGetIntervalDepths", &qIntervalNames, &qGetIntervalDepths, &qGetIValues,
       &qUpdateIDepths, &qUpdateIValue, &qDeleteIValue, &qInsertIValue, &qDeleteAllIValues, &qDeleteIName,
       &qDeleteIColumn},
      {TmInterval_Kind, "T", "qTmIntervalNames", "qGetTmIntervalDepths", &qTmIntervalNames, &qGetTmIntervalDepths,
       &qGetTValues, &qUpdateTDepths, &qUpdateTValue, &qDeleteTValue, &qInsertTValue, &qDeleteAllTValues, &qDeleteTName,
       &qDeleteTColumn},
      {IText_Kind, "IT", "qITextNames", "qGetITextDepths", &qITextNames, &qGetITextDepths, &qGetITValues,
       &qUpdateITDepths, &qUpdateITValue, &qDeleteITValue, &qInsertITValue, &qDeleteAllITValues, &qDeleteITName,
       &qDeleteITColumn},
      {Point_Kind, "P", "qPointNames", "qGetPointDepths", &qPointNames, &qGetPointDepths, &qGetPValues, &qUpdatePDepths,
       &qUpdatePValue, &qDeletePValue, &qInsertPValue, &qDeleteAllPValues, &qDeletePName, &qDeletePColumn},
      {PText_Kind, "PT", "qPTextNames", "qGetPTextDepths", &qPTextNames, &qGetPTextDepths, &qGetPTValues,
       &qUpdatePTDepths, &qUpdatePTValue, &qDeletePTValue, &qInsertPTValue, &qDeleteAllPTValues, &qDeletePTName,
       &qDeletePTColumn},
  };
  for (const TFamily& f : families) {
    const TTrackStatements s = Track_Statements(f.Kind);
    // The letter completes the regular component names: "IT" gives qGetITValues and
    // qDeleteAllITValues. The names and depths datasets don't follow that pattern and are spelled
    // out in the table.
    const std::string L = f.Letter;
    Define(f.NamesName, *f.Names, s.Names);
    // The depth and value lists are opened forward-only: they can be read through once from the
    // start, not stepped back or positioned.
    Define(f.DepthsName, *f.Depths, s.Depths, TDbCursorType::ForwardOnly);
    Define("qGet" + L + "Values", *f.Values, s.Values, TDbCursorType::ForwardOnly);
    Define("qUpdate" + L + "Depths", *f.UpdateDepths, s.UpdateDepths);
    Define("qUpdate" + L + "Value", *f.UpdateValue, s.UpdateValue);
    Define("qDelete" + L + "Value", *f.DeleteValue, s.DeleteValue);
    Define("qInsert" + L + "Value", *f.InsertValue, s.InsertValue);
    Define("qDeleteAll" + L + "Values", *f.DeleteAllValues, s.DeleteAllValues);
    Define("qDelete" + L + "Name", *f.DeleteName, s.DeleteName);
    Define("qDelete" + L + "Column", *f.DeleteColumn, s.DeleteColumn);
  }
}

void Tdm::Define_Value_Datasets() {
  const std::string xyz = Interval_XYZ;
  // Sorted by [GValue] before depth, so the rows need not arrive in depth order; the
  // hydrostratigraphy statement does the same, while the other layers sort by depth.
  Define("qStratValues", qStratValues,
         Layer_Values("StratId, BhId, Depth1, Depth2, s.StratTypeId, Name, " + xyz +
                          ", D1DipDirection, D1DipAngle, D2Dipdirection, D2DipAngle, Comment",
                      "Stratigraphy", "s", "StratType", "StratTypeId", "[GValue], Depth1"));
  Define("qLithValues", qLithValues,
         Layer_Values("LithId, Depth1, Depth2, l.LithTypeId, Name, " + xyz + ", BhId, Comment", "Lithology", "l",
                      "LithType", "LithTypeId", "Depth1, Depth2"));
  Define("qHydroStratValues", qHydroStratValues,
         Layer_Values("HydroStratId, BhId, Depth1, Depth2, h.HydroStratTypeId, Name, " + xyz + ", Comment",
                      "HydroStratigraphy", "h", "HydroStratType", "HydroStratTypeId", "[GValue], Depth1"));
  Define("qAquiferValues", qAquiferValues,
         Layer_Values("BhId, AquiferId, aq.AquiferTypeId, Depth1, Depth2, SampleDate, Name, " + xyz, "Aquifer", "aq",
                      "AquiferType", "AquiferTypeId", "Depth1, Depth2"));
  Define("qBitmapValues", qBitmapValues,
         Layer_Values("BhId, BitmapId, b.BitmapTypeId, Depth1, Depth2, Header, Footer, Filename, Depth1Adj, "
                      "Depth2Adj, BitmapWidth, BitmapHeight, DataOk, " +
                          xyz,
                      "Bitmap", "b", "BitmapType", "BitmapTypeId", "Depth1, Depth2"));
  // [Offset] in brackets: the word is reserved in the server's SQL.
  Define("qWellConstValues", qWellConstValues,
         Layer_Values("WellConstructionId, BhId, Name, w.WellConstTypeId, Depth1, Depth2, [Offset], Diameter1, "
                      "Diameter2, Comment, " +
                          xyz,
                      "WellConstruction", "w", "WellConstructionType", "WellConstTypeId", "Depth1, Depth2"));
  Define("qFractureValues", qFractureValues,
         Downhole_Values("Depth, Azimuth, Inclination, Radius, Aperture, Color, X, Y, Z", "Fracture", "Depth"));
  Define("qPatternValues", qPatternValues,
         Downhole_Values(
             "Depth1, Depth2, Background, Foreground, PatternTypeId, PatternSize, PatternThick, Comment, " + xyz,
             "Pattern", "Depth1, Depth2"));
  Define("qSymbolValues", qSymbolValues,
         Downhole_Values("Depth, Comment, SymbolTypeId, Color, X, Y, Z", "Symbol", "Depth"));
  Define("qVectorValues", qVectorValues,
         Downhole_Values("Depth, Azimuth, Inclination, Color, [Value], X, Y, Z", "Vector", "Depth"));

  Define("qStratTypeValues", qStratTypeValues, Layer_Type("StratType", "StratTypeId"));
  Define("qLithTypeValues", qLithTypeValues, Layer_Type("LithType", "LithTypeId"));
  Define("qHydroStratTypeValues", qHydroStratTypeValues, Layer_Type("HydroStratType", "HydroStratTypeId"));
  Define("qWellConstTypeValues", qWellConstTypeValues, Layer_Type("WellConstructionType", "WellConstTypeId"));
  Define("qAquiferTypeValues", qAquiferTypeValues, Layer_Type("AquiferType", "AquiferTypeId"));
  // Has no :Id condition, unlike the type look-ups above it, and so returns every bitmap type.
  Define("qBitmapTypeValues", qBitmapTypeValues, Lines({"Select *", " From [BitmapType] "}));
}

void Tdm::Define_Project_Datasets() {
  // qLocNamesBeforeOpen looks for "ORDER BY" in this text and compares what follows with the sort
  // setting. The column list has to stay the same as in Default_Names_Sql, which replaces it when
  // the order changes.
  Define("qLocNames", qLocNames, "SELECT [BhId], [Name], [Enabled], [NeedXYZCalc] FROM [Location] ORDER BY [Name]");
  Define("qLocData", qLocData, "Select * from Location WHERE BhId=:BhId");
  // Bound at once because the insert and post handlers of qLocNames open qLocData when it is
  // closed, without going through SetLocData.
  qLocData.ParamByName("BhId").Value = TDbValue::Integer(0);
  Define("qLocCollar", qLocCollar,
         "SELECT BhId, Name, Easting, Northing, Elevation, TotalDepth, CollarElevation, NeedXYZCalc, Orientation, "
         "Enabled, SymbolTypeId, Color, GEIcon \r\nFROM [Location] WHERE BhId=:BhId");
  Define("qGetBhName", qGetBhName, "SELECT [Name] FROM [Location] WHERE [BhId]= :BhId");
  // Because of the Group by, a project without a matching borehole yields no row at all, not a row
  // holding 0.
  Define("qEnabledCnt", qEnabledCnt, "SELECT Count(*) FROM Location where Enabled=:val Group by Enabled");
  qEnabledCnt.ParamByName("val").Value = TDbValue::Boolean(true);
  Define("qUpLocXYZ", qUpLocXYZ, "UPDATE Location SET NeedXYZCalc = :Vald WHERE BhId = :BhId");
  // By default the statement raises the flag; a caller that wants to clear it has to bind :Vald
  // itself.
  qUpLocXYZ.ParamByName("Vald").Value = TDbValue::Boolean(true);
  qUpLocXYZ.ParamByName("BhId").Value = TDbValue::Integer(0);
  // Acts on all boreholes with this orientation at once. Unlike qUpLocXYZ, its parameter gets no
  // value here and must be bound before it is run.
  Define("qUpDeviatedLoc", qUpDeviatedLoc, "UPDATE Location SET NeedXYZCalc = :var WHERE Orientation = 3");

  Define("qProjectInfoVal", qProjectInfoVal,
         "SELECT [ProjectInfoId], [Value] FROM [ProjectInfo] WHERE Item = :Item and Category = :Category ");
  Define("qInsertProjectInfoVal", qInsertProjectInfoVal,
         Lines({"Insert into ProjectInfo ( [Item], [Category], [Value] ) ", "VALUES( :Item, :Category, :Value )"}));
  Define("qProjectDesc", qProjectDesc, "Select * from ProjectDesc");
  Define("qFence", qFence, "Select * from Fence ORDER BY FenceId");
  Define("qSection", qSection, "Select * from [Section] ORDER BY SectionId");
  // No condition: this empties the whole table, as qDeleteSection does for its own.
  Define("qDeleteFence", qDeleteFence, "Delete from Fence");
  Define("qDeleteSection", qDeleteSection, "Delete from [Section]");
  Define("qMiscTable", qMiscTable, "SELECT * FROM ProjectTables WHERE TableName = :Name AND TableType = :Type");
  // The parameters are :tblname and :fldname here, but :TableName and :FieldName in the insert and
  // delete statements for the same table.
  Define("qLookupList", qLookupList,
         "SELECT [ListValue] FROM [LookupLists] \r\nWHERE [TableName]=:tblname and [FieldName]=:fldname\r\nORDER BY "
         "[ListValue]");
  Define(
      "qInsertLookupListItem", qInsertLookupListItem,
      "INSERT INTO [LookupLists] (TableName, FieldName, ListValue)\r\nVALUES ( :TableName, :FieldName, :ListValue )");
  // An item is identified by its text, not by a row key, so equal entries of the same list go
  // together.
  Define("qDeleteLookupListItem", qDeleteLookupListItem,
         "DELETE FROM [LookupLists] WHERE [TableName] = :TableName and [FieldName] = :FieldName and [ListValue] = "
         ":ListValue");
}
