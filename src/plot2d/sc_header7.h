#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/records.h"
#include "core/space_geometry.h"
#include "plot2d/coord_sys.h"
#include "plot2d/sc_layer.h"

class TOVReader;
class TOVWriter;

// What belongs to a whole 2D plot: its extents (the pair 1e27, -1e27 is
// empty), vertical exaggeration, diagram kind, page margins, the project
// dimensions it was made for, the layers, the coordinate system, the snap
// points and the end points of a section's profile line.
class TSCHeader7 {
 public:
  TSCHeader7() { Init(); }

  double X_Min = 1E27, x_max = -1E27, y_min = 1E27, y_max = -1E27, z_min = 1E27, z_max = -1E27;
  double Vexag = 1.0;
  TSCDiagram Diagram = scUnknown;
  bool imbedded_dimensions = false;
  bool manual_pattern_scaling = false;
  // The project extent the plot was made for.
  TProjectDimensions ProjectDimensions;
  TRect Margins{3, 3, 3, 3};
  TLayers Layers;
  TCoordSys CoordinateSystem;
  std::vector<xy_type> SnapPoints;
  std::vector<xy_type> ProfilePoints;

  // Extents, exaggeration, diagram, margins, layers and point lists back to
  // their defaults; the two flags and the project dimensions stay.
  void Init();
  // Copies everything, the layers as copies; the point lists are appended.
  void Assign(const TSCHeader7& OldHeader);

  // A layer of that name with a new ID, or with AnID when it is 0 or more.
  std::shared_ptr<TSCLayer> AddLayer(std::int64_t AnID, const std::string& AName, bool Visible);
  // The first layer of exactly that name; null when there is none.
  TSCLayer* FindLayer(const std::string& AName) const;
  // The first layer with the ID, else the first layer; null only when the
  // header has no layer at all (an item is then drawn as if its layer were
  // visible).
  TSCLayer* FindLayer(std::int64_t AnID) const;

  // Appends unless a snap point lies within 1e-7 of it in both x and y.
  void AddSnapPoint(const xy_type& xy);
  void AddProfilePoint(const xy_type& xy) { ProfilePoints.push_back(xy); }

  Rectangle_Type GetBounds() const;
  void SetBounds(const Rectangle_Type& r);

  // The header's tags, from scStartObject "TSCHeader7" to the last layer.
  void Save(TOVWriter& Writer) const;
  // Reads after the class name up to and including the scStartObject of the
  // first item, or to the end of the stream.
  void Load(TOVReader& Reader);
};
