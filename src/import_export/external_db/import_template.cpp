/*
 * Maps the import template's XML onto typed bindings that read and write the document directly,
 * with no copy of the values in between. Each binding holds a node together with a share of its
 * document, so it stays usable after the root binding is gone. Getters turn a missing element into
 * an empty text or a default, while setters create the element when needed. New, Parse and Load
 * all end in TTemplateAccess::Bind, the last two only after checking the parse result and the
 * root's name. Read_Template_Coordinates then transfers the units and zones, tolerating damaged
 * values.
 */
#include "import_export/external_db/import_template.h"

#include <pugixml.hpp>

#include <charconv>
#include <limits>
#include <sstream>

#include "core/format_settings.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "platform/atomic_file.h"
#include "platform/text_lines.h"

namespace import_template_detail {
// An element of a document; keeps the document alive as long as a binding
// of one of its elements exists.
struct TNode {
  // A pugi::xml_node is only a handle into its document and does not keep it alive; this shared
  // pointer does.
  std::shared_ptr<pugi::xml_document> document;
  pugi::xml_node node;
};
}  // namespace import_template_detail

using import_template_detail::TNode;

// Binds a document's root element.
struct TTemplateAccess {
  static TXMLAdoImportTemplateType Bind(std::shared_ptr<pugi::xml_document> document) {
    TXMLAdoImportTemplateType result;
    // The node takes its copy of the pointer before the next line moves document away.
    result.m_root = std::make_shared<TNode>(TNode{document, document->document_element()});
    result.m_document = std::move(document);
    return result;
  }
};

namespace {

std::shared_ptr<TNode> wrap(const std::shared_ptr<TNode>& parent, pugi::xml_node node) {
  return std::make_shared<TNode>(TNode{parent->document, node});
}

// A missing child gives an empty text, so callers cannot tell it from an empty element.
std::string child_text(const TNode& parent, const char* name) { return parent.node.child(name).text().as_string(""); }

// The element is made on first use, after the ones already there.
void set_child_text(TNode& parent, const char* name, const std::string& value) {
  pugi::xml_node child = parent.node.child(name);
  if (!child) child = parent.node.append_child(name);
  child.text().set(value.c_str());
}

// Counted anew on each call, so the lists stay right after inserts. Children with other names are
// ignored.
int count_children(const TNode& parent, const char* name) {
  int count = 0;
  for (pugi::xml_node child = parent.node.child(name); child; child = child.next_sibling(name)) ++count;
  return count;
}

// The index counts from 0 among children of this name only. Each call walks from the first one,
// and running off the end raises the same error as a negative index.
pugi::xml_node nth_child(const TNode& parent, const char* name, int index) {
  if (index >= 0) {
    int at = 0;
    for (pugi::xml_node child = parent.node.child(name); child; child = child.next_sibling(name), ++at)
      if (at == index) return child;
  }
  throw EOvError("List index out of bounds (" + std::to_string(index) + ")");
}

// A new element before the index-th of its name, or after the last of its
// name (after every other child when there is none) for an index past them.
pugi::xml_node insert_child(TNode& parent, const char* name, int index) {
  // With three Field children, index 1 inserts before the second, 3 goes after the last, and 4 is
  // refused.
  const int count = count_children(parent, name);
  if (index < 0 || index > count) throw EOvError("List index out of bounds (" + std::to_string(index) + ")");
  if (index < count) return parent.node.insert_child_before(name, nth_child(parent, name, index));
  if (count > 0) return parent.node.insert_child_after(name, nth_child(parent, name, count - 1));
  return parent.node.append_child(name);
}

// Missing or blank text gives the caller's default; anything else must be a whole number that fits
// the type. As std::uint32_t, 13 is accepted, while 13x, -1 and 5000000000 raise EConvertError.
template <typename Int>
Int integer_child(const TNode& parent, const char* name, Int empty) {
  const std::string text = Trim_Text(child_text(parent, name));
  if (text.empty()) return empty;
  // Parsed as long long, which holds the full range of both 32-bit types used here, so the limits
  // can be checked before the cast.
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check rejects trailing characters, since from_chars stops at the first one it cannot
  // use and reports no error for it.
  if (error != std::errc() || end != text.data() + text.size() || value < std::numeric_limits<Int>::min() ||
      value > std::numeric_limits<Int>::max())
    throw EConvertError("'" + text + "' is not a valid integer value");
  return static_cast<Int>(value);
}

double real_child(const TNode& parent, const char* name) {
  const std::string text = Trim_Text(child_text(parent, name));
  // Blank counts as 0 and not as an error, which is why a template may leave the origin out.
  if (text.empty()) return 0;
  double value = 0;
  if (!Try_Text_To_Real_Settings(text, Local_Format_Settings(), value))
    throw EConvertError("'" + text + "' is not a valid floating point value");
  return value;
}

// Uses the same format settings as real_child, so that a value written here is in the form the
// reader expects.
std::string real_text(double value) { return Real_To_Text_Plain_Settings(15, Local_Format_Settings(), value); }

}  // namespace

