#include "commands/menu_value_nodes.h"

#include <cmath>
#include <limits>
#include <map>
#include <mutex>

#include "commands/menu_fields.h"
#include "commands/option_node_dialogs.h"
#include "core/color_text.h"
#include "core/date_time.h"
#include "platform/errors/ov_error.h"
#include "core/format_text.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/service_slots.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "platform/mem_ini_file.h"

namespace {

TAsciiCodeName ascii_code_namer = nullptr;
[[maybe_unused]] const bool ascii_code_name_slot =
    Register_Service_Slot({"Ascii_Code_Name", false, [] { return ascii_code_namer != nullptr; }});

// SYS DECIMALS, or 7 while the Global INI is not open.
int stored_decimals() { return (DNA && DNA->Global_INI) ? GetVarInt("SYS", "DECIMALS", 7) : 7; }

bool read_whole_number(const std::string& text, int& value) {
  return Try_Val_Integer(Trim_Text(Remove_Thousand_Separators(text)), value);
}

// A number typed by the user: the user's format first, then "." decimals.
bool read_user_real(const std::string& text, double& value) {
  const std::string plain = Trim_Text(Remove_Thousand_Separators(text));
  return Try_Text_To_Real(plain, value) || Try_Val_Real(plain, value);
}

// " h:nn:ss AM" as the fixed en-US settings write a time of day.
std::string us_time_text(double value) {
  const TDateTimeParts parts = Decode_Date_Time(value);
  const int hour = parts.Hour % 12 == 0 ? 12 : parts.Hour % 12;
  return Format_Text_Settings(US_Format_Settings(), "%d:%.2d:%.2d %s", hour, parts.Minute, parts.Second,
                              parts.Hour < 12 ? "AM" : "PM");
}

}  // namespace

void Set_Ascii_Code_Name(TAsciiCodeName namer) { ascii_code_namer = namer; }

std::string Ascii_Code_Name(int code) { return ascii_code_namer ? ascii_code_namer(code) : std::to_string(code); }

// --- BLANK, STRING ---------------------------------------------------------------

TBlankMenuNode::TBlankMenuNode(const TMenuNodeLine& line) : TMenuNode(line) {}

TStringMenuNode::TStringMenuNode(const TMenuNodeLine& line) : TIniMenuNode(line), Default(line.Field(0)) {}

void TStringMenuNode::Read() { Value = GetVarString(Section, Key, Default); }

void TStringMenuNode::Save() { SetVarString(Section, Key, Value); }

bool TStringMenuNode::Accept_Edit(const std::string& text) {
  ErrMsg.clear();
  Value = text;
  Save();
  return true;
}

// --- UINT, INTEGER -----------------------------------------------------------------

TUIntMenuNode::TUIntMenuNode(const TMenuNodeLine& line)
    : TIniMenuNode(line), Default(Menu_Text_To_Int(line.Field(0))) {}

void TUIntMenuNode::Read() { Value = GetVarInt(Section, Key, Default); }

void TUIntMenuNode::Save() { SetVarInt(Section, Key, Value); }

TNodeEditRange TUIntMenuNode::Edit_Range() const { return {0, std::numeric_limits<int>::max(), 0}; }

bool TUIntMenuNode::Accept_Edit(const std::string& text) {
  ErrMsg.clear();
  int number = 0;
  const TNodeEditRange range = Edit_Range();
  if (!read_whole_number(text, number) || number < range.Minimum || number > range.Maximum) {
    ErrMsg = "'" + text + "' is not a valid value for '" + Caption + "'.";
    return false;
  }
  Value = number;
  Save();
  return true;
}

TIntegerMenuNode::TIntegerMenuNode(const TMenuNodeLine& line)
    : TUIntMenuNode(line), MinVal(Menu_Text_To_Int(line.Field(1))), MaxVal(Menu_Text_To_Int(line.Field(2))) {}

bool TIntegerMenuNode::CheckNode() {
  ErrMsg.clear();
  if (MinVal == MaxVal) return true;
  if (Value < MinVal)
    ErrMsg = Format_Text("The value for '%s' must be greater than %d.", Caption, MinVal);
  else if (Value > MaxVal)
    ErrMsg = Format_Text("The value for '%s' must be less than %d.", Caption, MaxVal);
  return ErrMsg.empty();
}

