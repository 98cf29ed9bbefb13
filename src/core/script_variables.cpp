/*
 * Turns the text of a script's DEFINE line into a typed program variable. extract_command cuts the
 * command off a script line, and define_item splits the rest into section, name and value. The
 * declaration found under section and name picks the branch of define_value that checks, logs and
 * stores the value. Tracks and lookup tables also need the registered IScriptDataServices, which
 * may be absent. The declarations sit in a var_bin_object shared through Create, which loads them
 * before it hands the object out.
 */
#include "core/script_variables.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <mutex>

#include "core/color_text.h"
#include "core/date_time.h"
#include "platform/errors/ov_error.h"
#include "core/format_settings.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/script_data_services.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"

namespace {

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string upper_text(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), upper);
  return text;
}

std::string without_leading_blanks(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

enum class TValueKind { None, Boolean, Color, Date, File, Integer, Real, String, Table, Track };

// Folds the storage types into the kinds that define_value handles. The five track storages become
// one kind, because define_track tells them apart again by the node type. nstNil ends as None, for
// which define_value stores nothing.
TValueKind value_kind(TMenuNodeType type) {
  switch (Menu_Node_Storage(type)) {
    case nstBoolean:
      return TValueKind::Boolean;
    case nstColor:
      return TValueKind::Color;
    case nstDate:
      return TValueKind::Date;
    case nstFile:
      return TValueKind::File;
    case nstInteger:
      return TValueKind::Integer;
    case nstReal:
      return TValueKind::Real;
    case nstString:
      return TValueKind::String;
    case nstTable:
      return TValueKind::Table;
    case nstIdata:
    case nstItext:
    case nstTdata:
    case nstPdata:
    case nstPtext:
      return TValueKind::Track;
    case nstNil:
      break;
  }
  return TValueKind::None;
}

struct TTrackKind {
  int Track_Kind;  // the type table: 1 interval ... 5 time interval
  const char* Label;
};

TTrackKind track_kind(TMenuNodeType type) {
  switch (type) {
    case mntIDataTrack:
      return {1, "I-Track"};
    case mntITextTrack:
      return {2, "I-Text"};
    case mntPDataTrack:
      return {3, "P-Track"};
    case mntPTextTrack:
      return {4, "P-Text"};
    default:
      return {5, "T-Track"};
  }
}

// Grouping separators are taken only between groups of three digits of the
// whole part ("12,345.5"). Anywhere else ("1,5": a decimal comma typed in a
// point locale) dropping them would store ten or a hundred times the value
// the script meant.
bool well_grouped(const std::string& value) {
  // With ',' as separator and '.' as decimal sign, "12,345.5" is cut to "12,345" and its groups
  // "12" and "345" are accepted; "1,5" fails on its second group, "1234,567" on its first. Text
  // without a separator is accepted unread, so true does not mean that the text is a number: the
  // parser called next decides that.
  const TFormatSettings& settings = Local_Format_Settings();
  const std::string& separator = settings.ThousandSeparator;
  const std::string text = Trim_Text(value);
  if (separator.empty() || text.find(separator) == std::string::npos) return true;
  std::string whole = text;
  if (const auto decimal = settings.DecimalSeparator.empty() ? std::string::npos
                                                             : whole.find(settings.DecimalSeparator);
      decimal != std::string::npos) {
    if (whole.find(separator, decimal) != std::string::npos) return false;
    whole.erase(decimal);
  }
  // An exponent behind the decimal sign has been cut off by now, so "1,234.5E3" passes while
  // "1,234E3" is refused.
  if (const auto exponent = whole.find_first_of("eE"); exponent != std::string::npos) return false;
  if (!whole.empty() && (whole.front() == '-' || whole.front() == '+')) whole.erase(0, 1);
  std::size_t start = 0;
  for (bool first = true;; first = false) {
    const auto end = whole.find(separator, start);
    const std::string group = whole.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const bool digits = !group.empty() && std::all_of(group.begin(), group.end(), [](char c) {
      return c >= '0' && c <= '9';
    });
    // The first group may have one to three digits, later ones exactly three. An empty group, from
    // a leading, trailing or doubled separator, is refused.
    if (!digits || group.size() > 3 || (!first && group.size() != 3)) return false;
    if (end == std::string::npos) return true;
    start = end + separator.size();
  }
}

// The plain reading comes first and its result stands; the local format, with its grouping check,
// is tried only when that fails.
bool read_real(const std::string& value, double& number) {
  return Try_Val_Real(value, number) || (well_grouped(value) && Try_Text_To_Real(value, number));
}

// Booleans are read by their first letter; a value that begins with none of
// the letters of a yes or a no is a typing error, not a no. No value at all
// is the documented no.
bool reads_as_boolean(const std::string& value) {
  // This only admits the value; Text_Is_True then decides which of the two it is. "Nope" gets
  // through by its N, "maybe" is refused.
  const std::string work = upper_text(Trim_Text(value));
  return work.empty() || work.front() == '-' || std::string("1TYO0FN").find(work.front()) != std::string::npos;
}

// A slash selects the date reader with US settings, whatever the local format is; any other text
// must be a plain number, taken as the date value itself.
bool read_date(const std::string& value, double& date) {
  if (value.find('/') != std::string::npos) return Try_Text_To_DateTime_Settings(value, US_Format_Settings(), date);
  return Try_Val_Real(value, date);
}

// A value the variable's kind cannot read leaves the variable as it was: a
// script that goes on with a 0 in place of a typing error writes outputs
// nobody asked for.
void refuse_value(const std::string& section, const std::string& name, const std::string& value, const char* wanted) {
  Zardoz_Error("The value '" + value + "' of " + section + " " + name + " is not " + wanted +
               "; the variable keeps its value.");
}

void define_track(TMenuNodeType type, const std::string& section, const std::string& name, const std::string& value,
                  const std::string& log_text) {
  const TTrackKind kind = track_kind(type);
  IScriptDataServices* services = Script_Data_Services();
  if (!services) {
    Zardoz_Error(std::string(kind.Label) + " values need the project database, which is not available yet (" + section +
                 " " + name + ").");
    return;
  }
  const auto tracks = services->Track_Names(kind.Track_Kind);
  int number = 0;
  // A value that reads as a whole number is compared with track numbers only, so a track named
  // "12" cannot be picked by that name. The first match in list order wins; without one the
  // variable is not touched.
  const bool by_number = Try_Val_Integer(Trim_Text(value), number);
  for (const auto& [track_number, track_name] : tracks) {
    if (by_number ? track_number == number : Texts_Equal(track_name, Trim_Text(value), false)) {
      Zardoz_Log_Line(Format_Text("%s %d (%s = %s)", log_text, track_number, kind.Label, track_name));
      SetVarInt(section, name, track_number);
      return;
    }
  }
  Zardoz_Error_Fmt("%s = '%s' is invalid!", kind.Label, value);
}

// Runs after define_value has stored the text, so a failed load reports an error but does not take
// the stored text back. For a table variable of another name storing the text is all that happens.
void load_table_variable(const std::string& name, const std::string& value) {
  TScriptTableKind kind;
  std::string caption;
  if (Texts_Equal(name, "XY_TABLE", false)) {
    kind = TScriptTableKind::XY_Table;
    caption = "XY Table";
  } else if (Texts_Equal(name, "XY_PAIR_TABLE", false)) {
    kind = TScriptTableKind::XY_Pair_Table;
    caption = "XY Pair Table";
  } else if (Texts_Equal(name, "PROFILE_TABLE", false)) {
    kind = TScriptTableKind::Profile_Table;
    caption = "Profile Table";
  } else {
    return;
  }
  IScriptDataServices* services = Script_Data_Services();
  if (!services) {
    Zardoz_Error("Loading the " + caption + " '" + value +
                 "' needs the grid model and the project database, which are not available yet.");
    return;
  }
  // A relative file name is the project's, as every other file a script
  // names: the working directory is wherever the program was started from.
  std::filesystem::path file(value);
  if (file.is_relative() && !value.empty())
    if (const std::string folder = Current_Project_Folder(); !folder.empty()) file = std::filesystem::path(folder) / file;
  // With the error code, a path that cannot be examined counts as no file instead of throwing. A
  // file is preferred to a project table, and the project is asked for the value as written,
  // without the folder put before it.
  std::error_code ec;
  if (std::filesystem::is_regular_file(file, ec))
    services->Store_Table_From_File(kind, file.string());
  else if (services->Misc_Table_Exists(value, kind))
    services->Store_Table_From_Project(kind, value);
  else
    Zardoz_Error("Unable to find the " + caption + " '" + value + "'.");
}

// False, with an error, for a number outside the declared range.
bool within_limits(const var_bin_object::TDeclaration& declared, const std::string& section, const std::string& name,
                   const std::string& value, double number) {
  // Both ends belong to the range: with 1 to 10, 10 passes and 10.5 is refused. A NaN fails both
  // comparisons, so a limited variable refuses it too.
  if (!declared.limited || (number >= declared.minimum && number <= declared.maximum)) return true;
  auto shown = [](double limit) {
    // Whole limits are shown without decimals, 10.0 as "10"; the bound of 1E15 keeps the cast
    // within long long.
    return limit == std::trunc(limit) && std::fabs(limit) < 1E15 ? std::to_string(static_cast<long long>(limit))
                                                                 : Real_To_Text_Plain(6, limit);
  };
  Zardoz_Error("DEFINE " + section + " " + name + ": " + Trim_Text(value) + " is outside the range " +
               shown(declared.minimum) + " to " + shown(declared.maximum) + "; the setting was not changed.");
  return false;
}

// The branches that can refuse a value do so before they log and store it. Keep that order, or the
// log would announce a value that the variable never got.
void define_value(const var_bin_object::TDeclaration& declared, const std::string& section, const std::string& name,
                  const std::string& value) {
  const TMenuNodeType type = declared.type;
  const std::string log_text = "DEFINE " + section + " " + name + " ";
  switch (value_kind(type)) {
    case TValueKind::Boolean: {
      if (!reads_as_boolean(value)) {
        refuse_value(section, name, value, "Yes or No");
        break;
      }
      const bool flag = Text_Is_True(value);
      Zardoz_Log_Line(log_text + (flag ? "True (Boolean)" : "False (Boolean)"));
      SetVarBool(section, name, flag);
      break;
    }
    case TValueKind::Color: {
      // No value at all is white.
      int colour = Color_White;
      if (!Trim_Text(value).empty() && !String_To_Color(Trim_Text(value), colour, Color_White)) {
        refuse_value(section, name, value, "a colour name or number");
        break;
      }
      Zardoz_Log_Line(log_text + Integer_To_Grouped_Text(colour) + " (Color)");
      SetVarInt(section, name, colour);
      break;
    }
    case TValueKind::Date: {
      // No value at all is today.
      double date = Date_Today();
      if (!Trim_Text(value).empty() && !read_date(Trim_Text(value), date)) {
        refuse_value(section, name, value, "a date (month/day/year)");
        break;
      }
      Zardoz_Log_Line(log_text + Date_To_Short_Text(date, Local_Format_Settings()) + " (Date)");
      SetVarFloat(section, name, date);
      break;
    }
    case TValueKind::File: {
      std::string file_name = value;
      Strip_Project_Folder(file_name);
      Zardoz_Log_Line(log_text + file_name + " (File)");
      SetVarFileName(section, name, file_name);
      break;
    }
    case TValueKind::Integer: {
      // No value at all is 0.
      int number = 0, status = 0;
      if (!Trim_Text(value).empty()) {
        // Grouping is checked before the conversion, so that "1,5" with ',' as separator cannot
        // end up as 15. The status set by hand is refused below just like a failed conversion.
        if (well_grouped(value))
          Text_To_Integer_Status(value, number, status);
        else
          status = -1;
      }
      if (status != 0) {
        refuse_value(section, name, value, "a whole number");
        break;
      }
      if (!within_limits(declared, section, name, value, number)) break;
      Zardoz_Log_Line(log_text + Integer_To_Grouped_Text(number) + " (Integer)");
      SetVarInt(section, name, number);
      break;
    }
    case TValueKind::Real: {
      // Unlike a colour, date or integer, an empty value has no default of its own here: read_real
      // decides whether it is accepted.
      double number = 0;
      if (!read_real(value, number)) {
        refuse_value(section, name, value, "a number");
        break;
      }
      if (!within_limits(declared, section, name, value, number)) break;
      Zardoz_Log_Line(log_text + Real_To_Text(7, number) + " (Real)");
      SetVarFloat(section, name, number);
      break;
    }
    case TValueKind::String:
      Zardoz_Log_Line(log_text + value + " (String)");
      SetVarString(section, name, value);
      break;
    case TValueKind::Table:
      Zardoz_Log_Line(log_text + value + " (Table)");
      SetVarString(section, name, value);
      load_table_variable(name, value);
      break;
    case TValueKind::Track:
      define_track(type, section, name, value, log_text);
      break;
    case TValueKind::None:
      break;
  }
}

std::mutex shared_mutex;
std::weak_ptr<var_bin_object> shared_instance;

}  // namespace

