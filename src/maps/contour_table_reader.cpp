/*
 * Copies the rows of a project contour table into the level list used for table kind 3. The reader
 * is reached only through the function pointer registered at the end, so the install call has to
 * run before such a table is requested.
 */
#include "maps/contour_table_reader.h"

#include "platform/errors/ov_error.h"
#include "database/client_dataset.h"
#include "database/dm.h"
#include "database/misc_table_kinds.h"
#include "maps/contour_table.h"

namespace {

void read_contour_table(const std::string& table_name, TContourLevelList& levels) {
  if (!Misc_Table_Exists(table_name, mttContour))
    throw EOvError("The contour table \"" + table_name + "\" doesn't exist in this project.");
  TContour table;
  table.Load(table_name, &dm->ADOConnection1);
  table.Open();
  TClientDataSet& rows = *table.Dataset();
  const TField& level = rows.FieldByName("Level");
  const TField& style = rows.FieldByName("LineStyle");
  const TField& width = rows.FieldByName("LineWidth");
  const TField& color = rows.FieldByName("LineColor");
  const TField& label = rows.FieldByName("Label");
  // The field references are bound once and read whichever row the cursor is on. Rows are appended
  // unsorted, with duplicates kept.
  for (rows.First(); !rows.Eof(); rows.Next()) {
    contour_description_type item;
    item.z = level.AsFloat();
    item.style = static_cast<TPenStyle>(style.AsInteger());
    item.width = static_cast<std::int32_t>(width.AsInteger());
    item.color = static_cast<TColor>(color.AsInteger());
    item.lab = label.IsNull() ? std::string() : label.AsString();
    // A null or empty caption leaves the level unlabelled.
    item.label_it = !item.lab.empty();
    levels.push_back(std::move(item));
  }
}

}  // namespace

void Install_Contour_Table_Reader() { Set_Contour_Table_Reader(&read_contour_table); }
