// The text/Excel import wizard's window driven page by page as a user
// does: the file, the proposed block mappings, the units and the Location
// fields, then Finish.
#include <QComboBox>
#include <algorithm>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>

#include "borehole_manager/manager_fixture.h"
#include "core/dialog_types.h"
#include "core/html_message.h"
#include "core/location_fields.h"
#include "core/message_boxes.h"
#include "core/run_messages.h"
#include "core/zardoz.h"
#include "database/location_field_map.h"
#include "import_export/dispatch/ui/ascii_import_wizard.h"
#include "import_export/exchange/blocks/location_writers.h"
#include "import_export/exchange/blocks/overwrite_options.h"
#include "import_export/exchange/error_obj.h"
#include "import_export/loader/load_dm.h"

namespace {

// The dictionary's Location fields the wizard offers beside the fixed ones.
class TLocationFields : public ILocationFieldSource {
 public:
  std::vector<TDictFieldRow> Location_Field_Rows() override {
    std::vector<TDictFieldRow> rows;
    for (const char* name : {"Owner", "dd_lon", "dd_lat"}) {
      TDictFieldRow row;
      row.FieldName = name;
      row.ShortDescription = name;
      row.ColumnType = "String";
      rows.push_back(row);
    }
    return rows;
  }
};

// The boxes shown while it lives, answered with their defaults.
class TRecordedBoxes : public IMessageFace {
 public:
  TRecordedBoxes() : m_before(Message_Face()) { Set_Message_Face(this); }
  ~TRecordedBoxes() override { Set_Message_Face(&m_before); }
  TMessageAnswer Show(const TMessageRequest& request) override {
    requests.push_back(request);
    return request.default_answer;
  }
  std::vector<TMessageRequest> requests;

