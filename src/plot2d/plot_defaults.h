#pragma once

#include <memory>
#include <string>

namespace platform {
class TMemIniFile;
}

// Where primitives keep the style a user last chose for each class: a
// primitive's SetDefaults writes its style under its class name, GetDefaults
// reads it back into a new primitive. The last argument of a Read is the
// value for a missing or unreadable entry.
class TCustomDefaults {
 public:
  virtual ~TCustomDefaults() = default;
  virtual std::string ReadString(const std::string& ClassName, const std::string& PropertyName,
                                 const std::string& Value) = 0;
  virtual double ReadFloat(const std::string& ClassName, const std::string& PropertyName, double Value) = 0;
  virtual int ReadInteger(const std::string& ClassName, const std::string& PropertyName, int Value) = 0;
  virtual bool ReadBool(const std::string& ClassName, const std::string& PropertyName, bool Value) = 0;
  virtual void WriteString(const std::string& ClassName, const std::string& PropertyName, const std::string& Value) = 0;
  virtual void WriteFloat(const std::string& ClassName, const std::string& PropertyName, double Value) = 0;
  virtual void WriteInteger(const std::string& ClassName, const std::string& PropertyName, int Value) = 0;
  virtual void WriteBool(const std::string& ClassName, const std::string& PropertyName, bool Value) = 0;
};

// The defaults in "OrvDefaults.ini" of the configuration folder (or another
// file): section = class name, key = property name. Booleans are 1 and 0
// (any other integer reads as true), integers decimal or 0x hexadecimal,
// reals decimal text in the user's number format. Every write reaches the
// file at once; nothing is reported, unreadable values give the default.
class TIniDefaults : public TCustomDefaults {
 public:
  // The configuration folder's OrvDefaults.ini.
  TIniDefaults();
  explicit TIniDefaults(const std::string& file_name);
  ~TIniDefaults() override;

  std::string ReadString(const std::string& ClassName, const std::string& PropertyName,
                         const std::string& Value) override;
  double ReadFloat(const std::string& ClassName, const std::string& PropertyName, double Value) override;
  int ReadInteger(const std::string& ClassName, const std::string& PropertyName, int Value) override;
  bool ReadBool(const std::string& ClassName, const std::string& PropertyName, bool Value) override;
  void WriteString(const std::string& ClassName, const std::string& PropertyName, const std::string& Value) override;
  void WriteFloat(const std::string& ClassName, const std::string& PropertyName, double Value) override;
  void WriteInteger(const std::string& ClassName, const std::string& PropertyName, int Value) override;
  void WriteBool(const std::string& ClassName, const std::string& PropertyName, bool Value) override;

 private:
  void Flush();
  std::unique_ptr<platform::TMemIniFile> ini;
};

// The program-wide store of the main window; null until one is installed.
// Line types keep their "LineStyle" here whatever store a caller passes.
TCustomDefaults* Program_Defaults();
void Set_Program_Defaults(TCustomDefaults* store);
