#pragma once

#include <cstdint>

// The progress and cancel of a long loop in an engine, on the Zardoz gauge.
// Every loop over a whole volume, grid or file list uses these and nothing
// of its own, so that Cancel in the progress window means the same thing
// everywhere: the loop stops at the next step and nothing is written.

// Raises EZardozAbort when the user has asked to cancel.
void Zardoz_Check_Cancel();

// After each step of a long loop (a slab of a model, a borehole, a record):
// the gauge moves to done of total, and a cancel the user has asked for
// raises EZardozAbort, so the loop stops there and nothing is written.
void Zardoz_Step(double done, double total);

// For engines that end a cancelled run with a result rather than an
// unwinding: true when the user has asked to cancel, after "Aborted" has
// been shown once for that request.
bool Zardoz_Stop_Cancelled();

// The gauge of a loop over very many items (rows of a sheet, nodes of a
// grid): it moves, and the progress window answers its Cancel button, once
// per hundredth of the items rather than once per item, so that millions of
// items are not slowed down by the window.
class TZardozLoopProgress {
 public:
  TZardozLoopProgress(std::int64_t first, std::int64_t end) : m_first(first), m_count(end > first ? end - first : 0) {}
  // False once the user has asked to cancel.
  bool Step(std::int64_t item);
  // As Step, but a cancel says "Aborted" once and raises EZardozAbort.
  void Step_Or_Abort(std::int64_t item);

 private:
  std::int64_t m_first;
  std::int64_t m_count;
  int m_shown = -1;
};
