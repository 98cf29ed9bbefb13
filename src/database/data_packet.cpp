#include "database/data_packet.h"

#include <pugixml.hpp>

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string_view>
#include <unordered_map>

#include "core/date_time.h"
#include "core/legacy_code_page.h"
#include "core/markup_text.h"
#include "core/db/db_error.h"
#include "core/db/sql_tokens.h"

namespace {

// ---- Base64 of bin.hex columns ----

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string To_Base64(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    unsigned value = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) value |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) value |= static_cast<unsigned char>(bytes[i + 2]);
    out += kBase64[(value >> 18) & 63];
    out += kBase64[(value >> 12) & 63];
    out += i + 1 < bytes.size() ? kBase64[(value >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kBase64[value & 63] : '=';
  }
  return out;
}

std::string From_Base64(std::string_view text, const std::string& column) {
  std::string out;
  unsigned value = 0;
  int bits = 0;
  for (char c : text) {
    int digit;
    if (c >= 'A' && c <= 'Z')
      digit = c - 'A';
    else if (c >= 'a' && c <= 'z')
      digit = c - 'a' + 26;
    else if (c >= '0' && c <= '9')
      digit = c - '0' + 52;
    else if (c == '+')
      digit = 62;
    else if (c == '/')
      digit = 63;
    else if (c == '=' || c == ' ' || c == '\r' || c == '\n' || c == '\t')
      continue;
    else
      throw EDbError("Invalid Base64 data in the field " + column);
    value = (value << 6) | static_cast<unsigned>(digit);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((value >> bits) & 0xFF);
    }
  }
  return out;
}

// ---- UTF-16LE of "WideText" columns (read through the shared decoder) ----

std::string Utf8_To_Utf16le(std::string_view text) {
  std::string out;
  auto unit = [&out](unsigned value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
  };
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    unsigned code = c;
    int extra = 0;
    if (c >= 0xF0)
      code = c & 0x07, extra = 3;
    else if (c >= 0xE0)
      code = c & 0x0F, extra = 2;
    else if (c >= 0xC0)
      code = c & 0x1F, extra = 1;
    ++i;
    for (int k = 0; k < extra && i < text.size(); ++k, ++i) code = (code << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    if (code >= 0x10000) {
      code -= 0x10000;
      unit(0xD800 + (code >> 10));
      unit(0xDC00 + (code & 0x3FF));
    } else {
      unit(code);
    }
  }
  return out;
}

// ---- column kinds ----

enum class TValueKind { Integer, Real, Boolean, Text, Date, Time, DateTime, BinaryText, WideBinaryText, Blob };

TValueKind Value_Kind(const TPacketField& field) {
  const std::string type = Sql_Lower(field.FieldType());
  if (type == "i1" || type == "i2" || type == "i4" || type == "i8" || type == "ui1" || type == "ui2" ||
      type == "ui4" || type == "ui8")
    return TValueKind::Integer;
  if (type == "r4" || type == "r8" || type == "fixed" || type == "fixedfmt") return TValueKind::Real;
  if (type == "boolean") return TValueKind::Boolean;
  if (type == "string" || type == "string.uni") return TValueKind::Text;
  if (type == "date") return TValueKind::Date;
  if (type == "time") return TValueKind::Time;
  if (type == "datetime" || type == "sqldatetime") return TValueKind::DateTime;
  if (type == "bin.hex") {
    const std::string sub = Sql_Lower(field.SubType());
    if (sub == "widetext") return TValueKind::WideBinaryText;
    if (sub == "text" || sub == "formatted") return TValueKind::BinaryText;
    return TValueKind::Blob;
  }
  throw EDbError("Unsupported field type \"" + field.FieldType() + "\" of the field " + field.Name());
}

// ---- values ----

std::string Digits(int value, int width) {
  std::string text = std::to_string(value);
  return std::string(text.size() < static_cast<size_t>(width) ? width - text.size() : 0, '0') + text;
}

std::string Real_Text(double value) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, result.ptr);
  for (char& c : text)
    if (c == 'e') c = 'E';
  return text;
}

