/*
 * Defines the records of GDS well data, each as a list of named fields with a width, a type and a
 * mapping, in a fixed-width set and in a flat-file set whose widths are 0. The constructors lay
 * out the fields; PostProcessData then runs on a filled record and turns the raw texts into
 * location values. It scales coordinates, splits or joins the land survey parts, and decides
 * whether the legal description is given by footages or by quarter calls. The steps find each
 * other's data by field name, so a renamed field must be renamed in the lookups as well. A
 * meridian that cannot be resolved raises EIhsError, while a bad footage only leaves a warning.
 */
#include "import_export/vendor/gds.h"

#include <cmath>
#include <sstream>
#include <vector>

#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "platform/text_lines.h"

namespace {

// A null pointer also gives Failed_Conversion_Value, because dynamic_cast of null yields null.
// Callers can therefore pass the result of FieldByName unchecked.
double value_of(const TIhsField* field) {
  if (const auto* number = dynamic_cast<const TIhsNumField*>(field)) return number->Value();
  return Failed_Conversion_Value;
}

// Degrees written without a decimal point carry five implied decimals; GDS
// longitudes are west of Greenwich.
void gds_scale_lat_lon(TCustomIhsRecord& record) {
  TIhsField* latitude = record.FieldByName("Latitude");
  TIhsField* longitude = record.FieldByName("Longitude");
  const double lat = value_of(latitude);
  // The test for the failed value also protects the dereference, since a missing field never gets
  // past it. A latitude of 3512345 becomes 35.12345, while 35.12345 is below the limit and stays
  // as written.
  if (lat != Failed_Conversion_Value && lat > 1000) Set_Field_Number(*latitude, lat / 100000);
  double lon = value_of(longitude);
  // This must come before the division: a scaled marker would no longer compare equal to
  // Failed_Conversion_Value and would be stored as a longitude.
  if (lon == Failed_Conversion_Value) return;
  if (std::fabs(lon) > 1000) lon /= 100000;
  Set_West_Longitude(record, *longitude, lon);
}

std::string gds_text_of(const TCustomIhsRecord& record, const char* name) {
  const TIhsField* field = record.FieldByName(name);
  return field ? field->AsString() : std::string();
}

// Matches are case-sensitive and may lie inside a longer word, so run-together quarter calls such
// as "NENW" are found without separators.
bool gds_contains_any(const std::string& text, std::initializer_list<const char*> parts) {
  for (const char* part : parts)
    if (text.find(part) != std::string::npos) return true;
  return false;
}

// A meridian given must name one: a text that is no code ("nan", "1e309",
// the letter of another state) refuses the record rather than placing the
// well on meridian -1. A blank one is none.
std::string meridian_code(const std::string& text, const std::string& state) {
  const std::string code = Meridian_Code_From_Text(text, state);
  const std::string given = Trim_Text(text);
  // Meridian_Code_From_Text answers "-1" both for blank and for unknown text, and only the trimmed
  // input tells them apart. Blank input passes through as "-1".
  if (code == "-1" && !given.empty())
    throw EIhsError("Meridian \"" + given + "\" is no principal meridian: neither its number nor a letter of " +
                    (state.empty() ? std::string("the well's state") : state));
  return code;
}

}  // namespace

// A number is taken as it is, without looking at the state. A letter counts only together with its
// state, because the same letter differs between them: "C" is 11 in OK but 6 in CO. Letters and
// state codes must be upper case, and everything else, blank included, gives "-1".
std::string Meridian_Code_From_Text(const std::string& meridian, const std::string& state) {
  const std::string text = Trim_Text(meridian);
  int code = 0;
  if (!text.empty() && Try_Val_Integer(text, code)) return std::to_string(code);
  if (state == "OK" && text == "C") return "11";
  if (state == "OK" && text == "I") return "17";
  if (state == "NM" && text == "M") return "23";
  if ((state == "KS" && text == "K") || (state == "CO" && text == "C") || (state == "NE" && text == "N") ||
      (state == "WY" && text == "W"))
    return "6";
  if (state == "UT" && text == "U") return "26";
  return "-1";
}

// The result has exactly the given length, which lets callers cut it with substr at fixed
// positions without running past the end. Trailing blanks, tabs and carriage returns go first, so
// that a line ending does not stay in the padded text: "AB\r" at length 4 becomes "AB" and two
// spaces.
std::string Pad_Or_Cut(const std::string& text, std::size_t length) {
  std::string result = text;
  while (!result.empty() && (result.back() == ' ' || result.back() == '\t' || result.back() == '\r')) result.pop_back();
  result.resize(length, ' ');
  return result;
}

