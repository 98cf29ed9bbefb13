/*
 * Builds the record objects for the lines of a well-data file and finishes their values once a
 * line has been read. MakeRecord picks a class by its code, and the constructor adds the fields
 * that a tokenizer then fills one after another, so the order of the AddField calls is the order
 * of the values in the line. The PostProcessData overrides need those values and reach them by
 * position, so they belong after ReadValues. They have to run once: some append fields or prefix
 * text, and a second run would repeat that. Casing and tubing share one helper, which relies on
 * Read_Mixed_Fraction for the size.
 */
#include "import_export/vendor/ihs_297.h"

#include <cctype>

#include "core/format_text.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "platform/text_lines.h"

namespace {

// The integer of the whole text, or false.
bool integer_of(const std::string& text, int& value) { return !text.empty() && Try_Val_Integer(text, value); }

}  // namespace

// On fixed-width lines GetRecordType takes the first 30 columns of a start line along with the
// code, so this UWI is read from columns 31 to 50.
TIhsStartRecord::TIhsStartRecord() : TCustomIhsRecord("Start Record Label", "START", "Location") {
  AddField("UWI", 20, IhsFtString, IhsFmField, "Name");
}

// The identifier is mapped to Name in the start record; here it is read and ignored.
TIhsEndRecord::TIhsEndRecord() : TCustomIhsRecord("End Record Label", "END", "Location") {
  AddField("UWI", 20, IhsFtString, IhsFmIgnore);
}

// In a fixed-width line the one-letter code takes column 1, so the API number fills columns 2 to
// 15, the latitude 16 to 24 and the longitude 25 to 34. Changing one width moves the fields after
// it.
TIhsGenInfoRecord::TIhsGenInfoRecord() : TCustomIhsRecord("General Information", "A", "Location") {
  AddField("API Number", 14, IhsFtString, IhsFmField, "API");
  AddField("Latitude", 9, IhsFtNum, IhsFmField, "dd_lat");
  AddField("Longitude", 10, IhsFtNum, IhsFmField, "dd_lon");
  AddField("Formation at Total Depth", 8, IhsFtString, IhsFmComment);
  AddField("Producing Formation", 8, IhsFtString, IhsFmComment);
  AddField("Initial Well Class", 1, IhsFtString, IhsFmIgnore);
  AddField("Final Well Class", 1, IhsFtString, IhsFmIgnore);
  AddField("Well Status", 6, IhsFtString, IhsFmField, "WellStatus");
  AddField("Elevation", 5, IhsFtNum, IhsFmField, "Elevation");
  AddField("Elevation Reference", 2, IhsFtString, IhsFmComment);
  AddField("Total Depth", 5, IhsFtNum, IhsFmField, "TotalDepth");
  // A date field needs at least eight characters (yyyymmdd), which is the full width here.
  AddField("Completion Date", 8, IhsFtDate, IhsFmComment);
  AddField("Lat/Long Source", 1, IhsFtString, IhsFmComment);
}

// The two direction fields are not saved but must stay: they hold their places in the line, and
// PostProcessData joins them to the numbers.
TIhsBCLocationRecord::TIhsBCLocationRecord()
    : TCustomIhsRecord("Congressional and Carter Location", "BC", "Location") {
  AddField("Township Direction", 1, IhsFtString, IhsFmIgnore);
  AddField("Township Number", 5, IhsFtNum, IhsFmField, "pls_township");
  AddField("Range Direction", 1, IhsFtString, IhsFmIgnore);
  AddField("Range Number", 5, IhsFtNum, IhsFmField, "pls_range");
  AddField("Section or Equivalent Indicator", 3, IhsFtString, IhsFmIgnore);
  AddField("Section or Equivalent Number", 5, IhsFtNum, IhsFmField, "pls_section");
  AddField("Spot", 8, IhsFtString, IhsFmField, "pls_description");
  AddField("Meridan Code", 2, IhsFtString, IhsFmField, "pls_meridian");
  AddField("Meridan Name", 17, IhsFtString, IhsFmIgnore);
  AddField("State Code", 2, IhsFtString, IhsFmComment);
  AddField("County Code", 3, IhsFtString, IhsFmComment);
}

