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
  // Writes are refused (EOvError) while set.
  bool ReadOnly = false;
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
  TDbQuery& DataSet() const { return *m_data; }

  // Writing puts the current row in edit state when it is neither being
  // edited nor inserted; the caller posts.
  void Set_LayerName(const std::string& name);
  void Set_FillPercent(std::int32_t percent);
  void Set_Density(double density);
  void Set_GValue(double value);
  void Set_ShowInLegend(bool show);
  void Set_Pattern(const pattern_rec& pattern);

  // The name of the first row with that id; empty when none has it.
  std::string GetName(std::int32_t Id);
  // Moves to the row of that name (case ignored) and returns its id; -1,
  // without moving, when there is none.
  std::int32_t GetNumber(const std::string& Name);

 private:
  std::unique_ptr<TDbQuery> m_data;
};

// The kind's name as captions give it: "Aquifer", "Bitmap", "Lithology",
// "Stratigraphy", "WellConstruction"; empty for lttUnknown.
std::string Layer_Kind_Name(TLayerTrackType kind);
