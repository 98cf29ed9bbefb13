/*
 * Turns a vendor's text file into wells with their records, handed out one well at a time by
 * Next_Well. The base class loads all lines at construction, and the readers share its cursor
 * fNext, the index of the next unread line. Bad values and broken structure are gathered in
 * Refusals while reading goes on as far as the layout can still be followed. Make_Vendor_Reader
 * picks the reader by load type; the caller then calls Next_Well until it returns false and Finish
 * after that, since Finish judges what is left over or short.
 */
#include "import_export/vendor/vendor_readers.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "core/date_time.h"
#include "core/format_settings.h"
#include "core/format_text.h"
#include "core/text_conversions.h"
#include "core/text_file_reader.h"
#include "core/text_utilities.h"
#include "import_export/vendor/gds.h"
#include "import_export/vendor/ihs_297.h"
#include "import_export/vendor/kgs.h"
#include "import_export/vendor/vendor_import_ctrl.h"
#include "import_export/vendor/wcs.h"
#include "import_export/readers/record_checks.h"
#include "platform/text_lines.h"

// --- What every reader shares --------------------------------------------------------------

TVendorReader::TVendorReader(TVendorReadSetup setup) : Refusals(setup.File), fSetup(std::move(setup)) {
  // The check runs before the reading, and a file it refuses leaves the constructor as an
  // exception, so no reader exists for such a file.
  Check_Import_File(fSetup.File);
  fLines = Read_Text_File_Lines(fSetup.File);
}

// The share of the lines consumed, from 0 to 1: with fNext at 50 of 200 lines it is 0.25. An empty
// file counts as done, which also avoids a division by zero.
double TVendorReader::Done() const {
  return fLines.empty() ? 1.0 : static_cast<double>(std::min(fNext, fLines.size())) / static_cast<double>(fLines.size());
}

// The index must be below the number of lines; callers test that first.
bool TVendorReader::Blank(std::size_t index) const { return Trim_View(fLines[index]).empty(); }

void TVendorReader::Map(TCustomIhsRecord& record) const {
  if (fSetup.Map) fSetup.Map(record);
}

// Failures of post-processing are kept in the record's Problem, so that one bad record costs its
// own row and not the reading of the file.
void TVendorReader::Post_Process(TCustomIhsRecord& record, long long line) {
  // A line number the record has already is kept; the given one fills in where there is none.
  if (record.Line == 0) record.Line = line;
  // A record whose values are refused already is not post-processed: its
  // row is refused for them, and post-processing would only refuse it
  // again for their want.
  if (!record.Problem.empty()) return;
  try {
    record.PostProcessData();
  } catch (const EIhsError& error) {
    record.Problem = error.what();
  }
}

// Refuses what is left of the line after the record took its values. For comma files the message
// counts fields: with 12 values read and "a,b,c" left, the two commas mean 3 more, so the row has
// 15 fields where the record has 12.
void TVendorReader::Check_No_More_Values(const TIhsTokenizer& tokenizer, const std::string& record) {
  if (tokenizer.Rest_Blank()) return;
  std::string count;
  // Separate fields can be counted only with commas; for fixed columns the message just says that
  // the line holds more.
  if (const auto* comma = dynamic_cast<const TIhsCommaTokenizer*>(&tokenizer)) {
    const std::string_view rest = tokenizer.Rest();
    const auto more = 1 + std::count(rest.begin(), rest.end(), ',');
    count = ": the row has " + std::to_string(comma->Values_Read() + more) + " fields where the " + record + " has " +
            std::to_string(comma->Values_Read());
  } else {
    count = ": the line holds more values than the " + record + " has";
  }
  Refusals.Add(tokenizer.Line_Number(), tokenizer.Column(), record, std::string(Trim_View(tokenizer.Rest())),
               "is more than the record's fields" + count);
}

// The value `fields` is the record's full count and must not be below Missing(), as the unsigned
// subtraction would wrap. With 20 fields and 3 missing the message says that the line ends after
// 17 of the 20.
void TVendorReader::Check_No_Missing_Values(const TIhsCommaTokenizer& tokenizer, std::size_t fields,
                                            const std::string& record) {
  if (tokenizer.Missing() == 0) return;
  Refusals.Add(tokenizer.Line_Number(), tokenizer.Column(), record, {},
               "is missing: the line ends after " + std::to_string(fields - static_cast<std::size_t>(tokenizer.Missing())) +
                   " of the " + std::to_string(fields) + " values of the " + record);
}

