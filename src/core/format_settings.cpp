#include "core/format_settings.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The locale a category follows, by the POSIX order of the variables.
std::string Environment_Locale(const char* category_variable) {
  for (const char* variable : {"LC_ALL", category_variable, "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return value;
  }
  return "C";
}

bool Is_C_Locale(const std::string& name) { return name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0; }

// Opens one category of a locale; nullptr for C/POSIX and for a locale that is
// not installed, whose callers then keep the fixed month/day/year defaults.
locale_t Open_Locale(int category_mask, const std::string& name) {
  if (Is_C_Locale(name)) return nullptr;
  return newlocale(category_mask, name.c_str(), static_cast<locale_t>(nullptr));
}

struct TPosixRun {
  bool field = false;
  std::string text;  // the pattern of a field, or the literal characters
};

// What a C library conversion character becomes in our patterns. A conversion
// that stands for a whole date or time ("%D", "%T") brings its own separator.
struct TConversion {
  char code;
  const char* pattern;
  const char* separator;
};

constexpr TConversion date_conversions[] = {
    {'d', "dd", nullptr},   {'e', "d", nullptr},    {'m', "mm", nullptr},   {'y', "yy", nullptr},
    {'Y', "yyyy", nullptr}, {'b', "mmm", nullptr},  {'h', "mmm", nullptr},  {'B', "mmmm", nullptr},
    {'a', "ddd", nullptr},  {'A', "dddd", nullptr}, {'D', "mm/dd/yy", "/"}, {'F', "yyyy/mm/dd", "-"},
};

constexpr TConversion time_conversions[] = {
    {'H', "hh", nullptr},        {'k', "h", nullptr},    {'I', "hh", nullptr},   {'l', "h", nullptr},
    {'M', "nn", nullptr},        {'S', "ss", nullptr},   {'p', "AMPM", nullptr}, {'P', "AMPM", nullptr},
    {'r', "hh:nn:ss AMPM", ":"}, {'T', "hh:nn:ss", ":"}, {'R', "hh:nn", ":"},
};

template <std::size_t N>
std::string Pattern_From_Posix(std::string_view format, std::string& separator, const TConversion (&conversions)[N],
                               char placeholder) {
  std::vector<TPosixRun> runs;
  std::string found_separator;
  for (std::size_t i = 0; i < format.size();) {
    if (format[i] != '%') {
      if (runs.empty() || runs.back().field) runs.push_back({false, {}});
      runs.back().text += format[i++];
      continue;
    }
    ++i;
    while (i < format.size() && std::strchr("-_0^#EO", format[i]) != nullptr) ++i;
    if (i >= format.size()) return {};
    const char code = format[i++];
    if (code == 'n' || code == 't' || code == '%') {
      if (runs.empty() || runs.back().field) runs.push_back({false, {}});
      runs.back().text += code == '%' ? '%' : ' ';
      continue;
    }
    const TConversion* match = nullptr;
    for (const TConversion& conversion : conversions)
      if (conversion.code == code) match = &conversion;
    if (match == nullptr) return {};
    if (match->separator && found_separator.empty()) found_separator = match->separator;
    runs.push_back({true, match->pattern});
  }
  // The separator is the first non-blank literal run that stands between two
  // fields; every run equal to it becomes the placeholder.
  for (std::size_t i = 1; i + 1 < runs.size() && found_separator.empty(); ++i)
    if (!runs[i].field && runs[i - 1].field && runs[i + 1].field &&
        runs[i].text.find_first_not_of(' ') != std::string::npos)
      found_separator = runs[i].text;

  std::string pattern;
  for (const TPosixRun& run : runs) {
    if (run.field) {
      pattern += run.text;
    } else if (!found_separator.empty() && run.text == found_separator) {
      pattern += placeholder;
    } else if (run.text.find_first_not_of(' ') == std::string::npos) {
      pattern += run.text;
    } else {
      const char quote = run.text.find('"') == std::string::npos ? '"' : '\'';
      pattern += quote + run.text + quote;
    }
  }
  if (!found_separator.empty()) separator = found_separator;
  return pattern;
}

struct TSettingsState {
  TFormatSettings local;
  TFormatSettings process;
  std::string saved_decimal = ".";
  std::string saved_thousand = ",";
};

TSettingsState& State() {
  static TSettingsState state = [] {
    TSettingsState made;
    made.local = Make_Format_Settings("");
    made.process = made.local;
    made.saved_decimal = made.local.DecimalSeparator;
    made.saved_thousand = made.local.ThousandSeparator;
    return made;
  }();
  return state;
}

void Read_Numeric(const std::string& name, TFormatSettings& settings) {
  if (locale_t locale = Open_Locale(LC_NUMERIC_MASK, name)) {
    settings.DecimalSeparator = nl_langinfo_l(RADIXCHAR, locale);
    settings.ThousandSeparator = nl_langinfo_l(THOUSEP, locale);
    freelocale(locale);
  }
  if (settings.DecimalSeparator.empty()) settings.DecimalSeparator = ".";
  // Grouped texts always need a grouping character.
  if (settings.ThousandSeparator.empty() || settings.ThousandSeparator == settings.DecimalSeparator)
    settings.ThousandSeparator = settings.DecimalSeparator == "," ? "." : ",";
}

void Read_Time(const std::string& name, TFormatSettings& settings) {
  locale_t locale = Open_Locale(LC_TIME_MASK, name);
  if (!locale) return;
  std::string date_separator = settings.DateSeparator;
  const std::string date_pattern = Date_Pattern_From_Posix(nl_langinfo_l(D_FMT, locale), date_separator);
  if (!date_pattern.empty()) {
    settings.ShortDateFormat = date_pattern;
    settings.DateSeparator = date_separator;
  }
  std::string time_separator = settings.TimeSeparator;
  const std::string time_pattern = Time_Pattern_From_Posix(nl_langinfo_l(T_FMT, locale), time_separator);
  if (!time_pattern.empty()) {
    settings.LongTimeFormat = time_pattern;
    settings.TimeSeparator = time_separator;
  }
  settings.TimeAMString = nl_langinfo_l(AM_STR, locale);
  settings.TimePMString = nl_langinfo_l(PM_STR, locale);
  for (int month = 0; month < 12; ++month) {
    settings.LongMonthNames[month] = nl_langinfo_l(static_cast<nl_item>(MON_1 + month), locale);
    settings.ShortMonthNames[month] = nl_langinfo_l(static_cast<nl_item>(ABMON_1 + month), locale);
  }
  for (int day = 0; day < 7; ++day) {
    settings.LongDayNames[day] = nl_langinfo_l(static_cast<nl_item>(DAY_1 + day), locale);
    settings.ShortDayNames[day] = nl_langinfo_l(static_cast<nl_item>(ABDAY_1 + day), locale);
  }
  freelocale(locale);
}

}  // namespace

