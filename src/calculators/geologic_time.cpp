/*
 * Reads a geologic time scale from tab-indented text and describes one of its units. The parser
 * turns each line into a depth, a name and two ages kept as text; the ages become numbers when a
 * description is built. The description joins two fixed tables: one matched by the unit's name,
 * the other by comparing event ages with the unit's interval. A separate function maps an age
 * interval to pixel rows on a time bar, with the present at the top.
 */
#include "calculators/geologic_time.h"

#include <algorithm>
#include <cmath>

#include "core/text_conversions.h"
#include "core/text_file_reader.h"
#include "platform/text_lines.h"

namespace {

// The events of a unit and of every unit whose name holds its name (the
// Cretaceous's for the Late Cretaceous Epoch as well).
struct TUnitEvents {
  const char* unit;
  std::vector<const char*> lines;
};

// Matches are added in table order. The search is case-sensitive, which keeps the "Cambrian"
// events out of a unit named "Precambrian", where the c is small.
const TUnitEvents unit_events[] = {
    {"Quaternary",
     {"- Evolution of homo sapiens.", "- Several glacial ages.",
      "- Making of the Great Lakes, Missouri and Ohio Rivers."}},
    {"Pliocene",
     {"- Dominance of large carnivores, elephants, and horses.", "- Beginning of Colorado River.",
      "- Creation of basins and ranges within Nevada."}},
    {"Miocene", {"- Development of bats, horses, monkeys, and whales."}},
    {"Oligocene", {"- Widespread grazing animals.", "- Abundant grasses."}},
    {"Eocene", {"- First primitive horses.", "- Beginning of volcanic activity at Yellowstone Park."}},
    {"Paleocene",
     {"- Rapid development of mammals.", "- First placental mammals.", "- Beginning of Rocky Mountain uplift."}},
    {"Cretaceous",
     {"- Extinction of dinosaurs.", "- Development of flowering plants.", "- Beginning of lower Mississippi River."}},
    {"Jurassic", {"- First birds.", "- First true mammals.", "- Climax of dinosaurs and ammonites."}},
    {"Triassic",
     {"- Rapid development in reptiles.", "- First dinosaurs.", "- Abundant cycads and conifers.",
      "- First primitive mammals.", "- Beginning of Atlantic Ocean."}},
    {"Permian",
     {"- Development of conifers.", "- Spread of reptiles.",
      "- Extinction of many types of marine animals including trilobites.",
      "- Continental glaciation in southern hemisphere.", "- Climax of Appalachian Mountains."}},
    {"Pennsylvanian",
     {"- Coal-forming forests widespread.", "- First primitive reptiles.", "- Abundant insects."}},
    {"Mississippian",
     {"- Abundant echinoderms.", "- Spreading of fish faunas (sharks) and reptiles.",
      "- Large scale trees and seed ferns."}},
    {"Devonian", {"- First amphibians.", "- Abundant fishes.", "- Earliest forests."}},
    {"Silurian",
     {"- First terrestrial plants.", "- First terrestrial animals.", "- Appearance of scorpions.",
      "- Crinoids important.", "- First coral reefs."}},
    {"Ordovician",
     {"- First vertebrates (primitive fishes).", "- Marine invertebrates dominant.", "- Rise of cephalopods.",
      "- Beginning of making of Applachian Mountains."}},
    {"Cambrian", {"- Marine invertebrate faunas abundant (trilobites and brachiopods predominant)."}},
    {"Precambrian",
     {"- First life forms.", "- Widespread distribution of simple marine plants.",
      "- Continental glaciation during late and middle Pre-Cambrian.", "- Iron formations."}},
};

// Ages in million years; a single-age event has older == younger.
struct TDatedEvent {
  // The text repeats the ages for display, while the two numbers decide which units show the
  // event. Change them together.
  const char* text;
  double older;
  double younger;
};

// Rows are listed in this order in a description, which is not strictly by age, and no search
// relies on them being sorted.
const TDatedEvent dated_events[] = {
    {"- Wisconsonian Glaciation in North America & Baltica (0.075my).", 0.075, 0.075},
    {"- Illinoisian Glaciation in North America & Baltica (0.17my).", 0.17, 0.17},
    {"- Kansan Glaciation in North America & Baltica (0.48my).", 0.48, 0.48},
    {"- Nebraskan Glaciation in North America & Baltica (0.8my).", 0.8, 0.8},
    {"- Glaciation in North America & Baltica (1.9my).", 1.9, 1.9},
    {"- Volcanism in Ethiopa (24my->18my).", 24, 18},
    {"- Himalayan Orogeny in India and China (24my->Present).", 24, 0},
    {"- Columbia River Volcanism in North America (18my->15my).", 18, 15},
    {"- Alpine Glaciation in Baltica & Africa (40my->5my).", 40, 5},
    {"- Glaciation in Antartica (35my).", 35, 35},
    {"- Pyreneen Orogeny in Baltica (55my->45my).", 55, 45},
    {"- Volcanism in North Atlantic (58my).", 58, 58},
    {"- Andean Orogeny in North America (80my->60my).", 80, 60},
    {"- Laramide Orogeny in North America (84my->50my).", 84, 50},
    {"- Volcanism in India forms Deccan Traps (65my->63my).", 65, 63},
    {"- Sevier Orogeny in North America (140my->80my).", 140, 80},
    {"- Kerguelen Volcanism in India (112my).", 112, 112},
    {"- Rajmahal Volcanism in India (110my->100my).", 110, 100},
    {"- Ontong-Java Volcanism (122my).", 122, 122},
    {"- Volcanism in South Atlantic between South America & Africa (135my->130my).", 135, 130},
    {"- Nevada Orogeny in North America (190my->140my).", 190, 140},
    {"- Volcanism/Rifting in Africa & Antartica (170my->160my).", 170, 160},
    {"- Volcanism in Eastern North America (200my->190my).", 200, 190},
    {"- Allegheny Orogeny in North America & Africa (320my->220my).", 320, 220},
    {"- Ouchita Orogeny in North America (325my->310my).", 325, 310},
    {"- Hercynian Orogeny in Baltica (350my->245my).", 350, 245},
    {"- Glaciation in Gondwana (360my).", 360, 360},
    {"- Uralian Orogeny in Baltica, Siberia & Kazakhstania (380my->300my).", 380, 300},
    {"- Tasman Orogeny in Australia (380my->250my).", 380, 250},
    {"- Antler Orogeny in North America (380my->350my).", 380, 350},
    {"- Adadian Orogeny in North America (410my->380my).", 410, 380},
    {"- Glaciation in Gondwana (420my).", 420, 420},
    {"- Caledonian Orogeny in North America & Baltica (450my->430my).", 450, 430},
    {"- Taconic Orogeny in North America & Baltica (460my->440my).", 460, 440},
    {"- Early Appalachain Orogeny in North & South America and Antartica (480my->460my).", 480, 460},
    {"- Adelaide Orogeny in Australia (540my->530my).", 540, 530},
    {"- Baikalian Orogeny in Siberia (600my->550my).", 600, 550},
    {"- Glaciation in North America, Baltica, Siberia & Australia (650my).", 650, 650},
    {"- Grenville Orogeny in North America (1by->880my).", 1000, 880},
    {"- Volcanism in Mid Continent Rift of North America (1.2by->900my).", 1200, 900},
    {"- Penokean Orogeny in North America (1.76by->1.65by).", 1760, 1650},
    {"- Hudson Orogeny in North America (1.820by->1.640by).", 1820, 1640},
    {"- Plantwide major BIF (banded iron formations) (2.3by->2.1by).", 2300, 2100},
    {"- Algoman Orogeny in North America (2.6by->2.4by)", 2600, 2400},
    {"- Volcanism in Canadian Shield of North America (2.7by->2.5by).", 2700, 2500},
    {"- Volcanism in Pilbara Block of Australia (3.05by->2.7by).", 3050, 2700},
    {"- Volcanism in Baltic Shield of Baltica (3.2by->2.7by).", 3200, 2700},
    {"- Volcanism in Kalahari Craton of Africa (3.3by->2.7by)", 3300, 2700},
};

// Removes dots anywhere in the name, then the outer blanks: " Late. Jurassic." becomes "Late
// Jurassic". The result serves both as the heading and as the text searched for unit names.
std::string cleaned_name(const std::string& name) {
  std::string text;
  for (char c : name)
    if (c != '.') text += c;
  return Trim_Text(text);
}

}  // namespace

