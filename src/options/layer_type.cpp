/*
 * Wraps one layer kind's type table as a cursor over database rows. The constructor runs the
 * query, First, Next and Eof move the current row, and the getters and setters read or write
 * fields of that row. The lookups work on the same query object, so moving it anywhere moves it
 * for every caller. Column names are spelled out here and must match the query's columns.
 */
#include "options/layer_type.h"

#include "platform/errors/ov_error.h"
#include "database/dm.h"
#include "database/fk_type_table.h"
#include "options/type_rows.h"
#include "core/db/db_query.h"

// ShowAll already has its default of true when Load runs here, so the first read takes every row.
// A later change of ShowAll shows only after another Load.
TLayerType::TLayerType(TLayerTrackType kind) : LayerType(kind) {
  if (kind == lttUnknown) throw EOvError("Assertion failed: a layer kind is required");
  Load();
}

// Defined here because the header only forward-declares TDbQuery, and unique_ptr needs the
// complete type to delete it.
TLayerType::~TLayerType() = default;

void TLayerType::Load() {
  // The old rows go before the connection is checked, so a Load that throws leaves no query. The
  // row methods dereference m_data unchecked and need a successful Load first.
  m_data.reset();
  if (!dm || !dm->ADOConnection1.Connected()) throw EOvError("No project is open.");
  m_data = dm->GetUnits(LayerType, ShowAll, "GValue");
}

void TLayerType::First() { m_data->First(); }
void TLayerType::Next() { m_data->Next(); }
bool TLayerType::Eof() const { return m_data->Eof(); }

// Read by position: the id must stay the first column of the query.
std::int32_t TLayerType::LayerId() const { return static_cast<std::int32_t>(m_data->Fields(0).AsInteger()); }
std::string TLayerType::LayerName() const { return m_data->FieldByName("Name").AsString(); }
std::int32_t TLayerType::FillPercent() const {
  return static_cast<std::int32_t>(m_data->FieldByName("FillPercent").AsInteger());
}
double TLayerType::Density() const { return m_data->FieldByName("Density").AsFloat(); }
double TLayerType::GValue() const { return m_data->FieldByName("GValue").AsFloat(); }
bool TLayerType::ShowInLegend() const { return m_data->FieldByName("ShowInLegend").AsBoolean(); }

pattern_rec TLayerType::Pattern() const {
  pattern_rec pattern;
  pattern.Number = static_cast<std::int32_t>(m_data->FieldByName("PatternTypeId").AsInteger());
  pattern.Size = m_data->FieldByName("PatternSize").AsFloat();
  pattern.Thickness = static_cast<std::int32_t>(m_data->FieldByName("PatternThick").AsInteger());
  pattern.Background = static_cast<TColor>(m_data->FieldByName("Background").AsInteger());
  pattern.Foreground = static_cast<TColor>(m_data->FieldByName("Foreground").AsInteger());
  return pattern;
}

void TLayerType::Set_LayerName(const std::string& name) {
  Type_Row_Field_For_Write(*m_data, "Name", ReadOnly).SetAsString(name);
}
void TLayerType::Set_FillPercent(std::int32_t percent) {
  Type_Row_Field_For_Write(*m_data, "FillPercent", ReadOnly).SetAsInteger(percent);
}
void TLayerType::Set_Density(double density) {
  Type_Row_Field_For_Write(*m_data, "Density", ReadOnly).SetAsFloat(density);
}
void TLayerType::Set_GValue(double value) { Type_Row_Field_For_Write(*m_data, "GValue", ReadOnly).SetAsFloat(value); }
void TLayerType::Set_ShowInLegend(bool show) {
  Type_Row_Field_For_Write(*m_data, "ShowInLegend", ReadOnly).SetAsBoolean(show);
}
// With ReadOnly set the first write throws, so none of the five columns changes. Pattern() reads
// the same five.
void TLayerType::Set_Pattern(const pattern_rec& pattern) {
  Type_Row_Field_For_Write(*m_data, "PatternTypeId", ReadOnly).SetAsInteger(pattern.Number);
  Type_Row_Field_For_Write(*m_data, "PatternSize", ReadOnly).SetAsFloat(pattern.Size);
  Type_Row_Field_For_Write(*m_data, "PatternThick", ReadOnly).SetAsInteger(pattern.Thickness);
  Type_Row_Field_For_Write(*m_data, "Background", ReadOnly).SetAsInteger(pattern.Background);
  Type_Row_Field_For_Write(*m_data, "Foreground", ReadOnly).SetAsInteger(pattern.Foreground);
}

std::string TLayerType::GetName(std::int32_t Id) { return Type_Row_Name(*m_data, Id); }
// A hit moves the cursor that First and Next drive, so a call inside a row loop changes where that
// loop continues.
std::int32_t TLayerType::GetNumber(const std::string& Name) { return Locate_Type_Row(*m_data, Name); }

std::string Layer_Kind_Name(TLayerTrackType kind) {
  return kind == lttUnknown ? std::string() : Fk_Table_Names(kind).fkTableName;
}