// The leading :: reaches the free function of the same name, which this member hides.
void TVendorReader::Check_Last_Line_End() {
  ::Check_Last_Line_End(Refusals, fSetup.File, fLines.size());
}

namespace {

// Columns count from 1 and both ends are included: 41 to 52 takes 12 characters from index 40. A
// line that ends before `from` gives an empty text, one that ends before `to` gives what it has.
// `from` must be at least 1.
std::string cols(const std::string& line, std::size_t from, std::size_t to) {
  if (line.size() < from) return {};
  return line.substr(from - 1, to - from + 1);
}

// --- IHS 297 -------------------------------------------------------------------------------

// A header line, then per well a start label, its records and an end label
// with the same well identifier; the header counts the wells.
class TIhsWellReader : public TVendorReader {
 public:
  // The header is read here, so by the first Next_Well either the tokenizer exists or fReadable is
  // false.
  explicit TIhsWellReader(TVendorReadSetup setup) : TVendorReader(std::move(setup)) { Read_Header(); }

  // Reads from a start label to its end label. A break in that structure clears fReadable, after
  // which no further well is given, because the place where the next one begins is no longer
  // known.
  bool Next_Well(TVendorWell& well) override {
    if (!fReadable) return false;
    Skip_Blank();
    // With a count of 2, the first non-blank line after the second well is refused. Clearing
    // fReadable keeps this to one refusal, however many lines follow.
    if (fWells >= fCount) {
      if (fNext < fLines.size())
        Refusals.Add(Line_Number(fNext), 1, {}, {},
                     "begins more than the " + std::to_string(fCount) + " wells the header line announces");
      fReadable = false;
      return false;
    }
    // Here fReadable stays true, which is how Finish recognises a file that ended before its
    // announced count.
    if (fNext >= fLines.size()) return false;
    const std::size_t start_index = fNext++;
    std::unique_ptr<TCustomIhsRecord> start = Read_Record(start_index);
    // Read_Record may have returned nullptr; the cast of a null pointer is null too, so an unknown
    // code is refused here like a wrong record.
    if (!dynamic_cast<TIhsStartRecord*>(start.get())) {
      Refusals.Add(Line_Number(start_index), 1, {}, std::string(Trim_View(fLines[start_index])).substr(0, 40),
                   "is not the START LABEL that begins a well");
      fReadable = false;
      return false;
    }
    well = TVendorWell();
    well.Line = Line_Number(start_index);
    well.Name = start->Field(0).AsString();
    for (;;) {
      Skip_Blank();
      if (fNext >= fLines.size()) {
        Refusals.Add(well.Line, 0, {}, {},
                     "begins the well " + well.Name + ", which the file cuts short: its END LABEL is missing");
        fReadable = false;
        return false;
      }
      const std::size_t index = fNext++;
      std::unique_ptr<TCustomIhsRecord> record = Read_Record(index);
      // A line without a record is passed over; if it began with a blank, Read_Record has refused
      // it already.
      if (!record) continue;
      if (dynamic_cast<TIhsEndRecord*>(record.get())) {
        const std::string closing = record->Field(0).AsString();
        // A differing identifier is refused, but the reading continues, since the end of the well
        // is still known. The start and end labels themselves do not go into the well's records.
        if (closing != well.Name)
          Refusals.Add(Line_Number(index), record->Field(0).Column, "UWI", closing,
                       "closes the well " + well.Name + " begun on line " + std::to_string(well.Line));
        break;
      }
      if (dynamic_cast<TIhsStartRecord*>(record.get())) {
        Refusals.Add(Line_Number(index), 1, {}, {},
                     "begins a well inside the well " + well.Name + ": the END LABEL of line " +
                         std::to_string(well.Line) + "'s well is missing");
        fReadable = false;
        return false;
      }
      // Mapping follows post-processing here, and a record with a Problem is still mapped and
      // kept, so that its row can be reported.
      Post_Process(*record, Line_Number(index));
      Map(*record);
      well.Records.push_back(std::move(record));
    }
    // Reached only through an end label, so a well that was cut short is not counted.
    ++fWells;
    return true;
  }

