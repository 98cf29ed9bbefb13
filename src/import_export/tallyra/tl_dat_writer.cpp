/*
 * Writes boreholes from the project database as tab-separated .dat text, one file per borehole.
 * WriteFiles picks the boreholes, and WriteFile moves the shared location query to one of them,
 * collects header and sections in memory and stores the text in one step. For each kind of data,
 * WriteSection takes table and SQL from Kinds, chooses a section object and a writing algorithm,
 * and lets the algorithm run over the query. The header must come before the sections, since it
 * sets the TD that two of them use.
 */
#include "import_export/tallyra/tl_dat_writer.h"

#include <filesystem>

#include "coords/datum_catalogue.h"
#include "coords/projection_parameters.h"
#include "coords/units.h"
#include "core/date_time.h"
#include "core/file_utilities.h"
#include "core/format_text.h"
#include "core/legacy_code_page.h"
#include "core/location_fields.h"
#include "core/project_file_names.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "database/provider_supp.h"
#include "platform/atomic_file.h"
#include "core/db/db_query.h"
#include "platform/text_lines.h"

namespace {

// An empty folder stays empty: a lone "/" would name the root of the file system.
std::string With_Delimiter(const std::string& folder) {
  if (folder.empty() || folder.back() == '/') return folder;
  return folder + "/";
}

// "." whatever the locale: the origin lines are read by other programs.
std::string US_General(double value) { return Format_Text_Settings(US_Format_Settings(), "%g", value); }

bool Is_Local(TOV_Units u) { return u == XY_LCS_Feet || u == XY_LCS_Meters; }
bool Is_State_Plane(TOV_Units u) { return u == XY_SPC_Feet || u == XY_SPC_Meters; }
bool Is_UTM(TOV_Units u) { return u == XY_UTM_Feet || u == XY_UTM_Meters; }

std::string Unit_Name(TOV_Units unit) {
  const auto index = static_cast<size_t>(unit);
  // A unit outside the table gives an empty name. A negative value is covered too, since as size_t
  // it becomes very large.
  return index < Unit_Table.size() ? std::string(Unit_Table[index].Name) : std::string();
}

// One kind of downhole data: its table, its query (":BhId" the borehole)
// and, for the interval texts and time data, the query of the names.
struct TSectionKind {
  // Null marks a kind that has no section; WriteSection then returns at once.
  const char* Table;
  // Null beside a table name means that WriteSection gets or builds the SQL itself, as for
  // Orientation and Fracture.
  const char* Query;
  const char* Names;
};

// The position in this array is the kind number that WriteSection switches on, so entries must not
// be moved and the empty one at 3 must stay. Interval, Point and PText sort by name before depth,
// and these are the kinds written with TTlWriteAlgorIP; IText and TmInterval sort by depth first
// and get their names from a query of their own.
const TSectionKind Kinds[16] = {
    {"Orientation", nullptr, nullptr},
    {"Lithology",
     "SELECT [Depth1], [Depth2], [Name], [Comment] FROM [Lithology] L INNER JOIN [LithType] LT ON "
     "L.LithTypeId=LT.LithTypeId WHERE ( [BhId] = :BhId ) ORDER BY [Depth1], [Depth2]",
     nullptr},
    {"Stratigraphy",
     "SELECT [Depth1], [Depth2], [Name], [Comment] FROM [Stratigraphy] S INNER JOIN [StratType] ST ON "
     "S.StratTypeId=ST.StratTypeId WHERE ( [BhId] = :BhId ) ORDER BY [GValue]",
     nullptr},
    {nullptr, nullptr, nullptr},
    {"Interval",
     "SELECT [Depth1], [Depth2], [Value], [Name] FROM [Interval] A INNER JOIN [IntervalType] Tp ON "
     "A.IntervalTypeId=Tp.IntervalTypeId WHERE ( [BhId] = :BhId ) ORDER BY [Name], [Depth1], [Depth2]",
     nullptr},
    {"IText",
     "SELECT [Depth1], [Depth2], [Value], [Name] FROM [IText] A INNER JOIN [ITextType] Tp ON "
     "A.ITextTypeId=Tp.ITextTypeId WHERE ( [BhId] = :BhId ) ORDER BY [Depth1], [Depth2], [Name]",
     "SELECT DISTINCT [Name] FROM [IText] A INNER JOIN [ITextType] Tp ON A.ITextTypeId=Tp.ITextTypeId WHERE ( "
     "[BhId] = :BhId ) ORDER BY [Name]"},
    {"TmInterval",
     "SELECT [Depth1], [Depth2], [SampleDate], [Value], [Name] FROM [TmInterval] A INNER JOIN [TmIntervalType] Tp "
     "ON A.TmIntervalTypeId=Tp.TmIntervalTypeId WHERE ( [BhId] = :BhId ) ORDER BY [Depth1], [Depth2], "
     "[SampleDate], [Name]",
     "SELECT DISTINCT [Name] FROM [TmInterval] A INNER JOIN [TmIntervalType] Tp ON "
     "A.TmIntervalTypeId=Tp.TmIntervalTypeId WHERE ( [BhId] = :BhId ) ORDER BY [Name]"},
    {"Point",
     "SELECT [Depth], [Value], [Name] FROM [Point] A INNER JOIN [PointType] Tp ON A.PointTypeId=Tp.PointTypeId "
     "WHERE ( [BhId] = :BhId ) ORDER BY [Name], [Depth], [Value]",
     nullptr},
    {"PText",
     "SELECT [Depth], [Value], [Name] FROM [PText] A INNER JOIN [PTextType] Tp ON A.PTextTypeId=Tp.PTextTypeId "
     "WHERE ( [BhId] = :BhId ) ORDER BY [Name], [Depth], [Value]",
     nullptr},
    {"Fracture", nullptr, nullptr},
    {"Aquifer", "SELECT [Depth1], [SampleDate] FROM [Aquifer] WHERE ( [BhId] = :BhId ) ORDER BY [Depth1], [SampleDate]",
     nullptr},
    {"Symbol",
     "SELECT [Depth], [SymbolTypeId], [Color], [Comment] FROM [Symbol] WHERE ( [BhId] = :BhId ) ORDER BY [Depth]",
     nullptr},
    {"Pattern", "SELECT [Depth1], [Depth2], [Comment] FROM [Pattern] WHERE ( [BhId] = :BhId ) ORDER BY [Depth1], [Depth2]",
     nullptr},
    {"Bitmap",
     "SELECT [Depth1], [Depth2], [Filename], [Header], [Footer] FROM [Bitmap] WHERE ( [BhId] = :BhId ) ORDER BY "
     "[Depth1], [Depth2]",
     nullptr},
    {"Vector",
     "SELECT [Depth], [Azimuth], [Inclination], [Color], [Value] FROM [Vector] WHERE ( [BhId] = :BhId ) ORDER BY "
     "[Depth]",
     nullptr},
    {"WellConstruction",
     "SELECT [Depth1], [Depth2], [Diameter2], [Diameter1], [Name], [Offset], [Comment] FROM [WellConstruction] A "
     "INNER JOIN [WellConstructionType] Tp ON A.WellConstTypeId=Tp.WellConstTypeId WHERE ( [BhId] = :BhId ) ORDER "
     "BY [Depth1], [Depth2]",
     nullptr},
};

}  // namespace

