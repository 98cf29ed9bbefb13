#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "modeling/grid/grd.h"

namespace platform {
class TGuarded_File_Mapping;
}

// A grid that loads itself from and saves itself to a Surfer 7 binary grid:
// tagged sections ("DSRB" header, "GRID", "DATA", optional "FLTI" faults),
// 32-bit integers and 8-byte reals, little-endian, nodes row after row from
// the southern row, west to east within a row.
class TSurfer7_grid : public TGrd {
 public:
  double BlankValue = 0;
  // Read from the grid section and kept; the program's grids are not rotated.
  double SurferRotation = 0;
  std::int32_t Version = 0;

  // True when both a grid and a data section were read; false, after
  // reporting the reason through Zardoz_Error, when the file does not
  // exist, is not a Surfer 7 grid or is damaged (as every grid reader
  // answers). A cancel raises EZardozAbort. X_Max and Y_Max are not set.
  // A version-1 file's values at or above 1.70141E38 become null, and with
  // `blanks_to_null` every node equal to the file's blank value too (as
  // ReplaceBlankValues(No_Data_Value) after the load, without another pass
  // over the nodes). The nodes are put in place on up to `threads` threads.
  bool load_surfer_grid(const std::string& file_name, std::int32_t threads = 1, bool blanks_to_null = false);
  // The same reading with the nodes left in the file: the grid section is
  // read and the data section checked as load_surfer_grid does, and
  // Node_Columns then takes the nodes from a mapping of the file as
  // load_surfer_grid with `blanks_to_null` would put them in place, without
  // a grid's worth of fresh memory. False, after the same report, for a
  // file load_surfer_grid refuses; true with `mapped` false when the file
  // cannot be mapped (load it then).
  bool map_surfer_grid(const std::string& file_name, bool& mapped);
  // The nodes of columns [first, last) as TGrd::Save_Columns asks for them,
  // on up to `threads` threads; raises EOvError when the file was cut short
  // while it was read. Only after map_surfer_grid answered mapped.
  TGrd::TNode_Columns Node_Columns(std::int32_t threads) const;
  // Every node exactly equal to BlankValue gets the new value.
  void ReplaceBlankValues(double NewValue);
  // Writes the file (version 1, blank 1.70141E38 for null nodes); false,
  // writing nothing, for a grid without nodes.
  bool save_surfer_grid(const std::string& file_name);

 private:
  // The sections of the file; a damaged one raises EOvError with its reason.
  // With `locate` the data section is only checked, and where its nodes
  // start is kept.
  bool read_sections(const std::string& file_name, std::int32_t threads, bool blanks_to_null, bool locate = false);

  std::shared_ptr<const platform::TGuarded_File_Mapping> m_mapping;
  std::uint64_t m_nodes_at = 0;
};

// save_surfer_grid for any grid, made on up to `threads` threads.
bool Save_Surfer7_File(const TGrd& grid, const std::string& file_name, std::int32_t threads = 1);

// The export's replacement of null nodes: with Replace, every node below
// the null value is written as Value (a value that is not a number as
// null), as replacing them in the loaded grid would.
struct TSurfer7_Null_Replacement {
  bool Replace = false;
  double Value = 0;
};

// The same file for the grid of a grid file laid out as this program saves
// it (an open `source`), without loading the grid: its nodes are read a
// band of `band_rows` rows at a time (0: about 8 MB of them), decoded on up
// to `threads` threads, and written as they come. The bytes are those
// Save_Surfer7_File writes for the loaded grid (the nulls replaced first
// when asked). False, with nothing written, when the file's node block
// proves not to be as saved while it is read: load the grid then, which
// says what is wrong with it. A write failure raises EOsError, a cancel
// EZardozAbort.
bool Save_Surfer7_File_From_Rows(TGrid_File_Columns& source, const std::string& file_name, std::int32_t threads,
                                 const TSurfer7_Null_Replacement& nulls, std::int32_t band_rows = 0);

// The first bytes of a Surfer 7 grid.
bool Looks_Like_Surfer7_Grid(const std::string& head);
