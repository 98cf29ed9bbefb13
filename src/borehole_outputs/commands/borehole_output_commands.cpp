/*
 * Registers the commands that compute a borehole path, export borehole data to shapefiles, text
 * files or a datasheet, scan for crowded cells and write a borehole summary. A handler reads its
 * options from the program variables when it runs, checks what it needs, calls an engine or
 * exporter and returns a result. Results carry drawings, scenes or reports as outputs; file
 * exports return an empty result. A failure is reported where it is found and returned as Failed,
 * while a lack of data is reported through Report_No_Data and returned as an empty result, so the
 * two must stay distinct.
 */
#include "borehole_outputs/commands/borehole_output_commands.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "borehole_outputs/borehole_shapefiles.h"
#include "borehole_outputs/borehole_summary.h"
#include "borehole_outputs/borehole_table_export.h"
#include "borehole_outputs/cell_population.h"
#include "borehole_outputs/deviated_survey.h"
#include "borehole_outputs/particle_exporter.h"
#include "commands/command_outputs.h"
#include "commands/command_run.h"
#include "commands/command_services.h"
#include "commands/report_sheet.h"
#include "core/composite_options.h"
#include "core/file_utilities.h"
#include "core/menu_settings.h"
#include "core/output_contents.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "database/global_obj.h"
#include "database/missing_data.h"
#include "database/outfo.h"
#include "datasheet/super_grid.h"
#include "maps/commands/map_border_reader.h"
#include "maps/commands/plot_document_output.h"
#include "modeling/extraction/borehole_extractors.h"
#include "modeling/extraction/commands/contact_inference_reader.h"
#include "modeling/extraction/layer_surfaces.h"
#include "modeling/extraction/panel_and_grid_points.h"
#include "modeling/points/commands/g_filter_reader.h"
#include "plot2d/s2d_object.h"
#include "scene3d_output/writer/s3d_object.h"

