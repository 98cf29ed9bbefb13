/*
 * Turns rows of depth intervals into inserts through dmLoad: lithology, aquifers, images,
 * stratigraphy, well construction, patterns and rock colours. ParseLine reads a row's cells into
 * members and SaveRecord writes from them, so a value's place in Value_Fields must match the index
 * ParseLine uses. Check sees the borehole's name as value 0 and so counts one higher. Where lines
 * in succession repeat an interval only to carry on its comment, Note_Row lets it be inserted once
 * and FlushComment later writes the gathered text by an update. Images are queued while rows are
 * read and copied after the commit.
 */
#include "import_export/exchange/blocks/interval_writers.h"

#include <cmath>
#include <filesystem>

#include "core/file_utilities.h"
#include "core/project_file_names.h"
#include "core/text_utilities.h"
#include "graphics_tables/raster_functions.h"
#include "import_export/exchange/blocks/overwrite_options.h"
#include "core/db/db_command.h"
#include "platform/text_lines.h"

namespace {

// Keeps an empty cell apart from a zero: null gives nullopt, a cell of 0 gives 0.0. Optional_Value
// makes the reverse step, so the empty cell reaches the table as null.
std::optional<double> optional_number(const TFieldValue& value) {
  return value.Null ? std::nullopt : std::optional<double>(value.Number);
}

TDbValue Optional_Value(const std::optional<double>& value) { return value ? TDbValue::Real(*value) : TDbValue(); }

std::string text_of(const TFieldValue& value) { return std::string(value.Text); }

}  // namespace

// --- Shared comment handling --------------------------------------------------------------------

TOVCommentedInterval::TOVCommentedInterval(int value_count, const std::vector<int>& NewMap, TIdValueList& FkList,
                                           TDbQuery* FkTable, std::string Table, std::string Caption,
                                           TdmLoad::TCommandKind CommentUpdate)
    : TOVFkPrimitive(value_count, NewMap, FkList, FkTable, std::move(Table), std::move(Caption)),
      fCommentUpdate(CommentUpdate) {}

// A comment is written when the next interval or borehole begins, and the block's last interval
// has neither after it. Without the flush here its comment would be lost.
void TOVCommentedInterval::Write(TImportRows& rows) {
  TOVFkPrimitive::Write(rows);
  FlushComment();
}

// A change of borehole ends the comment being gathered. FlushComment takes the borehole from
// fPrev, not from fBhId, so the text goes to the row it was read with.
void TOVCommentedInterval::SetBhId(std::int32_t value) {
  FlushComment();
  TOVFkPrimitive::SetBhId(value);
}

// The indexes are places in the writer's own Value_Fields; a negative comment index gives an empty
// comment. Depths stay in the file's units until SaveRecord puts them through Stored_Depth.
void TOVCommentedInterval::Read_Interval(const TImportRows& rows, int type, int top, int base, int comment) {
  Depth1 = At(rows, top).Number;
  Depth2 = At(rows, base).Number;
  DataType = std::string(Trim_View(At(rows, type).Text));
  Comment = comment >= 0 ? text_of(At(rows, comment)) : std::string();
}

// True when the row starts a new interval, which the caller then inserts; false when it continues
// the one before and only its comment counts. Three lines of Sand 0 to 5 with the comments "fine",
// "" and "wet" return true, false, false and leave "fine" and "wet" in memo. Only the last noted
// row is compared, so Sand, Clay, Sand gives three inserts. Callers pass depths as stored: with
// multiplier 1, tops of 1.001 and 1.004 are both 1.00.
bool TOVCommentedInterval::Note_Row(std::int32_t type_id, const std::optional<double>& d1,
                                    const std::optional<double>& d2, const std::vector<std::optional<double>>& others) {
  const TPrevRecInfo key{fBhId, type_id, d1, d2, others};
  const bool new_row = !(key == fPrev);
  if (new_row) {
    // The flush must come before fPrev takes the new key, because it finds the row to update by
    // fPrev. The new row's comment is added only afterwards, or it would join the previous
    // interval's text.
    FlushComment();
    fPrev = key;
  }
  if (!Trim_Text(Comment).empty()) memo.push_back(Comment);
  return new_row;
}

