// Relabelling or converting a project's coordinate system and units.

#include <string>

#include "coords/coordinate_converter.h"
#include "coords/datum_catalogue.h"
#include "coords/projection_parameters.h"
#include "core/service_slots.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "database/global_obj.h"
#include "database/project_units_dialog.h"

namespace {

// The callback sits in a function-local static, so it is built on first use and can be set or
// queried from any static initialiser, whatever order the translation units start in. It stays
// empty until Set_Project_Units_Dialog fills it.
TProjectUnitsDialog& Dialog() {
  static TProjectUnitsDialog dialog;
  return dialog;
}

}  // namespace

// Replaces whatever was installed before. Passing an empty callback uninstalls the dialog, and
// Show_Project_Units_Dialog then reports it as unavailable.
void Set_Project_Units_Dialog(TProjectUnitsDialog dialog) { Dialog() = std::move(dialog); }

namespace {
// The constant exists only so that its initialiser registers the slot at program start. The lambda
// looks at the callback when it is called, so a dialog installed later still counts as present.
[[maybe_unused]] const bool project_units_slot =
    Register_Window_Slot("Project_Units_Dialog", [] { return static_cast<bool>(Dialog()); });

// Holds the script's counterpart of the dialog, built on first use for the same reason as
// Dialog().
TScriptProjectUnits& Script_Answer() {
  static TScriptProjectUnits answer;
  return answer;
}

[[maybe_unused]] const bool script_units_slot =
    Register_Batch_Slot("Script_Project_Units", [] { return static_cast<bool>(Script_Answer()); });

}  // namespace

void Set_Script_Project_Units(TScriptProjectUnits answer) { Script_Answer() = std::move(answer); }

// Without an installed callback only reason is written and units stays as the caller filled it.
// Otherwise the callback's verdict is passed on unchanged, with whatever it wrote to units and
// reason.
TScriptUnitsAnswer Script_Project_Units(TProjectUnitsRequest& units, std::string& reason) {
  if (!Script_Answer()) {
    reason = "The project units are undefined, and a script cannot ask for them.";
    return TScriptUnitsAnswer::Not_Given;
  }
  return Script_Answer()(units, reason);
}

// Batch mode is tested before the callback, so a script gets the message about needing a person
// even when no dialog is installed. Both failures return false, which the callers treat just like
// a cancelled dialog.
bool Show_Project_Units_Dialog(TProjectUnitsRequest& request) {
  if (Zardoz_Get_Batch_Mode()) {
    Zardoz_Error("The project's coordinate system and units cannot be changed while a script runs: the dialog that "
                 "asks for them needs a person to answer it.");
    return false;
  }
  if (!Dialog()) {
    Zardoz_Error("The project units dialog is not available yet.");
    return false;
  }
  return Dialog()(request);
}

namespace {

// Fills the request with the project's present settings, so that whoever answers starts from them.
// The reproject flag changes only the texts and the help context; whether data is converted is
// decided by the calling method.
TProjectUnitsRequest Units_Request(const Tdm& dm, bool reproject) {
  TProjectUnitsRequest request;
  request.Caption = reproject ? "Reproject Coordinate System" : "Reassign Coordinate System";
  request.Header_Prefix = reproject ? "Reproject " : "Reassign ";
  request.Help_Context = reproject ? 353 : 352;
  request.Warning = reproject
                        ? "This will change the coordinate system or units and convert the data in the database."
                        : "This will change the coordinate system or units without changing any data.";
  request.Coord_Type = dm.CoordType();
  request.Z_Units = dm.ZUnits();
  request.Out_XY_Units = dm.OutXYUnits();
  request.LCS_Origin = dm.LCSOrigin();
  request.UTM_Datum = dm.UTMDatum();
  request.UTM_Zone = dm.UTMZone();
  request.SPC_Zone = dm.SPCZone();
  return request;
}

}  // namespace

// Copies the answer into the project through its setters and touches no borehole data.
// Reprojecting therefore calls it only after the stored values have been converted.
void Tdm::Store_Project_Units(const TProjectUnitsRequest& units) {
  SetCoordType(units.Coord_Type);
  SetZUnits(units.Z_Units);
  SetLCSOrigin(units.LCS_Origin);
  SetUTMDatum(units.UTM_Datum);
  SetUTMZone(units.UTM_Zone);
  SetSPCZone(units.SPC_Zone);
  SetOutXYUnits(units.Out_XY_Units);
}

// Returns at once only when both the elevation units and the coordinate type are defined; one
// undefined value is enough to ask. Returning normally does not prove that the units are now
// known, because the Not_Given case may return without them. Callers that write a borehole pass
// true, which turns that case into an abort.
void Tdm::Ask_Project_Units(bool borehole_to_write) {
  if (fZUnits != Units_Undefined && fCoordType != Units_Undefined) return;
  // The handler receives the module itself and reports only success or refusal, so nothing is
  // stored here after it. In batch mode, or with no handler, control falls through to the script's
  // answer.
  if (!Zardoz_Get_Batch_Mode() && OnAskProjectUnits) {
    if (!OnAskProjectUnits(*this)) throw EZardozAbort();
    return;
  }
  // The request starts from the current settings, so a field the script leaves alone keeps its
  // present value when the request is stored.
  TProjectUnitsRequest units = Units_Request(*this, false);
  std::string reason;
  switch (Script_Project_Units(units, reason)) {
    case TScriptUnitsAnswer::Given:
      Store_Project_Units(units);
      // The text is built from the members after storing, so it shows what the project now holds
      // rather than what was requested.
      Zardoz_Show_Line("The project units were set as the script gives them: " +
                       Coordinate_System_Description(fCoordType, fLCSOrigin.x, fLCSOrigin.y, fSPCZone, fUTMDatum,
                                                     fUTMZone) +
                       "; elevations and depths in " + Unit_Table[fZUnits].Name + ".");
      return;
    // A refusal aborts even when no borehole is to be written, unlike a missing answer.
    case TScriptUnitsAnswer::Refused:
      Zardoz_Error(reason);
      throw EZardozAbort();
    case TScriptUnitsAnswer::Not_Given:
      // Opening a project needs no units: what needs them fails when it comes.
      if (!borehole_to_write) {
        Zardoz_Log_Line(reason);
        return;
      }
      Zardoz_Error(reason);
      throw EZardozAbort();
  }
}

