#pragma once

#include <functional>
#include <string>

#include "core/drawing_attributes.h"

// Reads a USGS Digital Line Graph file in the optional (character) format
// and writes its lines as polylines into a new 2D plot file, each styled from
// the DlgAttributes table of the system database. When the destination is
// DLG.REP in the configuration folder (compared ignoring case), only a text
// report of the file's header is written there.
class TDlg_To_Vantorel {
 public:
  // Whether to abort at a value of the file that cannot be read
  // (core/token_reader.h: TAskii::Abort_At_Bad_Value).
  std::function<bool(const std::string& question)> Abort_At_Bad_Value;

  // True on success and after writing the report. False for a file that is
  // not a DLG file (after an error box), after the user's cancel (the plot
  // is still saved), after a value the user chose not to read past (no
  // message), and after any other error (an error box with its message; the
  // partial plot is not saved). lonlat is accepted and has no effect.
  bool Process(const std::string& source_name, const std::string& dest_name, bool lonlat,
               bool plot_undefined_attributes, const LType& default_line, bool warn_about_undefined, bool apply_filter,
               double filter_x_min, double filter_x_max, double filter_y_min, double filter_y_max);
};

// The central meridian of a DLG header's UTM zone, as the import reports it.
int Dlg_Central_Meridian(int zone);
