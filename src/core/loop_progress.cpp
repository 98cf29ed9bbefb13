#include "core/loop_progress.h"

#include "platform/errors/ov_error.h"
#include "core/zardoz.h"

void Zardoz_Check_Cancel() {
  if (Zardoz_Cancelled) throw EZardozAbort();
}

void Zardoz_Step(double done, double total) {
  Zardoz_Progress(done, total);
  Zardoz_Check_Cancel();
}

bool Zardoz_Stop_Cancelled() {
  if (!Zardoz_Cancelled) return false;
  Zardoz_Show_Aborted();
  return true;
}

bool TZardozLoopProgress::Step(std::int64_t item) {
  if (m_count > 0) {
    const auto done = item - m_first;
    const auto percent = static_cast<int>(done * 100 / m_count);
    if (percent != m_shown) {
      Zardoz_Progress(static_cast<double>(done), static_cast<double>(m_count));
      m_shown = percent;
    }
  }
  return !Zardoz_Cancelled;
}

void TZardozLoopProgress::Step_Or_Abort(std::int64_t item) {
  if (Step(item)) return;
  Zardoz_Show_Aborted();
  throw EZardozAbort();
}
