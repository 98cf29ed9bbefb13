#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <cstdlib>

#include "commands/option_node_dialogs.h"
#include "commands/special_menu_node.h"
#include "database/misc_table.h"
#include "commands/ui/node_value_editors.h"
#include "commands/ui/option_tree_delegate.h"
#include "commands/ui/option_tree_model.h"
#include "commands/ui/ov_menu_frame.h"
#include "coords/ui/projection_pickers.h"
#include "graphics_tables/pattern_list.h"
#include "graphics_tables/ui/line_type_dialog.h"
#include "graphics_tables/ui/pattern_picker.h"
#include "graphics_tables/ui/raster_symbol_picker.h"
#include "graphics_tables/ui/symbol_picker.h"
#include "windows_fixture.h"

namespace fs = std::filesystem;

namespace {

// One option of each kind that is edited through a picker or a list.
const char* const Pickers_Menu_Table = R"(
[PICKERS] Pickers, pickers.htm
INPUT, 0, No, Grid_File, PICK, GRID, GRID, Wells.OvGrd
OUTPUT, 0, No, Report_File, PICK, REPORT, TEXT, report.txt
INPICT, 0, No, Photo, PICK, PHOTO, photo.png
OUTPICT, 0, No, Picture, PICK, PICTURE, map.png
FOLDER, 0, No, Data_Folder, PICK, FOLDER
PROVIDER, 0, No, Provider, PICK, PROVIDER, MS SQL Server
U_LENGTH, 0, No, Length_Units, PICK, LENGTH, Feet
UTMDATUM, 0, No, Datum, PICK, DATUM, 22
LTYPE, 0, No, Line, PICK, LINE, , SOLID/1/0
PATTERN, 0, No, Fill, PICK, FILL, , 20/1.5/16711680/0/1
SYMBOL, 0, No, Symbol, PICK, SYMBOL, , 14/0
RAS_SYM, 0, No, Icon, PICK, ICON, 1
TABLE, 0, No, Levels, PICK, LEVELS, Old, Contour
TABLE, 0, No, Table_File, PICK, TABLE_FILE, colours.sym,
UTMZONE, 0, No, Zone, PICK, ZONE, -13
MERIDIAN, 0, No, Meridian, PICK, MERIDIAN, 6
FPICK, 0, No, Place, PICK, PLACE, Denver
DELIM, 0, No, Delimiter, PICK, DELIMITER, 9
BOOLEAN, 0, No, Border, PICK, BORDER, Yes
SPECIAL, 323, No, _Border_Options, MAP_BORDER
END
)";

class TRecordedForm : public ISpecialOptionsForm {
 public:
  explicit TRecordedForm(int& shown) : m_shown(shown) {}
  void Show_Modal() override { ++m_shown; }
  void save_ocl_commands(std::vector<std::string>& list, bool) override { list.push_back("DEFINE: BORDER LINES"); }

 private:
  int& m_shown;
};

class OptionNodePickersTest : public ov_test::WindowsTest {
 protected:
  QWidget* host = nullptr;
  TovMenuFram* frame = nullptr;
  fs::path shipped_tables;

  void SetUp() override {
    WindowsTest::SetUp();
    write_table(std::string(ov_test::Test_Menu_Table) + ov_test::Windows_Menu_Table + Pickers_Menu_Table);
    const char* data = std::getenv("OV_TEST_DATA");
    ASSERT_TRUE(data);
    shipped_tables = fs::path(data) / ".." / ".." / "tables";
    fs::copy_file(shipped_tables / "Datums.xml", tables / "Datums.xml");
    host = new QWidget();
    new QVBoxLayout(host);
    frame = new TovMenuFram(host, Dispatcher_Menu_Type);
    host->resize(700, 700);
    host->show();
    ASSERT_TRUE(frame->load_menu("pickers", false));
  }
  void TearDown() override {
    Option_Node_Dialogs() = TOptionNodeDialogs();
    Register_Special_Options_Form("MAP_BORDER", nullptr);
    Free_Global_Pattern_List();
    WindowsTest::TearDown();
  }

  QModelIndex find(const QString& caption) const {
    const QAbstractItemModel* model = frame->Tree->model();
    for (int row = 0; row < model->rowCount(); ++row)
      if (model->index(row, 0).data().toString() == caption) return model->index(row, 0);
    return {};
  }
  TMenuNode* node(const QString& caption) const {
    return static_cast<TMenuNode*>(find(caption).data(TOptionTreeModel::Node_Role).value<void*>());
  }
  template <typename T>
  T* open_editor(const QString& caption) {
    const QModelIndex item = find(caption);
    frame->Tree->setCurrentIndex(item);
    frame->Edit_Item(item);
    return qobject_cast<T*>(frame->Tree->indexWidget(item.siblingAtColumn(1)));
  }
  void commit(QWidget* editor) {
    QAbstractItemDelegate* delegate = frame->Tree->itemDelegate();
    emit delegate->commitData(editor);
    emit delegate->closeEditor(editor);
  }
  void click_cell_button(const QString& caption) {
    auto* delegate = qobject_cast<TOptionTreeDelegate*>(frame->Tree->itemDelegate());
    emit delegate->Cell_Button_Clicked(find(caption).siblingAtColumn(1));
  }
  QString value_cell(const QString& caption) const { return find(caption).siblingAtColumn(1).data().toString(); }
  QString button_cell(const QString& caption) const {
    return find(caption).siblingAtColumn(1).data(TOptionTreeModel::Cell_Button_Role).toString();
  }
};