bool TIntegerMenuNode::Item_Limits(double& minimum, double& maximum) const {
  minimum = MinVal;
  maximum = MaxVal;
  return MinVal != MaxVal;
}

TNodeEditRange TIntegerMenuNode::Edit_Range() const {
  if (MinVal == MaxVal) return {std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 0};
  return {static_cast<double>(MinVal), static_cast<double>(MaxVal), 0};
}

// --- UREAL, REAL, ANGLE ----------------------------------------------------------------

TURealMenuNode::TURealMenuNode(const TMenuNodeLine& line)
    : TIniMenuNode(line), Default(Menu_Text_To_Real(line.Field(0))) {}

int TURealMenuNode::Stored_Decimals() const {
  if (Decimals < 0) Decimals = stored_decimals();
  return Decimals;
}

std::string TURealMenuNode::AsString() const { return Is_Null() ? "NULL" : Real_To_Text(7, Value); }

void TURealMenuNode::Read() {
  Value = Text_To_Real_Strict(GetVarString(Section, Key, Real_To_US_Text(Stored_Decimals(), Default)));
}

void TURealMenuNode::Save() { SetVarString(Section, Key, Real_To_US_Text(Stored_Decimals(), Value)); }

std::string TURealMenuNode::Edit_Text() const { return Is_Null() ? "NULL" : Real_To_Text_Plain(9, Value); }

bool TURealMenuNode::Accept_Edit(const std::string& text) {
  ErrMsg.clear();
  double number = 0;
  if (Texts_Equal(Trim_Text(text), "null", false)) {
    number = Null_Real_Value;
  } else if (!read_user_real(text, number)) {
    ErrMsg = "'" + text + "' is not a valid number.";
    return false;
  }
  Value = number;
  Save();
  return true;
}

std::string TURealMenuNode::Define_Value() const { return Real_To_US_Text(Stored_Decimals(), Value); }

TRealMenuNode::TRealMenuNode(const TMenuNodeLine& line)
    : TURealMenuNode(line), MinVal(Menu_Text_To_Real(line.Field(1))), MaxVal(Menu_Text_To_Real(line.Field(2))) {}

bool TRealMenuNode::CheckNode() {
  ErrMsg.clear();
  if (MinVal == MaxVal) return true;
  if (Value < MinVal)
    ErrMsg = Format_Text("The value for '%s' must be be greater than %n.", Caption, MinVal);
  else if (Value > MaxVal)
    ErrMsg = Format_Text("The value for '%s' must be be less than %n.", Caption, MaxVal);
  return ErrMsg.empty();
}

bool TRealMenuNode::Item_Limits(double& minimum, double& maximum) const {
  minimum = MinVal;
  maximum = MaxVal;
  return MinVal != MaxVal;
}

TAngleMenuNode::TAngleMenuNode(const TMenuNodeLine& line) : TURealMenuNode(line) { Icon = 158; }

std::string TAngleMenuNode::AsString() const { return Real_To_Text(2, Value) + " degrees"; }

std::string TAngleMenuNode::Edit_Text() const { return Real_To_Text_Plain(5, Value); }

bool TAngleMenuNode::Accept_Edit(const std::string& text) {
  ErrMsg.clear();
  double number = 0;
  if (!read_user_real(text, number) || number < MinVal || number > MaxVal) {
    ErrMsg = "'" + text + "' is not an angle from -360 to 360 degrees.";
    return false;
  }
  Value = number;
  Save();
  return true;
}

std::string TAngleMenuNode::Define_Value() const { return Real_To_US_Text(3, Value); }

// --- BOOL, BOOLEAN, BCHOICE, CHOICE ----------------------------------------------------

TBaseBoolMenuNode::TBaseBoolMenuNode(const TMenuNodeLine& line) : TIniMenuNode(line) {}

TBoolMenuNode::TBoolMenuNode(const TMenuNodeLine& line) : TBaseBoolMenuNode(line) {
  Default = Menu_Text_To_Flag(line.Field(0));
}

void TBoolMenuNode::Read() { fValue = GetVarBool(Section, Key, Default); }

void TBoolMenuNode::Save() { SetVarBool(Section, Key, fValue); }

void TBoolMenuNode::Set_Checked(bool checked) {
  fValue = checked;
  Save();
}