  std::vector<std::string> Description() const override {
    // The tokenizer is made only once the header has passed its checks, so a refused header gives
    // no description.
    if (fLines.empty() || !fTokenizer) return {};
    const std::string& header = fLines.front();
    int year = 0, month = 0, day = 0;
    double date = 0;
    // Year, month and day stand in columns 64-67, 69-70 and 72-73. If one of them does not read,
    // or they form no date, the text shows "?" and the file is not refused for it.
    const bool dated = Try_Val_Integer(Trim_Text(cols(header, 64, 67)), year) &&
                       Try_Val_Integer(Trim_Text(cols(header, 69, 70)), month) &&
                       Try_Val_Integer(Trim_Text(cols(header, 72, 73)), day) && Try_Encode_Date(year, month, day, date);
    const bool comma = dynamic_cast<const TIhsCommaTokenizer*>(fTokenizer.get()) != nullptr;
    return {"",
            " Record Key : " + Trim_Text(cols(header, 1, 20)),
            " Data Type  : " + Trim_Text(cols(header, 21, 40)),
            " Format     : 297 " + std::string(comma ? "Comma Delimited" : "Fixed Field"),
            " Version    : " + Format_Text("%f", 1.1) + " ",
            " " + std::to_string(fCount) + " Entit" + (fCount == 1 ? "y" : "ies") + ", Written on " +
                (dated ? Date_To_Short_Text(date, Process_Format_Settings()) : std::string("?")),
            ""};
  }

  // Compares the wells read with the header's count; this takes the place of the line-end check
  // the other readers make. It stays silent when fReadable is false, because the refusal that
  // stopped the reading already tells the cause.
  void Finish() override {
    if (fReadable && fWells < fCount)
      Refusals.Add(0, 0, {}, {},
                   "the header line announces " + std::to_string(fCount) + " wells, but the file ends after " +
                       std::to_string(fWells) + ": it was cut short");
  }

 private:
  std::unique_ptr<TIhsTokenizer> fTokenizer;
  int fCount = 0, fWells = 0;
  // False once the header is refused or the structure breaks; it never becomes true again.
  bool fReadable = true;

  void Skip_Blank() {
    while (fNext < fLines.size() && Blank(fNext)) ++fNext;
  }

  // Checks version, format, file type and count in turn and stops at the first that fails. The
  // column in the refusal is where that field begins in the header line.
  void Read_Header() {
    const auto refuse = [this](int column, const std::string& value, const std::string& reason) {
      Refusals.Add(1, column, "header", value, reason);
      fReadable = false;
    };
    if (fLines.empty()) return refuse(0, {}, "is missing: the file is empty");
    const std::string& header = fLines.front();
    // Steps past the header, so that the first well is looked for on the second line.
    fNext = 1;
    const std::string format = Trim_Text(cols(header, 41, 52));
    const std::string version = Trim_Text(cols(header, 53, 56));
    const std::string file_type = Trim_Text(cols(header, 57, 63));
    double number = 0;
    // The version is compared as a number with a small tolerance, so "1.1" and "1.10" both pass,
    // while "1.2" is refused.
    if (!Read_File_Number(version, number) || std::fabs(number - 1.1) > 1E-7)
      return refuse(53, version, "is no file version this import reads (1.1)");
    if (format != "297") return refuse(41, format, "is no file format this import reads (297)");
    const bool comma = Texts_Equal(file_type, "Comma", false);
    if (!comma && !Texts_Equal(file_type, "Fixed", false))
      return refuse(57, file_type, "is no file type of the format (Comma or Fixed)");
    const std::string count = Trim_Text(cols(header, 74, 79));
    // A count of 0 is accepted; any non-blank line after the header is then one well too many.
    if (!Try_Val_Integer(count, fCount) || fCount < 0) return refuse(74, count, "is not a count of wells");
    if (comma)
      fTokenizer = std::make_unique<TIhsCommaTokenizer>();
    else
      fTokenizer = std::make_unique<TIhsFixedTokenizer>();
    // The tokenizer keeps a pointer to this reader's list, so the reader must stay where it is in
    // memory while the tokenizer is in use.
    fTokenizer->Refusals = &Refusals;
    fTokenizer->Values_To_Records = true;
  }

