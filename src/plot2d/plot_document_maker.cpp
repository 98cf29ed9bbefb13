#include "plot2d/plot_document_maker.h"

#include "platform/errors/ov_error.h"
#include "core/service_slots.h"
#include "plot2d/gprime.h"
#include "plot2d/sc_header7.h"

namespace {

TPlot_Document_Factory& factory_slot() {
  static TPlot_Document_Factory factory;
  return factory;
}

}  // namespace

void Set_Plot_Document_Factory(TPlot_Document_Factory factory) { factory_slot() = std::move(factory); }

namespace {
[[maybe_unused]] const bool plot_document_factory_slot =
    Register_Batch_Slot("Plot_Document_Factory", [] { return static_cast<bool>(factory_slot()); });
}  // namespace

bool Plot_Document_Factory_Installed() { return static_cast<bool>(factory_slot()); }

std::unique_ptr<TGPrime> New_Plot_Document(TSCDiagram kind, const std::string& file_name) {
  if (!factory_slot()) throw EOvError("2D plot documents are not available yet: no drawing surface is installed.");
  std::unique_ptr<TGPrime> document = factory_slot()();
  if (!document) throw EOvError("Unable to create graphics object.");
  document->save_layer("Default", true, false, 0);
  document->Header().Diagram = kind;
  document->FileName = file_name;
  return document;
}

std::unique_ptr<TGPrime> Read_Plot_Document(const std::string& file_name, std::int32_t threads) {
  if (!factory_slot()) return nullptr;
  std::unique_ptr<TGPrime> document = factory_slot()();
  if (!document || !document->LoadFromFile(file_name, threads)) return nullptr;
  return document;
}

void Close_Plot_Document(TGPrime& document) {
  document.Update_Header();
  // A failed write raises from the save itself.
  document.SaveToFile(document.FileName, true);
}
