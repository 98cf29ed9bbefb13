#pragma once

#include <functional>

// The datasheet's measuring commands: column statistics (749), rescaled and
// standardised columns (462, 674), random columns (69, 70, 529, 530),
// pairwise point distances (502), segment measures (399, 400), layer volume
// and mass from point thicknesses (140) and the bulk coordinate converter
// (91).
void Register_Measure_Commands();

// The "Coordinate Converter (Multiple Points)" form, which sets the bulk
// converter's options before command 91 runs outside scripts: true when the
// user confirmed it. Installed by the window face; an empty function
// removes it.
void Set_Bulk_Coordinate_Converter_Dialog(std::function<bool()> dialog);