std::string Date_Text(double value) {
  const TDateTimeParts p = Decode_Date_Time(value);
  return Digits(p.Year, 4) + Digits(p.Month, 2) + Digits(p.Day, 2);
}

std::string Time_Text(double value) {
  const TDateTimeParts p = Decode_Date_Time(value);
  return Digits(p.Hour, 2) + ":" + Digits(p.Minute, 2) + ":" + Digits(p.Second, 2) + Digits(p.Millisecond, 3);
}

std::string Value_Text(const TDbValue& value, TValueKind kind) {
  switch (kind) {
    case TValueKind::Integer:
      return std::to_string(value.AsInteger());
    case TValueKind::Real:
      return Real_Text(value.AsFloat());
    case TValueKind::Boolean:
      return value.AsBoolean() ? "TRUE" : "FALSE";
    case TValueKind::Text:
      return value.AsString();
    case TValueKind::Date:
      return Date_Text(value.AsDateTime());
    case TValueKind::Time:
      return Time_Text(value.AsDateTime());
    case TValueKind::DateTime:
      return Date_Text(value.AsDateTime()) + "T" + Time_Text(value.AsDateTime());
    case TValueKind::BinaryText:
      return To_Base64(Utf8_To_Legacy(value.AsString()));
    case TValueKind::WideBinaryText:
      return To_Base64(Utf8_To_Utf16le(value.AsString()));
    case TValueKind::Blob:
      return To_Base64(value.Kind() == TDbValueKind::Blob ? value.AsBlob() : value.AsString());
  }
  return {};
}

bool Read_Int(std::string_view text, size_t at, size_t count, int& value) {
  if (at + count > text.size()) return false;
  auto result = std::from_chars(text.data() + at, text.data() + at + count, value);
  return result.ec == std::errc() && result.ptr == text.data() + at + count;
}

// "yyyymmdd" at the start of the text.
bool Parse_Date(std::string_view text, double& date) {
  int year, month, day;
  return Read_Int(text, 0, 4, year) && Read_Int(text, 4, 2, month) && Read_Int(text, 6, 2, day) &&
         Try_Encode_Date(year, month, day, date);
}

// "hh:nn:ss" and optional milliseconds ("zzz").
bool Parse_Time(std::string_view text, double& time) {
  int hour, minute, second, millisecond = 0;
  if (text.size() < 8 || text[2] != ':' || text[5] != ':') return false;
  if (!Read_Int(text, 0, 2, hour) || !Read_Int(text, 3, 2, minute) || !Read_Int(text, 6, 2, second)) return false;
  if (text.size() > 8 && !Read_Int(text, 8, text.size() - 8, millisecond)) return false;
  return Try_Encode_Time(hour, minute, second, millisecond, time);
}

TDbValue Parse_Value(std::string_view text, TValueKind kind, const std::string& column) {
  auto bad = [&]() { return EDbError("'" + std::string(text) + "' is not a valid value of the field " + column); };
  switch (kind) {
    case TValueKind::Integer: {
      std::int64_t value = 0;
      auto result = std::from_chars(text.data(), text.data() + text.size(), value);
      if (result.ec != std::errc() || result.ptr != text.data() + text.size()) throw bad();
      return TDbValue::Integer(value);
    }
    case TValueKind::Real: {
      double value = 0;
      auto result = std::from_chars(text.data(), text.data() + text.size(), value);
      if (result.ec != std::errc() || result.ptr != text.data() + text.size()) throw bad();
      return TDbValue::Real(value);
    }
    case TValueKind::Boolean:
      if (Sql_Same_Name(text, "TRUE")) return TDbValue::Boolean(true);
      if (Sql_Same_Name(text, "FALSE")) return TDbValue::Boolean(false);
      throw bad();
    case TValueKind::Text:
      return TDbValue::Text(std::string(text));
    case TValueKind::Date: {
      double date;
      if (text.size() != 8 || !Parse_Date(text, date)) throw bad();
      return TDbValue::DateTime(date);
    }
    case TValueKind::Time: {
      double time;
      if (!Parse_Time(text, time)) throw bad();
      return TDbValue::DateTime(time);
    }
    case TValueKind::DateTime: {
      double date, time = 0;
      if (text.size() < 8 || !Parse_Date(text, date)) throw bad();
      if (text.size() > 8 && (text[8] != 'T' || !Parse_Time(text.substr(9), time))) throw bad();
      return TDbValue::DateTime(Combine_Date_Time(date, time));
    }
    case TValueKind::BinaryText:
      return TDbValue::Text(Legacy_To_Utf8(From_Base64(text, column)));
    case TValueKind::WideBinaryText:
      return TDbValue::Text(Utf16_To_Utf8(From_Base64(text, column), false));
    case TValueKind::Blob:
      return TDbValue::Blob(From_Base64(text, column));
  }
  return {};
}

