/*
 * Lets the user choose how map symbols are drawn, one checkable tab per method, and lists the
 * choices as script lines. The constructor builds the widgets, binds them to keys in the variable
 * store and ends with update_form, which reads the radio states the bindings set up. Later clicks
 * on the mode buttons run update_form again, while clicks on tabs go to the flags that say whether
 * a method is in use. save_ocl_commands consults those flags and radio buttons to decide which
 * keys matter. Three tabs share one size panel design, told apart by key prefix.
 */
#include "options/ui/sym_ops_form.h"

#include <QComboBox>
#include <QCursor>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <filesystem>

#include "core/composite_options.h"
#include "core/program_variables.h"
#include "core/ui/file_prompts.h"
#include "core/ui/form_style.h"
#include "database/misc_table.h"
#include "database_tools/ui/table_list_dialog.h"
#include "graphics_tables/render/preview_images.h"
#include "graphics_tables/ui/color_button.h"
#include "graphics_tables/ui/symbol_picker.h"
#include "options/ui/option_controls.h"
#include "options/ui/option_tabs.h"

namespace {

// Holds the dialog's settings except the range table and hyperlink table names, which are kept in
// TABLES. The symbol table is read from SYS and is not bound here.
const char* const symap_section = "SYMAP";

// Returns the list and not its frame, because the list is what gets bound to a key. A caller that
// also has to enable or recaption the frame can receive it through group; null means it is not
// wanted. Qt parentage owns both widgets.
QComboBox* column_group(QWidget* parent, QBoxLayout* layout, const QString& caption, QGroupBox** group = nullptr) {
  auto* box = new QGroupBox(caption, parent);
  auto* list = new QComboBox(box);
  (new QVBoxLayout(box))->addWidget(list);
  layout->addWidget(box);
  if (group) *group = box;
  return list;
}

}  // namespace

// Builds the Dimensions box shared by the uniform, column and circle pages and returns its
// controls unbound; bind_size_panel connects them to keys later. The page must already have its
// box layout, since the finished box is appended to it. non_negative_maximum affects the Maximum
// edit alone: the uniform page passes true, the other two false.
TSymOpsForm::TSizePanel TSymOpsForm::build_size_panel(QWidget* page, bool non_negative_maximum) {
  TSizePanel panel;
  auto* dimensions = new QGroupBox(QStringLiteral("Dimensions"), page);
  auto* grid = new QGridLayout(dimensions);
  panel.Uniform = new QRadioButton(QStringLiteral("Uniform"), dimensions);
  panel.Variable = new QRadioButton(QStringLiteral("Variable"), dimensions);
  grid->addWidget(panel.Uniform, 0, 0);
  grid->addWidget(panel.Variable, 0, 1);
  panel.Size_Group = new QGroupBox(QStringLiteral("Size"), dimensions);
  panel.Size = new TOptionRealEdit(2, true, panel.Size_Group);
  (new QVBoxLayout(panel.Size_Group))->addWidget(panel.Size);
  grid->addWidget(panel.Size_Group, 1, 0);
  panel.Scaling_Group = new QGroupBox(QStringLiteral("Scaling"), dimensions);
  auto* scaling = new QGridLayout(panel.Scaling_Group);
  // Parented to Scaling_Group and not to dimensions, so that Qt's exclusivity among sibling radio
  // buttons keeps this pair apart from Uniform and Variable.
  panel.Linear = new QRadioButton(QStringLiteral("Linear"), panel.Scaling_Group);
  panel.Range = new QRadioButton(QStringLiteral("Range"), panel.Scaling_Group);
  panel.Multiplier_Label = new QLabel(QStringLiteral("Multiplier:"), panel.Scaling_Group);
  panel.Multiplier = new TOptionRealEdit(2, false, panel.Scaling_Group);
  panel.Minimum_Label = new QLabel(QStringLiteral("Minimum:"), panel.Scaling_Group);
  panel.Minimum = new TOptionRealEdit(2, false, panel.Scaling_Group);
  panel.Maximum_Label = new QLabel(QStringLiteral("Maximum:"), panel.Scaling_Group);
  panel.Maximum = new TOptionRealEdit(2, non_negative_maximum, panel.Scaling_Group);
  scaling->addWidget(panel.Linear, 0, 0);
  scaling->addWidget(panel.Multiplier_Label, 0, 1);
  scaling->addWidget(panel.Multiplier, 0, 2);
  scaling->addWidget(panel.Range, 1, 0);
  scaling->addWidget(panel.Minimum_Label, 1, 1);
  scaling->addWidget(panel.Minimum, 1, 2);
  scaling->addWidget(panel.Maximum_Label, 2, 1);
  scaling->addWidget(panel.Maximum, 2, 2);
  grid->addWidget(panel.Scaling_Group, 1, 1);
  panel.Column_Group = new QGroupBox(QStringLiteral("Data Column"), dimensions);
  panel.Column = new QComboBox(panel.Column_Group);
  (new QVBoxLayout(panel.Column_Group))->addWidget(panel.Column);
  grid->addWidget(panel.Column_Group, 2, 0, 1, 2);
  // The cast is unchecked: a page whose layout is missing or is a grid would break here. The
  // callers create a QVBoxLayout on the page just before calling.
  static_cast<QBoxLayout*>(page->layout())->addWidget(dimensions);
  // clicked is emitted for user clicks and not for setChecked, so setting a button from code does
  // not run update_form while other pages are still unbuilt.
  for (QRadioButton* button : {panel.Uniform, panel.Variable, panel.Linear, panel.Range})
    connect(button, &QRadioButton::clicked, this, &TSymOpsForm::update_form);
  return panel;
}

