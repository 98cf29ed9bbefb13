#include "import_export/dispatch/block_import_target.h"

#include "core/text_utilities.h"
#include "import_export/exchange/blocks/straight_hole_positions.h"
#include "import_export/exchange/import_readers.h"
#include "import_export/loader/load_dm.h"

TBlockImportTarget::TBlockImportTarget(TOVPrimeFactory& factory, std::vector<std::string> expected,
                                       std::function<void(TOVCustomPrime&)> prepare, bool in_list_order,
                                       TSchemaFields& schema)
    : m_factory(factory),
      m_expected(std::move(expected)),
      m_prepare(std::move(prepare)),
      m_in_list_order(in_list_order),
      m_schema(schema) {}

TBlockImportTarget::~TBlockImportTarget() = default;

int TBlockImportTarget::entry_of(const std::string& name) const {
  for (std::size_t i = 0; i < m_expected.size(); ++i)
    if (Texts_Equal(Expected_Entry_Title(m_expected[i]), name, false)) return static_cast<int>(i);
  return -1;
}

bool TBlockImportTarget::Prepare_Group(const TRawFile&, const TRawGroup& group, TRowRules& rules) {
  const int entry = entry_of(group.Name);
  if (entry < 0) return false;
  std::unique_ptr<TOVCustomPrime> writer =
      m_factory.MakePrimitive(Expected_Entry_Key(m_expected[static_cast<std::size_t>(entry)]));
  if (!writer) return false;
  if (m_prepare) m_prepare(*writer);
  rules = writer->Fields(group, m_schema);
  m_writers[&group] = std::move(writer);
  return true;
}

int TBlockImportTarget::Group_Order(const TRawGroup& group) const {
  return m_in_list_order ? entry_of(group.Name) : 0;
}

bool TBlockImportTarget::Check_Row(const TRawGroup& group, const std::vector<TFieldValue>& values,
                                   std::string& reason) {
  const auto found = m_writers.find(&group);
  return found == m_writers.end() || found->second->Check(values, reason);
}

void TBlockImportTarget::Write_Group(TImportRows& rows) {
  const auto found = m_writers.find(&rows.Group());
  if (found == m_writers.end()) return;
  found->second->Write(rows);
  m_written.push_back(found->second.get());
}

void TBlockImportTarget::Before_Commit() {
  if (m_written.empty()) return;
  dmLoad->UpdateTypeRanges();
  mark_positioned();
}

void TBlockImportTarget::mark_positioned() {
  // The boreholes this file brought are straight holes whose every sample
  // got its position as it was written, unless a block wrote rows without
  // (stations, or a table measured from the collar): then the
  // recomputation after the import does them all, as it always did.
  const std::set<std::int32_t>& ids = m_factory.Run.Created_Ids;
  if (ids.empty() || dmLoad->Orientation_Imported) return;
  for (const TOVCustomPrime* writer : m_written)
    if (!writer->Rows_Positioned()) return;
  // Cleared here, in the file's transaction: no pass over the project
  // follows for them.
  TStraightHolePositions::Mark_Positioned(dmLoad->Connection(), ids);
}

void TBlockImportTarget::After_Commit() {
  for (TOVCustomPrime* writer : m_written) writer->After_Commit();
}
