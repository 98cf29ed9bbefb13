#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The loops through which the block-model engines run one operation per z
// level: level by level on the calling (user-interface) thread, where Cancel
// is seen between levels, or, in the experimental mode with SYS MULTITHREAD
// on, as a parallel loop over the levels on the program's thread pool while
// the calling thread only reports progress. A level operation reads any
// level and writes only its own, so both loops give the same model.

void Start_Sequential_Layers();
void End_Sequential_Layers();
void Start_Parallel_Layers();
void End_Parallel_Layers();
// "  Elapsed Time = <s> Seconds (<ms> Milliseconds)." since the last start.
std::string Elapsed_Time_Text();

// The experimental mode is on and SYS MULTITHREAD is set.
bool Parallel_Layers_Selected();
// The threads of the parallel loops: SYS NUMBER_PROCESSORS when positive,
// otherwise every processor the program may run on, never more than those.
std::int32_t Parallel_Layer_Workers();

using TLayer_Operation = std::function<void(std::int32_t level)>;

// Levels first .. last; the gauge shows (level - first) of total after each
// level. On Cancel: the "Aborted" box, the flag cleared, the progress window
// closed, false.
bool Run_Sequential_Layers(std::int32_t first, std::int32_t last, std::int32_t total, const TLayer_Operation& F);
// The same levels on `workers` threads of the thread pool; the gauge follows
// the highest level finished. Cannot be cancelled. An error raised by a level
// ends the loop once the running levels are done; it is shown and the result
// is false.
bool Run_Parallel_Layers(std::int32_t first, std::int32_t last, std::int32_t total, const TLayer_Operation& F,
                         std::int32_t workers);
// Parallel on Parallel_Layer_Workers() threads when threaded.
bool Run_Layers(bool threaded, std::int32_t first, std::int32_t last, std::int32_t total, const TLayer_Operation& F);