 private:
  IMessageFace& m_before;
};

// The HTML boxes shown while it lives, each given `answer`.
class TAnsweredHtml : public IHtmlMessageFace {
 public:
  TAnsweredHtml() { Set_Html_Message_Face(this); }
  ~TAnsweredHtml() override { Set_Html_Message_Face(nullptr); }
  int Show(TMsgDlgType, const std::string& view_html) override {
    shown.push_back(view_html);
    return answer;
  }
  std::vector<std::string> shown;
  int answer = mrNo;
};

class ImportWizardWindow : public ov_test::ManagerProjectTest {
 protected:
  TLocationFields fields_source;
  void SetUp() override {
    ManagerProjectTest::SetUp();
    if (IsSkipped()) return;
    Set_Location_Field_Source(&fields_source);
    Open_Load_Module(true);
    ErrorObj = std::make_unique<TErrorObj>((project / "ImportError.log").string());
  }
  void TearDown() override {
    Set_Location_Field_Source(nullptr);
    ErrorObj.reset();
    dmLoad.reset();
    ManagerProjectTest::TearDown();
  }
  static QComboBox* combo(QTableWidget* grid, int row) { return qobject_cast<QComboBox*>(grid->cellWidget(row, 1)); }
  static void choose(QComboBox* box, const QString& text) {
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    box->setCurrentIndex(index);
    emit box->activated(index);
  }
};

TEST_P(ImportWizardWindow, the_pages_are_walked_and_finish_applies_the_mappings) {
  ov_test::write_file(project / "wells.txt",
                      "<Locations>\nBore\tTD\tHolder\n W-1\t12\tAcme\n</Locations>\n"
                      "<I-Data>\nBore\tType\tDepth1\tDepth2\tValue\n</I-Data>\n");
  TdlgOverwriteOpt dup;
  TOVLocation fields({}, dup);
  fields.AddOptionLocFields();
  TdlgAsciiImport wizard;
  wizard.LocationRec = &fields;
  wizard.FieldItems = {" ", "< new field >"};
  for (const TLocField& field : fields.LocationLst) wizard.FieldItems.push_back(field.Caption);
  wizard.FileName = (project / "missing.txt").string();
  ASSERT_TRUE(wizard.Prepare_From_Project());
  TAsciiImportWizardForm form(wizard);

  // A file that is not there keeps the wizard on its first page.
  EXPECT_FALSE(form.btnNext->isEnabled());
  form.edtFileName->setText(QString::fromStdString((project / "wells.txt").string()));
  ASSERT_TRUE(form.btnNext->isEnabled());
  form.btnNext->click();
  ASSERT_EQ(form.Pages->currentIndex(), 1);
  ASSERT_EQ(form.grdBlocks->rowCount(), 2);
  EXPECT_EQ(combo(form.grdBlocks, 0)->currentText().toStdString(), wizard.Display_Name("Location"));
  EXPECT_EQ(combo(form.grdBlocks, 1)->currentText().toStdString(), wizard.Display_Name("Interval"));
  form.btnNext->click();
  form.btnBack->click();
  EXPECT_EQ(form.Pages->currentIndex(), 1);
  form.btnNext->click();
  form.btnNext->click();
  ASSERT_EQ(form.Pages->currentIndex(), 3);
  EXPECT_EQ(form.btnNext->text(), "&Finish");
  ASSERT_EQ(form.grdFields->rowCount(), 3);
  // The grids' captions read whole ("Block of Data to Import  -->").
  for (QTableWidget* grid : {form.grdBlocks, form.grdFields}) {
    const QString caption = grid->horizontalHeaderItem(0)->text();
    EXPECT_GE(grid->columnWidth(0), grid->horizontalHeader()->fontMetrics().horizontalAdvance(caption))
        << caption.toStdString();
  }
  EXPECT_EQ(combo(form.grdFields, 0)->currentText(), "Name");
  EXPECT_EQ(combo(form.grdFields, 1)->currentText(), "Total Depth");
  // The third column has no field of its title: the user picks one.
  EXPECT_EQ(combo(form.grdFields, 2)->currentText().trimmed(), "");
  choose(combo(form.grdFields, 2), "Owner");
  // Depths in the other unit than the project's: Finish asks to confirm the
  // units, the question of the window; No keeps the wizard open.
  wizard.SetZUnits(dm->ZUnits() == Linear_Feet ? Linear_Meters : Linear_Feet);
  TAnsweredHtml html;
  html.answer = mrNo;
  form.btnNext->click();
  ASSERT_EQ(html.shown.size(), 1u);
  EXPECT_NE(html.shown[0].find("Please confirm your choice of Units"), std::string::npos) << html.shown[0];
  EXPECT_NE(html.shown[0].find("Do you wish to proceed?"), std::string::npos) << html.shown[0];
  EXPECT_NE(form.result(), QDialog::Accepted);
  html.answer = mrYes;
  form.btnNext->click();
  EXPECT_EQ(html.shown.size(), 2u);

  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(fields.LocationLst[static_cast<std::size_t>(fields.FindLocField("Name"))].InputFieldNo, 0);
  EXPECT_EQ(fields.LocationLst[static_cast<std::size_t>(fields.FindLocField("TotalDepth"))].InputFieldNo, 1);
  EXPECT_EQ(fields.LocationLst[static_cast<std::size_t>(fields.FindLocField("Owner"))].InputFieldNo, 2);
  EXPECT_EQ(wizard.Reader->ExpectedBlocks, (std::vector<std::string>{"Location=Locations", "Interval=I-Data"}));
}

// A mapping made by hand, with a Location field added from the field list,
// saved as a template and applied by a second wizard on the same file.
TEST_P(ImportWizardWindow, a_saved_template_maps_the_file_again_and_new_fields_come_from_the_field_list) {
  ov_test::write_file(project / "wells.txt",
                      "<Holes>\nBore\tTD\tHolder\n W-1\t12\tAcme\n</Holes>\n"
                      "<I-Data>\nBore\tType\tDepth1\tDepth2\tValue\n</I-Data>\n");
  std::vector<std::string> offered;
  Set_Ask_New_Location_Field([&offered](const std::vector<std::string>& in_use, std::string& name, std::string& label,
                                        int& type) {
    offered = in_use;
    EXPECT_EQ(name, "Holder");
    label = "Holder Name";
    type = lfString;
    return true;
  });
  struct TUnset {
    ~TUnset() { Set_Ask_New_Location_Field(nullptr); }
  } unset;
  TdlgOverwriteOpt dup;
  TOVLocation fields({}, dup);
  fields.AddOptionLocFields();
  TdlgAsciiImport wizard;
  wizard.LocationRec = &fields;
  wizard.FieldItems = {" ", "< new field >"};
  for (const TLocField& field : fields.LocationLst) wizard.FieldItems.push_back(field.Caption);
  wizard.FileName = (project / "wells.txt").string();
  ASSERT_TRUE(wizard.Prepare_From_Project());
  TAsciiImportWizardForm form(wizard);
  form.btnNext->click();
  ASSERT_EQ(form.grdBlocks->rowCount(), 2);
  // "Holes" is no name the import knows: the user maps it.
  choose(combo(form.grdBlocks, 0), QString::fromStdString(wizard.Display_Name("Location")));
  form.Go_To_Page(3);
  ASSERT_EQ(form.grdFields->rowCount(), 3);
  choose(combo(form.grdFields, 2), "< new field >");
  EXPECT_TRUE(wizard.FieldAdded);
  EXPECT_NE(std::find(offered.begin(), offered.end(), "Total Depth"), offered.end());
  EXPECT_EQ(combo(form.grdFields, 2)->currentText(), "Holder Name");
  const int added = fields.FindLocField("Holder");
  ASSERT_GE(added, 0);
  EXPECT_EQ(fields.LocationLst[static_cast<std::size_t>(added)].FieldType, lfString);

  const std::string file = (project / "blocks.xml").string();
  wizard.LCSLon = 0;
  wizard.LCSLat = 5;
  wizard.SaveAsTempate(file);
  const std::string xml = ov_test::read_file(file);
  EXPECT_EQ(xml.find("<ConnectionString>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<LCSLat>5"), std::string::npos) << xml;

  TdlgAsciiImport second;
  second.LocationRec = &fields;
  second.FieldItems = wizard.FieldItems;
  second.FileName = wizard.FileName;
  ASSERT_TRUE(second.Prepare_From_Project());
  TAsciiImportWizardForm second_form(second);
  second.ClearAllMappings();
  second_form.Open_Template(file);
  ASSERT_EQ(second.BlockRows.size(), 2u);
  EXPECT_EQ(second.BlockRows[0].Table, wizard.Display_Name("Location"));
  ASSERT_EQ(second.FieldRows.size(), 3u);
  EXPECT_EQ(second.FieldRows[0].Caption, "Name");
  EXPECT_EQ(second.FieldRows[1].Caption, "Total Depth");
  EXPECT_EQ(second.FieldRows[2].Caption, "Holder Name");
  EXPECT_EQ(second.LCSLat, 5);

  // A template without a data file while the file edit names none: refused
  // with the reason, which the window shows at once, though the import
  // command that opened it is still running.
  TdlgAsciiImport third;
  TRunMessage refusal;
  EXPECT_FALSE(third.OpenFromTemplate(file, refusal));
  EXPECT_EQ(refusal.Kind, TRunMessage::TKind::Information);
  EXPECT_EQ(refusal.Text.rfind("The template does not contain an import filename", 0), 0u) << refusal.Text;
  TAsciiImportWizardForm third_form(third);
  TRecordedBoxes boxes;
  {
    const TZardozCommandScope command;
    third_form.Open_Template(file);
    ASSERT_EQ(boxes.requests.size(), 1u);
  }
  EXPECT_EQ(boxes.requests[0].kind, TMessageKind::Information);
  EXPECT_EQ(boxes.requests[0].text, refusal.Text);
}

OV_DB_PROVIDERS(ImportWizardWindow);

}  // namespace
