/*
 * Writes the rows of an import into the project database, one row per call, and keeps up the type
 * tables those rows point to. A row goes out through a fixed statement from a table of SQL texts
 * or through a table writer found by table name; both kinds are made on first use and held in
 * fCommands. Where a caller has a type's name and not its id, the name is looked up in the type's
 * query first and added if new, and the id goes into the data row. UpdateTypeRanges reads stored
 * values, so it belongs after the inserts.
 */
#include <map>
#include <cmath>
#include <filesystem>

#include "platform/errors/ov_error.h"
#include "core/format_settings.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "database/type_table_transfer.h"
#include "graphics_tables/raster_functions.h"
#include "graphics_tables/system_database.h"
#include "database/project_writers/project_table_writer.h"
#include "import_export/loader/load_dm.h"
#include "import_export/loader/load_dm_commands.h"
#include "core/db/db_command.h"
#include "core/db/db_error.h"
#include "platform/text_lines.h"

// The destructor is defined in this source file because it destroys fCommands, and that needs the
// complete TCommands from load_dm_commands.h. In a place where TCommands is only declared,
// deleting it through the smart pointer would not compile.
TdmLoad::~TdmLoad() = default;

namespace {

// Command indexes this array with a TCommandKind, so the texts must stand in the order of that
// enumeration; two swapped entries would still compile and run the wrong statement. A text left
// out at the end would become a null pointer, not a compile error. The parameter names are a
// contract with the Bind calls below, which look them up by name. The four comment updates share
// one set of names, :TypeId included, though the type column differs from table to table.
const char* const Command_Text[TdmLoad::ckCommandCount] = {
    // ckInsertLith
    "INSERT INTO [Lithology] ([BhId], [Depth1], [Depth2], [LithTypeId], [Comment]) VALUES (:BhId, :Depth1, "
    ":Depth2, :LithTypeId, :Comment)",
    // ckInsertStrat
    "INSERT INTO [Stratigraphy] ([BhId], [Depth1], [Depth2], [StratTypeId], [Comment]) VALUES (:BhId, :Depth1, "
    ":Depth2, :StratTypeId, :Comment)",
    // ckInsertHydroStrat
    "INSERT INTO [HydroStratigraphy] ([BhId], [Depth1], [Depth2], [HydroStratTypeId], [Comment]) VALUES (:BhId, "
    ":Depth1, :Depth2, :HydroStratTypeId, :Comment)",
    // ckInsertWellConst
    "INSERT INTO [WellConstruction] ([BhId], [Depth1], [Depth2], [Diameter1], [Diameter2], [Offset], "
    "[WellConstTypeId], [Comment]) VALUES (:BhId, :Depth1, :Depth2, :Diameter1, :Diameter2, :Offset, "
    ":WellConstTypeId, :Comment)",
    // ckInsertInterval
    "INSERT INTO [Interval] ([BhId], [Depth1], [Depth2], [IntervalTypeId], [Value]) VALUES (:BhId, :Depth1, "
    ":Depth2, :IntervalTypeId, :Value)",
    // ckInsertTmInterval
    "INSERT INTO [TmInterval] ([BhId], [Depth1], [Depth2], [SampleDate], [TmIntervalTypeId], [Value]) VALUES "
    "(:BhId, :Depth1, :Depth2, :SampleDate, :TmIntervalTypeId, :Value)",
    // ckInsertIText
    "INSERT INTO [IText] ([BhId], [Depth1], [Depth2], [ITextTypeId], [Value]) VALUES (:BhId, :Depth1, :Depth2, "
    ":ITextTypeId, :Value)",
    // ckInsertPText
    "INSERT INTO [PText] ([BhId], [Depth], [PTextTypeId], [Value]) VALUES (:BhId, :Depth, :PTextTypeId, :Value)",
    // ckInsertFracture
    "INSERT INTO [Fracture] ([Aperture], [Azimuth], [BhId], [Color], [Depth], [Inclination], [Radius]) VALUES "
    "(:Aperture, :Azimuth, :BhId, :Color, :Depth, :Inclination, :Radius)",
    // ckInsertAquifer
    "INSERT INTO [Aquifer] ([BhId], [AquiferTypeId], [SampleDate], [Depth1], [Depth2], [Comment]) VALUES (:BhId, "
    ":AquiferTypeId, :SampleDate, :Depth1, :Depth2, :Comment)",
    // ckInsertSymbol
    "INSERT INTO [Symbol] ([BhId], [Comment], [Color], [Depth], [SymbolTypeId]) VALUES (:BhId, :Comment, :Color, "
    ":Depth, :SymbolTypeId)",
    // ckInsertPattern
    "INSERT INTO [Pattern] ([BhId], [Background], [Comment], [Depth1], [Depth2], [Foreground], [PatternSize], "
    "[PatternThick], [PatternTypeId]) VALUES (:BhId, :Background, :Comment, :Depth1, :Depth2, :Foreground, "
    ":PatternSize, :PatternThick, :PatternTypeId)",
    // ckInsertVector
    "INSERT INTO [Vector] ([BhId], [Azimuth], [Color], [Depth], [Inclination], [Value]) VALUES (:BhId, :Azimuth, "
    ":Color, :Depth, :Inclination, :Value)",
    // ckInsertRockColor
    "INSERT INTO [RockColor] ([BhId], [Depth1], [Depth2], [Color], [ColorText]) VALUES (:BhId, :Depth1, :Depth2, "
    ":Color, :ColorText)",
    // ckInsertBitmap
    "INSERT INTO [Bitmap] ([BhId], [Depth1], [Depth2], [BitmapTypeId], [Filename], [Footer], [Header], "
    "[Depth1Adj], [Depth2Adj], [BitmapHeight], [BitmapWidth], [DataOk]) VALUES (:BhId, :Depth1, :Depth2, "
    ":BitmapTypeId, :Filename, :Footer, :Header, :Depth1Adj, :Depth2Adj, :BitmapHeight, :BitmapWidth, :DataOk)",
    // ckUpdateLithComment
    "UPDATE [Lithology] SET [Comment] = :Comment WHERE [BhId] = :BhId AND [LithTypeId] = :TypeId AND [Depth1] = "
    ":Depth1 AND [Depth2] = :Depth2",
    // ckUpdateStratComment
    "UPDATE [Stratigraphy] SET [Comment] = :Comment WHERE [BhId] = :BhId AND [StratTypeId] = :TypeId AND "
    "[Depth1] = :Depth1 AND [Depth2] = :Depth2",
    // ckUpdateWellConstComment
    "UPDATE [WellConstruction] SET [Comment] = :Comment WHERE [BhId] = :BhId AND [WellConstTypeId] = :TypeId AND "
    "[Depth1] = :Depth1 AND [Depth2] = :Depth2",
    // ckUpdateAquiferComment
    "UPDATE [Aquifer] SET [Comment] = :Comment WHERE [BhId] = :BhId AND [AquiferTypeId] = :TypeId AND [Depth1] = "
    ":Depth1 AND [Depth2] = :Depth2",
    // ckGetBhId
    "SELECT [BhId], [TotalDepth], [Elevation] FROM [Location] WHERE [Name] = :Name",
};

// A limit in bytes, not in characters, for the captions of symbols and patterns. The descriptions
// of lithology and well construction rows are stored uncut.
constexpr size_t Comment_Size = 80;

// These three wrap a plain value and know nothing of undefined ones. Where a depth may be
// undefined, the caller has to choose TDbValue::Null() itself, as the stratigraphy inserts do.
TDbValue Integer_Value(std::int32_t value) { return TDbValue::Integer(value); }
TDbValue Real(double value) { return TDbValue::Real(value); }
TDbValue Text(const std::string& value) { return TDbValue::Text(value); }

std::string First_Characters(const std::string& text, size_t size) {
  if (text.size() <= size) return text;
  // Cuts UTF-8 text by bytes without splitting a character. If text[end] is a continuation byte,
  // the cut would fall inside a character, so end moves back to that character's first byte and
  // the whole character is left out. With size 80 and a two-byte character at offsets 79 and 80,
  // end goes from 80 to 79 and 79 bytes remain. Reading text[size] is in range because texts that
  // fit have returned already.
  size_t end = size;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

// The statements are kept and run again, so a parameter missing from the list would still hold the
// value of the row before. The inserts below therefore list every parameter of their statement,
// with a null where there is no value.
void Bind(TDbCommand& command, std::initializer_list<std::pair<const char*, TDbValue>> values) {
  for (const auto& [name, value] : values) command.ParamByName(name).Value = value;
}

// A colour written as a name of the colour table or as a number.
TColor Color_Of(const std::string& text, TColor default_color) {
  TColor color = default_color;
  // With dmSys present, it resolves the text and falls back to the default itself. Without it a
  // name cannot be looked up, so just a number of zero or more is accepted: 255 gives 255, while
  // Red and -5 give the default.
  if (dmSys) {
    dmSys->String2Color(Trim_Text(text), color, default_color);
    return color;
  }
  const int number = Text_To_Integer_Def(Trim_Text(text), -1);
  return number >= 0 ? static_cast<TColor>(number) : default_color;
}

}  // namespace

// Hands out the one kept statement of a kind, made on the first request. Callers share it, so one
// row must be bound and executed before the same kind is bound for the next.
TDbCommand& TdmLoad::Command(TCommandKind which) {
  if (!fCommands) fCommands = std::make_unique<TCommands>();
  std::unique_ptr<TDbCommand>& slot = fCommands->commands[which];
  if (!slot) {
    slot = std::make_unique<TDbCommand>(Connection(), Command_Text[which]);
  }
  // The connection opens on first use, also after it was closed.
  Connection();
  return *slot;
}

// The counterpart of Command, keyed by table name, so that a name taken from a query's TableName
// works too. Indexing the map adds an empty entry for a new table, which the null test then fills.
// If opening the connection or making the writer throws, the entry stays empty and the next call
// tries again.
TProjectTableWriter& TdmLoad::Writer(const std::string& table) {
  if (!fCommands) fCommands = std::make_unique<TCommands>();
  std::unique_ptr<TProjectTableWriter>& slot = fCommands->writers[table];
  // The connection opens on first use, also after it was closed.
  TDbConnection& connection = Connection();
  if (!slot) slot = std::make_unique<TProjectTableWriter>(connection, table);
  return *slot;
}

// --- Simple inserts ------------------------------------------------------------------------

void TdmLoad::InsertOrientationData(std::int32_t bhId, double Depth, double Azimuth, double Inclination) {
  // The writer is shared by later rows of the table, so Clear comes first; otherwise a column set
  // for an earlier row could go out again with this one.
  TProjectTableWriter& writer = Writer("Orientation");
  writer.Clear();
  writer.Set("Azimuth", Real(Azimuth)).Set("BhId", Integer_Value(bhId)).Set("Depth", Real(Depth));
  writer.Set("Inclination", Real(Inclination)).Insert();
}

void TdmLoad::InsertInterval(std::int32_t bhId, std::int32_t ITypeId, double d1, double d2, double g) {
  TDbCommand& command = Command(ckInsertInterval);
  Bind(command, {{"BhId", Integer_Value(bhId)}, {"Depth1", Real(d1)}, {"Depth2", Real(d2)}, {"IntervalTypeId", Integer_Value(ITypeId)},
                 {"Value", Real(g)}});
  command.Execute();
}

void TdmLoad::InsertInterval(std::int32_t bhId, std::int32_t ITypeId, const bh_chem_type& Interval) {
  InsertInterval(bhId, ITypeId, Interval.d1, Interval.d2, Interval.g);
}

void TdmLoad::InsertIText(std::int32_t bhId, std::int32_t ITypeId, const std::string& d1, const std::string& d2,
                          const std::string& g) {
  TDbCommand& command = Command(ckInsertIText);
  // Both depths are bound as the caller's text, with no parsing or check here, unlike the numeric
  // depths of InsertInterval.
  Bind(command, {{"BhId", Integer_Value(bhId)}, {"Depth1", Text(d1)}, {"Depth2", Text(d2)}, {"ITextTypeId", Integer_Value(ITypeId)},
                 {"Value", Text(g)}});
  command.Execute();
}

void TdmLoad::InsertPText(std::int32_t bhId, std::int32_t PTypeId, const std::string& d, const std::string& g) {
  TDbCommand& command = Command(ckInsertPText);
  Bind(command, {{"BhId", Integer_Value(bhId)}, {"Depth", Text(d)}, {"PTextTypeId", Integer_Value(PTypeId)}, {"Value", Text(g)}});
  command.Execute();
}

void TdmLoad::InsertPoint(std::int32_t bhId, std::int32_t PTypeId, const bh_elog_type& Point) {
  TProjectTableWriter& writer = Writer("Point");
  writer.Clear();
  writer.Set("BhId", Integer_Value(bhId)).Set("Depth", Real(Point.d)).Set("PointTypeId", Integer_Value(PTypeId));
  writer.Set("Value", Real(Point.g)).Insert();
}

void TdmLoad::InsertSymbol(std::int32_t bhId, const bh_sym_type& sym) {
  TDbCommand& command = Command(ckInsertSymbol);
  Bind(command, {{"BhId", Integer_Value(bhId)}, {"Depth", Real(sym.d)}, {"SymbolTypeId", Integer_Value(sym.number)},
                 {"Comment", Text(First_Characters(sym.caption, Comment_Size))}, {"Color", Integer_Value(sym.color)}});
  command.Execute();
}

void TdmLoad::InsertPattern(std::int32_t bhId, const bh_pat_type& Pattern) {
  TDbCommand& command = Command(ckInsertPattern);
  Bind(command, {{"BhId", Integer_Value(bhId)}, {"Depth1", Real(Pattern.d1)}, {"Depth2", Real(Pattern.d2)},
                 {"Comment", Text(First_Characters(Pattern.caption, Comment_Size))},
                 {"PatternTypeId", Integer_Value(Pattern.pattern.Number)}, {"Foreground", Integer_Value(Pattern.pattern.Foreground)},
                 {"Background", Integer_Value(Pattern.pattern.Background)}, {"PatternSize", Real(Pattern.pattern.Size)},
                 {"PatternThick", Integer_Value(Pattern.pattern.Thickness)}});
  command.Execute();
}

void TdmLoad::InsertPatternData(std::int32_t bhId, double d1, double d2, const std::string& Ptrn,
                                const std::string& Desc) {
  bh_pat_type pattern;
  pattern.d1 = d1;
  pattern.d2 = d2;
  // The pattern comes in as one text and is taken apart into the pattern record. From there the
  // row goes the same way as a ready bh_pat_type, the cut of the caption included.
  Parse_Pattern_Text(Ptrn, pattern.pattern);
  pattern.caption = Desc;
  InsertPattern(bhId, pattern);
}

void TdmLoad::InsertBitmap(std::int32_t bhId, const bh_bitmap_type& btmap) {
  // The image rows carry no type; the project's schema wants one, so they
  // take the "Undefined" bitmap type, as an empty type cell of an import does.
  bh_geo_unit_type undefined;
  undefined.name = "Undefined";
  // As UpdateVals is false, an existing type row is left untouched and its id returned, and a
  // missing one is added. InsertGeoType throws when it cannot find the row it added, so in that
  // case no image row is written.
  const int type_id = InsertGeoType(undefined, qBitmapType, false);
  TDbCommand& command = Command(ckInsertBitmap);
  // Nothing is computed here: the size and the adjusted depths are stored as they stand in btmap.
  // CheckBitmap fills them in, so it has to run on the record first if they are to mean anything.
  Bind(command, {{"BhId", Integer_Value(bhId)}, {"Depth1", Real(btmap.d1)}, {"Depth2", Real(btmap.d2)},
                 {"BitmapTypeId", Integer_Value(type_id)}, {"Filename", Text(btmap.file_name)},
                 {"Footer", Integer_Value(btmap.footer_top)}, {"Header", Integer_Value(btmap.header_base)},
                 {"Depth1Adj", Real(btmap.d1_adjusted)}, {"Depth2Adj", Real(btmap.d2_adjusted)},
                 {"BitmapHeight", Integer_Value(btmap.height)}, {"BitmapWidth", Integer_Value(btmap.width)},
                 {"DataOk", TDbValue::Boolean(btmap.ok)}});
  command.Execute();
}

void TdmLoad::InsertLithology(std::int32_t bhId, double d1, double d2, std::int32_t LithTypeId,
                              const std::string& Desc) {
  // A negative id means that no type was found. The row is dropped with a message and without an
  // exception, so the caller goes on as if it had been written. Zero passes as a valid id.
  if (LithTypeId < 0) {
    Zardoz_Show_Line("Bad Lithology type index: " + std::to_string(LithTypeId) + " with Borehole " +
                     std::to_string(bhId));
    return;
  }
  TDbCommand& command = Command(ckInsertLith);
  Bind(command, {{"BhId", Integer_Value(bhId)}, {"Depth1", Real(d1)}, {"Depth2", Real(d2)}, {"LithTypeId", Integer_Value(LithTypeId)},
                 {"Comment", Text(Desc)}});
  command.Execute();
}

void TdmLoad::InsertLithology(std::int32_t bhId, std::int32_t LithId, const bh_lith_type& Lith) {
  InsertLithology(bhId, Lith.d1, Lith.d2, LithId, Lith.description);
}

void TdmLoad::InsertStratigraphy(std::int32_t bhId, std::int32_t StratId, const bh_strat_type& Strat) {
  if (StratId < 0) {
    Zardoz_Show_Line("Bad Stratigraphy type index: " + std::to_string(StratId) + " with Borehole " +
                     std::to_string(bhId));
    return;
  }
  TDbCommand& command = Command(ckInsertStrat);
  // An undefined depth is stored as null, not as 0, because 0 is itself a depth an interval can
  // have.
  Bind(command, {{"BhId", Integer_Value(bhId)},
                 {"Depth1", Strat.d1_defined ? Real(Strat.d1) : TDbValue::Null()},
                 {"Depth2", Strat.d2_defined ? Real(Strat.d2) : TDbValue::Null()},
                 {"StratTypeId", Integer_Value(StratId)},
                 {"Comment", TDbValue::Null()}});
  command.Execute();
}

// --- Inserts by type name ------------------------------------------------------------------

int TdmLoad::Insert_By_Type_Name(const std::string& TypeName, TDbQuery& DataSet, double g_value) {
  // A new type gets a plain look: pattern 1 at size 3 in black on white, 100 percent, density 1.
  // These values count for a new name alone, because UpdateVals is false and an existing row stays
  // as it is. A g_value of -1 asks InsertGeoType to number the type; another value is stored as
  // given.
  bh_geo_unit_type geo;
  geo.name = First_Characters(TypeName, 80);
  geo.pattern.Number = 1;
  geo.pattern.Size = 3.0;
  geo.pattern.Background = clWhite;
  geo.pattern.Foreground = clBlack;
  geo.pattern.Thickness = 1;
  geo.percent = 100;
  geo.rock_density = 1.0;
  geo.g = g_value;
  return InsertGeoType(geo, DataSet, false);
}

void TdmLoad::InsertLithologyData(std::int32_t bhId, double d1, double d2, const std::string& LithType,
                                  const std::string& Desc) {
  // The type is resolved before the interval is written, so a name new to the project also leaves
  // a new row in the type table. Passing -1 lets its G value follow the largest in use.
  const int id = Insert_By_Type_Name(LithType, qLithType, -1);
  if (id < 0) {
    Zardoz_Show_Line("Bad Lithology type index: " + std::to_string(id) + "-" + LithType + " with Borehole " +
                     std::to_string(bhId));
    return;
  }
  TDbCommand& command = Command(ckInsertLith);
  Bind(command, {{"BhId", Integer_Value(bhId)}, {"Depth1", Real(d1)}, {"Depth2", Real(d2)}, {"LithTypeId", Integer_Value(id)},
                 {"Comment", Text(Desc)}});
  command.Execute();
}

void TdmLoad::InsertStratigraphyData(std::int32_t bhId, double d1, double d2, bool d1_defined, bool d2_defined,
                                     const std::string& StratType) {
  // The G value is fixed at 1 here, so new stratigraphy types are not numbered on from the
  // largest, unlike those of lithology, hydrostratigraphy and well construction, which pass -1.
  const int id = Insert_By_Type_Name(StratType, qStratType, 1);
  if (id < 0) {
    Zardoz_Show_Line_Fmt("Bad Stratigraphy type index: %s (%d) with Borehole Id: %d", StratType, id, bhId);
    return;
  }
  TDbCommand& command = Command(ckInsertStrat);
  Bind(command, {{"BhId", Integer_Value(bhId)},
                 {"Depth1", d1_defined ? Real(d1) : TDbValue::Null()},
                 {"Depth2", d2_defined ? Real(d2) : TDbValue::Null()},
                 {"StratTypeId", Integer_Value(id)},
                 {"Comment", TDbValue::Null()}});
  command.Execute();
}

void TdmLoad::InsertHydroStratigraphyData(std::int32_t bhId, double d1, double d2, bool d1_defined,
                                          bool d2_defined, const std::string& HydroStratType) {
  const int id = Insert_By_Type_Name(HydroStratType, qHydroStratType, -1);
  if (id < 0) {
    Zardoz_Show_Line_Fmt("Bad HydroStratigraphy type index: %s (%d) with Borehole Id: %d", HydroStratType, id, bhId);
    return;
  }
  TDbCommand& command = Command(ckInsertHydroStrat);
  Bind(command, {{"BhId", Integer_Value(bhId)},
                 {"Depth1", d1_defined ? Real(d1) : TDbValue::Null()},
                 {"Depth2", d2_defined ? Real(d2) : TDbValue::Null()},
                 {"HydroStratTypeId", Integer_Value(id)},
                 {"Comment", TDbValue::Null()}});
  command.Execute();
}

void TdmLoad::InsertWellConstData(std::int32_t bhId, double d1, double d2, double offset, double dia1, double dia2,
                                  const std::string& WellConstType, const std::string& Desc) {
  const int id = Insert_By_Type_Name(WellConstType, qWellConstType, -1);
  if (id < 0) {
    Zardoz_Show_Line("Bad Well Constuction type index: " + std::to_string(id) + "-" + WellConstType +
                     " with Borehole " + std::to_string(bhId));
    return;
  }
  TDbCommand& command = Command(ckInsertWellConst);
  Bind(command, {{"BhId", Integer_Value(bhId)}, {"Depth1", Real(d1)}, {"Depth2", Real(d2)}, {"Offset", Real(offset)},
                 {"Diameter1", Real(dia1)}, {"Diameter2", Real(dia2)}, {"WellConstTypeId", Integer_Value(id)},
                 {"Comment", Text(Desc)}});
  command.Execute();
}

// --- Type rows -----------------------------------------------------------------------------

int TdmLoad::InsertNameType(const std::string& Name, TDbQuery& DataSet) {
  Connection();
  if (!DataSet.Active()) DataSet.Open();
  const std::string name = Trim_Text(Name);
  // A negative result means the name is not in the table. The name is trimmed before both the
  // search and the insert, so that blanks around it cannot create a second row.
  int id = GetDbIndex(DataSet, name);
  if (id >= 0) return id;
  TProjectTableWriter& writer = Writer(DataSet.TableName());
  writer.Clear();
  writer.Set("Name", Text(name));
  // Text tracks have no value range.
  for (const char* range : {"MinValue", "MaxValue"})
    if (TDbField* field = DataSet.FindField(range)) writer.Set(field->FieldName(), Real(0));
  writer.Insert();
  // The row was written straight to the table, past DataSet. The query has to be read again before
  // GetDbIndex can see the name and return the id of the new row.
  DataSet.Close();
  DataSet.Open();
  id = GetDbIndex(DataSet, name);
  if (id < 0) throw EDbError("Type incorrectly added, could not be indexed. [" + name + "]");
  return id;
}

int TdmLoad::InsertGeoType(bh_geo_unit_type& geo, TDbQuery& DataSet, bool UpdateVals) {
  Connection();
  if (!DataSet.Active()) DataSet.Open();
  // Rows are stored under the first 80 characters of the name, and a
  // longer name is looked up by those, so that it finds its row again.
  const std::string name = First_Characters(geo.name, 80);
  const TLocateOptions ignoring_case{true, false};
  // Case is ignored, so sand finds a stored Sand and no second type is made. Without UpdateVals a
  // row that exists is returned at once and nothing is written.
  const bool found = DataSet.Locate("Name", {Text(name)}, ignoring_case);
  if (found && !UpdateVals) return static_cast<int>(DataSet.Fields(0).AsInteger());
  int result = -1;
  bool automatic = false;
  if (found) {
    result = static_cast<int>(DataSet.Fields(0).AsInteger());
    // A G value of -1 is the mark for none given, compared with a tolerance because it is a
    // floating point number. On an update the stored value is then kept and handed back in geo.g.
    // On a new row the same mark asks for a number, which is worked out after the insert.
    if (std::fabs(geo.g + 1) < 1E-7) geo.g = DataSet.FieldByName("GValue").AsFloat();
    DataSet.Edit();
  } else {
    DataSet.Append();
    automatic = std::fabs(geo.g + 1) < 1E-7;
  }
  Write_Geo_Type_Fields(DataSet, name, geo.pattern, geo.percent, geo.rock_density, geo.g);
  DataSet.Post();
  if (found) return result;

  DataSet.Close();
  DataSet.Open();
  // With G values 1, 2 and 5 stored, the new row first goes in with -1, the scan finds 5 and the
  // row is then edited to 6. Starting from 0 keeps the provisional -1 out of the result, so the
  // first type of an empty table gets 1. The scan moves the cursor, hence the Locate between it
  // and the Edit.
  double largest = 0;
  if (automatic)
    for (DataSet.First(); !DataSet.Eof(); DataSet.Next())
      if (!DataSet.FieldByName("GValue").IsNull()) largest = std::max(largest, DataSet.FieldByName("GValue").AsFloat());
  if (!DataSet.Locate("Name", {Text(name)}, ignoring_case))
    throw EDbError("Geo type incorrectly added, could not be indexed. [" + name + "]");
  result = static_cast<int>(DataSet.Fields(0).AsInteger());
  if (automatic) {
    geo.g = largest + 1;
    DataSet.Edit();
    DataSet.FieldByName("GValue").SetAsFloat(geo.g);
    DataSet.Post();
  }
  return result;
}

bool TdmLoad::CheckBitmap(const std::string& Path, std::string& msg, bh_bitmap_type& bitmap) {
  // The checks go on after a problem, so msg can report several at once. A zero thickness, an
  // unknown format or a missing file makes the result false. Reversed depths are put in order and
  // reported but do not fail the bitmap: 20 to 10 becomes 10 to 20 and ok stays true.
  msg.clear();
  bool ok = true;
  if (std::fabs(bitmap.d1 - bitmap.d2) < 1E-6) {
    ok = false;
    msg += "Bitmap interval has no thickness.\n";
  }
  if (bitmap.d1 > bitmap.d2) {
    msg += "Bitmap depths are reversed, depths were switched.\n";
    std::swap(bitmap.d1, bitmap.d2);
  }
  std::string folder = Path;
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  const std::string file = Trim_Text(folder + bitmap.file_name);
  // With an error_code, a lookup that fails gives false instead of an exception and is reported as
  // a file not found. The cast to char8_t makes the path read the text as UTF-8, not in the
  // system's code page.
  std::error_code error;
  if (std::filesystem::is_regular_file(std::filesystem::path(reinterpret_cast<const char8_t*>(file.c_str())), error)) {
    std::int32_t width = 0, height = 0;
    if (Get_Graphic_File_Size(file, width, height)) {
      bitmap.width = width;
      bitmap.height = height;
    } else {
      ok = false;
      msg += "Bitmap format not recognized.\n";
    }
    // Runs after the size is read, since the height enters the formulas, and after the swap, since
    // they take d1 as the upper depth.
    Adjust_Bitmap_Depths(bitmap);
  } else {
    ok = false;
    msg += "Bitmap \"" + bitmap.file_name + "\" was not found. \n";
  }
  return ok;
}

void TdmLoad::Adjust_Bitmap_Depths(bh_bitmap_type& bitmap) {
  // The depths d1 and d2 belong to the pixel rows header_base and footer_top; the adjusted ones
  // belong to the image's outer edges. With height 1000, header 100, footer 900 and depths 10 to
  // 50, the scale is 40 / 800 = 0.05, and the image runs from 10 - 5 = 5 to 50 + 5 = 55. A footer
  // of -1 or 0 counts as none and is set to the bottom edge, which leaves d2 as it is.
  if (bitmap.footer_top == -1 || bitmap.footer_top == 0) bitmap.footer_top = bitmap.height;
  const int span = bitmap.footer_top - bitmap.header_base;
  if (span != 0) {
    const double scale = std::fabs(bitmap.d2 - bitmap.d1) / span;
    bitmap.d1_adjusted = bitmap.d1 - bitmap.header_base * scale;
    bitmap.d2_adjusted = bitmap.d2 + scale * (bitmap.height - bitmap.footer_top);
  } else {
    // With header and footer on the same row there is no span to divide by, so the depths are
    // taken over unchanged.
    bitmap.d1_adjusted = bitmap.d1;
    bitmap.d2_adjusted = bitmap.d2;
  }
}

void TdmLoad::UpdateTypeRanges() {
  struct TPair {
    const char *type_table, *id, *data_table;
  };
  static const TPair pairs[] = {{"IntervalType", "IntervalTypeId", "Interval"},
                                {"TmIntervalType", "TmIntervalTypeId", "TmInterval"},
                                {"PointType", "PointTypeId", "Point"}};
  TDbConnection& connection = Connection();
  for (const TPair& pair : pairs) {
    const std::string id = pair.id, types = pair.type_table, data = pair.data_table;
    // The grouping gives one row per type that has data, so a type without rows keeps the range it
    // had. Min and Max pass over nulls; if a type has nothing but null values, both limits are
    // written as null.
    TDbQuery summary(connection);
    summary.SetSQL("SELECT [" + id + "], Min([Value]) AS [MinOfValue], Max([Value]) AS [MaxOfValue] FROM [" + data +
                   "] GROUP BY [" + id + "] ORDER BY [" + id + "]");
    summary.Open();
    TDbCommand update(connection, "UPDATE [" + types + "] SET [MinValue] = :MinValue, [MaxValue] = :MaxValue, "
                                  "[RangeChecking] = :RangeChecking WHERE [" + id + "] = :TypeId");
    // Bound once, as it is the same for every type. The loop binds the other three parameters anew
    // before each Execute.
    update.ParamByName("RangeChecking").Value = TDbValue::Boolean(false);
    for (; !summary.Eof(); summary.Next()) {
      if (summary.Fields(0).IsNull()) continue;
      update.ParamByName("MinValue").Value = summary.Fields(1).Value();
      update.ParamByName("MaxValue").Value = summary.Fields(2).Value();
      update.ParamByName("TypeId").Value = summary.Fields(0).Value();
      update.Execute();
    }
  }
  // An open query would go on showing the old ranges. Once closed, it is read afresh at its next
  // use; InsertNameType, for one, opens a query it finds inactive.
  for (TDbQuery* types : {&qIntervalType, &qTmIntervalType, &qPointType}) types->Close();
}

// --- Symbol texts ----------------------------------------------------------------

void Parse_Symbol_Text(const std::string& text, std::int32_t& symbol, TColor& color) {
  if (text.empty()) {
    symbol = 14;
    color = clBlack;
    return;
  }
  // A slash wins over a tab as the separator, and a tab after the colour ends it, so 3/255
  // followed by a tab and more text is symbol 3 in colour 255. Text without a separator is a
  // symbol number alone and gets black, while a colour that cannot be resolved becomes white.
  const char separator = text.find('/') != std::string::npos ? '/' : '\t';
  const size_t at = text.find(separator);
  if (at == std::string::npos) {
    symbol = Text_To_Integer_Def(Trim_Text(text), 0);
    color = clBlack;
  } else {
    symbol = Text_To_Integer_Def(Trim_Text(text.substr(0, at)), 0);
    std::string rest = text.substr(at + 1);
    rest = rest.substr(0, rest.find('\t'));
    color = Color_Of(rest, clWhite);
  }
  // Text that is no number has come out as 0 above and so ends up as symbol 1, as do zero and
  // negative numbers.
  if (symbol < 1) symbol = 1;
}
