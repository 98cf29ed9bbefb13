#pragma once

#include <optional>

#include "plot2d/map_border_settings.h"

// The map border of section BORDER, read once by the command that draws a
// map and handed to its engine.
TMapBorderSettings Read_Map_Border_Settings();
// The same when the map border is switched on (MAP_BORDER PLOT_BORDER),
// nothing when it is off.
std::optional<TMapBorderSettings> Read_Map_Border();
