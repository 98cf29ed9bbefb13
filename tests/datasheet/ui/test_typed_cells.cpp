#include <gtest/gtest.h>

#include <QImage>
#include <QPushButton>

#include <filesystem>
#include <string>

#include "core/program_environment.h"
#include "core/program_variables.h"
#include "datasheet/column_types.h"
#include "datasheet/ui/sheet_window_fixture.h"
#include "datasheet_tools/ui/typed_cells.h"
#include "graphics_tables/ui/raster_symbol_picker.h"
#include "plot2d/ui/plot_dialog_services.h"

namespace {

namespace fs = std::filesystem;

// The cells that open a picker of the graphics tables or the project
// database: the picked value becomes the cell's text, a cancelled or
// refused pick leaves the text as it was.
class TypedCells : public ov_test::DatasheetTest {
 protected:
  void TearDown() override {
    Set_Table_List_Dialog(nullptr);
    DatasheetTest::TearDown();
  }
};

TEST_F(TypedCells, a_raster_symbol_cell_takes_the_number_of_the_picked_file) {
  const fs::path folder = project / "Raster Symbols";
  fs::create_directories(folder);
  QImage image(16, 16, QImage::Format_RGB32);
  image.fill(Qt::red);
  // Sorted by name: 0007.bmp is the first symbol, logo.bmp the second.
  for (const char* name : {"0007.bmp", "logo.bmp"})
    ASSERT_TRUE(image.save(QString::fromStdString((folder / name).string()), "BMP"));
  DNA->Raster_Symbols_Folder = folder.string() + "/";

  std::string text = "1";
  ov_test::on_next_modal([](QWidget* modal) {
    auto* form = qobject_cast<TGoogleSymFrm*>(modal);
    ASSERT_NE(form, nullptr);
    form->Index = 1;
    form->OkBtn->click();
  });
  ASSERT_TRUE(Edit_Typed_Cell(text, "Symbol", ctRasterSym, QRect(0, 0, 40, 20), nullptr));
  EXPECT_EQ(text, "7");

  // A file whose name is no number: said, and the cell keeps its text.
  ov_test::on_next_modal([](QWidget* modal) {
    auto* form = qobject_cast<TGoogleSymFrm*>(modal);
    ASSERT_NE(form, nullptr);
    form->Index = 2;
    form->OkBtn->click();
  });
  ASSERT_TRUE(Edit_Typed_Cell(text, "Symbol", ctRasterSym, QRect(0, 0, 40, 20), nullptr));
  EXPECT_EQ(text, "7");
  ASSERT_FALSE(messages.requests.empty());
  EXPECT_EQ(messages.requests.back().text, "Invalid filename for raster symbol.  Expecting a name such as '0001.bmp'");
}

TEST_F(TypedCells, an_xyz_table_cell_takes_the_table_picked_from_the_project) {
  static std::string asked_kind;
  Set_Table_List_Dialog([](const std::string&, const std::string& kind, std::string& table) {
    asked_kind = kind;
    if (table != "Old Wells") return false;
    table = "Pumping Wells";
    return true;
  });
  std::string text = " Old Wells ";
  ASSERT_TRUE(Edit_Typed_Cell(text, "Table", ctXYZTable, QRect(), nullptr));
  EXPECT_EQ(asked_kind, "XYZ Table");
  EXPECT_EQ(text, "Pumping Wells");
  // Cancelled: the (trimmed) text stays.
  text = "Other";
  ASSERT_TRUE(Edit_Typed_Cell(text, "Table", ctXYZTable, QRect(), nullptr));
  EXPECT_EQ(text, "Other");
}

}  // namespace
