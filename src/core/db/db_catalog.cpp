#include "core/db/db_catalog.h"

#include <cctype>

std::string Db_Field_Type_Name(TDbFieldType type) {
  switch (type) {
    case TDbFieldType::ftUnknown:
      return "ftUnknown";
    case TDbFieldType::ftString:
      return "ftString";
    case TDbFieldType::ftInteger:
      return "ftInteger";
    case TDbFieldType::ftBoolean:
      return "ftBoolean";
    case TDbFieldType::ftFloat:
      return "ftFloat";
    case TDbFieldType::ftBCD:
      return "ftBCD";
    case TDbFieldType::ftDateTime:
      return "ftDateTime";
    case TDbFieldType::ftBlob:
      return "ftBlob";
    case TDbFieldType::ftMemo:
      return "ftMemo";
    case TDbFieldType::ftWideMemo:
      return "ftWideMemo";
  }
  return "ftUnknown";
}

TDbFieldType Db_Field_Type_Of_Declared(std::string_view declared_type, int& size) {
  size = 0;
  std::string upper;
  int first_number = -1;
  for (size_t i = 0; i < declared_type.size(); ++i) {
    const char c = declared_type[i];
    if (c == '(') {
      int value = 0;
      size_t j = i + 1;
      while (j < declared_type.size() && declared_type[j] == ' ') ++j;
      bool any = false;
      while (j < declared_type.size() && std::isdigit(static_cast<unsigned char>(declared_type[j]))) {
        value = value * 10 + (declared_type[j] - '0');
        any = true;
        ++j;
      }
      if (any && first_number < 0) first_number = value;
    }
    upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  // The collation clause is no part of the type.
  if (auto collate = upper.find(" COLLATE"); collate != std::string::npos) upper.erase(collate);
  auto has = [&](const char* word) { return upper.find(word) != std::string::npos; };

  if (upper.empty() || has("INTERVAL") || has("POINT")) return TDbFieldType::ftUnknown;
  if (has("BOOL") || has("YESNO") || upper == "BIT" || has("LOGICAL")) return TDbFieldType::ftBoolean;
  if (has("INT") || has("SERIAL") || has("COUNTER")) return TDbFieldType::ftInteger;
  if (has("CHAR") || has("TEXT") || has("CLOB") || has("MEMO") || has("STRING")) {
    const bool sized = first_number > 0 && !has("TEXT") && !has("CLOB");
    if (sized || (first_number > 0 && upper.rfind("TEXT(", 0) == 0)) {
      size = first_number;
      return TDbFieldType::ftString;
    }
    return TDbFieldType::ftWideMemo;
  }
  if (has("BLOB") || has("BYTEA") || has("BINARY") || has("IMAGE") || has("OLEOBJECT")) return TDbFieldType::ftBlob;
  if (has("TIMESTAMP") || has("DATE") || has("TIME")) return TDbFieldType::ftDateTime;
  if (has("REAL") || has("FLOA") || has("DOUB")) return TDbFieldType::ftFloat;
  if (has("NUMERIC") || has("DECIMAL") || has("MONEY") || has("CURRENCY")) return TDbFieldType::ftBCD;
  return TDbFieldType::ftUnknown;
}
