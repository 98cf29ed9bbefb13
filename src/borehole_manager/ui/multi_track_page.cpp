/*
 * Builds the frame of one track table: the table's kind selects the names dataset, both datasets
 * are attached before the columns are created, and an exception on the way deletes the frame and
 * passes on.
 */
#include "borehole_manager/ui/multi_track_page.h"

#include <QString>

#include "database/dm.h"
#include "database/track_kinds.h"
#include "database_tools/ui/multi_bob.h"

TdbMultiBob* Create_Multi_Track_Frame(const std::string& table, QWidget* parent) {
  const TDataTrackType kind = Track_Kind_Of_Table(table);
  if (kind == dttUnknown || !dm) return nullptr;
  auto* frame = new TdbMultiBob(parent);
  try {
    frame->setObjectName(QString::fromStdString("bob" + table));
    frame->SetTableName(table);
    frame->SetNamesTable(dm->TrackNames(kind));
    frame->SetDataSet(&dm->ReLoadTable(table));
    frame->CreateGridColumns(false);
  } catch (...) {
    delete frame;
    throw;
  }
  return frame;
}