// --- Field ------------------------------------------------------------------------------

std::string TXMLFieldType::ImField() const { return child_text(*m_node, "ImField"); }
void TXMLFieldType::SetImField(const std::string& value) { set_child_text(*m_node, "ImField", value); }
std::string TXMLFieldType::OvField() const { return child_text(*m_node, "OvField"); }
void TXMLFieldType::SetOvField(const std::string& value) { set_child_text(*m_node, "OvField", value); }

int TXMLFieldTypeList::Count() const { return count_children(*m_table, "Field"); }
TXMLFieldType TXMLFieldTypeList::Items(int index) const {
  return TXMLFieldType(wrap(m_table, nth_child(*m_table, "Field", index)));
}
// Adding is inserting at the index just past the last, which insert_child accepts.
TXMLFieldType TXMLFieldTypeList::Add() { return Insert(Count()); }
TXMLFieldType TXMLFieldTypeList::Insert(int index) {
  return TXMLFieldType(wrap(m_table, insert_child(*m_table, "Field", index)));
}

// --- Column -----------------------------------------------------------------------------

int TXMLString_List::Count() const { return count_children(*m_table, "Column"); }
std::string TXMLString_List::Items(int index) const {
  return nth_child(*m_table, "Column", index).text().as_string("");
}
void TXMLString_List::Add(const std::string& text) { Insert(Count(), text); }
// The items are plain texts, so the new element is filled at once and no binding is returned.
void TXMLString_List::Insert(int index, const std::string& text) {
  insert_child(*m_table, "Column", index).text().set(text.c_str());
}

// --- Table ------------------------------------------------------------------------------

std::string TXMLTableType::Mode() const { return m_node->node.attribute("mode").as_string(""); }
void TXMLTableType::SetMode(const std::string& value) {
  pugi::xml_attribute mode = m_node->node.attribute("mode");
  // The attribute is added only when absent, since append_attribute would otherwise put a second
  // mode on the element.
  if (!mode) mode = m_node->node.append_attribute("mode");
  mode.set_value(value.c_str());
}
std::string TXMLTableType::TableName() const { return child_text(*m_node, "TableName"); }
void TXMLTableType::SetTableName(const std::string& value) { set_child_text(*m_node, "TableName", value); }
std::string TXMLTableType::OvTableName() const { return child_text(*m_node, "OvTableName"); }
void TXMLTableType::SetOvTableName(const std::string& value) { set_child_text(*m_node, "OvTableName", value); }
std::string TXMLTableType::ColName() const { return child_text(*m_node, "ColName"); }
void TXMLTableType::SetColName(const std::string& value) { set_child_text(*m_node, "ColName", value); }
std::string TXMLTableType::ColValue() const { return child_text(*m_node, "ColValue"); }
void TXMLTableType::SetColValue(const std::string& value) { set_child_text(*m_node, "ColValue", value); }
// Any other mode, or none at all, counts as not columnar.
bool TXMLTableType::Columnar() const { return Texts_Equal(Mode(), "Columnar", false); }