  // The record of a line, its values read; nullptr for a code the import
  // does not read (the format has more record kinds than the project takes).
  std::unique_ptr<TCustomIhsRecord> Read_Record(std::size_t index) {
    std::string code;
    try {
      // This call also gives the tokenizer its line: ReadValues below goes on with it, without a
      // Set_Line of its own.
      code = fTokenizer->GetRecordType(fLines[index], Line_Number(index));
    } catch (const EIhsError&) {
      Refusals.Add(Line_Number(index), 1, {}, {}, "is no record: it begins with a blank");
      return nullptr;
    }
    std::unique_ptr<TCustomIhsRecord> record = TIhsMakeRecord::MakeRecord(code);
    if (!record) return nullptr;
    fTokenizer->ReadValues(*record);
    if (dynamic_cast<TIhsCommaTokenizer*>(fTokenizer.get())) Check_No_More_Values(*fTokenizer, record->RecordName);
    return record;
  }
};

// --- GDSII ---------------------------------------------------------------------------------

// Refusals of a value read from lines joined into one text (the header's
// four lines, the tops group's lines) moved back to the line and column in
// the file: every line gives `width` characters from its fifth column on.
void Move_Joined_Refusals(const TRefusalList& joined, long long first_line, long long width, TRefusalList& file) {
  for (TReadRefusal refusal : joined.Items()) {
    const long long at = std::max<long long>(refusal.Column - 1, 0);
    refusal.Line = first_line + at / width;
    refusal.Column = 5 + at % width;
    file.Add(std::move(refusal));
  }
}

// Lines are known by a key in their first four characters: HDR1, HDR2, HDR3 and LOC1 make a well,
// DEL1 to DEL3 a deleted group, and TOP lines the formation tops. Their data begins in the fifth
// column.
class TGdsWellReader : public TVendorReader {
 public:
  using TVendorReader::TVendorReader;

  void Finish() override { Check_Last_Line_End(); }

  bool Next_Well(TVendorWell& well) override {
    while (fNext < fLines.size()) {
      const std::string key = Key(fNext);
      if (key == "DEL1") {
        const std::size_t at = fNext;
        // A deleted group must be complete, but its data is not collected, and it does not raise
        // fGroups, so it takes no place in the numbering of the wells.
        if (!Follow(at, {"DEL2", "DEL3"}, nullptr)) return false;
        fNext = at + 3;
        continue;
      }
      if (key != "HDR1") {
        ++fNext;
        continue;
      }
      return Read_Well(well);
    }
    return false;
  }

 private:
  // Wells read so far, which is also the Sequence Number expected of the next header: the first
  // one must carry 0.
  int fGroups = 0;

  std::string Key(std::size_t index) const {
    if (Blank(index)) return {};
    return Upper_Case(Trim_Text(fLines[index].substr(0, std::min<std::size_t>(4, fLines[index].size()))));
  }
  // Padding or cutting to a fixed length keeps the joined text aligned. Without it, one line that
  // lost its trailing blanks would shift the fields of all lines joined after it.
  std::string Data(std::size_t index, std::size_t length) const {
    return Pad_Or_Cut(fLines[index].size() > 4 ? fLines[index].substr(4) : std::string(), length);
  }

  // The lines that must follow line `at` directly; false, with the refusal,
  // when the group breaks off (the reader cannot tell where the next one begins).
  bool Follow(std::size_t at, const std::vector<const char*>& keys, std::string* data) {
    // For a group at index 10 with two keys, the lines at 11 and 12 must carry them in that order.
    // Blank lines between them are not skipped.
    for (std::size_t k = 0; k < keys.size(); ++k) {
      const std::size_t next = at + 1 + k;
      const std::string found = next < fLines.size() ? Key(next) : std::string();
      if (found == keys[k]) {
        if (data) *data += Data(next, 76);
        continue;
      }
      if (next >= fLines.size())
        Refusals.Add(Line_Number(at), 1, {}, {},
                     "begins a group that the file cuts short: its " + std::string(keys[k]) + " line is missing");
      else
        Refusals.Add(Line_Number(next), 1, {}, found,
                     "stands where the group of line " + std::to_string(Line_Number(at)) + " needs its " +
                         keys[k] + " line");
      // Moving the cursor to the end makes the next Next_Well return false, so the reading stops
      // with this refusal.
      fNext = fLines.size();
      return false;
    }
    return true;
  }