// --- The file writer --------------------------------------------------------------------

TTlDatWriter::TTlDatWriter(Tdm& project) : fProject(project) {
  SetOutputPath(Current_Project_Folder());
  qLocations = std::make_unique<TDbQuery>(project.ADOConnection1);
  // All columns are selected because the header looks up optional fields by name. The query is
  // only prepared here; WriteFiles or WriteFile opens it.
  qLocations->SetSQL(project.ProviderSupp().AdjustQueryString("SELECT * FROM [Location] ORDER BY [Name]"));
}

TTlDatWriter::~TTlDatWriter() = default;

void TTlDatWriter::SetOutputPath(const std::string& value) {
  // Trimmed before the slash is added, so that trailing blanks do not end up inside the path.
  const std::string path = With_Delimiter(Trim_Text(value));
  if (path != fOutputPath) fOutputPath = path;
}

void TTlDatWriter::WriteFiles(TOutputLogs which, std::int32_t BhId) {
  // Its destructor closes the query and the progress display on every way out, including the early
  // return for one borehole and an exception from a file.
  struct TFinally {
    TDbQuery& q;
    ~TFinally() {
      q.Close();
      Zardoz_Close();
    }
  } finally{*qLocations};
  if (!qLocations->Active()) qLocations->Open();
  if (which == olOneLog) {
    // The result is not passed on; a caller learns from FilesWritten whether a file was written.
    WriteFile(BhId);
    return;
  }
  // The ids first: writing a file moves the query.
  std::vector<std::pair<std::int32_t, bool>> rows;
  for (qLocations->First(); !qLocations->Eof(); qLocations->Next())
    rows.emplace_back(static_cast<std::int32_t>(qLocations->FieldByName("BhId").AsInteger()),
                      qLocations->FieldByName("Enabled").AsBoolean());
  for (size_t i = 0; i < rows.size(); ++i) {
    Zardoz_Progress(static_cast<double>(i + 1), static_cast<double>(rows.size()));
    // In the remaining mode only boreholes whose Enabled field is set are written.
    if (which == olAllLogs || rows[i].second) WriteFile(rows[i].first);
  }
}

