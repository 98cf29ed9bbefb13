#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "import_export/exchange/blocks/import_writers.h"
#include "import_export/loader/load_dm.h"

class TDbCommand;

// The depth-interval blocks: aquifers, lithology, stratigraphy,
// hydrostratigraphy, well construction, fill patterns and rock colours.
// Each borehole's old rows of the block's table go when its first line is
// met; depths are stored times the depth factor, to two decimals.

// The writers whose rows carry a comment: lines of the same borehole, type
// and depths share one comment, their comment lines joined, written when
// the key changes and when the writer is freed.
class TOVCommentedInterval : public TOVFkPrimitive {
 public:
  TOVCommentedInterval(TNameMap& Map, int value_count, const std::vector<int>& NewMap, TIdValueList& FkList,
                       TDbQuery* FkTable, std::string Table, TdmLoad::TCommandKind CommentUpdate);
  ~TOVCommentedInterval() override;
  // A borehole's pending comment lines are written before the next one starts.
  void SetBhId(std::int32_t value) override;
  void ClearBorehole() override;
  // Writes the pending comment lines.
  void FlushComment();

  double Depth1 = 0, Depth2 = 0;
  std::string Comment;

 protected:
  // Before each insert: the key of the row to be written (depths as stored,
  // with the row's other values) and the line's comment. False when the
  // line continues the row before, all of its values the same: the export
  // writes each line of a comment as a line of its own, repeating the row,
  // and such a line adds to that row's comment instead of another row.
  bool Note_Row(std::int32_t type_id, const std::optional<double>& d1, const std::optional<double>& d2,
                const std::vector<std::optional<double>>& others = {});

 private:
  struct TPrevRecInfo {
    std::int32_t BhId = -1, TypeId = -1;
    std::optional<double> Depth1, Depth2;
    std::vector<std::optional<double>> Others;
    bool operator==(const TPrevRecInfo&) const = default;
  };
  std::string fTable;
  TdmLoad::TCommandKind fCommentUpdate;
  std::vector<std::string> memo;
  TPrevRecInfo fPrev;
};

class TOVLithology : public TOVCommentedInterval {
 public:
  TOVLithology(TNameMap& Map, const std::vector<int>& NewMap, TIdValueList& FkList);
  bool ParseLine(const std::vector<std::string>& Values, double TotalDepth) override;
  bool SaveRecord() override;
};

class TOVAquifer : public TOVCommentedInterval {
 public:
  TOVAquifer(TNameMap& Map, const std::vector<int>& NewMap, TIdValueList& FkList);
  bool ParseLine(const std::vector<std::string>& Values, double TotalDepth) override;
  bool SaveRecord() override;
  std::optional<double> Date;
};

// Raster log images: each line places an image along a borehole between
// two depths, the image's pixel rows header base to footer top spanning
// them. An image from another folder is copied into the project folder,
// asking what to do with one of the same name there. A line with any
// problem is reported and not written.
class TOVBitmap : public TOVFkPrimitive {
 public:
  // Path: the folder of the imported file; OverwriteOpt: the import's
  // answer for a borehole that exists, the first answer for images too
  // (0 skip, 1 create a new file, 2 overwrite, 3 keep).
  TOVBitmap(TNameMap& Map, const std::vector<int>& NewMap, TIdValueList& FkList, std::string Path, int OverwriteOpt);
  void ClearBorehole() override;
  bool ParseLine(const std::vector<std::string>& Values, double TotalDepth) override;
  bool SaveRecord() override;

  std::string Path;
  bh_bitmap_type Bitmap;
  std::int32_t TypeId = -1;
  int fBitmapOverwriteOpt = 0;

 private:
  // Copies the image into the project folder as the answers say; the name
  // the project keeps (empty: none).
  std::string copy_into_project(const std::string& source, const std::string& name);
  bool fAskEach = true;
};

// Depths that are missing stay missing (null), not 0.
class TOVStratigraphy : public TOVCommentedInterval {
 public:
  TOVStratigraphy(TNameMap& Map, const std::vector<int>& NewMap, TIdValueList& FkList);
  bool ParseLine(const std::vector<std::string>& Values, double TotalDepth) override;
  bool SaveRecord() override;
  // Top and base in order when both are given.
  void OrderDepths();
  bool D1_Defined = false, D2_Defined = false;

 protected:
  TOVStratigraphy(TNameMap& Map, const std::vector<int>& NewMap, TIdValueList& FkList, TDbQuery* FkTable,
                  const std::string& Table);
};

// As the stratigraphy, in its own table, without comments.
class TOVHydroStratigraphy : public TOVStratigraphy {
 public:
  TOVHydroStratigraphy(TNameMap& Map, const std::vector<int>& NewMap, TIdValueList& FkList);
  bool SaveRecord() override;
};

class TOVWellConst : public TOVCommentedInterval {
 public:
  TOVWellConst(TNameMap& Map, const std::vector<int>& NewMap, TIdValueList& FkList);
  bool ParseLine(const std::vector<std::string>& Values, double TotalDepth) override;
  bool SaveRecord() override;
  // Missing diameters and offset are written as null.
  std::optional<double> Diameter1, Diameter2, Offset;
};

class TOVPattern : public TOVPrimitive {
 public:
  TOVPattern(TNameMap& Map, const std::vector<int>& NewMap);
  void ClearBorehole() override;
  bool ParseLine(const std::vector<std::string>& Values, double TotalDepth) override;
  bool SaveRecord() override;
  double Depth1 = 0, Depth2 = 0;
  std::string Comment;
  pattern_rec Pattern;
};

class TOVRockColor : public TOVPrimitive {
 public:
  TOVRockColor(TNameMap& Map, const std::vector<int>& NewMap);
  void ClearBorehole() override;
  bool ParseLine(const std::vector<std::string>& Values, double TotalDepth) override;
  bool SaveRecord() override;
  double Depth1 = 0, Depth2 = 0;
  std::int32_t Color = 0;
  std::string ColorText;
};
