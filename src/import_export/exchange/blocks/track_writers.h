#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "import_export/exchange/blocks/import_writers.h"
#include "import_export/exchange/blocks/straight_hole_positions.h"
#include "import_export/loader/load_dm.h"
#include "database/project_writers/project_table_writer.h"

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
                 std::string Table, std::string TypeColumn, std::string Caption, TNegativeRule Negative = {});
  ~TOVTrackWriter() override;
  // The rows go to the database a group at a time; the last group is
  // written before Write returns, and a row the database refuses is named
  // by its own line.
  void Write(TImportRows& rows) override;
  bool SaveRecord() override;
  // Whether every row written so far got its position with it.
  bool Rows_Positioned() const override { return !fUnpositioned; }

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
  // The table's columns of the row's values after BhId and the type
  // column, and the values in their order.
  virtual std::vector<std::string> Value_Columns() const = 0;
  virtual void Row_Values(std::vector<TDbValue>& row, std::size_t at) const = 0;
  // The depths that place the row, as read: one for a point, two for an
  // interval; their count.
  virtual int Row_Depths(double (&depths)[2]) const = 0;
  // A numeric value after the negative rule; false drops the line.
  bool Numeric_Value(const TFieldValue& value, std::optional<double>& number) const;

  std::string fTypeColumn;

 private:
  // Whether the current borehole's row gets its position at insert.
  bool Positioned();
  TProjectTableWriter::TBulk& Inserter(bool positioned);
  // Writes the rows still held (by both inserters, or by one); a refused
  // one is named to `rows`.
  void Flush(TImportRows& rows);
  void Flush(TImportRows& rows, int which);
  // Names the row that made the inserter fail, of the held_before rows it
  // held when it began to write.
  void Name_Refused_Row(TImportRows& rows, int which, std::size_t held_before);

  TNegativeRule fNegative;
  std::int32_t fLineTrack = -1;
  int fLine = 0;
  // The group of the row before: its borehole, its track, and whether its
  // rows are written.
  std::int32_t fGroupBhId = -1, fGroupTrack = -1;
  bool fGroupWritten = false;
  bool fUnpositioned = false;
  std::optional<TStraightHolePositions> fPositions;
  // One inserter for rows written with their positions, one for the others.
  std::unique_ptr<TProjectTableWriter::TBulk> fInserters[2];
  // The lines of the rows an inserter holds, in its order.
  std::vector<int> fHeldLines[2];
  TImportRows* fRows = nullptr;
};

class TOVInterval : public TOVTrackWriter {
 public:
  TOVInterval(const std::vector<int>& NewMap, TIdValueList& FkList, TNegativeRule Negative);
  double Depth1 = 0, Depth2 = 0;
  std::optional<double> Value;

 protected:
  TRowRules Track_Fields(TSchemaFields& schema) override;
  bool Read_Values(const TImportRows& rows) override;
  std::vector<std::string> Value_Columns() const override;
  void Row_Values(std::vector<TDbValue>& row, std::size_t at) const override;
  int Row_Depths(double (&depths)[2]) const override {
    depths[0] = Depth1, depths[1] = Depth2;
    return 2;
  }
};

class TOVIText : public TOVTrackWriter {
 public:
  TOVIText(const std::vector<int>& NewMap, TIdValueList& FkList);
  double Depth1 = 0, Depth2 = 0;
  std::string Value;

 protected:
  TRowRules Track_Fields(TSchemaFields& schema) override;
  bool Read_Values(const TImportRows& rows) override;
  std::vector<std::string> Value_Columns() const override;
  void Row_Values(std::vector<TDbValue>& row, std::size_t at) const override;
  int Row_Depths(double (&depths)[2]) const override {
    depths[0] = Depth1, depths[1] = Depth2;
    return 2;
  }
};

class TOVTmInterval : public TOVTrackWriter {
 public:
  TOVTmInterval(const std::vector<int>& NewMap, TIdValueList& FkList, TNegativeRule Negative);
  double Depth1 = 0, Depth2 = 0;
  std::optional<double> Value, Date;

 protected:
  TRowRules Track_Fields(TSchemaFields& schema) override;
  bool Read_Values(const TImportRows& rows) override;
  std::vector<std::string> Value_Columns() const override;
  void Row_Values(std::vector<TDbValue>& row, std::size_t at) const override;
  int Row_Depths(double (&depths)[2]) const override {
    depths[0] = Depth1, depths[1] = Depth2;
    return 2;
  }
};

class TOVPoint : public TOVTrackWriter {
 public:
  TOVPoint(const std::vector<int>& NewMap, TIdValueList& FkList, TNegativeRule Negative);
  double Depth = 0;
  std::optional<double> Value;

 protected:
  TRowRules Track_Fields(TSchemaFields& schema) override;
  bool Read_Values(const TImportRows& rows) override;
  std::vector<std::string> Value_Columns() const override;
  void Row_Values(std::vector<TDbValue>& row, std::size_t at) const override;
  int Row_Depths(double (&depths)[2]) const override {
    depths[0] = Depth;
    return 1;
  }
};

class TOVPText : public TOVTrackWriter {
 public:
  TOVPText(const std::vector<int>& NewMap, TIdValueList& FkList);
  double Depth = 0;
  std::string Value;

 protected:
  TRowRules Track_Fields(TSchemaFields& schema) override;
  bool Read_Values(const TImportRows& rows) override;
  std::vector<std::string> Value_Columns() const override;
  void Row_Values(std::vector<TDbValue>& row, std::size_t at) const override;
  int Row_Depths(double (&depths)[2]) const override {
    depths[0] = Depth;
    return 1;
  }
};
