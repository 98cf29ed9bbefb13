/*
 * Holds the catalogue of template fields in a client dataset and guards each row as the user edits
 * it. Open must come first: it finds Location in the dictionary, caches that table's field names,
 * hooks the dataset events and loads the file. From then on the edit and post events lead to
 * BeforeEdit, BeforePost and AfterPost, which refuse names Location already uses, fill in blanks
 * and hand out ids. CurIndustry and OptFieldsIndex carry the industry and the highest id from one
 * row to the next. Catalogue and the Locate methods share the dataset's single cursor, so calling
 * them moves the current row.
 */
#include "borehole_manager/opt_field_templates.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "borehole_manager/opt_loc_fields.h"
#include "core/file_utilities.h"
#include "core/format_text.h"
#include "core/program_environment.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "database/dict_data.h"
#include "core/db/sql_tokens.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kCatalogueName = "OptFields.xml";

// A null field and one holding just blanks both come back as an empty string, so callers need one
// emptiness test.
std::string Trimmed(const TField& field) { return field.IsNull() ? std::string() : Trim_Text(field.AsString()); }

// The casts to unsigned char are needed because std::tolower is undefined for negative values,
// which a plain char gives for non-ASCII bytes.
bool Less_Ignoring_Case(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
  });
}

// The silent abort after a refusal has been shown: the dataset keeps its
// state and the user corrects the row.
[[noreturn]] void Refuse(const std::string& message) {
  // The message has to come before the throw, since the abort exception carries no text of its
  // own.
  Zardoz_Error(message);
  throw EZardozAbort();
}

}  // namespace

// Defines the columns and the sort order without reading anything; the file name is set and the
// data loaded in Open. The index on Industry keeps rows of one industry adjacent, which the
// grouping in Catalogue depends on.
TOptFieldTemplates::TOptFieldTemplates(TdmDict& dict) : fDict(dict) {
  using F = TFieldType;
  cdOptfield.AddField("OptFieldId", F::ftInteger);
  cdOptfield.AddField("FieldName", F::ftWideString, 50);
  cdOptfield.AddField("ShortDesc", F::ftWideString, 100);
  cdOptfield.AddField("LongDesc", F::ftWideString, 255);
  cdOptfield.AddField("Industry", F::ftWideString, 100);
  cdOptfield.AddField("ColTypeId", F::ftInteger);
  cdOptfield.AddField("Size", F::ftInteger);
  cdOptfield.SetIndexFieldNames("Industry;ShortDesc");
}

// Closing can fail while writing the file, and an exception leaving a destructor would end the
// program, so the failure is logged instead.
TOptFieldTemplates::~TOptFieldTemplates() {
  try {
    Close();
  } catch (const std::exception& e) {
    Zardoz_Log_Line(std::string("The optional-field templates were not saved: ") + e.what());
  }
}

// Returns the path even when neither the user's copy nor the shipped one exists; Open then reports
// the missing file. An existing copy is never overwritten, so the user's changes survive.
std::string TOptFieldTemplates::Default_File_Name() {
  if (!DNA) throw EOvError("The program environment must be made before the optional-field templates are read");
  const fs::path file = fs::path(DNA->Orvane_PrgData_Folder) / kCatalogueName;
  // The error_code overloads keep a failed check or folder creation from throwing; a failed check
  // counts as the file not being there.
  std::error_code error;
  if (!fs::exists(file, error)) {
    const fs::path shipped = fs::path(DNA->Orvane_Tables_Folder) / kCatalogueName;
    if (fs::exists(shipped, error)) {
      fs::create_directories(file.parent_path(), error);
      Copy_File_Checked(shipped.string(), file.string());
    }
  }
  return file.string();
}

// Reads whatever table cdTable stands on, so Open locates Location before calling this. The list
// is rebuilt from empty, and a second Open leaves no duplicates.
void TOptFieldTemplates::Load_Location_Fields() {
  CurLocFields.clear();
  fDict.RefreshTable(fDict.cdField);
  for (fDict.cdField.First(); !fDict.cdField.Eof(); fDict.cdField.Next())
    CurLocFields.push_back(fDict.cdField.FieldByName("FieldName").AsString());
  std::sort(CurLocFields.begin(), CurLocFields.end(), Less_Ignoring_Case);
}

