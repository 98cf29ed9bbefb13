#include "core/menu_node_type.h"

#include <array>
#include <string>
#include <unordered_map>

#include "core/text_utilities.h"

namespace {

struct TKindRow {
  const char* keyword;
  TStorageType storage;
};

// In TMenuNodeType order.
constexpr std::array<TKindRow, Menu_Node_Type_Count> kinds{{
    {"UNDEFINED", nstNil},      {"ANGLE", nstReal},       {"AQUIFER", nstString},    {"BCHOICE", nstBoolean},
    {"BITMAP_TYPE", nstString}, {"BLANK", nstNil},        {"BOOL", nstBoolean},      {"BOOLEAN", nstBoolean},
    {"CHOICE", nstInteger},     {"COLOR", nstColor},      {"COLUMN", nstString},     {"DATE", nstDate},
    {"DELIM", nstInteger},      {"FOLDER", nstString},    {"FONTNAME", nstString},   {"FONT2D", nstString},
    {"FONT3D", nstString},      {"FPICK", nstString},     {"IDATA_TRACK", nstIdata}, {"INPICT", nstFile},
    {"INPUT", nstFile},         {"INTEGER", nstInteger},  {"ITEXT_TRACK", nstItext}, {"LITH", nstString},
    {"LOCFIELD", nstString},    {"LOCFIELDS", nstString}, {"LOGNAME", nstString},    {"LTYPE", nstString},
    {"MERIDIAN", nstInteger},   {"OUTPICT", nstFile},     {"OUTPUT", nstFile},       {"PATTERN", nstString},
    {"PDATA_TRACK", nstPdata},  {"PROVIDER", nstString},  {"PTEXT_TRACK", nstPtext}, {"RAS_SYM", nstInteger},
    {"REAL", nstReal},          {"SPECIAL", nstNil},      {"STRAT", nstString},      {"STRING", nstString},
    {"SYMBOL", nstString},      {"TABLE", nstTable},      {"TRANSCOLOR", nstColor},  {"TTRACK", nstTdata},
    {"U_AREA", nstString},      {"U_DENSITY", nstString}, {"U_LENGTH", nstString},   {"U_MASS", nstString},
    {"U_VOLUME", nstString},    {"U_XY", nstString},      {"UINT", nstInteger},      {"UREAL", nstReal},
    {"UTMZONE", nstInteger},    {"UTMDATUM", nstInteger}, {"SPCZONE", nstInteger},
}};

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

const char* Menu_Node_Keyword(TMenuNodeType type) {
  return type < kinds.size() ? kinds[type].keyword : kinds[mntUndefined].keyword;
}

TMenuNodeType Menu_Node_Type_Of(const std::string& keyword) {
  // Every line of the menu table names its kind: the keywords are looked up
  // in lower case (as Texts_Equal compares them) in a table made once.
  // UNDEFINED is a keyword of no kind, so it is not in the table.
  static const std::unordered_map<std::string, TMenuNodeType> by_keyword = [] {
    std::unordered_map<std::string, TMenuNodeType> table;
    for (std::size_t i = 1; i < kinds.size(); ++i) {
      std::string name = kinds[i].keyword;
      for (char& c : name) c = ascii_lower(c);
      table.emplace(std::move(name), static_cast<TMenuNodeType>(i));
    }
    return table;
  }();
  std::string name = keyword;
  for (char& c : name) c = ascii_lower(c);
  const auto found = by_keyword.find(name);
  return found == by_keyword.end() ? mntUndefined : found->second;
}

TStorageType Menu_Node_Storage(TMenuNodeType type) { return type < kinds.size() ? kinds[type].storage : nstNil; }
