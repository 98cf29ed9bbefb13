/*
 * Converts borehole collars both ways between Easting/Northing and the longitude/latitude, local,
 * land-grid, State Plane and UTM columns of the same Location row. The bulk commands pick a
 * convertor object or a row function, ask for consent outside batch mode, open a query and walk
 * its rows, while the row functions can also be called on a single current row. All paths share
 * the global Coordinate_Converter: the input and output descriptions and the source position must
 * be in place before Process runs, and the result is read back from the same object. In a bulk
 * pass to the other systems, Initialize sets the output description once and the rows rely on it,
 * so code that changes it during a row must put it back.
 */
#include "database/collar_conversions.h"

#include <cmath>
#include <memory>

#include "coords/coordinate_converter.h"
#include "coords/datum_catalogue.h"
#include "coords/utm_projection.h"
#include "coords/vorn_grid.h"
#include "platform/errors/ov_error.h"
#include "core/html_message.h"
#include "core/run_messages.h"
#include "core/service_slots.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "database/project_questions.h"
#include "database/provider_supp.h"
#include "core/db/db_query.h"

namespace {

// Stays null until Set_LCS_Origin_Prompt installs a dialog; TENtoLCS::Initialize tests it before
// calling.
TLCS_Origin_Prompt LCS_Origin_Prompt = nullptr;
// The variable exists only so that the registration runs during static initialisation. The lambda
// reads the pointer when it is called, so a prompt installed later is still seen.
[[maybe_unused]] const bool lcs_origin_prompt_slot =
    Register_Window_Slot("LCS_Origin_Prompt", [] { return LCS_Origin_Prompt != nullptr; });

// Two decimals, halves to even, like the stored collar coordinates.
double Round_2(double value) { return std::nearbyint(value * 100.0) / 100.0; }

// Null and 0 come back alike, which is why the unset tests below need only compare with 0.
double Float_Of(TDbQuery& DataSet, const char* field) {
  TDbField& f = DataSet.FieldByName(field);
  return f.IsNull() ? 0.0 : f.AsFloat();
}

// A caller for which null and 0 differ must test IsNull itself, as SPC_To_Collar_Row does for the
// zone.
std::int32_t Int_Of(TDbQuery& DataSet, const char* field) {
  TDbField& f = DataSet.FieldByName(field);
  return f.IsNull() ? 0 : static_cast<std::int32_t>(f.AsInteger());
}

std::string Name_Of(TDbQuery& DataSet) { return DataSet.FieldByName("Name").AsString(); }

// Throws instead of dereferencing a null module, so callers can use the returned reference without
// a test of their own.
Tdm& Module_collar_conversions() {
  if (!dm) throw EOvError("The project database is not open.");
  return *dm;
}

// The metre kind of a system when the project itself is in metres of one of
// the projected systems; feet otherwise.
bool Project_In_Meters() {
  const TOV_Units kind = Module_collar_conversions().CoordType();
  return kind == XY_LCS_Meters || kind == XY_SPC_Meters || kind == XY_UTM_Meters;
}

// Puts a browsing row into edit state; true when this call did so, and so
// must post.
bool Begin_Edit(TDbQuery& DataSet) {
  // The answer has to be kept and handed to Post_If: once Edit has run, the state no longer tells
  // who started the edit.
  if (DataSet.State() != TDataSetState::dsBrowse) return false;
  DataSet.Edit();
  return true;
}

// The project's origin is a point with the longitude in x and the latitude in y. It goes into the
// output description for collar to local, and into the input description for the way back.
void Set_Project_Origin(TUnitz& unitz) {
  unitz.LCS_Lon = Module_collar_conversions().LCSOrigin().x;
  unitz.LCS_Lat = Module_collar_conversions().LCSOrigin().y;
}

void Post_If(TDbQuery& DataSet, bool put_in_edit) {
  if (put_in_edit) DataSet.Post();
}

// Runs the converter and, on success, writes x, y (2 decimals) and lets the
// caller add its own fields before the row is posted.
template <typename TExtra>
void Write_Projected(TDbQuery& DataSet, const char* x_field, const char* y_field, TExtra extra) {
  // A failed conversion returns before the row enters edit state, so its old values stay as they
  // were.
  if (!Coordinate_Converter.Process()) return;
  const bool put = Begin_Edit(DataSet);
  // Process has replaced X and Y with the projected position. With the default rounding mode,
  // 0.125 is stored as 0.12 and 0.375 as 0.38.
  DataSet.FieldByName(x_field).SetAsFloat(Round_2(Coordinate_Converter.X));
  DataSet.FieldByName(y_field).SetAsFloat(Round_2(Coordinate_Converter.Y));
  // Runs between the edit and the post, so zone, datum and unit are saved together with the
  // coordinates they describe.
  extra();
  Post_If(DataSet, put);
}

// Runs `write` with the converter's output UTM zone set to the zone that is
// to be stored with the position. An output zone of 0 projects each collar
// in the zone of its own longitude; storing that 0 would leave a position
// that cannot be read back (an input zone of 0 puts the central meridian at
// 183 W), so the zone actually used is stored, negative below the equator.
template <typename TWrite>
void With_Collar_UTM_Zone(TWrite write) {
  // A reference to the shared description, so a zone set here is the one that Process uses inside
  // `write`.
  TUnitz& out = Coordinate_Converter.OutDat;
  // A fixed zone needs no lookup: one projection is enough and the zone is stored as given.
  if (out.UTM_Zone != 0) return write(out.UTM_Zone);
  // The converter's output goes back to what it was, whatever happens.
  struct TRestore {
    TUnitz& out;
    // A copy taken before any change. The destructor writes it back on normal return, early return
    // and exception alike; in a bulk pass this brings zone 0 back, so the next collar again gets a
    // zone of its own.
    const TUnitz wanted;
    ~TRestore() { out = wanted; }
  } restore{out, out};
  // Process overwrites X and Y with its result, and the source position is needed again for the
  // second run.
  const double x = Coordinate_Converter.X, y = Coordinate_Converter.Y;
  // The first run asks for degrees only to learn where the collar lies; the other output settings
  // stay as they are.
  out.XY_Units = XY_DD;
  const bool located = Coordinate_Converter.Process();
  const double longitude = Coordinate_Converter.X, latitude = Coordinate_Converter.Y;
  // Units and source position must be back before `write` runs Process again; otherwise it would
  // take degrees as the input position and give degrees as output.
  out = restore.wanted;
  Coordinate_Converter.X = x;
  Coordinate_Converter.Y = y;
  // Without a longitude there is no zone to choose, so the row is left unwritten.
  if (!located) return;
  // Latitude comes first in this call. By the standard 6-degree zones, longitude -105 at latitude
  // 40 gives zone 13, and longitude 151 at latitude -33 gives zone 56, held as -56.
  out.UTM_Zone = Lon_To_UTM_Zone(latitude, longitude);
  write(out.UTM_Zone);
}

// --- Land-grid descriptions ----------------------------------------------------------------

void Store_PLS_Description(TDbQuery& DataSet, const std::string& description, bool put) {
  // Clearing pls_offset_based makes PLS_To_Collar_Row read the text, so offsets left in the row
  // from earlier are ignored. This call may post the row, so it has to be the last write.
  DataSet.FieldByName("pls_description").SetAsString(description);
  DataSet.FieldByName("pls_offset_based").SetAsBoolean(false);
  Post_If(DataSet, put);
}

// Expects Parse_Footage_Part to have filled both offsets and their side flags already; the text is
// emptied because the flag now directs readers to the offsets.
void Store_PLS_Offsets(TDbQuery& DataSet, bool put) {
  DataSet.FieldByName("pls_description").SetAsString(std::string());
  DataSet.FieldByName("pls_offset_based").SetAsBoolean(true);
  Post_If(DataSet, put);
}

// One footage call such as "660FWL": which line and how far.
bool Parse_Footage_Part(TDbQuery& DataSet, std::string text) {
  static const char* const Footage_Labels[] = {"FSL", "FWL", "FNL", "FEL"};
  for (const char* label : Footage_Labels) {
    const auto at = text.find(label);
    // Tries the next label; text with none of the four ends in the false at the bottom.
    if (at == std::string::npos) continue;
    // Only the number may remain for the conversion: "660FWL" becomes "660".
    text.erase(at, 3);
    double value = 0;
    int status = 0;
    Text_To_Real_NSEW(text, value, status);
    // Returns before any field is written for this part, and the caller falls back to storing the
    // whole text.
    if (status != 0) return false;
    const std::string which = label;
    // South and north lines measure the y offset, west and east lines the x offset. "660FWL" sets
    // pls_fwl to true and pls_x_offset to 660, while "660FEL" gives the same offset with pls_fwl
    // false.
    if (which == "FSL" || which == "FNL") {
      DataSet.FieldByName("pls_fsl").SetAsBoolean(which == "FSL");
      DataSet.FieldByName("pls_y_offset").SetAsFloat(value);
    } else {
      DataSet.FieldByName("pls_fwl").SetAsBoolean(which == "FWL");
      DataSet.FieldByName("pls_x_offset").SetAsFloat(value);
    }
    return true;
  }
  return false;
}

bool Contains_collar_conversions(const std::string& text, const char* key) { return text.find(key) != std::string::npos; }

// Decides between text and numeric offsets. A description holding one of Quarter_Keys is kept as
// text even if it also has footage calls; two readable footage calls become offsets; whatever is
// left is kept as text. Each way out stores once, and the row must already be in edit state.
void Store_Found_Description(TDbQuery& DataSet, const std::string& description, bool put) {
  for (const char* key : Quarter_Keys)
    if (Contains_collar_conversions(description, key)) return Store_PLS_Description(DataSet, description, put);
  // One call must be measured from an east or west line and the other from a north or south line,
  // since a point needs both an x and a y offset.
  if ((Contains_collar_conversions(description, "FWL") || Contains_collar_conversions(description, "FEL")) &&
      (Contains_collar_conversions(description, "FSL") || Contains_collar_conversions(description, "FNL"))) {
    // "660FWL 1980FSL" splits at the first blank into "660FWL" and "1980FSL". Without a blank the
    // second part is empty, Parse_Footage_Part refuses it, and the text is stored instead.
    const auto blank = description.find(' ');
    std::string first = description.substr(0, blank);
    std::string second = blank == std::string::npos ? std::string() : description.substr(blank + 1, 100);
    Remove_Grouping_And_Trim(first);
    Remove_Grouping_And_Trim(second);
    // If the first part parses and the second does not, the first offset is already in the row;
    // the fallback below then clears pls_offset_based, so that offset is not used.
    if (Parse_Footage_Part(DataSet, first) && Parse_Footage_Part(DataSet, second))
      return Store_PLS_Offsets(DataSet, put);
  }
  Store_PLS_Description(DataSet, description, put);
}

// --- Row loops -----------------------------------------------------------------------------

std::string Scope_Text(bool DoAll, bool NotNull) {
  std::string scope = DoAll ? " <b>for all boreholes</b>" : " <b>for all Enabled boreholes</b>";
  if (NotNull) scope += " where no values have been set";
  return scope;
}

const char* const Confirm_Tail = "<br> <p><font size=\"0\" color=\"blue\"><i>Do you wish to continue?</i></font></p>";

// `fields` comes from Field_List and begins with a comma, so it follows the fixed columns
// directly. The row operations can read only columns selected here: a new field used by one of
// them must be added to Field_List too. The caller owns the opened query.
std::unique_ptr<TDbQuery> Open_Location_Query(const std::string& fields, bool DoAll) {
  Tdm& module = Module_collar_conversions();
  std::string sql = "SELECT [BhId], [Name], [Easting], [Northing]" + fields + " FROM [Location] ";
  // The provider supplies the spelling of the boolean, as database engines differ in how they
  // write true.
  if (!DoAll) sql += "WHERE [Enabled] = " + module.ProviderSupp().SQLBoolValue(true);
  auto query = std::make_unique<TDbQuery>(module.ADOConnection1);
  query->SetSQL(module.ProviderSupp().AdjustQueryString(sql));
  query->Open();
  return query;
}

// Walks every row: the row operation may raise; EPLSSNotFound ends the walk
// silently, anything else is reported and the walk goes on. Always closes the
// progress window and shows the count.
template <typename TRowOperation>
void Walk_Rows(TDbQuery& query, TRowOperation operation) {
  const int total = query.RecordCount();
  try {
    for (query.First(); !query.Eof(); query.Next()) {
      Zardoz_Show_Line("Updating '" + Name_Of(query) + "'");
      try {
        operation(query);
      } catch (const EPLSSNotFound&) {
        // Passed on to the outer handler, which lies outside the loop; handled like the other
        // errors, it would be shown and the walk would go on.
        throw;
      } catch (const std::exception& error) {
        // An operation can fail after Edit but before Post. Cancel drops the half-written fields
        // and returns the row to browsing.
        if (query.State() != TDataSetState::dsBrowse) query.Cancel();
        Zardoz_Show_Line(error.what());
      }
      // Reached after a failed row too, so the progress still runs up to the total.
      Zardoz_Progress(query.RecNo(), total);
    }
  } catch (const EPLSSNotFound&) {
    // The land-grid files are missing: the converter has said so already.
  }
}

// Closing the window and reporting the count happen here, not in Walk_Rows; both bulk commands
// call this on success and on failure.
void Finish(int count) {
  Zardoz_Close();
  Report_Run_Note(std::to_string(count) + " Boreholes converted");
}

// A script line that runs a bulk conversion is the user's request: a
// question answered by the script's default would turn it into nothing.
bool Script_Asked_For_It() { return Zardoz_Get_Batch_Mode(); }

// One missing or zero coordinate is enough, since half a position is no position.
bool Collar_Unset(TDbQuery& DataSet) { return Float_Of(DataSet, "Easting") == 0 || Float_Of(DataSet, "Northing") == 0; }

}  // namespace