// Tables sit directly under the root beside the settings elements, and are picked out by name.
int TXMLTableTypeList::Count() const { return count_children(*m_root, "Table"); }
TXMLTableType TXMLTableTypeList::Items(int index) const {
  return TXMLTableType(wrap(m_root, nth_child(*m_root, "Table", index)));
}
TXMLTableType TXMLTableTypeList::Add() { return Insert(Count()); }
TXMLTableType TXMLTableTypeList::Insert(int index) {
  return TXMLTableType(wrap(m_root, insert_child(*m_root, "Table", index)));
}

// --- Root -------------------------------------------------------------------------------

std::string TXMLAdoImportTemplateType::ConnectionString() const { return child_text(*m_root, "ConnectionString"); }
void TXMLAdoImportTemplateType::SetConnectionString(const std::string& value) {
  set_child_text(*m_root, "ConnectionString", value);
}
std::string TXMLAdoImportTemplateType::KeyDelims() const { return child_text(*m_root, "KeyDelims"); }
void TXMLAdoImportTemplateType::SetKeyDelims(const std::string& value) { set_child_text(*m_root, "KeyDelims", value); }
std::string TXMLAdoImportTemplateType::XYUnits() const { return child_text(*m_root, "XYUnits"); }
void TXMLAdoImportTemplateType::SetXYUnits(const std::string& value) { set_child_text(*m_root, "XYUnits", value); }
std::string TXMLAdoImportTemplateType::ZUnits() const { return child_text(*m_root, "ZUnits"); }
void TXMLAdoImportTemplateType::SetZUnits(const std::string& value) { set_child_text(*m_root, "ZUnits", value); }
double TXMLAdoImportTemplateType::LCSLon() const { return real_child(*m_root, "LCSLon"); }
void TXMLAdoImportTemplateType::SetLCSLon(double value) { set_child_text(*m_root, "LCSLon", real_text(value)); }
double TXMLAdoImportTemplateType::LCSLat() const { return real_child(*m_root, "LCSLat"); }
void TXMLAdoImportTemplateType::SetLCSLat(double value) { set_child_text(*m_root, "LCSLat", real_text(value)); }
std::uint32_t TXMLAdoImportTemplateType::SPCZone() const {
  // The defaults for a missing zone or datum match the ones TAdoImportWizard starts with.
  return integer_child<std::uint32_t>(*m_root, "SPCZone", 502);
}
void TXMLAdoImportTemplateType::SetSPCZone(std::uint32_t value) {
  set_child_text(*m_root, "SPCZone", std::to_string(value));
}
// Read as a signed number, unlike the SPC zone and the datum, so a negative zone is accepted here.
std::int32_t TXMLAdoImportTemplateType::UTMZone() const { return integer_child<std::int32_t>(*m_root, "UTMZone", 13); }
void TXMLAdoImportTemplateType::SetUTMZone(std::int32_t value) {
  set_child_text(*m_root, "UTMZone", std::to_string(value));
}
std::uint32_t TXMLAdoImportTemplateType::UTMDatum() const {
  return integer_child<std::uint32_t>(*m_root, "UTMDatum", 22);
}
void TXMLAdoImportTemplateType::SetUTMDatum(std::uint32_t value) {
  set_child_text(*m_root, "UTMDatum", std::to_string(value));
}

std::string TXMLAdoImportTemplateType::Xml() const {
  std::ostringstream out;
  // Saves the whole document and not just the root, so the XML declaration is included. Indenting
  // is by tabs; without it the text has no added white space.
  m_document->save(out, "\t", m_indent ? pugi::format_indent : pugi::format_raw, pugi::encoding_utf8);
  return out.str();
}

