#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The datum catalogue: UTM coordinates name their datum by a small index,
// which this catalogue turns into the ellipsoid and the shift of projected
// coordinates. The catalogue is the XML file Datums.xml in the tables folder
// (root "RDF", one "DATUM" element per datum); index -1 is the user-defined
// datum, which the file does not hold.

inline constexpr const char* Custom_Datum_Name = "*Custom (User-Defined)";

struct TDatum_Rec {
  std::int32_t Index = 0;
  std::string Name;
  double a = 0;  // equatorial radius (m)
  double b = 0;  // polar radius (m)
  double c = 0;  // flattening (a - b) / a
  double d = 0;  // 1 / c
  double e = 0;  // first eccentricity
  double f = 0;  // first eccentricity squared
  double g = 0;  // second eccentricity
  double h = 0;  // second eccentricity squared
  double Inverse_Flattening = 0;  // as the file says; never used for computing
  double X_Offset = 0;            // shift of projected eastings (m)
  double Y_Offset = 0;            // shift of projected northings (m)
  std::string Usage;
};

// Recomputes c to h from a and b. Equal radii give c = 0 and an infinite d;
// a record without radii gets not-a-number values.
void Compute_Datum_Derived_Values(TDatum_Rec& datum);

// The datum file in use: set at start-up from the program environment; while
// it is empty the environment's Datums_File_Path (when DNA exists) is used.
extern std::string Datum_File_Name;
// The help file shown by the datum picker.
extern std::string Datum_Help_File;
std::string Datum_File_In_Use();

class TDatum_Info {
 public:
  TDatum_Info();
  ~TDatum_Info();
  TDatum_Info(const TDatum_Info&) = delete;
  TDatum_Info& operator=(const TDatum_Info&) = delete;

  // The record of the last SetInfo.
  TDatum_Rec Datum;

  // Fills Datum from the file; an index the file does not hold, or no file,
  // leaves it as it was. Index -1 names the custom datum and recomputes the
  // derived values from the radii the record already holds.
  void SetInfo(std::int32_t Index);
  // Empty when the file cannot be opened or holds no such index.
  std::string Index_To_Name(std::int32_t Index);
  // -1 when not found (and for the custom datum's own name).
  std::int32_t Name_To_Index(const std::string& Name);
  // Every name in file order, then the custom name; nothing without a file.
  void ListDatumNames(std::vector<std::string>& List);

 private:
  struct TDocument;
  std::unique_ptr<TDocument> XML_Doc;
  bool Open_Datum_File();
};

void Datum_Record_By_Index(std::int32_t Index, TDatum_Rec& Datum);
// The catalogue's record of the datum; one that holds the index alone when
// the catalogue cannot be read or does not list it.
TDatum_Rec Datum_Of_Index(std::int32_t Index);
// The name, with "Datum = " in front when verbose.
void Datum_Caption(std::int32_t Index, bool Verbose, std::string& Caption);
std::string Datum_Caption(std::int32_t Index, bool Verbose);
std::int32_t Datum_Index_By_Name(const std::string& Name);