// Passing null removes the dialog, and the local conversion then uses the stored origin.
void Set_LCS_Origin_Prompt(TLCS_Origin_Prompt prompt) { LCS_Origin_Prompt = prompt; }

std::string Field_List(std::int32_t system) {
  // The rows must stay in the order of TCollarCoordSystem, because the system number is used
  // directly as the index. System 0 gives ", [dd_lon], [dd_lat]".
  static const std::vector<std::vector<const char*>> fields = {
      {"dd_lon", "dd_lat"},
      {"lcs_x", "lcs_y", "lcs_unit"},
      {"pls_meridian", "pls_range", "pls_township", "pls_section", "pls_offset_based", "pls_x_offset", "pls_fwl",
       "pls_y_offset", "pls_fsl", "pls_description"},
      {"spc_zone", "spc_x", "spc_y", "spc_unit"},
      {"utm_datum", "utm_zone", "utm_x", "utm_y", "utm_unit"},
  };
  if (system < 0 || system >= static_cast<std::int32_t>(fields.size())) return {};
  std::string list;
  for (const char* name : fields[static_cast<size_t>(system)]) list += std::string(", [") + name + "]";
  return list;
}

// --- Convertors ----------------------------------------------------------------------------

void TCustomENConvertor::Initialize(bool NotNull, std::string& fields) {
  fNotNull = NotNull;
  Count = 0;
  // Empty means stop to the bulk command, so a derived Initialize that returns early cancels the
  // run just by leaving this untouched.
  fields.clear();
}

