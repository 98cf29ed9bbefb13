/*
 * Reads and inserts the downhole rows that sit at a single depth. Value_Fields lists a block's
 * columns in a fixed order, ParseLine picks them up by the same positions through At, and
 * SaveRecord inserts the members for the borehole in fBhId. A change of order in Value_Fields
 * therefore has to be repeated in ParseLine and, for symbols, in Check. The members hold the depth
 * as the file gives it; the scaling is done on saving.
 */
#include "import_export/exchange/blocks/point_writers.h"

#include <cmath>

#include "import_export/loader/load_dm.h"
#include "core/db/db_command.h"
#include "platform/text_lines.h"

namespace {

// Only a blank takes the fallback; a zero given in the file stays zero.
double or_default(const TFieldValue& value, double fallback) { return value.Null ? fallback : value.Number; }

}  // namespace

TOVDepthPrimitive::TOVDepthPrimitive(int value_count, const std::vector<int>& NewMap, std::string Table,
                                     std::string Caption)
    : TOVTablePrimitive(value_count, NewMap, std::move(Table), std::move(Caption)) {}

// The schema's rule for the column is taken over as it is, and only the Required mark is added to
// the copy.
TFieldRule TOVDepthPrimitive::Needed(TSchemaFields& schema, const std::string& column) {
  TFieldRule field = schema.Field(fTable, column);
  field.Required = true;
  return field;
}

// --- Orientation ----------------------------------------------------------------------------------

TOVOrientation::TOVOrientation(const std::vector<int>& NewMap)
    : TOVDepthPrimitive(3, NewMap, "Orientation", "Orientation") {}

TRowRules TOVOrientation::Value_Fields(TSchemaFields& schema) {
  // With all three required, ParseLine can take the numbers without testing for blanks.
  return {Needed(schema, "Depth"), Needed(schema, "Azimuth"), Needed(schema, "Inclination")};
}

bool TOVOrientation::ParseLine(const TImportRows& rows, double) {
  Depth = At(rows, 0).Number;
  Azimuth = At(rows, 1).Number;
  Inclination = At(rows, 2).Number;
  return true;
}

bool TOVOrientation::SaveRecord() {
  dmLoad->InsertOrientationData(fBhId, Stored_Depth(Depth), Azimuth, Inclination);
  // Set with the first survey row that is stored, so an import without such rows leaves the
  // loader's mark as it was.
  dmLoad->Orientation_Imported = true;
  return true;
}

// --- Fractures and vectors ---------------------------------------------------------------------------

TOVFracture::TOVFracture(const std::vector<int>& NewMap) : TOVDepthPrimitive(6, NewMap, "Fracture", "Fractures") {}

TRowRules TOVFracture::Value_Fields(TSchemaFields& schema) {
  // Only depth and azimuth must be given; the four others may be blank and get their defaults in
  // ParseLine.
  return {Needed(schema, "Depth"),          Needed(schema, "Azimuth"),         schema.Field("Fracture", "Inclination"),
          schema.Field("Fracture", "Color"), schema.Field("Fracture", "Radius"), schema.Field("Fracture", "Aperture")};
}

bool TOVFracture::ParseLine(const TImportRows& rows, double) {
  Depth = At(rows, 0).Number;
  Azimuth = At(rows, 1).Number;
  Inclination = or_default(At(rows, 2), 0);
  // The colour arrives as a number and is cut to a whole one; a blank becomes 0.
  Color = static_cast<std::int32_t>(or_default(At(rows, 3), 0));
  // Radius and aperture fall back to 1, the same as the members' initial values, and not to 0 like
  // the inclination.
  Radius = or_default(At(rows, 4), 1);
  Aperture = or_default(At(rows, 5), 1);
  return true;
}

bool TOVFracture::SaveRecord() {
  // The command is the loader's and is used again for the next row, so every parameter is set anew
  // before Execute.
  TDbCommand& insert = dmLoad->Command(TdmLoad::ckInsertFracture);
  insert.ParamByName("BhId").Value = TDbValue::Integer(fBhId);
  insert.ParamByName("Depth").Value = TDbValue::Real(Stored_Depth(Depth));
  insert.ParamByName("Azimuth").Value = TDbValue::Real(Azimuth);
  insert.ParamByName("Inclination").Value = TDbValue::Real(Inclination);
  insert.ParamByName("Color").Value = TDbValue::Integer(Color);
  insert.ParamByName("Radius").Value = TDbValue::Real(Radius);
  insert.ParamByName("Aperture").Value = TDbValue::Real(Aperture);
  insert.Execute();
  return true;
}

