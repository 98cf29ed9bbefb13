/*
 * Puts up the viewer's modal dialogs for image export and compass labels, its About box with an
 * OpenGL report, and the holder for the print quality dialog. The four export functions share one
 * path: run_dialog builds a TBitmapDlg, a `fill` callback loads the options of the one format, and
 * after OK a `take` callback reads them back into the caller's variables. The dialog checks and
 * completes the file name itself before it closes, so the caller receives the name as accept()
 * left it. TGraphicType doubles as the index into the text table and the option groups, so the
 * enum, the table and the group array must keep the same order. The OpenGL report needs a current
 * context, and its text is handed to the About box as a plain string.
 */
#include "Scenaro3D/ui/bitmap_dialog.h"

#include <GL/gl.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Scenaro3D/scene_base.h"
#include "Scenaro3D/ui/tiled_render.h"
#include "Scenaro3D/ui/typed_output_file.h"
#include "core/file_utilities.h"
#include "core/format_text.h"
#include "core/ui/help_window.h"
#include "core/message_boxes.h"
#include "core/service_slots.h"
#include "core/ui/form_style.h"
#include "core/zardoz.h"
#include "graphics_tables/ui/color_button.h"

namespace bitmap_dialog_detail {

// One row per TGraphicType value, found by using the enum as the index (gtBMP is row 0, gtTIF row
// 3). A new format needs its row at the matching position, or the dialog shows another format's
// captions and suffix.
struct TFormatText {
  const char* group;
  const char* extension;
  const char* caption;
  const char* filter;
};
// The file dialogs take Qt's filter form of "Name (*.a;*.b)".
const TFormatText Format_Texts[4] = {
    {"BMP Color Options", "bmp", "Export Windows Bitmap", "Windows Bitmap (*.bmp)"},
    {"Quality/Compression Options", "jpg", "Export JPEG", "JPEG (*.jpg *.jpeg)"},
    {"PNG Options", "png", "Export PNG", "PNG (*.png)"},
    {"TIFF Options", "tif", "Export TIFF", "TIFF (*.tif *.tiff)"},
};

// (code, text) lists of the format options.
const std::pair<int, const char*> Bmp_Formats[] = {{1, "Black/White"},  {2, "16 Colors"},    {3, "256 Colors"},
                                                   {5, "16 Bit Color"}, {6, "24 Bit Color"}, {7, "32 bit Color"}};
// The first number of each pair is what the caller stores, the position in the list is only what
// the combo box uses. For PNG the two happen to agree.
const std::pair<int, const char*> Png_Compressions[] = {{0, "Low"}, {1, "Medium"}, {2, "High"}};
// Here code and position differ: "True Color" has code 5 but sits at index 3. Calls that take an
// index, such as setCurrentIndex(3), must not be given the code.
const std::pair<int, const char*> Tiff_Formats[] = {
    {2, "256 Gray Levels"}, {3, "16 Colors"}, {4, "256 Colors"}, {5, "True Color"}};
// The texts can be reworded freely, since only the code travels back to the caller; changing a
// code would change the meaning of values already stored.
const std::pair<int, const char*> Tiff_Compressions[] = {{0, "None"}, {1, "Packbits"}};

// Builds a combo box that keeps each code as the item's user data, which is what select_code and
// chosen_code work on. N is deduced from the array, so adding a pair needs no separate count. Qt
// selects the first item when it enters an empty list, so a list that should start elsewhere has
// to be set afterwards.
template <std::size_t N>
QComboBox* code_list(QWidget* parent, const std::pair<int, const char*> (&items)[N]) {
  auto* list = new QComboBox(parent);
  for (const auto& [code, text] : items) list->addItem(text, code);
  return list;
}

// A code outside the list leaves the designed choice.
void select_code(QComboBox* list, int code, int designed_index) {
  // findData gives -1 for an unknown code. BMP code 4, for instance, is not in its list, so with
  // designed_index 0 the box shows "Black/White", and OK then hands back code 1. A designed_index
  // of -1 leaves the box without a selection.
  const int index = list->findData(code);
  list->setCurrentIndex(index >= 0 ? index : designed_index);
}

// With nothing selected currentData() is an invalid QVariant and toInt() gives 0, which looks like
// a real code. A list that may be without a selection therefore needs its currentIndex() tested
// first, as the TIFF export does.
int chosen_code(const QComboBox* list) { return list->currentData().toInt(); }

// Runs one dialog: creates it, lets `fill` set the controls, shows it and
// lets `take` read them back on OK.
template <typename Fill, typename Take>
bool run_dialog(QWidget* owner, TGraphicType kind, const std::string& folder, std::string& FileName, int& Width,
                int& Height, TColor& BGColor, bool& Display, Fill fill, Take take) {
  // The try block spans building, showing and reading back, so an exception from either callback
  // also ends in the error box and a false result instead of reaching the caller.
  try {
    TBitmapDlg dialog(owner, kind, folder);
    // The spin boxes limit what they are given to 1..1000000, so a width of 0 appears, and comes
    // back after OK, as 1. The sizes must be set before exec(), because showing the dialog derives
    // the aspect ratio from them.
    dialog.WidthEd->setValue(Width);
    dialog.HeightEd->setValue(Height);
    dialog.BgColorBtn->Set_Color(BGColor);
    dialog.DisplayCb->setChecked(Display);
    fill(dialog);
    // Cancel leaves here, before the first write to a reference parameter, so the caller's values
    // stay as they were.
    if (dialog.exec() != QDialog::Accepted) return false;
    // By now accept() has replaced the typed text with the completed path, so the edit can be read
    // without further treatment.
    FileName = dialog.FileNameEd->text().toStdString();
    Width = dialog.WidthEd->value();
    Height = dialog.HeightEd->value();
    BGColor = dialog.BgColorBtn->Color();
    Display = dialog.DisplayCb->isChecked();
    take(dialog);
    return true;
  } catch (const std::exception& failure) {
    ShowError("Scenaro3D", std::string("Unable to create or display the Bitmap dialog - ") + failure.what());
    return false;
  }
}

// The share of physical memory in use, in percent, rounded. With a total of 16000000 and 4000000
// available the result is 75; both figures carry the same unit, so it cancels out. If the file
// cannot be read, total stays 0 and the result is 0 rather than a division by zero.
int memory_load_percent() {
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  double total = 0, available = 0, value = 0;
  std::string unit;
  // Each pass expects a name, a number and a unit. The loop ends at the first entry that does not
  // fit this pattern, such as the huge page counts that have no unit; the two wanted entries stand
  // near the top, ahead of those.
  while (meminfo >> key >> value >> unit) {
    if (key == "MemTotal:") total = value;
    else if (key == "MemAvailable:") available = value;
  }
  return total > 0 ? static_cast<int>(std::lround(100.0 * (total - available) / total)) : 0;
}

// glGetString returns null when no context is current or the name is not accepted. Building a
// std::string from null is undefined, so that case becomes an empty text.
std::string gl_string(GLenum name) {
  const GLubyte* text = glGetString(name);
  return text ? reinterpret_cast<const char*>(text) : std::string();
}

// The one place where the installed function pointer lives, returned by reference so that the
// setter can assign through it. Its null start value is a constant, so it is in place before any
// start-up code of other files could install a dialog.
TPrintQualityDialog& print_quality_dialog() {
  static TPrintQualityDialog dialog = nullptr;
  return dialog;
}

// The constant exists only so that the registration runs during program start. The lambda looks at
// the pointer when it is called, so a dialog installed later is still noticed.
const bool print_quality_slot = Register_Service_Slot(
    {"3D viewer print quality dialog", false, [] { return print_quality_dialog() != nullptr; }, {}});

}  // namespace bitmap_dialog_detail

