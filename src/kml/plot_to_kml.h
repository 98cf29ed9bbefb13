#pragma once

#include <cstdint>
#include <memory>
#include <string>

class TTextMeasurer;
struct TKmzLaunchOptions;

// Command 549: the 2D plot file as a KMZ package of the project folder. The
// plot must be a map in known coordinates; other coordinates than degrees
// are converted first. Errors are shown; false when nothing was packed. The
// package is launched as launch says.
bool Convert_2D_Plot_To_KML(const std::string& AFileName, std::int32_t opacity, bool replace_symbols,
                            const std::string& symbol_table, const std::string& pattern_table,
                            std::int32_t symbol_number, double symbol_scale,
                            std::shared_ptr<TTextMeasurer> measurer, const TKmzLaunchOptions& launch);
