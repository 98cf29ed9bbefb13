#include "kml/ge_survey.h"

#include "core/great_circle.h"
#include "core/zardoz.h"

std::string Survey_Text(const std::string& text) {
  std::size_t characters = 0, at = 0;
  for (; at < text.size(); ++at) {
    // A continuation byte belongs to the character before it.
    if ((static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) continue;
    if (characters == Survey_Text_Length) break;
    ++characters;
  }
  return text.substr(0, at);
}

bool Locate_Survey_Stations(TSurveyNetwork& network, std::int32_t lowest) {
  constexpr int max_passes = 1000;
  const auto within = [&](std::int32_t number) { return number >= lowest && number <= network.Maximum; };
  for (int pass = 0; pass < max_passes; ++pass) {
    bool open = false, placed = false;
    for (std::size_t k = 0; k < network.Legs.size(); ++k) {
      if (k % 4096 == 0 && Zardoz_Cancelled) return false;
      const TSurveyLeg& leg = network.Legs[k];
      if (!within(leg.From) || !within(leg.To)) continue;
      TSurveyStation& from = network.Stations[leg.From];
      TSurveyStation& to = network.Stations[leg.To];
      if (from.Known && to.Known) continue;
      if (from.Known) {
        Great_Circle_Destination(to.Longitude, to.Latitude, from.Longitude, from.Latitude, leg.Bearing, leg.Distance);
        to.Known = placed = true;
      } else if (to.Known) {
        Great_Circle_Destination(from.Longitude, from.Latitude, to.Longitude, to.Latitude, leg.Bearing - 180,
                                 leg.Distance);
        from.Known = placed = true;
      } else {
        open = true;
      }
    }
    if (!open || !placed) break;
  }
  return true;
}
