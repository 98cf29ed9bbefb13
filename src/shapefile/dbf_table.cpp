/*
 * Writes and reads dBase III tables, with texts converted between UTF-8 and the legacy code page.
 * The writer works in memory: fields are defined first, then Insert starts a blank record, the
 * Write and AddValue methods fill it, and Post appends it to the finished records; Bytes assembles
 * the table and Save puts it on disk. The reader checks the header, the field list and the file
 * size in Open, then keeps one record at a time in rec, which Go loads and the field getters
 * decode. Both sides share the header and descriptor codecs, and both locate a field by its
 * DataAddr offset within the record.
 */
#include "shapefile/dbf_table.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>

#include "core/date_time.h"
#include "platform/errors/ov_error.h"
#include "core/format_settings.h"
#include "core/general_real_text.h"
#include "core/legacy_code_page.h"
#include "core/text_utilities.h"
#include "platform/atomic_file.h"
#include "shapefile/binary_fields.h"

namespace dbf_detail {

// Shortest text that reads back as the same double, in plain "." notation
// where it fits (a whole number without decimals).
std::string general_number(double v) {
  // Without a format argument to_chars takes the shorter of plain and exponent notation, so 1234
  // stays 1234 but 100000 becomes 1e+05. whole_part_fits therefore has to recognise exponents, and
  // AsString turns such a text back into 100000.
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, v);
  return std::string(text, result.ptr);
}

TDbfHeader today_header() {
  TDbfHeader h;
  const TDateTimeParts today = Decode_Date_Time(Date_Today());
  // The header byte counts years from 1900, so 2024 is stored as 124.
  h.YY = static_cast<std::uint8_t>(today.Year - 1900);
  h.MM = static_cast<std::uint8_t>(today.Month);
  h.DD = static_cast<std::uint8_t>(today.Day);
  return h;
}

}  // namespace dbf_detail

// The fields used here take the first 12 bytes: version, three date bytes, record count at 4,
// header size at 8 and record size at 10. Decode_Dbf_Header reads the same offsets, so the two
// have to change together.
std::string Encode_Dbf_Header(const TDbfHeader& header) {
  std::string bytes;
  bytes += static_cast<char>(header.Version);
  bytes += static_cast<char>(header.YY);
  bytes += static_cast<char>(header.MM);
  bytes += static_cast<char>(header.DD);
  binary_fields::Put_LE32(bytes, header.NumRecs);
  binary_fields::Put_LE16(bytes, header.HeaderSize);
  binary_fields::Put_LE16(bytes, header.RecordSize);
  // Pads the rest of the header with zeros; the descriptors must start exactly at Dbf_Header_Size.
  bytes.resize(Dbf_Header_Size, '\0');
  return bytes;
}

// Returns false for a short buffer or another version byte, and in both cases leaves header
// untouched.
bool Decode_Dbf_Header(std::string_view bytes, TDbfHeader& header) {
  if (bytes.size() < Dbf_Header_Size) return false;
  const auto version = static_cast<std::uint8_t>(bytes[0]);
  if (version != 3 && version != 131) return false;
  header.Version = version;
  header.YY = static_cast<std::uint8_t>(bytes[1]);
  header.MM = static_cast<std::uint8_t>(bytes[2]);
  header.DD = static_cast<std::uint8_t>(bytes[3]);
  header.NumRecs = binary_fields::Get_LE32(bytes, 4);
  header.HeaderSize = binary_fields::Get_LE16(bytes, 8);
  header.RecordSize = binary_fields::Get_LE16(bytes, 10);
  return true;
}

// Bytes 0 to 10 hold the name, 11 the type, 16 the length and 17 the decimals; the others stay
// zero. DataAddr is not stored, so the reader works it out again from the field lengths.
std::string Encode_Dbf_Field(const TDbfField& field) {
  std::string bytes(Dbf_Descriptor_Size, '\0');
  std::memcpy(bytes.data(), field.FieldName.data(), std::min<std::size_t>(field.FieldName.size(), 11));
  bytes[11] = field.FieldType;
  bytes[16] = static_cast<char>(field.FieldLen);
  bytes[17] = static_cast<char>(field.FieldDec);
  return bytes;
}