// Reads the current row of `location`, so the caller must have moved the query to the borehole
// before. Besides writing text it leaves TD behind for the sections.
void TTlDatWriter::Write_Header(TTlTextFile& file, TDbQuery& location) {
  const TDateTimeParts today = Decode_Date_Time(Date_Today());
  // Month and day are written without leading zeros, so March appears as 3.
  file.WriteLine(":Last Modified - " + std::to_string(today.Year) + "/" + std::to_string(today.Month) + "/" +
                 std::to_string(today.Day));
  const TOV_Units out = fProject.OutXYUnits();
  file.WriteLine(":Horizontal units: " + Unit_Name(out) + ".");
  if (Is_Local(out)) {
    file.WriteLine(": - LCS Origin: (" + US_General(fProject.LCSOrigin().x) + ", " +
                   US_General(fProject.LCSOrigin().y) + ")");
  } else if (Is_State_Plane(out)) {
    file.WriteLine(": - State Plane Zone = " + SPC_Zone_Caption(fProject.SPCZone(), false));
  } else if (Is_UTM(out)) {
    file.WriteLine(": - UTM Datum = " + Datum_Caption(fProject.UTMDatum(), false));
    file.WriteLine(": - UTM " + UTM_Zone_Caption(fProject.UTMZone(), true));
  } else {
    file.WriteLine("");
  }
  file.WriteLine(std::string(":Vertical units: ") + (fProject.OutZUnits() == Linear_Meters ? "Meters" : "Feet") + ".");
  file.WriteLine("");

  const double total_depth = location.FieldByName("TotalDepth").AsFloat();
  // Kept as text for the lithology and stratigraphy sections. A total depth of 50 with a factor of
  // -1 is the number -50 here and in the SETUP line, each with its own number format.
  TD = Tl_General(total_depth * DepthFactor);
  // Only the depth takes the factor; easting, northing and elevation are written as stored.
  file.WriteLine("SETUP:\t0\t" + Tl_Fixed(total_depth * DepthFactor) + "\t" +
                 Tl_Fixed(location.FieldByName("Easting").AsFloat()) + "\t" +
                 Tl_Fixed(location.FieldByName("Northing").AsFloat()) + "\t" +
                 Tl_Fixed(location.FieldByName("Elevation").AsFloat()) + "\t");
  file.WriteLine("");

  // The location fields: longitude and latitude, then the optional fields
  // of the dictionary that the Location table has.
  std::vector<std::pair<std::string, std::string>> fields{{"dd_lon", "Longitude"}, {"dd_lat", "Latitude"}};
  if (ILocationFieldSource* source = Location_Field_Source())
    for (const TDictFieldRow& row : source->Location_Field_Rows())
      if (!row.Internal && !row.Required && row.Displayed && row.Editable)
        fields.emplace_back(row.FieldName, row.ShortDescription);
  for (const auto& [name, label] : fields) {
    if (name == "Comments") continue;  // its own block below
    // FindField returns null for a column that the Location table lacks, so a field known only to
    // the dictionary is passed over.
    TDbField* field = location.FindField(name);
    if (!field || field->IsNull()) continue;
    const std::string text = Tl_Field_Text(*field);
    // A text of "0" counts as no value, like an empty one, and gets no block.
    if (text.empty() || text == "0") continue;
    file.WriteLine("EDIT-TEXT:\t" + label);
    file.WriteLine(text);
    file.WriteLine("");
  }
  if (TDbField* comments = location.FindField("Comments"); comments && !comments->IsNull()) {
    file.WriteLine("NOTE-TEXT:\tBorehole Comments");
    // Comments can run over several lines, so the end character marks where they stop; a reader of
    // the file must be told the same character.
    file.WriteLine(comments->AsString() + std::string(1, EndTextChar));
    file.WriteLine("");
  }
}