TBooleanMenuNode::TBooleanMenuNode(const TMenuNodeLine& line) : TBoolMenuNode(line) {}

TBooleanMenuNode::~TBooleanMenuNode() = default;

void TBooleanMenuNode::SetToDefault() {
  TBoolMenuNode::SetToDefault();
  if (fSpecial) fSpecial->SetToDefault();
}

std::string TBooleanMenuNode::OCL_Command() const {
  std::string lines = TBoolMenuNode::OCL_Command();
  if (fSpecial) {
    const std::string special = fSpecial->OCL_Command();
    if (!special.empty()) lines += "\r\n" + special;
  }
  return lines;
}

TBChoiceMenuNode::TBChoiceMenuNode(const TMenuNodeLine& line)
    : TBaseBoolMenuNode(line), DefaultChoice(Menu_Text_To_Flag(line.Field(0))) {
  Default = Menu_Text_To_Flag(line.Field(1));
}

void TBChoiceMenuNode::Read() { fValue = GetVarBool(Section, Key, Default) == DefaultChoice; }

void TBChoiceMenuNode::Save() {
  if (fValue) SetVarBool(Section, Key, DefaultChoice);
}

std::string TBChoiceMenuNode::OCL_Command() const { return fValue ? TBaseBoolMenuNode::OCL_Command() : std::string(); }

TChoiceMenuNode::TChoiceMenuNode(const TMenuNodeLine& line)
    : TBaseBoolMenuNode(line),
      ValueDefault(Menu_Text_To_Int(line.Field(0))),
      ChoiceDefault(Menu_Text_To_Int(line.Field(1))) {
  Default = ChoiceDefault == ValueDefault;
}

void TChoiceMenuNode::Read() { fValue = GetVarInt(Section, Key, ChoiceDefault) == ValueDefault; }

void TChoiceMenuNode::Save() {
  if (fValue) SetVarInt(Section, Key, ValueDefault);
}

std::string TChoiceMenuNode::OCL_Command() const { return fValue ? TBaseBoolMenuNode::OCL_Command() : std::string(); }

namespace {

std::mutex choice_notes_mutex;

std::map<std::string, TChoice_Note>& choice_notes() {
  static std::map<std::string, TChoice_Note> notes;
  return notes;
}

// Sections and keys compare without case, as the settings files do.
std::string choice_note_key(const std::string& section, const std::string& key, int value) {
  return Upper_Case(section) + " " + Upper_Case(key) + " " + std::to_string(value);
}

}  // namespace

void Set_Choice_Note(const std::string& section, const std::string& key, int value, TChoice_Note note) {
  const std::lock_guard<std::mutex> lock(choice_notes_mutex);
  if (note)
    choice_notes()[choice_note_key(section, key, value)] = std::move(note);
  else
    choice_notes().erase(choice_note_key(section, key, value));
}

std::string TChoiceMenuNode::AsString() const {
  TChoice_Note note;
  {
    const std::lock_guard<std::mutex> lock(choice_notes_mutex);
    const auto found = choice_notes().find(choice_note_key(Section, Key, ValueDefault));
    if (found == choice_notes().end()) return {};
    note = found->second;
  }
  return note();
}

// --- COLOR, DATE, DELIM, COLUMN ----------------------------------------------------------

TColorMenuNode::TColorMenuNode(const TMenuNodeLine& line)
    : TIniMenuNode(line), Default(Menu_Text_To_Color(line.Field(0))) {
  Icon = 265;
}

std::string TColorMenuNode::AsString() const { return Integer_To_Grouped_Text(Value); }

void TColorMenuNode::Read() { Value = GetVarInt(Section, Key, Default); }

void TColorMenuNode::Save() { SetVarInt(Section, Key, Value); }

bool TColorMenuNode::Accept_Edit(const std::string& text) {
  ErrMsg.clear();
  int colour = Value;
  if (!String_To_Color(Trim_Text(text), colour, Value)) {
    ErrMsg = "'" + text + "' is not a colour.";
    return false;
  }
  Value = colour;
  Save();
  return true;
}

TDateMenuNode::TDateMenuNode(const TMenuNodeLine& line)
    : TIniMenuNode(line), Default(Menu_Text_To_Date(line.Field(0))) {
  Icon = 413;
}

