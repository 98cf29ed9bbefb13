#pragma once

#include <filesystem>

#include "plot2d_exchange/commands/exchange_options.h"

namespace exchange_test {

// The MapInfo export of a map into `mif`, with the tables of the settings.
inline TPlotExportOptions MapInfo_Options(const std::filesystem::path& mif) {
  TPlotExportOptions options = Read_MapInfo_Export_Options();
  options.File = mif.string();
  return options;
}

}  // namespace exchange_test