// The options of the deviated survey, section BOREHOLE_SURVEY.
void Read_Deviated_Survey_Options(Tdh_deviated_survey_object& e) {
  // The first part of the stored pair goes into the symbol record along with the colour; the drawn
  // size of a symbol is a separate variable, such as COLLAR_SYMBOL_SIZE.
  const auto survey_symbol = [](const std::string& section, const std::string& name) {
    const TSizeColor value = GetVarSizeColor(section, name);
    return symbol_rec{value.size, value.color};
  };
  const std::string S = "BOREHOLE_SURVEY";
  // The column numbers, like the collar coordinates below, matter just for stations read from the
  // datasheet. A borehole of the project gets its path from the database instead.
  e.depth_column = GetVarInt(S, "DEPTH_COLUMN", 2);
  e.bearing_column = GetVarInt(S, "BEARING_COLUMN", 3);
  e.inclination_column = GetVarInt(S, "INCLINATION_COLUMN", 4);
  e.collar_x = GetVarFloat(S, "COLLAR_X", 0);
  e.collar_y = GetVarFloat(S, "COLLAR_Y", 0);
  e.collar_z = GetVarFloat(S, "COLLAR_Z", 0);
  // When this is on, a survey from the datasheet replaces TOTAL_DEPTH with the depth of its
  // deepest station.
  e.auto_td = GetVarBool(S, "AUTO_TD", true);
  e.total_depth = GetVarFloat(S, "TOTAL_DEPTH", 0);
  // The survey refuses to run unless this is greater than 0, because the path is sampled by
  // stepping with it.
  e.increment = GetVarFloat(S, "INCREMENT", 10);
  e.xyz_listing = GetVarBool(S, "XYZ_LISTING", true);
  e.decimals = GetVarInt(S, "DECIMALS", 2);
  e.make_2d_plan_map = GetVarBool(S, "MAKE_2D_PLAN_MAP", true);
  e.make_profile = GetVarBool(S, "MAKE_PROFILE", true);
  // Text and symbol sizes are percentages of the diagonal of the view they are drawn in, not map
  // units.
  e.char_size = GetVarFloat(S, "CHAR_SIZE", 2);
  e.hor_automatic = GetVarBool(S, "HOR_AUTOMATIC", true);
  e.hor_tick_interval = GetVarFloat(S, "HOR_TICK_INTERVAL", 10);
  e.hor_label_interval = GetVarFloat(S, "HOR_LABEL_INTERVAL", 50);
  e.vert_automatic = GetVarBool(S, "VERT_AUTOMATIC", true);
  e.vert_tick_interval = GetVarFloat(S, "VERT_TICK_INTERVAL", 10);
  e.vert_label_interval = GetVarFloat(S, "VERT_LABEL_INTERVAL", 50);
  e.plot_collar_symbol = GetVarBool(S, "PLOT_COLLAR_SYMBOL", true);
  e.collar_symbol = survey_symbol(S, "COLLAR_SYMBOL");
  e.collar_symbol_size = GetVarFloat(S, "COLLAR_SYMBOL_SIZE", 1);
  e.plot_survey_symbols = GetVarBool(S, "PLOT_SURVEY_SYMBOLS", true);
  e.survey_symbol = survey_symbol(S, "SURVEY_SYMBOL");
  e.survey_symbol_size = GetVarFloat(S, "SURVEY_SYMBOL_SIZE", 1);
  e.plot_xyz_symbols = GetVarBool(S, "PLOT_XYZ_SYMBOLS", false);
  e.xyz_symbol = survey_symbol(S, "XYZ_SYMBOL");
  e.xyz_symbol_size = GetVarFloat(S, "XYZ_SYMBOL_SIZE", 0.5);
  e.connect_points = GetVarBool(S, "CONNECT_POINTS", true);
  e.line_style = GetVarLineType(S, "LINE_STYLE");
  e.make_3d_diagram = GetVarBool(S, "MAKE_3D_DIAGRAM", true);
  e.tube_radius = GetVarFloat(S, "TUBE_RADIUS", 1);
  e.tube_monochrome = GetVarBool(S, "TUBE_MONOCHROME", true);
  e.tube_color = static_cast<TColor>(GetVarInt(S, "TUBE_COLOR", 255));
  e.verticals = GetVarBool(S, "VERTICALS", false);
  // 1 drops the vertical lines to the highest elevation of the path, 2 to the lowest, and another
  // value to PLANE_ELEVATION.
  e.vertical_reference = GetVarInt(S, "VERTICAL_REFERENCE", 2);
  e.plane_elevation = GetVarFloat(S, "PLANE_ELEVATION", 0);
  e.vertical_color = static_cast<TColor>(GetVarInt(S, "VERTICAL_COLOR", 0));
  e.border = Read_Map_Border();
}

