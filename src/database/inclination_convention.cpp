/*
 * Maps an orientation offset of 0, 90 or 180 to its display sentence; another value yields
 * "Unknown setting!" instead of an error.
 */
#include "database/inclination_convention.h"

std::string Inclination_Convention_Text(int offset) {
  switch (offset) {
    case 0: return "Inclination is measured from the Horizontal (straight down = -90°)";
    case 90: return "Inclination is measured from the Vertical (straight down = 0°)";
    case 180: return "Inclination is measured from the Horizontal (straight down = +90°)";
    default: return "Unknown setting!";
  }
}
