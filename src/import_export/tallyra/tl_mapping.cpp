#include "import_export/tallyra/tl_mapping.h"

#include "coords/datum_catalogue.h"
#include "core/location_fields.h"
#include "core/text_utilities.h"
#include "database/dm.h"
#include "platform/text_lines.h"

namespace {

bool Is_None(const std::string& text) { return Texts_Equal(Trim_Text(text), "None", false) || Trim_Text(text).empty(); }

bool Contains_Date(const std::string& name) {
  std::string lower = name;
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return lower.find("date") != std::string::npos;
}

}  // namespace

void TTlImportChoices::Map_Edit_Text_By_Caption() {
  EditTextFields.clear();
  if (ILocationFieldSource* source = Location_Field_Source()) {
    const std::vector<TDictFieldRow> rows = source->Location_Field_Rows();
    for (const std::string& name : EditTexts)
      for (const TDictFieldRow& row : rows)
        if (Texts_Equal(row.ShortDescription, name, false)) {
          EditTextFields.emplace_back(name, row.ShortDescription);
          break;
        }
  }
}

void TTlImportChoices::Set_Interval_Page(const std::string& entity, const std::string& page) {
  for (auto& [p, name] : Intervals)
    if (Texts_Equal(name, entity, false)) p = page;
}

TTlImportChoices Tl_Default_Choices(const TTLImporter& importer) {
  TTlImportChoices choices;
  std::vector<std::string> liths, wells, tadpoles;
  for (const auto& [name, entity] : importer.FieldList) {
    switch (entity.EntType) {
      case etLith:
        liths.push_back(name);
        break;
      case etWellCon:
        wells.push_back(name);
        break;
      case etTadpole:
        tadpoles.push_back(name);
        break;
      case etGeoChem:
        choices.Intervals.emplace_back("Interval-Data", name);
        if (Contains_Date(name)) choices.DateField = name;
        break;
      case etGeoPhys:
        choices.Points.emplace_back(entity.MCrvType == mctText ? "Point-Text" : "Point-Data", name);
        break;
      case etSymbol:
        choices.Symbols.push_back(name);
        break;
      case etFillBar:
        choices.Patterns.push_back(name);
        break;
      case etBitmap:
        choices.Bitmaps.push_back(name);
        break;
      case etEdText:
        choices.EditTexts.push_back(name);
        break;
      default:
        break;
    }
  }
  if (!liths.empty()) choices.Lithology = liths[0];
  if (liths.size() > 1) choices.Stratigraphy = liths[1];
  if (!wells.empty()) choices.Well = wells[0];
  if (!tadpoles.empty()) choices.Fractures = tadpoles[0];
  if (tadpoles.size() > 1) choices.Vectors = tadpoles[1];
  return choices;
}

void Tl_Apply_Choices(TTLImporter& importer, const TTlImportChoices& choices) {
  if (!Is_None(choices.Lithology))
    if (TEntity* entity = importer.SetInclude(etLith, choices.Lithology, true)) entity->Lith = true;
  if (!Is_None(choices.Stratigraphy))
    if (TEntity* entity = importer.SetInclude(etLith, choices.Stratigraphy, true)) entity->Lith = false;
  if (!Is_None(choices.Well)) importer.SetInclude(etWellCon, choices.Well, true);
  for (const auto& [page, name] : choices.Intervals) {
    if (Is_None(page) || Is_None(name)) continue;
    if (Texts_Equal(page, "Interval-Data", false))
      importer.SetInclude(etGeoChem, name, true, mhtInterval);
    else if (Texts_Equal(page, "Interval-Text", false))
      importer.SetInclude(etGeoChem, name, true, mhtText);
    else if (Texts_Equal(page, "Time-Data", false))
      importer.SetInclude(etGeoChem, name, true, mhtTime);
  }
  importer.DateFieldName = Is_None(choices.DateField) ? std::string("None") : choices.DateField;
  for (const auto& [page, name] : choices.Points) {
    if (Is_None(page) || Is_None(name)) continue;
    if (Texts_Equal(page, "Point-Data", false))
      importer.SetInclude(etGeoPhys, name, true, mctPoint);
    else if (Texts_Equal(page, "Point-Text", false))
      importer.SetInclude(etGeoPhys, name, true, mctText);
  }
  for (const std::string& name : choices.Symbols) importer.SetInclude(etSymbol, name, true);
  for (const std::string& name : choices.Patterns) importer.SetInclude(etFillBar, name, true);
  for (const std::string& name : choices.Bitmaps) importer.SetInclude(etBitmap, name, true);
  importer.FractureName = Trim_Text(choices.Fractures);
  if (!Is_None(importer.FractureName)) importer.SetInclude(etTadpole, importer.FractureName, true);
  importer.VectorName = Trim_Text(choices.Vectors);
  if (!Is_None(importer.VectorName)) importer.SetInclude(etTadpole, importer.VectorName, true);
  if (choices.EditText == 2)
    for (const auto& [name, caption] : choices.EditTextFields) {
      if (Trim_Text(caption).empty()) continue;
      TETFields field;
      field.SetShortDesc(caption);
      importer.ETFieldList[name] = field;
    }
  importer.EditText2Comment = choices.EditText == 1;
}

void Tl_Apply_Settings(TTLImporter& importer, const TTlImportSettings& settings, Tdm& project) {
  importer.Project = &project;
  importer.ZConvFact = settings.DepthMultiplier;
  importer.Duplicates = settings.Duplicates;
  importer.sym_index = settings.SymbolNumber;
  importer.sym_color = settings.SymbolColor;
  importer.KeywordFile = settings.KeywordFile;
  importer.ClearETFieldList();
  importer.CurrentSurvey = settings.ProjectSurvey;
  importer.ConvertSurvey = settings.FileSurvey;
  importer.Terminator = settings.Terminator.empty() ? '^' : settings.Terminator[0];
  TUnitz in;
  in.XY_Units = settings.XY_Units;
  in.LCS_Lon = settings.LCS_Lon;
  in.LCS_Lat = settings.LCS_Lat;
  Datum_Record_By_Index(settings.Datum, in.Datum);
  importer.InDatumIndex = settings.Datum;
  in.SPC_Zone = settings.SPC_Zone;
  in.UTM_Zone = settings.UTM_Zone;
  TUnitz out;
  out.XY_Units = project.CoordType();
  out.LCS_Lon = project.LCSOrigin().x;
  out.LCS_Lat = project.LCSOrigin().y;
  Datum_Record_By_Index(project.UTMDatum(), out.Datum);
  out.SPC_Zone = project.SPCZone();
  out.UTM_Zone = project.UTMZone();
  importer.InDat = in;
  importer.OutDat = out;
}

TOV_Units Tl_Coordinate_System_Units(int item, TOV_Units fallback) {
  static const TOV_Units units[] = {XY_LCS_Feet, XY_LCS_Meters, XY_DD, XY_SPC_Feet, XY_SPC_Meters, XY_UTM_Feet,
                                    XY_UTM_Meters, XY_LCS_Meters};
  return item >= 0 && item <= 7 ? units[item] : fallback;
}

int Tl_Coordinate_System_Item(TOV_Units units) {
  for (int item = 0; item <= 6; ++item)
    if (Tl_Coordinate_System_Units(item, Units_Undefined) == units) return item;
  return 0;
}
