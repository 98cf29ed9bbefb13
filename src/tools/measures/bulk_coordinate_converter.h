#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "coords/coordinate_converter.h"
#include "coords/units.h"
#include "datasheet/data_gator.h"

// The coordinate kinds of the bulk converter, by the index its options
// store: 0 decimal degrees, 1 degrees and decimal minutes in one text, 2 the
// same in four columns, 3 degrees, minutes and seconds in one text, 4 the
// same in six columns, 5 and 6 local feet and metres, 7 land survey, 8 and 9
// State Plane feet and metres, 10 and 11 UTM feet and metres.
inline constexpr int Bulk_Coordinate_Kinds = 12;
// The unit of a kind index; Units_Undefined outside 0 to 11.
TOV_Units Bulk_Kind_Unit(std::int32_t kind);
// How many columns a kind reads or writes (2, 4, 5 or 6).
int Bulk_Kind_Columns(std::int32_t kind);

// One side of the conversion, as command 91 reads section BULKCONVERTER
// (INPUT_... or OUTPUT_...).
struct TBulkConverterSide {
  std::int32_t Type = 0;
  double LCS_Origin_Lon = 0, LCS_Origin_Lat = 0;
  std::int32_t SPC_Zone = 0;
  // A datum-catalogue index.
  std::int32_t UTM_Datum = 0;
  std::int32_t UTM_Zone = 0;
  // Datasheet columns, first to sixth as the kind uses them.
  std::array<std::int32_t, 6> Columns{};
};

struct TBulkConverterOptions {
  TBulkConverterSide Input, Output;
};

// Converts the coordinates of every switched-on row from the input kind to
// the output kind with the program's coordinate converter, writing them
// into the output columns of the same row. A row that does not convert is
// left as it was (the rows that did not are counted in one warning at the
// end). Afterwards the sheet's coordinate system is the output one.
class TGU_CoordCon : public TDataGator {
 public:
  TGU_CoordCon(TSuperGrid& datasheet, const TBulkConverterOptions& options);
  bool Process() override;
  void Process_Row() override;

  std::int32_t Failed_Rows = 0;

 private:
  TBulkConverterOptions m_options;
  TOV_Units m_in = Units_Undefined, m_out = Units_Undefined;
  TUnitz m_in_dat, m_out_dat;
  std::string m_first_failure;
  // The input variables; which are declared depends on the input kind.
  TGatorReal input_x, input_y;
  TGatorInteger input_lon_deg, input_lat_deg, input_lon_min_whole, input_lat_min_whole;
  TGatorReal input_lon_min, input_lat_min, input_lon_sec, input_lat_sec;
  TGatorString input_lon_string, input_lat_string;
  TGatorInteger input_pls_meridian, input_pls_section;
  TGatorReal input_pls_range, input_pls_township;
  TGatorString input_pls_description;
  bool Declare_Inputs();
  void Define_Outputs();
  void Write_Outputs();
};
