#pragma once

#include <string>

#include "core/variable_table.h"

// A datasheet-column selector of the menu table (an INCOL or OUTCOL line):
// caption (as written), section, key and the default column number. Column
// numbers are grid column indices of the datasheet; the first data column
// is 2. A column counts as an integer variable (mntUInt).
class TMenuCol : public TVariableItem {
 public:
  // From the line after its keyword.
  explicit TMenuCol(std::string st);

  bool isInput = false;
  std::string Caption;
  std::string Section;
  std::string Key;
  int Value = 0;
  int Default = 0;

  // Read and Save act only when both section and key are given.
  virtual void Read();
  void Save() override;
  void SetToDefault() override;
  // The script line "DEFINE: <section> <key> <value>" (section padded to 16
  // characters, key to 26); empty without section or key.
  virtual std::string OCL_Command() const;
  // Flushes the settings file that holds the section.
  void UpdateIniFile() const;

  std::string Item_Section() const override { return Section; }
  std::string Item_Key() const override { return Key; }
  TMenuNodeType Item_Node_Type() const override { return mntUInt; }
  bool Item_Is_Column() const override { return true; }
};

class TInputMenuCol : public TMenuCol {
 public:
  explicit TInputMenuCol(std::string st) : TMenuCol(std::move(st)) { isInput = true; }
};

class TOutputMenuCol : public TMenuCol {
 public:
  explicit TOutputMenuCol(std::string st) : TMenuCol(std::move(st)) { isInput = false; }
};