void TCustomENConvertor::Convert(TDbQuery& DataSet) {
  // A borehole without a collar position has nothing to convert: read as 0
  // its empty position would be stored as a made-up place.
  if (DataSet.FieldByName("Easting").IsNull() || DataSet.FieldByName("Northing").IsNull()) return;
  // With NotNull set, a row whose target is already filled is left alone and not counted.
  if (fNotNull) {
    bool unset = false;
    Values_Unset(DataSet, unset);
    if (!unset) return;
  }
  Convert_Row(DataSet);
  // Not reached when Convert_Row throws, so a row reported as failed is not in the count.
  ++Count;
}

void TENtoDD::Initialize(bool NotNull, std::string& fields) {
  TCustomENConvertor::Initialize(NotNull, fields);
  Title = "Longitude/Latitude";
  Coordinate_Converter.OutDat.XY_Units = XY_DD;
  fields = Field_List(ccsLonLat);
}

void TENtoDD::Values_Unset(TDbQuery& DataSet, bool& unset) {
  // Zero stands for no value, so the row counts as filled only when both columns are nonzero.
  unset = Float_Of(DataSet, "dd_lon") == 0 || Float_Of(DataSet, "dd_lat") == 0;
}

void TENtoDD::Convert_Row(TDbQuery& DataSet) { Collar_To_DD_Row(DataSet); }

