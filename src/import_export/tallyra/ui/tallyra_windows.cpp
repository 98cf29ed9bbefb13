#include "import_export/tallyra/ui/tallyra_windows.h"

#include <QApplication>

#include "database/dm.h"
#include "import_export/tallyra/commands/tallyra_commands.h"
#include "import_export/tallyra/ui/tl_export_dialog.h"
#include "import_export/tallyra/ui/tl_import_wizard.h"

void Install_Tallyra_Windows() {
  TTallyraWindowFace& face = Tallyra_Window_Face();
  face.Export_Dialog = [] {
    if (!dm) return false;
    // Made without an owner, centred on the main window.
    TdlgTlExport dialog(*dm, nullptr);
    return dialog.exec() == QDialog::Accepted;
  };
  face.Import_Wizard = [] { return dm && Show_Tallyra_Import_Wizard(*dm, QApplication::activeWindow()); };
}
