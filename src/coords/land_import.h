#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "coords/land_grid_table.h"
#include "core/message_boxes.h"
#include "core/polygon_list.h"

// Fills the LandGrid table with survey sections from commercial land-grid
// files or from the land-grid files themselves.
enum TLandImportType : std::uint8_t { litIHS, litTMC, litTobin_GII, litTobin_TDRBM, litWhiteStar, litVantorel };

// The format the LandGrid table editor chose before running the import command.
extern TLandImportType Land_Import_Format;

class TLandImport {
 public:
  explicit TLandImport(ILandGridTable& table);

  std::int32_t section = 0;
  double range = 0, township = 0;  // tenths form
  std::int32_t UTM_datum = 0;      // datum of the acreage
  std::int32_t meridian = 0;
  double min_range = 0, max_range = 0, min_township = 0, max_township = 0;
  std::string input_file_name;
  bool filter = false;
  // The land-grid files the land-grid import scans, as its command chose
  // them; none: the user cancelled, and nothing is scanned.
  std::optional<std::string> landgrid_folder;
  // Asks at a field that cannot be read whether to abort (Yes ends the
  // import, keeping what it stored). The command hands in the window's
  // question; without it nobody can answer while the file is read, so the
  // question is reported with its default No and the import goes on.
  std::function<TMessageAnswer(const TMessageRequest& question)> abort_at_bad_field;

  // With newfile the table is emptied first; then the reader of the format.
  void import_section_data(TLandImportType input_format, bool newfile);

  bool In_Filter() const;
  // Inserts the section of the point list (nothing for an empty list) and empties the list.
  void Store_Section(TxyList& L);
  // Acres of the quadrilateral, each corner in UTM metres of its own zone.
  double Corner_Acreage(const xy_type& SW, const xy_type& NW, const xy_type& NE, const xy_type& SE) const;

  void Read_Marker_File(bool negate);
  void Read_TDRBM();
  void Read_GII();
  void Import_From_Plattora();

 private:
  ILandGridTable& LandGrid;
};

// A true number of townships or ranges (12.5) in the tenths form (12.2).
double To_Tenths_Form(double value);

// The import commands' engine: orders the range and township window (the
// command reads it from SPOT MERIDIAN, MIN_RANGE, MAX_RANGE, MIN_TOWNSHIP,
// MAX_TOWNSHIP, the file and switches from LAND_IMPORT SOURCE_FILE, FILTER
// and NEWFILE) and imports into the system database's LandGrid table.
// landgrid_folder: the land-grid files a land-grid import scans (none: it
// was cancelled); abort_at_bad_field: as TLandImport's.
void Import_Land_Grid_Section(
    const std::string& file_name, bool filter, std::int32_t meridian, double min_range, double max_range,
    double min_township, double max_township, bool newfile,
    const std::optional<std::string>& landgrid_folder = std::nullopt,
    const std::function<TMessageAnswer(const TMessageRequest& question)>& abort_at_bad_field = {});