namespace {

// Storing and looking up both use this key, so "Grid" and "xMin" find "GRID XMIN". The blank keeps
// the parts distinct: "AB", "C" and "A", "BC" give different keys.
std::string declaration_key(const std::string& section, const std::string& name) {
  std::string key;
  key.reserve(section.size() + 1 + name.size());
  for (const char c : section) key += upper(c);
  key += ' ';
  for (const char c : name) key += upper(c);
  return key;
}

}  // namespace

// The pointer leads into bin_file and is good only while this object lives. Adding declarations
// does not invalidate it, since an unordered_map leaves its elements in place when it grows.
const var_bin_object::TDeclaration* var_bin_object::find_declaration(const std::string& section,
                                                                     const std::string& name) const {
  const auto found = bin_file.find(declaration_key(section, name));
  return found == bin_file.end() ? nullptr : &found->second;
}

std::shared_ptr<var_bin_object> var_bin_object::Create() {
  // The lock is held through Load, so that a second caller waits and gets the finished table
  // instead of building another. Load must therefore not call Create, which would lock the same
  // mutex again.
  std::lock_guard lock(shared_mutex);
  if (auto existing = shared_instance.lock()) return existing;
  auto made = std::make_shared<var_bin_object>();
  made->Load();
  // Published only after Load has returned: if it throws, the next call starts afresh. The weak
  // pointer does not keep the table alive.
  shared_instance = made;
  return made;
}

