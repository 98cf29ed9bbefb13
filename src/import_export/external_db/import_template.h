#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "coords/units.h"
#include "platform/errors/ov_error.h"

namespace pugi {
class xml_document;
}

// An import template: how an import from an external database, an AGS file
// or a block file is set up (the source, its identifier delimiters, the
// coordinate system and units of its data, and per source table the project
// table it fills and which source column fills which project field), so that
// a repeated import of similar data needs no new mapping. The classes bind
// the XML elements of the file: a getter and a setter per child element and
// a collection for the repeated ones. A setter makes its element on first
// use, so a written file holds the elements in the order of the setters.

// The root of a file is not "AdoImportTemplate".
class ETemplateRootError : public EOvError {
 public:
  using EOvError::EOvError;
};

// What readers show for a file whose root is another element.
inline constexpr const char* Invalid_Template_Root_Text =
    "The Template file is invalid (XML root should be AdoImportTemplate.)";

namespace import_template_detail {
struct TNode;
}

// One mapped project field: the source column (ImField) and the project
// field's short description, or "Borehole Reference" (OvField).
class TXMLFieldType {
 public:
  std::string ImField() const;
  void SetImField(const std::string& value);
  std::string OvField() const;
  void SetOvField(const std::string& value);

 private:
  friend class TXMLFieldTypeList;
  explicit TXMLFieldType(std::shared_ptr<import_template_detail::TNode> node) : m_node(std::move(node)) {}
  std::shared_ptr<import_template_detail::TNode> m_node;
};

// The Field elements of a table, in file order.
class TXMLFieldTypeList {
 public:
  int Count() const;
  TXMLFieldType Items(int index) const;
  TXMLFieldType Add();
  TXMLFieldType Insert(int index);

 private:
  friend class TXMLTableType;
  explicit TXMLFieldTypeList(std::shared_ptr<import_template_detail::TNode> table) : m_table(std::move(table)) {}
  std::shared_ptr<import_template_detail::TNode> m_table;
};

// The Column elements of a table: the data types an interval or point table imports.
class TXMLString_List {
 public:
  int Count() const;
  std::string Items(int index) const;
  void Add(const std::string& text);
  void Insert(int index, const std::string& text);

 private:
  friend class TXMLTableType;
  explicit TXMLString_List(std::shared_ptr<import_template_detail::TNode> table) : m_table(std::move(table)) {}
  std::shared_ptr<import_template_detail::TNode> m_table;
};

// One source table (or block of a file) and its mapping.
class TXMLTableType {
 public:
  // "Horizontal" or "Columnar": the layout of an interval or point table.
  std::string Mode() const;
  void SetMode(const std::string& value);
  std::string TableName() const;
  void SetTableName(const std::string& value);
  std::string OvTableName() const;
  void SetOvTableName(const std::string& value);
  std::string ColName() const;
  void SetColName(const std::string& value);
  std::string ColValue() const;
  void SetColValue(const std::string& value);
  TXMLFieldTypeList Field() const { return TXMLFieldTypeList(m_node); }
  TXMLString_List Column() const { return TXMLString_List(m_node); }
  // True when the mode names the columnar layout (any case).
  bool Columnar() const;

 private:
  friend class TXMLTableTypeList;
  explicit TXMLTableType(std::shared_ptr<import_template_detail::TNode> node) : m_node(std::move(node)) {}
  std::shared_ptr<import_template_detail::TNode> m_node;
};

class TXMLTableTypeList {
 public:
  int Count() const;
  TXMLTableType Items(int index) const;
  TXMLTableType Add();
  TXMLTableType Insert(int index);

 private:
  friend class TXMLAdoImportTemplateType;
  explicit TXMLTableTypeList(std::shared_ptr<import_template_detail::TNode> root) : m_root(std::move(root)) {}
  std::shared_ptr<import_template_detail::TNode> m_root;
};

// The root element. Reading an element the file lacks gives the value of an
// empty one: an empty text, origin 0, State Plane zone 502, UTM zone 13 and
// datum index 22 (the program's defaults). A number element holding text
// that is not a number raises EConvertError, which readers catch element by
// element to keep their own value.
class TXMLAdoImportTemplateType {
 public:
  std::string ConnectionString() const;
  void SetConnectionString(const std::string& value);
  std::string KeyDelims() const;
  void SetKeyDelims(const std::string& value);
  std::string XYUnits() const;
  void SetXYUnits(const std::string& value);
  std::string ZUnits() const;
  void SetZUnits(const std::string& value);
  // The two reals are written in the user's number format.
  double LCSLon() const;
  void SetLCSLon(double value);
  double LCSLat() const;
  void SetLCSLat(double value);
  std::uint32_t SPCZone() const;
  void SetSPCZone(std::uint32_t value);
  std::int32_t UTMZone() const;
  void SetUTMZone(std::int32_t value);
  std::uint32_t UTMDatum() const;
  void SetUTMDatum(std::uint32_t value);
  TXMLTableTypeList Table() const { return TXMLTableTypeList(m_root); }

  // Each element on its own indented line when on.
  void SetIndent(bool value) { m_indent = value; }
  // Written to a temporary file beside the target, then moved over it.
  void SaveToFile(const std::string& file_name) const;
  // The document as written.
  std::string Xml() const;

 private:
  friend struct TTemplateAccess;
  TXMLAdoImportTemplateType() = default;
  std::shared_ptr<pugi::xml_document> m_document;
  std::shared_ptr<import_template_detail::TNode> m_root;
  bool m_indent = false;
};

// The coordinate settings a template carries, as an import form holds them.
struct TTemplateCoordinates {
  TOV_Units XYUnits = XY_LCS_Meters;
  TOV_Units ZUnits = Linear_Meters;
  double LCSLon = 0, LCSLat = 0;
  int SPCZone = 502, UTMZone = 13, UTMDatum = 22;
};

// Takes over from the template the coordinate settings it holds valid values
// for; a unit the import cannot use (not a projected x-y unit, not feet or
// metres for z) or an element holding text that is not a number leaves the
// form's own value, so that an edited or older template still opens.
void Read_Template_Coordinates(const TXMLAdoImportTemplateType& t, TTemplateCoordinates& into);

// Reads a template file. Raises EOvError with the parser's message for a
// file that cannot be read or is not well-formed XML, and ETemplateRootError
// when the root element is not AdoImportTemplate.
TXMLAdoImportTemplateType Load_Ado_Import_Template(const std::string& file_name);
// The same from the text of a file.
TXMLAdoImportTemplateType Parse_Ado_Import_Template(const std::string& xml);
// A new document: the declaration (version 1.0 only) and an empty root.
TXMLAdoImportTemplateType New_Ado_Import_Template();

// The default name and the file filter of template dialogs.
inline constexpr const char* Default_Template_File_Name = "ImportTemplate.xml";
inline constexpr const char* Template_File_Filter = "Template files (*.xml)|*.xml|All files (*.*)|*.*";