// Joins the gathered lines with CR LF and writes them to the row fPrev describes, which SaveRecord
// has inserted by then. With nothing gathered no update runs and the comment stays null.
void TOVCommentedInterval::FlushComment() {
  if (!memo.empty() && fPrev.BhId > 0) {
    std::string text;
    for (std::size_t i = 0; i < memo.size(); ++i) text += (i ? "\r\n" : "") + memo[i];
    TDbCommand& update = dmLoad->Command(fCommentUpdate);
    update.ParamByName("Comment").Value = TDbValue::Text(Trim_Text(text));
    update.ParamByName("BhId").Value = TDbValue::Integer(fPrev.BhId);
    update.ParamByName("TypeId").Value = TDbValue::Integer(fPrev.TypeId);
    update.ParamByName("Depth1").Value = Optional_Value(fPrev.Depth1);
    update.ParamByName("Depth2").Value = Optional_Value(fPrev.Depth2);
    update.Execute();
  }
  // Cleared even when no update ran, so that no line slips into the next interval's comment.
  memo.clear();
}

// --- Lithology ------------------------------------------------------------------------------------

TOVLithology::TOVLithology(const std::vector<int>& NewMap, TIdValueList& FkList)
    : TOVCommentedInterval(4, NewMap, FkList, &dmLoad->qLithType, "Lithology", "Lithology",
                           TdmLoad::ckUpdateLithComment) {}

TRowRules TOVLithology::Value_Fields(TSchemaFields& schema) {
  // ParseLine picks these by place: 0 name, 1 top, 2 base, 3 comment. The name's rule comes from
  // the type table, as the insert stores only the type's id.
  return {schema.Field("LithType", "Name", "Lithology"), schema.Field("Lithology", "Depth1"),
          Interval_Base(schema.Field("Lithology", "Depth2")), schema.Field("Lithology", "Comment")};
}

bool TOVLithology::ParseLine(const TImportRows& rows, double) {
  Read_Interval(rows, 0, 1, 2, 3);
  return true;
}

bool TOVLithology::SaveRecord() {
  const std::int32_t type = DataTypeId();
  // Leaving before Note_Row keeps fPrev and memo on the last interval taken; this line's comment
  // is dropped with it.
  if (type < 0) return false;
  const double d1 = Stored_Depth(Depth1), d2 = Stored_Depth(Depth2);
  if (!Note_Row(type, d1, d2)) return false;
  TDbCommand& insert = dmLoad->Command(TdmLoad::ckInsertLith);
  insert.ParamByName("BhId").Value = TDbValue::Integer(fBhId);
  insert.ParamByName("Depth1").Value = TDbValue::Real(d1);
  insert.ParamByName("Depth2").Value = TDbValue::Real(d2);
  insert.ParamByName("LithTypeId").Value = TDbValue::Integer(type);
  // Null for now: the comment may run over further lines, so FlushComment fills it in once the
  // interval is complete.
  insert.ParamByName("Comment").Value = TDbValue();
  insert.Execute();
  return true;
}

// --- Aquifer ----------------------------------------------------------------------------------------

TOVAquifer::TOVAquifer(const std::vector<int>& NewMap, TIdValueList& FkList)
    : TOVCommentedInterval(5, NewMap, FkList, &dmLoad->qAquiferType, "Aquifer", "Aquifers",
                           TdmLoad::ckUpdateAquiferComment) {}

TRowRules TOVAquifer::Value_Fields(TSchemaFields& schema) {
  TFieldRule type = schema.Field("AquiferType", "Name", "Aquifer");
  type.Required = false;  // an aquifer without a name is "Aquifer 1"
  return {type, schema.Field("Aquifer", "SampleDate"), schema.Field("Aquifer", "Depth1"),
          Interval_Base(schema.Field("Aquifer", "Depth2")), schema.Field("Aquifer", "Comment")};
}

bool TOVAquifer::ParseLine(const TImportRows& rows, double) {
  Read_Interval(rows, 0, 2, 3, 4);
  // Must be set before SaveRecord calls DataTypeId, which takes an empty name as "Undefined".
  if (DataType.empty()) DataType = "Aquifer 1";
  Date = optional_number(At(rows, 1));
  return true;
}

