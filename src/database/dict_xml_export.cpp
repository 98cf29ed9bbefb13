// The program's tables and their data as the XML that Access writes for its
// own exports: a "dataroot" data file, borehole rows nested in their
// borehole, and an XML schema describing every table with its Access and
// server column types and its indexes.

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "core/date_time.h"
#include "core/format_text.h"
#include "core/markup_text.h"
#include "core/run_log.h"
#include "core/safe_save.h"
#include "core/zardoz.h"
#include "database/data_packet.h"
#include "database/dict_data.h"
#include "core/db/db_connection.h"
#include "core/db/db_query.h"
#include "core/db/sql_tokens.h"

namespace fs = std::filesystem;

namespace {

const char* const kOfficeData = "urn:schemas-microsoft-com:officedata";
const char* const kSchema = "http://www.w3.org/2001/XMLSchema";
const char* const kSchemaInstance = "http://www.w3.org/2001/XMLSchema-instance";

// The file as lines ended by CR LF.
class TLines {
 public:
  void Line(const std::string& text) { m_text += text + "\r\n"; }
  // Adds no line end, so one element can be built from several calls and finished with Line.
  void Part(const std::string& text) { m_text += text; }
  const std::string& Text() const { return m_text; }

 private:
  std::string m_text;
};

// Pads 0 to 9 with a zero, since xsd:dateTime wants two digits in these parts: 7 gives 07 and 12
// stays 12.
std::string Two(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

// Gives the form 2024-03-07T09:05:00, without fractions of a second or a time zone.
std::string Xml_Date_Time(double value) {
  const TDateTimeParts parts = Decode_Date_Time(value);
  char year[8];
  std::snprintf(year, sizeof year, "%04d", parts.Year);
  return std::string(year) + "-" + Two(parts.Month) + "-" + Two(parts.Day) + "T" + Two(parts.Hour) + ":" +
         Two(parts.Minute) + ":" + Two(parts.Second);
}

// Markup characters in a value would end the element early; they are
// written as entities.
std::string Xml_Text(const std::string& text) {
  // Quotes can stay as they are because these values stand between tags, not inside attributes.
  return Markup_Text(text, {.Quotes = false, .Controls = TMarkupForm::TControls::Kept});
}

// The field's type picks the form. Just the default branch goes through Xml_Text, because dates, 0
// or 1 and Base64 hold no markup characters.
std::string Value_Text(const TDbField& field) {
  const TDbValue value = field.Value();
  switch (field.DataType()) {
    case TDbFieldType::ftDateTime:
      return Xml_Date_Time(value.AsDateTime());
    case TDbFieldType::ftBoolean:
      return value.AsBoolean() ? "1" : "0";
    case TDbFieldType::ftBlob:
      // The schema declares such columns base64Binary.
      return Packet_Base64(value.AsBlob());
    default:
      return Xml_Text(value.AsString());
  }
}

// Every field of the query's row that is not Null, one element a line.
void Write_Fields(TLines& out, TDbQuery& query) {
  for (int i = 0; i < query.FieldCount(); ++i) {
    TDbField& field = query.Fields(i);
    // Leaving the element out is how Null is told apart from an empty string, which still gets an
    // element with nothing in it.
    if (field.IsNull()) continue;
    out.Line("<" + field.FieldName() + ">" + Value_Text(field) + "</" + field.FieldName() + ">");
  }
}

void Write_Row(TLines& out, TDbQuery& query, const std::string& table) {
  out.Line("<" + table + ">");
  Write_Fields(out, query);
  out.Line("</" + table + ">");
}

// Swaps the last extension or adds a missing one: with .xsd, data/site.xml becomes data/site.xsd.
std::string With_Extension(const std::string& path, const std::string& extension) {
  return fs::path(path).replace_extension(extension).string();
}

}  // namespace

// Appends to both lists without clearing them. Tables keep the order of cdTable. In each pair
// TableName is the table holding the foreign key and RelatedTable the one it points to.
void TdmDict::ListExportTables(std::vector<TfkTables>& ForeignKeyPairs, std::vector<TTableItem>& Tables, bool OvOnly) {
  RefreshTable(cdTable);
  for (cdTable.First(); !cdTable.Eof(); cdTable.Next()) {
    if (OvOnly && !cdTable.FieldByName("IsOV").AsBoolean()) continue;
    TTableItem item;
    item.TableName = cdTable.FieldByName("TableName").AsString();
    // Stays inside the loop, after cdTable has moved, because the rows of cdField are taken below
    // for those of the current table.
    RefreshTable(cdField);
    for (cdField.First(); !cdField.Eof(); cdField.Next()) {
      if (OvOnly && !cdField.FieldByName("IsOV").AsBoolean()) continue;
      const std::string name = cdField.FieldByName("FieldName").AsString();
      // Builds the SELECT list used by Write_Xml_Data: BhId and Depth give "[BhId], [Depth]". The
      // brackets let names with spaces or reserved words through.
      item.Fields += (item.Fields.empty() ? "[" : ", [") + name + "]";
      // One field named BhId is enough to set the flag, and later fields cannot clear it. It
      // decides whether Write_Xml_Data sorts the table by borehole and nests its rows.
      item.PrimaryTable = item.PrimaryTable || Sql_Same_Name(name, "BhId");
      if (cdField.FieldByName("IsForeignKey").AsBoolean() &&
          PositionDataSet(cdForeignTable, cdField.FieldByName("ForeignTableId").AsInteger()))
        ForeignKeyPairs.push_back({item.TableName, cdForeignTable.FieldByName("TableName").AsString()});
    }
    Tables.push_back(item);
  }
  // The key is the related name followed by the table name in lower case, so Tests pointing to
  // Sample sorts as "sampletests". Equal keys keep their dictionary order.
  std::stable_sort(ForeignKeyPairs.begin(), ForeignKeyPairs.end(), [](const TfkTables& a, const TfkTables& b) {
    return Sql_Lower(a.RelatedTable + a.TableName) < Sql_Lower(b.RelatedTable + b.TableName);
  });
}

// Lists the tables first, because both writers work from that result. The data file goes to path
// and the schema beside it under the same name with .xsd. The data is saved before the schema is
// begun, so a failure in the schema leaves the new data file in place.
void TdmDict::ExportXML(const std::string& path, bool IncludeXML, bool IncludeXSD, TDbConnection& Conn, bool OvOnly) {
  DisableAllControls();
  Zardoz_Show_Line("Export Orvane Data Structure to XML");
  std::vector<TfkTables> pairs;
  std::vector<TTableItem> tables;
  try {
    ListExportTables(pairs, tables, OvOnly);
    if (IncludeXML) {
      // The bare file name lets the two files be moved together. It stays empty when no schema is
      // asked for, and the data file then carries no schema reference.
      const std::string schema_name = IncludeXSD ? fs::path(With_Extension(path, ".xsd")).filename().string() : "";
      Write_Xml_Data(path, schema_name, tables, Conn);
    }
    if (IncludeXSD) Write_Xml_Schema(With_Extension(path, ".xsd"), pairs, OvOnly);
  } catch (...) {
    // A failed export must also turn the controls back on, return cdTable to its first row and
    // close the progress display before the error goes on to the caller.
    EnableAllControls();
    cdTable.First();
    Zardoz_Close();
    throw;
  }
  EnableAllControls();
  cdTable.First();
  Zardoz_Close();
}

// Walks the dictionary datasets again, moving their cursors, and gives one element per exported
// table: its indexes, then its columns, then references to the tables that point to it.
void TdmDict::Write_Xml_Schema(const std::string& file, const std::vector<TfkTables>& pairs, bool OvOnly) {
  TLines out;
  out.Line("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  out.Line(std::string("<xsd:schema xmlns:xsd=\"") + kSchema + "\" xmlns:od=\"" + kOfficeData + "\">");
  out.Line("<xsd:element name=\"dataroot\">");
  out.Line("<xsd:complexType>");
  out.Line("<xsd:sequence>");
  // Location is referenced here whatever the pairs hold, so the loop below skips it to avoid a
  // second reference.
  out.Line("<xsd:element ref=\"Location\" minOccurs=\"0\" maxOccurs=\"unbounded\"/>");
  std::string last;
  for (const TfkTables& pair : pairs) {
    // Just the last name written is remembered, so a repeat is caught when pairs of one related
    // table follow each other; the order of the pairs matters here.
    if (Sql_Same_Name(pair.RelatedTable, "Location") || pair.RelatedTable == last) continue;
    out.Line(Format_Text("<xsd:element ref=\"%s\" minOccurs=\"0\" maxOccurs=\"unbounded\"/>", pair.RelatedTable));
    last = pair.RelatedTable;
  }
  out.Line("</xsd:sequence>");
  out.Line("<xsd:attribute name=\"generated\" type=\"xsd:dateTime\"/>");
  out.Line("</xsd:complexType>");
  out.Line("</xsd:element>");