TDbfField Decode_Dbf_Field(std::string_view bytes) {
  TDbfField field;
  // A name of the full 11 bytes has no terminating zero, so the search for its end must be
  // bounded. The caller has to supply at least 18 bytes, because the offsets below are not
  // checked.
  field.FieldName.assign(bytes.data(), strnlen(bytes.data(), 11));
  field.FieldType = bytes[11];
  field.FieldLen = static_cast<std::uint8_t>(bytes[16]);
  field.FieldDec = static_cast<std::uint8_t>(bytes[17]);
  return field;
}

// ---------------------------------------------------------------------------
// Writer

TDbfWriter::TDbfWriter() : m_header(dbf_detail::today_header()) {}

// Returns the new number of fields, so the index of the added field is the result minus one.
// Define the fields before the first record is posted: the header states one record size for the
// whole table, and records already posted keep their old length.
int TDbfWriter::AddFieldDef(const std::string& AName, char AType, int ALength, int ADecimals) {
  const char type = static_cast<char>(std::toupper(static_cast<unsigned char>(AType)));
  int length = ALength, decimals = 0;
  // Lengths are clamped rather than refused, and D, L and M ignore the requested length. A C field
  // of 300 becomes 254, and an N field of 0 becomes 1. Decimals count only for F and N.
  switch (type) {
    case 'C': length = std::clamp(ALength, 1, 254); break;
    case 'D': length = 8; break;
    case 'F':
    case 'N':
      length = std::clamp(ALength, 1, 20);
      decimals = std::clamp(ADecimals, 0, 255);
      break;
    case 'L': length = 1; break;
    case 'M': length = 10; break;
    default: throw EOvError("\"" + std::string(1, AType) + "\" is not a valid dBase III field type.");
  }
  // Checked before anything is changed, so a refused field leaves the definition as it was.
  if (m_header.RecordSize + static_cast<std::size_t>(length) > Dbf_Max_Record_Size)
    throw EOvError("The record of the dBase table would exceed " + std::to_string(Dbf_Max_Record_Size) + " bytes.");
  TDbfField field;
  // Cut after the conversion, because the descriptor has room for 11 bytes of legacy text, not 11
  // UTF-8 characters.
  field.FieldName = Utf8_To_Legacy(AName).substr(0, 11);
  field.FieldType = type;
  // Must be read before RecordSize grows below. With a record size of 1, a field of length 10 gets
  // offset 1 and the one after it offset 11.
  field.DataAddr = m_header.RecordSize;  // its offset in the record
  field.FieldLen = static_cast<std::uint8_t>(length);
  field.FieldDec = static_cast<std::uint8_t>(decimals);
  Fields.push_back(field);
  m_header.HeaderSize = static_cast<std::uint16_t>(m_header.HeaderSize + Dbf_Descriptor_Size);
  m_header.RecordSize = static_cast<std::uint16_t>(m_header.RecordSize + length);
  return FieldCount();
}

void TDbfWriter::Insert() {
  m_inserted = true;
  // Blanks make unwritten fields read back as empty, and the blank in byte 0 marks the record as
  // not deleted. A second Insert without Post discards what was written.
  m_rec.assign(m_header.RecordSize, ' ');
}

void TDbfWriter::check_index(int Index) const {
  if (Index < 0 || Index >= FieldCount()) throw EOvError("Field index out of range (" + std::to_string(Index) + ").");
  // The sizes differ before Insert, after Post, and when a field was added since Insert; in the
  // last case the new field's offset would lie outside the buffer.
  if (m_rec.size() != m_header.RecordSize) throw EOvError("No dBase record has been started.");
}

void TDbfWriter::WriteString(int Index, const std::string& s) {
  check_index(Index);
  const TDbfField& f = Fields[static_cast<std::size_t>(Index)];
  // Length is measured after the conversion, since the field width counts legacy bytes; a longer
  // text loses its end.
  const std::string bytes = Utf8_To_Legacy(s);
  const std::size_t n = std::min<std::size_t>(bytes.size(), f.FieldLen);
  // Clearing the whole field first keeps the tail of an earlier, longer value from showing behind
  // a shorter one.
  std::memset(m_rec.data() + f.DataAddr, ' ', f.FieldLen);
  std::memcpy(m_rec.data() + f.DataAddr, bytes.data(), n);
}