void TENtoLCS::Initialize(bool NotNull, std::string& fields) {
  TCustomENConvertor::Initialize(NotNull, fields);
  Title = "Local Coordinates";
  // The user confirms or edits the origin in the window; a script (or a run
  // without the dialog) has nobody to ask and converts about the origin the
  // project has stored, which must then be set: (0, 0) is what a project
  // that never had one holds.
  if (LCS_Origin_Prompt && !Zardoz_Get_Batch_Mode()) {
    // Cancelling leaves `fields` empty, which ends the command before its question is asked.
    if (!LCS_Origin_Prompt()) return;
  } else {
    const xy_type& origin = Module_collar_conversions().LCSOrigin();
    if (origin.x == 0 && origin.y == 0)
      throw EOvError("The project has no local coordinate origin (project information DBUnits \"LCS Lon\" and "
                     "\"LCS Lat\"): set it in the project's coordinate settings before converting collars to "
                     "local coordinates.");
  }
  // Read only after the dialog, so an origin the user has just edited is the one used.
  Set_Project_Origin(Coordinate_Converter.OutDat);
  const bool meters = Project_In_Meters();
  Coordinate_Converter.OutDat.XY_Units = meters ? XY_LCS_Meters : XY_LCS_Feet;
  // Must agree with the units chosen above, because it is stored in lcs_unit and LCS_To_Collar_Row
  // later reads the position by it.
  FeetMeters = meters ? 1 : 0;
  fields = Field_List(ccsLocal);
}

void TENtoLCS::Values_Unset(TDbQuery& DataSet, bool& unset) {
  unset = Float_Of(DataSet, "lcs_x") == 0 || Float_Of(DataSet, "lcs_y") == 0;
}

void TENtoLCS::Convert_Row(TDbQuery& DataSet) {
  // Refreshes the source side for this row; units and origin of the output are still those set by
  // Initialize.
  Module_collar_conversions().SetCCInDatFromDB(DataSet);
  Write_Projected(DataSet, "lcs_x", "lcs_y", [&] { DataSet.FieldByName("lcs_unit").SetAsInteger(FeetMeters); });
}