bool TOVAquifer::SaveRecord() {
  const std::int32_t type = DataTypeId();
  if (type < 0) return false;
  const double d1 = Stored_Depth(Depth1), d2 = Stored_Depth(Depth2);
  // A line that only carries the next line of the row before's comment adds
  // to that comment; the sample date keeps two samplings of one interval apart.
  if (!Note_Row(type, d1, d2, {Date})) return false;
  TDbCommand& insert = dmLoad->Command(TdmLoad::ckInsertAquifer);
  insert.ParamByName("BhId").Value = TDbValue::Integer(fBhId);
  insert.ParamByName("AquiferTypeId").Value = TDbValue::Integer(type);
  insert.ParamByName("SampleDate").Value = Date ? TDbValue::DateTime(*Date) : TDbValue();
  insert.ParamByName("Depth1").Value = TDbValue::Real(d1);
  insert.ParamByName("Depth2").Value = TDbValue::Real(d2);
  insert.ParamByName("Comment").Value = TDbValue();
  insert.Execute();
  return true;
}

// --- Bitmap ---------------------------------------------------------------------------------------

TOVBitmap::TOVBitmap(const std::vector<int>& NewMap, TIdValueList& FkList, std::string Path, int OverwriteOpt)
    : TOVFkPrimitive(6, NewMap, FkList, &dmLoad->qBitmapType, "Bitmap", "Bitmaps"),
      Path(std::move(Path)),
      fBitmapOverwriteOpt(OverwriteOpt) {}

TRowRules TOVBitmap::Value_Fields(TSchemaFields& schema) {
  TFieldRule file = schema.Field("Bitmap", "Filename", "File Name");
  file.Required = true;
  TFieldRule type = schema.Field("BitmapType", "Name", "Bitmap Type");
  type.Required = false;  // an image without a type is "Undefined"
  return {schema.Field("Bitmap", "Depth1"), Interval_Base(schema.Field("Bitmap", "Depth2")), schema.Field("Bitmap", "Header"),
          schema.Field("Bitmap", "Footer"), file, type};
}

namespace {

// Brings two spellings of a folder together: "C:/logs//" becomes "C:/logs". One character always
// stays, so the root "/" is not cut to nothing.
std::string without_trailing_delimiter(std::string folder) {
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  return folder;
}

}  // namespace

// Adds a "/" only where Path lacks a delimiter: "C:/logs" and " a.png " give "C:/logs/a.png", and
// an empty Path leaves the name alone. Check and ParseLine both come through here, so the file
// checked is the file used.
std::string TOVBitmap::source_of(std::string_view name) const {
  std::string folder = Path;
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  return folder + std::string(Trim_View(name));
}

// The depths are values 1 and 2 and the file name is value 5, where At in ParseLine counts them 0,
// 1 and 4. The first test that fails gives the reason. The picture size found here is not kept;
// ParseLine reads it again.
bool TOVBitmap::Check(const std::vector<TFieldValue>& values, std::string& reason) {
  if (!TOVFkPrimitive::Check(values, reason)) return false;
  if (std::fabs(values[2].Number - values[1].Number) < 1E-6) {
    reason = "the image's interval has no thickness";
    return false;
  }
  const std::string source = source_of(values[5].Text);
  std::error_code error;
  std::int32_t width = 0, height = 0;
  // With an error_code the call returns false instead of throwing, so a path that cannot be
  // examined refuses this one row, as a folder's path does.
  if (!std::filesystem::is_regular_file(source, error)) {
    reason = "the image " + source + " does not exist";
    return false;
  }
  if (!Get_Graphic_File_Size(source, width, height)) {
    reason = "the image " + source + " is not a picture the program reads";
    return false;
  }
  return true;
}

