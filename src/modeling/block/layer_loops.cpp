/*
 * Runs an operation over a range of model levels, either in order on the calling thread or spread
 * over the thread pool. Run_Layers picks the loop, and both loops bracket their work with a start
 * and an end call that share one clock, so an end message is right only after its own start. In
 * the parallel loop the workers raise a shared atomic maximum, and the calling thread polls it to
 * move the gauge.
 */
#include "modeling/block/layer_loops.h"

#include <algorithm>
#include <atomic>
#include <chrono>

#include "platform/errors/ov_error.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/zardoz.h"
#include "platform/processor_count.h"
#include "platform/thread_pool.h"

namespace {

// One start time for the program: the loops are never nested or run side by side.
std::chrono::steady_clock::time_point layer_start = std::chrono::steady_clock::now();

}  // namespace

std::string Elapsed_Time_Text() {
  // Integer division drops the part of a second: 12345 ms reads as 12 Seconds (12345
  // Milliseconds).
  const auto milliseconds =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - layer_start).count();
  return "  Elapsed Time = " + std::to_string(milliseconds / 1000) + " Seconds (" + std::to_string(milliseconds) +
         " Milliseconds).";
}

void Start_Sequential_Layers() {
  Zardoz_Show_Line("Activating sequential process.");
  layer_start = std::chrono::steady_clock::now();
}

void End_Sequential_Layers() { Zardoz_Show_Line("Sequential process completed." + Elapsed_Time_Text()); }

void Start_Parallel_Layers() {
  layer_start = std::chrono::steady_clock::now();
  Zardoz_Show_Line("Activating parallel processes (Cancel button disabled).");
  Zardoz_Show_Cancel_Button(false);
  Zardoz_Progress(0, 100);
}

void End_Parallel_Layers() {
  Zardoz_Show_Line("Parallel processes completed." + Elapsed_Time_Text());
  Zardoz_Show_Cancel_Button(true);
}

// DNA is tested first because it may be null; the setting is read only when Geek_Mode is on.
bool Parallel_Layers_Selected() { return DNA && DNA->Geek_Mode && GetVarBool("SYS", "MULTITHREAD", false); }

std::int32_t Parallel_Layer_Workers() {
  std::int32_t requested = GetVarInt("SYS", "NUMBER_PROCESSORS", 0);
  if (requested <= 0 && DNA) requested = DNA->NumberOfProcessors;
  return platform::Worker_Count_For(requested);
}

bool Run_Sequential_Layers(std::int32_t first, std::int32_t last, std::int32_t total, const TLayer_Operation& F) {
  Start_Sequential_Layers();
  for (std::int32_t level = first; level <= last; ++level) {
    F(level);
    Zardoz_Progress(level - first, total);
    // The flag is looked at after F returns, so a cancelled run leaves whole levels behind, never
    // half of one. The completion message is skipped.
    if (Zardoz_Cancelled) {
      Zardoz_Show_Aborted();
      Zardoz_Close();
      return false;
    }
  }
  End_Sequential_Layers();
  return true;
}

bool Run_Parallel_Layers(std::int32_t first, std::int32_t last, std::int32_t total, const TLayer_Operation& F,
                         std::int32_t workers) {
  Start_Parallel_Layers();
  // Workers only count; the gauge is moved here, on the thread that waits.
  std::atomic<std::int32_t> highest_done{first};
  std::atomic<std::int32_t> levels_done{0};
  auto loop = platform::TThreadPool::Default().Start_Parallel_For(
      first, last,
      [&](std::int64_t index) {
        const auto level = static_cast<std::int32_t>(index);
        F(level);
        levels_done.fetch_add(1);
        std::int32_t seen = highest_done.load();
        // Raises the maximum without a lock. If level 7 finishes while 5 is stored, 7 replaces it;
        // if another worker stores 9 first, the failed exchange reloads seen as 9 and the loop
        // ends.
        while (level > seen && !highest_done.compare_exchange_weak(seen, level)) {
        }
      },
      static_cast<unsigned>(std::max(workers, 1)));
  std::int32_t shown = -1;
  for (;;) {
    // The finished state is taken before the maximum is read, so the last pass still draws the
    // final value.
    const bool finished = loop->Wait_For(std::chrono::milliseconds(40));
    const std::int32_t highest = highest_done.load();
    if (highest != shown) {
      shown = highest;
      Zardoz_Progress(highest - first, total);
    }
    if (finished) break;
  }
  bool result = true;
  // The error is caught here so that End_Parallel_Layers still runs and the Cancel button comes
  // back.
  try {
    loop->Rethrow_Error();
  } catch (const std::exception& error) {
    Zardoz_Error(error.what());
    result = false;
  }
  End_Parallel_Layers();
  return result;
}

bool Run_Layers(bool threaded, std::int32_t first, std::int32_t last, std::int32_t total, const TLayer_Operation& F) {
  return threaded ? Run_Parallel_Layers(first, last, total, F, Parallel_Layer_Workers())
                  : Run_Sequential_Layers(first, last, total, F);
}