// ---- writing ----

// Values come back to the byte: control characters too are written as
// references.
void Append_Escaped(std::string& out, std::string_view text) {
  Append_Markup_Text(out, text, {.Controls = TMarkupForm::TControls::Reference});
}

void Append_Attribute(std::string& out, std::string_view name, std::string_view value) {
  out += ' ';
  out += name;
  out += "=\"";
  Append_Escaped(out, value);
  out += '"';
}

// ---- reading ----

// The first child element of that name, ignoring case.
pugi::xml_node Child(pugi::xml_node parent, std::string_view name) {
  for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling())
    if (child.type() == pugi::node_element && Sql_Same_Name(child.name(), name)) return child;
  return {};
}

constexpr int kRowOriginal = 1, kRowDeleted = 2, kRowModified = 8;

}  // namespace

std::string TPacketField::Attribute(std::string_view name) const {
  for (const auto& [key, value] : Attributes)
    if (Sql_Same_Name(key, name)) return value;
  return {};
}

std::string TPacketField::Name() const { return Attribute("attrname"); }
std::string TPacketField::FieldType() const { return Attribute("fieldtype"); }
std::string TPacketField::SubType() const { return Attribute("SUBTYPE"); }

int TPacketField::Width() const {
  const std::string text = Attribute("WIDTH");
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

bool TPacketField::Required() const { return Sql_Same_Name(Attribute("required"), "true"); }

TPacketField Make_Packet_Field(const std::string& name, const std::string& field_type, int width,
                               const std::string& sub_type, bool required) {
  TPacketField field;
  field.Attributes = {{"attrname", name}, {"fieldtype", field_type}};
  if (required) field.Attributes.emplace_back("required", "true");
  if (!sub_type.empty()) field.Attributes.emplace_back("SUBTYPE", sub_type);
  if (width != 0) field.Attributes.emplace_back("WIDTH", std::to_string(width));
  return field;
}

TDataPacket Read_Data_Packet(std::string_view xml, bool metadata_only) {
  pugi::xml_document document;
  // Values keep their line breaks and tabs exactly as written.
  const unsigned options = pugi::parse_default & ~(pugi::parse_wconv_attribute | pugi::parse_eol);
  const pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size(), options, pugi::encoding_utf8);
  if (!parsed) throw EDbError(std::string("The data packet is not valid XML: ") + parsed.description());
  const pugi::xml_node root = Child(document, "DATAPACKET");
  const pugi::xml_node metadata = Child(root, "METADATA");
  const pugi::xml_node fields = Child(metadata, "FIELDS");
  if (!root || !metadata || !fields) throw EDbError("The data packet has no DATAPACKET, METADATA or FIELDS element");

  TDataPacket packet;
  std::vector<TValueKind> kinds;
  for (pugi::xml_node node = fields.first_child(); node; node = node.next_sibling()) {
    if (node.type() != pugi::node_element || !Sql_Same_Name(node.name(), "FIELD")) continue;
    TPacketField field;
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
      field.Attributes.emplace_back(a.name(), a.value());
    if (field.Name().empty()) throw EDbError("A FIELD of the data packet has no attrname");
    kinds.push_back(Value_Kind(field));
    packet.Fields.push_back(std::move(field));
  }
  if (const pugi::xml_node params = Child(metadata, "PARAMS"))
    for (pugi::xml_attribute a = params.first_attribute(); a; a = a.next_attribute())
      if (!Sql_Same_Name(a.name(), "CHANGE_LOG")) packet.Params.emplace_back(a.name(), a.value());
  if (metadata_only) return packet;

  // Each ROW's attributes are matched to the fields by name once: the
  // first attribute of a field's name is its value, as a search by name
  // finds it, without a search through the row for every field.
  const std::size_t field_count = packet.Fields.size();
  std::vector<std::string> names;
  names.reserve(field_count);
  std::unordered_map<std::string_view, std::vector<std::size_t>> fields_named;
  for (std::size_t i = 0; i < field_count; ++i) names.push_back(packet.Fields[i].Name());
  for (std::size_t i = 0; i < field_count; ++i) fields_named[names[i]].push_back(i);
  std::vector<pugi::xml_attribute> values(field_count);
  const pugi::xml_node rowdata = Child(root, "ROWDATA");
  for (pugi::xml_node node = rowdata.first_child(); node; node = node.next_sibling()) {
    if (node.type() != pugi::node_element || !Sql_Same_Name(node.name(), "ROW")) continue;
    int state = 0;
    if (pugi::xml_attribute a = node.attribute("RowState")) state = a.as_int();
    if (state & kRowDeleted) continue;
    const bool delta = (state & kRowModified) && !(state & kRowOriginal) && !packet.Rows.empty();
    std::fill(values.begin(), values.end(), pugi::xml_attribute());
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
      const auto named = fields_named.find(std::string_view(a.name()));
      if (named == fields_named.end()) continue;
      for (const std::size_t i : named->second)
        if (!values[i]) values[i] = a;
    }
    std::vector<TDbValue> fresh(field_count);
    std::vector<TDbValue>& row = delta ? packet.Rows.back() : fresh;
    for (size_t i = 0; i < field_count; ++i)
      if (values[i]) row[i] = Parse_Value(values[i].value(), kinds[i], names[i]);
    if (!delta) packet.Rows.push_back(std::move(fresh));
  }
  return packet;
}