  // Joins the data of four lines, 76 characters each, into one text of 304 and reads the header
  // record from it; then it looks for the tops.
  bool Read_Well(TVendorWell& well) {
    const std::size_t header_index = fNext;
    std::string data = Data(header_index, 76);
    if (!Follow(header_index, {"HDR2", "HDR3", "LOC1"}, &data)) return false;
    fNext = header_index + 4;
    well = TVendorWell();
    well.Line = Line_Number(header_index);
    auto header = std::make_unique<TGdsHeaderRecord>();
    {
      // A separate list takes these refusals because their columns count along the joined text.
      // They must be translated before they go among the file's own.
      TRefusalList joined(Refusals.File());
      TGdsFixedTokenizer tokenizer;
      tokenizer.Refusals = &joined;
      tokenizer.Set_Line(data, well.Line);
      tokenizer.ReadValues(*header);
      // The lines are read as one: a value their fields cannot take is
      // refused at its own line and column (below), and the cells are named
      // by their place in the record.
      for (auto& cell : header->Cells) cell.Column = 0;
      Move_Joined_Refusals(joined, well.Line, 76, Refusals);
    }
    Post_Process(*header, well.Line);
    Map(*header);
    const auto* sequence = dynamic_cast<const TIhsNumField*>(header->FieldByName("Sequence Number"));
    // A wrong number is refused, yet the well is still read, so that problems further on are
    // reported in the same run.
    if (!sequence || sequence->Missing() || static_cast<long long>(sequence->Value()) != fGroups)
      Refusals.Add(well.Line, 5, "Sequence Number", sequence ? sequence->Raw : std::string(),
                   "is not the group's place in the file (" + std::to_string(fGroups) +
                       "): a record was lost from the GDS media");
    well.Name = header->FieldByName("Well Name")->AsString();
    // The pointer is empty after this move; the sequence number and the name have to be taken
    // before it.
    well.Records.push_back(std::move(header));
    Read_Tops(well);
    ++fGroups;
    return true;
  }

  // The tops group of the header: searched up to the next header or deleted
  // group, so that a header without tops takes none of the next well's.
  void Read_Tops(TVendorWell& well) {
    while (fNext < fLines.size()) {
      const std::string key = Key(fNext);
      if (key == "HDR1" || key == "DEL1") return;
      // A prefix test: rfind from position 0 can match only at the start of the key.
      if (key.rfind("TOP", 0) != 0) {
        ++fNext;
        continue;
      }
      const long long first_line = Line_Number(fNext);
      std::string tops = Data(fNext++, 75);
      // Further lines join only while their numbers run on, TOP2, TOP3 and so forth; a gap or
      // another key ends the group.
      for (int n = 2; fNext < fLines.size() && Key(fNext) == "TOP" + std::to_string(n); ++n) tops += Data(fNext++, 75);
      TRefusalList joined(Refusals.File());
      TGdsFixedTokenizer tokenizer;
      tokenizer.Refusals = &joined;
      tokenizer.Set_Line(tops, first_line);
      // One text holds several formations side by side. Each ReadValues takes the next one, until
      // only blanks remain.
      while (!tokenizer.Rest_Blank()) {
        auto top = std::make_unique<TGdsFormationTopRecord>();
        tokenizer.ReadValues(*top);
        for (auto& cell : top->Cells) cell.Column = 0;
        well.Records.push_back(std::move(top));
      }
      Move_Joined_Refusals(joined, first_line, 75, Refusals);
      // One tops group is taken for a header; whatever follows is passed over by Next_Well up to
      // the next header or deleted group.
      return;
    }
  }
};

// --- GDS flat files ------------------------------------------------------------------------

// One well a line: the header's values, then formation code and depth pairs.
class TGdsCsvWellReader : public TVendorReader {
 public:
  TGdsCsvWellReader(TVendorReadSetup setup, bool texas) : TVendorReader(std::move(setup)), fTexas(texas) {
    fTokenizer.Refusals = &Refusals;
    fTokenizer.Values_To_Records = true;
  }