TSymOpsForm::TSymOpsForm(QWidget* owner)
    : TOptionDialog(owner, QStringLiteral("Symbol Options"), QStringLiteral("SymOpsForm"), 0) {
  auto* layout = new QVBoxLayout(this);
  PC = new TPageControl(this);
  layout->addWidget(PC);
  Uniform_Sheet = PC->Add_Sheet(QStringLiteral("Uniform"), Check_Tab_Off_Image);
  Column_Sheet = PC->Add_Sheet(QStringLiteral("Column-Based"), Check_Tab_Off_Image);
  Circles_Sheet = PC->Add_Sheet(QStringLiteral("Circles"), Check_Tab_Off_Image);
  Table_Sheet = PC->Add_Sheet(QStringLiteral("Table-Based"), Check_Tab_Off_Image);
  Images_Sheet = PC->Add_Sheet(QStringLiteral("Images"), Check_Tab_Off_Image);
  Hyperlinks_Sheet = PC->Add_Sheet(QStringLiteral("Hyperlinks"), Check_Tab_Off_Image);
  // The tab is hidden, but its page is still built, bound and listed like the others, so its
  // stored settings keep passing through the dialog.
  Hyperlinks_Sheet->SetTabVisible(false);
  connect(PC, &TPageControl::MouseDown, this, &TSymOpsForm::PCMouseDown);

  auto* uniform = new QVBoxLayout(Uniform_Sheet);
  auto* symbol_group = new QGroupBox(QStringLiteral("Symbol"), Uniform_Sheet);
  Symbol_Image = new TClickPicture(symbol_group, [this] { Symbol_ImageClick(); });
  (new QVBoxLayout(symbol_group))->addWidget(Symbol_Image);
  uniform->addWidget(symbol_group);
  Unisym = build_size_panel(Uniform_Sheet, true);

  auto* column_based = new QVBoxLayout(Column_Sheet);
  Symbol_Column = column_group(Column_Sheet, column_based, QStringLiteral("Symbol Column"));
  Colmsym = build_size_panel(Column_Sheet, false);

  auto* circles = new QVBoxLayout(Circles_Sheet);
  auto* color = new QGroupBox(QStringLiteral("Color"), Circles_Sheet);
  auto* color_layout = new QGridLayout(color);
  Monochrome = new QRadioButton(QStringLiteral("Monochrome"), color);
  Monochrome_Color = new TovColorButton(color);
  Variable_Color = new QRadioButton(QStringLiteral("Variable"), color);
  Color_Column_Group = new QGroupBox(QStringLiteral("Color Column"), color);
  Color_Column = new QComboBox(Color_Column_Group);
  (new QVBoxLayout(Color_Column_Group))->addWidget(Color_Column);
  color_layout->addWidget(Monochrome, 0, 0);
  color_layout->addWidget(Monochrome_Color, 0, 1);
  color_layout->addWidget(Variable_Color, 1, 0);
  color_layout->addWidget(Color_Column_Group, 1, 1);
  circles->addWidget(color);
  auto* filling = new QGroupBox(QStringLiteral("Filling"), Circles_Sheet);
  auto* filling_layout = new QHBoxLayout(filling);
  Fill = new QRadioButton(QStringLiteral("Fill"), filling);
  Hollow = new QRadioButton(QStringLiteral("Hollow"), filling);
  Perimeter_Thickness = Make_Spin_Edit(filling, 1, 10);
  filling_layout->addWidget(Fill);
  filling_layout->addWidget(Hollow);
  filling_layout->addWidget(new QLabel(QStringLiteral("Perimeter Thickness:"), filling));
  filling_layout->addWidget(Perimeter_Thickness);
  circles->addWidget(filling);
  Circsym = build_size_panel(Circles_Sheet, false);
  // Only the color pair reruns the enabling rules; Fill and Hollow are left out because
  // update_form has no rule that depends on them.
  for (QRadioButton* button : {Monochrome, Variable_Color})
    connect(button, &QRadioButton::clicked, this, &TSymOpsForm::update_form);

  auto* table = new QGridLayout(Table_Sheet);
  Table_Z_Column = new QComboBox(Table_Sheet);
  Range_Table_Button = new QPushButton(Table_Sheet);
  table->addWidget(new QLabel(QStringLiteral("Z-Column:"), Table_Sheet), 0, 0);
  table->addWidget(Table_Z_Column, 0, 1);
  table->addWidget(new QLabel(QStringLiteral("Range Table:"), Table_Sheet), 1, 0);
  table->addWidget(Range_Table_Button, 1, 1);
  table->setRowStretch(2, 1);
  connect(Range_Table_Button, &QPushButton::clicked, this, &TSymOpsForm::Range_Table_ButtonClick);

  auto* images = new QVBoxLayout(Images_Sheet);
  Image_Column = column_group(Images_Sheet, images, QStringLiteral("Column That Contains Image File Names"));
  auto* scale = new QGroupBox(QStringLiteral("Image Dimensions Based On ..."), Images_Sheet);
  auto* scale_layout = new QGridLayout(scale);
  Map_Units = new QRadioButton(QStringLiteral("Map Units"), scale);
  Percent_Size = new QRadioButton(QStringLiteral("% of Project Size"), scale);
  Units_Width_Label = new QLabel(QStringLiteral("Width (Map Units):"), scale);
  Units_Width = new TOptionRealEdit(9, false, scale);
  Units_Height_Label = new QLabel(QStringLiteral("Height (Map Units):"), scale);
  Units_Height = new TOptionRealEdit(9, false, scale);
  Percent_Width_Label = new QLabel(QStringLiteral("Width (%):"), scale);
  Percent_Width = new TOptionRealEdit(2, true, scale);
  Percent_Height_Label = new QLabel(QStringLiteral("Height (%):"), scale);
  Percent_Height = new TOptionRealEdit(2, true, scale);
  scale_layout->addWidget(Map_Units, 0, 0, 1, 2);
  scale_layout->addWidget(Units_Width_Label, 1, 0);
  scale_layout->addWidget(Units_Width, 1, 1);
  scale_layout->addWidget(Units_Height_Label, 2, 0);
  scale_layout->addWidget(Units_Height, 2, 1);
  scale_layout->addWidget(Percent_Size, 0, 2, 1, 2);
  scale_layout->addWidget(Percent_Width_Label, 1, 2);
  scale_layout->addWidget(Percent_Width, 1, 3);
  scale_layout->addWidget(Percent_Height_Label, 2, 2);
  scale_layout->addWidget(Percent_Height, 2, 3);
  images->addWidget(scale);

  auto* hyperlinks = new QVBoxLayout(Hyperlinks_Sheet);
  Hyperlink_Column = column_group(Hyperlinks_Sheet, hyperlinks, QStringLiteral("Column That Contains Hyperlinks"));
  auto* link_table = new QGroupBox(QStringLiteral("Hyperlink Table To Be Created"), Hyperlinks_Sheet);
  Hyperlink_Table = new QPushButton(link_table);
  (new QVBoxLayout(link_table))->addWidget(Hyperlink_Table);
  hyperlinks->addWidget(link_table);
  connect(Hyperlink_Table, &QPushButton::clicked, this, &TSymOpsForm::Hyperlink_TableClick);
  Finish_Layout();

  // Column lists in the order the dialog fills them, then every setting.
  Bindings.Column(Unisym.Column, symap_section, "UNISYM_Z_COLUMN", 2);
  Bindings.Column(Symbol_Column, symap_section, "COLMSYM_SYMBOL_COLUMN", 2);
  Bindings.Column(Colmsym.Column, symap_section, "COLMSYM_Z_COLUMN", 2);
  Bindings.Column(Color_Column, symap_section, "CIRCSYM_COLOR_COLUMN", 2);
  Bindings.Column(Circsym.Column, symap_section, "CIRCSYM_Z_COLUMN", 2);
  Bindings.Column(Table_Z_Column, symap_section, "TABSYM_Z_COLUMN", 2);
  Bindings.Column(Image_Column, symap_section, "IMAGE_NAME_COLUMN", 2);
  Bindings.Column(Hyperlink_Column, symap_section, "HYPERLINK_COLUMN", 2);
  Bindings.Check_Tab(Uniform_Sheet, uniform_checkbox, symap_section, "PLOT_UNISYM");
  // The symbol has no control of its own to bind, so it is held in Unisym_Symbol. The size field
  // of the stored pair carries the symbol number: a pair with size 12 is read as Number 12 with
  // its color, and SetVarSymbol writes both back.
  Bindings.Custom(
      [this] {
        const TSizeColor symbol = GetVarSizeColor(symap_section, "UNISYM_SYMBOL");
        Unisym_Symbol = {symbol.size, symbol.color};
      },
      [this] { SetVarSymbol(symap_section, "UNISYM_SYMBOL", Unisym_Symbol); });
  bind_size_panel(Unisym, "UNISYM");
  Bindings.Check_Tab(Column_Sheet, column_based_checkbox, symap_section, "PLOT_COLMSYM");
  bind_size_panel(Colmsym, "COLMSYM");
  Bindings.Check_Tab(Circles_Sheet, circles_checkbox, symap_section, "PLOT_CIRCSYM");
  Bindings.Spin(Perimeter_Thickness, symap_section, "CIRCSYM_PERIMETER_THICKNESS");
  Bindings.Radio_Pair(Fill, Hollow, symap_section, "FILL_CIRCSYM");
  Bindings.Radio_Pair(Monochrome, Variable_Color, symap_section, "MONOCHROME_CIRCSYM");
  Bindings.Color(Monochrome_Color, symap_section, "MONOCHROME_CIRCSYM_COLOR");
  bind_size_panel(Circsym, "CIRCSYM");
  Bindings.Check_Tab(Table_Sheet, table_based_checkbox, symap_section, "PLOT_TABSYM");
  // The button's caption is the value itself: it is read from TABLES into the text and written
  // back from there, so the caption must never show anything but the table name.
  Bindings.Custom(
      [this] { Range_Table_Button->setText(QString::fromStdString(GetVarString("TABLES", "SYMBOL_RANGE_TABLE", ""))); },
      [this] { SetVarString("TABLES", "SYMBOL_RANGE_TABLE", Range_Table_Button->text().toStdString()); });
  Bindings.Check_Tab(Images_Sheet, Include_Images, symap_section, "INCLUDE_IMAGES");
  // Stored as a number, not a flag: 1 stands for Map_Units and 2 for Percent_Size. Code that reads
  // IMAGE_SCALE_TYPE depends on these values, so they must not be renumbered.
  Bindings.Choice({{Map_Units, 1}, {Percent_Size, 2}}, symap_section, "IMAGE_SCALE_TYPE");
  Bindings.Real(Units_Width, symap_section, "IMAGE_MAP_UNITS_WIDTH");
  Bindings.Real(Units_Height, symap_section, "IMAGE_MAP_UNITS_HEIGHT");
  Bindings.Real(Percent_Width, symap_section, "IMAGE_MAP_PERCENT_WIDTH");
  Bindings.Real(Percent_Height, symap_section, "IMAGE_MAP_PERCENT_HEIGHT");
  Bindings.Check_Tab(Hyperlinks_Sheet, Include_Hyperlinks, symap_section, "INCLUDE_HYPERLINKS");
  // A stored maps/links.tab is shown as links.tab, and since the caption is what gets written
  // back, the folder part is gone from the store after that.
  Bindings.Custom(
      [this] {
        // Stored by its file name alone: it is made in the project folder.
        const std::string file = GetVarString("TABLES", "HYPERLINK_TABLE", "");
        Hyperlink_Table->setText(QString::fromStdString(std::filesystem::path(file).filename().string()));
      },
      [this] { SetVarString("TABLES", "HYPERLINK_TABLE", Hyperlink_Table->text().toStdString()); });
  // After the scale buttons' group, so that the rules see one chosen.
  for (QRadioButton* button : {Map_Units, Percent_Size})
    connect(button, &QRadioButton::clicked, this, &TSymOpsForm::update_form);
  // update_form comes last because it touches controls on several pages and reads Unisym_Symbol;
  // run before the bindings it would work from unset radio buttons.
  PC->SetActivePage(Uniform_Sheet);
  update_form();
}

