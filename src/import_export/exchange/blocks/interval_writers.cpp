#include "import_export/exchange/blocks/interval_writers.h"

#include <cmath>

#include <charconv>
#include <filesystem>

#include "core/date_time.h"
#include "core/file_utilities.h"
#include "core/project_file_names.h"
#include "graphics_tables/raster_functions.h"
#include "import_export/exchange/blocks/overwrite_options.h"
#include "core/format_settings.h"
#include "core/text_conversions.h"
#include "platform/db/db_command.h"
#include "platform/text_lines.h"

namespace {

std::optional<double> optional_real(const std::string& text) {
  double value = 0;
  if (Trim_Text(text).empty() || !Try_Text_To_Real(Trim_Text(text), value)) return std::nullopt;
  return value;
}

TDbValue Optional_Value(const std::optional<double>& value) { return value ? TDbValue::Real(*value) : TDbValue(); }

}  // namespace

// --- Shared comment handling --------------------------------------------------------------------

TOVCommentedInterval::TOVCommentedInterval(TNameMap& Map, int value_count, const std::vector<int>& NewMap,
                                           TIdValueList& FkList, TDbQuery* FkTable, std::string Table,
                                           TdmLoad::TCommandKind CommentUpdate)
    : TOVFkPrimitive(Map, value_count, NewMap, FkList, FkTable), fTable(std::move(Table)), fCommentUpdate(CommentUpdate) {}

TOVCommentedInterval::~TOVCommentedInterval() {
  try {
    FlushComment();
  } catch (const EOvError& error) {
    Report_Line_Problem("Write Error", fTable, true, error.what());
  }
}

void TOVCommentedInterval::SetBhId(std::int32_t value) {
  FlushComment();
  TOVFkPrimitive::SetBhId(value);
}

void TOVCommentedInterval::ClearBorehole() { dmLoad->ClearTable(fTable, fBhId); }

bool TOVCommentedInterval::Note_Row(std::int32_t type_id, const std::optional<double>& d1,
                                    const std::optional<double>& d2, const std::vector<std::optional<double>>& others) {
  const TPrevRecInfo key{fBhId, type_id, d1, d2, others};
  const bool new_row = !(key == fPrev);
  if (new_row) {
    FlushComment();
    fPrev = key;
  }
  if (!Trim_Text(Comment).empty()) memo.push_back(Comment);
  return new_row;
}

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
  memo.clear();
}

// --- Lithology ------------------------------------------------------------------------------------

TOVLithology::TOVLithology(TNameMap& Map, const std::vector<int>& NewMap, TIdValueList& FkList)
    : TOVCommentedInterval(Map, 4, NewMap, FkList, &dmLoad->qLithType, "Lithology", TdmLoad::ckUpdateLithComment) {}

bool TOVLithology::ParseLine(const std::vector<std::string>& Values, double) {
  Depth1 = Depth_Cell(Field_Text(Values, 1));
  Depth2 = Depth_Cell(Field_Text(Values, 2));
  Normalize_Interval_Depths(Depth1, Depth2);
  DataType = Trim_Text(Field_Text(Values, 0));
  Comment = Field_Text(Values, 3);
  return true;
}

bool TOVLithology::SaveRecord() {
  const std::int32_t type = DataTypeId();
  if (type < 0) return false;
  const double d1 = Stored_Depth(Depth1), d2 = Stored_Depth(Depth2);
  if (!Note_Row(type, d1, d2)) return true;
  TDbCommand& insert = dmLoad->Command(TdmLoad::ckInsertLith);
  insert.ParamByName("BhId").Value = TDbValue::Integer(fBhId);
  insert.ParamByName("Depth1").Value = TDbValue::Real(d1);
  insert.ParamByName("Depth2").Value = TDbValue::Real(d2);
  insert.ParamByName("LithTypeId").Value = TDbValue::Integer(type);
  insert.ParamByName("Comment").Value = TDbValue();
  insert.Execute();
  return true;
}

// --- Aquifer ----------------------------------------------------------------------------------------

TOVAquifer::TOVAquifer(TNameMap& Map, const std::vector<int>& NewMap, TIdValueList& FkList)
    : TOVCommentedInterval(Map, 5, NewMap, FkList, &dmLoad->qAquiferType, "Aquifer", TdmLoad::ckUpdateAquiferComment) {}