// Decides the name an image gets in the project folder and, through copy, whether it is copied at
// all. A free name is taken as it is. For a taken one, option 1 gives a new numbered name, 2
// copies to the same name, and any other value keeps the file already there.
std::string TOVBitmap::project_name(const std::string& name, bool& copy) {
  const std::filesystem::path target = std::filesystem::path(Current_Project_Folder()) / name;
  copy = true;
  std::error_code error;
  if (!std::filesystem::exists(target, error)) return name;
  if (fAskEach) {
    const int answer = OverwriteIt(name, fBitmapOverwriteOpt);
    // Answers 12, 13 and 14 end the asking, and the option set below then holds for later images.
    // Answer 13 sets option 0, so later images with taken names are left uncopied without a
    // question; answer 7 sets 0 too, but the next taken name is asked about again.
    if (answer == 12 || answer == 13 || answer == 14) fAskEach = false;
    fBitmapOverwriteOpt = answer == 1 || answer == 12 ? 1 : answer == 7 || answer == 13 ? 0 : 2;
  }
  switch (fBitmapOverwriteOpt) {
    case 1:
      return std::filesystem::path(Make_Unique_Numbered_File_Name(target.string())).filename().string();
    case 2:
      return name;
    default:
      // The image of that name in the project folder stays, and the row
      // points at it.
      copy = false;
      return name;
  }
}

bool TOVBitmap::ParseLine(const TImportRows& rows, double) {
  Bitmap = bh_bitmap_type();
  Bitmap.ok = true;
  Bitmap.d1 = At(rows, 0).Number;
  Bitmap.d2 = At(rows, 1).Number;
  // Without a header base the image's top is the interval's top; without a
  // footer top its bottom is the interval's base.
  Bitmap.header_base = At(rows, 2).Null ? 0 : static_cast<std::int32_t>(At(rows, 2).Number);
  Bitmap.footer_top = At(rows, 3).Null ? -1 : static_cast<std::int32_t>(At(rows, 3).Number);
  DataType = std::string(Trim_View(At(rows, 5).Text));
  // The type is settled before a copy is queued, so a row passed over for want of a type id leaves
  // nothing in fCopies.
  TypeId = DataTypeId();
  if (TypeId < 0) return false;
  const std::string name(Trim_View(At(rows, 4).Text));
  const std::string source = source_of(name);
  Get_Graphic_File_Size(source, Bitmap.width, Bitmap.height);
  // Takes the whole record, so the depths, header, footer and picture size are filled in first.
  // The depths are still in the file's units; SaveRecord scales the adjusted ones like the plain
  // ones.
  TdmLoad::Adjust_Bitmap_Depths(Bitmap);
  Bitmap.file_name = name;
  // An image already in the project folder keeps its name and needs no copy. The project folder
  // may end in a delimiter where parent_path does not, so both are cut alike.
  if (Texts_Equal(without_trailing_delimiter(std::filesystem::path(source).parent_path().string()),
                  without_trailing_delimiter(Current_Project_Folder()), false))
    return true;
  // An image from another folder is copied into the project folder, under
  // the name the answers give; the same image is copied once.
  for (const TPendingCopy& pending : fCopies)
    if (pending.Source == source) {
      // Follows the decision made for the first row of this image: if it went in under a new
      // numbered name, this row points at that name too, without a second question.
      Bitmap.file_name = pending.Name;
      return true;
    }
  bool copy = true;
  Bitmap.file_name = project_name(name, copy);
  // Queued even when copy is false, so that later rows of the image find the decision;
  // After_Commit passes such entries over.
  fCopies.push_back({source, Bitmap.file_name, copy});
  return true;
}

// All four depths go through Stored_Depth: with a multiplier of 0.3048 a base of 10 is stored as
// 3.05. Empty header and footer cells are stored as the 0 and -1 that ParseLine set, not as null.
bool TOVBitmap::SaveRecord() {
  TDbCommand& insert = dmLoad->Command(TdmLoad::ckInsertBitmap);
  insert.ParamByName("BhId").Value = TDbValue::Integer(fBhId);
  insert.ParamByName("Depth1").Value = TDbValue::Real(Stored_Depth(Bitmap.d1));
  insert.ParamByName("Depth2").Value = TDbValue::Real(Stored_Depth(Bitmap.d2));
  insert.ParamByName("Depth1Adj").Value = TDbValue::Real(Stored_Depth(Bitmap.d1_adjusted));
  insert.ParamByName("Depth2Adj").Value = TDbValue::Real(Stored_Depth(Bitmap.d2_adjusted));
  insert.ParamByName("Filename").Value = TDbValue::Text(Bitmap.file_name);
  insert.ParamByName("Header").Value = TDbValue::Integer(Bitmap.header_base);
  insert.ParamByName("Footer").Value = TDbValue::Integer(Bitmap.footer_top);
  insert.ParamByName("BitmapHeight").Value = TDbValue::Integer(Bitmap.height);
  insert.ParamByName("BitmapWidth").Value = TDbValue::Integer(Bitmap.width);
  insert.ParamByName("DataOk").Value = TDbValue::Boolean(Bitmap.ok);
  insert.ParamByName("BitmapTypeId").Value = TDbValue::Integer(TypeId);
  insert.Execute();
  return true;
}

