#pragma once

#include <cstdint>

#include "core/errors/ov_error.h"
#include "core/zardoz.h"

// The gauge of a loop over many rows: it moves (and the progress window
// answers its Cancel button) once per hundredth of the rows, not once per
// row, so that a sheet of millions of rows is not slowed down by its window.
class TRow_Progress {
 public:
  TRow_Progress(std::int64_t first, std::int64_t end) : m_first(first), m_count(end > first ? end - first : 0) {}
  // False once the user has asked to cancel.
  bool Step(std::int64_t row) {
    if (m_count > 0) {
      const auto done = row - m_first;
      const auto percent = static_cast<int>(done * 100 / m_count);
      if (percent != m_shown) {
        Zardoz_Progress(static_cast<double>(done), static_cast<double>(m_count));
        m_shown = percent;
      }
    }
    return !Zardoz_Cancelled;
  }

 private:
  std::int64_t m_first;
  std::int64_t m_count;
  int m_shown = -1;
};

// Ends a loop the user cancelled: says "Aborted" once and raises the abort
// that tells whoever runs the command that it was not done.
[[noreturn]] inline void Abort_Cancelled_Rows() {
  Zardoz_Show_Aborted();
  throw EZardozAbort();
}
