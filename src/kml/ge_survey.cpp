/*
 * Reads a compass-and-tape survey from a datasheet and works out where its stations lie. One row
 * pass fills the station map and another appends the legs to the same TSurveyNetwork, both run
 * through Run_Survey_Pass. Locate_Survey_Stations then fills in the missing positions in place, so
 * it has to run after both passes and with Maximum already set.
 */
#include "kml/ge_survey.h"

#include "core/great_circle.h"
#include "core/zardoz.h"

std::string Survey_Text(const std::string& text) {
  std::size_t characters = 0, at = 0;
  for (; at < text.size(); ++at) {
    // A continuation byte belongs to the character before it.
    if ((static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) continue;
    // The test comes at the first byte of a character, so the cut never falls inside one: a text
    // of 100 two-byte characters is cut at byte 160.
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
      // Looking a number up adds an unknown station when the map has none. The reference stays
      // valid while the next line inserts, which std::map guarantees.
      TSurveyStation& from = network.Stations[leg.From];
      TSurveyStation& to = network.Stations[leg.To];
      // The first leg to reach a station fixes it; a later leg that closes a loop moves nothing.
      if (from.Known && to.Known) continue;
      if (from.Known) {
        Great_Circle_Destination(to.Longitude, to.Latitude, from.Longitude, from.Latitude, leg.Bearing, leg.Distance);
        // A station placed here serves later legs of the same pass: with station 1 known, legs
        // 1-2, 2-3, 3-4 need one pass, but three in reverse order.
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

TSurvey_Station_Rows::TSurvey_Station_Rows(TOvCommandType command, TSuperGrid& sheet, const TSurveyColumns& columns,
                                           TSurveyNetwork& network)
    : TDataGator(command, false, sheet), m_columns(columns), m_network(network) {
  const TSurveyColumns& c = columns;
  if (c.Required || Survey_Column_Chosen(c.Point_Number)) DefCol(Point_Number, c.Point_Number, c.Required);
  if (Survey_Column_Chosen(c.X) && Survey_Column_Chosen(c.Y)) DefCol(XY, c.X, XY_DD, true, false, c.Y);
  if (Survey_Column_Chosen(c.Description)) DefCol(Description, c.Description, false);
}

void TSurvey_Station_Rows::Process_Row() {
  const std::int32_t number = Point_Number.Value;
  if (number == 0) return;
  // A later row with the same number replaces the earlier row's description and position.
  TSurveyStation& station = m_network.Stations[number];
  station.Row = GatorRow;
  station.Description = Survey_Text(Description.Value);
  station.Known = XY.Found && (!m_columns.Zero_Is_Unknown || (XY.X != 0 && XY.Y != 0));
  station.Longitude = station.Known ? XY.X : 0;
  station.Latitude = station.Known ? XY.Y : 0;
}

TSurvey_Leg_Rows::TSurvey_Leg_Rows(TOvCommandType command, TSuperGrid& sheet, const TSurveyColumns& columns,
                                   TSurveyNetwork& network)
    : TDataGator(command, false, sheet), m_network(network) {
  const TSurveyColumns& c = columns;
  if (c.Required || Survey_Column_Chosen(c.From)) DefCol(Survey_From, c.From, c.Required);
  if (c.Required || Survey_Column_Chosen(c.To)) DefCol(Survey_To, c.To, c.Required);
  if (c.Required || Survey_Column_Chosen(c.Bearing)) DefCol(Survey_Bearing, c.Bearing, Units_Undefined, false, c.Required);
  if (c.Required || Survey_Column_Chosen(c.Distance)) DefCol(Survey_Distance, c.Distance, Linear_Meters, true, c.Required);
}

void TSurvey_Leg_Rows::Process_Row() {
  // A to number of 0 is let through here; Locate_Survey_Stations skips such a leg when its lowest
  // number is 1.
  if (Survey_From.Value == 0) return;
  m_network.Legs.push_back({Survey_From.Value, Survey_To.Value, Survey_Bearing.Value, Survey_Distance.Value});
}

bool Run_Survey_Pass(TDataGator& pass, const char* line) {
  Zardoz_Show_Line(line);
  // The pass declared its columns in its constructor, so a refused column shows here before a row
  // is read.
  if (pass.Aborting) return false;
  if (!pass.Process()) return false;
  pass.Finalize();
  return true;
}