void TOVBitmap::After_Commit() {
  // The images are copied only once their rows are in the project, so that
  // an import that was undone leaves the project folder as it was.
  for (const TPendingCopy& pending : fCopies)
    if (pending.Copy)
      Copy_File_Checked(pending.Source, (std::filesystem::path(Current_Project_Folder()) / pending.Name).string());
  fCopies.clear();
}

// --- Stratigraphy ---------------------------------------------------------------------------------

TOVStratigraphy::TOVStratigraphy(const std::vector<int>& NewMap, TIdValueList& FkList)
    : TOVStratigraphy(NewMap, FkList, &dmLoad->qStratType, "Stratigraphy", "Stratigraphy") {}

TOVStratigraphy::TOVStratigraphy(const std::vector<int>& NewMap, TIdValueList& FkList, TDbQuery* FkTable,
                                 const std::string& Table, const std::string& Caption)
    : TOVCommentedInterval(4, NewMap, FkList, FkTable, Table, Caption, TdmLoad::ckUpdateStratComment) {}

TRowRules TOVStratigraphy::Value_Fields(TSchemaFields& schema) {
  const std::string types = fTable == "Stratigraphy" ? "StratType" : "HydroStratType";
  TRowRules rules = {schema.Field(types, "Name", "Unit"), schema.Field(fTable, "Depth1"), Interval_Base(schema.Field(fTable, "Depth2"))};
  // The comment comes last because the table may lack the column: the name and the depths keep
  // their places either way.
  if (schema.Has_Column(fTable, "Comment")) rules.push_back(schema.Field(fTable, "Comment"));
  return rules;
}

bool TOVStratigraphy::ParseLine(const TImportRows& rows, double) {
  // The flags carry a missing top or base on to SaveRecord, which stores it as null; Depth1 and
  // Depth2 alone could not tell it from a depth of 0.
  D1_Defined = !At(rows, 1).Null;
  D2_Defined = !At(rows, 2).Null;
  Depth1 = At(rows, 1).Number;
  Depth2 = At(rows, 2).Number;
  DataType = std::string(Trim_View(At(rows, 0).Text));
  // Values counts the borehole's name too: borehole, unit and two depths make 4, so a fifth value
  // is the comment, which At finds at 3.
  Comment = rows.Values().size() > 4 ? text_of(At(rows, 3)) : std::string();
  return true;
}

bool TOVStratigraphy::SaveRecord() {
  const std::int32_t type = DataTypeId();
  if (type < 0) return false;
  const std::optional<double> d1 = D1_Defined ? std::optional<double>(Stored_Depth(Depth1)) : std::nullopt;
  const std::optional<double> d2 = D2_Defined ? std::optional<double>(Stored_Depth(Depth2)) : std::nullopt;
  if (!Note_Row(type, d1, d2)) return false;
  TDbCommand& insert = dmLoad->Command(TdmLoad::ckInsertStrat);
  insert.ParamByName("BhId").Value = TDbValue::Integer(fBhId);
  insert.ParamByName("Depth1").Value = Optional_Value(d1);
  insert.ParamByName("Depth2").Value = Optional_Value(d2);
  insert.ParamByName("StratTypeId").Value = TDbValue::Integer(type);
  insert.ParamByName("Comment").Value = TDbValue();
  insert.Execute();
  return true;
}

TOVHydroStratigraphy::TOVHydroStratigraphy(const std::vector<int>& NewMap, TIdValueList& FkList)
    : TOVStratigraphy(NewMap, FkList, &dmLoad->qHydroStratType, "HydroStratigraphy", "HydroStratigraphy") {}

