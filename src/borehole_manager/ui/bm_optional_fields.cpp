// The Borehole Manager's optional Location fields: the editor that
// chooses them (the Location page builds their pages).

#include <QApplication>

#include "borehole_manager/ui/bm_frame.h"
#include "borehole_manager/ui/location_page.h"
#include "borehole_manager/ui/opt_loc_fields_dialog.h"
#include "platform/errors/ov_error.h"
#include "core/message_boxes.h"
#include "database/dict_data.h"
#include "database/dm.h"

void TBM::pmiChooseOptionalFieldsClick() {
  if (!dm || !dm->Connected() || !dmDict) return;
  Post_Pending();
  // Columns made outside the program get their dictionary rows first, so
  // the editor lists them.
  if (dm->qLocData.Active()) dmDict->CheckTable("Location", dm->qLocData, false);

  TdlgOptLocFields dialog(*dmDict, this);
  dialog.SetTableName("Location");
  dialog.Load();
  if (dialog.exec() == QDialog::Accepted) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
      dmDict->PositionCdTable("Location");
      std::string sort = dm->GetProjInfoVal("General", "Location_Sort_Fields", "");
      if (dmDict->CheckLocationIndex(sort)) dm->SetProjInfoVal("General", "Location_Sort_Fields", sort);
      dmDict->CheckDb(dm->ADOConnection1, nullptr);
    } catch (...) {
      QApplication::restoreOverrideCursor();
      throw;
    }
    QApplication::restoreOverrideCursor();
    RefreshDatabaseExecute();
    return;
  }
  if (dialog.AddedField()) {
    // Fields the dialog put in the dictionary that never became columns.
    dmDict->PositionCdTable("Location");
    for (const TOptField& entry : dialog.Opts())
      if (entry.FieldId != 0 && !dm->qLocData.FindField(entry.FieldName) &&
          dmDict->cdField.Locate("FieldId", {TDbValue::Integer(entry.FieldId)}))
        dmDict->cdField.Delete();
  }
  AddOptionalFields();
}