TEST_F(OptionNodePickersTest, file_options_take_the_file_dialogs_choice_and_refuse_typing_after_a_cancel) {
  ov_test::write_file(project / "Deep.OvGrd", "grid");
  auto* edit = open_editor<QLineEdit>("Grid File");
  ASSERT_NE(edit, nullptr);
  ASSERT_FALSE(edit->actions().isEmpty());
  ov_test::on_modal<QFileDialog>([this](QFileDialog* dialog) {
    EXPECT_EQ(dialog->windowTitle(), "Open Vantorel Grid File...");
    EXPECT_EQ(fs::path(dialog->directory().absolutePath().toStdString()), project);
    ov_test::choose_file(dialog, (project / "Deep.OvGrd").string());
  });
  edit->actions().front()->trigger();
  EXPECT_EQ(stored("PICK", "GRID"), "Deep.OvGrd");
  EXPECT_EQ(edit->text(), "Deep.OvGrd");
  // A cancelled dialog: the text typed afterwards is not taken.
  ov_test::on_modal<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
  edit->actions().front()->trigger();
  edit->setText("Typed.OvGrd");
  commit(edit);
  EXPECT_EQ(stored("PICK", "GRID"), "Deep.OvGrd");

  // A typed output name gets the type's extension.
  auto* report = open_editor<QLineEdit>("Report File");
  ASSERT_NE(report, nullptr);
  report->setText("summary");
  commit(report);
  EXPECT_EQ(stored("PICK", "REPORT"), "summary.txt");
  EXPECT_EQ(value_cell("Report File"), "summary.txt");

  // A picture of a kind the picture filter lacks is refused with a warning.
  auto* photo = open_editor<QLineEdit>("Photo");
  ASSERT_NE(photo, nullptr);
  ov_test::write_file(project / "photo.gif", "gif");
  ov_test::on_modal<QFileDialog>(
      [this](QFileDialog* dialog) { ov_test::choose_file(dialog, (project / "photo.gif").string()); });
  photo->actions().front()->trigger();
  EXPECT_EQ(stored("PICK", "PHOTO"), "photo.png");
  EXPECT_EQ(box_messages().back(), (project / "photo.gif").string() + " does not have a valid graphics extension.");
  commit(photo);

  // The folder browser of the program environment serves FOLDER.
  Set_Browse_For_Folder([](const std::string& caption, bool, std::string& folder) {
    EXPECT_EQ(caption, "Data Folder");
    folder = "/data/site/";
    return true;
  });
  auto* folder = open_editor<QLineEdit>("Data Folder");
  ASSERT_NE(folder, nullptr);
  folder->actions().front()->trigger();
  EXPECT_EQ(stored("PICK", "FOLDER"), "/data/site/");
}

TEST_F(OptionNodePickersTest, list_options_offer_their_entries_and_store_the_choice) {
  struct TCase {
    const char* caption;
    const char* chosen;
    const char* key;
    const char* stored;
    int visible;  // entries the list shows at once
  };
  const TCase cases[] = {
      {"Provider", "Other Provider", "PROVIDER", "Other Provider", 8},
      {"Length Units", "Meters", "LENGTH", "Meters", 25},
      {"Datum", "Bessel 1841", "DATUM", "2", 10},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.caption);
    auto* box = open_editor<QComboBox>(c.caption);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->maxVisibleItems(), c.visible);
    const int item = box->findText(c.chosen);
    ASSERT_GE(item, 0);
    box->setCurrentIndex(item);
    commit(box);
    EXPECT_EQ(stored("PICK", c.key), c.stored);
  }
  EXPECT_EQ(value_cell("Datum"), "Datum = Bessel 1841");
}

// The lookup-table list has a second button that opens the table editor;
// the name the editor gives back becomes the value, and the button goes.
TEST_F(OptionNodePickersTest, the_second_button_of_a_list_edits_the_list_and_takes_its_answer) {
  auto* editor = open_editor<TNodeComboEditor>("Levels");
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->Second_Button->toolTip(), "Edit table");
  EXPECT_EQ(editor->Combo->toolTip(), "Choose table");
  // Without the editor of the data dictionary the button says so.
  editor->Second_Button->click();
  EXPECT_NE(box_messages().back().find("not available yet"), std::string::npos);

  editor = open_editor<TNodeComboEditor>("Levels");
  ASSERT_NE(editor, nullptr);
  Option_Node_Dialogs().Edit_Misc_Table_Dialog = [](std::string& name, TMTableType kind, bool) {
    EXPECT_EQ(name, "Old");
    EXPECT_EQ(kind, mttContour);
    name = "Levels 2";
    return true;
  };
  editor->Second_Button->click();
  EXPECT_EQ(stored("PICK", "LEVELS"), "Levels 2");
  EXPECT_TRUE(editor->Second_Button->isHidden());
}

