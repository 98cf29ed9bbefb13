#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/db/db_query.h"

// The datasets through which the table editors show a project table, and
// their persistent fields. The editors do not declare the columns they
// show: the data dictionary makes the query and one persistent field per
// column (caption, visibility, read-only state, default, editing class), so
// that a field added to the dictionary shows in every editor.
//
// The class of a persistent field tells the editors which picker a column
// takes: a colour, symbol, line type, fill pattern or meridian number, or a
// file. The classes add no behaviour of their own.

class TDictDataSet;

enum class TEditFieldKind { fkData, fkLookup };
enum class TBlobType { ftBlob, ftWideMemo };

class TEditField {
 public:
  explicit TEditField(TDictDataSet& dataset) : m_dataset(dataset) {}
  virtual ~TEditField() = default;
  TEditField(const TEditField&) = delete;
  TEditField& operator=(const TEditField&) = delete;

  // "TIntegerField", "TColorField", ... as the editors name the class.
  virtual const char* ClassName() const = 0;
  TDictDataSet& DataSet() const { return m_dataset; }

  std::string Name;  // the component name
  std::string FieldName;
  std::string DisplayLabel;
  bool Visible = true;
  bool ReadOnly = false;
  bool Required = false;
  std::string DefaultExpression;
  int Size = 0;
  int DisplayWidth = 0;  // 0: the editors' default for the class
  // 5 for a List column, to which the editors give a sorted pick list of
  // the values stored in it.
  int Tag = 0;
  TEditFieldKind FieldKind = TEditFieldKind::fkData;
  // A lookup field shows LookupResultField of the LookupDataSet row whose
  // LookupKeyFields equal this dataset's KeyFields.
  TDictDataSet* LookupDataSet = nullptr;
  std::string KeyFields;
  std::string LookupKeyFields;
  std::string LookupResultField;

  // The column of the open dataset; null while it is closed and for a
  // lookup field.
  TDbField* Field() const;
  // The value of the current row: the column's, or the one looked up (the
  // lookup dataset is opened when closed). Null when there is none.
  TDbValue Value() const;

 private:
  TDictDataSet& m_dataset;
};

#define OV_EDIT_FIELD_CLASS(Class, Base)                      \
  class Class : public Base {                                 \
   public:                                                    \
    using Base::Base;                                         \
    const char* ClassName() const override { return #Class; } \
  };

class TIntegerField : public TEditField {
 public:
  using TEditField::TEditField;
  const char* ClassName() const override { return "TIntegerField"; }
};
class TWideStringField : public TEditField {
 public:
  using TEditField::TEditField;
  const char* ClassName() const override { return "TWideStringField"; }
};
class TFloatField : public TEditField {
 public:
  using TEditField::TEditField;
  const char* ClassName() const override { return "TFloatField"; }
  std::string DisplayFormat;
  std::string EditFormat;
};
class TBlobField : public TEditField {
 public:
  using TEditField::TEditField;
  const char* ClassName() const override { return "TBlobField"; }
  TBlobType BlobType = TBlobType::ftBlob;
};
OV_EDIT_FIELD_CLASS(TAutoIncField, TIntegerField)
OV_EDIT_FIELD_CLASS(TBooleanField, TEditField)
OV_EDIT_FIELD_CLASS(TDateTimeField, TEditField)
OV_EDIT_FIELD_CLASS(TWideMemoField, TBlobField)
OV_EDIT_FIELD_CLASS(TColorField, TIntegerField)
OV_EDIT_FIELD_CLASS(TSymbolField, TIntegerField)
OV_EDIT_FIELD_CLASS(TLineField, TIntegerField)
OV_EDIT_FIELD_CLASS(TPatternField, TIntegerField)
OV_EDIT_FIELD_CLASS(TMeridianField, TIntegerField)
OV_EDIT_FIELD_CLASS(TFileField, TWideStringField)
OV_EDIT_FIELD_CLASS(TBitmapFileField, TFileField)
// The lookup field of a foreign key: the foreign row's text.
OV_EDIT_FIELD_CLASS(TWideStringLookupField, TWideStringField)

#undef OV_EDIT_FIELD_CLASS

// A query over one project table with its persistent fields. The lookup
// queries of its lookup fields are owned by it. After every open the
// columns of the result take the read-only state and default of their
// persistent fields and the lookup queries are opened; a caller that wants
// its own after-open work sets OnOpened, not AfterOpen.
class TDictDataSet : public TDbQuery {
 public:
  TDictDataSet(TDbConnection& connection, std::string name);

  const std::string& Name() const { return m_name; }
  void SetName(const std::string& name) { m_name = name; }

  TEditField& AddField(std::unique_ptr<TEditField> field);
  const std::vector<std::unique_ptr<TEditField>>& PersistentFields() const { return m_fields; }
  // By field name, ignoring case; data fields before lookups.
  TEditField* FindEditField(const std::string& field_name) const;
  TDictDataSet& OwnLookup(std::unique_ptr<TDictDataSet> dataset);
  const std::vector<std::unique_ptr<TDictDataSet>>& LookupDataSets() const { return m_lookups; }

  std::function<void(TDictDataSet&)> OnOpened;

 private:
  std::string m_name;
  std::vector<std::unique_ptr<TEditField>> m_fields;
  std::vector<std::unique_ptr<TDictDataSet>> m_lookups;

  void Apply_Field_Settings();
};