// A later call replaces the earlier dialog, and null takes it out again. Whoever fetches the
// pointer has to test it for null before calling.
void Set_Print_Quality_Dialog(TPrintQualityDialog dialog) { bitmap_dialog_detail::print_quality_dialog() = dialog; }
TPrintQualityDialog Print_Quality_Dialog() { return bitmap_dialog_detail::print_quality_dialog(); }

// --- Export-bitmap dialog ------------------------------------------------------------------------------

TBitmapDlg::TBitmapDlg(QWidget* owner, TGraphicType kind, const std::string& start_folder)
    : QDialog(owner), GraphicType(kind), m_folder(start_folder) {
  using namespace bitmap_dialog_detail;
  setWindowTitle("Export Bitmap");
  auto* layout = new QVBoxLayout(this);

  auto* file_group = new QGroupBox("File Name", this);
  auto* file_row = new QHBoxLayout(file_group);
  // Typed, or picked with "..."; a typed name without a folder goes into
  // the start folder.
  FileNameEd = new QLineEdit(file_group);
  auto* browse_btn = new QPushButton("...", file_group);
  file_row->addWidget(FileNameEd, 1);
  file_row->addWidget(browse_btn);
  connect(browse_btn, &QPushButton::clicked, this, [this] { browse(); });
  layout->addWidget(file_group);

  auto* size_group = new QGroupBox("Dimensions (pixels)", this);
  auto* size_form = new QFormLayout(size_group);
  WidthEd = new QSpinBox(size_group);
  HeightEd = new QSpinBox(size_group);
  // The lower limit of 1 keeps zero sizes out of the ratio calculation and out of the values
  // handed back.
  for (QSpinBox* edit : {WidthEd, HeightEd}) edit->setRange(1, 1000000);
  AspectCb = new QCheckBox("Maintain Aspect Ratio", size_group);
  size_form->addRow("Width", WidthEd);
  size_form->addRow("Height", HeightEd);
  size_form->addRow(AspectCb);
  // editingFinished comes when the edit loses focus or Enter is pressed, not on each digit, so the
  // partner value is not recalculated from a half-typed number. A setValue() from code does not
  // emit it, so the two handlers cannot set each other off.
  connect(WidthEd, &QSpinBox::editingFinished, this, [this] { WidthLeft(); });
  connect(HeightEd, &QSpinBox::editingFinished, this, [this] { HeightLeft(); });
  layout->addWidget(size_group);

  auto* colour_row = new QHBoxLayout;
  colour_row->addWidget(new QLabel("Background Color", this));
  BgColorBtn = new TovColorButton(this);
  BgColorBtn->Set_Color(clWhite);
  colour_row->addWidget(BgColorBtn);
  colour_row->addStretch();
  layout->addLayout(colour_row);

  // The four option groups; only the format's own is shown.
  QGroupBox* groups[4];
  // All four groups and their controls are created whatever the format, so none of the public
  // control pointers stays null. The loop runs in enum order, which makes groups[gtPNG] and the
  // like valid below.
  for (int i = 0; i < 4; ++i) {
    groups[i] = new QGroupBox(Format_Texts[i].group, this);
    layout->addWidget(groups[i]);
  }
  auto* bmp = new QFormLayout(groups[gtBMP]);
  ColorFormatCb = code_list(groups[gtBMP], Bmp_Formats);
  bmp->addRow("Color Format", ColorFormatCb);

  QualitySlider = new QSlider(Qt::Horizontal, groups[gtJPG]);
  QualitySlider->setRange(0, 100);
  auto* jpeg_layout = new QVBoxLayout(groups[gtJPG]);
  auto* labels = new QHBoxLayout;
  labels->addWidget(new QLabel("0", groups[gtJPG]));
  labels->addStretch();
  labels->addWidget(new QLabel("100", groups[gtJPG]));
  auto* ends = new QHBoxLayout;
  ends->addWidget(new QLabel("Highest Compression", groups[gtJPG]));
  ends->addStretch();
  ends->addWidget(new QLabel("Highest Quality", groups[gtJPG]));
  jpeg_layout->addWidget(QualitySlider);
  jpeg_layout->addLayout(labels);
  jpeg_layout->addLayout(ends);

  auto* png = new QFormLayout(groups[gtPNG]);
  PngCompressionCb = code_list(groups[gtPNG], Png_Compressions);
  ProgressiveCb = new QCheckBox("Progressive Save", groups[gtPNG]);
  TransparentCb = new QCheckBox("Transparent", groups[gtPNG]);
  TransparentColorBtn = new TovColorButton(groups[gtPNG]);
  TransparentColorBtn->Set_Color(clBlack);
  // Matches the unticked box above. The toggled connection below keeps the two in step from then
  // on, also when the PNG export ticks the box from code while filling the dialog.
  TransparentColorBtn->setEnabled(false);
  png->addRow("Compression", PngCompressionCb);
  png->addRow(ProgressiveCb);
  png->addRow(TransparentCb, TransparentColorBtn);
  connect(TransparentCb, &QCheckBox::toggled, TransparentColorBtn, &QWidget::setEnabled);

  auto* tiff = new QFormLayout(groups[gtTIF]);
  TiffFormatCb = code_list(groups[gtTIF], Tiff_Formats);
  // An index, not a code: position 3 is "True Color" with code 5.
  TiffFormatCb->setCurrentIndex(3);
  TiffCompressionCb = code_list(groups[gtTIF], Tiff_Compressions);
  // Clears the selection that adding the first item made, so an unknown compression shows as no
  // choice instead of as "None".
  TiffCompressionCb->setCurrentIndex(-1);
  tiff->addRow("Color Format", TiffFormatCb);
  tiff->addRow("Compression", TiffCompressionCb);
  // Relies on `kind` having the same number as the group's position. It hides the groups before
  // the dialog is shown, so showEvent can fit the window to the visible one.
  for (int i = 0; i < 4; ++i) groups[i]->setVisible(i == kind);

  DisplayCb = new QCheckBox("Display in Default Viewer", this);
  layout->addWidget(DisplayCb);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &TBitmapDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TBitmapDlg::reject);
  layout->addWidget(buttons);
  setWindowTitle(Format_Texts[kind].caption);
  Apply_Form_Style(this);
}

