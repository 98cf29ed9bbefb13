#pragma once

// The exception base lives in its own header-only library below the platform
// layers, which throw it too; this is the name the rest of the program
// includes.
#include "core/errors/ov_error.h"