  bool Next_Well(TVendorWell& well) override {
    while (fNext < fLines.size() && Blank(fNext)) ++fNext;
    if (fNext >= fLines.size()) return false;
    const std::size_t index = fNext++;
    well = TVendorWell();
    well.Line = Line_Number(index);
    std::unique_ptr<TGdsHeaderCsvRecord> header;
    if (fTexas)
      header = std::make_unique<TGdsHeaderCsvTxRecord>();
    else
      header = std::make_unique<TGdsHeaderCsvTrRecord>();
    // The tokenizer keeps its place on this line: the header takes the first values, and the loop
    // over the tops goes on where it stopped.
    fTokenizer.Set_Line(fLines[index], well.Line);
    fTokenizer.ReadValues(*header);
    Check_No_Missing_Values(fTokenizer, header->Fields.size(), "well's header");
    Post_Process(*header, well.Line);
    Map(*header);
    const auto* sequence = dynamic_cast<const TIhsNumField*>(header->FieldByName("Sequence Number"));
    // Wells are numbered from 0 in file order, so a lost line shows as a jump: after wells 0 and
    // 1, a line numbered 3 is refused.
    if (!sequence || sequence->Missing() || static_cast<long long>(sequence->Value()) != fWells)
      Refusals.Add(well.Line, 1, "Sequence Number", sequence ? sequence->Raw : std::string(),
                   "is not the well's place in the file (" + std::to_string(fWells) +
                       "): a record was lost from the GDS media");
    well.Name = header->FieldByName("Well Name and Number")->AsString();
    // Counted before the header is moved into the well, as the messages about the tops still need
    // it.
    const std::size_t header_fields = header->Cells.size();
    well.Records.push_back(std::move(header));
    while (!fTokenizer.Rest_Blank()) {
      auto top = std::make_unique<TGdsFormationTopCsvRecord>();
      fTokenizer.ReadValues(*top);
      const TIhsField& code = top->Field(0);
      const TIhsField& depth = top->Field(1);
      // Two ways to lack a depth, of which at most one is reported: the line ends after the code,
      // or the depth's field is there but blank. Five values after the header make two whole pairs
      // and a code without its depth.
      if (fTokenizer.Missing() > 0)
        Refusals.Add(well.Line, depth.Column, "Formation Depth", {},
                     "is missing: the row has " + std::to_string(fTokenizer.Values_Read()) + " fields where a well's line has " +
                         std::to_string(header_fields) + " and two for each formation top");
      else if (!Trim_Text(code.Raw).empty() && Trim_Text(depth.Raw).empty())
        Refusals.Add(well.Line, depth.Column, "Formation Depth", {},
                     "is missing: the formation " + code.AsString() + " has no depth");
      well.Records.push_back(std::move(top));
    }
    ++fWells;
    return true;
  }

  void Finish() override { Check_Last_Line_End(); }

 private:
  bool fTexas;
  TIhsCommaTokenizer fTokenizer;
  // Wells read so far, compared with each line's Sequence Number before it is raised.
  int fWells = 0;
};

// --- Tobin WCS -----------------------------------------------------------------------------

class TTobinWellReader : public TVendorReader {
 public:
  void Finish() override { Check_Last_Line_End(); }

  explicit TTobinWellReader(TVendorReadSetup setup) : TVendorReader(std::move(setup)) {
    fTokenizer.Refusals = &Refusals;
    fTokenizer.Values_To_Records = true;
  }

  bool Next_Well(TVendorWell& well) override {
    while (fNext < fLines.size()) {
      const std::size_t index = fNext++;
      if (Blank(index)) continue;
      std::unique_ptr<TWcsHeader2Record> record = Make_Wcs_Record(fTokenizer.GetRecordType(fLines[index], Line_Number(index)));
      // Lines whose type makes no record are passed over; a line that does make one is a whole
      // well.
      if (!record) continue;
      well = TVendorWell();
      well.Line = Line_Number(index);
      fTokenizer.ReadValues(*record);
      // The mapping comes first: post-processing of a directional well
      // decides on the survey row, which the mapping must not undo.
      Map(*record);
      // The name is put together before post-processing, because the message of a failure there
      // uses it.
      well.Name = record->FieldByName("Lease Name")->AsString() + " " + record->FieldByName("Well Number")->AsString();
      try {
        record->PostProcessData();
      } catch (const EIhsError& error) {
        // Unlike in Post_Process, the failure goes to the well and not to its record, so the well
        // as a whole is refused.
        well.Problem = "Well " + well.Name + ": " + error.what();
      }
      auto* directional = dynamic_cast<TWcsHeader3Record*>(record.get());
      std::unique_ptr<TCustomIhsRecord> survey;
      // Post-processing may have left a survey row in the directional record. It is taken out to
      // become a record of its own, after the header; when post-processing failed, the well gets
      // none.
      if (directional && well.Problem.empty()) survey = std::move(directional->OrientationRec);
      well.Records.push_back(std::move(record));
      if (survey) well.Records.push_back(std::move(survey));
      return true;
    }
    return false;
  }