// Works without Note_Row, so a row that repeats the one before is inserted again: two equal lines
// give two rows here and one in TOVStratigraphy.
bool TOVHydroStratigraphy::SaveRecord() {
  const std::int32_t type = DataTypeId();
  if (type < 0) return false;
  TDbCommand& insert = dmLoad->Command(TdmLoad::ckInsertHydroStrat);
  insert.ParamByName("BhId").Value = TDbValue::Integer(fBhId);
  insert.ParamByName("Depth1").Value = D1_Defined ? TDbValue::Real(Stored_Depth(Depth1)) : TDbValue();
  insert.ParamByName("Depth2").Value = D2_Defined ? TDbValue::Real(Stored_Depth(Depth2)) : TDbValue();
  insert.ParamByName("HydroStratTypeId").Value = TDbValue::Integer(type);
  insert.ParamByName("Comment").Value = TDbValue();
  insert.Execute();
  return true;
}

// --- Well construction --------------------------------------------------------------------------------

TOVWellConst::TOVWellConst(const std::vector<int>& NewMap, TIdValueList& FkList)
    : TOVCommentedInterval(7, NewMap, FkList, &dmLoad->qWellConstType, "WellConstruction", "Well Construction",
                           TdmLoad::ckUpdateWellConstComment) {}

TRowRules TOVWellConst::Value_Fields(TSchemaFields& schema) {
  return {schema.Field("WellConstructionType", "Name", "Construction"),
          schema.Field("WellConstruction", "Depth1"),
          Interval_Base(schema.Field("WellConstruction", "Depth2")),
          schema.Field("WellConstruction", "Diameter1"),
          schema.Field("WellConstruction", "Diameter2"),
          schema.Field("WellConstruction", "Offset"),
          schema.Field("WellConstruction", "Comment")};
}

bool TOVWellConst::ParseLine(const TImportRows& rows, double) {
  Read_Interval(rows, 0, 1, 2, 6);
  // Diameters and offset are stored as read; DepthMultiplier is applied to the two depths only.
  Diameter1 = optional_number(At(rows, 3));
  Diameter2 = optional_number(At(rows, 4));
  Offset = optional_number(At(rows, 5));
  return true;
}

bool TOVWellConst::SaveRecord() {
  const std::int32_t type = DataTypeId();
  if (type < 0) return false;
  const double d1 = Stored_Depth(Depth1), d2 = Stored_Depth(Depth2);
  // Diameters and offset help decide what a new row is: 0 to 10 with diameter 4 and then 0 to 10
  // with diameter 6 are two rows, while a line repeating every value only adds its comment.
  if (!Note_Row(type, d1, d2, {Diameter1, Diameter2, Offset})) return false;
  TDbCommand& insert = dmLoad->Command(TdmLoad::ckInsertWellConst);
  insert.ParamByName("BhId").Value = TDbValue::Integer(fBhId);
  insert.ParamByName("Depth1").Value = TDbValue::Real(d1);
  insert.ParamByName("Depth2").Value = TDbValue::Real(d2);
  insert.ParamByName("Diameter1").Value = Optional_Value(Diameter1);
  insert.ParamByName("Diameter2").Value = Optional_Value(Diameter2);
  insert.ParamByName("Offset").Value = Optional_Value(Offset);
  insert.ParamByName("WellConstTypeId").Value = TDbValue::Integer(type);
  insert.ParamByName("Comment").Value = TDbValue();
  insert.Execute();
  return true;
}

// --- Patterns and rock colours -------------------------------------------------------------------------

namespace {

// Takes up to five texts from first on, fewer when the row ends sooner. Both callers pass 4:
// borehole, two depths and comment are values 0 to 3, the pattern's texts 4 to 8.
std::vector<std::string> pattern_texts(const std::vector<TFieldValue>& values, std::size_t first) {
  std::vector<std::string> texts;
  for (std::size_t i = first; i < first + 5 && i < values.size(); ++i) texts.emplace_back(values[i].Text);
  return texts;
}

}  // namespace

TOVPattern::TOVPattern(const std::vector<int>& NewMap) : TOVTablePrimitive(8, NewMap, "Pattern", "Patterns") {}