// The ratio is taken here and not in the constructor, because the real sizes are set between
// construction and exec(). A start size of 1600 x 1200 gives 1.333. Recording the linked sizes at
// the same moment makes a first pass through an untouched edit change nothing.
void TBitmapDlg::showEvent(QShowEvent* event) {
  AspectRatio = static_cast<double>(WidthEd->value()) / std::max(HeightEd->value(), 1);
  m_linked_width = WidthEd->value();
  m_linked_height = HeightEd->value();
  AspectCb->setChecked(true);
  adjustSize();
  QDialog::showEvent(event);
}

void TBitmapDlg::SetFileName(const QString& name) {
  FileNameEd->setText(name);
  FileNameEd->setToolTip(name);
}

void TBitmapDlg::browse() {
  const auto& text = bitmap_dialog_detail::Format_Texts[GraphicType];
  QFileDialog dialog(this, text.caption, QString::fromStdString(m_folder), text.filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // Qt adds this suffix when the user picks a name without one, before the overwrite question, so
  // the question concerns the file that will really be written.
  dialog.setDefaultSuffix(text.extension);
  // Keeps the save dialog's own overwrite question switched on. The user has thus already agreed
  // to the chosen name, which is why it is remembered in m_confirmed.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
  if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
    const QString chosen = dialog.selectedFiles().front();
    // A choice whose folder does not exist is dropped without a message; the edit and the
    // remembered name keep their former values.
    if (QFileInfo(chosen).absoluteDir().exists()) {
      // The chosen name goes through the same function, with the same folder and extension, as the
      // typed name does in accept(), so that the two are formed by one rule when they are handed
      // to Replace_Accepted.
      m_confirmed = Typed_Output_File(chosen.toStdString(), m_folder, text.extension);
      SetFileName(QString::fromStdString(m_confirmed));
    }
  }
}