 private:
  TWcsFixedTokenizer fTokenizer;
};

// --- Kansas Geological Survey --------------------------------------------------------------

// A well list and a tops list, each with its column names on its first
// line; the tops follow the wells' order and name their well by its KID in
// the first column.
class TKgsWellReader : public TVendorReader {
 public:
  explicit TKgsWellReader(TVendorReadSetup setup) : TVendorReader(std::move(setup)) {
    fTokenizer.Refusals = &Refusals;
    fTokenizer.Values_To_Records = true;
    if (!fLines.empty()) fNames = Kgs_Column_Names(fLines.front());
    fNext = 1;
    // Without a tops list fTop stays empty and fTops has no lines, so the matching in Next_Well
    // and the checks in Finish find nothing to do.
    if (fSetup.TopsFile.empty()) return;
    try {
      Check_Import_File(fSetup.TopsFile);
    } catch (const EFileRefused& refusal) {
      // The well list is refused for its tops list: the wells would come
      // without the tops the user asked for.
      for (TReadRefusal problem : refusal.Refusals()) {
        // Refusals otherwise belongs to the well list, so a problem of the tops list has to name
        // its own file.
        problem.Source = fSetup.TopsFile;
        Refusals.Add(std::move(problem));
      }
      return;
    }
    fTops = Read_Text_File_Lines(fSetup.TopsFile);
    if (!fTops.empty()) fTopNames = Kgs_Column_Names(fTops.front());
    if (!fTops.empty()) {
      for (const std::string& column : Kgs_Missing_Top_Columns(fTopNames))
        Refusals.Add(TReadRefusal{1, 0, column, {},
                                  "is not among the tops list's columns: its tops would be stored without it",
                                  fSetup.TopsFile});
    }
    // Reads the first top ahead, so that Next_Well can compare its key with the first well.
    Next_Top();
  }

  bool Next_Well(TVendorWell& well) override {
    while (fNext < fLines.size() && Blank(fNext)) ++fNext;
    if (fNext >= fLines.size()) return false;
    const std::size_t index = fNext++;
    well = TVendorWell();
    well.Line = Line_Number(index);
    auto header = std::make_unique<TKgsHeaderRecord>();
    // The fields are made from the column names before the values are read; their number then
    // tells whether a line is short or too long.
    header->AddFields(fNames);
    fTokenizer.Set_Line(fLines[index], well.Line);
    fTokenizer.ReadValues(*header);
    Check_No_More_Values(fTokenizer, "well list's columns");
    Check_No_Missing_Values(fTokenizer, header->Fields.size(), "well list's columns");
    // The key is the KID as written: a number read back could round two
    // long identifiers to the same text.
    const std::string key = header->Fields.empty() ? std::string() : Trim_Text(header->Field(0).Raw);
    // A well list may have fewer columns than the name uses; a column that is not there gives an
    // empty text.
    const auto text = [&header](std::size_t k) {
      return k < header->Fields.size() ? header->Field(k).AsString() : std::string();
    };
    well.Name = key + " (" + text(3) + " " + text(4) + ")";
    Post_Process(*header, well.Line);
    Map(*header);
    well.Records.push_back(std::move(header));
    // Both lists are walked once, side by side. With wells 11, 12, 13 and tops 11, 11, 13, the
    // first well takes two tops, the second none, the third one. A top out of order blocks those
    // behind it until its well comes, or until Finish refuses it.
    while (fTop && fTopKey == key) {
      well.Records.push_back(std::move(fTop));
      Next_Top();
    }
    return true;
  }

  void Finish() override {
    Check_Last_Line_End();
    Check_Tops_Line_End();
    // Every top must have found its well: a top left over names a well the
    // list lacks, or the lists are not in the same order.
    while (fTop) {
      // Key and line describe the top now held, so they must be used before Next_Top replaces
      // them. Reading on also brings out bad values in the remaining lines.
      Refusals.Add(TReadRefusal{fTopLine, 1, "KID", fTopKey,
                                "names no well of the well list at its place: the tops must follow the wells' order",
                                fSetup.TopsFile});
      Next_Top();
    }
  }

 private:
  TIhsCommaTokenizer fTokenizer, fTopTokenizer;
  std::vector<std::string> fNames, fTopNames, fTops;
  // Index of the next tops line to read; it starts at 1, past the column names.
  std::size_t fTopIndex = 1;
  std::unique_ptr<TKgsTopRecord> fTop;
  // The identifier of the top in fTop, trimmed but otherwise as written. It keeps its old value
  // when the tops run out, so fTop must be tested along with it.
  std::string fTopKey;
  long long fTopLine = 0;