TOVVector::TOVVector(const std::vector<int>& NewMap) : TOVDepthPrimitive(5, NewMap, "Vector", "Vectors") {}

TRowRules TOVVector::Value_Fields(TSchemaFields& schema) {
  return {Needed(schema, "Depth"), Needed(schema, "Azimuth"), schema.Field("Vector", "Inclination"),
          schema.Field("Vector", "Color"), schema.Field("Vector", "Value")};
}

bool TOVVector::ParseLine(const TImportRows& rows, double) {
  // Each member is assigned for each row, blank cells included, so nothing carries over from the
  // row before.
  Depth = At(rows, 0).Number;
  Azimuth = At(rows, 1).Number;
  Inclination = or_default(At(rows, 2), 0);
  Color = static_cast<std::int32_t>(or_default(At(rows, 3), 0));
  Value = or_default(At(rows, 4), 0);
  return true;
}

bool TOVVector::SaveRecord() {
  TDbCommand& insert = dmLoad->Command(TdmLoad::ckInsertVector);
  insert.ParamByName("BhId").Value = TDbValue::Integer(fBhId);
  insert.ParamByName("Depth").Value = TDbValue::Real(Stored_Depth(Depth));
  insert.ParamByName("Azimuth").Value = TDbValue::Real(Azimuth);
  insert.ParamByName("Inclination").Value = TDbValue::Real(Inclination);
  insert.ParamByName("Color").Value = TDbValue::Integer(Color);
  insert.ParamByName("Value").Value = TDbValue::Real(Value);
  insert.Execute();
  return true;
}

// --- Symbols -------------------------------------------------------------------------------------------

TOVSymbol::TOVSymbol(const std::vector<int>& NewMap) : TOVDepthPrimitive(4, NewMap, "Symbol", "Symbols") {}

TRowRules TOVSymbol::Value_Fields(TSchemaFields& schema) {
  // Symbol and colour have plain captions in place of schema columns, because their cells are read
  // as text and one cell may hold both, as in "7/Red".
  return {Needed(schema, "Depth"), {"Symbol"}, {"Color"}, schema.Field("Symbol", "Comment")};
}

bool TOVSymbol::Check(const std::vector<TFieldValue>& values, std::string& reason) {
  // The general checks come first, so the symbol text is parsed only for a row that passed them.
  if (!TOVDepthPrimitive::Check(values, reason)) return false;
  std::int32_t number = 0;
  TColor colour = 0;
  // The values here start with the borehole column: the symbol is values[2], while ParseLine,
  // counting without the borehole, reads it as At(rows, 1).
  return Parse_Symbol_Cells(std::string(values[2].Text), std::string(values[3].Text), number, colour, reason);
}

bool TOVSymbol::ParseLine(const TImportRows& rows, double) {
  Depth = At(rows, 0).Number;
  std::string reason;
  // The result and the reason are not used here, because Check makes the same parse and refuses
  // the row when it fails.
  Parse_Symbol_Cells(std::string(At(rows, 1).Text), std::string(At(rows, 2).Text), Number, Color, reason);
  // A number of zero or less is replaced by symbol 1.
  if (Number <= 0) Number = 1;
  Comment = std::string(At(rows, 3).Text);
  return true;
}

bool TOVSymbol::SaveRecord() {
  TDbCommand& insert = dmLoad->Command(TdmLoad::ckInsertSymbol);
  insert.ParamByName("BhId").Value = TDbValue::Integer(fBhId);
  // Symbols round to one decimal here and do not use Stored_Depth. With a multiplier of 1, 12.34
  // becomes 123.4, then 123, and is stored as 12.3. In the default rounding mode a half goes to
  // the even neighbour, so 0.25 gives 0.2.
  insert.ParamByName("Depth").Value = TDbValue::Real(std::nearbyint(Depth * DepthMultiplier * 10.0) / 10.0);
  insert.ParamByName("SymbolTypeId").Value = TDbValue::Integer(Number);
  insert.ParamByName("Color").Value = TDbValue::Integer(static_cast<std::int64_t>(Color));
  // An empty comment is written as an empty text.
  insert.ParamByName("Comment").Value = TDbValue::Text(Comment);
  insert.Execute();
  return true;
}