// Derives the keys from the prefix: CIRCSYM gives CIRCSYM_FIXED, CIRCSYM_FIXED_SIZE,
// CIRCSYM_LINEAR and so on. The panel's column list is not bound here, as the constructor has done
// that with the other column lists. A new panel therefore needs its own Column binding as well as
// this call.
void TSymOpsForm::bind_size_panel(TSizePanel& panel, const std::string& prefix) {
  Bindings.Radio_Pair(panel.Uniform, panel.Variable, symap_section, prefix + "_FIXED");
  Bindings.Real(panel.Size, symap_section, prefix + "_FIXED_SIZE");
  Bindings.Radio_Pair(panel.Linear, panel.Range, symap_section, prefix + "_LINEAR");
  Bindings.Real(panel.Multiplier, symap_section, prefix + "_SCALER");
  Bindings.Real(panel.Minimum, symap_section, prefix + "_MIN");
  Bindings.Real(panel.Maximum, symap_section, prefix + "_MAX");
}

// Uniform leaves just the Size group enabled. Variable turns that off and enables Scaling and Data
// Column, where Linear opens the multiplier and Range opens the minimum and maximum.
void TSymOpsForm::update_size_panel(const TSizePanel& panel) {
  const bool variable = panel.Variable->isChecked();
  Enable_Captioned_Group(panel.Size_Group, QStringLiteral("Size"), !variable);
  Enable_Captioned_Group(panel.Scaling_Group, QStringLiteral("Scaling"), variable);
  Enable_Captioned_Group(panel.Column_Group, QStringLiteral("Data Column"), variable);
  // Both tests include variable, so under Uniform neither set is enabled even though Linear or
  // Range is still checked. Switching back to Variable then restores the earlier choice.
  const bool linear = variable && panel.Linear->isChecked(), range = variable && panel.Range->isChecked();
  panel.Multiplier_Label->setEnabled(linear);
  panel.Multiplier->setEnabled(linear);
  for (QWidget* control :
       std::initializer_list<QWidget*>{panel.Minimum_Label, panel.Minimum, panel.Maximum_Label, panel.Maximum})
    control->setEnabled(range);
}