namespace dbf_detail {

// The digits of a non-negative number with `decimals` decimals in fixed
// notation; fitting_number decides whether they suit the field. Digits past
// the fifteenth significant one are zeros: they would show the binary
// value's remainder (512345.67 as 512345.66999999998), not the number
// written.
std::string fixed_digits(double v, int decimals) {
  char text[400];
  auto result = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, decimals);
  std::string digits(text, result.ptr);
  // Finds the first significant digit. A text of zeros has none and needs no correction.
  const std::size_t first = digits.find_first_not_of("0.");
  if (first == std::string::npos) return digits;
  const std::size_t point = digits.find('.');
  // Digits before the point count as significant only when the number is 1 or more.
  const int whole = point == std::string::npos || point < first ? 0 : static_cast<int>(point - first);
  // Zeros between the point and the first significant digit do not use up precision: 0.00123 has
  // two of them, so 15 + 2 = 17 decimals are kept.
  const int leading_zeros = point != std::string::npos && first > point ? static_cast<int>(first - point - 1) : 0;
  // For 512345.67 with 11 decimals, whole is 6 and kept is 9: the number is printed again as
  // 512345.670000000 and two zeros are appended.
  const int kept = std::max(15 - whole + leading_zeros, 0);
  if (point == std::string::npos || kept >= decimals) return digits;
  result = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, kept);
  digits.assign(text, result.ptr);
  // With no decimals to_chars prints no point, so it is added before the padding zeros; otherwise
  // they would multiply the number.
  if (kept == 0) digits += '.';
  return digits + std::string(static_cast<std::size_t>(decimals - kept), '0');
}

// Whether the text of a number fits its field when the field keeps only its
// first `length` characters: cutting decimals on the right only rounds, but
// a cut in the whole part (or in an exponent) changes the value.
bool whole_part_fits(const std::string& text, int length) {
  const std::size_t point = text.find('.');
  const bool exponent = text.find_first_of("eE") != std::string::npos;
  // An exponent text has to fit entirely, because losing its last characters would change the
  // magnitude. With length 3, -12.345 passes on its three leading characters, while 1e+05 does
  // not.
  const std::size_t whole = exponent || point == std::string::npos ? text.size() : point;
  return whole <= static_cast<std::size_t>(std::max(length, 0));
}

// The text of a signed number for a field of `length` characters: the
// digits as given when their whole part fits beside the sign; otherwise the
// exponent form with as many mantissa digits as fit (length - 7 at most);
// empty, leaving the field blank, when not even that fits. A number is never
// stored cut inside its whole part, where -12345 in a five-column field
// would read back as -1234.
std::string fitting_number(const std::string& digits, double v, bool negative, int length) {
  const std::string sign = negative ? "-" : "";
  if (whole_part_fits(sign + digits, length)) return sign + digits;
  // The 7 covers sign, leading digit, point, E, exponent sign and two exponent digits. For length
  // 10, -123456789 starts at precision 3 and gives -1.235E+08, exactly 10 characters. A
  // three-digit exponent needs another round with one digit less.
  for (int precision = std::max(length - 7, 1); precision >= 0; --precision) {
    // to_chars, not printf: the exponent form keeps its "." whatever the
    // process locale says.
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, v, std::chars_format::scientific, precision);
    std::string number = sign + std::string(text, result.ptr);
    std::transform(number.begin(), number.end(), number.begin(), [](unsigned char c) { return std::toupper(c); });
    if (number.size() <= static_cast<std::size_t>(length)) return number;
  }
  return {};
}

// Right-aligned as dBase readers expect: a non-negative number fills the
// field, a negative one ends a column before its end.
std::string aligned(const std::string& text, bool negative, int length) {
  std::string s = text;
  const std::size_t width = static_cast<std::size_t>(negative ? length - 1 : length);
  if (s.size() < width) s.insert(0, width - s.size(), ' ');
  return s;
}

}  // namespace dbf_detail

void TDbfWriter::WriteNumber(int Index, const TDbfValue& v) {
  check_index(Index);
  const TDbfField& f = Fields[static_cast<std::size_t>(Index)];
  if (!std::isfinite(v.Number)) return;  // stays blank
  const bool negative = std::signbit(v.Number) && v.Number != 0;
  // The digits are made from the absolute value; the sign is handed on separately so that
  // fitting_number can count it against the width.
  const double a = std::fabs(v.Number);
  const std::string digits =
      f.FieldDec > 0 ? dbf_detail::fixed_digits(a, f.FieldDec) : dbf_detail::general_number(a);
  const std::string text = dbf_detail::fitting_number(digits, a, negative, f.FieldLen);
  if (text.empty()) return;  // too large for the field: blank, not a wrong number
  WriteString(Index, dbf_detail::aligned(text, negative, f.FieldLen));
}

