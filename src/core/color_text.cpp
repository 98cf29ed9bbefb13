/*
 * Reads a colour text as a whole number first and only then as a name, through a look-up function
 * that is registered at run time and kept in one file-wide pointer.
 */
#include "core/color_text.h"

#include "core/service_slots.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"

namespace {

TColorNameLookup name_lookup = nullptr;
[[maybe_unused]] const bool name_lookup_slot =
    Register_Batch_Slot("Color_Name_Lookup", [] { return name_lookup != nullptr; });

}  // namespace

void Set_Color_Name_Lookup(TColorNameLookup lookup) { name_lookup = lookup; }

bool String_To_Color(const std::string& text, int& colour, int default_colour) {
  colour = default_colour;
  std::string work = text;
  Remove_Grouping_And_Trim(work);
  if (work.empty()) return false;
  int number = 0;
  if (Try_Val_Integer(work, number)) {
    colour = number;
    return true;
  }
  // Numbers have returned above, so they stay readable before a look-up is registered.
  if (!name_lookup) {
    Zardoz_Error("The colour name \"" + work + "\" cannot be read: the system colour table is not available yet.");
    return false;
  }
  int found = 0;
  if (!name_lookup(work, found)) return false;
  colour = found;
  return true;
}
