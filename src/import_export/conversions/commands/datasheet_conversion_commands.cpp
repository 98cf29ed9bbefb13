#include "import_export/conversions/commands/datasheet_conversion_commands.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "commands/command_outputs.h"
#include "commands/command_run.h"
#include "core/command_type.h"
#include "core/file_utilities.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "datasheet/super_grid.h"
#include "import_export/conversions/datasheet_conversions.h"
#include "import_export/conversions/dxf_points.h"
#include "import_export/conversions/file_list.h"
#include "platform/text_lines.h"
#include "core/project_file_names.h"

namespace {

// The spacing of points added along segments: none unless asked for. A
// spacing of nothing or less would never end a segment.
bool read_spacing(double& spacing) {
  spacing = -1;
  if (!GetVarBool("DXF2XYZ", "EXTRA_POINTS", false)) return true;
  spacing = GetVarFloat("DXF2XYZ", "LINE_DIST", 10.0);
  if (spacing > 0) return true;
  Zardoz_Error("The spacing of points along lines (DXF2XYZ LINE_DIST) must be greater than 0.");
  return false;
}

// Command 128: the points into three columns of the sheet.
bool dxf_to_xyz(TSuperGrid& sheet) {
  // The import layer checks the file (named, there, not a folder, not
  // empty) and writes its refusal to the import log too.
  TDxfPointOptions options;
  options.Input_File = GetVarFileName("DXF2XYZ", "INPUT_FILE", "");
  options.X_Column = GetVarInt("DXF2XYZ", "X_COLUMN", 2);
  options.Y_Column = GetVarInt("DXF2XYZ", "Y_COLUMN", 3);
  options.Z_Column = GetVarInt("DXF2XYZ", "Z_COLUMN", 4);
  options.First_Row = GetVarInt("DXF2XYZ", "STARTING_ROW", 2);
  options.Decimation_Interval = GetVarInt("DXF2XYZ", "DECIMATION_INTERVAL", 1);
  if (!read_spacing(options.Spacing)) return false;
  if (options.First_Row < sheet.First_Data_Row()) options.First_Row = sheet.First_Data_Row();
  if (!Extract_DXF_Points(&sheet, options)) return false;
  sheet.Set_Modified(true);
  // A script keeps the sheet in GENERAL DATASHEET_OUTPUT.
  Keep_Batch_Datasheet(sheet);
  return true;
}

// Command 127: the points as a delimited text file.
bool dxf_to_xyz_ascii() {
  if (!Input_File_Exists("DXF2XYZ_ASCII", "INPUT_FILE", "DXF")) return false;
  if (!Output_File_Named("DXF2XYZ_ASCII", "ASCII_FILE", "text")) return false;
  TDxfPointOptions options;
  options.Text_Output = true;
  options.Input_File = GetVarFileName("DXF2XYZ_ASCII", "INPUT_FILE", "");
  options.Text_File = GetVarFileName("DXF2XYZ_ASCII", "ASCII_FILE", "");
  options.Delimiter = GetVarInt("DXF2XYZ_ASCII", "DELIMITER", 9);
  options.Decimation_Interval = GetVarInt("DXF2XYZ_ASCII", "DECIMATION_INTERVAL", 1);
  // A code that is no single printable byte or tab would break the lines.
  if (options.Delimiter != 9 && (options.Delimiter < 32 || options.Delimiter > 126)) {
    Zardoz_Error("The delimiter (DXF2XYZ_ASCII DELIMITER) must be a tab or a printable character.");
    return false;
  }
  if (!read_spacing(options.Spacing)) return false;
  return Extract_DXF_Points(nullptr, options);
}

// --- Bearings and XY pairs ---

std::int32_t decimals(const char* section, const char* key, int fallback) {
  return std::clamp(GetVarInt(section, key, fallback), 0, 18);
}

// A column a conversion reads or writes, with the option that names it.
struct TColumnOption {
  const char* key;
  std::int32_t column;
};
using TColumnOptions = std::initializer_list<TColumnOption>;

bool data_column(const TSuperGrid& sheet, std::int32_t column) { return column >= 2 && column < sheet.ColCount(); }

std::string column_words(const TSuperGrid& sheet, const char* section, const TColumnOption& option) {
  const std::string title = data_column(sheet, option.column) ? Trim_Text(sheet.Cells(option.column, 0)) : "";
  return "column " + std::to_string(option.column) + (title.empty() ? "" : " \"" + title + "\"") + " (" + section +
         " " + option.key + ")";
}

std::string not_a_data_column(const TSuperGrid& sheet, const char* section, const TColumnOption& option) {
  return column_words(sheet, section, option) + " is not a data column of the datasheet (2 to " +
         std::to_string(sheet.ColCount() - 1) + ")";
}

// The sheet's cell setter passes over a column beyond the sheet, so a
// conversion into one would count its rows as converted and write nothing.
bool outputs_usable(const TSuperGrid& sheet, const char* section, TColumnOptions outputs) {
  for (const TColumnOption& option : outputs)
    if (!data_column(sheet, option.column)) {
      Zardoz_Error(not_a_data_column(sheet, section, option) + "; the datasheet is unchanged.");
      return false;
    }
  return true;
}

// Rows holding anything in a data column: the sheet keeps empty rows at its
// end for typing, which are no rows the user expects converted.
std::int32_t rows_with_data(const TSuperGrid& sheet) {
  std::int32_t rows = 0;
  for (std::int32_t row = sheet.First_Data_Row(); row < sheet.RowCount(); ++row)
    for (std::int32_t column = 2; column < sheet.ColCount(); ++column)
      if (!Trim_Text(sheet.Cells(column, row)).empty()) {
        ++rows;
        break;
      }
  return rows;
}

// A conversion that converted no row says why, so that a wrong column
// number is not taken for a finished conversion.
bool converted_any(std::int32_t converted, const TSuperGrid& sheet, const char* section, TColumnOptions inputs) {
  if (converted > 0) return true;
  std::string reason;
  const std::int32_t rows = rows_with_data(sheet);
  for (const TColumnOption& option : inputs)
    if (reason.empty() && !data_column(sheet, option.column)) reason = not_a_data_column(sheet, section, option);
  if (reason.empty() && rows == 0) reason = "the datasheet has no rows of data";
  if (reason.empty()) {
    reason = "none of the datasheet's " + Integer_To_Grouped_Text(rows) + " rows of data can be read in " +
             std::string(inputs.size() > 1 ? "all of " : "");
    std::size_t n = 0;
    for (const TColumnOption& option : inputs) {
      if (n > 0) reason += n + 1 == inputs.size() ? " and " : ", ";
      reason += column_words(sheet, section, option);
      ++n;
    }
  }
  Zardoz_Error("Nothing was converted: " + reason + "; the datasheet is unchanged.");
  return false;
}

bool azimuth_to_quadrant(TSuperGrid& sheet) {
  const char* s = "AZIMUTH_TO_QUADRANT";
  const datasheet_conversions::TBearingOptions o{GetVarInt(s, "AZIMUTH_COLUMN", 0), GetVarInt(s, "QUADRANT_COLUMN", 0),
                                                 decimals(s, "DECIMALS", 0)};
  if (!outputs_usable(sheet, s, {{"QUADRANT_COLUMN", o.Output_Column}})) return false;
  return converted_any(datasheet_conversions::Azimuth_To_Quadrant(sheet, o), sheet, s,
                       {{"AZIMUTH_COLUMN", o.Input_Column}});
}

bool quadrant_to_azimuth(TSuperGrid& sheet) {
  const char* s = "QUADRANT_TO_AZIMUTH";
  const datasheet_conversions::TBearingOptions o{GetVarInt(s, "QUADRANT_COLUMN", 0), GetVarInt(s, "AZIMUTH_COLUMN", 0),
                                                 decimals(s, "DECIMALS", 0)};
  if (!outputs_usable(sheet, s, {{"AZIMUTH_COLUMN", o.Output_Column}})) return false;
  return converted_any(datasheet_conversions::Quadrant_To_Azimuth(sheet, o), sheet, s,
                       {{"QUADRANT_COLUMN", o.Input_Column}});
}

bool strike_to_dip_direction(TSuperGrid& sheet) {
  const char* s = "STRIKE_TO_DIP_DIRECTION";
  const std::int32_t strike = GetVarInt(s, "STRIKE_COLUMN", 0), dip_direction = GetVarInt(s, "DIP_DIRECTION_COLUMN", 0);
  if (!outputs_usable(sheet, s, {{"DIP_DIRECTION_COLUMN", dip_direction}})) return false;
  return converted_any(datasheet_conversions::Strike_To_Dip_Direction(sheet, strike, dip_direction), sheet, s,
                       {{"STRIKE_COLUMN", strike}});
}

bool polar_to_xy(TSuperGrid& sheet) {
  const char* s = "POLAR_TO_XY";
  datasheet_conversions::TPolarToXYOptions o;
  o.Origin_X_Column = GetVarInt(s, "ORIGIN_X_COLUMN", 0);
  o.Origin_Y_Column = GetVarInt(s, "ORIGIN_Y_COLUMN", 0);
  o.Bearing_Column = GetVarInt(s, "BEARING_COLUMN", 0);
  o.Distance_Column = GetVarInt(s, "DISTANCE_COLUMN", 0);
  o.Easting_Column = GetVarInt(s, "EASTING_COLUMN", 0);
  o.Northing_Column = GetVarInt(s, "NORTHING_COLUMN", 0);
  o.Column_Based_Origin = GetVarBool(s, "COLUMN_BASED_ORIGIN", false);
  o.X_Origin = GetVarFloat(s, "X_ORIGIN", 0);
  o.Y_Origin = GetVarFloat(s, "Y_ORIGIN", 0);
  o.Decimals = decimals(s, "DECIMALS", 0);
  if (!outputs_usable(sheet, s, {{"EASTING_COLUMN", o.Easting_Column}, {"NORTHING_COLUMN", o.Northing_Column}}))
    return false;
  const std::int32_t converted = datasheet_conversions::Polar_To_XY(sheet, o);
  if (o.Column_Based_Origin)
    return converted_any(converted, sheet, s,
                         {{"ORIGIN_X_COLUMN", o.Origin_X_Column}, {"ORIGIN_Y_COLUMN", o.Origin_Y_Column},
                          {"BEARING_COLUMN", o.Bearing_Column}, {"DISTANCE_COLUMN", o.Distance_Column}});
  return converted_any(converted, sheet, s,
                       {{"BEARING_COLUMN", o.Bearing_Column}, {"DISTANCE_COLUMN", o.Distance_Column}});
}

bool xy_to_polar(TSuperGrid& sheet) {
  const char* s = "XY_2_POLAR";
  datasheet_conversions::TXYToPolarOptions o;
  o.X_Column = GetVarInt(s, "X_COLUMN", 0);
  o.Y_Column = GetVarInt(s, "Y_COLUMN", 0);
  o.Bearing_Column = GetVarInt(s, "BEARING_COLUMN", 0);
  o.Distance_Column = GetVarInt(s, "DISTANCE_COLUMN", 0);
  o.X_Origin = GetVarFloat(s, "X_ORIGIN", 0);
  o.Y_Origin = GetVarFloat(s, "Y_ORIGIN", 0);
  o.Decimals = decimals(s, "DECIMALS", 0);
  if (!outputs_usable(sheet, s, {{"BEARING_COLUMN", o.Bearing_Column}, {"DISTANCE_COLUMN", o.Distance_Column}}))
    return false;
  return converted_any(datasheet_conversions::XY_To_Polar(sheet, o), sheet, s,
                       {{"X_COLUMN", o.X_Column}, {"Y_COLUMN", o.Y_Column}});
}

bool xyz_to_polar(TSuperGrid& sheet) {
  const char* s = "XYZ_TO_POLAR";
  datasheet_conversions::TXYZToPolarOptions o;
  o.X_Column = GetVarInt(s, "X_COLUMN", 0);
  o.Y_Column = GetVarInt(s, "Y_COLUMN", 0);
  o.Z_Column = GetVarInt(s, "Z_COLUMN", 0);
  o.Distance_Column = GetVarInt(s, "DISTANCE_COLUMN", 0);
  o.Bearing_Column = GetVarInt(s, "BEARING_COLUMN", 0);
  o.Inclination_Column = GetVarInt(s, "INCLINATION_COLUMN", 0);
  o.Distance_Decimals = decimals(s, "DISTANCE_DECIMALS", 0);
  o.Bearing_Decimals = decimals(s, "BEARING_DECIMALS", 0);
  o.Inclination_Decimals = decimals(s, "INCLINATION_DECIMALS", 0);
  if (!outputs_usable(sheet, s,
                      {{"DISTANCE_COLUMN", o.Distance_Column},
                       {"BEARING_COLUMN", o.Bearing_Column},
                       {"INCLINATION_COLUMN", o.Inclination_Column}}))
    return false;
  return converted_any(datasheet_conversions::XYZ_To_Polar(sheet, o), sheet, s,
                       {{"X_COLUMN", o.X_Column}, {"Y_COLUMN", o.Y_Column}, {"Z_COLUMN", o.Z_Column}});
}

// Rescale, rotate and shift share their columns; A and B are the section's
// two numbers.
datasheet_conversions::TXYTransformOptions xy_transform(const char* s, const char* a, const char* b) {
  datasheet_conversions::TXYTransformOptions o;
  o.X_Input = GetVarInt(s, "X_INPUT", 0);
  o.Y_Input = GetVarInt(s, "Y_INPUT", 0);
  o.X_Output = GetVarInt(s, "X_OUTPUT", 0);
  o.Y_Output = GetVarInt(s, "Y_OUTPUT", 0);
  o.A = GetVarFloat(s, a, 0);
  if (b) o.B = GetVarFloat(s, b, 0);
  o.Decimals = decimals(s, "DECIMALS", 0);
  return o;
}

using TXYTransform = std::int32_t (*)(TSuperGrid&, const datasheet_conversions::TXYTransformOptions&);

bool run_xy_transform(TSuperGrid& sheet, const char* s, const datasheet_conversions::TXYTransformOptions& o,
                      TXYTransform transform) {
  if (!outputs_usable(sheet, s, {{"X_OUTPUT", o.X_Output}, {"Y_OUTPUT", o.Y_Output}})) return false;
  return converted_any(transform(sheet, o), sheet, s, {{"X_INPUT", o.X_Input}, {"Y_INPUT", o.Y_Input}});
}

bool rescale_xy(TSuperGrid& sheet) {
  return run_xy_transform(sheet, "RESCALE_XY", xy_transform("RESCALE_XY", "X_SCALER", "Y_SCALER"),
                          &datasheet_conversions::Rescale_XY);
}

bool rotate_xy(TSuperGrid& sheet) {
  auto o = xy_transform("ROTATE_XY", "ANGLE", nullptr);
  o.X_Origin = GetVarFloat("ROTATE_XY", "X_ORIGIN", 0);
  o.Y_Origin = GetVarFloat("ROTATE_XY", "Y_ORIGIN", 0);
  return run_xy_transform(sheet, "ROTATE_XY", o, &datasheet_conversions::Rotate_XY);
}

bool shift_xy(TSuperGrid& sheet) {
  return run_xy_transform(sheet, "SHIFT_XY", xy_transform("SHIFT_XY", "X_OFFSET", "Y_OFFSET"),
                          &datasheet_conversions::Shift_XY);
}

// --- Planes and dates ---

bool rotate_planes(TSuperGrid& sheet) {
  const char* s = "ROTATE_PLANES";
  datasheet_conversions::TRotatePlanesOptions o;
  o.Input_Direction_Column = GetVarInt(s, "INPUT_DIRECTION_COLUMN", 0);
  o.Input_Dip_Column = GetVarInt(s, "INPUT_DIP_COLUMN", 0);
  o.Output_Direction_Column = GetVarInt(s, "OUTPUT_DIRECTION_COLUMN", 0);
  o.Output_Dip_Column = GetVarInt(s, "OUTPUT_DIP_COLUMN", 0);
  o.Right_Handed_Input = GetVarBool(s, "RIGHT_HANDED_INPUT", false);
  o.Right_Handed_Output = GetVarBool(s, "RIGHT_HANDED_OUTPUT", false);
  o.Axis_Bearing = GetVarFloat(s, "AXIS_BEARING", 0);
  o.Axis_Plunge = GetVarFloat(s, "AXIS_PLUNGE", 0);
  o.Rotation_Amount = GetVarFloat(s, "ROTATION_AMOUNT", 0);
  if (!outputs_usable(sheet, s,
                      {{"OUTPUT_DIRECTION_COLUMN", o.Output_Direction_Column}, {"OUTPUT_DIP_COLUMN", o.Output_Dip_Column}}))
    return false;
  return converted_any(datasheet_conversions::Rotate_Planes(sheet, o), sheet, s,
                       {{"INPUT_DIRECTION_COLUMN", o.Input_Direction_Column}, {"INPUT_DIP_COLUMN", o.Input_Dip_Column}});
}

bool beta_pairs(TSuperGrid& sheet) {
  const char* s = "BETA_PAIRS";
  datasheet_conversions::TBetaPairOptions o;
  o.Right_Hand_Rule = GetVarBool(s, "RIGHT_HAND_RULE", false);
  o.Direction_1_Column = GetVarInt(s, "DIR_1_COLUMN", 0);
  o.Dip_1_Column = GetVarInt(s, "DIP_1_COLUMN", 0);
  o.Direction_2_Column = GetVarInt(s, "DIR_2_COLUMN", 0);
  o.Dip_2_Column = GetVarInt(s, "DIP_2_COLUMN", 0);
  o.Bearing_Column = GetVarInt(s, "BEARING_COLUMN", 0);
  o.Plunge_Column = GetVarInt(s, "PLUNGE_COLUMN", 0);
  o.Angle_Column = GetVarInt(s, "ANGLE_COLUMN", 0);
  if (!outputs_usable(sheet, s,
                      {{"BEARING_COLUMN", o.Bearing_Column},
                       {"PLUNGE_COLUMN", o.Plunge_Column},
                       {"ANGLE_COLUMN", o.Angle_Column}}))
    return false;
  return converted_any(datasheet_conversions::Beta_Pairs(sheet, o), sheet, s,
                       {{"DIR_1_COLUMN", o.Direction_1_Column},
                        {"DIP_1_COLUMN", o.Dip_1_Column},
                        {"DIR_2_COLUMN", o.Direction_2_Column},
                        {"DIP_2_COLUMN", o.Dip_2_Column}});
}

// The one conversion that writes a file of its own: the sheet is left as it
// is.
bool beta_intersections(const TSuperGrid& sheet) {
  const char* s = "BETA_INTERSECTIONS";
  if (!Output_File_Named(s, "OUTPUT_FILE", "text")) return false;
  datasheet_conversions::TBetaIntersectionOptions o;
  o.Direction_Column = GetVarInt(s, "DIR_COLUMN", 0);
  o.Dip_Column = GetVarInt(s, "DIP_COLUMN", 0);
  o.Right_Hand_Rule = GetVarBool(s, "RIGHT_HAND_RULE", false);
  o.Output_File = GetVarFileName(s, "OUTPUT_FILE", "");
  const bool view = GetVarBool(s, "VIEW_OUTPUT", false);
  if (!datasheet_conversions::Beta_Intersections(sheet, o)) return false;
  if (view && !(DNA && DNA->Batch_Mode())) Shell_Open(o.Output_File);
  return true;
}

bool stardate(TSuperGrid& sheet) {
  const char* s = "STARDATE";
  datasheet_conversions::TStardateOptions o;
  o.Input_Column = GetVarInt(s, "INPUT_COLUMN", 0);
  o.Output_Column = GetVarInt(s, "OUTPUT_COLUMN", 0);
  o.Input_Format = GetVarInt(s, "INPUT_FORMAT", 1);
  o.Previous_Century = GetVarBool(s, "PREVIOUS_CENTURY", false);
  o.Decimals = decimals(s, "DECIMALS", 0);
  const bool converted = datasheet_conversions::Dates_To_Stardates(sheet, o);
  // The rows before an unreadable date are converted: the sheet has changed
  // either way.
  sheet.Set_Modified(true);
  Keep_Batch_Datasheet(sheet);
  return converted;
}

// The conversions of the sheet's own columns, by command.
using TSheetConversion = bool (*)(TSuperGrid&);
struct TSheetConversionRow {
  TOvCommandType command;
  TSheetConversion run;
};
constexpr TSheetConversionRow sheet_conversions[] = {
    {azimuth_to_quadrant_command, &azimuth_to_quadrant}, {quadrant_to_azimuth_command, &quadrant_to_azimuth},
    {strike_to_dip_direction_command, &strike_to_dip_direction}, {polar_to_xy_command, &polar_to_xy},
    {xy_to_polar_command, &xy_to_polar}, {xyz_to_polar_command, &xyz_to_polar}, {rescale_xy_command, &rescale_xy},
    {rotate_xy_command, &rotate_xy}, {shift_xy_command, &shift_xy}, {rotate_planes_command, &rotate_planes},
    {beta_pairs_command, &beta_pairs}};

TSheetConversion sheet_conversion(int command) {
  for (const TSheetConversionRow& row : sheet_conversions)
    if (row.command == command) return row.run;
  return nullptr;
}

// Command 93: the project's files of a kind as a new sheet.
TCommandResult create_file_list(TCommandContext& context) {
  if (!context.SuperGrid) {
    Zardoz_Error("There is no datasheet to list the files in.");
    return TCommandResult::Failed();
  }
  const char* s = "CREATE_FILE_LIST";
  const std::int32_t column = GetVarInt(s, "FILE_NAME_COLUMN", 2);
  const std::string extensions = File_List_Extensions(GetVarInt(s, "FILE_TYPE", 0), GetVarString(s, "TARGET", ""));
  if (column < 1) {
    Zardoz_Error("The column of the file names (CREATE_FILE_LIST FILE_NAME_COLUMN) must be 1 or more.");
    return TCommandResult::Failed();
  }
  TSuperGrid& sheet = *context.SuperGrid;
  Save_File_List_To_Datasheet(sheet, List_Folder_Files(Current_Project_Folder(), extensions), column, "File");
  Keep_Batch_Datasheet(sheet);
  return TCommandResult{};
}

}  // namespace

