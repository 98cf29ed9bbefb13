#pragma once

#include <cstdint>
#include <string>

#include "database/data_track_type.h"

class TDbQuery;

// The type names of a data-track kind (interval, interval-text, point,
// point-text or time-interval data), read through the project's shared
// type-name query of that kind, for option dialogs that refer to a track
// type by name. The query belongs to the project and stays open.
class TTrackType {
 public:
  // dttUnknown raises EOvError, as does a project that is not open.
  explicit TTrackType(TDataTrackType kind);

  // Writes are refused (EOvError) while set.
  bool ReadOnly = false;
  const TDataTrackType TrackType;

  // Takes the kind's query, opening it when it is closed.
  void Load();
  void First();
  void Next();
  bool Eof() const;
  TDbQuery& DataSet() const { return *m_data; }

  // The current row. Setting the name puts the row in edit state when it
  // is neither being edited nor inserted; the caller posts.
  std::int32_t TrackId() const;
  std::string TrackName() const;
  void Set_TrackName(const std::string& name);

  // The name of the first row with that id; empty when none has it.
  std::string GetName(std::int32_t Id);
  // Moves to the row of that name (case ignored) and returns its id; -1,
  // without moving, when there is none.
  std::int32_t GetNumber(const std::string& Name);

 private:
  TDbQuery* m_data = nullptr;
};