// The two early returns leave the dataset closed, and Catalogue and the Locate methods then give
// empty or false results.
bool TOptFieldTemplates::Open(const std::string& file_name) {
  if (!fDict.cdTable.Active()) fDict.cdTable.Open();
  if (!fDict.cdTable.Locate("TableName", {TDbValue::Text("Location")}, {true, false})) {
    Zardoz_Error("The Location table is missing.");
    return false;
  }
  Load_Location_Fields();
  cdOptfield.FileName = file_name;
  std::error_code error;
  if (!fs::exists(file_name, error)) {
    Zardoz_Error("The template file \"OptFields\" was not found.");
    return false;
  }
  // The handlers are set before the dataset opens so that they are in place for the first row. The
  // browse-state test keeps a row still being inserted or edited from changing the remembered
  // industry.
  cdOptfield.AfterScroll = [this](TClientDataSet& ds) {
    if (ds.State() == TDataSetState::dsBrowse && !ds.IsEmpty()) CurIndustry = ds.FieldByName("Industry").AsString();
  };
  cdOptfield.OnNewRecord = [this](TClientDataSet& ds) { ds.FieldByName("Industry").SetAsString(CurIndustry); };
  // BeforeEdit and BeforePost stop the operation by throwing from inside these events.
  cdOptfield.BeforeEdit = [this](TClientDataSet&) { BeforeEdit(); };
  cdOptfield.BeforePost = [this](TClientDataSet&) { BeforePost(); };
  cdOptfield.AfterPost = [this](TClientDataSet&) { AfterPost(); };
  cdOptfield.Open();
  // Finds the highest id in the file so that new rows get unused numbers: ids 3, 7 and 5 leave 7,
  // and the next new row becomes 8.
  for (cdOptfield.First(); !cdOptfield.Eof(); cdOptfield.Next())
    OptFieldsIndex = std::max(OptFieldsIndex, cdOptfield.FieldByName("OptFieldId").AsInteger());
  cdOptfield.First();
  return true;
}

// An unposted edit is dropped, not saved. Calling this again does nothing, so an explicit Close
// followed by the destructor is fine.
void TOptFieldTemplates::Close() {
  if (!cdOptfield.Active()) return;
  if (cdOptfield.State() != TDataSetState::dsBrowse) cdOptfield.Cancel();
  cdOptfield.Close();
}

// Scans the whole list instead of searching by its sort order, because equality here is decided by
// Sql_Same_Name and not by the comparison used for sorting.
bool TOptFieldTemplates::Is_Location_Field(const std::string& field_name) const {
  return std::any_of(CurLocFields.begin(), CurLocFields.end(),
                     [&](const std::string& name) { return Sql_Same_Name(name, field_name); });
}

// Starts a new branch when the industry differs from the last branch's, so rows ordered Mining,
// mining, Water give two branches, the first named by its first row. The cursor ends on the first
// row, not where the caller left it.
std::vector<TTemplateIndustry> TOptFieldTemplates::Catalogue() {
  std::vector<TTemplateIndustry> tree;
  if (!cdOptfield.Active()) return tree;
  for (cdOptfield.First(); !cdOptfield.Eof(); cdOptfield.Next()) {
    const std::string industry = cdOptfield.FieldByName("Industry").AsString();
    if (tree.empty() || !Sql_Same_Name(tree.back().Industry, industry)) tree.push_back({industry, {}});
    TTemplateField field;
    field.OptFieldId = cdOptfield.FieldByName("OptFieldId").AsInteger();
    field.ShortDesc = cdOptfield.FieldByName("ShortDesc").AsString();
    field.FieldName = cdOptfield.FieldByName("FieldName").AsString();
    field.Present = Is_Location_Field(field.FieldName);
    OptFieldsIndex = std::max(OptFieldsIndex, field.OptFieldId);
    tree.back().Fields.push_back(field);
  }
  cdOptfield.First();
  return tree;
}

// Catalogue compares neighbours alone, so an industry could appear in two separate branches; the
// search through the names already collected removes such repeats.
std::vector<std::string> TOptFieldTemplates::Industries() {
  std::vector<std::string> names;
  for (const TTemplateIndustry& industry : Catalogue())
    if (std::none_of(names.begin(), names.end(),
                     [&](const std::string& name) { return Sql_Same_Name(name, industry.Industry); }))
      names.push_back(industry.Industry);
  return names;
}

bool TOptFieldTemplates::Locate_Id(std::int64_t id) {
  return cdOptfield.Active() && cdOptfield.Locate("OptFieldId", {TDbValue::Integer(id)});
}

bool TOptFieldTemplates::Locate_Caption(const std::string& caption) {
  return cdOptfield.Active() && cdOptfield.Locate("ShortDesc", {TDbValue::Text(caption)}, {true, false});
}