// Returns false, with no file written, when there are no locations, when the id is not found or
// when the user cancels. An empty `file_name` means a name made from the borehole's own name in
// the output folder.
bool TTlDatWriter::WriteFile(std::int32_t BhId, const std::string& file_name) {
  struct TFinally {
    ~TFinally() { Zardoz_Close(); }
  } finally;
  if (!qLocations->Active()) qLocations->Open();
  if (qLocations->IsEmpty()) return false;
  // Locate is called only if the query is not on the borehole already. It moves the shared query,
  // so a caller must not be looping over that query at the same time.
  if (qLocations->FieldByName("BhId").AsInteger() != BhId &&
      !qLocations->Locate("BhId", {TDbValue::Integer(BhId)}))
    return false;
  const std::string name =
      file_name.empty() ? Make_Safe_File_Name(fOutputPath, qLocations->FieldByName("Name").AsString(), "", "dat")
                        : file_name;
  // An existing file is replaced without a question when overwriting is switched on for all files
  // or when no AskOverwrite function is set.
  if (std::filesystem::exists(name) && !fOverwriteAll && AskOverwrite) {
    switch (AskOverwrite(name)) {
      case TTlOverwriteAnswer::Cancel:
        return false;
      case TTlOverwriteAnswer::YesToAll:
        // Remembered in the writer, so the files that follow are not asked about.
        fOverwriteAll = true;
        break;
      case TTlOverwriteAnswer::Yes:
        break;
    }
  }
  Zardoz_Show_Line("Writing " + name);
  TTlTextFile file;
  Write_Header(file, *qLocations);
  // One section writer, with its own query, serves all kinds of this borehole and leaves the
  // location query on its row.
  TTlSectionWriter sections(*this);
  for (int kind = 0; kind <= 15; ++kind) sections.WriteSection(file, kind, BhId);
  file.WriteLine("");
  file.WriteLine("END-LOG:");
  // The text is complete before the disk is touched: if a section throws, no file is written and
  // an earlier one stays as it was. It is kept as UTF-8 until this conversion to the legacy code
  // page.
  platform::Write_File_Atomically(name, Utf8_To_Legacy(file.Text()));
  // Counted after the write, so a file whose write throws is not included.
  ++fFilesWritten;
  return true;
}

// --- The section writer -----------------------------------------------------------------

TTlSectionWriter::TTlSectionWriter(TTlDatWriter& writer)
    : fQry(std::make_unique<TDbQuery>(writer.Project().ADOConnection1)), fDatWriter(writer) {}

TTlSectionWriter::~TTlSectionWriter() = default;

