#pragma once

#include "core/ov_error.h"

// Ends the current operation after its reason has already been shown to the
// user (an error box of the progress window); entry points catch it and
// report nothing more.
class EOvSilentAbort : public EOvError {
 public:
  EOvSilentAbort() : EOvError("Operation aborted silently") {}
};