std::vector<TGeoTimeItem> Parse_Geo_Time_Lines(const std::vector<std::string>& lines) {
  std::vector<TGeoTimeItem> items;
  // Starting at -1 caps the first unit at depth 0, however many tabs it has.
  int previous = -1;
  for (const std::string& line : lines) {
    // Lines starting with '#' say where the scale comes from.
    if (Trim_Text(line).empty() || line[0] == '#') continue;
    std::size_t tabs = 0;
    while (tabs < line.size() && line[tabs] == '\t') ++tabs;
    TGeoTimeItem item;
    // Depth may grow by one level at most, so every item below the top has a parent one level up.
    // Lines with 0, 3 and 1 tabs get depths 0, 1 and 1. Skipped lines do not touch the previous
    // depth.
    item.depth = std::min(static_cast<int>(tabs), previous + 1);
    previous = item.depth;
    std::string rest = line.substr(tabs);
    // Further tabs would split column texts: the rest is one text.
    rest.erase(std::remove(rest.begin(), rest.end(), '\t'), rest.end());
    const std::size_t first = rest.find('|');
    // Without a '|' the whole rest is the name and both ages stay empty.
    item.name = rest.substr(0, first);
    if (first != std::string::npos) {
      const std::size_t second = rest.find('|', first + 1);
      // For "A|66|23" the bars are at 1 and 4, so two characters are taken and older is "66". With
      // one bar, everything after it is the older age.
      item.older = rest.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
      // Any further '|' stays inside the younger text, which then may not read as a number.
      if (second != std::string::npos) item.younger = rest.substr(second + 1);
    }
    items.push_back(std::move(item));
  }
  return items;
}