// Changes the labels only: eastings, northings and depths keep their numbers and are read in the
// new system from now on. A cancelled dialog leaves the project untouched.
bool Tdm::GetProjUnitsReassign() {
  TProjectUnitsRequest request = Units_Request(*this, false);
  if (!Show_Project_Units_Dialog(request)) return false;
  Store_Project_Units(request);
  return true;
}

// Converts the stored numbers first and the project's labels last, all in one transaction. It
// returns true only once the commit has gone through.
bool Tdm::GetProjUnitsReproject() {
  TProjectUnitsRequest request = Units_Request(*this, true);
  // The source system must be captured before Store_Project_Units replaces the settings, since the
  // comparisons and the conversion below work from InDat.
  SetUnitzFromDB(Coordinate_Converter.InDat);
  // The order of the tests matters: the backup is made only after the dialog has been accepted and
  // before the transaction begins. A result of 2 from the backup abandons the whole operation, and
  // without a GlobalObj the backup is skipped.
  if (!Show_Project_Units_Dialog(request) || (GlobalObj && GlobalObj->BackupDatabase(true) == 2)) {
    RefreshDatabase();
    return false;
  }
  bool result = false;
  // The level is kept so that the error path can tell whether this transaction is still open.
  const int level = ADOConnection1.BeginTrans();
  try {
    // A reference into the shared converter, so these assignments set up the target that Process
    // uses. In the origin, x is the longitude and y the latitude.
    TUnitz& out = Coordinate_Converter.OutDat;
    out.XY_Units = request.Coord_Type;
    out.Z_Units = request.Z_Units;
    out.LCS_Lon = request.LCS_Origin.x;
    out.LCS_Lat = request.LCS_Origin.y;
    Datum_Record_By_Index(request.UTM_Datum, out.Datum);
    out.SPC_Zone = request.SPC_Zone;
    out.UTM_Zone = request.UTM_Zone;
    // When only the elevation units change, the collars are skipped, which spares them a needless
    // round trip through the conversion.
    if (!Coordinate_Converter.TestXYEquality(Coordinate_Converter.InDat, out)) {
      auto collars = New_Query("SELECT [BhId], [Name], [Easting], [Northing] FROM [Location] ");
      collars->Open();
      const std::string update = Adjusted("UPDATE [Location] SET [Easting] = :X, [Northing] = :Y WHERE [BhId] = :BhId");
      for (; !collars->Eof(); collars->Next()) {
        // A borehole without a collar position has nothing to convert: read
        // as 0 its empty position would become a made-up place.
        if (collars->FieldByName("Easting").IsNull() || collars->FieldByName("Northing").IsNull()) continue;
        // X and Y serve as both input and output: Process replaces them with the converted
        // position, so they must be loaded again for each collar.
        Coordinate_Converter.X = collars->FieldByName("Easting").AsFloat();
        Coordinate_Converter.Y = collars->FieldByName("Northing").AsFloat();
        // A collar that cannot be converted keeps its values.
        if (!Coordinate_Converter.Process()) continue;
        ADOConnection1.Execute(update, {{"X", TDbValue::Real(Coordinate_Converter.X)},
                                        {"Y", TDbValue::Real(Coordinate_Converter.Y)},
                                        {"BhId", collars->FieldByName("BhId").Value()}});
      }
    }
    if (Coordinate_Converter.InDat.Z_Units != out.Z_Units) {
      // The factor depends on the source unit alone: metres go to feet, anything else is taken as
      // feet going to metres. An elevation of 100 m becomes 328.084, and converting that back
      // gives 100.0000032, rounded to 100.
      const double factor = Coordinate_Converter.InDat.Z_Units == Linear_Meters ? 3.2808398950131235 : 0.3048;
      // Every depth, the survey stations' too (which keep every digit), and
      // the elevations; the others are rounded to 3 decimals.
      std::string error;
      // A failure is turned into an exception so that the catch block also undoes the collar
      // updates made above.
      if (!ConvertLocationFieldValue(2, "", factor, 3, 0, 3, error)) throw EOvError(error);
    }
    // Storing inside the try block means that a failed conversion never reaches this line, so the
    // old labels stay with the old numbers.
    Store_Project_Units(request);
    ADOConnection1.CommitTrans();
    result = true;
  } catch (const std::exception& error) {
    Zardoz_Error(std::string("Error occured: all updates were cancelled!\r\n") + error.what());
    // Rolls back only if the connection is still at least at the level that BeginTrans returned,
    // so a transaction that has already ended is not rolled back again.
    if (ADOConnection1.TransactionLevel() >= level) ADOConnection1.RollbackTrans();
  }
  // Runs after success and failure alike, so that the program shows what the database now holds.
  RefreshDatabase();
  Zardoz_Close();
  return result;
}