// Tests the name as stored, before the user changes anything. A field already in Location is
// refused here, so its template can't drift away from the real column.
void TOptFieldTemplates::BeforeEdit() {
  const std::string name = cdOptfield.FieldByName("FieldName").AsString();
  if (Is_Location_Field(name))
    Refuse(Format_Text("The Field \"%s\" is already in use and cannot be edited here.",
                       cdOptfield.FieldByName("ShortDesc").AsString()));
}

// An unknown type id looks up as null and counts as not fixed, which makes BeforePost insist on a
// size.
bool TOptFieldTemplates::Type_Is_Fixed(std::int64_t col_type_id) {
  const TDbValue fixed = fDict.cdFieldType.Lookup("FieldTypeId", {TDbValue::Integer(col_type_id)}, "IsFixedLength");
  return !fixed.IsNull() && fixed.AsBoolean();
}

// Checks the name first, then fills blanks, so a refused row has not been altered by the defaults.
// The insert state is saved here because it is gone by the time AfterPost reports it.
void TOptFieldTemplates::BeforePost() {
  wasInserted = cdOptfield.State() == TDataSetState::dsInsert;
  TField& field_name = cdOptfield.FieldByName("FieldName");
  const std::string name = Trimmed(field_name);
  if (Is_Location_Field(name)) Refuse(Format_Text("The Fieldname \"%s\" is already in use.", name));
  if (name.empty()) Refuse("The Fieldname cannot be blank.");
  // The name becomes a column of the project database: only a plain
  // identifier may reach the table's definition.
  if (!Is_Field_Identifier(name)) Refuse(Format_Text("The Fieldname \"%s\" is not a valid field name.", name));
  if (name != field_name.AsString()) field_name.SetAsString(name);
  TField& short_desc = cdOptfield.FieldByName("ShortDesc");
  // The order of these defaults matters, as each feeds the next: with FieldName "Aquifer" and both
  // descriptions blank, ShortDesc becomes "Aquifer" and LongDesc then copies it.
  if (Trimmed(short_desc).empty()) short_desc.SetAsString(name);
  TField& long_desc = cdOptfield.FieldByName("LongDesc");
  if (Trimmed(long_desc).empty()) long_desc.SetAsString(short_desc.AsString());
  TField& size = cdOptfield.FieldByName("Size");
  // Types without a fixed length need a positive size, so null, 0 and negative values become 50. A
  // fixed-length type keeps whatever size it has.
  if (!Type_Is_Fixed(cdOptfield.FieldByName("ColTypeId").AsInteger()) && (size.IsNull() || size.AsInteger() <= 0))
    size.SetAsInteger(50);
  TField& industry = cdOptfield.FieldByName("Industry");
  if (Trimmed(industry).empty()) industry.SetAsString(CurIndustry);
  TField& id = cdOptfield.FieldByName("OptFieldId");
  // An id already set is kept. The increment comes first, so with 12 as the highest id the new row
  // gets 13.
  if (wasInserted && id.IsNull()) id.SetAsInteger(++OptFieldsIndex);
}

// A posted row may bring an id of its own, say 40 when the counter is at 13; raising the counter
// keeps the next new row from reusing it. OnStored comes last, when the shared state is up to
// date.
void TOptFieldTemplates::AfterPost() {
  CurIndustry = cdOptfield.FieldByName("Industry").AsString();
  const std::int64_t id = cdOptfield.FieldByName("OptFieldId").AsInteger();
  OptFieldsIndex = std::max(OptFieldsIndex, id);
  if (OnStored) OnStored(id, wasInserted);
}

// The separator goes before each caption but the first, so "Aquifer" and "Yield" end as "Aquifer,
// Yield". An empty list leaves just the heading.
std::string TOptFieldTemplates::Add_Summary(const std::vector<std::string>& captions) {
  std::string summary = "Appending New Fields: \n  ";
  for (size_t i = 0; i < captions.size(); ++i) summary += (i ? ", " : "") + captions[i];
  return summary;
}

// The plural ending depends on the count: one caption reads "1 new field", three read "3 new
// fields".
std::string TOptFieldTemplates::Add_Question(const std::vector<std::string>& captions) {
  return Add_Summary(captions) + "\n\n" +
         Format_Text("You are about to add %d new field%s to the Location Table.", static_cast<int>(captions.size()),
                     captions.size() > 1 ? "s" : "") +
         "\nAre you sure?";
}