void TDbfWriter::WriteNumber(int Index, double r) {
  check_index(Index);
  const TDbfField& f = Fields[static_cast<std::size_t>(Index)];
  // A NaN or infinity has no dBase text; the field keeps its present content, which is blank after
  // Insert.
  if (!std::isfinite(r)) return;
  const bool negative = std::signbit(r);
  const double a = std::fabs(r);
  const std::string digits = f.FieldDec > 0 ? dbf_detail::fixed_digits(a, f.FieldDec)
                                            : dbf_detail::fixed_digits(std::trunc(a), 0);
  const std::string text = dbf_detail::fitting_number(digits, a, negative, f.FieldLen);
  if (text.empty()) return;
  WriteString(Index, dbf_detail::aligned(text, negative, f.FieldLen));
}

void TDbfWriter::WriteDate(int Index, double d) {
  // Zero stands for no date and is written as eight blanks, which AsString reads back as an empty
  // text.
  if (d == 0) {
    WriteString(Index, std::string(8, ' '));
    return;
  }
  const TDateTimeParts p = Decode_Date_Time(d);
  char text[16];
  // The stored form is YYYYMMDD with leading zeros, such as 20240307, independent of local date
  // settings.
  std::snprintf(text, sizeof text, "%04d%02d%02d", p.Year, p.Month, p.Day);
  WriteString(Index, text);
}

void TDbfWriter::WriteBoolean(int Index, bool b) { WriteString(Index, b ? "T" : "F"); }

// Converts a value to the type of its field. Returns false when the value does not suit the field,
// while a wrong index or a missing Insert throws, because check_index runs outside the try block.
// An empty value counts as success and writes nothing.
bool TDbfWriter::AddValue(int Index, const TDbfValue& Value) {
  check_index(Index);
  if (Value.Kind == TDbfValue::vkEmpty) return true;
  const char type = Fields[static_cast<std::size_t>(Index)].FieldType;
  try {
    switch (type) {
      case 'C':
        switch (Value.Kind) {
          case TDbfValue::vkText: WriteString(Index, Value.Text); break;
          case TDbfValue::vkBoolean: WriteString(Index, Value.Number != 0 ? "True" : "False"); break;
          case TDbfValue::vkDate: WriteString(Index, Date_To_Short_Text(Value.Number, Local_Format_Settings())); break;
          default: WriteString(Index, dbf_detail::general_number(Value.Number)); break;
        }
        return true;
      case 'D': {
        // Used as it stands for numbers and dates; a text value replaces it through the parser on
        // the next line.
        double date = Value.Number;
        if (Value.Kind == TDbfValue::vkText && !Try_Text_To_DateTime_Settings(Value.Text, Local_Format_Settings(), date))
          return false;
        // Refused because the Number of a boolean would otherwise be taken for a day count.
        if (Value.Kind == TDbfValue::vkBoolean) return false;
        WriteDate(Index, date);
        return true;
      }
      case 'F':
      case 'N': {
        TDbfValue number = Value;
        if (Value.Kind == TDbfValue::vkText) {
          std::string text = Value.Text;
          // For a text of blanks both searches find nothing: the first erase empties the string,
          // the second has nothing left to do, and the empty check below refuses it.
          text.erase(0, text.find_first_not_of(' '));
          text.erase(text.find_last_not_of(' ') + 1);
          double v = 0;
          const auto result = std::from_chars(text.data(), text.data() + text.size(), v);
          // The whole text must be a number: 12 m stops at the blank and 1,5 at the comma, and
          // both are refused. from_chars expects a point whatever the locale.
          if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size()) return false;
          number = TDbfValue::Of(v);
        }
        WriteNumber(Index, number);
        return true;
      }
      case 'L':
        if (Value.Kind == TDbfValue::vkText) {
          std::string t = Value.Text;
          std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::toupper(c); });
          if (t == "T" || t == "TRUE" || t == "Y" || t == "YES") {
            WriteBoolean(Index, true);
          } else if (t == "F" || t == "FALSE" || t == "N" || t == "NO") {
            WriteBoolean(Index, false);
          } else {
            return false;
          }
          return true;
        }
        // Numbers and dates count as true when they are not zero.
        WriteBoolean(Index, Value.Number != 0);
        return true;
      default: return true;  // memo: nothing is written
    }
  } catch (const EOvError&) {
    return false;  // an impossible date: the field stays blank
  }
}

