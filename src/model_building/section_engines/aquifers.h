#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/drawing_attributes.h"

// One aquifer type as the diagrams use it.
struct aquifer_type {
  std::int32_t number = -1;  // AquiferTypeId
  std::string name;
  pattern_rec pattern{};
  std::int32_t percent = 0;
  double density = 0;
  double g = 0;
};

// The project's aquifer types, read once in GValue order, then looked up by
// position, name or number. Names compare as whole texts without regard to
// ASCII letter case; the first of equal names wins.
class TAquifers {
 public:
  // Reads the AquiferType table through the open project database.
  TAquifers();
  // The given rows, in the order given (the table's order when read above).
  explicit TAquifers(std::vector<aquifer_type> aquifers);

  std::int32_t Count() const { return static_cast<std::int32_t>(fAquifers.size()); }
  // Raises EOvError "List index out of bounds (i)" outside 0..Count-1.
  aquifer_type GetAquifer(std::int32_t Index) const;
  std::int32_t IndexOf(const std::string& aName) const;
  // The number of the aquifer so named, or -1.
  std::int32_t Aquifer_Number(const std::string& aName) const;
  // The name of the aquifer with that number, or "".
  std::string Aquifer_Name(std::int32_t id) const;

 private:
  std::vector<aquifer_type> fAquifers;
};

// Why an aquifer diagram has nothing to draw: the project has no aquifer
// types (all asked for), or none of that name.
std::string No_Aquifer_Text(bool all_aquifers, const std::string& name);
