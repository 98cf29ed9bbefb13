/*
 * Copies the aquifer types from the project database into a list and answers look-ups from that
 * copy, so later changes to the table are not seen. The searches run from the front of the list,
 * which makes row order decide between equal names or numbers. A failed search gives -1 or an
 * empty text, while a bad position raises an error.
 */
#include "model_building/section_engines/aquifers.h"

#include <memory>

#include "platform/errors/ov_error.h"
#include "core/text_utilities.h"
#include "database/dm.h"
#include "core/db/db_query.h"

TAquifers::TAquifers() {
  std::unique_ptr<TDbQuery> data = dm->GetAquiferUnits(true, "GValue");
  // The query may arrive already open; First then puts it at the start in either case.
  if (!data->Active()) data->Open();
  for (data->First(); !data->Eof(); data->Next()) {
    aquifer_type a;
    a.number = static_cast<std::int32_t>(data->FieldByName("AquiferTypeId").AsInteger());
    a.name = data->FieldByName("Name").AsString();
    a.pattern = Make_Pattern_Rec(static_cast<std::int32_t>(data->FieldByName("PatternTypeId").AsInteger()),
                                 static_cast<TColor>(data->FieldByName("Background").AsInteger()),
                                 static_cast<TColor>(data->FieldByName("Foreground").AsInteger()),
                                 data->FieldByName("PatternSize").AsFloat(),
                                 static_cast<std::int32_t>(data->FieldByName("PatternThick").AsInteger()));
    a.percent = static_cast<std::int32_t>(data->FieldByName("FillPercent").AsInteger());
    a.density = data->FieldByName("Density").AsFloat();
    a.g = data->FieldByName("GValue").AsFloat();
    fAquifers.push_back(std::move(a));
  }
}

// The request for all aquifers is tested first, so the name is ignored then. An empty name gets
// its own message because no choice was made, as opposed to a wrong one.
std::string No_Aquifer_Text(bool all_aquifers, const std::string& name) {
  if (all_aquifers) return "The project has no aquifer types: there is no aquifer to draw.";
  // Every aquifer diagram takes its aquifer from the one option.
  if (name.empty())
    return "No aquifer is named (AQ_UNITS TRACK): choose one of the aquifer types table, or all of them (AQ_UNITS "
           "ALL).";
  return "The aquifer \"" + name + "\" is not in the aquifer types table: there is no aquifer to draw.";
}

TAquifers::TAquifers(std::vector<aquifer_type> aquifers) : fAquifers(std::move(aquifers)) {}

aquifer_type TAquifers::GetAquifer(std::int32_t Index) const {
  // The check comes before the cast, since a negative index would turn into a huge unsigned one.
  if (Index < 0 || Index >= Count()) throw EOvError("List index out of bounds (" + std::to_string(Index) + ")");
  return fAquifers[static_cast<std::size_t>(Index)];
}

std::int32_t TAquifers::IndexOf(const std::string& aName) const {
  for (std::int32_t i = 0; i < Count(); ++i)
    if (Texts_Equal(fAquifers[static_cast<std::size_t>(i)].name, aName, false)) return i;
  return -1;
}

std::int32_t TAquifers::Aquifer_Number(const std::string& aName) const {
  const std::int32_t i = IndexOf(aName);
  // The -1 of a missing name is the same value as the default number of an aquifer_type that was
  // never filled in.
  return i < 0 ? -1 : fAquifers[static_cast<std::size_t>(i)].number;
}

std::string TAquifers::Aquifer_Name(std::int32_t id) const {
  // An empty result can also mean that the matching row has no name.
  for (const aquifer_type& a : fAquifers)
    if (a.number == id) return a.name;
  return {};
}