std::vector<TGeoTimeItem> Load_Geo_Time_File(const std::string& file_name) {
  return Parse_Geo_Time_Lines(Read_Text_File_Lines(file_name));
}

// Puts four heading lines first, then events found by name, then events found by age.
std::vector<std::string> Geo_Time_Description(const TGeoTimeItem& item) {
  double from = 0, to = 0;
  // Both ages must be readable. If one fails, both are set back to 0, because the first may
  // already have been stored and would give a false duration.
  if (!Try_Text_To_Real(Remove_Thousand_Separators(Trim_Text(item.older)), from) ||
      !Try_Text_To_Real(Remove_Thousand_Separators(Trim_Text(item.younger)), to))
    from = to = 0;
  const std::string name = cleaned_name(item.name);
  // "Present" depends on the younger text being exactly "0" after trimming. An unreadable age also
  // counts as 0 but prints as a number of years.
  std::vector<std::string> lines{name, "From: " + Real_To_Text(0, from) + " years.",
                                 Trim_Text(item.younger) == "0" ? std::string("To: Present")
                                                                : "To: " + Real_To_Text(0, to) + " years.",
                                 "Duration: " + Real_To_Text(0, from - to) + " years"};
  // There is no break after a match, so a name that holds two unit names gets the events of both.
  for (const TUnitEvents& unit : unit_events)
    if (name.find(unit.unit) != std::string::npos)
      for (const char* line : unit.lines) lines.emplace_back(line);
  for (const TDatedEvent& event : dated_events) {
    // The table is in millions of years and the unit's ages are in years.
    const double older = event.older * 1E6, younger = event.younger * 1E6;
    // Both limits are inclusive, so an event dated exactly on the boundary of two neighbouring
    // units appears in both. From must be the larger age, or nothing lies inside.
    const auto inside = [from, to](double age) { return to <= age && age <= from; };
    // One end inside is enough. For a unit from 66 to 56 million years, the event from 80 to 60 is
    // listed through its younger end, while the one from 84 to 50 has neither end inside and is
    // not.
    if (inside(younger) || inside(older)) lines.emplace_back(event.text);
  }
  return lines;
}

// The scale is a divisor and must not be 0.
TBarSpan Geo_Time_Bar_Span(double scale, int height, double older, double younger) {
  const auto row = [scale, height](double age) {
    // Age 0 gives row 0 and an age equal to the scale gives row height. With scale 6.6E7 and
    // height 330, an age of 3.3E7 falls on row 165 and 2.2E7 on row 110. Nothing is clamped, so an
    // age older than the scale lands below the bar.
    return height - static_cast<int>(std::lround((scale - age) / scale * height));
  };
  return {row(younger), row(older)};
}