// An unknown name throws from IndexByName instead of returning false.
bool TDbfWriter::AddValue(const std::string& AFieldName, const TDbfValue& Value) {
  return AddValue(IndexByName(AFieldName), Value);
}

int TDbfWriter::IndexByName(const std::string& nm) const {
  // Field names are stored in the legacy code page, so the wanted name is converted before
  // comparing. With duplicate names the first field is found.
  const std::string legacy = Utf8_To_Legacy(nm);
  for (int k = 0; k < FieldCount(); ++k)
    if (Texts_Equal(Fields[static_cast<std::size_t>(k)].FieldName, legacy, false)) return k;
  throw EOvError(nm + " has not been defined.");
}

void TDbfWriter::Post() {
  if (m_rec.size() != m_header.RecordSize) throw EOvError("No dBase record has been started.");
  m_records += m_rec;
  ++m_header.NumRecs;
  // The emptied buffer makes further writes throw until Insert starts the next record.
  m_rec.clear();
}

// Puts header, descriptors, end mark, records and the closing end-of-file byte in the order that
// the reader expects. It changes nothing, so records can still be added afterwards.
std::string TDbfWriter::Bytes() const {
  std::string out = Encode_Dbf_Header(m_header);
  for (const TDbfField& f : Fields) out += Encode_Dbf_Field(f);
  out += Dbf_Descriptors_End;
  out += m_records;
  out += '\x1A';
  return out;
}

void TDbfWriter::Save(const std::string& fn) {
  // A dBase III header cannot name the legacy code page of the texts; the
  // code page file beside the table does, for the readers that look for it
  // (GDAL, the GIS programs), so that "m³" reads back as written. The two
  // replace their old copies together.
  platform::TAtomicFile dbf(fn), cpg(std::filesystem::path(fn).replace_extension(".cpg").string());
  dbf.Write(Bytes());
  cpg.Write(Dbf_Code_Page_Name);
  // Both files are checked before the first Commit, so a failed write throws while neither has
  // been committed.
  for (platform::TAtomicFile* file : {&dbf, &cpg})
    if (file->Failed()) throw EOsError(file->Error_Text());
  dbf.Commit();
  cpg.Commit();
}

// ---------------------------------------------------------------------------
// Reader

TDbfReader::TDbfReader() { reset_header(); }

TDbfReader::~TDbfReader() { Close(); }

// An empty table: 33 is the header of 32 bytes plus the descriptor end mark, and record size 1 is
// the deletion mark alone.
void TDbfReader::reset_header() {
  Header = dbf_detail::today_header();
  Header.NumRecs = 0;
  Header.RecordSize = 1;
  Header.HeaderSize = 33;
}

void TDbfReader::SetFilename(const std::string& name) {
  // A different name closes the current table, so fFileName does not come to name another file
  // than the one being read.
  if (!Texts_Equal(name, fFileName, false)) Close();
  fFileName = name;
}