std::string Date_Pattern_From_Posix(std::string_view posix_format, std::string& separator) {
  return Pattern_From_Posix(posix_format, separator, date_conversions, '/');
}

std::string Time_Pattern_From_Posix(std::string_view posix_format, std::string& separator) {
  return Pattern_From_Posix(posix_format, separator, time_conversions, ':');
}

TFormatSettings Make_Format_Settings(const std::string& locale_name) {
  TFormatSettings settings;
  Read_Numeric(locale_name.empty() ? Environment_Locale("LC_NUMERIC") : locale_name, settings);
  Read_Time(locale_name.empty() ? Environment_Locale("LC_TIME") : locale_name, settings);
  return settings;
}

const TFormatSettings& Local_Format_Settings() { return State().local; }

const TFormatSettings& US_Format_Settings() {
  static const TFormatSettings fixed;
  return fixed;
}

const TFormatSettings& Process_Format_Settings() { return State().process; }

void Set_Local_Format_Settings(const TFormatSettings& settings) { State().local = settings; }

void Set_Process_Format_Settings(const TFormatSettings& settings) { State().process = settings; }

void Set_US_Separators() {
  TSettingsState& state = State();
  state.saved_decimal = state.process.DecimalSeparator;
  state.saved_thousand = state.process.ThousandSeparator;
  state.process.DecimalSeparator = ".";
  state.process.ThousandSeparator = ",";
}

void Restore_Separators() {
  TSettingsState& state = State();
  state.process.DecimalSeparator = state.saved_decimal;
  state.process.ThousandSeparator = state.saved_thousand;
}