namespace borehole_output_commands {

// Extracts the kind's points with its options; false when the extraction
// found nothing (it has said why).
bool extract_borehole_data_points(Particle_Exporter_Input kind, TParticles& points) {
  // Stays false for a kind that no case handles, so the caller treats it as a failed extraction.
  bool extracted = false;
  // The I, T and P data kinds keep the same four options under different sections, so one reader
  // serves them all.
  auto track_options = [](const char* section, std::int32_t& track, int& type, std::string& log, bool& single) {
    track = GetVarInt(section, "TRACK", 0);
    type = GetVarInt(section, "EXTRACTION_TYPE", 0);
    log = GetVarString(section, "LOG_NAME", "");
    single = GetVarBool(section, "SINGLE_LOG", false);
  };
  switch (kind) {
    case Aquifer_Exportola:
      // The aquifer is named under AQ_UNITS, while the data type comes from the HORIZON section
      // that the stratigraphy case reads as well.
      extracted = Extract_Aquifer_Particles(GetVarString("AQ_UNITS", "TRACK", ""), GetVarInt("HORIZON", "DATA_TYPE", 0),
                                            1, false, points);
      break;
    case Color_Exportola:
      extracted = Extract_Color_Particles(false, 1, false, Outfo->z_spacing,
                                          GetVarBool("COLOR_REPORT", "SHOW_REPORT", false), points);
      break;
    case Frac_Exportola:
      extracted = Extract_Fracture_Particles(1, false, points);
      break;
    case Grid_Exportola:
      extracted = Extract_Grid_Stereonet_Particles(
          GetVarFileName("GRID_EXPORT", "INPUT_FILE", ""), GetVarBool("GRID_EXPORT", "REPLACE_NULLS", false),
          GetVarBool("GRID_EXPORT", "EXPORT_NULLS", false), GetVarFloat("GRID_EXPORT", "NULL_REPLACEMENT", 0), points);
      break;
    case Idata_Exportola:
    case Tdata_Exportola:
    case Pdata_Exportola: {
      // Two names are chosen from the kind: the export section with its _EXPORT ending for track
      // and log, and the bare name for the value filter. For T data these are TDATA_EXPORT and
      // TDATA.
      const char* section = kind == Idata_Exportola ? "IDATA_EXPORT" : kind == Tdata_Exportola ? "TDATA_EXPORT"
                                                                                              : "PDATA_EXPORT";
      std::int32_t track = 0;
      int type = 0;
      std::string log;
      bool single = false;
      track_options(section, track, type, log, single);
      TG_Filter filter;
      Read_G_Filter_Settings(kind == Idata_Exportola ? "IDATA" : kind == Tdata_Exportola ? "TDATA" : "PDATA", filter);
      const auto extraction = static_cast<T_Gvalue_Extraction_Type>(type);
      extracted = kind == Pdata_Exportola
                      ? Extract_PData_Particles(single, log, track, extraction, filter, false, points)
                      : Extract_IData_Particles(kind == Idata_Exportola ? IData_Particles : TData_Particles, single,
                                                log, track, extraction, filter, false, points);
      break;
    }
    case Lith_Exportola:
      // The value filter is read from LITHOMOD, so it is shared with whatever else uses that
      // section, whereas the sampling options belong to this export.
      extracted = Extract_Lithology_Particles(
          GetVarBool("LITH_EXPORT", "REGULAR_INTERVALS", false), GetVarBool("LITHOMOD", "G_INPUT_FILTER", false), "",
          GetVarBool("LITH_REPORT", "SHOW_REPORT", false), GetVarFloat("LITH_EXPORT", "SAMPLE_INTERVAL", 1),
          GetVarFloat("LITHOMOD", "G_INPUT_FILTER_MIN", 0), GetVarFloat("LITHOMOD", "G_INPUT_FILTER_MAX", 0), 1, false,
          points);
      break;
    case Strat_Exportola: {
      const std::string unit = GetVarString("STRAT_TYPE", "TARGET", "");
      const std::int32_t data_type = GetVarInt("HORIZON", "DATA_TYPE", 0);
      extracted = Extract_Stratigraphy_Particles(unit, data_type, 1, false, Read_Contact_Inference(), points);
      break;
    }
    case Vector_Exportola:
      extracted = Extract_Vector_Particles(1, false, points);
      break;
  }
  return extracted;
}

// Why the boreholes hold nothing of the kind, for the command's error;
// empty when they hold data.
std::string no_points_reason(Particle_Exporter_Input kind) {
  std::string reason;
  switch (kind) {
    case Aquifer_Exportola:
      reason = Missing_Data_Reason({"Aquifer", "aquifer data", "", -1, ""});
      break;
    case Color_Exportola:
      reason = Missing_Data_Reason({"RockColor", "rock colour data", "", -1, ""});
      break;
    case Frac_Exportola:
      reason = Missing_Data_Reason({"Fracture", "fracture data", "", -1, ""});
      break;
    case Grid_Exportola:
      // A grid's nodes are not borehole data; its extraction says what it lacks.
      break;
    case Idata_Exportola:
      // The track comes from the same variable and default as in the extraction, so the reason
      // given concerns the track that would be extracted. The P and T cases do the same.
      reason = Track_Data_Missing_Reason(IData_Particles, GetVarInt("IDATA_EXPORT", "TRACK", 0));
      break;
    case Pdata_Exportola:
      reason = Track_Data_Missing_Reason(PData_Particles, GetVarInt("PDATA_EXPORT", "TRACK", 0));
      break;
    case Tdata_Exportola:
      reason = Track_Data_Missing_Reason(TData_Particles, GetVarInt("TDATA_EXPORT", "TRACK", 0));
      break;
    case Lith_Exportola:
      reason = Missing_Data_Reason({"Lithology", "lithology", "", -1, ""});
      break;
    case Strat_Exportola:
      reason = Missing_Data_Reason({"Stratigraphy", "stratigraphy", "", -1, ""});
      break;
    case Vector_Exportola:
      // No table is named here: the reason asked for concerns the boreholes themselves.
      reason = Missing_Borehole_Reason();
      break;
  }
  return reason;
}

// The EXPORT_TXT options.
TText_Export_Options read_text_export() {
  TText_Export_Options o;
  o.REPORT_NAME = GetVarFileName("EXPORT_TXT", "REPORT_NAME", "Export.txt");
  // The delimiter is stored as a character code; the default 9 is a tab.
  o.DELIMITER = static_cast<char>(GetVarInt("EXPORT_TXT", "DELIMITER", 9));
  o.INCLUDE_COLUMN_TITLES = GetVarBool("EXPORT_TXT", "INCLUDE_COLUMN_TITLES", true);
  o.EDIT_FILE = GetVarBool("EXPORT_TXT", "EDIT_FILE", false);
  return o;
}


// Commands 49 (a borehole of the project) and 52 (stations on the datasheet).
TCommandResult Deviated_Survey(TCommandContext& context, bool from_datasheet) {
  // The engine lives for this call alone. It fills its own drawings and scene, which are moved
  // into the result below, and writes the listing into a sheet that this function owns.
  Tdh_deviated_survey_object engine;
  Read_Deviated_Survey_Options(engine);
  std::unique_ptr<TReport_Sheet> listing;
  if (engine.xyz_listing) {
    listing = std::make_unique<TReport_Sheet>();
    // The engine is given the address of the sheet inside the report, so the report has to stay
    // alive until Process returns. It is handed to the result after that.
    engine.SuperGrid = &listing->Sheet();
  }
  engine.load_from_datagrid = from_datasheet;
  if (from_datasheet) {
    // The stations come from the sheet of the command's context; the engine reports an error
    // itself when there is none. No open project is needed on this path.
    engine.DataGrid = context.SuperGrid;
    engine.inclination_convention = GetVarInt("BH_INCLINATION", "CONVENTION", 0);
  } else {
    if (!dm || !dm->Connected()) {
      Zardoz_Error("No project database is open.");
      return TCommandResult::Failed();
    }
    // A name that matches no borehole leaves the current one.
    engine.BhId = dm->GetBoreholeByName(GetVarString("GENERAL", "BOREHOLE_NAME", ""));
  }
  if (!engine.Process()) return TCommandResult::Failed();
  TCommandResult result;
  // A drawing exists only if its option was on, so a null pointer means there is nothing to add.
  // The listing follows the same rule further down.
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

// Reports the error itself, so a caller just returns Failed without a message of its own. The null
// test comes first because dm may not exist yet.
bool Project_Open() {
  if (dm && dm->Connected()) return true;
  Zardoz_Error("No project database is open.");
  return false;
}

// Why the enabled boreholes hold nothing of the kind a shapefile export
// writes; empty when they do.
using Missing = std::function<std::string(const char* section)>;

// The returned function keeps the two pointers and not copies of the text, so pass string literals
// or other text that lives as long as the registered command. The section it is called with is not
// needed, since a table does not depend on the options.
Missing table_missing(const char* table, const char* what) {
  return [table, what](const char*) { return Missing_Data_Reason({table, what, "", -1, ""}); };
}

// The track number is read when the command runs and not when it is registered, so a later change
// of the option takes effect. The section must be the one whose TRACK the export itself reads.
Missing track_missing(TParticle_Type kind) {
  return [kind](const char* section) { return Track_Data_Missing_Reason(kind, GetVarInt(section, "TRACK", 0)); };
}

// The shapefile exports: the section's SHAPE_NAME (a bare name lies in the
// project folder), and where the kind has them the line flag, the value
// written for a missing interval end, and the track.
template <class Export>
void Register_Shape_Command(TOvCommandType command, const char* section, const char* default_name, Missing missing,
                            Export run) {
  // The handler outlives this call and keeps section and default_name as pointers, so both must be
  // literals. The checks run from project to file name to data, and nothing is written before all
  // three have passed.
  Register_Command(command, [section, default_name, missing, run](TCommandContext&) {
    if (!Project_Open() || !Output_File_Named(section, "SHAPE_NAME", "shapefile")) return TCommandResult::Failed();
    // A shapefile without a shape would replace one of an earlier run.
    if (const std::string reason = missing(section); !reason.empty()) {
      // Finding no data is not a failure: the reason is reported and an empty result returned,
      // which leaves a file of that name as it was.
      Report_No_Data(reason);
      return TCommandResult{};
    }
    const std::string name = GetVarFileName(section, "SHAPE_NAME", default_name);
    // The exporter's own true or false decides the outcome; the written file is not added to the
    // outputs.
    return run(section, name) ? TCommandResult{} : TCommandResult::Failed();
  });
}

bool Line_Flag(const char* section) { return GetVarBool(section, "POLYLINE", false); }
// Written where an interval end is missing; -999 applies when the section sets no NULL_VALUE.
double Null_Value(const char* section) { return GetVarFloat(section, "NULL_VALUE", -999); }
int Track(const char* section) { return GetVarInt(section, "TRACK", 0); }

void Register_Shapefile_Commands() {
  // The lambdas below capture nothing and receive section and file name as arguments, so the
  // helpers above read their options from the section given here. A new export therefore needs its
  // section named just once.
  Register_Shape_Command(strat_2_shape_command, "STRAT_2_SHAPE", "Stratigraphy.shp", table_missing("Stratigraphy", "stratigraphy"),
                         [](const char* s, const std::string& n) {
                           return Export_Strat_To_Shapefile(n, Line_Flag(s), Null_Value(s));
                         });
  Register_Shape_Command(lith_2_shape_command, "LITH_2_SHAPE", "Lithology.shp", table_missing("Lithology", "lithology"),
                         [](const char* s, const std::string& n) {
                           return Export_Lith_To_Shapefile(n, Line_Flag(s), Null_Value(s));
                         });
  Register_Shape_Command(idata_2_shape_command, "IDATA_2_SHAPE", "IData.shp", track_missing(IData_Particles), [](const char* s, const std::string& n) {
    return Export_IData_To_Shapefile(Track(s), n, Line_Flag(s), Null_Value(s));
  });
  Register_Shape_Command(tdata_2_shape_command, "TDATA_2_SHAPE", "TData.shp", track_missing(TData_Particles), [](const char* s, const std::string& n) {
    return Export_TData_To_Shapefile(Track(s), n, Line_Flag(s), Null_Value(s));
  });
  Register_Shape_Command(aq_2_shape_command, "AQ_2_SHAPE", "Aquifers.shp", table_missing("Aquifer", "aquifer data"), [](const char* s, const std::string& n) {
    // The aquifer export takes the line flag but no value for missing ends.
    return Export_Aquifers_To_Shapefile(n, Line_Flag(s));
  });
  Register_Shape_Command(well_const_2_shape_command, "WELL_CONST_2_SHAPE", "Construction.shp",
                         table_missing("WellConstruction", "well construction"),
                         [](const char* s, const std::string& n) {
                           return Export_Well_Construction_To_Shapefile(n, Line_Flag(s), Null_Value(s));
                         });
  Register_Shape_Command(pdata_2_shape_command, "PDATA_2_SHAPE", "PData.shp", track_missing(PData_Particles), [](const char* s, const std::string& n) {
    // P data takes a track but neither line flag nor missing value.
    return Export_PData_To_Shapefile(Track(s), n);
  });
  // The value for missing data is fixed at -999 here, so a NULL_VALUE in this section has no
  // effect.
  Register_Shape_Command(frac_2_shape_command, "FRAC_2_SHAPE", "Fractures.shp", table_missing("Fracture", "fracture data"),
                         [](const char*, const std::string& n) { return Export_Fractures_To_Shapefile(n, -999); });
}

// The point exports: to the text file EXPORT_TXT REPORT_NAME, or into the
// Utilities datasheet, which a script run then saves under GENERAL
// DATASHEET_OUTPUT.
TCommandResult Data_Points(TCommandContext& context, Particle_Exporter_Input kind, int destination) {
  // The steps run from cheap to costly: project, destination, presence of data, extraction, then
  // writing. The destination is settled before the extraction so that a long run does not end with
  // nowhere to put its points. A destination of 1 means the datasheet and 0 the text file.
  if (!Project_Open()) return TCommandResult::Failed();
  // Stays null for a text export, and the code below uses the sheet only when the destination is
  // 1.
  TSuperGrid* sheet = destination == 1 ? context.SuperGrid : nullptr;
  if (destination == 1) {
    if (!sheet) {
      Zardoz_Error("There is no datasheet to receive the points.");
      return TCommandResult::Failed();
    }
    // The user may keep unsaved changes of the sheet by cancelling.
    if (!sheet->Can_Continue()) return TCommandResult::Failed();
  } else if (!Output_File_Named("EXPORT_TXT", "REPORT_NAME", "text")) {
    return TCommandResult::Failed();
  }
  // A file or sheet of column titles alone is no export. Kinds without an
  // option that names what to extract are asked first, so that their
  // extraction does not refuse the empty kind in words of its own; the
  // aquifer and stratigraphy exports first check the unit they are named.
  const bool named_unit = kind == Aquifer_Exportola || kind == Strat_Exportola;
  if (!named_unit)
    if (const std::string reason = no_points_reason(kind); !reason.empty()) {
      Report_No_Data(reason);
      return TCommandResult{};
    }
  TParticles points;
  // False means that the extraction has already given its reason. Success with no points is a
  // separate case, handled next.
  if (!extract_borehole_data_points(kind, points)) return TCommandResult::Failed();
  // Aquifer and stratigraphy exports have not yet been asked whether their table holds data, so
  // that happens now. For the other kinds that question was answered above, which leaves the
  // filters as the explanation.
  if (points.Population == 0) {
    const std::string reason = named_unit ? no_points_reason(kind) : std::string();
    Report_No_Data(!reason.empty() ? reason : "no data point of the enabled boreholes passes the options' filters");
    return TCommandResult{};
  }
  // The text options are read only for a file, as before.
  const TText_Export_Options text = destination == 0 ? read_text_export() : TText_Export_Options{};
  if (!Write_Borehole_Data_Points(kind, points, destination, sheet, text)) return TCommandResult::Failed();
  if (destination == 1) {
    // The service may be unset, so it is tested before it is called; the points are in the sheet
    // either way.
    if (const auto& show = Command_Services().Show_Utilities_Datasheet) show();
    // Must follow the writing, since it is the filled sheet that is to be kept for a script run.
    Keep_Batch_Datasheet(*sheet);
  }
  return TCommandResult{};
}

void Register_Export_Commands() {
  // The numbers are the table kinds that Export_Borehole_Table_To_Text expects, so changing one
  // makes its command export a different table.
  const struct {
    TOvCommandType command;
    int kind;
  } tables[] = {{idata_2_csv_command, 1}, {itext_2_csv_command, 2}, {pdata_2_csv_command, 3},
                {ptext_2_csv_command, 4}, {tdata_2_csv_command, 5}};
  for (const auto& t : tables)
    Register_Command(t.command, [kind = t.kind](TCommandContext&) {
      if (!Project_Open() || !Output_File_Named("EXPORT_TXT", "REPORT_NAME", "text")) return TCommandResult::Failed();
      // The exporter receives the service that confirms replacing a file, so that question is left
      // to it and not asked here.
      return Export_Borehole_Table_To_Text(kind, GetVarInt("BM_EXCHANGE", "EXPORT_ALL_LOGS", 3), read_text_export(),
                                           Command_Services().Confirm_Replace_Output)
                 ? TCommandResult{}
                 : TCommandResult::Failed();
    });
  // One row registers one command. Most kinds appear twice, with 0 for the text file and 1 for the
  // datasheet, whereas grid points go to the datasheet alone. Swapping the numbers would swap what
  // two commands do without any compile error.
  const struct {
    TOvCommandType command;
    Particle_Exporter_Input kind;
    int destination;
  } points[] = {{aq_2_txt_command, Aquifer_Exportola, 0},     {aq_2_util_command, Aquifer_Exportola, 1},
                {color_2_txt_command, Color_Exportola, 0},    {color_2_util_command, Color_Exportola, 1},
                {frac_2_tv_command, Frac_Exportola, 1},       {frac_2_txt_command, Frac_Exportola, 0},
                {grid_2_datasheet_command, Grid_Exportola, 1}, {idata_2_txt_command, Idata_Exportola, 0},
                {idata_2_util_command, Idata_Exportola, 1},   {lith_2_txt_command, Lith_Exportola, 0},
                {lith_2_util_command, Lith_Exportola, 1},     {pdata_2_txt_command, Pdata_Exportola, 0},
                {pdata_2_util_command, Pdata_Exportola, 1},   {strat_2_txt_command, Strat_Exportola, 0},
                {strat_2_util_command, Strat_Exportola, 1},   {tdata_2_txt_command, Tdata_Exportola, 0},
                {tdata_2_util_command, Tdata_Exportola, 1},   {vector_2_txt_command, Vector_Exportola, 0},
                {vector_2_util_command, Vector_Exportola, 1}};
  for (const auto& p : points)
    Register_Command(p.command, [kind = p.kind, destination = p.destination](TCommandContext& context) {
      // Kind and destination were copied into the handler because the table is local to the
      // registering function and is gone by the time a command runs.
      return Data_Points(context, kind, destination);
    });
}

}  // namespace borehole_output_commands

// Has to run before any of these commands can be carried out. The two survey commands share one
// handler and differ in the flag that says whether the stations come from the datasheet.
void Register_Borehole_Output_Commands() {
  Register_Command(bore_survey_command,
                   [](TCommandContext& c) { return borehole_output_commands::Deviated_Survey(c, false); });
  Register_Command(borehole_survey_command,
                   [](TCommandContext& c) { return borehole_output_commands::Deviated_Survey(c, true); });
  borehole_output_commands::Register_Shapefile_Commands();
  borehole_output_commands::Register_Export_Commands();
  Register_Command(cell_pop_command, [](TCommandContext&) {
    if (!borehole_output_commands::Project_Open()) return TCommandResult::Failed();
    // The scan repeats this check, but its false also stands for a grid without crowded cells.
    // Asking here first keeps a refused grid from being reported as nothing to report.
    if (!Cell_Scan_Possible()) return TCommandResult::Failed();
    auto report = std::make_unique<TReport_Sheet>();
    // The sheet is filled in place, so the report can be moved into the outputs once the scan has
    // returned. When nothing is found, the report is discarded with this scope.
    if (!Scan_Overpopulated_Cells(report->Sheet())) {
      Zardoz_Information("Nothing to report (no cells contain more than one borehole).");
      return TCommandResult{};
    }
    TCommandResult result;
    result.Outputs.push_back(TCommandOutput::Report_Grid(std::move(report), "Cell Overpopulation Report"));
    return result;
  });
  Register_Command(bh_summary_command, [](TCommandContext&) {
    if (!borehole_output_commands::Project_Open()) return TCommandResult::Failed();
    // The version is left empty when the global object does not exist, and the report is still
    // made.
    const std::string version = GlobalObj ? GlobalObj->VersionStr() : std::string();
    // With a window the summary goes to a fixed name in the temporary folder and is shown at once,
    // so no output is returned. Without one it goes to Report_File_1 and is returned as a report
    // output.
    if (Program_Window_Present()) {
      // The command has no options form: the report opens in a text window
      // of its own, named after it.
      const std::string file =
          (std::filesystem::path(Get_Temp_Folder()) / "Borehole Summary Report.txt").string();
      if (!Borehole_Summary_Report(version, file)) return TCommandResult::Failed();
      Show_Text_File(file);
      return TCommandResult{};
    }
    if (!Borehole_Summary_Report(version, Report_File_1)) return TCommandResult::Failed();
    TCommandResult result;
    result.Outputs.push_back(TCommandOutput::Report("Borehole Summary Report", 1));
    return result;
  });
}
