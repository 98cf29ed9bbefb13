// The project information store of the project database module: text values
// of table ProjectInfo addressed by category and item.

#include "core/text_conversions.h"
#include "database/dm.h"
#include "database/project_info_values.h"

// Default comes back only when no row matches; a row holding empty text returns that empty text.
// The query object is shared with SetProjInfoVal, so each use closes it before binding new
// parameters.
std::string Tdm::GetProjInfoVal(const std::string& Category, const std::string& Item, const std::string& Default) {
  if (qProjectInfoVal.Active()) qProjectInfoVal.Close();
  qProjectInfoVal.ParamByName("Item").Value = TDbValue::Text(Item);
  qProjectInfoVal.ParamByName("Category").Value = TDbValue::Text(Category);
  qProjectInfoVal.Open();
  const std::string value = qProjectInfoVal.IsEmpty() ? Default : qProjectInfoVal.FieldByName("Value").AsString();
  qProjectInfoVal.Close();
  return value;
}

// Updates the row if the category and item exist, otherwise inserts one. Connects first when
// needed, which GetProjInfoVal does not do.
void Tdm::SetProjInfoVal(const std::string& Category, const std::string& Item, const std::string& Value) {
  if (!Connected()) Connect();
  if (qProjectInfoVal.Active()) qProjectInfoVal.Close();
  qProjectInfoVal.ParamByName("Item").Value = TDbValue::Text(Item);
  qProjectInfoVal.ParamByName("Category").Value = TDbValue::Text(Category);
  qProjectInfoVal.Open();
  if (qProjectInfoVal.IsEmpty()) {
    qProjectInfoVal.Close();
    InsertProjInfoVal(Category, Item, Value);
    return;
  }
  TDbField& field = qProjectInfoVal.FieldByName("Value");
  // An unchanged value causes no Edit or Post, so saving the same setting again writes nothing.
  if (field.AsString() != Value) {
    qProjectInfoVal.Edit();
    field.SetAsString(Value);
    qProjectInfoVal.Post();
  }
  qProjectInfoVal.Close();
}

// Does not look for an existing row; SetProjInfoVal calls it only after its own lookup came back
// empty.
void Tdm::InsertProjInfoVal(const std::string& Category, const std::string& Item, const std::string& Value) {
  qInsertProjectInfoVal.ParamByName("Category").Value = TDbValue::Text(Category);
  qInsertProjectInfoVal.ParamByName("Item").Value = TDbValue::Text(Item);
  qInsertProjectInfoVal.ParamByName("Value").Value = TDbValue::Text(Value);
  qInsertProjectInfoVal.ExecSQL();
}

// Default travels through the lookup as text, so a missing item yields it after a round trip; text
// that does not parse yields Default directly.
double Tdm::GetFloat(const std::string& Category, const std::string& Item, double Default) {
  double value = 0;
  if (!Info_Text_To_Real(GetProjInfoVal(Category, Item, Real_To_Info_Text(Default)), value)) return Default;
  return value;
}

void Tdm::SetFloat(const std::string& Category, const std::string& Item, double Value) {
  SetProjInfoVal(Category, Item, Real_To_Info_Text(Value));
}

int Tdm::GetInt(const std::string& Category, const std::string& Item, int Default) {
  const std::string text = GetProjInfoVal(Category, Item, std::to_string(Default));
  // A missing item with Default 5 arrives here as "5" and converts normally, so this test catches
  // a stored empty value. Other text goes to the strict conversion, with no fallback to Default
  // here.
  if (text.empty()) return Default;
  return Text_To_Integer_Strict(text);
}

void Tdm::SetInt(const std::string& Category, const std::string& Item, int Value) {
  SetProjInfoVal(Category, Item, std::to_string(Value));
}

std::vector<std::string> Tdm::GetProjInfoCategory(const std::string& Category) {
  return Project_Info_Category(ADOConnection1, *fPvrSupp, Category);
}

// Runs on a query of its own, leaving the module's shared one untouched. An unknown category gives
// an empty list, and without ORDER BY the line order is not fixed.
std::vector<std::string> Project_Info_Category(TDbConnection& connection, const TProviderSupp& provider,
                                               const std::string& Category) {
  TDbQuery query(connection);
  query.SetSQL(provider.AdjustQueryString("SELECT [Item], [Value] FROM [ProjectInfo] WHERE ([Category] = :Category)"));
  query.ParamByName("Category").Value = TDbValue::Text(Category);
  query.Open();
  std::vector<std::string> lines;
  for (; !query.Eof(); query.Next())
    lines.push_back(query.FieldByName("Item").AsString() + "=" + query.FieldByName("Value").AsString());
  return lines;
}

void Tdm::SetVersion(int value) {
  SetInt("General", "Version", value);
  // Set after the store, so if the write throws, fVersion keeps its previous value.
  fVersion = value;
}
