#include "import_export/vendor/wcs_datasheet.h"

#include <cmath>
#include <filesystem>
#include <utility>

#include "core/date_time.h"
#include "core/format_settings.h"
#include "core/loop_progress.h"
#include "core/ranges.h"
#include "core/text_conversions.h"
#include "core/text_file_reader.h"
#include "core/zardoz.h"
#include "datasheet/column_types.h"
#include "datasheet/super_grid.h"
#include "graphics_tables/system_database.h"
#include "import_export/vendor/ihs_save.h"
#include "import_export/vendor/vendor_import_ctrl.h"
#include "import_export/vendor/vendor_readers.h"
#include "import_export/vendor/vendor_rows.h"
#include "import_export/vendor/wcs.h"
#include "import_export/import_layer/datasheet_target.h"
#include "import_export/readers/read_refusal.h"
#include "import_export/readers/refusal_report.h"
#include "platform/text_lines.h"

const std::array<TTobinSheetOutputKeys, Tobin_Sheet_Output_Count> Tobin_Sheet_Outputs = {{
    {"API_NUMBER", "API_NUMBER_COLUMN", "API#"},
    {"COMPLETION_DATE", "COMPLETION_DATE_COLUMN", "Completed"},
    {"COUNTY", "COUNTY_COLUMN", "County"},
    {"DATA_SOURCE", "DATA_SOURCE_COLUMN", "Source"},
    {"EASTING", "EASTING_COLUMN", "Easting"},
    {"ELEVATION", "ELEVATION_COLUMN", "Elevation"},
    {"FIELD", "FIELD_COLUMN", "Field"},
    {"GENERATION", "GENERATION_COLUMN", "Generation"},
    {"LAST_UPDATE", "LAST_UPDATE_COLUMN", "Last Update"},
    {"LATITUDE", "LATITUDE_COLUMN", "Latitude"},
    {"LEASE", "LEASE_COLUMN", "Lease"},
    {"LOCATION_TYPE", "LOCATION_TYPE_COLUMN", "Loc.Type"},
    {"LONGITUDE", "LONGITUDE_COLUMN", "Longitude"},
    {"METADATA", "METADATA_COLUMN", "Metadata"},
    {"NORTHING", "NORTHING_COLUMN", "Northing"},
    {"OPERATOR", "OPERATOR_COLUMN", "Operator"},
    {"STATE", "STATE_COLUMN", "State"},
    {"STATUS", "STATUS_COLUMN", "Status"},
    {"SYMBOL", "SYMBOL_COLUMN", "Symbol"},
    {"TOTAL_DEPTH", "TOTAL_DEPTH_COLUMN", "TD"},
    {"WELL_NAME", "WELL_NAME_COLUMN", "Well Name"},
    {"WELL_NUMBER", "WELL_NUMBER_COLUMN", "Well Number"},
}};

namespace {

// Characters start..stop (1-based, inclusive) of the line, trimmed; what
// there is of them when the line is shorter.
std::string wcs_field(const std::string& line, std::size_t start, std::size_t stop) {
  if (line.size() < start) return {};
  return Trim_Text(line.substr(start - 1, stop - start + 1));
}

int wcs_integer(const std::string& text, int fallback) {
  int value = fallback;
  return Try_Val_Integer(text, value) ? value : fallback;
}

// A number field: blank is no value; a text that is no number is refused
// (when a list is given) and is no value either.
double wcs_number(const std::string& text, TRefusalList* refusals = nullptr, long long line = 0, long long column = 0,
                  const char* name = "") {
  double value = 0;
  if (Read_File_Number(text, value)) return value;
  if (refusals && !Trim_Text(text).empty()) refusals->Add(line, column, name, Trim_Text(text), "is not a number");
  return No_Data_Value;
}

// A YYMMDD field in the given century; false when it is no date.
bool wcs_date(const std::string& text, int century, double& date) {
  if (text.size() != 6) return false;
  int yy = 0, mm = 0, dd = 0;
  if (!Try_Val_Integer(text.substr(0, 2), yy) || !Try_Val_Integer(text.substr(2, 2), mm) ||
      !Try_Val_Integer(text.substr(4, 2), dd))
    return false;
  return Try_Encode_Date(century + yy, mm, dd, date);
}

// A date given is a date: one that does not read is refused, never left
// blank as if the file had none.
void refuse_date(TRefusalList* refusals, long long line, long long column, const char* name, const std::string& text,
                 bool read) {
  if (refusals && !read && !text.empty()) refusals->Add(line, column, name, text, "is not a date (yymmdd)");
}

// The line of a well record as the vendor reader read it, each cell at its
// column: what the datasheet decodes by its own positions.
std::string record_line(const TCustomIhsRecord& record) {
  std::string line = record.RecordType;
  for (const TCustomIhsRecord::TCell& cell : record.Cells) {
    if (cell.Column < 1 || cell.Text.empty()) continue;
    const std::size_t at = static_cast<std::size_t>(cell.Column - 1);
    if (line.size() < at + cell.Text.size()) line.resize(at + cell.Text.size(), ' ');
    line.replace(at, cell.Text.size(), cell.Text);
  }
  return line;
}

std::string wcs_generation(const std::string& text) {
  int code = -1;
  if (Try_Val_Integer(text, code)) {
    if (code == 0) return "Original Well";
    if (code == 1) return "1st Sidetrack";
    if (code == 2) return "2nd Sidetrack";
  }
  return text;
}

std::string wcs_location_type(const std::string& code) {
  if (code.empty()) return "Texas Survey";
  if (code == "B") return "Block Survey";
  if (code == "C") return "Carter TSP";
  if (code == "J") return "Jeffersonian (Outside Gulf Coast)";
  if (code == "T") return "Jeffersonian (Gulf Coast)";
  return code;
}

// The datasheet import has always spelt the two 25-foot codes as "25FT";
// the borehole import writes "25 ft". Both read the one code table.
std::string wcs_metadata(const std::string& code) {
  if (code == "I") return "Location within 25FT of another well";
  if (code == "K") return "Outside polygon within 25FT of another well";
  return Wcs_Meta_Data(code);
}

std::string real_cell(double value, int decimals) { return Is_No_Data(value) ? std::string() : Real_To_Text(decimals, value); }

}  // namespace

