/*
 * Words how much a run used and skipped, then picks the channel: a passed-over notice when
 * something was left out, a plain progress line otherwise.
 */
#include "core/zardoz_passed_over.h"

#include "core/zardoz.h"

std::string Some_Entries(const std::vector<std::string>& entries, std::size_t shown) {
  std::string text;
  for (std::size_t k = 0; k < entries.size() && k < shown; ++k) text += (k ? "; " : "") + entries[k];
  // Seven entries with a limit of 5 end in " and 2 more".
  if (entries.size() > shown) text += " and " + std::to_string(entries.size() - shown) + " more";
  return text;
}

void Zardoz_Show_Used_And_Left_Out(std::int64_t used, std::int64_t left_out, const std::string& noun,
                                   const std::string& verb) {
  const std::string text = std::to_string(used) + " " + noun + (used == 1 ? "" : "s") + " " + verb + ", " +
                           std::to_string(left_out) + " left out.";
  if (left_out > 0)
    Zardoz_Show_Passed_Over(text);
  else
    Zardoz_Show_Line(text);
}