// Reads the description by word position: "660 FSL 1980 FWL" gives a y offset of 660 with pls_fsl
// "true" and an x offset of 1980 with pls_fwl "true". Another direction word, such as FNL, gives
// "false" for its flag.
void Add_Footage_Fields(TCustomIhsRecord& record, const std::string& description) {
  std::istringstream words(Trim_Text(description));
  std::vector<std::string> w;
  for (std::string word; words >> word;) w.push_back(word);
  // Exactly four entries make the indexing below valid for every input: missing words become empty
  // texts and further words are dropped.
  w.resize(4);
  // An offset that is no number stays missing and is reported, as a field
  // of the line would be.
  const auto offset = [&record](const char* column, const std::string& text) {
    TIhsField& field = record.AddField("", 5, IhsFtNum, IhsFmField, column);
    try {
      field.SetAsString(text);
    } catch (const EIhsError& error) {
      field.SetAsString("");
      record.Report_Warning("Error Setting Value", std::string(error.what()) + " for '" + column + "'");
    }
  };
  offset("pls_y_offset", w[0]);
  record.AddField("", 4, IhsFtString, IhsFmField, "pls_fsl").SetAsString(Texts_Equal(w[1], "FSL", false) ? "true" : "false");
  offset("pls_x_offset", w[2]);
  record.AddField("", 4, IhsFtString, IhsFmField, "pls_fwl").SetAsString(Texts_Equal(w[3], "FWL", false) ? "true" : "false");
}

// --- GDSII ---------------------------------------------------------------------------------

namespace {

// The order of the calls is the order of the fields in the record, so a new field belongs at its
// place in the layout, not at the end. Fields marked IhsFmIgnore still carry text that later steps
// may read, as Well Number does for the well name.
void add_header_fields(TCustomIhsRecord& r, bool with_locator) {
  r.AddField("Sequence Number", 5, IhsFtNum, IhsFmIgnore);
  r.AddField("GDS ID", 8, IhsFtString, IhsFmIgnore);
  r.AddField("API Number", 10, IhsFtString, IhsFmField, "API");
  r.AddField("Reworked", 4, IhsFtString, IhsFmComment);
  r.AddField("State Abbreviation", 2, IhsFtString, IhsFmComment);
  r.AddField("County", 12, IhsFtString, IhsFmComment);
  r.AddField("Well Name", 20, IhsFtString, IhsFmIgnore);
  r.AddField("Well Number", 15, IhsFtString, IhsFmIgnore);
  r.AddField("Operator", 35, IhsFtString, IhsFmComment);
  r.AddField("Field Name", 30, IhsFtString, IhsFmComment);
  r.AddField("Hotline Number", 11, IhsFtString, IhsFmComment);
  r.AddField("Elevation", 4, IhsFtNum, IhsFmField, "Elevation");
  r.AddField("Elevation Reference", 2, IhsFtString, IhsFmComment);
  r.AddField("Total Depth", 5, IhsFtNum, IhsFmField, "TotalDepth");
  r.AddField("Completion Date", 6, IhsFtString, IhsFmComment);
  r.AddField("Well Status", 3, IhsFtString, IhsFmField, "SymbolTypeId");
  r.AddField("Year Logged", 2, IhsFtNum, IhsFmComment);
  r.AddField("Bottom Hole Temp", 3, IhsFtString, IhsFmComment);
  r.AddField("Latitude", 8, IhsFtNum, IhsFmField, "dd_lat");
  r.AddField("Longitude", 9, IhsFtNum, IhsFmField, "dd_lon");
  r.AddField("GDS Dates", 24, IhsFtString, IhsFmIgnore);
  r.AddField("GDS Geological Area", 2, IhsFtString, IhsFmIgnore);
  r.AddField("Formation at Total Depth", 4, IhsFtString, IhsFmComment);
  r.AddField("Re-Entry Sequence Number", 4, IhsFtString, IhsFmIgnore);
  // The 20 characters hold either survey and block (12 + 8) or meridian, township and range (2 +
  // 10 + 8), depending on the state.
  if (with_locator) r.AddField("Locator", 20, IhsFtString, IhsFmIgnore);
  r.AddField("Section", 4, IhsFtNum, IhsFmField, "pls_section");
  r.AddField("Description (Legal)", 50, IhsFtString, IhsFmField, "pls_description");
}

}  // namespace

TGdsHeaderRecord::TGdsHeaderRecord() : TCustomIhsRecord("Header Information", "H", "Location") {
  add_header_fields(*this, true);
}

// This layout has no locator; its parts follow the legal description as separate fields instead.
TGdsHeaderRecordS::TGdsHeaderRecordS() : TCustomIhsRecord("Header Information", "H", "Location") {
  add_header_fields(*this, false);
  AddField("Meridian", 2, IhsFtString, IhsFmField, "pls_meridian");
  AddField("Township", 10, IhsFtString, IhsFmField, "pls_township");
  AddField("Range", 8, IhsFtString, IhsFmField, "pls_range");
  AddField("Survey", 12, IhsFtString, IhsFmComment);
  AddField("Block", 8, IhsFtString, IhsFmComment);
}

