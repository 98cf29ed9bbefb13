#include "import_export/exchange/blocks/point_writers.h"

#include <cmath>

#include "core/text_conversions.h"
#include "import_export/loader/load_dm.h"
#include "platform/db/db_command.h"
#include "platform/text_lines.h"

namespace {

// The real of a cell; false when it is empty or not a number.
bool real_of(const std::string& text, double& value) { return Try_Text_To_Real(Trim_Text(text), value); }

double real_or(const std::string& text, double fallback) {
  double value = 0;
  return real_of(text, value) ? value : fallback;
}

std::int32_t integer_or_zero(const std::string& text) {
  const double value = real_or(text, 0);
  return value != std::floor(value) || std::fabs(value) > 2e9 ? 0 : static_cast<std::int32_t>(value);
}

}  // namespace

TOVDepthPrimitive::TOVDepthPrimitive(TNameMap& Map, int value_count, const std::vector<int>& NewMap, std::string Table)
    : TOVPrimitive(Map, value_count, NewMap), fTable(std::move(Table)) {}

void TOVDepthPrimitive::ClearBorehole() { dmLoad->ClearTable(fTable, fBhId); }

// --- Orientation ----------------------------------------------------------------------------------

TOVOrientation::TOVOrientation(TNameMap& Map, const std::vector<int>& NewMap)
    : TOVDepthPrimitive(Map, 3, NewMap, "Orientation") {}

bool TOVOrientation::ParseLine(const std::vector<std::string>& Values, double) {
  return real_of(Field_Text(Values, 0), Depth) && real_of(Field_Text(Values, 1), Azimuth) &&
         real_of(Field_Text(Values, 2), Inclination);
}

bool TOVOrientation::SaveRecord() {
  TDbCommand& insert = dmLoad->Command(TdmLoad::ckInsertOrientation);
  insert.ParamByName("BhId").Value = TDbValue::Integer(fBhId);
  insert.ParamByName("Depth").Value = TDbValue::Real(Stored_Depth(Depth));
  insert.ParamByName("Azimuth").Value = TDbValue::Real(Azimuth);
  insert.ParamByName("Inclination").Value = TDbValue::Real(Inclination);
  insert.Execute();
  dmLoad->Orientation_Imported = true;
  return true;
}

// --- Fractures and vectors ---------------------------------------------------------------------------

TOVFracture::TOVFracture(TNameMap& Map, const std::vector<int>& NewMap) : TOVDepthPrimitive(Map, 6, NewMap, "Fracture") {}

bool TOVFracture::ParseLine(const std::vector<std::string>& Values, double) {
  Depth = real_or(Field_Text(Values, 0), 0);
  if (!real_of(Field_Text(Values, 1), Azimuth)) return false;
  Inclination = real_or(Field_Text(Values, 2), 0);
  Color = integer_or_zero(Field_Text(Values, 3));
  Radius = real_or(Field_Text(Values, 4), 1);
  Aperture = real_or(Field_Text(Values, 5), 1);
  return true;
}

bool TOVFracture::SaveRecord() {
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

TOVVector::TOVVector(TNameMap& Map, const std::vector<int>& NewMap) : TOVDepthPrimitive(Map, 5, NewMap, "Vector") {}

bool TOVVector::ParseLine(const std::vector<std::string>& Values, double) {
  Depth = real_or(Field_Text(Values, 0), 0);
  if (!real_of(Field_Text(Values, 1), Azimuth)) return false;
  Inclination = real_or(Field_Text(Values, 2), 0);
  Color = integer_or_zero(Field_Text(Values, 3));
  Value = real_or(Field_Text(Values, 4), 0);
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

TOVSymbol::TOVSymbol(TNameMap& Map, const std::vector<int>& NewMap) : TOVDepthPrimitive(Map, 4, NewMap, "Symbol") {}

bool TOVSymbol::ParseLine(const std::vector<std::string>& Values, double) {
  Depth = Text_To_Real_Def(Trim_Text(Field_Text(Values, 0)), Failed_Conversion_Value);
  Zero_Missing_Depth(Depth);
  const std::string symbol = Field_Text(Values, 1);
  std::string colour;
  if (const auto slash = symbol.find('/'); slash != std::string::npos) {
    Number = integer_or_zero(symbol.substr(0, slash));
    colour = Trim_Text(symbol.substr(slash + 1));
  } else {
    Number = integer_or_zero(symbol);
    colour = Trim_Text(Field_Text(Values, 2));
  }
  Color = colour.empty() ? 0 : Colour_Of_Text(colour, 0);
  if (Number <= 0) Number = 1;
  Comment = Field_Text(Values, 3);
  return true;
}

bool TOVSymbol::SaveRecord() {
  TDbCommand& insert = dmLoad->Command(TdmLoad::ckInsertSymbol);
  insert.ParamByName("BhId").Value = TDbValue::Integer(fBhId);
  insert.ParamByName("Depth").Value = TDbValue::Real(std::nearbyint(Depth * DepthMultiplier * 10.0) / 10.0);
  insert.ParamByName("SymbolTypeId").Value = TDbValue::Integer(Number);
  insert.ParamByName("Color").Value = TDbValue::Integer(static_cast<std::int64_t>(Color));
  // An empty comment is written as an empty text.
  insert.ParamByName("Comment").Value = Comment.empty() ? TDbValue::Text("") : Limited_Text(Comment);
  insert.Execute();
  return true;
}
