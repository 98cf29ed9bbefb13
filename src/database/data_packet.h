#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/db/db_value.h"

// The XML data packet in which in-memory tables are saved: a DATAPACKET root
// with METADATA (FIELDS, one FIELD per column, and PARAMS) and ROWDATA (one
// ROW per record, one attribute per non-null value). The writer gives the
// same bytes for the same table every time, so a file read and written back
// unchanged stays byte for byte the same.
//
// Values in ROW attributes: integers in decimal; reals shortest-exact with
// "." and an upper-case "E"; Booleans "TRUE"/"FALSE"; dates "yyyymmdd", times
// "hh:nn:sszzz", date-times "yyyymmddThh:nn:sszzz"; "bin.hex" columns in
// Base64 (a "WideText" column holds UTF-16LE text). Control characters are
// written as character references ("&#13;&#10;").

using TPacketAttributes = std::vector<std::pair<std::string, std::string>>;

// One FIELD element. Attributes are kept in the order read or made, so that
// a column written back looks as it came.
struct TPacketField {
  TPacketAttributes Attributes;

  // attrname, fieldtype, SUBTYPE and WIDTH; "" or 0 when absent.
  std::string Name() const;
  std::string FieldType() const;
  std::string SubType() const;
  int Width() const;
  // required="true"
  bool Required() const;
  std::string Attribute(std::string_view name) const;
};

// A column as this program declares it: attrname, fieldtype, then required
// when set, SUBTYPE when given and WIDTH when not 0.
TPacketField Make_Packet_Field(const std::string& name, const std::string& field_type, int width = 0,
                               const std::string& sub_type = {}, bool required = false);

struct TDataPacket {
  std::vector<TPacketField> Fields;
  // PARAMS attributes other than the change log, kept as read.
  TPacketAttributes Params;
  // The records as they stand, one value per field (Null where the ROW has
  // no attribute). A change log in the file is applied while reading: an
  // inserted or unchanged row is a record, a modified row replaces the
  // values of the row before it, a deleted row is dropped.
  std::vector<std::vector<TDbValue>> Rows;
};

// Raise EDbError for text that is not a data packet, an unknown field type
// or a value that does not read as its column's type. With metadata_only
// the rows are not read.
TDataPacket Read_Data_Packet(std::string_view xml, bool metadata_only = false);
TDataPacket Read_Data_Packet_File(const std::string& file_name, bool metadata_only = false);
std::string Write_Data_Packet(const TDataPacket& packet);

// Base64 (RFC 4648, "=" padding, no line breaks) of bytes, as "bin.hex"
// columns hold them.
std::string Packet_Base64(std::string_view bytes);
