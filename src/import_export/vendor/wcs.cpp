/*
 * Lays out the fixed fields of the Tobin WCS type 2 and type 3 well records and turns their raw
 * codes and digits into stored values. Make_Wcs_Record picks the class from the record type, its
 * constructor declares the fields in order, and PostProcessData then rewrites the field values in
 * place. A type 3 record is a type 2 record with a second set of location fields, from which it
 * works out one orientation row. Because the values are overwritten, post-processing must run once
 * per record: a second pass would divide the latitude again.
 */
#include "import_export/vendor/wcs.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "core/text_conversions.h"
#include "platform/text_lines.h"

namespace {

// A null field, a missing number and text that is no number all give 0, so the caller cannot tell
// them from a real 0.
double wcs_number(const TIhsField* field) {
  if (!field) return 0;
  if (const auto* number = dynamic_cast<const TIhsNumField*>(field))
    return number->Missing() ? 0 : number->Value();
  return Text_To_Real_Def(Trim_Text(field->AsString()), 0);
}

}  // namespace

std::string Wcs_Data_Source(const std::string& code) {
  // Only the first character decides. A code without an entry, such as "8", comes back as it was,
  // so the user still sees it.
  if (code.empty()) return code;
  switch (code[0]) {
    case '0': return "HIS";
    case '1': return "Dwights";
    case '2': return "PI (Petroleum Information)";
    case '3': return "State";
    case '4': return "Historical Ticket";
    case '5': return "Client Data";
    case '6': return "Offshore Scout";
    case '7': return "HPDI";
    case '9': return "Unknown";
    default: return code;
  }
}

std::string Wcs_Meta_Data(const std::string& code) {
  if (code.empty()) return code;
  // Case matters: 'A' and 'a' are different codes with unrelated meanings.
  switch (code[0]) {
    case '0': return "Well site on USGS quad";
    case '1': return "Well site evidence on orthophoto";
    case '2': return "Location calculated from a monument";
    case '3': return "Location calculated from other wells";
    case '4': return "Location calculated from lease tract";
    case '5': return "Location calculated from ownership or subdivision";
    case '6': return "Location determined by ground survey";
    case '7': return "Incomplete description. Placed in center of survey";
    case '8': return "Location falls outside county specified in API";
    case '9': return "Acceptable location within method";
    case 'A': return "Location description per XY or Latitude Longitude";
    case 'B': return "Location determined by interpretation of plat";
    case 'C': return "In lake, river or bay. Description from nearest survey";
    case 'D': return "In accretion. Description from nearest survey";
    case 'E': return "In lot. Description from nearest survey";
    case 'F': return "Location calculated from unit";
    case 'G': return "Stack lateral same location different depths";
    case 'H': return "No bottom hole reported";
    case 'I': return "Location within 25 ft of another well";
    case 'J': return "Platform";
    case 'K': return "Outside polygon within 25 ft of another well";
    case 'a': return "Differential GPS";
    case 'b': return "Best location with unverifiable resources";
    case 'c': return "Location determined with minimal information";
    case 'd': return "Same location with other well";
    case 'y': return "Incomplete description. Placed at center of lease";
    case 'z': return "Location from projected survey";
    default: return code;
  }
}

TWcsHeader2Record::TWcsHeader2Record() : TWcsHeader2Record("Type 2 Well Information", "2") {}