TRowRules TOVPattern::Value_Fields(TSchemaFields& schema) {
  TRowRules rules = {schema.Field("Pattern", "Depth1"), Interval_Base(schema.Field("Pattern", "Depth2")),
                   schema.Field("Pattern", "Comment")};
  // The five parts of a pattern, each read as the writer reads pattern texts.
  for (const char* caption : {"Pattern", "Size", "Background", "Foreground", "Thickness"}) rules.push_back({caption});
  return rules;
}

// A trial parse: the pattern is thrown away and only the outcome and the reason count, so a text
// that does not read refuses the row before anything is written.
bool TOVPattern::Check(const std::vector<TFieldValue>& values, std::string& reason) {
  if (!TOVTablePrimitive::Check(values, reason)) return false;
  pattern_rec pattern;
  return Parse_Pattern_Columns(pattern_texts(values, 4), pattern, reason);
}

bool TOVPattern::ParseLine(const TImportRows& rows, double) {
  Depth1 = At(rows, 0).Number;
  Depth2 = At(rows, 1).Number;
  Comment = text_of(At(rows, 2));
  std::string reason;
  // Parses the same texts again, now into the member SaveRecord writes from. The reason is not
  // passed on, since Check has already given it for the rows it refused.
  return Parse_Pattern_Columns(pattern_texts(rows.Values(), 4), Pattern, reason);
}

// One insert per line with the comment in it, as repeated lines are not gathered here;
// Optional_Text turns an empty comment into null.
bool TOVPattern::SaveRecord() {
  TDbCommand& insert = dmLoad->Command(TdmLoad::ckInsertPattern);
  insert.ParamByName("BhId").Value = TDbValue::Integer(fBhId);
  insert.ParamByName("Depth1").Value = TDbValue::Real(Stored_Depth(Depth1));
  insert.ParamByName("Depth2").Value = TDbValue::Real(Stored_Depth(Depth2));
  insert.ParamByName("Comment").Value = Optional_Text(Comment);
  insert.ParamByName("PatternTypeId").Value = TDbValue::Integer(Pattern.Number);
  insert.ParamByName("Foreground").Value = TDbValue::Integer(Pattern.Foreground);
  insert.ParamByName("Background").Value = TDbValue::Integer(Pattern.Background);
  insert.ParamByName("PatternSize").Value = TDbValue::Real(Pattern.Size);
  insert.ParamByName("PatternThick").Value = TDbValue::Integer(Pattern.Thickness);
  insert.Execute();
  return true;
}

TOVRockColor::TOVRockColor(const std::vector<int>& NewMap) : TOVTablePrimitive(4, NewMap, "RockColor", "Rock Colors") {}

TRowRules TOVRockColor::Value_Fields(TSchemaFields& schema) {
  return {schema.Field("RockColor", "Depth1"), Interval_Base(schema.Field("RockColor", "Depth2")), schema.Field("RockColor", "Color"),
          schema.Field("RockColor", "ColorText")};
}

bool TOVRockColor::ParseLine(const TImportRows& rows, double) {
  Depth1 = At(rows, 0).Number;
  Depth2 = At(rows, 1).Number;
  // An empty colour cell becomes 0, not null, and a number with decimals loses them.
  Color = At(rows, 2).Null ? 0 : static_cast<std::int32_t>(At(rows, 2).Number);
  ColorText = text_of(At(rows, 3));
  return true;
}

bool TOVRockColor::SaveRecord() {
  TDbCommand& insert = dmLoad->Command(TdmLoad::ckInsertRockColor);
  insert.ParamByName("BhId").Value = TDbValue::Integer(fBhId);
  insert.ParamByName("Depth1").Value = TDbValue::Real(Stored_Depth(Depth1));
  insert.ParamByName("Depth2").Value = TDbValue::Real(Stored_Depth(Depth2));
  insert.ParamByName("Color").Value = TDbValue::Integer(Color);
  // Stored beside the number, and neither is derived from the other: an empty text gives null
  // whatever Color holds.
  insert.ParamByName("ColorText").Value = Optional_Text(ColorText);
  insert.Execute();
  return true;
}
