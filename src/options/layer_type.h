#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/drawing_attributes.h"
#include "database/track_kinds.h"

class TDbQuery;

// The rows of a layer kind's type table (aquifer, bitmap, lithology,
// stratigraphy or well construction) with their patterns, read from the open
// project in the order of "GValue", for option dialogs that refer to a unit
// by name.
class TLayerType {
 public:
  // lttUnknown raises EOvError, as does a project that is not open.
  explicit TLayerType(TLayerTrackType kind);
  ~TLayerType();

  // Every row (true) or only the rows shown in legends.
  bool ShowAll = true;
  const TLayerTrackType LayerType;

  // Reads the table anew.
  void Load();
  void First();
  void Next();
  bool Eof() const;

  // The current row.
  std::int32_t LayerId() const;
  std::string LayerName() const;
  std::int32_t FillPercent() const;
  double Density() const;
  double GValue() const;
  bool ShowInLegend() const;
  pattern_rec Pattern() const;

  // The name of the first row with that id; empty when none has it.
  std::string GetName(std::int32_t Id);
  // Moves to the row of that name (case ignored) and returns its id; -1,
  // without moving, when there is none.
  std::int32_t GetNumber(const std::string& Name);

 private:
  std::unique_ptr<TDbQuery> DataSet;
};

// The kind's name as captions give it: "Aquifer", "Bitmap", "Lithology",
// "Stratigraphy", "WellConstruction"; empty for lttUnknown.
std::string Layer_Kind_Name(TLayerTrackType kind);
