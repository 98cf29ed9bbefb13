/*
 * Looks datums up by index or by name in an XML catalogue and returns their ellipsoid and offsets.
 * A TDatum_Info opens the file at its first query and keeps the parsed document for later ones.
 * The free functions at the end build a temporary TDatum_Info per call, so each such call reads
 * the file afresh. The radii a and b are the source values; c to h are recomputed from them
 * whenever SetInfo fills a record.
 */
#include "coords/datum_catalogue.h"

#include <pugixml.hpp>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "platform/errors/ov_error.h"
#include "core/program_environment.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"

std::string Datum_File_Name;
std::string Datum_Help_File;

std::string Datum_File_In_Use() {
  if (!Datum_File_Name.empty()) return Datum_File_Name;
  return DNA ? DNA->Datums_File_Path : std::string();
}

// With a = 5 and b = 4 this gives c = 0.2, d = 5, e = 0.6, f = 0.36, g = 0.75 and h = 0.5625.
void Compute_Datum_Derived_Values(TDatum_Rec& datum) {
  const double A = datum.a * datum.a;
  const double B = datum.b * datum.b;
  datum.c = (datum.a - datum.b) / datum.a;
  datum.d = 1 / datum.c;
  datum.e = std::sqrt(1 - B / A);
  datum.f = (A - B) / A;
  datum.g = std::sqrt(A / B - 1);
  datum.h = (A - B) / B;
}

// Defined here so that the header needs no pugixml; the destructor is defaulted below it because
// unique_ptr must see the complete type to delete it.
struct TDatum_Info::TDocument {
  pugi::xml_document document;
};

TDatum_Info::TDatum_Info() = default;
TDatum_Info::~TDatum_Info() = default;

// A missing file is an ordinary false, and the next call tries again; a file that does not parse
// or has another root raises.
bool TDatum_Info::Open_Datum_File() {
  if (XML_Doc) return true;
  const std::string file = Datum_File_In_Use();
  std::error_code error;
  if (file.empty() || !std::filesystem::is_regular_file(file, error)) return false;
  auto document = std::make_unique<TDocument>();
  const pugi::xml_parse_result parsed = document->document.load_file(file.c_str());
  if (!parsed || std::strcmp(document->document.document_element().name(), "RDF") != 0)
    throw EOvError("Invalid RDF (Vantorel Datum File)");
  // Stored only after the checks, so a rejected document never counts as open.
  XML_Doc = std::move(document);
  return true;
}

namespace {

// The first "DATUM" whose "INDEX" attribute reads as the index; an index
// that is not an integer raises the strict reader's error.
pugi::xml_node Find_Datum(const pugi::xml_node& root, std::int32_t index) {
  for (pugi::xml_node datum : root.children("DATUM"))
    for (pugi::xml_attribute attribute : datum.attributes())
      if (std::strcmp(attribute.name(), "INDEX") == 0 && Text_To_Integer_Strict(attribute.value()) == index)
        return datum;
  // An empty node tests as false, which callers take as "not found".
  return {};
}

}  // namespace

void TDatum_Info::SetInfo(std::int32_t Index) {
  if (!Open_Datum_File()) return;
  if (Index == -1) {
    Datum.Index = -1;
    Datum.Name = Custom_Datum_Name;
    Compute_Datum_Derived_Values(Datum);
    return;
  }
  const pugi::xml_node found = Find_Datum(XML_Doc->document.document_element(), Index);
  if (!found) return;
  Datum.Index = Index;
  Datum.Name = found.attribute("NAME").value();
  // Children are matched by name, so their order does not matter and unknown elements are ignored.
  for (pugi::xml_node child : found.children()) {
    const std::string name = child.name();
    const std::string text = child.text().get();
    if (name == "EQUATORIAL_RADIUS") Datum.a = Val_Real_Strict(text);
    else if (name == "POLAR_RADIUS") Datum.b = Val_Real_Strict(text);
    else if (name == "INVERSE_FLATTENING") Datum.Inverse_Flattening = Val_Real_Strict(text);
    else if (name == "X_OFFSET") Datum.X_Offset = Val_Real_Strict(text);
    else if (name == "Y_OFFSET") Datum.Y_Offset = Val_Real_Strict(text);
    else if (name == "USAGE") Datum.Usage = text;
  }
  // Has to follow the loop, since it needs both radii.
  Compute_Datum_Derived_Values(Datum);
}

std::string TDatum_Info::Index_To_Name(std::int32_t Index) {
  if (!Open_Datum_File()) return {};
  if (Index == -1) return Custom_Datum_Name;
  const pugi::xml_node found = Find_Datum(XML_Doc->document.document_element(), Index);
  return found ? found.attribute("NAME").value() : std::string();
}

std::int32_t TDatum_Info::Name_To_Index(const std::string& Name) {
  if (!Open_Datum_File() || Name == Custom_Datum_Name) return -1;
  for (pugi::xml_node datum : XML_Doc->document.document_element().children("DATUM"))
    if (Texts_Equal(datum.attribute("NAME").value(), Name, false)) {
      const pugi::xml_attribute index = datum.attribute("INDEX");
      // The first element with a matching name decides, even when it has no index.
      return index ? Text_To_Integer_Strict(index.value()) : -1;
    }
  return -1;
}

void TDatum_Info::ListDatumNames(std::vector<std::string>& List) {
  List.clear();
  if (!Open_Datum_File()) return;
  for (pugi::xml_node datum : XML_Doc->document.document_element().children("DATUM"))
    List.emplace_back(datum.attribute("NAME").value());
  List.emplace_back(Custom_Datum_Name);
}

// The catalogue object is new, so an index that is not found replaces the caller's whole record
// with defaults.
void Datum_Record_By_Index(std::int32_t Index, TDatum_Rec& Datum) {
  TDatum_Info catalogue;
  catalogue.SetInfo(Index);
  Datum = catalogue.Datum;
}

TDatum_Rec Datum_Of_Index(std::int32_t Index) {
  TDatum_Rec datum;
  Datum_Record_By_Index(Index, datum);
  // Written as a negation so that a not-a-number radius fails too. Index -1 also ends here: a new
  // record has zero radii, so its not-a-number derived values are dropped and the index alone is
  // kept.
  if (!(datum.a > 0)) {
    datum = TDatum_Rec{};
    datum.Index = Index;
  }
  return datum;
}

void Datum_Caption(std::int32_t Index, bool Verbose, std::string& Caption) {
  TDatum_Info catalogue;
  Caption = catalogue.Index_To_Name(Index);
  if (Verbose) Caption = "Datum = " + Caption;
}

std::string Datum_Caption(std::int32_t Index, bool Verbose) {
  std::string caption;
  Datum_Caption(Index, Verbose, caption);
  return caption;
}

std::int32_t Datum_Index_By_Name(const std::string& Name) {
  TDatum_Info catalogue;
  return catalogue.Name_To_Index(Name);
}
