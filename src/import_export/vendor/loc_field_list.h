#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/errors/ov_error.h"

struct TDictFieldRow;

// A column asked for is not in the list.
class EFieldNotMapped : public EOvError {
 public:
  using EOvError::EOvError;
};

// One Location column that an import writes or maps onto: its caption (the
// dictionary's short description), its name, the value to write or the
// import field mapped onto it, and the dictionary's required flag and
// default.
struct TLcField {
  std::string Caption;
  std::string FieldName;
  std::string Value;
  bool Required = false;
  std::string Default;
};

// The Location columns of the project that an import pairs with values or
// with import fields, in the order they were added. Only columns the data
// dictionary describes for Location can be added, so that nothing is written
// to a column the project lacks. Names and captions compare ignoring case.
// Every adder raises "The data dictionary is not available yet" while no
// dictionary is open.
class TLcFieldList : public std::vector<TLcField> {
 public:
  static TLcField MakeDDLocField(const TDictFieldRow& row);
  // Appends (index below 0) or inserts the column with the value; a column
  // the list has already keeps its first value, and a name that is no
  // Location column adds nothing.
  void AddALocField(const std::string& aFieldName, const std::string& aValue, int index = -1);
  // Comments and SymbolTypeId, then every shown and editable column.
  void AddLocFields();
  // Every column that is not internal, not required, shown and editable.
  void AddOptionalLocFields();
  // The named columns, in the dictionary's order.
  void AddLocFieldArray(const std::vector<std::string>& FieldNames);
  // The dictionary's Location rows this list checks names against: read
  // from the dictionary each time, or, given by Use_Rows, the rows that the
  // lists of one import share (every well of a vendor file has its own
  // list, and the dictionary does not change while the wells are written).
  std::shared_ptr<const std::vector<TDictFieldRow>> Dictionary_Rows() const;
  void Use_Rows(std::shared_ptr<const std::vector<TDictFieldRow>> rows) { fRows = std::move(rows); }
  // -1 when none.
  int FindLocCaption(const std::string& Caption) const;
  int FindLocField(const std::string& FieldName) const;
  // As FindLocField; raises EFieldNotMapped "The field %s is not mapped."
  // with the column's caption (the name when the dictionary lacks it).
  int FindLocFieldE(const std::string& FieldName) const;

 private:
  std::shared_ptr<const std::vector<TDictFieldRow>> fRows;
};

// The Location rows of the open dictionary; raises "The data dictionary is
// not available yet" while none is open.
std::shared_ptr<const std::vector<TDictFieldRow>> Dictionary_Location_Rows();
