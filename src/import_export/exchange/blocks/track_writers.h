#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "import_export/exchange/blocks/import_writers.h"
#include "import_export/loader/load_dm.h"

// The data-track blocks (I-Data, I-Text, T-Data, P-Data, P-Text): each line
// names its track. A borehole's group is its rows of one track, so that a
// block meets, per borehole, only the tracks it brings; the borehole's other
// tracks stay as they are.

// What the numeric writers do with a value below 0 (the GENERAL settings
// NEGATIVE_BEHAVIOR and NEGATIVE_REPLACEMENT, read by the command layer):
// 1 drops the line, 2 writes the replacement, anything else the value.
struct TNegativeRule {
  int Behavior = 0;
  double Replacement = 0;
};
// The value after the rule; false drops it.
bool Apply_Negative_Rule(const TNegativeRule& rule, double& value);

class TOVTrackWriter : public TOVFkPrimitive {
 public:
  TOVTrackWriter(int value_count, const std::vector<int>& NewMap, TIdValueList& FkList, TDbQuery& FkTable,
                 std::string Table, std::string TypeColumn, std::string Caption, TdmLoad::TCommandKind Insert,
                 TNegativeRule Negative = {});
  bool SaveRecord() override;

  std::int32_t WorkingTrack = -1;

 protected:
  // Groups are decided per track, at the track's first line (SaveRecord).
  bool Begin_Borehole() override { return true; }
  bool Has_Rows() override { return false; }
  void Remove_Rows() override {}
  bool ParseLine(const TImportRows& rows, double TotalDepth) override;
  // The kinds of the row's values after the track name.
  virtual TRowRules Track_Fields(TSchemaFields& schema) = 0;
  TRowRules Value_Fields(TSchemaFields& schema) override;
  // Reads the row's values after the track name; false drops the line.
  virtual bool Read_Values(const TImportRows& rows) = 0;
  // The values of the row after BhId and the type column.
  virtual void Bind_Values(TDbCommand& insert) = 0;
  // A numeric value after the negative rule; false drops the line.
  bool Numeric_Value(const TFieldValue& value, std::optional<double>& number) const;
  // The insert that also writes the row's position, for a kind whose table
  // keeps one; empty: the row is written without and located after the
  // import. Its position parameters are bound by Bind_Position.
  virtual std::string Positioned_Insert() const { return {}; }
  virtual void Bind_Position(TDbCommand&) {}

  std::string fTypeColumn;

 private:
  // Whether the current borehole's row gets its position at insert: a
  // straight hole (no survey stations) whose table measures depths from
  // the ground. Such a sample lies right below the collar: X and Y 0 and Z
  // minus its depth, as the recomputation after the import puts it, which
  // then finds nothing to write. Boreholes with stations, and tables
  // measured from the collar, are left to the recomputation.
  bool Positioned();

  TdmLoad::TCommandKind fInsert;
  TNegativeRule fNegative;
  std::int32_t fLineTrack = -1;
  bool fPositionsChecked = false;
  std::unique_ptr<TDbCommand> fPositioned;
  std::vector<std::int32_t> fSurveyed;  // sorted
};

class TOVInterval : public TOVTrackWriter {
 public:
  TOVInterval(const std::vector<int>& NewMap, TIdValueList& FkList, TNegativeRule Negative);
  double Depth1 = 0, Depth2 = 0;
  std::optional<double> Value;

 protected:
  TRowRules Track_Fields(TSchemaFields& schema) override;
  bool Read_Values(const TImportRows& rows) override;
  void Bind_Values(TDbCommand& insert) override;
  std::string Positioned_Insert() const override;
  void Bind_Position(TDbCommand& insert) override;
};

class TOVIText : public TOVTrackWriter {
 public:
  TOVIText(const std::vector<int>& NewMap, TIdValueList& FkList);
  double Depth1 = 0, Depth2 = 0;
  std::string Value;

 protected:
  TRowRules Track_Fields(TSchemaFields& schema) override;
  bool Read_Values(const TImportRows& rows) override;
  void Bind_Values(TDbCommand& insert) override;
};

class TOVTmInterval : public TOVTrackWriter {
 public:
  TOVTmInterval(const std::vector<int>& NewMap, TIdValueList& FkList, TNegativeRule Negative);
  double Depth1 = 0, Depth2 = 0;
  std::optional<double> Value, Date;

 protected:
  TRowRules Track_Fields(TSchemaFields& schema) override;
  bool Read_Values(const TImportRows& rows) override;
  void Bind_Values(TDbCommand& insert) override;
};

class TOVPoint : public TOVTrackWriter {
 public:
  TOVPoint(const std::vector<int>& NewMap, TIdValueList& FkList, TNegativeRule Negative);
  double Depth = 0;
  std::optional<double> Value;

 protected:
  TRowRules Track_Fields(TSchemaFields& schema) override;
  bool Read_Values(const TImportRows& rows) override;
  void Bind_Values(TDbCommand& insert) override;
  std::string Positioned_Insert() const override;
  void Bind_Position(TDbCommand& insert) override;
};

class TOVPText : public TOVTrackWriter {
 public:
  TOVPText(const std::vector<int>& NewMap, TIdValueList& FkList);
  double Depth = 0;
  std::string Value;

 protected:
  TRowRules Track_Fields(TSchemaFields& schema) override;
  bool Read_Values(const TImportRows& rows) override;
  void Bind_Values(TDbCommand& insert) override;
};
