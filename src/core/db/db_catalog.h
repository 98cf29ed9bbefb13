#pragma once

#include <string>
#include <string_view>
#include <vector>

// What the catalogue tells about a table, in the same terms for both
// providers. Names come back as the database keeps them: the embedded
// database keeps the spelling of the CREATE statement, the server folds them
// to lower case, so callers compare names without regard to case.

// Field types in the classes the structure checks compare.
enum class TDbFieldType {
  ftUnknown,
  ftString,
  ftInteger,
  ftBoolean,
  ftFloat,
  ftBCD,
  ftDateTime,
  ftBlob,
  ftMemo,
  ftWideMemo
};

// "ftString", "ftInteger", ... as the reports write a field type.
std::string Db_Field_Type_Name(TDbFieldType type);

// The field type of a declared column type, and its size for sized texts
// (0 otherwise). Understands the types the translator writes for either
// provider and the usual SQL spellings.
TDbFieldType Db_Field_Type_Of_Declared(std::string_view declared_type, int& size);

struct TDbColumnInfo {
  std::string Name;
  TDbFieldType FieldType = TDbFieldType::ftUnknown;
  int Size = 0;          // characters of a sized text column, else 0
  bool Nullable = true;  // false for NOT NULL and primary-key columns
  bool AutoIncrement = false;
  bool HasDefault = false;
  std::string Default;       // the default as a value: quotes and casts removed, Booleans "1"/"0"
  std::string DeclaredType;  // the provider's own type text
};

struct TDbIndexField {
  std::string Name;
  bool Descending = false;
};

struct TDbIndexInfo {
  // The primary key is reported as "PrimaryKey" on both providers; an index
  // made through the translator is reported by the name it was created with.
  std::string Name;
  std::vector<TDbIndexField> Fields;
  bool Unique = false;
  bool Primary = false;
};

struct TDbForeignKeyInfo {
  std::string Name;  // the server's constraint name; empty on the embedded database, which keeps none
  std::string Column;
  std::string RelatedTable;
  std::string RelatedColumn;
};
