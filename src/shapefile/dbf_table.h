#pragma once

#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

// dBase III tables (.dbf) without a database engine: the attribute table of
// every shapefile the program writes, and the dBase import and export.
//
// File layout (little-endian): a 32-byte header (version 3, the creation
// date, record count, header and record sizes), one 32-byte descriptor per
// field, the terminator 0x0D, the records (a deletion flag, blank or "*",
// then the fields without separators) and the end-of-file byte 0x1A.

// One attribute value handed to a table: text, a number, a logical or a
// date-time (days since 30 December 1899); each is converted by the type of
// the field it goes to. An empty value leaves its field blank.
struct TDbfValue {
  enum TKind : std::uint8_t { vkEmpty, vkText, vkNumber, vkBoolean, vkDate };
  TKind Kind = vkEmpty;
  std::string Text;
  double Number = 0;  // the number, the date-time or 1/0 for a logical

  static TDbfValue Of(const std::string& text) { return {vkText, text, 0}; }
  static TDbfValue Of(const char* text) { return {vkText, text, 0}; }
  static TDbfValue Of(double number) { return {vkNumber, {}, number}; }
  static TDbfValue OfBoolean(bool value) { return {vkBoolean, {}, value ? 1.0 : 0.0}; }
  static TDbfValue OfDate(double date_time) { return {vkDate, {}, date_time}; }
};
using TValues = std::vector<TDbfValue>;

// The 32-byte table header.
struct TDbfHeader {
  std::uint8_t Version = 3;
  std::uint8_t YY = 0, MM = 1, DD = 1;
  std::uint32_t NumRecs = 0;
  std::uint16_t HeaderSize = 33;
  std::uint16_t RecordSize = 1;
};

// One field descriptor; DataAddr is the field's offset in the record.
struct TDbfField {
  std::string FieldName;  // at most 11 characters
  char FieldType = 'C';
  std::uint32_t DataAddr = 0;
  std::uint8_t FieldLen = 0;
  std::uint8_t FieldDec = 0;
};

// The layout shared by the writer and the reader: the header and a field
// descriptor are 32 bytes each, the descriptors end with this byte.
inline constexpr std::size_t Dbf_Header_Size = 32;
inline constexpr std::size_t Dbf_Descriptor_Size = 32;
inline constexpr char Dbf_Descriptors_End = '\x0D';

// The 32 bytes of a header.
std::string Encode_Dbf_Header(const TDbfHeader& header);
// The header in the first 32 bytes; false when there are fewer or the
// version is neither dBase III (3) nor dBase III with memos (131).
bool Decode_Dbf_Header(std::string_view bytes, TDbfHeader& header);
// The 32 bytes of a field descriptor: name (at most 11 bytes, zero-padded),
// type, length and decimals. DataAddr is not stored: fields follow each
// other after the deletion flag.
std::string Encode_Dbf_Field(const TDbfField& field);
// The descriptor in the first 32 bytes (the caller checks there are 32),
// DataAddr left 0.
TDbfField Decode_Dbf_Field(std::string_view bytes);

// The code page of the tables' texts as a shapefile's code page file (.cpg)
// names it: the legacy code page, Windows-1252.
inline constexpr const char* Dbf_Code_Page_Name = "1252";

// Records of either class are limited to this many bytes, deletion flag
// included.
inline constexpr std::size_t Dbf_Max_Record_Size = 32768;

// Builds a whole table in memory and saves it in one fragment. All fields are
// defined before the first record; records are filled one at a time.
class TDbfWriter {
 public:
  // An empty table dated today.
  TDbfWriter();

  // Appends a field: name cut to 11 characters; C at most 254 long, F and N
  // at most 20, D always 8, L 1 and M 10; decimals kept for F and N only.
  // Returns the field count. Raises EOvError "\"X\" is not a valid dBase III
  // field type." for any type but C, D, F, L, M, N (nothing is added).
  int AddFieldDef(const std::string& AName, char AType, int ALength, int ADecimals);

  // Starts a blank record.
  void Insert();
  // Field writers on the current record (0-based field numbers).
  void WriteString(int Index, const std::string& s);
  // The variant form writes a whole-decimal field with the number's own
  // text ("2.7"); the float form cuts the fraction off ("2").
  void WriteNumber(int Index, const TDbfValue& v);
  void WriteNumber(int Index, double r);
  // "yyyymmdd"; a date-time of exactly 0 writes eight blanks.
  void WriteDate(int Index, double d);
  void WriteBoolean(int Index, bool b);
  // Converts the value by the field's type; false (the field left blank)
  // when it cannot be converted. An M field takes nothing.
  bool AddValue(int Index, const TDbfValue& Value);
  bool AddValue(const std::string& AFieldName, const TDbfValue& Value);
  // The first field of that name, ignoring case; raises EOvError
  // "<name> has not been defined." when there is none.
  int IndexByName(const std::string& nm) const;
  // Appends the current record.
  void Post();

  // Writes the table to the file and the code page file (.cpg) beside it,
  // both atomically (a failed save leaves no half table); raises EOsError
  // when either cannot be written.
  void Save(const std::string& fn);
  // The table's bytes as Save writes them.
  std::string Bytes() const;

  int FieldCount() const { return static_cast<int>(Fields.size()); }
  const TDbfHeader& Header() const { return m_header; }
  std::vector<TDbfField> Fields;

 private:
  TDbfHeader m_header;
  std::string m_records;
  std::string m_rec;
  bool m_inserted = false;
  void check_index(int Index) const;
};

// Opens a table on disk and reads its records one at a time as text.
class TDbfReader {
 public:
  TDbfReader();
  ~TDbfReader();
  TDbfReader(const TDbfReader&) = delete;
  TDbfReader& operator=(const TDbfReader&) = delete;

  // A name that differs (ignoring case) from the current one closes the
  // open table.
  void SetFilename(const std::string& name);
  const std::string& Filename() const { return fFileName; }

  // Raises EOvError "Cannot open file. (<name>)" or "Not a DBF file".
  void Open();
  void Close();
  bool IsOpen() const { return FileIsOpen; }
  // Record N, 1-based; "Record out of range" outside the table.
  void Go(int N);
  void First();
  void Last();
  void Next();
  void Prior();
  bool Eof() const { return fEOF; }
  bool Bof() const { return fBOF; }
  int RecNo() const { return fRecNo; }
  bool Deleted() const;
  // The field as text: trailing blanks dropped; dates in the user's short
  // date format, numbers in the user's number format, logicals "True" or
  // "False". "Field index out of range (n)." for a bad number.
  std::string AsString(int FieldIndex) const;
  // The field's bytes as the record holds them, without blanks at either
  // end, in UTF-8: what a field that AsString cannot read holds.
  std::string Field_Text(int FieldIndex) const;
  // The named field (ignoring case); true when its value is not empty.
  bool GetField(const std::string& FieldName, std::string& Value) const;
  int RecordCount() const { return static_cast<int>(Header.NumRecs); }
  int FieldCount() const { return static_cast<int>(Fields.size()); }

  TDbfHeader Header;
  std::vector<TDbfField> Fields;

 private:
  bool FileIsOpen = false;
  bool fBOF = true, fEOF = true;
  std::string fFileName;
  std::ifstream m_file;
  int fRecNo = 0;
  std::string rec;
  void reset_header();
  // The field's bytes of the current record without the blanks that pad it.
  std::string field_bytes(int FieldIndex) const;
};
