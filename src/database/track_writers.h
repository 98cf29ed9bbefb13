#pragma once

#include <memory>
#include <string>
#include <vector>

#include "database/data_track_type.h"

class TDbQuery;

// The caption a track's column carries: "Name (Units)" when the names
// dataset has a Units field holding text, else the Name.
std::string Track_Column_Label(TDbQuery& names);

// A visible column of a track table's grid as the datasheet editor saw it.
struct TTrackGridColumn {
  std::string Title;
  std::string FieldName;
};

// Writes the rows of a track-table datasheet back for one borehole: the
// borehole's values of every track shown in the sheet are deleted, then one
// value row is inserted per filled cell. The sheet's columns are matched by
// title to the frame's key columns (depths, sample date) and to the track
// names. Numbers, depths and dates are read in the user's format. The
// caller runs it inside a transaction.
class TTrackWriter {
 public:
  TTrackWriter();
  virtual ~TTrackWriter();
  TTrackWriter(const TTrackWriter&) = delete;
  TTrackWriter& operator=(const TTrackWriter&) = delete;

  int BhId = 0;
  TDataTrackType TrackType = dttUnknown;
  // Per sheet column from column 2 on: the track's type id, or -1 for a key
  // column or a column of no track.
  std::vector<int> TypeIds;

  // lst is the sheet's title row (index = sheet column).
  void SetRequiredFields(const std::vector<std::string>& lst, const std::vector<TTrackGridColumn>& Cols,
                         TDbQuery& NamesTable);
  // Writes one sheet row; a row whose keys do not read is skipped.
  void SaveRow(const std::vector<std::string>& lst);
  // Coordinates of the written tracks of the borehole; a run that does not
  // succeed leaves the borehole marked stale.
  void CalculateXYZValues();

  virtual bool SetKeyColumn(int Col, const std::string& FieldName) = 0;
  // Inserts one value row when the text, trimmed, is not empty.
  virtual void SaveValue(int TypeId, const std::string& Text) = 0;
  virtual bool ReadKeys(const std::vector<std::string>& Row) = 0;
  virtual void DeleteBhColumns() = 0;

 protected:
  static std::string Cell(const std::vector<std::string>& Row, int Col);
  static double Number_Value(const std::string& Text);
};

class TPointWriter : public TTrackWriter {
 public:
  TPointWriter();
  int DepthCol = -1;
  double Depth = 0;
  bool SetKeyColumn(int Col, const std::string& FieldName) override;
  void SaveValue(int TypeId, const std::string& Text) override;
  bool ReadKeys(const std::vector<std::string>& Row) override;
  void DeleteBhColumns() override;
};

class TPTextWriter : public TPointWriter {
 public:
  TPTextWriter();
  void SaveValue(int TypeId, const std::string& Text) override;
  void DeleteBhColumns() override;
};

class TIntervalWriter : public TTrackWriter {
 public:
  TIntervalWriter();
  int Depth1Col = -1, Depth2Col = -1;
  double Depth1 = 0, Depth2 = 0;
  bool SetKeyColumn(int Col, const std::string& FieldName) override;
  void SaveValue(int TypeId, const std::string& Text) override;
  bool ReadKeys(const std::vector<std::string>& Row) override;
  void DeleteBhColumns() override;
};

class TITextWriter : public TIntervalWriter {
 public:
  TITextWriter();
  void SaveValue(int TypeId, const std::string& Text) override;
  void DeleteBhColumns() override;
};

class TTmIntervalWriter : public TIntervalWriter {
 public:
  TTmIntervalWriter();
  int DateCol = -1;
  double Date = 0;
  bool SetKeyColumn(int Col, const std::string& FieldName) override;
  void SaveValue(int TypeId, const std::string& Text) override;
  bool ReadKeys(const std::vector<std::string>& Row) override;
  void DeleteBhColumns() override;
};

// The writer of a track kind; null for dttUnknown.
std::unique_ptr<TTrackWriter> Create_Track_Writer(TDataTrackType Kind);
