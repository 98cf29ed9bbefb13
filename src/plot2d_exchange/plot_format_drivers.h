#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "plot2d_exchange/plot_exchange_options.h"

class S2D_Object;
class TGPrime;
class TTextMeasurer;

// An outside vector format a 2D plot is exchanged in, registered as the grid
// formats are: its name, file extensions, a cheap check of its first bytes,
// its reader (the import commands' numbers) and its writer (the export
// commands' numbers). A format the program does not read has no reader, one
// it does not write no writer.
struct TPlotFormatDriver {
  const char* Name;
  // Semicolon-separated, without dots; the first is the one written.
  const char* Extensions;
  // Whether the first bytes of a file could be this format's.
  bool (*Looks_Like)(std::string_view head);
  std::vector<int> Import_Commands;
  // The plot the file gives. False, with its reason reported, when the file
  // is damaged or gives nothing to draw; what was read may still be there.
  // `ask` answers the question about a DXF entity kind the import does not
  // draw (null: the run log gets it and reading goes on).
  bool (*Read)(const TPlotImportOptions& options,
               const std::function<plot_dxf::TUnknownEntityAnswer(const std::string& message)>& ask,
               std::unique_ptr<S2D_Object>& plot);
  std::vector<int> Export_Commands;
  // False after reporting why nothing was written.
  bool (*Write)(TGPrime& document, const TPlotExportOptions& options, std::shared_ptr<TTextMeasurer> measurer);
};

const std::vector<TPlotFormatDriver>& Plot_Format_Drivers();
// The reader of an import command number; null for another number.
const TPlotFormatDriver* Plot_Reader_For(int command);
// The writer of an export command number; null for another number.
const TPlotFormatDriver* Plot_Writer_For(int command);
// The first bytes of a file (up to 512); empty when it cannot be read.
std::string Plot_File_Head(const std::string& file_name);
