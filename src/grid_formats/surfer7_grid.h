#pragma once

#include <cstdint>
#include <string>

#include "modeling/grid/grd.h"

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
  // Every node exactly equal to BlankValue gets the new value.
  void ReplaceBlankValues(double NewValue);
  // Writes the file (version 1, blank 1.70141E38 for null nodes); false,
  // writing nothing, for a grid without nodes.
  bool save_surfer_grid(const std::string& file_name);

 private:
  // The sections of the file; a damaged one raises EOvError with its reason.
  bool read_sections(const std::string& file_name, std::int32_t threads, bool blanks_to_null);
};

// save_surfer_grid for any grid, made on up to `threads` threads.
bool Save_Surfer7_File(const TGrd& grid, const std::string& file_name, std::int32_t threads = 1);

// The first bytes of a Surfer 7 grid.
bool Looks_Like_Surfer7_Grid(const std::string& head);