void TDbfReader::Open() {
  // Drops the fields and record of an earlier table; the loop below appends to Fields and relies
  // on finding it empty.
  Close();
  std::error_code folder;
  // Checked separately because on some platforms a stream opens on a folder without an error and
  // fails only when read.
  if (std::filesystem::is_directory(fFileName, folder)) throw EOvError("Cannot open file. (" + fFileName + ") It is a folder.");
  m_file.open(fFileName, std::ios::binary);
  if (!m_file) {
    m_file.clear();
    throw EOvError("Cannot open file. (" + fFileName + ")");
  }
  FileIsOpen = true;
  try {
    char h[Dbf_Header_Size];
    if (!m_file.read(h, static_cast<std::streamsize>(Dbf_Header_Size)) ||
        !Decode_Dbf_Header(std::string_view(h, Dbf_Header_Size), Header))
      throw EOvError("Not a DBF file");
    // The lower limit for HeaderSize keeps the subtraction in the next statement from going below
    // zero.
    if (Header.RecordSize < 1 || Header.RecordSize > Dbf_Max_Record_Size || Header.HeaderSize < 33)
      throw EOvError("Not a DBF file");
    // A header of 97 bytes gives (97 - 32 - 1) / 32 = 2 descriptors.
    const auto count = static_cast<int>((Header.HeaderSize - Dbf_Header_Size - 1) / Dbf_Descriptor_Size);
    // Field offsets start at 1 because byte 0 of a record is its deletion mark.
    std::uint32_t at = 1;
    for (int k = 0; k < count; ++k) {
      char d[Dbf_Descriptor_Size];
      if (!m_file.read(d, static_cast<std::streamsize>(Dbf_Descriptor_Size))) throw EOvError("Not a DBF file");
      if (d[0] == Dbf_Descriptors_End) break;  // a terminator before the header size says
      TDbfField f = Decode_Dbf_Field(std::string_view(d, Dbf_Descriptor_Size));
      f.DataAddr = at;
      at += f.FieldLen;
      Fields.push_back(f);
    }
    // Guarantees that each field lies inside the record buffer, which field_bytes relies on when
    // it cuts a field out. A record longer than its fields is accepted.
    if (at > Header.RecordSize) throw EOvError("Not a DBF file");
    // The record count of the header is a claim: a table cut short, or a
    // damaged count, is refused before a row is made for a record that is
    // not there (and the count must fit the readers' integers).
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(fFileName, error);
    // Worked out in 64 bits, as count times record size can exceed 32. The end-of-file byte is not
    // counted, so a table without one still opens.
    const std::uint64_t needed =
        static_cast<std::uint64_t>(Header.HeaderSize) + static_cast<std::uint64_t>(Header.NumRecs) * Header.RecordSize;
    if (Header.NumRecs > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max() - 1024) ||
        (!error && needed > size))
      throw EOvError("The dBase table " + fFileName + " is cut short or damaged: its header announces " +
                     std::to_string(Header.NumRecs) + " records of " + std::to_string(Header.RecordSize) +
                     " bytes, but the file holds " + std::to_string(error ? 0 : size) + " bytes.");
  } catch (...) {
    // Any failure above leaves the reader closed and empty instead of half open.
    Close();
    throw;
  }
  fBOF = fEOF = Header.NumRecs == 0;
  First();
}

// Keeps fFileName, so Open can be called again. With the record count back at 0, First and Last
// merely set both end flags.
void TDbfReader::Close() {
  if (m_file.is_open()) m_file.close();
  m_file.clear();
  FileIsOpen = false;
  Fields.clear();
  fBOF = fEOF = true;
  fRecNo = 0;
  rec.clear();
  reset_header();
}

// Loads record N, counted from 1, into rec. The fBOF and fEOF flags are left to the callers.
void TDbfReader::Go(int N) {
  if (!FileIsOpen || N < 1 || static_cast<std::uint32_t>(N) > Header.NumRecs) {
    // With no current record the field getters throw instead of returning data of the previous
    // one.
    fRecNo = 0;
    throw EOvError("Record out of range");
  }
  // An error state left by an earlier failed read would make the seek fail.
  m_file.clear();
  // With a header of 97 bytes and records of 20, record 3 starts at 97 + 20 * 2 = 137.
  m_file.seekg(static_cast<std::streamoff>(Header.HeaderSize) +
               static_cast<std::streamoff>(Header.RecordSize) * (N - 1));
  if (!m_file) throw EOvError("Error positioning file (" + std::to_string(errno) + ").");
  rec.assign(Header.RecordSize, ' ');
  if (!m_file.read(rec.data(), Header.RecordSize)) {
    fRecNo = 0;
    throw EOvError("Error reading from file (" + std::to_string(errno) + ").");
  }
  fRecNo = N;
}

void TDbfReader::First() {
  if (Header.NumRecs == 0) {
    fBOF = fEOF = true;
    return;
  }
  Go(1);
  fBOF = fEOF = false;
}

void TDbfReader::Last() {
  if (Header.NumRecs == 0) {
    fBOF = fEOF = true;
    return;
  }
  Go(static_cast<int>(Header.NumRecs));
  fBOF = fEOF = false;
}

void TDbfReader::Next() {
  // On the last record this sets fEOF without moving, so rec still holds that record. A loop must
  // test fEOF after Next, or it handles the last record twice.
  fEOF = static_cast<std::uint32_t>(fRecNo) >= Header.NumRecs;
  fBOF = fRecNo == 0;
  if (!fEOF && !fBOF) Go(fRecNo + 1);
}