  const int total = cdTable.RecordCount();
  int done = 0;
  for (cdTable.First(); !cdTable.Eof(); cdTable.Next()) {
    if (OvOnly && !cdTable.FieldByName("IsOV").AsBoolean()) continue;
    const std::string table = cdTable.FieldByName("TableName").AsString();
    Zardoz_Show_Line("Writing schema for " + table);
    Zardoz_Progress(++done, total);
    out.Line(Format_Text("<xsd:element name=\"%s\">", table));
    out.Line("<xsd:annotation>");
    out.Line("<xsd:appinfo>");
    RefreshTable(cdIndex);
    for (cdIndex.First(); !cdIndex.Eof(); cdIndex.Next()) {
      if (OvOnly && !cdIndex.FieldByName("IsOV").AsBoolean()) continue;
      out.Part(Format_Text("<od:index index-name=\"%s\" index-key=", cdIndex.FieldByName("IndexName").AsString()) +
               "\"");
      RefreshTable(cdIndexField);
      // Each name is followed by a space, so an index on BhId and Depth gets the key "BhId Depth
      // ", with the last space inside the quotes.
      for (cdIndexField.First(); !cdIndexField.Eof(); cdIndexField.Next())
        out.Part(cdIndexField.FieldByName("Field").AsString() + " ");
      out.Part("\" ");
      out.Part(cdIndex.FieldByName("IsPrimary").AsBoolean() ? "primary=\"yes\" " : "primary=\"no\" ");
      out.Part(cdIndex.FieldByName("IsUnique").AsBoolean() ? "unique=\"yes\" " : "unique=\"no\" ");
      out.Line("clustered=\"no\"/>");
    }
    out.Line("</xsd:appinfo>");
    out.Line("</xsd:annotation>");
    out.Line("<xsd:complexType>");
    out.Line("<xsd:sequence>");
    RefreshTable(cdField);
    for (cdField.First(); !cdField.Eof(); cdField.Next()) {
      if (OvOnly && !cdField.FieldByName("IsOV").AsBoolean()) continue;
      const TDbValue type_id = cdField.FieldByName("ColTypeId").Value();
      PositionDataSet(cdFieldType, type_id.AsInteger());
      const std::string jet = cdFieldType.FieldByName("JetName").AsString();
      const std::string sql = cdFieldType.FieldByName("SQLName").AsString();
      const std::string xsd = cdFieldType.FieldByName("XsdName").AsString();
      const std::string type = cdFieldType.FieldByName("Name").AsString();
      out.Part(Format_Text("<xsd:element name=\"%s\" ", cdField.FieldByName("FieldName").AsString()));
      // An optional column may be absent from a row, which matches Write_Fields leaving Null
      // fields out.
      out.Part(cdField.FieldByName("IsRequired").AsBoolean() ? "minOccurs=\"1\" od:nonNullable=\"yes\" "
                                                             : "minOccurs=\"0\" ");
      // Tested before the types, so an automatic number is declared as int whatever its type row
      // says. This branch and the next close the element at once; the last two keep it open for a
      // length limit.
      if (cdField.FieldByName("IsAutoInc").AsBoolean()) {
        out.Line("od:jetType=\"autonumber\" od:sqlSType=\"int\" od:autoUnique=\"yes\" type=\"xsd:int\"/>");
      } else if (xsd != "string" && type != "Blob") {
        out.Line(Format_Text("od:jetType=\"%s\" od:sqlSType=\"%s\" type=\"xsd:%s\"/>", jet, sql, xsd));
      } else if (xsd != "string") {
        // Just Blob columns get here, as other types that are not strings were handled above.
        out.Line("od:jetType=\"oleobject\" od:sqlSType=\"image\">");
        out.Line("<xsd:simpleType>");
        out.Line("<xsd:restriction base=\"xsd:base64Binary\">");
        out.Line("<xsd:maxLength value=\"1476395008\"/>");
        out.Line("</xsd:restriction>");
        out.Line("</xsd:simpleType>");
        out.Line("</xsd:element>");
      } else {
        out.Line(Format_Text("od:jetType=\"%s\" od:sqlSType=\"%s\">", jet, sql));
        out.Line("<xsd:simpleType>");
        out.Line("<xsd:restriction base=\"xsd:string\">");
        // A Memo has a fixed limit, while other strings take theirs from the dictionary: Size 50
        // gives a maxLength of 50.
        out.Line(type == "Memo"
                     ? std::string("<xsd:maxLength value=\"536870910\"/>")
                     : Format_Text("<xsd:maxLength value=\"%d\"/>", cdField.FieldByName("Size").AsInteger()));
        out.Line("</xsd:restriction>");
        out.Line("</xsd:simpleType>");
        out.Line("</xsd:element>");
      }
    }
    // If Samples has a foreign key to Location, Location's sequence ends with a reference to
    // Samples.
    for (const TfkTables& pair : pairs)
      if (Sql_Same_Name(pair.RelatedTable, table))
        out.Line(Format_Text("<xsd:element ref=\"%s\" minOccurs=\"0\" maxOccurs=\"unbounded\"/>", pair.TableName));
    out.Line("</xsd:sequence>");
    out.Line("</xsd:complexType>");
    out.Line("</xsd:element>");
  }
  out.Line("</xsd:schema>");
  // The text is kept in memory until here, so an error while building it leaves an existing file
  // untouched.
  Save_File_Safely(file, out.Text());
}

