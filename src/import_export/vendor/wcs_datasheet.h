#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "datasheet/data_gator.h"

class TSuperGrid;
class TRefusalList;

// One well of a Tobin WCS file as the datasheet import decodes it. A date
// that does not read keeps its flag false and leaves its cell empty.
struct TTobinWcsWell {
  std::string api, operatr, well_name, status, state, county, generation, lease, well_number, field, area,
      location_type, data_source, metadata, grid, elevation_type;
  double completion = 0, last_update = 0;  // day numbers
  bool completion_ok = false, last_update_ok = false;
  double total_depth = 0, easting = 0, northing = 0, latitude = 0, longitude = 0, elevation = 0;
  bool elevation_ok = false;
};

// The datasheet's decoding of a Tobin WCS well record (a line of type 2 or
// 3), each fixed field cut by its character positions; the file is read by
// the borehole import's reader (vendor_readers.h), so that both imports
// refuse the same files.
class TTobinWcs {
 public:
  // A number field that is neither blank nor a number, and a date that is
  // given but no date, go to refusals, when given, with the line number
  // and its column.
  static TTobinWcsWell Decode(const std::string& line, TRefusalList* refusals = nullptr, long long number = 0);
};

// The 22 well attributes a run may write, in the order of the options.
enum TTobinSheetOutput : std::int32_t {
  tsoApiNumber,
  tsoCompletionDate,
  tsoCounty,
  tsoDataSource,
  tsoEasting,
  tsoElevation,
  tsoField,
  tsoGeneration,
  tsoLastUpdate,
  tsoLatitude,
  tsoLease,
  tsoLocationType,
  tsoLongitude,
  tsoMetadata,
  tsoNorthing,
  tsoOperator,
  tsoState,
  tsoStatus,
  tsoSymbol,
  tsoTotalDepth,
  tsoWellName,
  tsoWellNumber,
};
inline constexpr std::size_t Tobin_Sheet_Output_Count = tsoWellNumber + 1;

// Each attribute's switch and column keys (section TOBIN2GU) and its title.
struct TTobinSheetOutputKeys {
  const char* Switch;
  const char* Column_Key;
  const char* Title;
};
extern const std::array<TTobinSheetOutputKeys, Tobin_Sheet_Output_Count> Tobin_Sheet_Outputs;

struct TTobinSheetOptions {
  std::string Input_File;
  std::array<bool, Tobin_Sheet_Output_Count> On{};
  std::array<std::int32_t, Tobin_Sheet_Output_Count> Column{};
};

// The WCS import into a fresh datasheet on the import layer: one row per
// well with the attributes switched on, each in its column; the user's
// sheet is replaced only when the whole file read.
class TGU_Tobin2GU : public TDataGator {
 public:
  TGU_Tobin2GU(TSuperGrid& datasheet, TTobinSheetOptions options);
  bool Process() override;

 private:
  TTobinSheetOptions m_options;
  void write_row(TSuperGrid& sheet, const TTobinWcsWell& well, std::int32_t row);
};