void TENtoPLS::Initialize(bool NotNull, std::string& fields) {
  TCustomENConvertor::Initialize(NotNull, fields);
  Title = "PLSS";
  Coordinate_Converter.OutDat.XY_Units = XY_PLS;
  fields = Field_List(ccsLandGrid);
}

void TENtoPLS::Values_Unset(TDbQuery& DataSet, bool& unset) {
  // Any one of the three missing makes the location incomplete, and the whole of it is then
  // computed again.
  unset = Float_Of(DataSet, "pls_range") == 0 || Float_Of(DataSet, "pls_township") == 0 ||
          Float_Of(DataSet, "pls_section") == 0;
}

void TENtoPLS::Convert_Row(TDbQuery& DataSet) { Collar_To_PLS_Row(DataSet); }

void TENtoSPC::Initialize(bool NotNull, std::string& fields) {
  TCustomENConvertor::Initialize(NotNull, fields);
  Title = "State Plane";
  // The bulk command must have set SPC_Zone before Initialize, as it is copied here once for the
  // whole pass.
  Coordinate_Converter.OutDat.SPC_Zone = SPC_Zone;
  const bool meters = Project_In_Meters();
  Coordinate_Converter.OutDat.XY_Units = meters ? XY_SPC_Meters : XY_SPC_Feet;
  FeetMeters = meters ? 1 : 0;
  fields = Field_List(ccsStatePlane);
}

void TENtoSPC::Values_Unset(TDbQuery& DataSet, bool& unset) {
  unset = Float_Of(DataSet, "spc_x") == 0 || Float_Of(DataSet, "spc_y") == 0;
}

void TENtoSPC::Convert_Row(TDbQuery& DataSet) {
  Module_collar_conversions().SetCCInDatFromDB(DataSet);
  // Taken from the output description itself, so the stored zone is the one the collar is
  // projected into.
  const std::int32_t zone = Coordinate_Converter.OutDat.SPC_Zone;
  Write_Projected(DataSet, "spc_x", "spc_y", [&] {
    DataSet.FieldByName("spc_zone").SetAsInteger(zone);
    DataSet.FieldByName("spc_unit").SetAsInteger(FeetMeters);
  });
}

void TENtoUTM::Initialize(bool NotNull, std::string& fields) {
  TCustomENConvertor::Initialize(NotNull, fields);
  Title = "UTM";
  // Turns the catalogue index into the full datum record that the converter works with;
  // Convert_Row later reads the index back from it.
  Datum_Record_By_Index(UTM_Datum, Coordinate_Converter.OutDat.Datum);
  Coordinate_Converter.OutDat.UTM_Zone = UTM_Zone;
  const bool meters = Project_In_Meters();
  Coordinate_Converter.OutDat.XY_Units = meters ? XY_UTM_Meters : XY_UTM_Feet;
  FeetMeters = meters ? 1 : 0;
  fields = Field_List(ccsUTM);
}

void TENtoUTM::Values_Unset(TDbQuery& DataSet, bool& unset) {
  unset = Float_Of(DataSet, "utm_x") == 0 || Float_Of(DataSet, "utm_y") == 0;
}

void TENtoUTM::Convert_Row(TDbQuery& DataSet) {
  Module_collar_conversions().SetCCInDatFromDB(DataSet);
  const std::int32_t datum = Coordinate_Converter.OutDat.Datum.Index;
  // The outer function receives the zone really used, which differs from UTM_Zone when that is 0;
  // the inner one stores it with the position.
  With_Collar_UTM_Zone([&](std::int32_t zone) {
    Write_Projected(DataSet, "utm_x", "utm_y", [&] {
      DataSet.FieldByName("utm_datum").SetAsInteger(datum);
      DataSet.FieldByName("utm_zone").SetAsInteger(zone);
      DataSet.FieldByName("utm_unit").SetAsInteger(FeetMeters);
    });
  });
}

// --- Single rows: collar to the other systems ----------------------------------------------

void Collar_To_DD_Row(TDbQuery& DataSet) {
  Module_collar_conversions().SetCCInDatFromDB(DataSet);
  Coordinate_Converter.OutDat.XY_Units = XY_DD;
  if (!Coordinate_Converter.Process()) return;
  const bool put = Begin_Edit(DataSet);
  // Degrees are not rounded like projected values: 0.01 degree of latitude is about 1.1 km on the
  // ground.
  DataSet.FieldByName("dd_lon").SetAsFloat(Coordinate_Converter.X);
  DataSet.FieldByName("dd_lat").SetAsFloat(Coordinate_Converter.Y);
  Post_If(DataSet, put);
}