// Leaving an edit that the user did not change keeps the other one: the
// height rounded from a typed width of 3000 would otherwise turn the width
// into 3001 when the focus merely passes through the height on its way to OK.
void TBitmapDlg::WidthLeft() {
  // With the box unticked both sizes are free, and the ratio follows them. Ticking it again
  // therefore continues from the shape last entered, not from the one at the start.
  if (!AspectCb->isChecked()) {
    AspectRatio = static_cast<double>(WidthEd->value()) / std::max(HeightEd->value(), 1);
  } else if (WidthEd->value() != m_linked_width) {
    // With 800 x 600 linked (ratio 1.333), a new width of 1000 gives a height of 750. The max
    // keeps very flat pictures at one pixel or more.
    HeightEd->setValue(std::max(1, static_cast<int>(std::lround(WidthEd->value() / AspectRatio))));
  }
  // Read back from the edits instead of stored from the calculation, because a spin box may have
  // limited the new value to its range.
  m_linked_width = WidthEd->value();
  m_linked_height = HeightEd->value();
}

// The mirror of WidthLeft, multiplying where that one divides: with 800 x 600 linked, a new height
// of 300 gives a width of 400. The ratio itself is left alone while the box is ticked, so rounding
// does not build up over repeated edits.
void TBitmapDlg::HeightLeft() {
  if (!AspectCb->isChecked()) {
    AspectRatio = static_cast<double>(WidthEd->value()) / std::max(HeightEd->value(), 1);
  } else if (HeightEd->value() != m_linked_height) {
    WidthEd->setValue(std::max(1, static_cast<int>(std::lround(HeightEd->value() * AspectRatio))));
  }
  m_linked_width = WidthEd->value();
  m_linked_height = HeightEd->value();
}

