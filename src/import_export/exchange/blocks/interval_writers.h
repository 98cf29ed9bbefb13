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
// Depths are stored times the depth factor, to two decimals; a top below
// its base is exchanged with it.

// The writers whose rows carry a comment: lines of the same borehole, type
// and depths share one comment, their comment lines joined, written when
// the key changes and when the block ends.
class TOVCommentedInterval : public TOVFkPrimitive {
 public:
  TOVCommentedInterval(int value_count, const std::vector<int>& NewMap, TIdValueList& FkList, TDbQuery* FkTable,
                       std::string Table, std::string Caption, TdmLoad::TCommandKind CommentUpdate);
  void Write(TImportRows& rows) override;
  // A borehole's pending comment lines are written before the next one starts.
  void SetBhId(std::int32_t value) override;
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
  // The type, the two depths (put in order) and the comment of a row from
  // its logical values.
  void Read_Interval(const TImportRows& rows, int type, int top, int base, int comment);

 private:
  struct TPrevRecInfo {
    std::int32_t BhId = -1, TypeId = -1;
    std::optional<double> Depth1, Depth2;
    std::vector<std::optional<double>> Others;
    bool operator==(const TPrevRecInfo&) const = default;
  };
  TdmLoad::TCommandKind fCommentUpdate;
  std::vector<std::string> memo;
  TPrevRecInfo fPrev;
};

class TOVLithology : public TOVCommentedInterval {
 public:
  TOVLithology(const std::vector<int>& NewMap, TIdValueList& FkList);
  bool ParseLine(const TImportRows& rows, double TotalDepth) override;
  bool SaveRecord() override;

 protected:
  TRowRules Value_Fields(TSchemaFields& schema) override;
};

class TOVAquifer : public TOVCommentedInterval {
 public:
  TOVAquifer(const std::vector<int>& NewMap, TIdValueList& FkList);
  bool ParseLine(const TImportRows& rows, double TotalDepth) override;
  bool SaveRecord() override;
  std::optional<double> Date;

 protected:
  TRowRules Value_Fields(TSchemaFields& schema) override;
};

// Raster log images: each line places an image along a borehole between
// two depths, the image's pixel rows header base to footer top spanning
// them. An image from another folder is copied into the project folder
// once the import is in the project, asking what to do with one of the same
// name there. A line whose image cannot be found or read is a bad row.
class TOVBitmap : public TOVFkPrimitive {
 public:
  // Path: the folder of the imported file; OverwriteOpt: the import's
  // answer for a borehole that exists, the first answer for images too
  // (0 skip, 1 create a new file, 2 overwrite, 3 keep).
  TOVBitmap(const std::vector<int>& NewMap, TIdValueList& FkList, std::string Path, int OverwriteOpt);
  bool Check(const std::vector<TFieldValue>& values, std::string& reason) override;
  bool ParseLine(const TImportRows& rows, double TotalDepth) override;
  bool SaveRecord() override;
  // Copies the images of the written rows into the project folder.
  void After_Commit() override;

  std::string Path;
  bh_bitmap_type Bitmap;
  std::int32_t TypeId = -1;
  int fBitmapOverwriteOpt = 0;

 protected:
  TRowRules Value_Fields(TSchemaFields& schema) override;

 private:
  // The image's file beside the imported file.
  std::string source_of(std::string_view name) const;
  // The name the image gets in the project folder as the answers to "File
  // Exists" say; `copy` false when the image there stays.
  std::string project_name(const std::string& name, bool& copy);
  bool fAskEach = true;
  // The images to copy after the commit and the names they get.
  struct TPendingCopy {
    std::string Source, Name;
    bool Copy = true;
  };
  std::vector<TPendingCopy> fCopies;
};

// Depths that are missing stay missing (null) where the table allows it.
class TOVStratigraphy : public TOVCommentedInterval {
 public:
  TOVStratigraphy(const std::vector<int>& NewMap, TIdValueList& FkList);
  bool ParseLine(const TImportRows& rows, double TotalDepth) override;
  bool SaveRecord() override;
  bool D1_Defined = false, D2_Defined = false;

 protected:
  TOVStratigraphy(const std::vector<int>& NewMap, TIdValueList& FkList, TDbQuery* FkTable, const std::string& Table,
                  const std::string& Caption);
  TRowRules Value_Fields(TSchemaFields& schema) override;
};

// As the stratigraphy, in its own table, without comments.
class TOVHydroStratigraphy : public TOVStratigraphy {
 public:
  TOVHydroStratigraphy(const std::vector<int>& NewMap, TIdValueList& FkList);
  bool SaveRecord() override;
};

class TOVWellConst : public TOVCommentedInterval {
 public:
  TOVWellConst(const std::vector<int>& NewMap, TIdValueList& FkList);
  bool ParseLine(const TImportRows& rows, double TotalDepth) override;
  bool SaveRecord() override;
  // Missing diameters and offset are written as null.
  std::optional<double> Diameter1, Diameter2, Offset;

 protected:
  TRowRules Value_Fields(TSchemaFields& schema) override;
};

class TOVPattern : public TOVTablePrimitive {
 public:
  explicit TOVPattern(const std::vector<int>& NewMap);
  bool Check(const std::vector<TFieldValue>& values, std::string& reason) override;
  bool ParseLine(const TImportRows& rows, double TotalDepth) override;
  bool SaveRecord() override;
  double Depth1 = 0, Depth2 = 0;
  std::string Comment;
  pattern_rec Pattern;

 protected:
  TRowRules Value_Fields(TSchemaFields& schema) override;
};

class TOVRockColor : public TOVTablePrimitive {
 public:
  explicit TOVRockColor(const std::vector<int>& NewMap);
  bool ParseLine(const TImportRows& rows, double TotalDepth) override;
  bool SaveRecord() override;
  double Depth1 = 0, Depth2 = 0;
  std::int32_t Color = 0;
  std::string ColorText;

 protected:
  TRowRules Value_Fields(TSchemaFields& schema) override;
};