// Breaks the locator into fields by state, completes the well name, scales the coordinates and
// classifies the legal description. An unknown meridian throws out of the method, so the later
// steps do not run for that record.
void TGdsHeaderRecord::PostProcessData() {
  const std::string state = gds_text_of(*this, "State Abbreviation");
  if (TIhsField* locator = FieldByName("Locator")) {
    // Padding comes first because a short locator would make substr throw when it starts beyond
    // the end.
    const std::string text = Pad_Or_Cut(locator->AsString(), 20);
    if (state == "TX") {
      AddField("Survey", 12, IhsFtString, IhsFmComment).SetAsString(text.substr(0, 12));
      AddField("Block", 8, IhsFtString, IhsFmComment).SetAsString(text.substr(12, 8));
    } else {
      AddField("Meridian", 2, IhsFtNum, IhsFmField, "pls_meridian")
          .SetAsString(meridian_code(text.substr(0, 2), state));
      // Positions 2 to 11 hold the township and 12 to 19 the range; both are trimmed before they
      // are converted to numbers.
      Set_Field_Number(AddField("Township", 10, IhsFtNum, IhsFmField, "pls_township"),
                 Township_Text_To_Real(Trim_Text(text.substr(2, 10))));
      Set_Field_Number(AddField("Range", 8, IhsFtNum, IhsFmField, "pls_range"),
                 Range_Text_To_Real(Trim_Text(text.substr(12, 8))));
    }
    // Its text has been copied by now, and the pointer must not be used after this call.
    RemoveField(locator);
  }
  if (TIhsField* name = FieldByName("Well Name"))
    name->SetAsString(Trim_Text(name->AsString()) + " " + gds_text_of(*this, "Well Number"));
  gds_scale_lat_lon(*this);
  // The field is added in every case, but its value is set only if footages or quarter calls are
  // recognised below.
  TIhsField& offset = AddField("PLSS Offset", 5, IhsFtString, IhsFmField, "pls_offset_based");
  const std::string legal = gds_text_of(*this, "Description (Legal)");
  const bool footages = gds_contains_any(legal, {"FSL", "FWL", "FNL", "FEL"});
  const bool quarters = gds_contains_any(legal, {"SW", "NW", "SE", "NE", "S2", "N2", "E2", "W2"});
  // With both kinds present the text is not parsed as footages, since the words would no longer
  // stand at the positions Add_Footage_Fields expects. The record is kept and a warning is
  // reported.
  if (footages && quarters) {
    Report_Warning("PLSS Description", RecordName + " contains both quarter calls and footages");
    offset.SetAsString("false");
  } else if (footages) {
    offset.SetAsString("true");
    Add_Footage_Fields(*this, legal);
  } else if (quarters) {
    offset.SetAsString("false");
  }
}

TGdsFormationTopRecord::TGdsFormationTopRecord() : TCustomIhsRecord("Formation Tops", "T", "Stratigraphy") {
  AddField("Formation Code", 4, IhsFtString, IhsFmField, "StratType");
  AddField("Formation Depth", 5, IhsFtNumGds, IhsFmField, "Depth1");
  AddField("Subsea", 6, IhsFtNum, IhsFmIgnore);
}

// --- Flat files ----------------------------------------------------------------------------

TGdsHeaderCsvRecord::TGdsHeaderCsvRecord() : TCustomIhsRecord("Header Information", "H", "Location") {
  AddField("Sequence Number", 0, IhsFtNum, IhsFmIgnore);
  AddField("API Number", 0, IhsFtString, IhsFmField);
  AddField("Operator", 0, IhsFtString, IhsFmComment);
  AddField("Well Name and Number", 0, IhsFtString, IhsFmIgnore);
  AddField("Elevation", 0, IhsFtNum, IhsFmField, "Elevation");
  AddField("Elevation Reference", 0, IhsFtString, IhsFmComment);
  AddField("Total Depth", 0, IhsFtNum, IhsFmField, "TotalDepth");
  AddField("Completion Date", 0, IhsFtString, IhsFmComment);
  AddField("Well Status", 0, IhsFtString, IhsFmField, "SymbolTypeId");
  AddField("Reworked", 0, IhsFtString, IhsFmComment);
  AddField("Latitude", 0, IhsFtNum, IhsFmField, "dd_lat");
  AddField("Longitude", 0, IhsFtNum, IhsFmField, "dd_lon");
}

void TGdsHeaderCsvRecord::PostProcessData() { gds_scale_lat_lon(*this); }