TTobinWcsWell TTobinWcs::Decode(const std::string& line, TRefusalList* refusals, long long number) {
  TTobinWcsWell w;
  w.state = State_Name_From_Code(wcs_integer(wcs_field(line, 2, 3), 0));
  w.county = wcs_field(line, 4, 6);
  w.api = wcs_field(line, 7, 11);
  w.generation = wcs_generation(wcs_field(line, 12, 13));
  const int century = wcs_field(line, 14, 14) == "A" ? 1900 : 2000;
  w.operatr = wcs_field(line, 15, 44);
  w.lease = wcs_field(line, 45, 74);
  w.well_number = wcs_field(line, 75, 80);
  w.well_name = w.lease + " " + w.well_number;
  w.field = wcs_field(line, 81, 110);
  const std::string update = wcs_field(line, 111, 116);
  const int update_century = update.size() == 6 && wcs_integer(update.substr(0, 2), 0) > 84 ? 1900 : 2000;
  w.last_update_ok = wcs_date(update, update_century, w.last_update);
  refuse_date(refusals, number, 111, "Last Update", update, w.last_update_ok);
  w.area = wcs_field(line, 117, 119);
  w.location_type = wcs_location_type(wcs_field(line, 120, 120));
  const std::string completion = wcs_field(line, 140, 145);
  w.completion_ok = wcs_date(completion, century, w.completion);
  refuse_date(refusals, number, 140, "Completion Date", completion, w.completion_ok);
  w.total_depth = wcs_number(wcs_field(line, 146, 150), refusals, number, 146, "Total Depth");
  w.status = wcs_field(line, 151, 153);
  const std::string source = wcs_field(line, 154, 154);
  w.data_source = Wcs_Data_Source(source.empty() ? "0" : source);
  w.metadata = wcs_metadata(wcs_field(line, 155, 155));
  w.grid = wcs_field(line, 156, 163);
  w.easting = wcs_number(wcs_field(line, 166, 175), refusals, number, 166, "Easting");
  w.northing = wcs_number(wcs_field(line, 176, 185), refusals, number, 176, "Northing");
  const double latitude = wcs_number(wcs_field(line, 186, 192), refusals, number, 186, "Latitude");
  w.latitude = Is_No_Data(latitude) ? latitude : latitude / 100000;
  const double longitude = wcs_number(wcs_field(line, 193, 200), refusals, number, 193, "Longitude");
  // Longitudes are degrees west without a sign; one written negative is west already.
  w.longitude = Is_No_Data(longitude) ? longitude : -std::fabs(longitude / 100000);
  w.elevation_type = wcs_field(line, 201, 201) == "G" ? "Ground Only" : "n/a";
  const std::string elevation = wcs_field(line, 202, 206);
  w.elevation_ok = elevation != "99999";
  w.elevation = w.elevation_ok ? wcs_number(elevation, refusals, number, 202, "Elevation") : No_Data_Value;
  return w;
}

TGU_Tobin2GU::TGU_Tobin2GU(TSuperGrid& datasheet, TTobinSheetOptions options)
    : TDataGator(tobin_wcs_2_tv_command, false, datasheet), m_options(std::move(options)) {}

