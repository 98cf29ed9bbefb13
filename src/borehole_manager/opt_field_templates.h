#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "database/client_dataset.h"

class TdmDict;

// One field of the template catalogue as the tree shows it.
struct TTemplateField {
  std::int64_t OptFieldId = 0;
  std::string ShortDesc;
  std::string FieldName;
  // The Location table already has a field of that name: it cannot be
  // chosen or edited.
  bool Present = false;
};

struct TTemplateIndustry {
  std::string Industry;
  std::vector<TTemplateField> Fields;
};

// The catalogue of ready-made Location fields, grouped by industry, kept
// in "OptFields.xml" in the program-data folder as an XML data packet. It
// is held open while the template dialog and the optional fields editor
// work with it; closing writes the whole catalogue back when any row was
// inserted or changed (through a temporary file, so a failed write leaves
// the old catalogue).
class TOptFieldTemplates {
 public:
  explicit TOptFieldTemplates(TdmDict& dict);
  ~TOptFieldTemplates();
  TOptFieldTemplates(const TOptFieldTemplates&) = delete;
  TOptFieldTemplates& operator=(const TOptFieldTemplates&) = delete;

  // OptFieldId, FieldName, ShortDesc, LongDesc, Industry, ColTypeId, Size;
  // ordered by Industry, then ShortDesc.
  TClientDataSet cdOptfield{"cdOptfield"};

  // Every field name of the dictionary's Location table, sorted ignoring case.
  std::vector<std::string> CurLocFields;
  // The largest OptFieldId seen; a new row takes the next number.
  std::int64_t OptFieldsIndex = 0;
  // The industry of the current row; a new row starts in it.
  std::string CurIndustry;
  bool wasInserted = false;

  // The catalogue of the program: the program-data folder's copy, seeded
  // from the one shipped with the program's tables when it is missing (the
  // program has no installer that would put it there).
  static std::string Default_File_Name();

  // Reads the Location fields and opens the catalogue file. Shows "The
  // Location table is missing." or "The template file "OptFields" was not
  // found." and gives false when either is missing.
  bool Open(const std::string& file_name);
  void Close();
  bool Is_Location_Field(const std::string& field_name) const;

  // The catalogue as a tree: a new industry whenever a row's industry
  // differs from the previous one's (ignoring case), in dataset order.
  // Raises OptFieldsIndex to the largest id seen.
  std::vector<TTemplateIndustry> Catalogue();
  // Distinct industries in catalogue order.
  std::vector<std::string> Industries();

  // Moves to the row with that id; false when there is none.
  bool Locate_Id(std::int64_t id);
  // Moves to the first row whose ShortDesc equals the text ignoring case.
  bool Locate_Caption(const std::string& caption);

  // Called after a row is stored, with its id and whether it was new.
  std::function<void(std::int64_t id, bool inserted)> OnStored;

  // The text of the Add question for the chosen captions: the summary, an
  // empty line, the count and "Are you sure?". Summary alone with the
  // question left off.
  static std::string Add_Summary(const std::vector<std::string>& captions);
  static std::string Add_Question(const std::vector<std::string>& captions);

 private:
  TdmDict& fDict;
  void Load_Location_Fields();
  void BeforeEdit();
  void BeforePost();
  void AfterPost();
  bool Type_Is_Fixed(std::int64_t col_type_id);
};
