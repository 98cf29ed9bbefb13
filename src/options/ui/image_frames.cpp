/*
 * Two option pages that load settings from the program's variable store into controls, write them
 * back, and list them as script lines. The image page holds the picture's file name and one of
 * three ways to place it, and its third way embeds the rectangle page. Each page is built empty,
 * filled by Initialize, and stored by Save. The embedded rectangle page is created in the first
 * Initialize, so that call must come before the image page's Save. Save_OCL looks its lines up by
 * section and key rather than taking values from the controls, though the image page's controls
 * decide which lines are listed.
 */
#include "options/ui/image_frames.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/ui/form_style.h"
#include "options/ui/file_open_edit.h"
#include "options/ui/option_controls.h"
#include "options/ui/option_tabs.h"

namespace {

const char* const rectangle_section = "RECTANGLE_DIMENSIONS";
const char* const location_section = "IMAGE_LOCATION";
// Captions and pattern lists alternate, separated by '|'; the patterns within one list are
// separated by ';'.
const char* const raster_filter =
    "All Raster Images|*.bmp;*.jpg;*.jpeg;*.tif;*.tiff;*.png|Bitmap (*.bmp)|*.bmp|JPEG (*.jpeg,*.jpg)|*.jpeg;*.jpg|"
    "PNG (*.png)|*.png|Targa (*.tga)|*.tga|Tiff (*.tiff,*.tif)|*.tiff;*.tif|All Files (*.*)|*.*";
const char* const world_file_filter =
    ".jfw;*.jgw;*.bpw|TIFF (*.tfw)|*.tfw|JPG (*.jfw,*.jgw)|*.jfw;*.jgw|BMP (*.bpw)|*.bpw";

// The rectangle the four edits stand around.
class TRectangle_Drawing : public QWidget {
 public:
  explicit TRectangle_Drawing(QWidget* parent) : QWidget(parent) { setMinimumSize(120, 60); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(QPen(Qt::black, 2));
    // The inset of 8 pixels on each side keeps the 2-pixel pen inside the widget. At the minimum
    // size of 120 by 60 the outline is 104 by 44.
    painter.drawRect(rect().adjusted(8, 8, -8, -8));
  }
};

// Stacks a caption, an edit and an optional note in one box. The new edit is handed back through
// the reference, so the caller's member is set as a side effect of building the grid. A null note
// adds no label.
QWidget* labelled_edit(QWidget* parent, const char* caption, const char* note, TOptionRealEdit*& edit) {
  auto* box = new QWidget(parent);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new QLabel(QString::fromLatin1(caption), box), 0, Qt::AlignHCenter);
  edit = new TOptionRealEdit(2, false, box);
  // The object name is the caption without its hyphen: "Y-Maximum" gives "YMaximum".
  edit->setObjectName(QString::fromLatin1(caption).remove('-'));
  layout->addWidget(edit);
  if (note) layout->addWidget(new QLabel(QString::fromLatin1(note), box), 0, Qt::AlignHCenter);
  return box;
}

}  // namespace

// --- Rectangle ---------------------------------------------------------------------------------

TRectangle_Frame::TRectangle_Frame(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Rectangle_Frame"));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  grid->addWidget(labelled_edit(this, "Y-Maximum", nullptr, Y_Maximum), 0, 1);
  grid->addWidget(labelled_edit(this, "X-Minimum", "(Western Edge)", X_Minimum), 1, 0);
  grid->addWidget(new TRectangle_Drawing(this), 1, 1);
  grid->addWidget(labelled_edit(this, "X-Maximum", "(Eastern Edge)", X_Maximum), 1, 2);
  grid->addWidget(labelled_edit(this, "Y-Minimum", "(Southern Edge)", Y_Minimum), 2, 1);
  layout->addLayout(grid);
  Error_Panel = new QLabel(QStringLiteral("Error: "), this);
  Error_Panel->setObjectName(QStringLiteral("Error_Panel"));
  Error_Panel->setStyleSheet(QStringLiteral("QLabel { background: red; color: yellow; font-weight: bold; }"));
  Error_Panel->hide();
  layout->addWidget(Error_Panel);
  layout->addStretch(1);
  // The edits must exist before this loop; the labelled_edit calls above have filled the four
  // members. Any change of text then repeats the check of all four limits.
  for (TOptionRealEdit* edit : {X_Minimum, X_Maximum, Y_Minimum, Y_Maximum})
    connect(edit, &QLineEdit::textChanged, this, &TRectangle_Frame::Check_For_Errors);
}