namespace {

// The wells of the file through the borehole import's reader: a file it
// refuses (of another kind, cut short inside its last record, a value its
// field cannot take) is refused here too (EImportFault).
std::vector<TTobinWcsWell> read_wells(const std::string& file) {
  std::vector<TTobinWcsWell> wells;
  TVendorReadSetup setup;
  setup.File = file;
  const std::unique_ptr<TVendorReader> reader = Make_Vendor_Reader(vltTobin, std::move(setup));
  TRefusalList& refusals = reader->Refusals;
  for (TVendorWell read; reader->Next_Well(read); read = TVendorWell()) {
    Zardoz_Step(reader->Done(), 1);
    if (read.Records.empty()) continue;
    const TCustomIhsRecord& record = *read.Records.front();
    if (!record.Problem.empty()) refusals.Add(record.Line, 0, {}, {}, "is refused: " + record.Problem);
    wells.push_back(TTobinWcs::Decode(record_line(record), &refusals, record.Line));
  }
  reader->Finish();
  refusals.Refuse_If_Any();
  if (wells.empty()) Refuse_File(file, "the file holds no well records (types 2 and 3)");
  return wells;
}

}  // namespace

// The wells fill a fresh sheet on the import layer, through the borehole
// import's row of the format table: a file that does not read whole leaves
// the user's sheet as it was.
bool TGU_Tobin2GU::Process() {
  return Import_Into_Tool_Sheet(*this, Vendor_Import_Format(vltTobin), m_options.Input_File, [&](TSuperGrid& sheet) {
    const std::vector<TTobinWcsWell> wells = read_wells(m_options.Input_File);
    for (std::size_t k = 0; k < Tobin_Sheet_Output_Count; ++k) {
      if (!m_options.On[k] || m_options.Column[k] < 2) continue;
      if (k == tsoSymbol)
        sheet.Define_Column(m_options.Column[k], "Symbol", ctSymbol, Units_Undefined);
      else
        sheet.Define_Column(m_options.Column[k], Tobin_Sheet_Outputs[k].Title);
    }
    std::int32_t row = sheet.First_Data_Row();
    for (const TTobinWcsWell& well : wells) write_row(sheet, well, row++);
    return static_cast<std::int32_t>(wells.size());
  });
}

void TGU_Tobin2GU::write_row(TSuperGrid& sheet, const TTobinWcsWell& w, std::int32_t row) {
  const TFormatSettings& local = Local_Format_Settings();
  for (std::size_t k = 0; k < Tobin_Sheet_Output_Count; ++k) {
    if (!m_options.On[k] || m_options.Column[k] < 2) continue;
    std::string cell;
    switch (static_cast<TTobinSheetOutput>(k)) {
      case tsoApiNumber: cell = w.api; break;
      case tsoCompletionDate: cell = w.completion_ok ? Date_To_Short_Text(w.completion, local) : std::string(); break;
      case tsoCounty: cell = w.county; break;
      case tsoDataSource: cell = w.data_source; break;
      case tsoEasting: cell = real_cell(w.easting, 1); break;
      case tsoElevation: cell = w.elevation_ok ? real_cell(w.elevation, 1) : "n/a"; break;
      case tsoField: cell = w.field; break;
      case tsoGeneration: cell = w.generation; break;
      case tsoLastUpdate: cell = w.last_update_ok ? Date_To_Short_Text(w.last_update, local) : std::string(); break;
      case tsoLatitude: cell = real_cell(w.latitude, 6); break;
      case tsoLease: cell = w.lease; break;
      case tsoLocationType: cell = w.location_type; break;
      case tsoLongitude: cell = real_cell(w.longitude, 6); break;
      case tsoMetadata: cell = w.metadata; break;
      case tsoNorthing: cell = real_cell(w.northing, 0); break;
      case tsoOperator: cell = w.operatr; break;
      case tsoState: cell = w.state; break;
      case tsoStatus: cell = w.status; break;
      case tsoSymbol: {
        // An unknown status, or no system database, is symbol 14 in black.
        symbol_rec symbol{14, 0};
        std::string description;
        if (dmSys) symbol = dmSys->WellStatusToSymbol(w.status, description, false);
        cell = std::to_string(symbol.Number) + "/" + std::to_string(static_cast<long long>(symbol.Color));
        break;
      }
      case tsoTotalDepth: cell = real_cell(w.total_depth, 0); break;
      case tsoWellName: cell = w.well_name; break;
      case tsoWellNumber: cell = w.well_number; break;
    }
    sheet.Add(m_options.Column[k], row, cell);
  }
}