void Collar_To_LCS_Row(TDbQuery& DataSet) {
  Module_collar_conversions().SetCCInDatFromDB(DataSet);
  TUnitz& out = Coordinate_Converter.OutDat;
  // Unlike the bulk pass, which follows the project's units and writes the code, this keeps the
  // unit already in the row; null counts as feet.
  out.XY_Units = Int_Of(DataSet, "lcs_unit") == 1 ? XY_LCS_Meters : XY_LCS_Feet;
  Set_Project_Origin(out);
  Write_Projected(DataSet, "lcs_x", "lcs_y", [] {});
}

void Collar_To_SPC_Row(TDbQuery& DataSet) {
  Module_collar_conversions().SetCCInDatFromDB(DataSet);
  TUnitz& out = Coordinate_Converter.OutDat;
  out.XY_Units = Int_Of(DataSet, "spc_unit") == 1 ? XY_SPC_Meters : XY_SPC_Feet;
  // The zone comes from the project and is stored with the result, while the unit stays the one
  // the row already has.
  out.SPC_Zone = Module_collar_conversions().SPCZone();
  const std::int32_t zone = out.SPC_Zone;
  Write_Projected(DataSet, "spc_x", "spc_y", [&] { DataSet.FieldByName("spc_zone").SetAsInteger(zone); });
}

void Collar_To_UTM_Row(TDbQuery& DataSet) {
  Module_collar_conversions().SetCCInDatFromDB(DataSet);
  TUnitz& out = Coordinate_Converter.OutDat;
  out.XY_Units = Int_Of(DataSet, "utm_unit") == 1 ? XY_UTM_Meters : XY_UTM_Feet;
  // Datum and zone come from the project settings. A project zone of 0 is resolved by
  // With_Collar_UTM_Zone, as in the bulk pass.
  Datum_Record_By_Index(Module_collar_conversions().UTMDatum(), out.Datum);
  out.UTM_Zone = Module_collar_conversions().UTMZone();
  const std::int32_t datum = out.Datum.Index;
  With_Collar_UTM_Zone([&](std::int32_t zone) {
    Write_Projected(DataSet, "utm_x", "utm_y", [&] {
      DataSet.FieldByName("utm_datum").SetAsInteger(datum);
      DataSet.FieldByName("utm_zone").SetAsInteger(zone);
    });
  });
}

void Collar_To_PLS_Row(TDbQuery& DataSet) {
  Module_collar_conversions().SetCCInDatFromDB(DataSet);
  Coordinate_Converter.OutDat.XY_Units = XY_PLS;
  // An abort, missing land-grid files and a plain failure all end quietly with the row untouched,
  // because editing begins only after Process has succeeded.
  try {
    if (!Coordinate_Converter.Process()) {
      Zardoz_Close();
      return;
    }
  } catch (const EZardozAbort&) {
    Zardoz_Close();
    return;
  } catch (const EPLSSNotFound&) {
    Zardoz_Close();
    return;
  }
  Zardoz_Close();
  const TVornObj& pls = *Coordinate_Converter.PLS;
  const bool put = Begin_Edit(DataSet);
  DataSet.FieldByName("pls_meridian").SetAsInteger(pls._Meridian);
  // Range and township are rounded to whole numbers for their integer columns.
  DataSet.FieldByName("pls_range").SetAsInteger(static_cast<std::int64_t>(std::nearbyint(pls._Range)));
  DataSet.FieldByName("pls_township").SetAsInteger(static_cast<std::int64_t>(std::nearbyint(pls._Township)));
  DataSet.FieldByName("pls_section").SetAsInteger(pls._Section);
  // Has to come last: it writes the description or the offsets and then posts the row if the edit
  // was begun here.
  Store_Found_Description(DataSet, pls._Description, put);
}

// --- Single rows: other systems to the collar ----------------------------------------------

void Write_Collar_From_Converter(TDbQuery& DataSet) {
  if (!Coordinate_Converter.Process()) return;
  const bool put = Begin_Edit(DataSet);
  DataSet.FieldByName("Easting").SetAsFloat(Round_2(Coordinate_Converter.X));
  DataSet.FieldByName("Northing").SetAsFloat(Round_2(Coordinate_Converter.Y));
  Post_If(DataSet, put);
}

void DD_To_Collar_Row(TDbQuery& DataSet) {
  const double lon = Float_Of(DataSet, "dd_lon"), lat = Float_Of(DataSet, "dd_lat");
  // Checked before the converter is touched; a null reads as 0 and is refused as well.
  if (lon == 0 || lat == 0) throw EOvError("Missing Longitude/Latitude values for '" + Name_Of(DataSet) + "'");
  // The roles are swapped on the way back: the output side is set from the project, and the row
  // describes the input.
  Module_collar_conversions().SetCCOutDatFromDB();
  Coordinate_Converter.InDat.XY_Units = XY_DD;
  Coordinate_Converter.X = lon;
  Coordinate_Converter.Y = lat;
  Write_Collar_From_Converter(DataSet);
}