// Closes the dialog only when a name is given, its folder exists and replacing an existing file
// has been agreed to. Each refusal returns without calling QDialog::accept(), which leaves the
// dialog open with its entries.
void TBitmapDlg::accept() {
  const auto& text = bitmap_dialog_detail::Format_Texts[GraphicType];
  const std::string file = Typed_Output_File(FileNameEd->text().toStdString(), m_folder, text.extension);
  std::error_code ignored;
  const std::filesystem::path folder = std::filesystem::path(file).parent_path();
  // A path without a folder part passes. The error_code form of is_directory reports false instead
  // of throwing, so a folder that cannot be examined is treated as one that does not exist.
  if (file.empty() || (!folder.empty() && !std::filesystem::is_directory(folder, ignored))) {
    Zardoz_Warning(file.empty() ? "You must enter a filename." : "The folder of " + file + " does not exist.");
    FileNameEd->setFocus();
    return;
  }
  if (!Replace_Accepted(this, text.caption, file, m_confirmed)) return;
  // The completed name must be in the edit before the dialog closes, since run_dialog reads the
  // file name from there.
  SetFileName(QString::fromStdString(file));
  QDialog::accept();
}

bool ExecuteExportBMPDialog(QWidget* owner, const std::string& folder, std::string& FileName, int& Width, int& Height,
                            TColor& BGColor, int& PixelFormat, bool& Display) {
  using namespace bitmap_dialog_detail;
  return run_dialog(
      owner, gtBMP, folder, FileName, Width, Height, BGColor, Display,
      [&](TBitmapDlg& d) { select_code(d.ColorFormatCb, PixelFormat, 0); },
      [&](TBitmapDlg& d) { PixelFormat = chosen_code(d.ColorFormatCb); });
}

bool ExecuteExportJPEGDialog(QWidget* owner, const std::string& folder, std::string& FileName, int& Width,
                             int& Height, TColor& BGColor, int& Quality, bool& Display) {
  using namespace bitmap_dialog_detail;
  return run_dialog(
      owner, gtJPG, folder, FileName, Width, Height, BGColor, Display,
      [&](TBitmapDlg& d) { d.QualitySlider->setValue(Quality); },
      [&](TBitmapDlg& d) { Quality = std::max(1, d.QualitySlider->value()); });
}

bool ExecuteExportPNGDialog(QWidget* owner, const std::string& folder, std::string& FileName, int& Width, int& Height,
                            TColor& BGColor, int& Compression, bool& Progressive, bool& Transparent,
                            TColor& TransparentColor, bool& Display) {
  using namespace bitmap_dialog_detail;
  // The callbacks capture the caller's variables by reference. That holds because the dialog is
  // modal and run_dialog calls both before it returns.
  return run_dialog(
      owner, gtPNG, folder, FileName, Width, Height, BGColor, Display,
      [&](TBitmapDlg& d) {
        select_code(d.PngCompressionCb, Compression, 0);
        d.ProgressiveCb->setChecked(Progressive);
        d.TransparentCb->setChecked(Transparent);
        d.TransparentColorBtn->Set_Color(TransparentColor);
      },
      [&](TBitmapDlg& d) {
        Compression = chosen_code(d.PngCompressionCb);
        Progressive = d.ProgressiveCb->isChecked();
        Transparent = d.TransparentCb->isChecked();
        TransparentColor = d.TransparentColorBtn->Color();
      });
}