TWcsHeader2Record::TWcsHeader2Record(const std::string& RecordName, const std::string& RecordType)
    : TCustomIhsRecord(RecordName, RecordType, "Location") {
  // The names are also the keys PostProcessData looks up. A renamed field is not reported there:
  // its conversion is skipped, or it counts as 0 in the type 3 calculation.
  AddField("State Code", 2, IhsFtNum, IhsFmComment);
  AddField("County Code", 3, IhsFtNum, IhsFmComment);
  AddField("API Number", 5, IhsFtString, IhsFmField, "API");
  AddField("Side Track", 2, IhsFtString, IhsFmComment);
  AddField("Century", 1, IhsFtString, IhsFmIgnore);
  AddField("Operator Name", 30, IhsFtString, IhsFmComment);
  AddField("Lease Name", 30, IhsFtString, IhsFmComment);
  AddField("Well Number", 6, IhsFtString, IhsFmComment);
  AddField("Field", 30, IhsFtString, IhsFmComment);
  AddField("Last Update", 6, IhsFtDateWcs, IhsFmComment);
  // With an empty prefix the map argument has no effect; the method uses its own mapping for these
  // fields.
  AddSurveyFields("", IhsFmIgnore);
  AddField("Completion Date", 6, IhsFtDateWcs, IhsFmComment);
  AddField("Total Depth", 5, IhsFtNum, IhsFmField, "TotalDepth");
  AddField("Well Status", 3, IhsFtString, IhsFmField, "WellStatus");
  AddCoordinateFields("", IhsFmIgnore);
  AddField("Longitude", 8, IhsFtNum, IhsFmField, "dd_lon");
  AddField("Elevation Ref", 1, IhsFtString, IhsFmComment);
  AddField("Elevation", 5, IhsFtNumGds, IhsFmField, "Elevation");
}

void TWcsHeader2Record::AddSurveyFields(const std::string& prefix, TIhsFieldMap map_all) {
  const bool own = prefix.empty();
  AddField(prefix + "Area", 3, IhsFtString, IhsFmIgnore);
  AddField(prefix + "Location Type", 1, IhsFtString, own ? IhsFmComment : map_all);
  AddField(prefix + "Survey Format", 19, IhsFtString, IhsFmIgnore);
}

void TWcsHeader2Record::AddCoordinateFields(const std::string& prefix, TIhsFieldMap map_all) {
  const bool own = prefix.empty();
  AddField(prefix + "Data Source", 1, IhsFtString, own ? IhsFmComment : map_all);
  AddField(prefix + "Meta Data", 1, IhsFtString, own ? IhsFmComment : map_all);
  AddField(prefix + "Tobin Grid", 8, IhsFtString, own ? IhsFmComment : map_all);
  AddField(prefix + "State Plane Zone", 2, IhsFtNum, IhsFmIgnore);
  // Only the unprefixed set names a target column. A prefixed set passes an empty one, so it
  // cannot compete with the well's own coordinates.
  AddField(prefix + "Easting", 10, IhsFtNum, own ? IhsFmField : map_all, own ? "Easting" : "");
  AddField(prefix + "Northing", 10, IhsFtNum, own ? IhsFmField : map_all, own ? "Northing" : "");
  AddField(prefix + "Latitude", 7, IhsFtNum, own ? IhsFmField : map_all, own ? "dd_lat" : "");
}

void TWcsHeader2Record::PostProcessData() {
  if (TIhsField* source = FieldByName("Data Source")) source->SetAsString(Wcs_Data_Source(source->AsString()));
  if (TIhsField* reference = FieldByName("Elevation Ref")) {
    const std::string text = Trim_Text(reference->AsString());
    reference->SetAsString(!text.empty() && text[0] == 'G' ? "Ground Only" : "n/a");
  }
  if (TIhsField* track = FieldByName("Side Track")) {
    int number = 0;
    // Text that does not convert counts as 0 and so reads "Original Well".
    if (!Try_Val_Integer(Trim_Text(track->AsString()), number)) number = 0;
    static const char* const names[] = {"Original Well", "1st Sidetrack", "2nd Sidetrack", "3rd Sidetrack",
                                        "4th Sidetrack"};
    // The table covers 0 to 4. Beyond it the raw text is kept, so "07" becomes "Sidetrack 07".
    track->SetAsString(number >= 0 && number <= 4 ? names[number] : "Sidetrack " + track->AsString());
  }
  // The digits carry five implied decimals: 3212345 becomes 32.12345. A failed conversion keeps
  // its marker value, which division would make unrecognizable.
  if (TIhsField* field = FieldByName("Latitude"); field && Field_Number(*field) != Failed_Conversion_Value)
    Set_Field_Number(*field, Field_Number(*field) / 100000.0);
  if (TIhsField* field = FieldByName("Longitude"); field && Field_Number(*field) != Failed_Conversion_Value)
    Set_West_Longitude(*this, *field, Field_Number(*field) / 100000.0);
  if (TIhsField* meta = FieldByName("Meta Data")) meta->SetAsString(Wcs_Meta_Data(meta->AsString()));
}

