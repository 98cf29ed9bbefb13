/*
 * Splits a text with raise and lower markers into runs of equally placed characters. The scan
 * moves by whole UTF-8 characters, so a marker affects a complete character and not just its first
 * byte. "SO%%v4" becomes "SO" on the main line and a lowered "4".
 */
#include "plot2d/text_scripts.h"

namespace {

// The length of the UTF-8 character starting at i (1 for a stray byte).
std::size_t character_length(const std::string& text, std::size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  std::size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
  // A character cut off by the end of the text is shortened to the bytes that are there.
  if (i + n > text.size()) n = text.size() - i;
  return n;
}

TScriptShift marker_at(const std::string& text, std::size_t i) {
  // At the end of the text compare looks at fewer than three characters, so a partial marker does
  // not match.
  if (text.compare(i, 3, "%%^") == 0) return TScriptShift::Raised;
  if (text.compare(i, 3, "%%v") == 0) return TScriptShift::Lowered;
  return TScriptShift::Main;
}

}  // namespace

bool Has_Text_Scripts(const std::string& text) {
  return text.find("%%^") != std::string::npos || text.find("%%v") != std::string::npos;
}

std::vector<TTextRun> Text_Script_Runs(const std::string& text) {
  std::vector<TTextRun> runs;
  const auto append = [&runs](const std::string& characters, TScriptShift shift) {
    // Neighbours with the same shift join one run, so "%%v1%%v0" gives a single lowered "10".
    if (runs.empty() || runs.back().shift != shift) runs.push_back({std::string(), shift});
    runs.back().text += characters;
  };
  for (std::size_t i = 0; i < text.size();) {
    const TScriptShift shift = marker_at(text, i);
    if (shift == TScriptShift::Main) {
      const std::size_t n = character_length(text, i);
      append(text.substr(i, n), TScriptShift::Main);
      i += n;
      continue;
    }
    i += 3;
    if (i >= text.size()) break;
    const std::size_t n = character_length(text, i);
    append(text.substr(i, n), shift);
    i += n;
  }
  return runs;
}

std::string Text_Without_Scripts(const std::string& text) {
  if (!Has_Text_Scripts(text)) return text;
  std::string plain;
  for (const TTextRun& run : Text_Script_Runs(text)) plain += run.text;
  return plain;
}
