#pragma once

#include <optional>
#include <string>
#include <vector>

#include "import_export/exchange/blocks/import_writers.h"
#include "import_export/loader/load_dm.h"

// The data-track blocks (I-Data, I-Text, T-Data, P-Data, P-Text): each line
// names its track. A block replaces, per borehole, only the tracks it
// brings: a track's old rows of a borehole go at its first line in the
// borehole's run of lines; the borehole's other tracks stay.

// What the numeric writers do with a value below 0 (the GENERAL settings
// NEGATIVE_BEHAVIOR and NEGATIVE_REPLACEMENT, read by the command layer):
// 1 drops the line, 2 writes the replacement, anything else the value.
struct TNegativeRule {
  int Behavior = 0;
  double Replacement = 0;
};

class TOVTrackWriter : public TOVFkTrackPrimitive {
 public:
  TOVTrackWriter(TNameMap& Map, int value_count, const std::vector<int>& NewMap, TIdValueList& FkList,
                 TDbQuery& FkTable, std::string Table, std::string TypeColumn, TdmLoad::TCommandKind Insert,
                 TNegativeRule Negative = {});
  // Forgets which tracks were cleared (deletes nothing).
  void ClearBorehole() override;
  void ClearTrack(std::int32_t type_id) override;
  // The line's track becomes the working track, cleared at its first line.
  bool SelectTrack();
  bool SaveRecord() override;

  std::int32_t WorkingTrack = -1;
  std::vector<std::int32_t> ClearedTracks;

 protected:
  // The values of the row after BhId and the type column.
  virtual void Bind_Values(TDbCommand& insert) = 0;
  // A numeric value after the negative rule; false drops the line.
  bool Numeric_Value(const std::string& text, double& value) const;
  // Reads the track name and its id; false when it has none.
  bool Read_Track(const std::vector<std::string>& Values);

 private:
  std::string fTable, fTypeColumn;
  TdmLoad::TCommandKind fInsert;
  TNegativeRule fNegative;
  std::int32_t fLineTrack = -1;
};

class TOVInterval : public TOVTrackWriter {
 public:
  TOVInterval(TNameMap& Map, const std::vector<int>& NewMap, TIdValueList& FkList, TNegativeRule Negative);
  bool ParseLine(const std::vector<std::string>& Values, double TotalDepth) override;
  double Depth1 = 0, Depth2 = 0, Value = 0;

 protected:
  void Bind_Values(TDbCommand& insert) override;
};

class TOVIText : public TOVTrackWriter {
 public:
  TOVIText(TNameMap& Map, const std::vector<int>& NewMap, TIdValueList& FkList);
  bool ParseLine(const std::vector<std::string>& Values, double TotalDepth) override;
  double Depth1 = 0, Depth2 = 0;
  std::string Value;

 protected:
  void Bind_Values(TDbCommand& insert) override;
};

class TOVTmInterval : public TOVTrackWriter {
 public:
  TOVTmInterval(TNameMap& Map, const std::vector<int>& NewMap, TIdValueList& FkList, TNegativeRule Negative);
  bool ParseLine(const std::vector<std::string>& Values, double TotalDepth) override;
  double Depth1 = 0, Depth2 = 0, Value = 0;
  double fDate = 0, DefaultDate = 0;

 protected:
  void Bind_Values(TDbCommand& insert) override;
};

class TOVPoint : public TOVTrackWriter {
 public:
  TOVPoint(TNameMap& Map, const std::vector<int>& NewMap, TIdValueList& FkList, TNegativeRule Negative);
  bool ParseLine(const std::vector<std::string>& Values, double TotalDepth) override;
  double Depth = 0, Value = 0;

 protected:
  void Bind_Values(TDbCommand& insert) override;
};

class TOVPText : public TOVTrackWriter {
 public:
  TOVPText(TNameMap& Map, const std::vector<int>& NewMap, TIdValueList& FkList);
  bool ParseLine(const std::vector<std::string>& Values, double TotalDepth) override;
  double Depth = 0;
  std::string Value;

 protected:
  void Bind_Values(TDbCommand& insert) override;
};