TEST_F(OptionNodePickersTest, style_options_are_edited_in_their_pickers_and_drawn_in_their_cells) {
  // The shipped pattern and symbol files, copied so that the pickers may write beside them.
  fs::copy_file(shipped_tables / "Toolvane.OvPat", environment.root() / "patterns.OvPat");
  SetVarString("SYS", "PATTERN_TABLE", (environment.root() / "patterns.OvPat").string());
  fs::copy_file(shipped_tables / "ov_sym.sym", environment.root() / "symbols.sym");
  SetVarFileName("SYS", "SYMBOL_TABLE", (environment.root() / "symbols.sym").string());
  const fs::path raster = environment.root() / "raster";
  fs::create_directories(raster);
  for (const char* name : {"0001.bmp", "0002.bmp"}) {
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(QString::fromStdString((raster / name).string())));
  }
  DNA->Raster_Symbols_Folder = raster.string() + "/";

  ov_test::on_modal<TLineTypeDialog>([](TLineTypeDialog* dialog) {
    dialog->Click_Image(1, 3);
    dialog->OkButton->click();
  });
  frame->Edit_Item(find("Line"));
  EXPECT_EQ(stored("PICK", "LINE"), "DASH/3/0");

  ov_test::on_modal<TPatPickerFrm>([](TPatPickerFrm* dialog) {
    dialog->Select_Pattern(5);
    dialog->OkButton->click();
  });
  frame->Edit_Item(find("Fill"));
  EXPECT_EQ(stored("PICK", "FILL").substr(0, 2), "5/");

  ov_test::on_modal<TSymbolDialog>([](TSymbolDialog* dialog) {
    TSymbolRec symbol = dialog->GetSymbol();
    symbol.Number = 2;
    dialog->SetSymbol(symbol);
    dialog->OkBtn->click();
  });
  frame->Edit_Item(find("Symbol"));
  EXPECT_EQ(stored("PICK", "SYMBOL"), "2/0");

  ov_test::on_modal<TGoogleSymFrm>([](TGoogleSymFrm* dialog) {
    dialog->Index = 2;
    dialog->OkBtn->click();
  });
  frame->Edit_Item(find("Icon"));
  EXPECT_EQ(stored("PICK", "ICON"), "2");

  // Each cell is drawn: something other than the background lands in it.
  for (const char* caption : {"Line", "Fill", "Symbol", "Icon"}) {
    SCOPED_TRACE(caption);
    QImage cell(120, 20, QImage::Format_RGB32);
    cell.fill(Qt::cyan);
    {
      QPainter painter(&cell);
      ASSERT_TRUE(Paint_Node_Cell(*node(caption), painter, cell.rect()));
    }
    int drawn = 0;
    for (int y = 4; y < 16; ++y)
      for (int x = 10; x < 110; ++x)
        if (cell.pixelColor(x, y) != QColor(Qt::cyan) && cell.pixelColor(x, y) != QColor(Qt::white)) ++drawn;
    EXPECT_GT(drawn, 0);
  }
}

TEST_F(OptionNodePickersTest, button_cells_open_the_zone_and_meridian_maps_and_special_forms) {
  EXPECT_EQ(button_cell("Zone"), "Zone: 13 South");
  ov_test::on_modal<TGetUtmZoneForm>([](TGetUtmZoneForm* form) {
    form->zoom = 100;
    form->Map_Pressed(17 + 31 * 29 + 15, 200);  // zone 32, northern half
  });
  click_cell_button("Zone");
  EXPECT_EQ(stored("PICK", "ZONE"), "32");
  EXPECT_EQ(button_cell("Zone"), "Zone: 32 North");

  ov_test::on_modal<TGetMeridianForm>([](TGetMeridianForm* form) {
    ASSERT_NE(form->Button_Of(8), nullptr);
    form->Button_Of(8)->click();
  });
  click_cell_button("Meridian");
  EXPECT_EQ(stored("PICK", "MERIDIAN"), "8");

  Option_Node_Dialogs().Pick_From_List_File_Dialog = [](const std::string&, const std::string&, std::string& value) {
    value = "Golden";
    return true;
  };
  click_cell_button("Place");
  EXPECT_EQ(button_cell("Place"), "Golden");

  // A delimiter's button opens the character table at its code.
  Option_Node_Dialogs().Pick_Ascii_Character = [](int& code) {
    if (code != 9) return false;
    code = 59;
    return true;
  };
  click_cell_button("Delimiter");
  EXPECT_EQ(stored("PICK", "DELIMITER"), "59");

  // The BOOLEAN node's button opens its attached group's form.
  EXPECT_EQ(button_cell("Border"), "Options ...");
  click_cell_button("Border");
  EXPECT_NE(box_messages().back().find("not available yet"), std::string::npos);
  int shown = 0;
  Register_Special_Options_Form("MAP_BORDER",
                                [&shown](const TSpecialFormRequest&) { return std::make_unique<TRecordedForm>(shown); });
  click_cell_button("Border");
  EXPECT_EQ(shown, 1);
}

}  // namespace
