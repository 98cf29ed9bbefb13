#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "borehole_outputs/text_export_options.h"
#include "database/data_track_type.h"

class TDbConnection;
class TDbQuery;

// One track-organised borehole table written as delimited text in wide
// form: one line per distinct depth (or interval, or interval and date) of
// each borehole, one column per track of the table, so that every track's
// value at a depth stands on one line.
// Whether an output file that exists may be replaced.
using TConfirmReplace = std::function<bool(const std::string& path)>;

class TCustomExportGeoData {
 public:
  explicit TCustomExportGeoData(TDbConnection& connection);
  virtual ~TCustomExportGeoData();
  TCustomExportGeoData(const TCustomExportGeoData&) = delete;
  TCustomExportGeoData& operator=(const TCustomExportGeoData&) = delete;

  char Delimiter = '\t';
  std::string Dir, Filename;
  std::string DepthUnit;
  std::int32_t BhId = 0;
  bool AllLogs = true, Enabled = false, ViewFile = false, IncludeTitles = true;

  // Asked with the path when the output file exists: true replaces it.
  // Without it the file is replaced, as a script's outputs are made anew
  // on every run.
  TConfirmReplace ConfirmReplace;

  // False when nothing was written (declined, not writable).
  bool WriteAllData();

 protected:
  TDataTrackType fTrackType = dttUnknown;
  std::string fDepthName;
  bool fHasUnits = true;
  std::string Table() const;
  // Why the boreholes chosen hold no row of the table.
  std::string No_Rows_Reason() const;
  // "interval data", "point text", ... for the messages.
  std::string Data_Kind() const;
  std::vector<std::string> Depth_Columns() const;
  virtual std::string Build_Titles_Query() const;
  virtual void Write_Borehole(std::int32_t bh_id, const std::string& name, std::vector<std::string>& lines);

 private:
  TDbConnection& fConn;
  struct TTrack {
    std::int64_t id;
    std::string name, units;
  };
  std::vector<TTrack> m_tracks;
  // The values written that are not null: with none, the table is no export.
  std::size_t m_values = 0;
};

class TExportPoints : public TCustomExportGeoData {
 public:
  explicit TExportPoints(TDbConnection& connection);
};
class TExportPText : public TExportPoints {
 public:
  explicit TExportPText(TDbConnection& connection);
};
class TExportIntervals : public TCustomExportGeoData {
 public:
  explicit TExportIntervals(TDbConnection& connection);
};
class TExportIText : public TExportIntervals {
 public:
  explicit TExportIText(TDbConnection& connection);
};
class TExportTmIntervals : public TExportIntervals {
 public:
  explicit TExportTmIntervals(TDbConnection& connection);
};

// Kind 1 interval data, 2 interval text, 3 point data, 4 point text, 5
// time-interval data, into the text options' file. export_all_logs
// (BM_EXCHANGE EXPORT_ALL_LOGS): 1 the current borehole, 2 the enabled
// ones, 3 all. Raises EOvError "Cannot export for an unknown table type."
// for another kind. confirm_replace answers for a file that exists.
bool Export_Borehole_Table_To_Text(int kind, int export_all_logs, const TText_Export_Options& text,
                                   const TConfirmReplace& confirm_replace = {});
