#pragma once

#include <memory>
#include <string>

#include "diagrams/fracture_map_options.h"
#include "diagrams/stereonet.h"

// The stereonets of the project's borehole fractures: one net of every
// enabled borehole's fracture poles, and a map with a small labelled net at
// each borehole collar. The poles are read from the fracture table: the
// pole's trend lies opposite the fracture's dip direction and its distance
// from the centre is the fracture's dip.
class Stereonet_Control_Object : public stereo_object {
 public:
  // The map of small stereonets (Stereonet_Map_From_Logs).
  std::unique_ptr<S2D_Object> S2D_Map;
  // The poles' symbols and labels, and the map's size and frame, which
  // the commands read.
  TLog_Stereonet_Options lognet;
  TFracture_Map_Options map_options;

  // Every enabled borehole's fractures on one net titled "Stereonet".
  bool Stereonet_From_Logs();
  // A net of each enabled borehole with at least STEREONET_MAP
  // MINIMUM_FRACTURES fractures, scaled into a rectangle centred on its
  // collar; always true (a project without fractures gives an empty map,
  // framed when the map border is on).
  bool Stereonet_Map_From_Logs();
  // Draws the net of Particles (map mode: into the one layer `title`) and,
  // as LOGNET asks, each pole's borehole symbol and a "Name (depth)" label
  // on the layer "Points" (on a map, one layer for the labels of every
  // borehole).
  bool Log_Stereonet_Diagram(bool map_mode, const std::string& title);
};