void var_bin_object::Process_Item(TVariableItem& item) { add_declaration(Declaration_Of(item)); }

void var_bin_object::add_declaration(const TVariableDeclaration& line) {
  TDeclaration declared;
  declared.type = line.Type;
  declared.limited = line.Limited;
  declared.minimum = line.Minimum;
  declared.maximum = line.Maximum;
  // emplace leaves an existing entry alone, so a second Load on the same object changes nothing
  // already there.
  bin_file.emplace(declaration_key(line.Section, line.Key), declared);
}

// The table's declarations rather than a scan of our own: the table may
// still hold them from the scan that wrote the defaults a moment ago.
void var_bin_object::Load() {
  Zardoz_Show_Line("Creating variable lookup-table ...");
  const std::shared_ptr<const std::vector<TVariableDeclaration>> declarations = Variable_Table().Declarations();
  bin_file.reserve(bin_file.size() + declarations->size());
  for (const TVariableDeclaration& line : *declarations) add_declaration(line);
}

bool var_bin_object::Find_Kind(const std::string& section, const std::string& name, TMenuNodeType& type) const {
  const TDeclaration* found = find_declaration(section, name);
  if (!found) return false;
  type = found->type;
  return true;
}

std::string Collapse_Blank_Runs(const std::string& text, bool tabs_too) {
  std::string collapsed;
  collapsed.reserve(text.size());
  for (char c : text) {
    // The tab becomes a blank before the run is tested, so a mixed run shrinks to one blank as
    // well. A run at the start of the text also leaves one blank; it is not removed.
    if (tabs_too && c == '\t') c = ' ';
    if (c == ' ' && !collapsed.empty() && collapsed.back() == ' ') continue;
    collapsed += c;
  }
  return collapsed;
}