// The number's own text is joined with its direction, so township 12 with direction S is converted
// from "12S". The result replaces the unsigned number in the same field.
void TIhsBCLocationRecord::PostProcessData() {
  TIhsField& township = Field(1);
  TIhsField& range = Field(3);
  // A missing number reads as empty text. It is left missing here, since otherwise a bare
  // direction letter would be converted.
  if (!township.AsString().empty())
    Set_Field_Number(township, Township_Text_To_Real(Trim_Text(township.AsString()) + Field(0).AsString()));
  if (!range.AsString().empty()) Set_Field_Number(range, Range_Text_To_Real(Trim_Text(range.AsString()) + Field(2).AsString()));
}

TIhsFootageLocRecord::TIhsFootageLocRecord() : TCustomIhsRecord("Footage Location", "BF", "Location") {
  AddField("North/South Footage", 5, IhsFtNum, IhsFmField, "pls_y_offset");
  AddField("North/South Direction", 4, IhsFtString, IhsFmField, "pls_fsl");
  AddField("East/West Footage", 5, IhsFtNum, IhsFmField, "pls_x_offset");
  AddField("East/West Direction", 4, IhsFtString, IhsFmField, "pls_fwl");
  AddField("Footage Reference", 12, IhsFtString, IhsFmComment);
  AddField("X Coordinate", 12, IhsFtNum, IhsFmField, "Easting");
  AddField("Y Coordinate", 12, IhsFtNum, IhsFmField, "Northing");
  AddField("Zone Code", 4, IhsFtString, IhsFmComment);
  AddField("Projection", 1, IhsFtString, IhsFmComment);
  AddField("Feet or Meters", 1, IhsFtString, IhsFmComment);
}

// The new field is appended, so the positions 1 and 3 used below still hold. It is not in the list
// while the line is being read and therefore takes no token from it.
void TIhsFootageLocRecord::PostProcessData() {
  AddField("Offset Based", 5, IhsFtString, IhsFmField, "pls_offset_based").SetAsString("true");
  TIhsField& ns = Field(1);
  TIhsField& ew = Field(3);
  // Any text but FSL, an empty direction included, becomes "false", and the same goes for FWL
  // below. SetAsString does not apply FieldSize, so the five letters of "false" are kept in a
  // field of width 4.
  ns.SetAsString(Texts_Equal(ns.AsString(), "FSL", false) ? "true" : "false");
  ew.SetAsString(Texts_Equal(ew.AsString(), "FWL", false) ? "true" : "false");
}

TIhsOperatorRecord::TIhsOperatorRecord() : TCustomIhsRecord("Operator Information", "C", "Location") {
  AddField("Operator Name", 23, IhsFtString, IhsFmComment);
  AddField("Lease Name", 19, IhsFtString, IhsFmComment);
  AddField("Well Number", 10, IhsFtString, IhsFmComment);
  AddField("Permit Number", 7, IhsFtString, IhsFmComment);
  // Kept as text: a date field refuses anything shorter than eight characters, and this one has
  // six.
  AddField("Permit Date", 6, IhsFtString, IhsFmComment);
  AddField("Field Code", 6, IhsFtString, IhsFmComment);
  AddField("Province Code", 3, IhsFtString, IhsFmComment);
}

TIhsFormationTopsRecord::TIhsFormationTopsRecord() : TCustomIhsRecord("Formation Tops", "ET", "Stratigraphy") {
  AddField("Formation Code", 8, IhsFtString, IhsFmField, "StratType");
  AddField("Formation Depth", 5, IhsFtNum, IhsFmField, "Depth1");
  AddField("Source of Top Data", 1, IhsFtString, IhsFmIgnore);
  AddField("Show Code", 1, IhsFtString, IhsFmIgnore);
}

