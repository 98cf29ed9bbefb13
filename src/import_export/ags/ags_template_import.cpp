// The AGS import of a saved template without the wizard: what a script (and
// automation) runs for command ags_2_bm.
#include <filesystem>
#include <optional>

#include "coords/coordinate_converter.h"
#include "coords/datum_catalogue.h"
#include "core/errors/ov_error.h"
#include "core/project_file_names.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "import_export/ags/ags_dm.h"
#include "import_export/ags/ags_import_table.h"
#include "import_export/ags/ags_reader.h"
#include "import_export/exchange/error_obj.h"
#include "platform/text_lines.h"

namespace {

namespace fs = std::filesystem;
namespace ags = AGSImportTableUnit;

std::string unquoted(std::string text) {
  text = Trim_Text(text);
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = Trim_Text(text.substr(1, text.size() - 2));
  return text;
}

// The file's coordinate system from the template, into the converter's
// input; its output is the project's.
void apply_units(const TXMLAdoImportTemplateType& t, ags::TImportControl& control) {
  TTemplateCoordinates coordinates;
  coordinates.XYUnits = dm->CoordType();
  coordinates.LCSLon = dm->LCSOrigin().x;
  coordinates.LCSLat = dm->LCSOrigin().y;
  coordinates.UTMZone = dm->UTMZone();
  coordinates.UTMDatum = dm->UTMDatum();
  Read_Template_Coordinates(t, coordinates);
  TUnitz& in = Coordinate_Converter.InDat;
  in.XY_Units = coordinates.XYUnits;
  in.LCS_Lon = coordinates.LCSLon;
  in.LCS_Lat = coordinates.LCSLat;
  in.UTM_Zone = coordinates.UTMZone;
  Datum_Record_By_Index(coordinates.UTMDatum, in.Datum);
  // Depths of AGS files are metres whatever the template says.
  in.Z_Units = Linear_Meters;
  dm->SetCCOutDatFromDB();
  control.ZUnits = dm->ZUnits();
}

std::unique_ptr<ags::TImportTable> importer_for(const std::string& table) {
  if (Texts_Equal(table, "Location", false)) return std::make_unique<ags::TImportLocTable>();
  if (Is_Value_Table(table)) return std::make_unique<ags::TImportIPTable>();
  return std::make_unique<ags::TImportTable>();
}

}  // namespace

bool Run_Ags_Import_Template(const std::string& AgsFile, const std::string& TemplateFile) {
  std::error_code error;
  if (TemplateFile.empty() || !fs::is_regular_file(TemplateFile, error)) {
    Zardoz_Information("Template file \"" + TemplateFile + "\" does not exist.");
    return false;
  }
  if (!dm || !dm->Connected()) {
    Zardoz_Error("No project database is open.");
    return false;
  }
  ErrorObj = std::make_unique<TErrorObj>((fs::path(Current_Project_Folder()) / "ImportError.log").string());
  ErrorObj->SetMode(elmFile);
  ErrorObj->ShowDisableMsgCbx = true;
  bool done = false;
  {
    TdmAGS dictionary;
    dmAGS = &dictionary;
    try {
      std::optional<TXMLAdoImportTemplateType> loaded;
      try {
        loaded.emplace(Load_Ado_Import_Template(TemplateFile));
      } catch (const ETemplateRootError&) {
        throw EOvError("The Template file is invalid (XML root should be AdoImportTemplate.)");
      }
      const TXMLAdoImportTemplateType& t = *loaded;
      std::string file = AgsFile.empty() ? unquoted(t.ConnectionString()) : AgsFile;
      if (file.empty())
        throw EOvError("The template does not contain the AGS filename and none has been defined.");
      // A file named relative to the template lies beside it.
      if (fs::path(file).is_relative()) file = (fs::path(TemplateFile).parent_path() / file).string();
      std::unique_ptr<TAGSReader> reader = CreateAgsReader(file, &dictionary);
      if (!reader) throw EOvError("File \"" + file + "\" does not exist.");
      reader->GetAvailableBlocks();

      ags::TImportControl control;
      control.Reader = reader.get();
      control.OvConnection = &dm->ADOConnection1;
      apply_units(t, control);

      // Location first, so that the other groups find the new boreholes.
      std::vector<std::unique_ptr<ags::TImportTable>> tables;
      const TXMLTableTypeList elements = t.Table();
      for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < elements.Count(); ++i) {
          const TXMLTableType element = elements.Items(i);
          const std::string project_table = Trim_Text(element.OvTableName());
          if ((pass == 0) != Texts_Equal(project_table, "Location", false)) continue;
          const std::string wanted = Trim_Text(element.TableName());
          std::string group;
          for (const std::string& name : reader->AvailableBlocks)
            if (Texts_Equal(name, wanted, false)) group = name;
          if (group.empty()) {
            ErrorObj->ReportError(esWarning, "Missing Block", "Block '" + wanted + "' was not found.", -1);
            continue;
          }
          std::unique_ptr<ags::TImportTable> importer = importer_for(project_table);
          importer->Control = &control;
          importer->SetOvTable(project_table);
          importer->SetImportTable(group);
          importer->SetFromTemplate(element);
          tables.push_back(std::move(importer));
        }

      std::unique_ptr<IDualStatus> status = Make_Dual_Status();
      std::unique_ptr<TIdValueList> bhList;
      bool cancelled = false, failed = false;
      for (const std::unique_ptr<ags::TImportTable>& table : tables) {
        if (dynamic_cast<ags::TImportIPTable*>(table.get()))
          status->InitDlgDouble();
        else
          status->InitDlgSingle();
        table->StatusCallback = [&status, &cancelled](int major, int minor, const std::string& text, bool& aborted) {
          status->UpdateStatus(major, minor, text, aborted);
          if (aborted) cancelled = true;
        };
        status->Show();
        try {
          table->ImportData(bhList);
        } catch (const std::exception& failure) {
          // One table's failure leaves the others to import; the run then
          // does not count as done.
          ErrorObj->ReportError(esError, "Import Problem", table->OvTable() + " from " + table->ImportTable() + ": " +
                                                               failure.what(), -1);
          failed = true;
        }
        table->StatusCallback = nullptr;
        if (cancelled) break;
      }
      dm->RefreshDatabase();
      done = !failed && !cancelled;
    } catch (const std::exception& failure) {
      ErrorObj->ReportError(esError, "Template Problem", failure.what(), -1);
    }
    dmAGS = nullptr;
  }
  ErrorObj.reset();
  return done;
}