namespace {

bool define_separator(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::string Collapse_Define_Separators(const std::string& text) {
  std::string collapsed;
  std::size_t at = 0;
  // The two passes copy the section and the name; what remains is the value, trailing blanks
  // included. "GRID   TITLE  Big  Map" becomes "GRID TITLE Big  Map".
  for (int word = 0; word < 2; ++word) {
    const std::size_t separators = at;
    while (at < text.size() && define_separator(text[at])) ++at;
    if (!collapsed.empty() && at > separators) collapsed += ' ';
    const std::size_t start = at;
    while (at < text.size() && !define_separator(text[at])) ++at;
    // A section with nothing after it keeps its separator, which tells the
    // reader that the name is what is missing.
    if (start == at) return collapsed;
    collapsed.append(text, start, at - start);
  }
  while (at < text.size() && define_separator(text[at])) ++at;
  // Separators after the name with no value behind them are dropped, and define_item then takes
  // the value as empty.
  if (at < text.size()) collapsed += ' ' + text.substr(at);
  return collapsed;
}

std::string var_bin_object::extract_command(std::string& line) {
  const auto colon = line.find(':');
  if (colon == std::string::npos) {
    // Without a colon the whole line is tidied, tabs to blanks and leading blanks gone, for a
    // caller that reads it as something other than a command.
    line = without_leading_blanks(Collapse_Blank_Runs(line, true));
    return {};
  }
  // "Execute :" and "execute:" are the same command.
  const std::string command = upper_text(Trim_Text(Collapse_Blank_Runs(line.substr(0, colon), true))) + ":";
  // Only the first colon cuts, so a path such as "C:\maps" in the value keeps its own. A line that
  // begins with its colon returns ":" and not the empty text.
  line.erase(0, colon + 1);
  return command;
}

void var_bin_object::define_item(std::string& line) {
  const std::string received = line;
  std::string rest = Collapse_Define_Separators(line);
  // Leading separators are gone, so the first blank ends the section. A lone "GRID" stops here;
  // "GRID " keeps its blank, passes, and is reported below for its missing name.
  const auto first_blank = rest.find(' ');
  if (first_blank == std::string::npos) {
    Zardoz_Error("Missing first delimiter (" + received + ").");
    return;
  }
  const std::string section = rest.substr(0, first_blank);
  rest = without_leading_blanks(rest.substr(first_blank + 1));
  std::string name, value;
  if (const auto second_blank = rest.find(' '); second_blank != std::string::npos) {
    name = rest.substr(0, second_blank);
    value = without_leading_blanks(rest.substr(second_blank + 1));
  } else {
    name = Trim_Text(rest);
  }
  if (name.empty()) {
    Zardoz_Error("Missing second delimiter (" + received + ").  Primary delimiter = \"" + section + "\".");
    return;
  }
  // An undeclared variable is reported and, once Zardoz_Error returns, still goes on to
  // define_value with these defaults: type mntString and no range.
  TDeclaration declared;
  if (const TDeclaration* found = find_declaration(section, name))
    declared = *found;
  else
    Zardoz_Error("OCL Error: Undefined variable: \"" + section + ", " + name + "\"");
  define_value(declared, section, name, value);
}