// Writes nothing for a kind without a section or one whose table the project lacks. The steps
// share one query object: names are read first, then the data SQL is set, and the algorithm does
// the rest.
void TTlSectionWriter::WriteSection(TTlTextFile& file, int kind, std::int32_t BhId) {
  if (kind < 0 || kind > 15) {
    Zardoz_Error("Unknown type");
    return;
  }
  const TSectionKind& k = Kinds[kind];
  if (!k.Table) return;
  Tdm& project = fDatWriter.Project();
  // Projects need not have every table, so a missing one is skipped without a message.
  if (project.ADOConnection1.StoredTableName(k.Table).empty()) return;
  const TProviderSupp& provider = project.ProviderSupp();
  TDbQuery& q = *fQry;
  // Closes the query on each later return and on an exception, which leaves it ready for the next
  // kind.
  struct TFinally {
    TDbQuery& q;
    ~TFinally() { q.Close(); }
  } finally{q};
  auto set_query = [&](const std::string& sql) {
    // Closed before its SQL changes, because the names query may have used the same object just
    // before.
    q.Close();
    q.SetSQL(provider.AdjustQueryString(sql));
    // The parameter is bound only where the SQL names it.
    if (sql.find(":BhId") != std::string::npos) q.ParamByName("BhId").Value = TDbValue::Integer(BhId);
  };

  // The names of the interval texts or time data, each in double quotes.
  std::string names;
  // Names Clay and Sand give "Clay","Sand" with the quotes. This has to be finished before the
  // data query is set, since both use q; with no rows the list stays empty.
  if (k.Names) {
    set_query(k.Names);
    q.Open();
    for (; !q.Eof(); q.Next()) names += (names.empty() ? "\"" : ",\"") + q.Fields(0).AsString() + "\"";
    q.Close();
  }
  const char end = fDatWriter.EndTextChar;
  std::unique_ptr<TTlSection> section;
  // The default; the cases for kinds 4, 7, 8, 11 and 12 replace it.
  std::unique_ptr<TTlWriteAl> algorithm = std::make_unique<TTlWriteAlgor>();
  switch (kind) {
    case 0:
      q.Close();
      // The project's SQL already covers the borehole, so set_query, with its parameter and
      // provider adjustment, is not used.
      q.SetSQL(project.GetOrientationQryString(BhId));
      section = std::make_unique<TTlOrientationSection>("Orientation", &q);
      break;
    case 1:
    case 2: {
      set_query(k.Query);
      auto lith = std::make_unique<TTlLithSection>(kind == 1 ? "Lithology" : "Stratigraphy", &q);
      lith->EndTextChar = end;
      // Filled by Write_Header for this same borehole; without that call it would be missing or
      // left from the one before.
      lith->TD = fDatWriter.TD;
      section = std::move(lith);
      break;
    }
    case 4:
      set_query(k.Query);
      section = std::make_unique<TTlHistSection>("", &q);
      algorithm = std::make_unique<TTlWriteAlgorIP>();
      break;
    case 5:
      set_query(k.Query);
      section = std::make_unique<TTlMultiHistSection>(names, &q);
      break;
    case 6:
      set_query(k.Query);
      section = std::make_unique<TTlTmMultiHistSection>(names, &q);
      break;
    case 7:
      set_query(k.Query);
      section = std::make_unique<TTlCurveSection>("", &q);
      algorithm = std::make_unique<TTlWriteAlgorIP>();
      break;
    case 8: {
      set_query(k.Query);
      auto text = std::make_unique<TTlTextSection>("", &q);
      text->EndTextChar = end;
      section = std::move(text);
      algorithm = std::make_unique<TTlWriteAlgorIP>();
      break;
    }
    case 9: {
      // Without a size field the query still returns a fifth column, an empty text. The tadpole
      // section therefore gets five columns here just as it does from the Vectors query, which
      // ends in [Value].
      const char* value = fDatWriter.VectorSize == vsRadius     ? ", [Radius]"
                          : fDatWriter.VectorSize == vsAperture ? ", [Aperture]"
                                                                : ", '' AS [None]";
      set_query(std::string("SELECT [Depth], [Azimuth], [Inclination], [Color]") + value +
                " FROM [Fracture] WHERE ( [BhId] = :BhId ) ORDER BY [Depth]");
      section = std::make_unique<TTlTadpoleSection>("Fractures", &q);
      break;
    }
    case 10: {
      set_query(k.Query);
      // The same class as for PText, but with a fixed title and the sample date as the column
      // after the depth.
      auto text = std::make_unique<TTlTextSection>("Water Levels", &q);
      text->EndTextChar = end;
      section = std::move(text);
      break;
    }
    case 11: {
      set_query(k.Query);
      auto symbols = std::make_unique<TTlSymbolSection>("Symbols", &q);
      symbols->SymbolSize = fDatWriter.SymbolSize;
      section = std::move(symbols);
      // This algorithm takes the end character itself, whereas the text sections hold it as a
      // member.
      algorithm = std::make_unique<TTlWriteAlgorDual>(end);
      break;
    }
    case 12:
      set_query(k.Query);
      section = std::make_unique<TTlFillBarSection>("Patterns", &q);
      algorithm = std::make_unique<TTlWriteAlgorDual>(end);
      break;
    case 13: {
      set_query(k.Query);
      auto bitmaps = std::make_unique<TTlBitmapSection>("Bitmaps", &q);
      bitmaps->CopyBitmap = fDatWriter.CopyBitmap;
      // Path is the folder of the .dat files and SourcePath the project folder; CopyBitmap carries
      // the user's choice on copying.
      bitmaps->Path = fDatWriter.OutputPath();
      bitmaps->SourcePath = Current_Project_Folder();
      section = std::move(bitmaps);
      break;
    }
    case 14:
      set_query(k.Query);
      section = std::make_unique<TTlTadpoleSection>("Vectors", &q);
      break;
    case 15:
      set_query(k.Query);
      section = std::make_unique<TTlWellSection>("Well Construction", &q);
      break;
    // Kind 3 has returned above for want of a table. A kind added to the array without a case
    // leaves here, before the empty section pointer is used.
    default:
      return;
  }
  // Set once for whichever section was chosen, so the cases need not repeat it.
  section->DepthFactor = fDatWriter.DepthFactor;
  // The data query has its SQL at this point but has not been opened by this method; the names
  // query is closed again.
  algorithm->WriteSect(file, *section, q);
}