// Brings the symbol picture and the state of the controls in line with the current choices. It
// sets no stored variable itself and starts from the buttons each time, so it can be called again
// at any point after construction.
void TSymOpsForm::update_form() {
  // A new white image is made on each run, so the previous symbol never shows through; with no
  // symbol table named, the picture simply stays white.
  QImage image(Symbol_Image->size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  const std::string table = GetVarString("SYS", "SYMBOL_TABLE", "");
  if (!table.empty()) Draw_Vector_Symbol_On_Image(table, Unisym_Symbol.Number, Unisym_Symbol.Color, 10, image);
  Symbol_Image->setPixmap(QPixmap::fromImage(image));

  update_size_panel(Unisym);
  update_size_panel(Colmsym);
  update_size_panel(Circsym);
  Enable_Captioned_Group(Color_Column_Group, QStringLiteral("Color Column"), Variable_Color->isChecked());
  // Hidden, not grayed, when the color comes from a column, whereas the column group keeps its
  // place and is only disabled.
  Monochrome_Color->setVisible(Monochrome->isChecked());
  // Tested separately, not as opposites: if neither button were checked, both sets of edits would
  // be disabled.
  const bool units = Map_Units->isChecked(), percent = Percent_Size->isChecked();
  for (QWidget* control :
       std::initializer_list<QWidget*>{Units_Width_Label, Units_Width, Units_Height_Label, Units_Height})
    control->setEnabled(units);
  for (QWidget* control :
       std::initializer_list<QWidget*>{Percent_Width_Label, Percent_Width, Percent_Height_Label, Percent_Height})
    control->setEnabled(percent);
}

// The handler receives a position and not the tab that was hit, so the same point is offered to
// each tab with its flag. A further checkable tab needs a line here, a Check_Tab binding in the
// constructor and a block in save_ocl_commands.
void TSymOpsForm::PCMouseDown(int x, int y) {
  Toggle_Check_Tab(x, y, uniform_checkbox, Uniform_Sheet);
  Toggle_Check_Tab(x, y, column_based_checkbox, Column_Sheet);
  Toggle_Check_Tab(x, y, circles_checkbox, Circles_Sheet);
  Toggle_Check_Tab(x, y, table_based_checkbox, Table_Sheet);
  Toggle_Check_Tab(x, y, Include_Images, Images_Sheet);
  Toggle_Check_Tab(x, y, Include_Hyperlinks, Hyperlinks_Sheet);
}

// The picker works on local copies, and Unisym_Symbol is replaced only when it returns true. The
// choice reaches the store later, through the custom binding, while update_form redraws the
// picture at once.
void TSymOpsForm::Symbol_ImageClick() {
  std::string table = GetVarString("SYS", "SYMBOL_TABLE", "");
  int number = Unisym_Symbol.Number;
  TColor color = Unisym_Symbol.Color;
  if (Select_Symbol_Dialog(table, number, color, true)) Unisym_Symbol = {number, color};
  update_form();
}

// The present caption is the starting name, and it changes only if the list dialog returns true.
// Nothing is stored here; the binding takes the name from the caption.
void TSymOpsForm::Range_Table_ButtonClick() {
  std::string name = Range_Table_Button->text().toStdString();
  if (Table_List_Dialog("Symbol Range Table", name, mttPointmapRange))
    Range_Table_Button->setText(QString::fromStdString(name));
}

// The prompt works on a line edit, so a temporary one that is never shown carries the name in and
// out. An unchanged text leaves the caption alone; otherwise the folder is cut off, so choosing
// /data/run/links.tab leaves links.tab.
void TSymOpsForm::Hyperlink_TableClick() {
  QLineEdit chosen;
  chosen.setText(Hyperlink_Table->text());
  Prompt_Output_File_Name(&chosen, "Hyperlink Table", "tab");
  if (chosen.text() != Hyperlink_Table->text())
    Hyperlink_Table->setText(
        QString::fromStdString(std::filesystem::path(chosen.text().toStdString()).filename().string()));
}

// Lists one panel's keys after the caller has listed the prefix's _FIXED key. The second argument
// says whether a key matters in the present mode. With Variable and Range checked, _FIXED_SIZE and
// _SCALER get false, while _MIN and _MAX get true.
void TSymOpsForm::size_lines(TDefineLines& line, const TSizePanel& panel, const std::string& prefix) {
  line(prefix + "_FIXED_SIZE", panel.Uniform->isChecked());
  // Under Uniform the column and scaling keys have no effect, so a short listing ends here; a full
  // listing goes on through all of them.
  if (!line.All() && !panel.Variable->isChecked()) return;
  line(prefix + "_Z_COLUMN");
  line(prefix + "_LINEAR");
  line(prefix + "_SCALER", panel.Linear->isChecked());
  line(prefix + "_MIN", panel.Range->isChecked());
  line(prefix + "_MAX", panel.Range->isChecked());
}

// Each tab's own switch is listed even when it is off, so the script states that the method is not
// used; the details follow only when the tab is checked or everything is wanted. The conditions
// come from this dialog's flags and buttons, which is why listing needs a constructed form.
void TSymOpsForm::save_ocl_commands(std::vector<std::string>& list, bool include_all) {
  TDefineLines line(list, symap_section, include_all);
  line("PLOT_UNISYM");
  if (include_all || uniform_checkbox) {
    line("UNISYM_SYMBOL");
    line("UNISYM_FIXED");
    size_lines(line, Unisym, "UNISYM");
  }
  line("PLOT_COLMSYM");
  if (include_all || column_based_checkbox) {
    line("COLMSYM_SYMBOL_COLUMN");
    line("COLMSYM_FIXED");
    size_lines(line, Colmsym, "COLMSYM");
  }
  line("PLOT_CIRCSYM");
  if (include_all || circles_checkbox) {
    line("CIRCSYM_FIXED");
    size_lines(line, Circsym, "CIRCSYM");
    line("MONOCHROME_CIRCSYM");
    // The fixed color and the color column exclude each other, so a short listing has reason for
    // one of them: with Monochrome checked the color gets true and the column false.
    line("MONOCHROME_CIRCSYM_COLOR", Monochrome->isChecked());
    line("CIRCSYM_COLOR_COLUMN", Variable_Color->isChecked());
    line("FILL_CIRCSYM");
    line("CIRCSYM_PERIMETER_THICKNESS");
  }
  line("PLOT_TABSYM");
  if (include_all || table_based_checkbox) {
    line("TABSYM_Z_COLUMN");
    // The line writer was created for SYMAP, so a key from another section has to name its section
    // through In.
    line.In("TABLES", "SYMBOL_RANGE_TABLE");
  }
  line("INCLUDE_IMAGES");
  if (include_all || Include_Images) {
    line("IMAGE_NAME_COLUMN");
    line("IMAGE_SCALE_TYPE");
    // Width and height go together: the pair in map units or the pair in percent is marked as
    // relevant, following the chosen scale type.
    line.Keys({"IMAGE_MAP_UNITS_WIDTH", "IMAGE_MAP_UNITS_HEIGHT"}, Map_Units->isChecked());
    line.Keys({"IMAGE_MAP_PERCENT_WIDTH", "IMAGE_MAP_PERCENT_HEIGHT"}, Percent_Size->isChecked());
  }
  line("INCLUDE_HYPERLINKS");
  if (include_all || Include_Hyperlinks) {
    line("HYPERLINK_COLUMN");
    line.In("TABLES", "HYPERLINK_TABLE");
  }
}

void Install_Symbol_Options_Dialog() {
  // The request and the flag are ignored, because this dialog works on fixed sections whatever
  // node opens it. The form gets no Qt owner, which leaves the unique_ptr as the one place that
  // destroys it.
  Register_Option_Dialog<TSymOpsForm>("SYMBOL_OPTIONS", [](const TSpecialFormRequest&, bool) {
    return std::make_unique<TSymOpsForm>(nullptr);
  });
}