void TRectangle_Frame::Initialize() {
  Apply_Frame_Style(this);
  X_Minimum->Set_Value(GetVarFloat(rectangle_section, "X_MIN", 0));
  X_Maximum->Set_Value(GetVarFloat(rectangle_section, "X_MAX", 0));
  Y_Minimum->Set_Value(GetVarFloat(rectangle_section, "Y_MIN", 0));
  Y_Maximum->Set_Value(GetVarFloat(rectangle_section, "Y_MAX", 0));
  // Run once more when all four values are in, so the warning reflects the complete rectangle and
  // not a half-loaded one. With nothing stored every limit is 0, and both "Xmin = Xmax" and "Ymin
  // = Ymax" are shown.
  Check_For_Errors();
}

// Hides the old warning first, then builds a new one, so a corrected value clears the panel. Each
// axis adds at most one text, since its two tests exclude each other: limits 10 to 5 in X and 0 to
// 20 in Y give only "Xmin > Xmax". The result is a warning only; Save does not consult it.
void TRectangle_Frame::Check_For_Errors() {
  Error_Panel->hide();
  std::string message;
  const double x_min = X_Minimum->Value(), x_max = X_Maximum->Value();
  const double y_min = Y_Minimum->Value(), y_max = Y_Maximum->Value();
  if (x_min == x_max) message += " Xmin = Xmax ";
  if (x_min > x_max) message += " Xmin > Xmax ";
  if (y_min == y_max) message += " Ymin = Ymax ";
  if (y_min > y_max) message += " Ymin > Ymax ";
  if (message.empty()) return;
  Error_Panel->setText(QString::fromStdString(" Warning: " + message));
  Error_Panel->show();
}

void TRectangle_Frame::Save() {
  SetVarFloat(rectangle_section, "X_MIN", X_Minimum->Value());
  SetVarFloat(rectangle_section, "X_MAX", X_Maximum->Value());
  SetVarFloat(rectangle_section, "Y_MIN", Y_Minimum->Value());
  SetVarFloat(rectangle_section, "Y_MAX", Y_Maximum->Value());
}

// The flag is unnamed because all four limits are listed whatever it says.
void TRectangle_Frame::Save_OCL(std::vector<std::string>& list, bool) {
  for (const char* key : {"X_MIN", "X_MAX", "Y_MIN", "Y_MAX"}) list.push_back(Stored_Define_Line(rectangle_section, key));
}

// --- Background image ----------------------------------------------------------------------

TBackground_Image_Frame::TBackground_Image_Frame(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Background_Image_Frame"));
  auto* layout = new QVBoxLayout(this);
  Image_Group = new QGroupBox(QStringLiteral("Background Image"), this);
  Image_File_Name = new TFileOpenEdit(Image_Group);
  (new QVBoxLayout(Image_Group))->addWidget(Image_File_Name);
  layout->addWidget(Image_Group);

  auto* location = new QGroupBox(QStringLiteral("Image Location"), this);
  auto* location_layout = new QVBoxLayout(location);
  PC1 = new TPageControl(location);
  PC1->setObjectName(QStringLiteral("PC1"));
  location_layout->addWidget(PC1);
  Output_Dimensions_Sheet = PC1->Add_Sheet(QStringLiteral("Output Dimensions"), Radio_Tab_Off_Image);
  auto* note = new QLabel(
      QStringLiteral("Use this option if the image extents correspond to the specified project output dimensions."),
      Output_Dimensions_Sheet);
  note->setWordWrap(true);
  (new QVBoxLayout(Output_Dimensions_Sheet))->addWidget(note);
  World_File_Sheet = PC1->Add_Sheet(QStringLiteral("World File"), Radio_Tab_Off_Image);
  {
    auto* page = new QVBoxLayout(World_File_Sheet);
    Manually_Specify = new QGroupBox(QStringLiteral("Manually Specify*"), World_File_Sheet);
    // Unchecking a checkable group box disables its children, so the file name can be edited only
    // while the box is checked.
    Manually_Specify->setCheckable(true);
    World_File_Name = new TFileOpenEdit(Manually_Specify);
    (new QVBoxLayout(Manually_Specify))->addWidget(World_File_Name);
    page->addWidget(Manually_Specify);
    auto* star = new QLabel(
        QStringLiteral("* If unchecked, this program will attempt to find a World File based on the background image "
                       "name."),
        World_File_Sheet);
    star->setWordWrap(true);
    page->addWidget(star);
    page->addStretch(1);
  }
  Manual_Sheet = PC1->Add_Sheet(QStringLiteral("Manually Specify"), Radio_Tab_Off_Image);
  // The sheet gets an empty layout now because Initialize adds the rectangle page through
  // Manual_Sheet->layout(), which would otherwise be null.
  new QVBoxLayout(Manual_Sheet);
  layout->addWidget(location, 1);
  connect(PC1, &TPageControl::MouseDown, this, &TBackground_Image_Frame::PC1MouseDown);
}