std::string TDateMenuNode::AsString() const { return Date_To_Short_Text(Value, Local_Format_Settings()); }

void TDateMenuNode::Read() { Value = GetVarDate(Section, Key, Default); }

void TDateMenuNode::Save() { SetVarString(Section, Key, Real_To_US_Text(6, Value)); }

std::string TDateMenuNode::Define_Value() const {
  std::string text = Date_To_Short_Text(Value, US_Format_Settings());
  const double time_of_day = std::fabs(Value - std::trunc(Value));
  if (time_of_day > 0) text += " " + us_time_text(Value);
  return text;
}

bool TDateMenuNode::Accept_Edit(const std::string& text) {
  ErrMsg.clear();
  const double failed = std::numeric_limits<double>::quiet_NaN();
  double date = Text_To_DateTime_US_Or_Number(Trim_Text(text), failed);
  if (std::isnan(date) && !Try_Text_To_DateTime_Settings(Trim_Text(text), Local_Format_Settings(), date)) {
    ErrMsg = "'" + text + "' is not a valid date.";
    return false;
  }
  Value = date;
  Save();
  return true;
}

TDelimiterMenuNode::TDelimiterMenuNode(const TMenuNodeLine& line) : TUIntMenuNode(line) { Icon = 130; }

std::string TDelimiterMenuNode::AsString() const { return Ascii_Code_Name(Value); }

std::string TDelimiterMenuNode::Hint() const {
  return Format_Text("%s (%s)", Integer_To_Grouped_Text(Value), Ascii_Code_Name(Value));
}

bool TDelimiterMenuNode::EditValue() {
  const auto& pick = Option_Node_Dialogs().Pick_Ascii_Character;
  if (!pick) {
    Report_Dialog_Not_Available("The character table");
    return false;
  }
  int code = Value;
  if (!pick(code)) return false;
  Value = code;
  Save();
  return true;
}

TColumnMenuNode::TColumnMenuNode(const TMenuNodeLine& line) : TUIntMenuNode(line) { Icon = 269; }

std::string TColumnMenuNode::Value_Cell_Text() const {
  if (DataGrid && Value >= 2 && Value < DataGrid->Column_Count()) return DataGrid->Column_Title(Value);
  return Caption;
}

std::vector<std::string> TColumnMenuNode::Pick_List() const {
  std::vector<std::string> titles;
  if (DataGrid)
    for (int column = 2; column < DataGrid->Column_Count(); ++column) titles.push_back(DataGrid->Column_Title(column));
  return titles;
}

std::string TColumnMenuNode::Edit_Text() const { return Value_Cell_Text(); }

bool TColumnMenuNode::Accept_Edit(const std::string& text) {
  ErrMsg.clear();
  const std::vector<std::string> titles = Pick_List();
  for (std::size_t index = 0; index < titles.size(); ++index)
    if (titles[index] == text) {
      Value = static_cast<int>(index) + 2;
      Save();
      return true;
    }
  return TUIntMenuNode::Accept_Edit(text);
}

// --- Registration -----------------------------------------------------------------------

namespace {

template <typename TNode>
void register_kind(TMenuNodeType type) {
  Register_Menu_Node_Class(type, [](const TMenuNodeLine& line) { return std::make_unique<TNode>(line); });
}

}  // namespace

void Register_Value_Node_Classes() {
  register_kind<TAngleMenuNode>(mntAngle);
  register_kind<TBChoiceMenuNode>(mntBChoice);
  register_kind<TBlankMenuNode>(mntBlank);
  register_kind<TBoolMenuNode>(mntBool);
  register_kind<TBooleanMenuNode>(mntBoolean);
  register_kind<TChoiceMenuNode>(mntChoice);
  register_kind<TColorMenuNode>(mntColor);
  register_kind<TColumnMenuNode>(mntColumn);
  register_kind<TDateMenuNode>(mntDate);
  register_kind<TDelimiterMenuNode>(mntDelimiter);
  register_kind<TIntegerMenuNode>(mntInteger);
  register_kind<TRealMenuNode>(mntReal);
  register_kind<TStringMenuNode>(mntString);
  register_kind<TTranscolorMenuNode>(mntTranscolor);
  register_kind<TUIntMenuNode>(mntUInt);
  register_kind<TURealMenuNode>(mntUReal);
}
