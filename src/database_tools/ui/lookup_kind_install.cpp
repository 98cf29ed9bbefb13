#include "database_tools/ui/lookup_kind_install.h"

#include "database_tools/ui/data_edit_form.h"
#include "database_tools/ui/lookup_kind_actions.h"

namespace {

// The form's tools, made on first use as a child of the form so that they
// (and the borehole window they own) live as long as the form, and handed
// the form's current table before every command.
TLookupKindActions& tools_of(TfrmDataEdit& form) {
  auto* tools = form.findChild<TLookupKindActions*>(QString(), Qt::FindDirectChildrenOnly);
  if (!tools) {
    tools = new TLookupKindActions(&form);
    tools->fSystemFilter = form.fSystemFilter;
    tools->Export = [&form] { form.cmdSaveAsTabExecute(); };
    tools->Rows_Changed = [&form] { form.RefreshGrid(); };
    tools->Refresh_Table = [&form, tools] { tools->SetTable(form.fTable.get(), form.TableMaker.get()); };
  }
  tools->SetTable(form.fTable.get(), form.TableMaker.get());
  return *tools;
}

// Runs a command of the form's tools and copies back what the form keeps of them.
template <typename F>
void run(TfrmDataEdit& form, F&& command) {
  TLookupKindActions& tools = tools_of(form);
  command(tools);
  form.fSystemFilter = tools.fSystemFilter;
  form.SelectBHFrm = tools.SelectBHFrm;
}

}  // namespace

void Install_Lookup_Kind_Tools() {
  TLookupEditorKindTools& hooks = Lookup_Editor_Kind_Tools();
  hooks.Palette = [](TfrmDataEdit& form) { run(form, [](TLookupKindActions& t) { t.cmdPalette_Execute(); }); };
  hooks.PlotPolygon = [](TfrmDataEdit& form) {
    run(form, [](TLookupKindActions& t) { t.cmdPlotPolygon_Execute(); });
  };
  hooks.SelectBorehole = [](TfrmDataEdit& form) {
    run(form, [](TLookupKindActions& t) { t.cmdSelectBoreholeExecute(); });
  };
  hooks.AddPolygonTable = [](TfrmDataEdit& form) {
    run(form, [](TLookupKindActions& t) { t.cmdAddPolyTableExecute(); });
  };
  hooks.ColorFilter = [](TfrmDataEdit& form) {
    run(form, [](TLookupKindActions& t) { t.cmdColorFilter_Execute(); });
  };
  hooks.ApplyColorFilter = [](TfrmDataEdit& form) {
    bool filtered = false;
    run(form, [&filtered](TLookupKindActions& t) { filtered = t.LoadColorSystemFilter(); });
    return filtered;
  };
  hooks.ClearColorFilter = [](TfrmDataEdit& form) {
    run(form, [](TLookupKindActions& t) { t.Clear_Color_System_Filter(); });
  };
  hooks.BuildLandGrid = [](TfrmDataEdit& form) {
    run(form, [](TLookupKindActions& t) { t.cmdBuildPlattoraExecute(); });
  };
  hooks.ImportLandGrid = [](TfrmDataEdit& form, int source) {
    if (source < litIHS || source > litVantorel) return;
    run(form, [source](TLookupKindActions& t) { t.LandImport(static_cast<TLandImportType>(source)); });
  };
}
