#include "core/loop_progress.h"

#include "core/errors/ov_error.h"
#include "core/zardoz.h"

void Zardoz_Step(double done, double total) {
  Zardoz_Progress(done, total);
  if (Zardoz_Cancelled) throw EZardozAbort();
}