bool TOVAquifer::ParseLine(const std::vector<std::string>& Values, double) {
  Date.reset();
  const std::string date = Trim_Text(Field_Text(Values, 1));
  double value = 0;
  if (!date.empty() && Try_Text_To_DateTime_Settings(date, Process_Format_Settings(), value)) Date = value;
  Depth1 = Depth_Cell(Field_Text(Values, 2));
  Depth2 = Depth_Cell(Field_Text(Values, 3));
  Normalize_Interval_Depths(Depth1, Depth2);
  DataType = Trim_Text(Field_Text(Values, 0));
  if (DataType.empty()) DataType = "Aquifer 1";
  Comment = Field_Text(Values, 4);
  return true;
}

bool TOVAquifer::SaveRecord() {
  const std::int32_t type = DataTypeId();
  if (type < 0) return false;
  const double d1 = Stored_Depth(Depth1), d2 = Stored_Depth(Depth2);
  // A line that only carries the next line of the row before's comment adds
  // to that comment; the sample date keeps two samplings of one interval apart.
  if (!Note_Row(type, d1, d2, {Date})) return true;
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

TOVBitmap::TOVBitmap(TNameMap& Map, const std::vector<int>& NewMap, TIdValueList& FkList, std::string Path,
                     int OverwriteOpt)
    : TOVFkPrimitive(Map, 6, NewMap, FkList, &dmLoad->qBitmapType),
      Path(std::move(Path)),
      fBitmapOverwriteOpt(OverwriteOpt) {}

void TOVBitmap::ClearBorehole() { dmLoad->ClearTable("Bitmap", fBhId); }

namespace {

std::optional<std::int32_t> whole_number(const std::string& text) {
  std::int32_t value = 0;
  const std::string trimmed = Trim_Text(text);
  const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
  if (trimmed.empty() || error != std::errc() || end != trimmed.data() + trimmed.size()) return std::nullopt;
  return value;
}

std::string without_trailing_delimiter(std::string folder) {
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  return folder;
}

}  // namespace

std::string TOVBitmap::copy_into_project(const std::string& source, const std::string& name) {
  const std::filesystem::path target = std::filesystem::path(Current_Project_Folder()) / name;
  std::error_code error;
  if (!std::filesystem::exists(target, error)) {
    Copy_File_Checked(source, target.string());
    return name;
  }
  if (fAskEach) {
    const int answer = OverwriteIt(name, fBitmapOverwriteOpt);
    if (answer == 12 || answer == 13 || answer == 14) fAskEach = false;
    fBitmapOverwriteOpt = answer == 1 || answer == 12 ? 1 : answer == 7 || answer == 13 ? 0 : 2;
  }
  switch (fBitmapOverwriteOpt) {
    case 1: {
      const std::string copy = Make_Unique_Numbered_File_Name(target.string());
      Copy_File_Checked(source, copy);
      return std::filesystem::path(copy).filename().string();
    }
    case 2:
      Copy_File_Checked(source, target.string());
      return name;
    default:
      // The image of that name in the project folder stays, and the row
      // points at it.
      return name;
  }
}

bool TOVBitmap::ParseLine(const std::vector<std::string>& Values, double) {
  std::string warnings;
  Bitmap = bh_bitmap_type();
  Bitmap.ok = true;
  const auto top = optional_real(Field_Text(Values, 0));
  const auto base = optional_real(Field_Text(Values, 1));
  if (!top) warnings += "Bitmap \"Depth-to-Top\" is bad.\r\n";
  if (!base) warnings += "Bitmap \"Depth-to-Base\" is bad.\r\n";
  Bitmap.d1 = top.value_or(0);
  Bitmap.d2 = base.value_or(0);
  if (std::fabs(Bitmap.d2 - Bitmap.d1) < 1E-6) warnings += "Bitmap interval has no thickness.\r\n";
  if (Bitmap.d1 > Bitmap.d2) {
    std::swap(Bitmap.d1, Bitmap.d2);
    warnings += "Bitmap depths are reversed, depths were switched.\r\n";
  }
  const auto header = whole_number(Field_Text(Values, 2));
  const auto footer = whole_number(Field_Text(Values, 3));
  if (!header) warnings += "Bitmap \"Header Base\" is bad, a value of zero assumed.\r\n";
  if (!footer) warnings += "Bitmap \"Footer Top\" is bad, a value equal to height of bitmap assumed.\r\n";
  Bitmap.header_base = header.value_or(0);
  Bitmap.footer_top = footer.value_or(-1);
  DataType = Trim_Text(Field_Text(Values, 5));
  TypeId = DataTypeId();
  if (TypeId < 0) return false;
  const std::string name = Trim_Text(Field_Text(Values, 4));
  std::string folder = Path;
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  const std::string source = folder + name;
  std::error_code error;
  if (name.empty() || !std::filesystem::is_regular_file(source, error)) {
    warnings += "Bitmap \"File Name\" is bad. (" + source + ")\r\n";
  } else if (!Get_Graphic_File_Size(source, Bitmap.width, Bitmap.height)) {
    warnings += "Bitmap format not recognized.\r\n";
  } else {
    TdmLoad::Adjust_Bitmap_Depths(Bitmap);
  }
  if (!warnings.empty()) {
    Report_Line_Problem("Parsing Warning", name, false, warnings);
    return false;
  }
  Bitmap.file_name = name;
  if (!Texts_Equal(without_trailing_delimiter(std::filesystem::path(source).parent_path().string()),
                   without_trailing_delimiter(Current_Project_Folder()), false))
    Bitmap.file_name = copy_into_project(source, name);
  return true;
}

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

// --- Stratigraphy ---------------------------------------------------------------------------------

TOVStratigraphy::TOVStratigraphy(TNameMap& Map, const std::vector<int>& NewMap, TIdValueList& FkList)
    : TOVStratigraphy(Map, NewMap, FkList, &dmLoad->qStratType, "Stratigraphy") {}

TOVStratigraphy::TOVStratigraphy(TNameMap& Map, const std::vector<int>& NewMap, TIdValueList& FkList,
                                 TDbQuery* FkTable, const std::string& Table)
    : TOVCommentedInterval(Map, 4, NewMap, FkList, FkTable, Table, TdmLoad::ckUpdateStratComment) {}

void TOVStratigraphy::OrderDepths() {
  if (D1_Defined && D2_Defined && Depth1 > Depth2) std::swap(Depth1, Depth2);
}

bool TOVStratigraphy::ParseLine(const std::vector<std::string>& Values, double) {
  const auto top = optional_real(Field_Text(Values, 1));
  const auto base = optional_real(Field_Text(Values, 2));
  D1_Defined = top.has_value();
  D2_Defined = base.has_value();
  Depth1 = top.value_or(0);
  Depth2 = base.value_or(0);
  OrderDepths();
  DataType = Trim_Text(Field_Text(Values, 0));
  Comment = Field_Text(Values, 3);
  return true;
}

bool TOVStratigraphy::SaveRecord() {
  const std::int32_t type = DataTypeId();
  if (type < 0) return false;
  const std::optional<double> d1 = D1_Defined ? std::optional<double>(Stored_Depth(Depth1)) : std::nullopt;
  const std::optional<double> d2 = D2_Defined ? std::optional<double>(Stored_Depth(Depth2)) : std::nullopt;
  if (!Note_Row(type, d1, d2)) return true;
  TDbCommand& insert = dmLoad->Command(TdmLoad::ckInsertStrat);
  insert.ParamByName("BhId").Value = TDbValue::Integer(fBhId);
  insert.ParamByName("Depth1").Value = Optional_Value(d1);
  insert.ParamByName("Depth2").Value = Optional_Value(d2);
  insert.ParamByName("StratTypeId").Value = TDbValue::Integer(type);
  insert.ParamByName("Comment").Value = TDbValue();
  insert.Execute();
  return true;
}

TOVHydroStratigraphy::TOVHydroStratigraphy(TNameMap& Map, const std::vector<int>& NewMap, TIdValueList& FkList)
    : TOVStratigraphy(Map, NewMap, FkList, &dmLoad->qHydroStratType, "HydroStratigraphy") {}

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

TOVWellConst::TOVWellConst(TNameMap& Map, const std::vector<int>& NewMap, TIdValueList& FkList)
    : TOVCommentedInterval(Map, 7, NewMap, FkList, &dmLoad->qWellConstType, "WellConstruction",
                           TdmLoad::ckUpdateWellConstComment) {}

bool TOVWellConst::ParseLine(const std::vector<std::string>& Values, double) {
  Depth1 = Depth_Cell(Field_Text(Values, 1));
  Depth2 = Depth_Cell(Field_Text(Values, 2));
  Normalize_Interval_Depths(Depth1, Depth2);
  DataType = Trim_Text(Field_Text(Values, 0));
  Diameter1 = optional_real(Field_Text(Values, 3));
  Diameter2 = optional_real(Field_Text(Values, 4));
  Offset = optional_real(Field_Text(Values, 5));
  Comment = Field_Text(Values, 6);
  return true;
}

bool TOVWellConst::SaveRecord() {
  const std::int32_t type = DataTypeId();
  if (type < 0) return false;
  const double d1 = Stored_Depth(Depth1), d2 = Stored_Depth(Depth2);
  if (!Note_Row(type, d1, d2, {Diameter1, Diameter2, Offset})) return true;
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

TOVPattern::TOVPattern(TNameMap& Map, const std::vector<int>& NewMap) : TOVPrimitive(Map, 8, NewMap) {}

void TOVPattern::ClearBorehole() { dmLoad->ClearTable("Pattern", fBhId); }

bool TOVPattern::ParseLine(const std::vector<std::string>& Values, double) {
  Depth1 = Depth_Cell(Field_Text(Values, 0));
  Depth2 = Depth_Cell(Field_Text(Values, 1));
  Normalize_Interval_Depths(Depth1, Depth2);
  Comment = Field_Text(Values, 2);
  std::vector<std::string> texts;
  for (int i = 3; i < 8; ++i) texts.push_back(Field_Text(Values, i));
  Pattern = Parse_Pattern_Columns(texts);
  return true;
}

bool TOVPattern::SaveRecord() {
  TDbCommand& insert = dmLoad->Command(TdmLoad::ckInsertPattern);
  insert.ParamByName("BhId").Value = TDbValue::Integer(fBhId);
  insert.ParamByName("Depth1").Value = TDbValue::Real(Stored_Depth(Depth1));
  insert.ParamByName("Depth2").Value = TDbValue::Real(Stored_Depth(Depth2));
  insert.ParamByName("Comment").Value = Limited_Text(Comment);
  insert.ParamByName("PatternTypeId").Value = TDbValue::Integer(Pattern.Number);
  insert.ParamByName("Foreground").Value = TDbValue::Integer(Pattern.Foreground);
  insert.ParamByName("Background").Value = TDbValue::Integer(Pattern.Background);
  // A size that is not a number is no size.
  insert.ParamByName("PatternSize").Value =
      Pattern.Size == Failed_Conversion_Value ? TDbValue() : TDbValue::Real(Pattern.Size);
  insert.ParamByName("PatternThick").Value = TDbValue::Integer(Pattern.Thickness);
  insert.Execute();
  return true;
}

TOVRockColor::TOVRockColor(TNameMap& Map, const std::vector<int>& NewMap) : TOVPrimitive(Map, 4, NewMap) {}

void TOVRockColor::ClearBorehole() { dmLoad->ClearTable("RockColor", fBhId); }

bool TOVRockColor::ParseLine(const std::vector<std::string>& Values, double) {
  Depth1 = Depth_Cell(Field_Text(Values, 0));
  Depth2 = Depth_Cell(Field_Text(Values, 1));
  Normalize_Interval_Depths(Depth1, Depth2);
  const double colour = Text_To_Real_Def(Trim_Text(Field_Text(Values, 2)), Failed_Conversion_Value);
  Color = colour == Failed_Conversion_Value || colour != std::floor(colour) || std::fabs(colour) > 2e9
              ? 0
              : static_cast<std::int32_t>(colour);
  ColorText = Field_Text(Values, 3);
  return true;
}

bool TOVRockColor::SaveRecord() {
  TDbCommand& insert = dmLoad->Command(TdmLoad::ckInsertRockColor);
  insert.ParamByName("BhId").Value = TDbValue::Integer(fBhId);
  insert.ParamByName("Depth1").Value = TDbValue::Real(Stored_Depth(Depth1));
  insert.ParamByName("Depth2").Value = TDbValue::Real(Stored_Depth(Depth2));
  insert.ParamByName("Color").Value = TDbValue::Integer(Color);
  insert.ParamByName("ColorText").Value = Limited_Text(ColorText);
  insert.Execute();
  return true;
}
