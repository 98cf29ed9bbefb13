#pragma once

#include <exception>

#include "platform/errors/ov_error.h"
#include "core/zardoz.h"

// Runs the work of a button or menu item: a refusal that has already said
// why ends quietly, any other failure is shown, and nothing escapes into
// the event loop.
template <typename Work>
void Guarded_Click(Work work) {
  try {
    work();
  } catch (const EZardozAbort&) {
  } catch (const std::exception& error) {
    Zardoz_Error(error.what());
  }
}
