#pragma once

#include <string>

#include "coords/projection_output.h"

// The output system of the viewers' coordinate conversions as section
// OV2D_PROJ holds it (see TProjectionOutput); read by the viewers' export
// actions when the user asks for a conversion.
TProjectionOutput Read_Projection_Output(bool degrees_allowed, const std::string& undefined_message);
