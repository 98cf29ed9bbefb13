#pragma once

#include <functional>
#include <string>
#include <vector>

#include "import_export/import_layer/import_formats.h"
#include "import_export/import_layer/import_rows.h"
#include "import_export/vendor/vendor_readers.h"

// The vendor well files as the import layer takes them. The format's
// reader (vendor_readers.h) cuts the file into wells and records; here each
// record becomes a raw row of the group of its kind ("Header", "Formation
// Top" ...), its cells the values as the line gave them, and every well a
// row of the group "Wells". The layer checks every cell and writes the
// wells of a file in one transaction (vendor_imports.cpp); what the reader
// cannot read whole (a quote left open, a well cut short, a tops list that
// is missing or names wells the list lacks) refuses the file.

inline constexpr const char* Vendor_Wells_Group = "Wells";

// The names of the formats in Import_Formats(), as in "not a GDS flat file".
inline constexpr const char* Ihs_Well_Format = "IHS 297 well";
inline constexpr const char* Gds_Well_Format = "GDSII well";
inline constexpr const char* Gds_Flat_Format = "GDS flat";
inline constexpr const char* Gds_Flat_Texas_Format = "Texas GDS flat";
inline constexpr const char* Tobin_Well_Format = "Tobin WCS well";
inline constexpr const char* Kgs_Well_Format = "Kansas Geological Survey well list";

// What the vendor rows' readers take as TReadOptions::Reader_Setup: the
// user's field mapping, handed each record before its post-processing.
using TVendorRecordMap = std::function<void(TCustomIhsRecord&)>;

// The format of a load type (TVendorLoadType). Its reader gives the raw rows
// with the TVendorFile they came from as TRawFile::Reader_Result (a
// std::shared_ptr<TVendorFile> whose Raw is empty), the second file
// (the Kansas tops list) as TReadOptions::Second_File.
const TImportFormat& Vendor_Import_Format(int load_type);
// Puts the vendor formats into Import_Formats(); more calls change nothing.
void Add_Vendor_Import_Formats();

// A vendor file read whole: its raw rows, and the wells and records they
// came from, so that the writer stores the records the reader made.
struct TVendorFile {
  TRawFile Raw;
  std::vector<TVendorWell> Wells;
  // Of every row of every group of Raw: its well, and its record in the
  // well's Records (-1 for the row of the group "Wells").
  struct TRowOf {
    std::size_t Well = 0;
    int Record = -1;
  };
  std::vector<std::vector<TRowOf>> Rows;
  // The index of the group "Wells" in Raw.Groups.
  std::size_t Wells_Group = 0;
  // What the file says of itself, for the progress window (IHS: its header).
  std::vector<std::string> Description;
};

// Reads the file (and, for the Kansas well list, its tops list) whole,
// each record handed to `map` (the user's field mapping) before its
// post-processing; raises EImportFault when it cannot be read whole, and
// EZardozAbort when the user cancels.
TVendorFile Read_Vendor_File(int load_type, const std::string& file, const std::string& tops_file,
                             const std::function<void(TCustomIhsRecord&)>& map);
