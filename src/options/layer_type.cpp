#include "options/layer_type.h"

#include "core/errors/ov_error.h"
#include "database/dm.h"
#include "database/fk_type_table.h"
#include "platform/db/db_query.h"

TLayerType::TLayerType(TLayerTrackType kind) : LayerType(kind) {
  if (kind == lttUnknown) throw EOvError("Assertion failed: a layer kind is required");
  Load();
}

TLayerType::~TLayerType() = default;

void TLayerType::Load() {
  DataSet.reset();
  if (!dm || !dm->ADOConnection1.Connected()) throw EOvError("No project is open.");
  DataSet = dm->GetUnits(LayerType, ShowAll, "GValue");
}

void TLayerType::First() { DataSet->First(); }
void TLayerType::Next() { DataSet->Next(); }
bool TLayerType::Eof() const { return DataSet->Eof(); }

std::int32_t TLayerType::LayerId() const { return static_cast<std::int32_t>(DataSet->Fields(0).AsInteger()); }
std::string TLayerType::LayerName() const { return DataSet->FieldByName("Name").AsString(); }
std::int32_t TLayerType::FillPercent() const {
  return static_cast<std::int32_t>(DataSet->FieldByName("FillPercent").AsInteger());
}
double TLayerType::Density() const { return DataSet->FieldByName("Density").AsFloat(); }
double TLayerType::GValue() const { return DataSet->FieldByName("GValue").AsFloat(); }
bool TLayerType::ShowInLegend() const { return DataSet->FieldByName("ShowInLegend").AsBoolean(); }

pattern_rec TLayerType::Pattern() const {
  pattern_rec pattern;
  pattern.Number = static_cast<std::int32_t>(DataSet->FieldByName("PatternTypeId").AsInteger());
  pattern.Size = DataSet->FieldByName("PatternSize").AsFloat();
  pattern.Thickness = static_cast<std::int32_t>(DataSet->FieldByName("PatternThick").AsInteger());
  pattern.Background = static_cast<TColor>(DataSet->FieldByName("Background").AsInteger());
  pattern.Foreground = static_cast<TColor>(DataSet->FieldByName("Foreground").AsInteger());
  return pattern;
}

std::string TLayerType::GetName(std::int32_t Id) {
  for (First(); !Eof(); Next())
    if (LayerId() == Id) return LayerName();
  return {};
}

std::int32_t TLayerType::GetNumber(const std::string& Name) {
  TLocateOptions options;
  options.CaseInsensitive = true;
  if (!DataSet->Locate("Name", {TDbValue::Text(Name)}, options)) return -1;
  return LayerId();
}

std::string Layer_Kind_Name(TLayerTrackType kind) {
  return kind == lttUnknown ? std::string() : Fk_Table_Names(kind).fkTableName;
}