// The base constructor has already added its twelve fields, so these columns come after Longitude.
TGdsHeaderCsvTrRecord::TGdsHeaderCsvTrRecord() {
  AddField("Township", 0, IhsFtNum, IhsFmField, "pls_township");
  AddField("Township Direction", 0, IhsFtString, IhsFmIgnore);
  AddField("Range", 0, IhsFtNum, IhsFmField, "pls_range");
  AddField("Range Direction", 0, IhsFtString, IhsFmIgnore);
  AddField("Section", 0, IhsFtNum, IhsFmField, "pls_section");
  AddField("Meridian", 0, IhsFtString, IhsFmField, "pls_meridian");
  AddField("State Abbreviation", 0, IhsFtString, IhsFmComment);
  AddField("County", 0, IhsFtString, IhsFmComment);
  AddField("Quarter Calls", 0, IhsFtString, IhsFmIgnore);
  AddField("Footages", 0, IhsFtString, IhsFmField, "pls_description");
  AddField("Field Name", 0, IhsFtString, IhsFmComment);
  AddField("GDS ID", 0, IhsFtString, IhsFmIgnore);
  AddField("Formation at Total Depth", 0, IhsFtString, IhsFmComment);
}

// Scales the coordinates through the base class, then joins number and direction of township and
// range. The lookups are used without null checks because the constructor adds these fields.
void TGdsHeaderCsvTrRecord::PostProcessData() {
  TGdsHeaderCsvRecord::PostProcessData();
  TIhsField* township = FieldByName("Township");
  TIhsField* range = FieldByName("Range");
  // The number and its direction arrive in separate columns and are joined before conversion, "12"
  // and "N" to "12N". An empty township is left alone, so a direction by itself is not converted.
  if (!township->AsString().empty())
    Set_Field_Number(*township, Township_Text_To_Real(Trim_Text(township->AsString()) + gds_text_of(*this, "Township Direction")));
  if (!range->AsString().empty())
    Set_Field_Number(*range, Range_Text_To_Real(Trim_Text(range->AsString()) + gds_text_of(*this, "Range Direction")));
  TIhsField* meridian = FieldByName("Meridian");
  meridian->SetAsString(meridian_code(meridian->AsString(), gds_text_of(*this, "State Abbreviation")));
  TIhsField& offset = AddField("PLSS Offset", 5, IhsFtString, IhsFmField, "pls_offset_based");
  const std::string quarters = Trim_Text(gds_text_of(*this, "Quarter Calls"));
  const std::string footages = Trim_Text(gds_text_of(*this, "Footages"));
  // Footages count only when there are no quarter calls; if both are given, the quarter calls win.
  if (quarters.empty() && !footages.empty()) {
    offset.SetAsString("true");
    Add_Footage_Fields(*this, footages);
  } else {
    offset.SetAsString("false");
    // Footages is the field mapped to pls_description, whereas Quarter Calls is ignored, so the
    // quarter calls have to be moved here to reach the description. With neither given this stores
    // an empty text.
    FieldByName("Footages")->SetAsString(quarters);
  }
}

// Section is a comment here, not a pls_section value as in the township layout, and it stands
// beside survey and block.
TGdsHeaderCsvTxRecord::TGdsHeaderCsvTxRecord() {
  AddField("Survey", 0, IhsFtString, IhsFmComment);
  AddField("Block", 0, IhsFtString, IhsFmComment);
  AddField("Section", 0, IhsFtNum, IhsFmComment);
  AddField("State Abbreviation", 0, IhsFtString, IhsFmComment);
  AddField("County", 0, IhsFtString, IhsFmComment);
  AddField("Quarter Calls", 0, IhsFtString, IhsFmIgnore);
  AddField("Footages", 0, IhsFtString, IhsFmField, "pls_description");
  AddField("Field Name", 0, IhsFtString, IhsFmComment);
  AddField("GDS ID", 0, IhsFtString, IhsFmIgnore);
}

void TGdsHeaderCsvTxRecord::PostProcessData() {
  TGdsHeaderCsvRecord::PostProcessData();
  TIhsField* quarters = FieldByName("Quarter Calls");
  TIhsField* footages = FieldByName("Footages");
  // Quarter calls fill the description only when no footages are given. Otherwise the footages
  // stay there and the quarter calls are kept as a comment by changing their mapping.
  if (!Trim_Text(quarters->AsString()).empty() && Trim_Text(footages->AsString()).empty())
    footages->SetAsString(quarters->AsString());
  else
    quarters->FieldMap = IhsFmComment;
}

TGdsFormationTopCsvRecord::TGdsFormationTopCsvRecord() : TCustomIhsRecord("Formation Tops", "T", "Stratigraphy") {
  AddField("Formation Code", 0, IhsFtString, IhsFmField, "StratType");
  AddField("Formation Depth", 0, IhsFtNumGds, IhsFmField, "Depth1");
}