void LCS_To_Collar_Row(TDbQuery& DataSet) {
  Module_collar_conversions().SetCCOutDatFromDB();
  TUnitz& in = Coordinate_Converter.InDat;
  in.XY_Units = Int_Of(DataSet, "lcs_unit") != 0 ? XY_LCS_Meters : XY_LCS_Feet;
  // The local values are distances from this origin, so it must be the one they were computed
  // about; changing the project's origin in between would move the collar.
  Set_Project_Origin(in);
  Coordinate_Converter.X = Float_Of(DataSet, "lcs_x");
  Coordinate_Converter.Y = Float_Of(DataSet, "lcs_y");
  Write_Collar_From_Converter(DataSet);
}

void SPC_To_Collar_Row(TDbQuery& DataSet) {
  // Only null is refused here, so a stored 0 is passed on as the zone.
  if (DataSet.FieldByName("spc_zone").IsNull())
    throw EOvError("Missing State Plane Zone for '" + Name_Of(DataSet) + "'");
  Module_collar_conversions().SetCCOutDatFromDB();
  TUnitz& in = Coordinate_Converter.InDat;
  in.XY_Units = Int_Of(DataSet, "spc_unit") == 1 ? XY_SPC_Meters : XY_SPC_Feet;
  in.SPC_Zone = Int_Of(DataSet, "spc_zone");
  Coordinate_Converter.X = Float_Of(DataSet, "spc_x");
  Coordinate_Converter.Y = Float_Of(DataSet, "spc_y");
  Write_Collar_From_Converter(DataSet);
}

void UTM_To_Collar_Row(TDbQuery& DataSet) {
  // Zone 0 names no zone (read as one it would put the central meridian at
  // 183 W and move the collar thousands of kilometres): it is missing too.
  if (DataSet.FieldByName("utm_zone").IsNull() || Int_Of(DataSet, "utm_zone") == 0)
    throw EOvError("Missing UTM Zone for '" + Name_Of(DataSet) + "'");
  // Tests null and not 0, because 0 is passed on as an index into the datum catalogue.
  if (DataSet.FieldByName("utm_datum").IsNull()) throw EOvError("Missing UTM Datum for '" + Name_Of(DataSet) + "'");
  Module_collar_conversions().SetCCOutDatFromDB();
  TUnitz& in = Coordinate_Converter.InDat;
  in.XY_Units = Int_Of(DataSet, "utm_unit") == 1 ? XY_UTM_Meters : XY_UTM_Feet;
  Datum_Record_By_Index(Int_Of(DataSet, "utm_datum"), in.Datum);
  in.UTM_Zone = Int_Of(DataSet, "utm_zone");
  Coordinate_Converter.X = Float_Of(DataSet, "utm_x");
  Coordinate_Converter.Y = Float_Of(DataSet, "utm_y");
  Write_Collar_From_Converter(DataSet);
}

void PLS_To_Collar_Row(TDbQuery& DataSet) {
  const std::string name = Name_Of(DataSet);
  // Nulls arrive as 0, so the four tests below catch empty and zero parts alike, each with its own
  // message.
  const std::int32_t meridian = Int_Of(DataSet, "pls_meridian"), range = Int_Of(DataSet, "pls_range"),
                     township = Int_Of(DataSet, "pls_township"), section = Int_Of(DataSet, "pls_section");
  if (meridian == 0) throw EOvError("Missing PLSS Meridian for '" + name + "'");
  if (range == 0) throw EOvError("Missing PLSS Range for '" + name + "'");
  if (township == 0) throw EOvError("Missing PLSS Township for '" + name + "'");
  if (section == 0) throw EOvError("Missing PLSS Section for '" + name + "'");
  std::string description;
  if (!DataSet.FieldByName("pls_offset_based").IsNull() && DataSet.FieldByName("pls_offset_based").AsBoolean()) {
    auto footage = [&](const char* field) {
      std::string text = Real_To_Text(0, Float_Of(DataSet, field));
      // A comma separates the two calls in the finished description, so none may remain inside a
      // number.
      std::erase(text, ',');
      return text;
    };
    // A null flag counts as false and therefore gives FEL, or FNL for the flag below.
    const bool fwl = !DataSet.FieldByName("pls_fwl").IsNull() && DataSet.FieldByName("pls_fwl").AsBoolean();
    const bool fsl = !DataSet.FieldByName("pls_fsl").IsNull() && DataSet.FieldByName("pls_fsl").AsBoolean();
    // An x offset of 1980 with pls_fwl true and a y offset of 660 with pls_fsl false give
    // "1980FWL,660FNL".
    description =
        footage("pls_x_offset") + (fwl ? "FWL" : "FEL") + "," + footage("pls_y_offset") + (fsl ? "FSL" : "FNL");
  } else {
    description = DataSet.FieldByName("pls_description").AsString();
  }
  Module_collar_conversions().SetCCOutDatFromDB();
  // Must come before the dereference below. A land-grid position goes in through this object, not
  // through X and Y.
  Coordinate_Converter.Init_PLS_Object_If_Necessary();
  TVornObj& pls = *Coordinate_Converter.PLS;
  pls._Meridian = meridian;
  pls._Range = range;
  pls._Township = township;
  pls._Section = section;
  pls._Description = description;
  Coordinate_Converter.InDat.XY_Units = XY_PLS;
  try {
    Write_Collar_From_Converter(DataSet);
  } catch (const EPLSSNotFound&) {
    Zardoz_Close();
  }
}

