/*
 * Remembers the file line of each row handed to the bulk inserter until its group is written, so
 * that a failed Add or Flush can point the walk at the refused line before the error goes on.
 */
#include "import_export/import_layer/import_inserter.h"

#include <exception>

#include "core/zardoz.h"
#include "import_export/import_layer/import_run.h"

TImportInserter::TImportInserter(TProjectTableWriter& writer, const std::vector<std::string>& columns,
                                 TImportRows& rows)
    : m_inserter(writer.Bulk(columns)), m_rows(rows) {}

void TImportInserter::Add() {
  m_lines.push_back(m_rows.Row().Line);
  const std::size_t held = m_inserter->Pending() + 1;
  try {
    m_inserter->Add();
  } catch (const EZardozAbort&) {
    throw;
  } catch (const std::exception&) {
    name_refused(held);
    throw;
  }
  if (m_inserter->Pending() == 0) m_lines.clear();
}

void TImportInserter::Flush() {
  const std::size_t held = m_inserter->Pending();
  if (held == 0) return;
  try {
    m_inserter->Flush();
  } catch (const EZardozAbort&) {
    throw;
  } catch (const std::exception&) {
    name_refused(held);
    throw;
  }
  m_lines.clear();
}

void TImportInserter::name_refused(std::size_t held_before) {
  // With 5 rows held and 2 still pending after the failure, 5 - 2 - 1 = 2, the third row. If no
  // row left the inserter, the subtraction wraps and the check below names none.
  const std::size_t failed = held_before - m_inserter->Pending() - 1;
  if (held_before <= m_lines.size() && failed < held_before)
    m_rows.Failed_At(m_lines[m_lines.size() - held_before + failed]);
}
