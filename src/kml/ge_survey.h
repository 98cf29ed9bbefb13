#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "datasheet/data_gator.h"

// A compass-and-tape survey: numbered stations, some of known longitude and
// latitude, joined by legs of a bearing and a distance. Stations are kept by
// number in a map, so that a large station number costs one entry rather
// than a table up to that number.

struct TSurveyStation {
  // The datasheet's grid row of the station.
  std::int32_t Row = 0;
  std::string Description;
  bool Known = false;
  double Longitude = 0, Latitude = 0;
};

struct TSurveyLeg {
  std::int32_t From = 0, To = 0;
  double Bearing = 0;   // degrees clockwise from north
  double Distance = 0;  // metres
};

// Stations 0 .. Maximum may be used; a leg naming a number outside that
// range is passed over.
struct TSurveyNetwork {
  std::int32_t Maximum = 0;
  std::map<std::int32_t, TSurveyStation> Stations;
  std::vector<TSurveyLeg> Legs;
};

// At most this many characters of a description or name are kept.
inline constexpr std::size_t Survey_Text_Length = 80;
// The first 80 characters (not bytes) of a UTF-8 text.
std::string Survey_Text(const std::string& text);

// Places the unknown stations by walking the legs outward from the known
// ones on a sphere (Great_Circle_Destination): a leg from a known station
// places its to station along the bearing, a leg to a known station places
// its from station along the back bearing, in passes over the legs in
// order, while a pass leaves a leg with neither end known, at most 1000
// passes. A pass that places nothing ends the walk too: the passes after it
// would find the same. Legs whose numbers lie outside `lowest` .. Maximum
// are skipped. False when the user cancelled.
bool Locate_Survey_Stations(TSurveyNetwork& network, std::int32_t lowest);

// A column below 2 (not a data column) is not chosen: its variable is not
// declared and keeps 0, or no position.
inline bool Survey_Column_Chosen(std::int32_t column) { return column >= 2; }

// The columns of the stations table and of the survey legs, side by side in
// one datasheet; a column below 2 is not chosen.
struct TSurveyColumns {
  std::int32_t Point_Number = 0, X = 0, Y = 0, Description = 0;
  std::int32_t From = 0, To = 0, Bearing = 0, Distance = 0;
  // Whether a row needs its station number, or its whole leg, to be read.
  bool Required = false;
  // Whether a station is known only when its longitude and latitude are
  // both other than 0 (else: when both cells hold a coordinate).
  bool Zero_Is_Unknown = false;
};

// The row pass that stores each numbered row's description (its first 80
// characters) and, when the row places it, its position.
class TSurvey_Station_Rows : public TDataGator {
 public:
  TSurvey_Station_Rows(TOvCommandType command, TSuperGrid& sheet, const TSurveyColumns& columns,
                       TSurveyNetwork& network);
  void Process_Row() override;

 private:
  const TSurveyColumns& m_columns;
  TSurveyNetwork& m_network;
  TGatorInteger Point_Number;
  TGatorXY XY;
  TGatorString Description;
};

// The row pass that adds each row with a from station as a leg, its
// distance in metres.
class TSurvey_Leg_Rows : public TDataGator {
 public:
  TSurvey_Leg_Rows(TOvCommandType command, TSuperGrid& sheet, const TSurveyColumns& columns,
                   TSurveyNetwork& network);
  void Process_Row() override;

 private:
  TSurveyNetwork& m_network;
  TGatorInteger Survey_From, Survey_To;
  TGatorReal Survey_Bearing, Survey_Distance;
};

// Runs a row pass after its progress line; false when its columns could not
// serve (a units error) or the user cancelled.
bool Run_Survey_Pass(TDataGator& pass, const char* line);