// A base fills Depth2 where the tops record fills Depth1, both with the formation code as
// StratType, so neither record supplies both depths of an interval.
TIhsFormationBottomsRecord::TIhsFormationBottomsRecord()
    : TCustomIhsRecord("Formation Bottoms", "EB", "Stratigraphy") {
  AddField("Formation Code", 8, IhsFtString, IhsFmField, "StratType");
  AddField("Formation Base Depth", 5, IhsFtNum, IhsFmField, "Depth2");
  AddField("Source of Base Data", 1, IhsFtString, IhsFmIgnore);
}

TIhsIPPerfsRecord::TIhsIPPerfsRecord() : TCustomIhsRecord("IP Detailed Perforations", "FD", "WellConstruction") {
  AddField("Test Number", 3, IhsFtString, IhsFmIgnore);
  AddField("Interval Top", 5, IhsFtNum, IhsFmField, "Depth1");
  AddField("Interval Base", 5, IhsFtNum, IhsFmField, "Depth2");
  AddField("Inner Diameter", 3, IhsFtNum, IhsFmField, "Diameter1");
  AddField("Outer Diameter", 3, IhsFtNum, IhsFmField, "Diameter2");
}

// The line has no value for the construction type, so a constant one is added after reading.
void TIhsIPPerfsRecord::PostProcessData() {
  AddField("Perfs", 3, IhsFtString, IhsFmField, "WellConstType").SetAsString("Perforation");
}

TIhsDrillStemRecord::TIhsDrillStemRecord() : TCustomIhsRecord("Drill Stem Tests", "H", "Pattern") {
  AddField("Test Number", 3, IhsFtString, IhsFmField, "Comment");
  AddField("Formation Code", 8, IhsFtString, IhsFmIgnore);
  AddField("Interval Top", 5, IhsFtNum, IhsFmField, "Depth1");
  AddField("Interval Bottom", 5, IhsFtNum, IhsFmField, "Depth2");
  AddField("Initial Hydrostatic Pressure", 5, IhsFtNum, IhsFmIgnore);
  AddField("Final Hydrostatic Pressure", 6, IhsFtNum, IhsFmIgnore);
  AddField("Top Choke", 3, IhsFtNum, IhsFmIgnore);
  AddField("Bottom Hole Temp", 3, IhsFtNum, IhsFmIgnore);
  AddField("Cushion Amopunt", 5, IhsFtNum, IhsFmIgnore);
  AddField("Cushion Type", 6, IhsFtString, IhsFmIgnore);
  AddField("Test Indicator", 1, IhsFtString, IhsFmIgnore);
  AddField("Oil Gravity", 4, IhsFtNum, IhsFmIgnore);
  AddField("Pattern", 3, IhsFtString, IhsFmField, "Pattern");
}

// Test number 2 is saved as the comment "Drill Stem Test Number = 2". With no number the label
// remains without its last blank, because SetAsString trims.
void TIhsDrillStemRecord::PostProcessData() {
  Field(0).SetAsString("Drill Stem Test Number = " + Field(0).AsString());
}

TIhsCoreDataRecord::TIhsCoreDataRecord() : TCustomIhsRecord("Core Data", "I", "Pattern") {
  AddField("Core Number", 3, IhsFtString, IhsFmField, "Comment");
  AddField("Core Top Depth", 5, IhsFtNum, IhsFmField, "Depth1");
  AddField("Core Base Depth", 5, IhsFtNum, IhsFmField, "Depth2");
  AddField("Recovery", 6, IhsFtNum, IhsFmIgnore);
  AddField("Unit of Measure", 2, IhsFtString, IhsFmIgnore);
  AddField("Formation Code", 8, IhsFtString, IhsFmIgnore);
  AddField("Core Type", 4, IhsFtString, IhsFmIgnore);
  AddField("Show", 4, IhsFtString, IhsFmIgnore);
  AddField("Pattern", 3, IhsFtString, IhsFmField, "Pattern");
}