bool ExecuteExportTIFFDialog(QWidget* owner, const std::string& folder, std::string& FileName, int& Width,
                             int& Height, TColor& BGColor, int& Compression, int& ColorFormat, bool& Display) {
  using namespace bitmap_dialog_detail;
  return run_dialog(
      owner, gtTIF, folder, FileName, Width, Height, BGColor, Display,
      [&](TBitmapDlg& d) {
        // The last arguments are list positions for unknown codes: 3 selects "True Color", -1
        // leaves the compression without a selection.
        select_code(d.TiffFormatCb, ColorFormat, 3);
        select_code(d.TiffCompressionCb, Compression, -1);
      },
      [&](TBitmapDlg& d) {
        ColorFormat = chosen_code(d.TiffFormatCb);
        // Without a selection the caller's compression code survives unchanged, even one the list
        // does not know. Reading it regardless would turn it into 0, the code of "None".
        if (d.TiffCompressionCb->currentIndex() >= 0) Compression = chosen_code(d.TiffCompressionCb);
      });
}

// --- Compass labels -------------------------------------------------------------------------------------

bool ExecuteCompassLabelsDialog(QWidget* owner, std::string& North, std::string& South, std::string& East,
                                std::string& West, std::string& Top, std::string& Base) {
  QDialog dialog(owner ? owner->window() : nullptr);
  dialog.setWindowTitle("Compass Labels");
  auto* layout = new QVBoxLayout(&dialog);
  // Pairs each caption with the address of the caller's string. The display order differs from the
  // parameter order (West before East, Base before Top), so the pairing, not the position, decides
  // which string an edit belongs to.
  std::pair<const char*, std::string*> labels[] = {{"North", &North}, {"South", &South}, {"West", &West},
                                                   {"East", &East},   {"Base", &Base},   {"Top", &Top}};
  std::vector<QLineEdit*> edits;
  for (auto& [caption, text] : labels) {
    auto* group = new QGroupBox(caption, &dialog);
    auto* row = new QHBoxLayout(group);
    auto* edit = new QLineEdit(QString::fromStdString(*text), group);
    // Gives names such as "NorthEd", by which the edit can be found among the dialog's children.
    edit->setObjectName(QString(caption) + "Ed");
    row->addWidget(edit);
    edits.push_back(edit);
    layout->addWidget(group);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Help, &dialog);
  buttons->addButton("Close", QDialogButtonBox::RejectRole);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  QObject::connect(buttons, &QDialogButtonBox::helpRequested, &dialog, [] { Show_Help_Topic("sc3d_compass.htm"); });
  layout->addWidget(buttons);
  Apply_Form_Style(&dialog);
  if (dialog.exec() != QDialog::Accepted) return false;
  // edits was filled in the order of labels, so the same index joins an edit with its string. The
  // strings are written only after OK, and an emptied edit gives an empty label.
  for (std::size_t i = 0; i < edits.size(); ++i) *labels[i].second = edits[i]->text().toStdString();
  return true;
}

// --- About box ------------------------------------------------------------------------------------------

std::string OpenGL_Diagnostics_Text() {
  using namespace bitmap_dialog_detail;
  std::ostringstream out;
  out << Format_Text("Windows Memory Load = %d%%", memory_load_percent()) << "\n\n";
  out << "Scenaro 3D\n-----------\n";
  out << "Driver Vendor:   " << gl_string(GL_VENDOR) << "\n";
  out << "Driver Renderer: " << gl_string(GL_RENDERER) << "\n";
  out << "Driver Version:  " << gl_string(GL_VERSION) << "\n";
  out << "-----------------\n";
  out << Format_Text("Max Screen Size = %d x %d", Max_Tile_Size().Width, Max_Tile_Size().Height) << "\n";
  // Preset to 0 because glGetIntegerv leaves the variable untouched when the driver rejects a
  // query; such a limit is then listed as 0.
  GLint texture = 0, lights = 0, planes = 0, eval = 0, vertices = 0, indices = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
  glGetIntegerv(GL_MAX_LIGHTS, &lights);
  glGetIntegerv(GL_MAX_CLIP_PLANES, &planes);
  glGetIntegerv(GL_MAX_EVAL_ORDER, &eval);
  glGetIntegerv(GL_MAX_ELEMENTS_VERTICES, &vertices);
  glGetIntegerv(GL_MAX_ELEMENTS_INDICES, &indices);
  (void)glGetError();
  out << Format_Text("Max Texture Size = %d x %d", texture, texture) << "\n";
  const TSceneGLLimits& limits = Scene_GL_Limits();
  // The limits are cut to whole numbers for %d, so a smallest size of 0.5 is listed as 0.
  out << Format_Text("Max Point Size Range= %d to %d", static_cast<int>(limits.SmallestPointSize),
                     static_cast<int>(limits.LargestPointSize))
      << "\n";
  out << Format_Text("Max Line Width Range = %d to %d", static_cast<int>(limits.SmallestLineWidth),
                     static_cast<int>(limits.LargestLineWidth))
      << "\n";
  out << Format_Text("Max Lights = %d", lights) << "\n";
  out << Format_Text("Max Clipping Planes = %d", planes) << "\n";
  out << Format_Text("Max Evaluator Rows = %d", eval) << "\n";
  out << Format_Text("Max Vertex Elements in Draw Array = %d", vertices) << "\n";
  out << Format_Text("Max Indice Elements in Draw Array = %d", indices) << "\n";
  const std::string extensions = gl_string(GL_EXTENSIONS);
  out << (extensions.find("GL_EXT_vertex_array") != std::string::npos ? "GL_VERTEX_ARRAY supported"
                                                                      : "GL_VERTEX_ARRAY not supported");
  return out.str();
}

