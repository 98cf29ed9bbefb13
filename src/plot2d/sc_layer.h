#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "plot2d/sc_flag.h"

class TOVReader;
class TOVWriter;

// A named layer of a 2D plot. Items name their layer by its ID; the ID of a
// new layer is a fresh value of the high-resolution clock unless a caller or
// a file gives one.
class TSCLayer {
 public:
  TSCLayer() = default;
  // Visible, unlocked, with a new ID.
  static std::shared_ptr<TSCLayer> CreateWithName(const std::string& AName);

  std::int64_t ID = 0;
  std::string Name;
  bool Visible = true;
  bool Locked = false;

  void Assign(const TSCLayer& ALayer) { *this = ALayer; }
  // scLayer (no value), scName, scLayerID, scVisible, scLocked.
  void Save(TOVWriter& Writer) const;
  // Reads the layer's tags up to the scStartObject or scLayer that follows
  // it, or to the end of the stream, and returns that tag; other tags are
  // passed over without a value.
  TSCFlag Load(TOVReader& Reader);
};

// The layers of a header in order. Layers are shared: merging plots hands a
// layer object of one header to another.
class TLayers : public std::vector<std::shared_ptr<TSCLayer>> {
 public:
  void ClearLayers() { clear(); }
};

// A new layer ID: the monotonic clock in nanoseconds, kept strictly
// increasing so that two layers made in the same tick still differ.
std::int64_t New_Layer_ID();