// Labels the comment as the drill stem record does: core 3 becomes "Core Number = 3".
void TIhsCoreDataRecord::PostProcessData() { Field(0).SetAsString("Core Number = " + Field(0).AsString()); }

TIhsCasingDataRecord::TIhsCasingDataRecord() : TCustomIhsRecord("Casing Data", "L", "WellConstruction") {
  AddField("Sequence Number", 2, IhsFtString, IhsFmIgnore);
  // Declared as text because a size may be a mixed fraction, which PostProcessData works out.
  AddField("Size", 9, IhsFtString, IhsFmField, "Diameter2");
  AddField("Depth", 5, IhsFtNum, IhsFmField, "Depth2");
  AddField("Cement", 5, IhsFtNum, IhsFmIgnore);
  AddField("Depth Top", 5, IhsFtNum, IhsFmField, "Depth1");
  AddField("Inner Diameter", 3, IhsFtNum, IhsFmField, "Diameter1");
}

namespace {

// Casing and tubing: the size text becomes a numeric outer diameter (twice
// the size, as the vendor gives radii) and the row gets its type.
void size_to_diameter(TCustomIhsRecord& record, std::size_t size_index, const char* type) {
  TIhsField& size = record.Field(size_index);
  // The size and the field added below both carry the name Diameter2; the map is what marks the
  // added one as the value to save.
  size.FieldMap = IhsFmIgnore;
  // A size of 4 1/2 reads as 4.5 and is stored as 9. An empty or unreadable size gives 0, so the
  // diameter is then zero and not missing.
  const double diameter = 2 * Read_Mixed_Fraction(size.AsString());
  Set_Field_Number(record.AddField("Outer Diameter", 3, IhsFtNum, IhsFmField, "Diameter2"), diameter);
  // The text serves twice, as the field's display name and as the value stored in WellConstType.
  record.AddField(type, 3, IhsFtString, IhsFmField, "WellConstType").SetAsString(type);
}

}  // namespace

// Position 1, because the sequence number comes first. It has to follow any change to the field
// order in the constructor.
void TIhsCasingDataRecord::PostProcessData() { size_to_diameter(*this, 1, "Casing"); }

TIhsTubingDataRecord::TIhsTubingDataRecord() : TCustomIhsRecord("Tubing Data", "N", "WellConstruction") {
  AddField("Size", 9, IhsFtString, IhsFmField, "Diameter2");
  AddField("Depth", 5, IhsFtNum, IhsFmField, "Depth2");
  AddField("Depth Top", 5, IhsFtNum, IhsFmField, "Depth1");
  AddField("Inner Diameter", 3, IhsFtNum, IhsFmField, "Diameter1");
}

// A tubing line has no sequence number, so its size is at position 0.
void TIhsTubingDataRecord::PostProcessData() { size_to_diameter(*this, 0, "Tubing"); }

// Measured depth, inclination and azimuth are the values saved. The ignored fields still use up
// their part of the line: without the true vertical depth, the drift angle would be read from the
// wrong place.
TIhsDirectSurveyRecord::TIhsDirectSurveyRecord() : TCustomIhsRecord("Directional Survey", "U2", "Orientation") {
  AddField("Run Number", 3, IhsFtNum, IhsFmIgnore);
  AddField("Measured Depth", 5, IhsFtNum, IhsFmField, "Depth");
  AddField("True Vertical Depth", 8, IhsFtNum, IhsFmIgnore);
  AddField("Drift Angle", 6, IhsFtNum, IhsFmField, "Inclination");
  AddField("Drift Direction-Azimuth", 6, IhsFtNum, IhsFmField, "Azimuth");
  AddField("Rectangular Coordinates N/S Distance", 8, IhsFtNum, IhsFmIgnore);
  AddField("Rectangular Coordinates N/S Direction", 1, IhsFtString, IhsFmIgnore);
  AddField("Rectangular Coordinates E/W Distance", 8, IhsFtNum, IhsFmIgnore);
  AddField("Rectangular Coordinates E/W Direction", 1, IhsFtString, IhsFmIgnore);
  AddField("Projected Values", 1, IhsFtString, IhsFmIgnore);
  AddField("Depth Overlap Difference Run", 1, IhsFtString, IhsFmIgnore);
  AddField("Run End", 1, IhsFtString, IhsFmIgnore);
}