void TXMLAdoImportTemplateType::SaveToFile(const std::string& file_name) const {
  // The text is built in full before the file is touched, so an error while producing it leaves an
  // existing template as it was.
  platform::Write_File_Atomically(file_name, Xml());
}

TXMLAdoImportTemplateType New_Ado_Import_Template() {
  auto document = std::make_shared<pugi::xml_document>();
  // The declaration is appended first because XML allows nothing ahead of it.
  pugi::xml_node declaration = document->append_child(pugi::node_declaration);
  declaration.append_attribute("version").set_value("1.0");
  document->append_child("AdoImportTemplate");
  return TTemplateAccess::Bind(document);
}

namespace {

// Declared ahead because Parse and Load both use it before its definition.
TXMLAdoImportTemplateType bound_root(std::shared_ptr<pugi::xml_document> document, const pugi::xml_parse_result& parsed,
                                     const std::string& source);

}  // namespace

TXMLAdoImportTemplateType Parse_Ado_Import_Template(const std::string& xml) {
  auto document = std::make_shared<pugi::xml_document>();
  // load_buffer works on its own copy, so the bindings do not depend on xml staying alive.
  const pugi::xml_parse_result parsed = document->load_buffer(xml.data(), xml.size());
  return bound_root(document, parsed, "the template");
}

TXMLAdoImportTemplateType Load_Ado_Import_Template(const std::string& file_name) {
  auto document = std::make_shared<pugi::xml_document>();
  const pugi::xml_parse_result parsed = document->load_file(file_name.c_str());
  return bound_root(document, parsed, "\"" + file_name + "\"");
}

namespace {

TXMLAdoImportTemplateType bound_root(std::shared_ptr<pugi::xml_document> document, const pugi::xml_parse_result& parsed,
                                     const std::string& source) {
  // A file that could not be opened arrives here as well, since pugixml reports it through the
  // same parse result.
  if (!parsed)
    throw EOvError(std::string(parsed.description()) + " in " + source + " (at byte " + std::to_string(parsed.offset) +
                   ")");
  const pugi::xml_node root = document->document_element();
  // The name must match exactly, including case. The separate exception type lets callers tell a
  // readable XML file of another kind from a broken one.
  if (std::string(root.name()) != "AdoImportTemplate") throw ETemplateRootError("Interface not supported");
  return TTemplateAccess::Bind(std::move(document));
}

}  // namespace

// Overwrites only what the template gives in usable form. A unit name outside the six plane units,
// or the two vertical ones, leaves the caller's unit alone. A missing number is not an error, so
// its default replaces the caller's value: an absent SPCZone sets 502.
void Read_Template_Coordinates(const TXMLAdoImportTemplateType& t, TTemplateCoordinates& into) {
  const TOV_Units xy = Units_From_Enum_Name(t.XYUnits());
  if (xy == XY_LCS_Feet || xy == XY_LCS_Meters || xy == XY_SPC_Feet || xy == XY_SPC_Meters || xy == XY_UTM_Feet ||
      xy == XY_UTM_Meters)
    into.XYUnits = xy;
  const TOV_Units z = Units_From_Enum_Name(t.ZUnits());
  if (z == Linear_Feet || z == Linear_Meters) into.ZUnits = z;
  // Each element on its own: a damaged one keeps only its own value.
  try {
    // Both are read before either is stored, so a damaged latitude cannot leave a new longitude
    // paired with the old latitude.
    const double lon = t.LCSLon(), lat = t.LCSLat();
    into.LCSLon = lon;
    into.LCSLat = lat;
  } catch (const EConvertError&) {
  }
  try {
    into.SPCZone = static_cast<int>(t.SPCZone());
  } catch (const EConvertError&) {
  }
  try {
    into.UTMZone = t.UTMZone();
  } catch (const EConvertError&) {
  }
  try {
    into.UTMDatum = static_cast<int>(t.UTMDatum());
  } catch (const EConvertError&) {
  }
}