// Reads Location and the other tables with a BhId side by side in BhId order, so each is passed
// through once instead of being queried anew for every borehole. Tables without a BhId follow
// after the boreholes.
void TdmDict::Write_Xml_Data(const std::string& file, const std::string& schema_name,
                             const std::vector<TTableItem>& tables, TDbConnection& Conn) {
  // Runs parallel to tables: queries[i] reads tables[i], so each item must add exactly one query.
  std::vector<std::unique_ptr<TDbQuery>> queries;
  const TTableItem* location = nullptr;
  TDbQuery* location_query = nullptr;
  for (const TTableItem& item : tables) {
    auto query = std::make_unique<TDbQuery>(Conn);
    // The borehole list is counted for the progress; the other tables are
    // read as they are written.
    if (!Sql_Same_Name(item.TableName, "Location")) query->SetCursorType(TDbCursorType::ForwardOnly);
    // The walk below depends on the BhId order. The 1 sorts rows of the same borehole by the first
    // selected column.
    query->SetSQL(Format_Text("SELECT %s \r\nFROM [%s] ", item.Fields, item.TableName) +
                  (item.PrimaryTable ? " ORDER BY [BhId], 1 " : ""));
    // Tables with a BhId are read together and must all be open at once; the others wait for their
    // turn at the end.
    if (item.PrimaryTable) query->Open();
    // The raw pointer stays valid after the move below, which hands over ownership but leaves the
    // query object where it is.
    if (Sql_Same_Name(item.TableName, "Location")) location = &item, location_query = query.get();
    queries.push_back(std::move(query));
  }
  if (!location) throw EOvError("\"Location\" was not selected for export.");

  TLines out;
  out.Line("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  out.Part(std::string("<dataroot xmlns:od=\"") + kOfficeData + "\" xmlns:xsi=\"" + kSchemaInstance + "\"  ");
  // The schema is named as it is written: file names are case-sensitive here.
  if (!schema_name.empty()) out.Part(Format_Text("xsi:noNamespaceSchemaLocation=\"%s\" ", schema_name));
  out.Line(Format_Text("generated=\"%s\">", Xml_Date_Time(Run_Log_Now())));

  TDbQuery& boreholes = *location_query;
  int done = 0;
  for (; !boreholes.Eof(); boreholes.Next()) {
    out.Line("<Location>");
    const std::int64_t bhid = boreholes.FieldByName("BhId").AsInteger();
    if (TDbField* name = boreholes.FindField("Name")) Zardoz_Show_Line("Writing XML for " + name->AsString());
    Write_Fields(out, boreholes);
    for (size_t i = 0; i < tables.size(); ++i) {
      // Location's own fields are already written, and tables without a BhId cannot be matched to
      // a borehole.
      if (&tables[i] == location || !tables[i].PrimaryTable) continue;
      TDbQuery& rows = *queries[i];
      // Rows of a borehole that no longer exists belong to no element;
      // they are passed over so that the next boreholes still get theirs.
      while (!rows.Eof() && rows.FieldByName("BhId").AsInteger() < bhid) rows.Next();
      // The query keeps its place between boreholes. For borehole 5 and rows 3, 5, 5, 8, the 3 is
      // passed over, both 5s are written, and 8 waits for a later borehole.
      for (; !rows.Eof() && rows.FieldByName("BhId").AsInteger() == bhid; rows.Next())
        Write_Row(out, rows, tables[i].TableName);
    }
    out.Line("</Location>");
    Zardoz_Progress(++done, boreholes.RecordCount());
  }
  for (size_t i = 0; i < tables.size(); ++i) {
    TDbQuery& rows = *queries[i];
    // These rows, Location's included, were dealt with above, so just the query is closed.
    if (tables[i].PrimaryTable) {
      rows.Close();
      continue;
    }
    rows.Open();
    Zardoz_Show_Line("Writing XML for " + tables[i].TableName);
    for (; !rows.Eof(); rows.Next()) Write_Row(out, rows, tables[i].TableName);
    rows.Close();
  }
  out.Line("</dataroot>");
  Save_File_Safely(file, out.Text());
}