void TDbfReader::Prior() {
  fEOF = Header.NumRecs == 0;
  // On record 1 this sets fBOF and stays there, the counterpart of Next at the end.
  fBOF = fRecNo < 2;
  if (Header.NumRecs > 0 && fRecNo > 1) Go(fRecNo - 1);
}

// The moving methods do not skip deleted records, so callers that want live ones have to ask here.
bool TDbfReader::Deleted() const {
  if (fRecNo == 0) throw EOvError("Record out of range");
  return rec[0] == '*';
}

std::string TDbfReader::AsString(int FieldIndex) const {
  // field_bytes also checks the index and the current record, so the switch can use Fields
  // directly.
  const std::string s = field_bytes(FieldIndex);
  switch (Fields[static_cast<std::size_t>(FieldIndex)].FieldType) {
    case 'D': {
      // A blank date arrives here as an empty text because field_bytes strips trailing blanks.
      if (s.size() != 8) return {};
      int y = 0, m = 0, d = 0;
      const auto digits = [&](int from, int n, int& out) {
        const auto r = std::from_chars(s.data() + from, s.data() + from + n, out);
        // The whole group must be consumed, so a month written with a blank, as in " 3", makes the
        // date read as empty.
        return r.ec == std::errc() && r.ptr == s.data() + from + n;
      };
      double date = 0;
      if (!digits(0, 4, y) || !digits(4, 2, m) || !digits(6, 2, d) || !Try_Encode_Date(y, m, d, date)) return {};
      return Date_To_Short_Text(date, Local_Format_Settings());
    }
    case 'F':
    case 'N': {
      // Numbers are right-aligned and from_chars does not skip leading blanks. A blank field gives
      // an empty text, but one holding other characters, such as ****, throws.
      const std::size_t first = s.find_first_not_of(' ');
      if (first == std::string::npos) return {};
      double v = 0;
      const auto r = std::from_chars(s.data() + first, s.data() + s.size(), v);
      if (r.ec != std::errc() || r.ptr != s.data() + s.size())
        throw EConvertError("'" + s + "' is not a valid floating point value");
      // Round thousands read back as 100000 or 3000000, not 1e+05 or 3e+06.
      return Real_To_General_Text_Settings(v, Local_Format_Settings());
    }
    case 'L':
      // T, Y true and F, N false in either case; a blank or "?" field is one
      // that was never set, which reads as nothing rather than as true.
      if (s.size() == 1 && std::string_view("TtYy").find(s[0]) != std::string_view::npos) return "True";
      if (s.size() == 1 && std::string_view("FfNn").find(s[0]) != std::string_view::npos) return "False";
      return {};
    default: return Legacy_To_Utf8(s);
  }
}

std::string TDbfReader::field_bytes(int FieldIndex) const {
  if (FieldIndex < 0 || FieldIndex >= FieldCount())
    throw EOvError("Field index out of range (" + std::to_string(FieldIndex) + ").");
  if (fRecNo == 0) throw EOvError("Record out of range");
  const TDbfField& f = Fields[static_cast<std::size_t>(FieldIndex)];
  std::string s = rec.substr(f.DataAddr, f.FieldLen);
  // Some tables pad with zero bytes; the text ends at the first one.
  s = s.substr(0, strnlen(s.c_str(), s.size()));
  // For a field of blanks the search gives npos, and npos + 1 is 0, so the text is emptied.
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// Gives the stored text without interpreting the type: a number keeps its digits, a date stays
// YYYYMMDD, and an unreadable number does not throw as it would in AsString.
std::string TDbfReader::Field_Text(int FieldIndex) const {
  std::string s = field_bytes(FieldIndex);
  s.erase(0, std::min(s.find_first_not_of(' '), s.size()));
  return Legacy_To_Utf8(s);
}

bool TDbfReader::GetField(const std::string& FieldName, std::string& Value) const {
  if (fRecNo == 0) throw EOvError("Record out of range");
  if (Fields.empty()) throw EOvError("Empty structure");
  for (int k = 0; k < FieldCount(); ++k)
    if (Texts_Equal(Fields[static_cast<std::size_t>(k)].FieldName, Utf8_To_Legacy(FieldName), false)) {
      Value = AsString(k);
      // False means that the field is empty, and Value is then empty too; an unknown name throws
      // instead.
      return !Value.empty();
    }
  throw EOvError("Unknown field name");
}