  // Loads the next non-blank tops line into fTop with its key and line number. At the end of the
  // list fTop stays empty, which ends the loops that take tops.
  void Next_Top() {
    fTop.reset();
    while (fTopIndex < fTops.size() && Trim_View(fTops[fTopIndex]).empty()) ++fTopIndex;
    if (fTopIndex >= fTops.size()) return;
    fTopLine = static_cast<long long>(fTopIndex) + 1;
    auto top = std::make_unique<TKgsTopRecord>();
    top->AddFields(fTopNames);
    // Refusals of the tops list carry its name.
    TRefusalList line_refusals(fSetup.TopsFile);
    // This list lives only as long as the call, so the tokenizer must be given a new one before it
    // reads again.
    fTopTokenizer.Refusals = &line_refusals;
    fTopTokenizer.Values_To_Records = true;
    fTopTokenizer.Set_Line(fTops[fTopIndex++], fTopLine);
    fTopTokenizer.ReadValues(*top);
    // Must run before the refusals are copied below, so that its own additions also carry the tops
    // list's name.
    Check_Top_Values(line_refusals);
    for (TReadRefusal refusal : line_refusals.Items()) {
      refusal.Source = fSetup.TopsFile;
      Refusals.Add(std::move(refusal));
    }
    fTopKey = top->Fields.empty() ? std::string() : Trim_Text(top->Field(0).Raw);
    // The record goes among those of a well read from another file, so it names the file its line
    // number belongs to.
    top->File = fSetup.TopsFile;
    fTop = std::move(top);
  }

  // A tops list cut inside its last line (its header, when it is the only
  // line) would give the wells fewer tops, or none, without a word.
  void Check_Tops_Line_End() {
    if (fTops.empty()) return;
    // The name's bytes are taken as UTF-8 and not in the system's narrow encoding. Binary mode
    // leaves the line ends untranslated, so the step back from the end lands on the true last
    // byte.
    std::ifstream in(std::filesystem::path(reinterpret_cast<const char8_t*>(fSetup.TopsFile.c_str())), std::ios::binary);
    in.seekg(-1, std::ios::end);
    char last = 0;
    if (in.get(last) && (last == '\n' || last == '\r')) return;
    Refusals.Add(TReadRefusal{static_cast<long long>(fTops.size()), 0, {}, {},
                              "is the file's last line, and it has no line end: the file is cut short",
                              fSetup.TopsFile});
  }

  // Adds to the list it is given and not to Refusals, so that Next_Top can mark the source. It
  // relies on fTopTokenizer still standing on the line just read.
  void Check_Top_Values(TRefusalList& line_refusals) const {
    if (fTopTokenizer.Missing() > 0)
      line_refusals.Add(fTopTokenizer.Line_Number(), fTopTokenizer.Column(), "tops list's columns", {},
                        "is missing: the line ends after " + std::to_string(fTopNames.size() - static_cast<std::size_t>(fTopTokenizer.Missing())) +
                            " of the tops list's " + std::to_string(fTopNames.size()) + " columns");
    if (fTopTokenizer.Rest_Blank()) return;
    const std::string_view rest = fTopTokenizer.Rest();
    const auto more = 1 + std::count(rest.begin(), rest.end(), ',');
    line_refusals.Add(fTopTokenizer.Line_Number(), fTopTokenizer.Column(), "tops list's columns",
                      std::string(Trim_View(rest)),
                      "is more than the record's fields: the row has " + std::to_string(fTopTokenizer.Values_Read() + more) +
                          " fields where the tops list has " + std::to_string(fTopNames.size()) + " columns");
  }
};

}  // namespace

// The constructors already load the file, so a refused file throws from here, as does an unknown
// load type.
std::unique_ptr<TVendorReader> Make_Vendor_Reader(int load_type, TVendorReadSetup setup) {
  switch (load_type) {
    case vltIHS: return std::make_unique<TIhsWellReader>(std::move(setup));
    case vltGDS: return std::make_unique<TGdsWellReader>(std::move(setup));
    case vltGDSCsv: return std::make_unique<TGdsCsvWellReader>(std::move(setup), false);
    case vltGDSCsvTexas: return std::make_unique<TGdsCsvWellReader>(std::move(setup), true);
    case vltTobin: return std::make_unique<TTobinWellReader>(std::move(setup));
    case vltKGS: return std::make_unique<TKgsWellReader>(std::move(setup));
    default: throw EIhsError("Unknown importer load request. (" + std::to_string(load_type) + ")");
  }
}