TAboutFrm::TAboutFrm(QWidget* owner, bool generic, const std::string& diagnostics) : QDialog(owner), Generic(generic) {
  setWindowTitle("About Scenaro3D");
  auto* layout = new QVBoxLayout(this);
  auto* general = new QGroupBox("General", this);
  auto* general_layout = new QVBoxLayout(general);
  general_layout->addWidget(new QLabel("Scenaro3D", general));
  // The date is the program file's modification time. The fixed English locale keeps the month
  // name independent of the system language.
  const QDateTime built = QFileInfo(QCoreApplication::applicationFilePath()).lastModified();
  general_layout->addWidget(
      new QLabel("Last Revised: " + QLocale(QLocale::English).toString(built.date(), "MMMM dd, yyyy"), general));
  general_layout->addWidget(new QLabel(QString::fromStdString("Version: " + Exe_Build_Date_Text()), general));
  general_layout->addWidget(new QLabel("The 3D viewer of Orvane16.", general));
  layout->addWidget(general);
  auto* trouble = new QGroupBox("OpenGL Troubleshooting", this);
  auto* trouble_layout = new QVBoxLayout(trouble);
  auto* mode = new QGroupBox("Driver Mode", trouble);
  auto* mode_layout = new QVBoxLayout(mode);
  // Radio buttons with the same parent exclude each other, so checking one is enough here, and
  // done() needs to look at only one of them.
  HardwareRb = new QRadioButton("Use Hardware Acceleration", mode);
  SoftwareRb = new QRadioButton("Use Software Acceleration", mode);
  (generic ? SoftwareRb : HardwareRb)->setChecked(true);
  mode_layout->addWidget(HardwareRb);
  mode_layout->addWidget(SoftwareRb);
  trouble_layout->addWidget(mode);
  InfoMemo = new QTextEdit(trouble);
  InfoMemo->setReadOnly(true);
  InfoMemo->setPlainText(QString::fromStdString(diagnostics));
  trouble_layout->addWidget(InfoMemo);
  layout->addWidget(trouble);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton("Close", QDialogButtonBox::AcceptRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
  Apply_Form_Style(this);
}

// Close, Escape and the window's close button all arrive here, through accept() or reject(), so
// the driver choice is taken over in each case. The passed result is ignored. The restart message
// appears only if the choice differs from the one the box opened with.
void TAboutFrm::done(int) {
  const bool chosen = SoftwareRb->isChecked();
  if (chosen != Generic) {
    ShowMessage("Scenaro3D must be restarted to change the OpenGL driver.");
    Generic = chosen;
  }
  // Escape closes with OK as well.
  QDialog::done(QDialog::Accepted);
}

void ShowViewerAboutDialog(QWidget* owner, bool& SoftwareMode, const std::string& diagnostics) {
  TAboutFrm about(owner, SoftwareMode, diagnostics);
  about.exec();
  // The result of exec() is not needed: Generic still holds the value passed in unless done()
  // changed it.
  SoftwareMode = about.Generic;
}