// --- The bulk commands ---------------------------------------------------------------------

void Convert_Collars_To_Coord_Fields(std::int32_t system, bool DoAll, bool NotNull, const TCollar_Target_Zones& zones) {
  std::unique_ptr<TCustomENConvertor> convertor;
  switch (system) {
    case ccsLonLat:
      convertor = std::make_unique<TENtoDD>();
      break;
    case ccsLocal:
      convertor = std::make_unique<TENtoLCS>();
      break;
    case ccsLandGrid:
      convertor = std::make_unique<TENtoPLS>();
      break;
    case ccsStatePlane: {
      auto spc = std::make_unique<TENtoSPC>();
      // Set while the concrete type is still at hand, and before Initialize, which reads it.
      spc->SPC_Zone = zones.SPC_Zone;
      convertor = std::move(spc);
      break;
    }
    case ccsUTM: {
      auto utm = std::make_unique<TENtoUTM>();
      utm->UTM_Datum = zones.UTM_Datum;
      utm->UTM_Zone = zones.UTM_Zone;
      convertor = std::move(utm);
      break;
    }
    default:
      throw EOvError("Unknown Coordinate System");
  }
  const std::string scope = Scope_Text(DoAll, NotNull);
  std::string fields;
  // Runs before the question, so the local-origin dialog comes first and the title is ready for
  // the text.
  convertor->Initialize(NotNull, fields);
  if (fields.empty()) return;
  const std::string& title = convertor->Title;
  // Batch mode short-circuits the test, so a script never reaches the question.
  if (!Script_Asked_For_It() && !Project_Html_Question_Answer(" <p>This will use the current Easting and Northing fields (Collar Coordinates tab) and "
                    "compute the " +
                    title +
                    " (Other Coords tab) for these locations.</p> <p><br> <font "
                    "color=\"red\">WARNING: This will replace the current " +
                    title + " values" + scope + ". This is not undo-able.</p><br></font><hr>" + Confirm_Tail))
    return;
  try {
    auto query = Open_Location_Query(fields, DoAll);
    Walk_Rows(*query, [&](TDbQuery& row) { convertor->Convert(row); });
  } catch (...) {
    // Rows already posted stay changed, so an error that ends the command still closes the window
    // and reports the count before it is passed on. The convertor lives outside the try block,
    // which keeps its count readable here.
    Finish(convertor->Count);
    throw;
  }
  Finish(convertor->Count);
}

void Convert_Coord_Fields_To_Collars(std::int32_t system, bool DoAll, bool NotNull) {
  static const char* const names[] = {"Longitude/Latitude", "Local Coordinates", "PLSS", "State Plane", "UTM"};
  // Both tables follow TCollarCoordSystem, with PLSS at index 2. The range check below must
  // precede their use, since `system` indexes them directly.
  static void (*const operations[])(TDbQuery&) = {DD_To_Collar_Row, LCS_To_Collar_Row, PLS_To_Collar_Row,
                                                  SPC_To_Collar_Row, UTM_To_Collar_Row};
  if (system < ccsLonLat || system > ccsUTM) throw EOvError("Unknown Coordinate System");
  const std::string scope = Scope_Text(DoAll, NotNull);
  if (!Script_Asked_For_It() && !Project_Html_Question_Answer(std::string(" <p>This will compute collar coordinates from the ") + names[system] +
                    " values, overwriting the current Easting and Northing fields.</p> <p><br> <font "
                    "color=\"red\">WARNING: This will replace current Easting and Northing values" +
                    scope + ". This is not undo-able.</p><br></font><hr>" + Confirm_Tail))
    return;
  int count = 0;
  try {
    auto query = Open_Location_Query(Field_List(system), DoAll);
    Walk_Rows(*query, [&](TDbQuery& row) {
      // In this direction NotNull looks at the target, the collar: a row with both coordinates
      // nonzero is skipped and not counted.
      if (NotNull && !Collar_Unset(row)) return;
      operations[system](row);
      // An operation that throws skips this line and is reported by Walk_Rows.
      ++count;
    });
  } catch (...) {
    Finish(count);
    throw;
  }
  Finish(count);
}