bool Run_Datasheet_Conversion(int command, TSuperGrid& sheet) {
  switch (command) {
    case dxf_xyz_2_tv_command: return dxf_to_xyz(sheet);
    case dxf_xyz_2_ascii_command: return dxf_to_xyz_ascii();
    case beta_intersections_command: return beta_intersections(sheet);
    case stardate_command: return stardate(sheet);
    default: break;
  }
  if (const TSheetConversion run = sheet_conversion(command)) {
    // A conversion that converted nothing has said why and leaves the sheet
    // as it was, unmodified: a later question to save it would be about
    // nothing.
    if (!run(sheet)) return false;
    sheet.Set_Modified(true);
    // A script keeps the sheet in GENERAL DATASHEET_OUTPUT.
    Keep_Batch_Datasheet(sheet);
  }
  return true;
}

void Register_Datasheet_Conversion_Commands() {
  Register_Command(dxf_xyz_2_ascii_command, [](TCommandContext&) {
    return dxf_to_xyz_ascii() ? TCommandResult{} : TCommandResult::Failed();
  });
  Register_Command(create_file_list_command, &create_file_list);
  std::vector<TOvCommandType> sheet_commands = {beta_intersections_command, stardate_command};
  for (const TSheetConversionRow& row : sheet_conversions) sheet_commands.push_back(row.command);
  for (const TOvCommandType command : sheet_commands)
    Register_Command(command, [](TCommandContext& context) {
      if (!context.SuperGrid) {
        Zardoz_Error("There is no datasheet to convert.");
        return TCommandResult::Failed();
      }
      return Run_Datasheet_Conversion(context.Command, *context.SuperGrid) ? TCommandResult{}
                                                                            : TCommandResult::Failed();
    });
}
