#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What a run left out that its user should hear of without being stopped
// (entities or rows passed over): a progress line in the window, a warning
// of the script in batch mode, which its reader sees on the console.
void Zardoz_Show_Passed_Over(const std::string& text);

// The first `shown` entries joined by "; ", then " and <n> more" for the
// rest: the samples, rows or cells a message names.
std::string Some_Entries(const std::vector<std::string>& entries, std::size_t shown = 5);

// What a run left out, counted once it has run: "12 samples drawn, 3 left
// out." (noun and verb given; the noun takes an "s" unless there is one) as
// a passed-over line when any was left out, a plain progress line when none
// was.
void Zardoz_Show_Used_And_Left_Out(std::int64_t used, std::int64_t left_out, const std::string& noun,
                                   const std::string& verb);