void TBackground_Image_Frame::Initialize(bool User_Include_Input_File) {
  Apply_Frame_Style(this);
  Include_Input_File = User_Include_Input_File;
  Image_Group->setVisible(Include_Input_File);
  Setup_File_Open_Edit_From_Var(QStringLiteral("Background Image"), Image_File_Name, "BACKGROUND",
                                QString::fromLatin1(raster_filter), "FILE_NAME");
  Image_Dimensions = GetVarInt(location_section, "METHOD", 0);
  TTabSheet* const sheets[] = {Output_Dimensions_Sheet, World_File_Sheet, Manual_Sheet};
  // METHOD counts from 1 and the array from 0, so a stored 2 activates sheets[1], the world file.
  // The default 0, like any value outside 1 to 3, activates no tab here.
  if (Image_Dimensions >= 1 && Image_Dimensions <= 3) Activate_Radio_Tab(PC1, sheets[Image_Dimensions - 1]);
  // The box shows the opposite of the stored flag: AUTOMATIC true means unchecked. Save inverts it
  // again, and the two must stay paired.
  Manually_Specify->setChecked(!GetVarBool(location_section, "AUTOMATIC", false));
  Setup_File_Open_Edit_From_Var(QStringLiteral("World File"), World_File_Name, location_section,
                                QString::fromLatin1(world_file_filter), "WORLD_FILE");
  // Built once and reused, so a repeated Initialize reloads the values without adding a second
  // rectangle to the sheet.
  if (!Rectangle_Frame) {
    Rectangle_Frame = new TRectangle_Frame(Manual_Sheet);
    Manual_Sheet->layout()->addWidget(Rectangle_Frame);
  }
  Rectangle_Frame->Initialize();
}

// The codes 1, 2 and 3 must keep the order of the sheets array in Initialize, as Save stores
// Image_Dimensions as METHOD.
void TBackground_Image_Frame::PC1MouseDown(int x, int y) {
  Select_Checked_Tab(x, y, 1, Image_Dimensions, Output_Dimensions_Sheet);
  Select_Checked_Tab(x, y, 2, Image_Dimensions, World_File_Sheet);
  Select_Checked_Tab(x, y, 3, Image_Dimensions, Manual_Sheet);
}

void TBackground_Image_Frame::Save() {
  // When the caller left the input file out, its group is hidden and the stored name stays
  // untouched.
  if (Include_Input_File) SetVarFileName("BACKGROUND", "FILE_NAME", Image_File_Name->FileName().toStdString());
  SetVarInt(location_section, "METHOD", Image_Dimensions);
  SetVarBool(location_section, "AUTOMATIC", !Manually_Specify->isChecked());
  SetVarFileName(location_section, "WORLD_FILE", World_File_Name->FileName().toStdString());
  // Stored whichever method is chosen, so the limits survive a switch to another tab.
  Rectangle_Frame->Save();
}

// Without Include_All only the lines the chosen method uses are listed. Method 1 gives METHOD
// alone, method 2 adds AUTOMATIC, plus WORLD_FILE if the box is checked, and method 3 adds the
// four limits. The background's FILE_NAME depends only on Include_Input_File.
void TBackground_Image_Frame::Save_OCL(std::vector<std::string>& list, bool Include_All) {
  if (Include_Input_File) list.push_back(Stored_Define_Line("BACKGROUND", "FILE_NAME"));
  list.push_back(Stored_Define_Line(location_section, "METHOD"));
  if (Include_All || Image_Dimensions == 2) {
    list.push_back(Stored_Define_Line(location_section, "AUTOMATIC"));
    if (Include_All || Manually_Specify->isChecked()) list.push_back(Stored_Define_Line(location_section, "WORLD_FILE"));
  }
  if (Include_All || Image_Dimensions == 3) Rectangle_Frame->Save_OCL(list, Include_All);
}
