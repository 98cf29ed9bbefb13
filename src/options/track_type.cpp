/*
 * Gives row-by-row and by-name access to one kind's type names through a query borrowed from dm,
 * so moving the cursor or editing a row here shows wherever else that query is used.
 */
#include "options/track_type.h"

#include "platform/errors/ov_error.h"
#include "database/dm.h"
#include "options/type_rows.h"
#include "core/db/db_query.h"

TTrackType::TTrackType(TDataTrackType kind) : TrackType(kind) {
  if (kind == dttUnknown) throw EOvError("Assertion failed: a track kind is required");
  Load();
}

// The pointer is borrowed and not freed here; a query that is already open keeps its current row,
// so callers wanting every row call First before their loop.
void TTrackType::Load() {
  if (!dm || !dm->ADOConnection1.Connected()) throw EOvError("No project is open.");
  m_data = dm->TrackNames(TrackType);
  if (!m_data) throw EOvError("Assertion failed: a track kind is required");
  if (!m_data->Active()) m_data->Open();
}

void TTrackType::First() { m_data->First(); }
void TTrackType::Next() { m_data->Next(); }
bool TTrackType::Eof() const { return m_data->Eof(); }

std::int32_t TTrackType::TrackId() const { return static_cast<std::int32_t>(m_data->Fields(0).AsInteger()); }
std::string TTrackType::TrackName() const { return m_data->FieldByName("Name").AsString(); }

void TTrackType::Set_TrackName(const std::string& name) {
  Type_Row_Field_For_Write(*m_data, "Name", ReadOnly).SetAsString(name);
}

std::string TTrackType::GetName(std::int32_t Id) { return Type_Row_Name(*m_data, Id); }
std::int32_t TTrackType::GetNumber(const std::string& Name) { return Locate_Type_Row(*m_data, Name); }