TWcsOrientationRecord::TWcsOrientationRecord() : TCustomIhsRecord("Orientation", "O", "Orientation") {
  AddField("Depth", 5, IhsFtNum, IhsFmField, "Depth");
  AddField("Azimuth", 6, IhsFtNum, IhsFmField, "Azimuth");
  AddField("Inclination", 6, IhsFtNum, IhsFmField, "Inclination");
}

TWcsHeader3Record::TWcsHeader3Record()
    : TWcsHeader2Record("Type 3 Directional Well Information", "3"),
      OrientationRec(std::make_unique<TWcsOrientationRecord>()) {
  // Appended after all type 2 fields. The prefix keeps the names distinct, so FieldByName can
  // reach both sets.
  AddSurveyFields("3_", IhsFmIgnore);
  AddCoordinateFields("3_", IhsFmIgnore);
}

void TWcsHeader3Record::PostProcessData() {
  TWcsHeader2Record::PostProcessData();
  const double easting = wcs_number(FieldByName("Easting"));
  const double northing = wcs_number(FieldByName("Northing"));
  const double depth = wcs_number(FieldByName("Total Depth"));
  // A blank coordinate counts as 0, which makes the offset as large as the other coordinate and
  // normally ends in the error below.
  double dE = wcs_number(FieldByName("3_Easting")) - easting;
  const double dN = wcs_number(FieldByName("3_Northing")) - northing;
  // Keeps the division below defined when the hole runs due north or south. The sign is chosen so
  // that north gives 90 - 90 = 0 and south 270 - 90 = 180 degrees.
  if (std::fabs(dE) < 1E-9) dE = dN < 0 ? -1E-9 : 1E-9;
  const double degrees = 180.0 / std::numbers::pi;
  // Turns the arctangent into a compass bearing clockwise from north. With dE 300 and dN 300 it is
  // 90 - 45 = 45; with dE -300 and dN 300 it is 270 + 45 = 315.
  const double azimuth = (dE > 0 ? 90.0 : 270.0) - std::atan(dN / dE) * degrees;
  const double offset = std::sqrt(dE * dE + dN * dN);
  // Written as a negation so that a NaN depth is refused along with zero and negative ones. Past
  // this check offset / depth lies within 0 to 1, where acos is defined; OrientationRec is filled
  // only after it.
  if (!(depth > 0) || offset > depth)
    throw EIhsError("The directional well's offset of " + std::to_string(offset) +
                    " ft exceeds its total depth; its inclination is undefined.");
  // Angle from the vertical, treating the total depth as the length of a straight hole: offset 500
  // at depth 1000 gives 90 - 60 = 30 degrees.
  const double inclination = 90.0 - std::acos(offset / depth) * degrees;
  // The indexes follow the AddField order in TWcsOrientationRecord: depth, azimuth, inclination.
  // Reordering the fields there would swap the values here.
  Set_Field_Number(OrientationRec->Field(0), 0);
  Set_Field_Number(OrientationRec->Field(1), azimuth);
  Set_Field_Number(OrientationRec->Field(2), inclination);
}

std::unique_ptr<TWcsHeader2Record> Make_Wcs_Record(const std::string& type) {
  if (type == "2") return std::make_unique<TWcsHeader2Record>();
  if (type == "3") return std::make_unique<TWcsHeader3Record>();
  // Any other type gives null, which the caller must check before using the record.
  return nullptr;
}
