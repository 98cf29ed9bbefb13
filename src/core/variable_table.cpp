#include "core/variable_table.h"

#include <algorithm>

#include "platform/errors/ov_error.h"
#include "core/service_slots.h"

namespace {

IVariableTable* registered_table = nullptr;
[[maybe_unused]] const bool variable_table_slot =
    Register_Batch_Slot("Variable_Table", [] { return registered_table != nullptr; });

}  // namespace

TVariableDeclaration Declaration_Of(const TVariableItem& item) {
  TVariableDeclaration declared;
  declared.Section = item.Item_Section();
  declared.Key = item.Item_Key();
  declared.Type = item.Item_Node_Type();
  declared.Limited = item.Item_Limits(declared.Minimum, declared.Maximum);
  return declared;
}

std::shared_ptr<const std::vector<TVariableDeclaration>> IVariableTable::Declarations() {
  auto declarations = std::make_shared<std::vector<TVariableDeclaration>>();
  Scan([&](TVariableItem& item) { declarations->push_back(Declaration_Of(item)); });
  return declarations;
}

void Set_Variable_Table(IVariableTable* table) { registered_table = table; }

IVariableTable& Variable_Table() {
  if (!registered_table) throw EOvError("The menu and variable table has not been registered.");
  return *registered_table;
}

void var_object::Load() {
  Variable_Table().Scan([this](TVariableItem& item) { Process_Item(item); });
}

void var_ini_object::Process_Item(TVariableItem& item) {
  if ((item.Item_Section() == "SYS") != global) return;
  std::string pair = item.Item_Section() + " " + item.Item_Key();
  std::transform(pair.begin(), pair.end(), pair.begin(),
                 [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; });
  if (!m_written.insert(pair).second) return;
  item.SetToDefault();
  item.Save();
}