TDataPacket Read_Data_Packet_File(const std::string& file_name, bool metadata_only) {
  std::ifstream in(file_name, std::ios::binary);
  if (!in) throw EDbError("Cannot open file \"" + file_name + "\"");
  std::ostringstream bytes;
  bytes << in.rdbuf();
  try {
    return Read_Data_Packet(bytes.str(), metadata_only);
  } catch (const EDbError& e) {
    throw EDbError(std::string(e.what()) + " (" + file_name + ")");
  }
}

std::string Write_Data_Packet(const TDataPacket& packet) {
  std::vector<TValueKind> kinds;
  for (const TPacketField& field : packet.Fields) kinds.push_back(Value_Kind(field));
  std::string out = "<?xml version=\"1.0\" standalone=\"yes\"?>  <DATAPACKET Version=\"2.0\"><METADATA><FIELDS>";
  for (const TPacketField& field : packet.Fields) {
    out += "<FIELD";
    for (const auto& [name, value] : field.Attributes) Append_Attribute(out, name, value);
    out += "/>";
  }
  out += "</FIELDS><PARAMS";
  for (const auto& [name, value] : packet.Params) Append_Attribute(out, name, value);
  out += "/></METADATA><ROWDATA>";
  for (const std::vector<TDbValue>& row : packet.Rows) {
    out += "<ROW";
    for (size_t i = 0; i < packet.Fields.size() && i < row.size(); ++i)
      if (!row[i].IsNull()) Append_Attribute(out, packet.Fields[i].Name(), Value_Text(row[i], kinds[i]));
    out += "/>";
  }
  out += "</ROWDATA></DATAPACKET>";
  return out;
}

std::string Packet_Base64(std::string_view bytes) { return To_Base64(bytes); }