// Codes are compared exactly, so they have to arrive in upper case and cut to three characters, as
// GetRecordType gives them. The caller owns the new record, whose fields hold nothing from the
// file yet.
std::unique_ptr<TCustomIhsRecord> TIhsMakeRecord::MakeRecord(const std::string& code) {
  // "STA" and not "START", the record's own type, because the tokenizers cut the code to three
  // characters.
  if (code == "STA") return std::make_unique<TIhsStartRecord>();
  if (code == "END") return std::make_unique<TIhsEndRecord>();
  if (code == "A") return std::make_unique<TIhsGenInfoRecord>();
  if (code == "BC") return std::make_unique<TIhsBCLocationRecord>();
  if (code == "BF") return std::make_unique<TIhsFootageLocRecord>();
  if (code == "C") return std::make_unique<TIhsOperatorRecord>();
  if (code == "ET") return std::make_unique<TIhsFormationTopsRecord>();
  if (code == "EB") return std::make_unique<TIhsFormationBottomsRecord>();
  if (code == "FD") return std::make_unique<TIhsIPPerfsRecord>();
  if (code == "H") return std::make_unique<TIhsDrillStemRecord>();
  if (code == "I") return std::make_unique<TIhsCoreDataRecord>();
  if (code == "L") return std::make_unique<TIhsCasingDataRecord>();
  if (code == "N") return std::make_unique<TIhsTubingDataRecord>();
  if (code == "U2") return std::make_unique<TIhsDirectSurveyRecord>();
  // An unknown code raises no error here; the caller has to test for null before reading values
  // into the record.
  return nullptr;
}

// The first word gives the whole number, and what follows is scanned for a numerator and a
// denominator. "8 5/8" yields 8, then 5 and 8, so 8.625. If the remainder is not a fraction, it is
// dropped and the whole number stands.
double Read_Mixed_Fraction(const std::string& text) {
  std::string rest = Trim_Text(text);
  if (rest.empty()) return 0;
  const std::size_t blank = rest.find(' ');
  std::string word = rest.substr(0, blank);
  rest = blank == std::string::npos ? std::string() : Trim_Text(rest.substr(blank + 1));
  double whole = 0;
  // With no whole number in front, as in "5/8 in", the first word is the fraction itself. It is
  // put back before the rest and whole stays 0, which gives 0.625.
  if (word.find('/') != std::string::npos) {
    rest = word + (rest.empty() ? "" : " " + rest);
  } else if (!Try_Val_Real(word, whole)) {
    return 0;
  }
  // Letters end a part too, so the unit in "1/2in" does not spoil the denominator. The cast is
  // needed because isalpha is undefined for negative char values.
  const auto stop = [](char c) { return c == ' ' || c == '/' || std::isalpha(static_cast<unsigned char>(c)); };
  std::size_t position = 0;
  const auto run = [&]() {
    std::string part;
    while (position < rest.size() && !stop(rest[position])) part += rest[position++];
    // Stepping over the stop character lets the next call start behind the slash: in "5/8" the
    // first call returns 5 and leaves the position on the 8.
    if (position < rest.size()) ++position;  // the stop character
    return part;
  };
  int numerator = 0, denominator = 0;
  // For "7" nothing is left to scan, and for "7 in" the scan stops at the first letter. The part
  // is empty in both cases and 7 is returned.
  if (!integer_of(run(), numerator)) return whole;
  // The zero test guards the division below: "4 1/0" gives 4.
  if (!integer_of(run(), denominator) || denominator == 0) return whole;
  return whole + static_cast<double>(numerator) / denominator;
}
