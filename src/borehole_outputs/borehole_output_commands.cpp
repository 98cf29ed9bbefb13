/*
 * Registers the handlers of two deviated-survey commands and eight shapefile exports. The survey
 * handlers share Deviated_Survey, which runs an engine and moves what it made into the command
 * result. The exports share a template that checks the project and the file name, then calls the
 * exporter with settings read from the program variables. Registration runs none of this:
 * variables are read each time a command is executed.
 */
#include "borehole_outputs/borehole_output_commands.h"

#include <memory>
#include <string>

#include "borehole_outputs/borehole_shapefiles.h"
#include "borehole_outputs/deviated_survey.h"
#include "borehole_outputs/report_sheet.h"
#include "commands/command_outputs.h"
#include "commands/command_run.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "maps/commands/plot_document_output.h"
#include "plot2d/s2d_object.h"
#include "scene3d_output/writer/s3d_object.h"

namespace borehole_output_commands {

// Commands 49 (a borehole of the project) and 52 (stations on the datasheet).
TCommandResult Deviated_Survey(TCommandContext& context, bool from_datasheet) {
  Tdh_deviated_survey_object engine;
  std::unique_ptr<TBorehole_Report_Sheet> listing;
  // The engine gets a plain pointer into the listing, so the listing must outlive Process. Moving
  // the unique_ptr into the result later does not move the sheet itself.
  if (engine.xyz_listing) {
    listing = std::make_unique<TBorehole_Report_Sheet>();
    engine.SuperGrid = &listing->Sheet();
  }
  engine.load_from_datagrid = from_datasheet;
  // An open project is demanded here only when the borehole comes from the database; stations come
  // from the grid in the command context.
  if (from_datasheet) {
    engine.DataGrid = context.SuperGrid;
  } else {
    if (!dm || !dm->Connected()) {
      Zardoz_Error("No project database is open.");
      return TCommandResult::Failed();
    }
    // A name that matches no borehole leaves the current one.
    engine.BhId = dm->GetBoreholeByName(GetVarString("GENERAL", "BOREHOLE_NAME", ""));
  }
  // Leaving here, before any output is added, means a failed run hands over no partial diagrams.
  if (!engine.Process()) return TCommandResult::Failed();
  TCommandResult result;
  // Outputs follow a fixed order: plan, profile, 3D, listing. A null one is skipped, so a
  // successful run can return fewer than four, or none.
  if (engine.S2D_Map)
    result.Outputs.push_back(
        TCommandOutput::Plot_2D(std::make_unique<TPlotDocumentOutput>(std::move(engine.S2D_Map)), "Plan View", 1));
  if (engine.S2D_Profile)
    result.Outputs.push_back(
        TCommandOutput::Plot_2D(std::make_unique<TPlotDocumentOutput>(std::move(engine.S2D_Profile)), "Profiles", 1));
  if (engine.S3D)
    result.Outputs.push_back(
        TCommandOutput::Scene_3D(std::move(engine.S3D), "3D Diagram", GetVarBool("CAGE", "PLOT_CAGE", false)));
  if (listing) result.Outputs.push_back(TCommandOutput::Report_Grid(std::move(listing), "XYZ Listing"));
  return result;
}

// Reports the error itself, so a caller only has to return its failure.
bool Project_Open() {
  if (dm && dm->Connected()) return true;
  Zardoz_Error("No project database is open.");
  return false;
}

// The shapefile exports: the section's SHAPE_NAME (a bare name lies in the
// project folder), and where the kind has them the line flag, the value
// written for a missing interval end, and the track.
template <class Export>
void Register_Shape_Command(TOvCommandType command, const char* section, const char* default_name, Export run) {
  // The lambda keeps section and default_name as bare pointers and uses them long after this call,
  // so both must be string literals or live as long as the registration.
  Register_Command(command, [section, default_name, run](TCommandContext&) {
    // The project is tested first and a failure stops there, so one run does not report both
    // problems. It also keeps a closed project from reaching the exporter, whose constructor would
    // throw.
    if (!Project_Open() || !Output_File_Named(section, "SHAPE_NAME", "shapefile")) return TCommandResult::Failed();
    const std::string name = GetVarFileName(section, "SHAPE_NAME", default_name);
    return run(section, name) ? TCommandResult{} : TCommandResult::Failed();
  });
}

bool Line_Flag(const char* section) { return GetVarBool(section, "POLYLINE", false); }
double Null_Value(const char* section) { return GetVarFloat(section, "NULL_VALUE", -999); }
// An unset TRACK gives 0, which the exporter looks up like any other number and refuses if the
// type table has no such track.
int Track(const char* section) { return GetVarInt(section, "TRACK", 0); }

void Register_Shapefile_Commands() {
  Register_Shape_Command(strat_2_shape_command, "STRAT_2_SHAPE", "Stratigraphy.shp",
                         [](const char* s, const std::string& n) {
                           return Export_Strat_To_Shapefile(n, Line_Flag(s), Null_Value(s));
                         });
  Register_Shape_Command(lith_2_shape_command, "LITH_2_SHAPE", "Lithology.shp",
                         [](const char* s, const std::string& n) {
                           return Export_Lith_To_Shapefile(n, Line_Flag(s), Null_Value(s));
                         });
  Register_Shape_Command(idata_2_shape_command, "IDATA_2_SHAPE", "IData.shp", [](const char* s, const std::string& n) {
    return Export_IData_To_Shapefile(Track(s), n, Line_Flag(s), Null_Value(s));
  });
  Register_Shape_Command(tdata_2_shape_command, "TDATA_2_SHAPE", "TData.shp", [](const char* s, const std::string& n) {
    return Export_TData_To_Shapefile(Track(s), n, Line_Flag(s), Null_Value(s));
  });
  // NULL_VALUE is not read for aquifers: their exporter fixes the value at -999.
  Register_Shape_Command(aq_2_shape_command, "AQ_2_SHAPE", "Aquifers.shp", [](const char* s, const std::string& n) {
    return Export_Aquifers_To_Shapefile(n, Line_Flag(s));
  });
  Register_Shape_Command(well_const_2_shape_command, "WELL_CONST_2_SHAPE", "Construction.shp",
                         [](const char* s, const std::string& n) {
                           return Export_Well_Construction_To_Shapefile(n, Line_Flag(s), Null_Value(s));
                         });
  // A point has one depth, so neither a line flag nor a value for a missing end applies.
  Register_Shape_Command(pdata_2_shape_command, "PDATA_2_SHAPE", "PData.shp", [](const char* s, const std::string& n) {
    return Export_PData_To_Shapefile(Track(s), n);
  });
  Register_Shape_Command(frac_2_shape_command, "FRAC_2_SHAPE", "Fractures.shp",
                         [](const char*, const std::string& n) { return Export_Fractures_To_Shapefile(n, -999); });
}

}  // namespace borehole_output_commands

void Register_Borehole_Output_Commands() {
  Register_Command(bore_survey_command,
                   [](TCommandContext& c) { return borehole_output_commands::Deviated_Survey(c, false); });
  Register_Command(borehole_survey_command,
                   [](TCommandContext& c) { return borehole_output_commands::Deviated_Survey(c, true); });
  borehole_output_commands::Register_Shapefile_Commands();
}
