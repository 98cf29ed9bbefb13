/*
 * A raster picture viewer with small editing dialogs for resizing, rotating, sharpening and save
 * options. The main window holds the current picture in DIB and one earlier copy in FUndo. An edit
 * keeps the undo copy, changes DIB, calls show_image() to refresh the label, size text and menu,
 * and then sets Modified. The dialogs only collect values or, for rotation, build a new picture;
 * the window applies them after OK. Loading and saving choose the format by file extension, and
 * Modified decides whether closing asks first.
 */
#include "calculators/ui/raster_viewer.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSlider>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>
#include <exception>
#include <filesystem>

#include "calculators/raster_sharpen.h"
#include "commands/command_run.h"
#include "core/command_type.h"
#include "core/message_boxes.h"
#include "core/ui/help_window.h"
#include "core/zardoz.h"
#include "graphics_tables/raster_functions.h"
#include "graphics_tables/render/raster_drawing.h"

namespace {

// The library filter for each of the resize dialog's choices (Triangle,
// Hermite, Bell, BSpline, Lanczos, Mitchell): the nearest it has.
const TResizeFilter resize_filters[] = {rfBilinear, rfCatmullRom, rfBSpline, rfBSpline, rfLanczos3, rfMitchell};

// The ids are the values the caller wants back, often enum values, so checkedId() can be cast
// straight to the setting. If checked matches no id, no button starts selected and checkedId() is
// -1 until the user picks one.
QButtonGroup* radio_group(QWidget* box, std::initializer_list<std::pair<const char*, int>> choices, int checked) {
  auto* group = new QButtonGroup(box);
  auto* layout = new QVBoxLayout(box);
  for (const auto& [caption, id] : choices) {
    auto* button = new QRadioButton(QString::fromUtf8(caption), box);
    group->addButton(button, id);
    layout->addWidget(button);
    if (id == checked) button->setChecked(true);
  }
  return group;
}

// accept() is virtual, so connecting to QDialog::accept still runs the override of the dialog.
// That is how the checks in TResizeFrm and TSaveOptionsFrm get their say before the window closes.
QDialogButtonBox* ok_cancel(QDialog* dialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

// The filter only limits which files the dialog lists. The format written follows from the
// extension of the chosen name, in Save_To.
constexpr const char* save_filter =
    "All Formats (*.png *.jpeg *.jpg *.pcx *.tga *.bmp *.tiff *.tif *.gif);;Bitmap (*.bmp);;JPEG (*.jpeg *.jpg);;"
    "TIFF file (*.tiff *.tif);;Portable Network Graphic (*.png);;PC Paintbrush (*.pcx);;Targa (*.tga);;"
    "Gif Image (*.gif)";

}  // namespace

// --- Resize -----------------------------------------------------------------------------

TResizeFrm::TResizeFrm(int width, int height, int filter, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Resize"));
  // Taken once from the original size, so repeated edits do not pile up rounding errors in the
  // ratio. A height of 0 gives 1 instead of a division by zero.
  Aspect = height > 0 ? double(width) / height : 1;
  SFilter = filter;
  auto* size = new QGroupBox(QStringLiteral("Size"), this);
  auto* grid = new QGridLayout(size);
  grid->addWidget(new QLabel(QStringLiteral("Original"), size), 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("New"), size), 0, 2);
  grid->addWidget(new QLabel(QStringLiteral("Width"), size), 1, 0);
  grid->addWidget(new QLabel(QString::number(width), size), 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("Height"), size), 2, 0);
  grid->addWidget(new QLabel(QString::number(height), size), 2, 1);
  NewWidthEd = new QLineEdit(QString::number(width), size);
  NewHeightEd = new QLineEdit(QString::number(height), size);
  // Digits only.
  for (QLineEdit* edit : {NewWidthEd, NewHeightEd}) edit->setValidator(new QRegularExpressionValidator(
                                                       QRegularExpression(QStringLiteral("[0-9]*")), edit));
  grid->addWidget(NewWidthEd, 1, 2);
  grid->addWidget(NewHeightEd, 2, 2);
  AspectCb = new QCheckBox(QStringLiteral("Maintain Aspect Ratio"), size);
  AspectCb->setChecked(true);
  grid->addWidget(AspectCb, 3, 0, 1, 3);
  auto* method = new QGroupBox(QStringLiteral("Method"), this);
  Method = radio_group(method,
                       {{"Triangle", 0}, {"Hermite", 1}, {"Bell", 2}, {"BSpline", 3}, {"Lanczos", 4}, {"Mitchell", 5}},
                       filter);
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  row->addWidget(size);
  row->addWidget(method);
  layout->addLayout(row);
  layout->addWidget(ok_cancel(this));
  // editingFinished comes when the user presses Enter or leaves the field, not at each key. It is
  // not sent by setText(), so the two handlers cannot set each other off.
  connect(NewWidthEd, &QLineEdit::editingFinished, this, [this] { Width_Exit(); });
  connect(NewHeightEd, &QLineEdit::editingFinished, this, [this] { Height_Exit(); });
}

// Example: an 800 x 600 original has an Aspect of 1.333, so a new width of 500 sets the height to
// 375. Empty fields and a width of 0 leave the height alone.
void TResizeFrm::Width_Exit() {
  if (!AspectCb->isChecked() || NewWidthEd->text().isEmpty() || NewHeightEd->text().isEmpty()) return;
  const int w = NewWidthEd->text().toInt();
  if (w > 0) NewHeightEd->setText(QString::number(std::lround(w / Aspect)));
}

void TResizeFrm::Height_Exit() {
  if (!AspectCb->isChecked() || NewWidthEd->text().isEmpty() || NewHeightEd->text().isEmpty()) return;
  const int h = NewHeightEd->text().toInt();
  if (h > 0) NewWidthEd->setText(QString::number(std::lround(h * Aspect)));
}

// toInt() gives 0 for an empty field and for a number too large for an int, so both are refused
// here along with a typed 0. The results are stored only after both checks, so callers should read
// them only when exec() returned Accepted.
void TResizeFrm::accept() {
  if (NewWidthEd->text().toInt() <= 0) {
    Zardoz_Warning("Width must be greater than 0.");
    NewWidthEd->selectAll();
    NewWidthEd->setFocus();
    return;
  }
  if (NewHeightEd->text().toInt() <= 0) {
    Zardoz_Error("Height must be greater than 0.");
    NewHeightEd->setFocus();
    return;
  }
  NewWidth = NewWidthEd->text().toInt();
  NewHeight = NewHeightEd->text().toInt();
  SFilter = Method->checkedId();
  QDialog::accept();
}

// --- Rotate -----------------------------------------------------------------------------

TRotateFrm::TRotateFrm(const TOvGraphic& image, QWidget* parent) : QDialog(parent), m_image(image) {
  setWindowTitle(QStringLiteral("Rotate Preview"));
  setSizeGripEnabled(true);
  Preview = new QLabel(this);
  Preview->setAlignment(Qt::AlignCenter);
  Preview->setMinimumSize(200, 200);
  auto* side = new QVBoxLayout;
  side->addWidget(new QLabel(QStringLiteral("Rotation Amount:"), this));
  Angle = new QDoubleSpinBox(this);
  Angle->setDecimals(2);
  Angle->setSingleStep(1);
  Angle->setRange(-100, 100);
  side->addWidget(Angle);
  auto* edge = new QPushButton(QStringLiteral("Edge Color"), this);
  side->addWidget(edge);
  auto* size = new QGroupBox(QStringLiteral("Size"), this);
  // The ids are passed on as the size mode of Rotate_Graphic, which is why they do not follow the
  // order of the buttons: 1 shrinks, 0 expands (the starting choice) and 2 clips.
  Size_Mode = radio_group(size, {{"&Shrink to fit", 1}, {"&Expand to fit", 0}, {"&Clip", 2}}, 0);
  side->addWidget(size);
  auto* update = new QPushButton(QStringLiteral("Update"), this);
  side->addWidget(update);
  side->addStretch(1);
  side->addWidget(ok_cancel(this));
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(Preview, 1);
  layout->addLayout(side);
  // The preview follows the size mode at once, but a new angle or edge colour shows only after
  // Update, a size mode click or a resize of the dialog. OK uses the current values in any case,
  // since Rotated() reads the controls.
  connect(update, &QPushButton::clicked, this, [this] { Update_Preview(); });
  connect(Size_Mode, &QButtonGroup::idClicked, this, [this] { Update_Preview(); });
  connect(edge, &QPushButton::clicked, this, [this] {
    const QColor chosen = QColorDialog::getColor(
        QColor(Edge_Color & 0xFF, (Edge_Color >> 8) & 0xFF, (Edge_Color >> 16) & 0xFF), this);
    // An invalid colour means the colour dialog was cancelled. The value is packed with red in the
    // lowest byte, matching how it is taken apart for the dialog above.
    if (chosen.isValid()) Edge_Color = chosen.red() + (chosen.green() << 8) + (chosen.blue() << 16);
  });
}

// Starts from the original image on each call, so trying several angles does not rotate an already
// rotated picture or add up its losses. The result is null when there is no picture.
std::unique_ptr<TOvGraphic> TRotateFrm::Rotated() const {
  if (m_image.Empty()) return nullptr;
  return Rotate_Graphic(m_image, Size_Mode->checkedId(), Edge_Color, Angle->value());
}

// Runs the same rotation as OK will, then scales the result to the label. Failures are reported
// here, because an exception must not pass through Qt's event handling.
void TRotateFrm::Update_Preview() {
  try {
    std::unique_ptr<TOvGraphic> rotated = Rotated();
    if (!rotated || rotated->Empty()) return Preview->clear();
    // The smaller ratio keeps the whole picture in view: 800 x 400 in a 400 x 300 label gives 0.5
    // and 0.75, so it is drawn at 400 x 200. A picture smaller than the label is enlarged the same
    // way.
    const double ratio = std::min(double(Preview->width()) / rotated->Width(),
                                  double(Preview->height()) / rotated->Height());
    // A very flat picture could round down to nothing: 2000 x 1 in a width of 400 gives a height
    // of 0.2, which is raised to 1.
    const int w = std::max(1, int(rotated->Width() * ratio)), h = std::max(1, int(rotated->Height() * ratio));
    Preview->setPixmap(QPixmap::fromImage(To_QImage(*Resized_Graphic_Copy(*rotated, w, h, rfMitchell))));
  } catch (const std::exception& failure) {
    Zardoz_Error(failure.what());
  }
}

// Qt sends a resize event before a window is first shown, so this also makes the first preview;
// the constructor does not need to.
void TRotateFrm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  Update_Preview();
}

// --- Sharpen ----------------------------------------------------------------------------

TSharpenFrm::TSharpenFrm(int amount, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Sharpen"));
  SharpenTb = new QSlider(Qt::Horizontal, this);
  // The range is set before the value, because a slider limits the value to the range it has at
  // that moment.
  SharpenTb->setRange(0, 100);
  SharpenTb->setTickInterval(10);
  SharpenTb->setTickPosition(QSlider::TicksBelow);
  SharpenTb->setSingleStep(2);
  SharpenTb->setValue(amount);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("Less"), this));
  row->addWidget(SharpenTb, 1);
  row->addWidget(new QLabel(QStringLiteral("More"), this));
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(ok_cancel(this));
}

// --- Save options -------------------------------------------------------------------------

TSaveOptionsFrm::TSaveOptionsFrm(const TRasterSaveSettings& s, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Save Options"));
  Pages = new QTabWidget(this);
  auto* jpeg = new QWidget;
  auto* jpeg_layout = new QVBoxLayout(jpeg);
  auto* jpeg_format = new QGroupBox(QStringLiteral("JPEG Format"), jpeg);
  JPEG_Format = radio_group(jpeg_format, {{"&8 Bit Gray Scale", ifGray256}, {"&24 Bit Color", ifTrueColor}},
                            s.JPEGFormat);
  auto* quality = new QGroupBox(QStringLiteral("JPEG Quality/Compression"), jpeg);
  auto* quality_layout = new QHBoxLayout(quality);
  JPEG_Quality = new QSlider(Qt::Horizontal, quality);
  // A new slider ends at 99, so a stored quality of 100 would be cut if the value were set before
  // the range.
  JPEG_Quality->setRange(0, 100);
  JPEG_Quality->setValue(s.JPEGQuality);
  // Given its starting text here, since the signal that updates it is connected after the slider
  // already has its value.
  auto* quality_value = new QLabel(QString::number(s.JPEGQuality), quality);
  connect(JPEG_Quality, &QSlider::valueChanged, quality_value, [quality_value](int v) {
    quality_value->setText(QString::number(v));
  });
  quality_layout->addWidget(JPEG_Quality, 1);
  quality_layout->addWidget(quality_value);
  jpeg_layout->addWidget(jpeg_format);
  jpeg_layout->addWidget(quality);
  Pages->addTab(jpeg, QStringLiteral("JPEG"));
  auto* tiff = new QWidget;
  auto* tiff_layout = new QHBoxLayout(tiff);
  auto* tiff_format = new QGroupBox(QStringLiteral("TIFF Image Format"), tiff);
  TIFF_Format = radio_group(tiff_format,
                            {{"&Black/White", ifBlackWhite}, {"&16 Gray Levels", ifGray16}, {"&256 Gray Levels", ifGray256},
                             {"&Color - 16 Colors", ifColor16}, {"C&olor  - 256 Colors", ifColor256},
                             {"&True Color  (24 bit)", ifTrueColor}},
                            s.TIFFImageFormat);
  auto* compression = new QGroupBox(QStringLiteral("TIFF Compression"), tiff);
  TIFF_Compression = radio_group(compression,
                                 {{"&None", tcNone}, {"&Pack Bits", tcPackBits},
                                  {"CCIT &Group 3 1d (Black/White Only)", tcGroup3_1D},
                                  {"CCIT Group &3 2d (Black/White Only)", tcGroup3_2D},
                                  {"CCIT Group &4 (Black/White Only)", tcGroup4}, {"&ZLib", tcZIP},
                                  {"&JPEQ", tcJPEG}, {"LZW", tcLZW}},
                                 s.TIFFCompression);
  tiff_layout->addWidget(tiff_format);
  tiff_layout->addWidget(compression);
  Pages->addTab(tiff, QStringLiteral("TIFF"));
  auto* bmp = new QWidget;
  auto* bmp_layout = new QVBoxLayout(bmp);
  auto* bmp_format = new QGroupBox(QStringLiteral("BMP Image Format"), bmp);
  BMP_Format = radio_group(bmp_format,
                           {{"&1 bit - Black/White", pf1bit}, {"&4 bit - 16 Colors", pf4bit},
                            {"&8 bit - 256 Colors", pf8bit}, {"1&6 bit - True Color", pf16bit},
                            {"&24 bit - True Color", pf24bit}, {"&32 bit - True Color", pf32bit}},
                           s.BMPFormat);
  bmp_layout->addWidget(bmp_format);
  Pages->addTab(bmp, QStringLiteral("BMP"));
  Pages->setCurrentIndex(0);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Pages);
  layout->addWidget(ok_cancel(this));
}

// Reads each group's checked id back into the enum it was built from. The dialog changes no
// settings itself: the viewer copies this result only after OK.
TRasterSaveSettings TSaveOptionsFrm::Settings() const {
  TRasterSaveSettings s;
  s.JPEGQuality = JPEG_Quality->value();
  s.JPEGFormat = static_cast<TImageFormat>(JPEG_Format->checkedId());
  s.TIFFCompression = static_cast<TTiffCompression>(TIFF_Compression->checkedId());
  s.TIFFImageFormat = static_cast<TImageFormat>(TIFF_Format->checkedId());
  s.BMPFormat = static_cast<TPixelFormat>(BMP_Format->checkedId());
  return s;
}

// The CCITT fax methods code black and white pixels only, so any other TIFF image format is
// refused with them. The check runs whichever page is open, so the TIFF page (index 1, by the
// order of the addTab calls) is brought forward to show the choice at fault.
void TSaveOptionsFrm::accept() {
  const int c = TIFF_Compression->checkedId();
  const bool ccitt = c == tcGroup3_1D || c == tcGroup3_2D || c == tcGroup4;
  if (ccitt && TIFF_Format->checkedId() != ifBlackWhite) {
    Pages->setCurrentIndex(1);
    if (QAbstractButton* checked = TIFF_Format->checkedButton()) checked->setFocus();
    Zardoz_Warning_Number(1107);
    return;
  }
  QDialog::accept();
}

// --- The viewer ---------------------------------------------------------------------------

TOVImageViewerFrm::TOVImageViewerFrm(QWidget* parent) : QMainWindow(parent, Qt::Window) {
  setObjectName(QStringLiteral("OVImageViewerFrm"));
  setWindowTitle(QStringLiteral("Raster Viewer"));
  // The window deletes itself once a close is accepted, so it has to be created with new, as
  // Show_Raster_Viewer does, and a pointer to it must not be used after that.
  setAttribute(Qt::WA_DeleteOnClose);
  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  connect(file->addAction(QStringLiteral("&Open...")), &QAction::triggered, this, [this] {
    const QString name = QFileDialog::getOpenFileName(
        this, QStringLiteral("Open"), QString(),
        QStringLiteral("Pictures (*.png *.jpeg *.jpg *.pcx *.tga *.bmp *.tiff *.tif);;All files (*)"));
    if (!name.isEmpty()) Open_File(name.toStdString());
  });
  connect(file->addAction(QStringLiteral("&Save...")), &QAction::triggered, this, [this] { File_Save(); });
  connect(file->addAction(QStringLiteral("Save &As...")), &QAction::triggered, this, [this] { File_Save_As(); });
  connect(file->addAction(QStringLiteral("Save &Options...")), &QAction::triggered, this, [this] {
    TSaveOptionsFrm dialog(Save_Settings, this);
    if (dialog.exec() == QDialog::Accepted) Save_Settings = dialog.Settings();
  });
  connect(file->addAction(QStringLiteral("E&xit")), &QAction::triggered, this, &QWidget::close);
  QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
  Resize_Action = edit->addAction(QStringLiteral("&Resize"));
  Sharpen_Action = edit->addAction(QStringLiteral("&Sharpen"));
  Rotate_Action = edit->addAction(QStringLiteral("R&otate"));
  Undo_Action = edit->addAction(QStringLiteral("&Undo"));
  Undo_Action->setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
  // The menu state is refreshed as the menu opens, and also by show_image(), because Ctrl+Z
  // reaches the Undo action without the menu being opened.
  connect(edit, &QMenu::aboutToShow, this, [this] { Update_Edit_Menu(); });
  connect(Resize_Action, &QAction::triggered, this, [this] {
    // 5 preselects Mitchell in the dialog; the chosen id comes back in SFilter and picks the entry
    // of resize_filters in Resize_To.
    TResizeFrm dialog(DIB.Width(), DIB.Height(), 5, this);
    if (dialog.exec() == QDialog::Accepted) Resize_To(dialog.NewWidth, dialog.NewHeight, dialog.SFilter);
  });
  connect(Sharpen_Action, &QAction::triggered, this, [this] {
    TSharpenFrm dialog(10, this);
    if (dialog.exec() == QDialog::Accepted) Sharpen(dialog.SharpenTb->value());
  });
  connect(Rotate_Action, &QAction::triggered, this, [this] {
    keep_undo();
    TRotateFrm dialog(DIB, this);
    if (dialog.exec() != QDialog::Accepted) return;
    // Rotated() does the full rotation here, after the dialog was accepted, and may throw; DIB is
    // replaced only when it has returned.
    try {
      Set_Rotated(dialog.Rotated());
    } catch (const std::exception& failure) {
      Zardoz_Error(failure.what());
    }
  });
  connect(Undo_Action, &QAction::triggered, this, [this] { Undo(); });
  QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
  connect(help->addAction(QStringLiteral("Raster Viewer Help")), &QAction::triggered, this,
          [] { Show_Help_Topic("raster_viewer.htm"); });
  auto* scroll = new QScrollArea(this);
  Img = new QLabel(scroll);
  scroll->setWidget(Img);
  setCentralWidget(scroll);
  Status = new QLabel(this);
  statusBar()->addWidget(Status);
  Update_Edit_Menu();
  // Room for a picture from the start, within a laptop's screen; without
  // a size the window opened as small as its empty menu bar.
  resize(960, 640);
}

void TOVImageViewerFrm::Update_Edit_Menu() {
  Undo_Action->setEnabled(!FUndo.Empty());
  Resize_Action->setEnabled(!DIB.Empty());
  Sharpen_Action->setEnabled(!DIB.Empty());
}

// Call this after DIB or FUndo changes. The menu is updated before the empty test, so that its
// actions are right even without a picture.
void TOVImageViewerFrm::show_image() {
  Update_Edit_Menu();
  if (DIB.Empty()) return;
  Img->setPixmap(QPixmap::fromImage(To_QImage(DIB)));
  // The scroll area does not resize its widget, so the label has to be given the picture's size
  // for the scroll bars to fit it.
  Img->resize(DIB.Width(), DIB.Height());
  Status->setText(QStringLiteral("%1w x %2h").arg(DIB.Width()).arg(DIB.Height()));
}

bool TOVImageViewerFrm::Open_File(const std::string& file_name) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Both pictures are dropped before loading, so an undo cannot bring back a picture from the
  // previous file under the new name.
  FUndo = TOvGraphic();
  DIB = TOvGraphic();
  std::unique_ptr<TOvGraphic> loaded;
  try {
    loaded = Load_Graphic_File_Info(file_name, Save_Settings.JPEGFormat, Save_Settings.TIFFCompression,
                                    Save_Settings.TIFFImageFormat, Save_Settings.BMPFormat);
  } catch (const std::exception& failure) {
    Zardoz_Error(failure.what());
  }
  // Placed after the catch so that the wait cursor is taken off on success and failure alike; each
  // override needs its own restore.
  QApplication::restoreOverrideCursor();
  if (!loaded) return false;
  // The name, format and title change only once a picture has been loaded.
  DIB = std::move(*loaded);
  CurrFn = file_name;
  CurrFormat = Image_Type_From_Extension(file_name);
  setWindowTitle(QString::fromStdString("Raster Viewer - " + file_name));
  show_image();
  Modified = false;
  return true;
}

// Reports its own errors, whether the writer returns false or throws, so callers only test the
// result. It leaves CurrFn and Modified alone; File_Save and File_Save_As update them after
// success.
bool TOVImageViewerFrm::Save_To(const std::string& file_name) {
  try {
    const TRasterStyle kind = Image_Type_From_Extension(file_name);
    bool saved = false;
    // GIF goes through the multi-page writer with a single page; the save settings have no part in
    // it.
    if (kind == rsGif)
      saved = Save_Multipage_Graphic_File(file_name, {DIB});
    else
      saved = Save_Graphic_File(file_name, &DIB, Save_Settings.JPEGQuality, Save_Settings.JPEGFormat,
                                Save_Settings.TIFFCompression, Save_Settings.TIFFImageFormat, Save_Settings.BMPFormat);
    if (!saved) {
      Zardoz_Error("Unable to save " + file_name + " (" + std::to_string(DIB.Width()) + "x" +
                   std::to_string(DIB.Height()) + " pixels)");
      return false;
    }
  } catch (const std::exception& failure) {
    Zardoz_Error(failure.what());
    return false;
  }
  return true;
}

// keep_undo() has to come first, since the catch below restores DIB from FUndo when resizing
// fails.
void TOVImageViewerFrm::Resize_To(int width, int height, int filter) {
  keep_undo();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    // The clamp keeps the index inside the table: 5 gives rfMitchell, and -1, the id of a group
    // with nothing checked, gives the first entry, rfBilinear.
    Resize_Graphic_In_Place(DIB, width, height, resize_filters[std::clamp(filter, 0, 5)]);
  } catch (const std::exception& failure) {
    DIB = FUndo;
    QApplication::restoreOverrideCursor();
    Zardoz_Error(failure.what());
    return;
  }
  QApplication::restoreOverrideCursor();
  show_image();
  Modified = true;
}

void TOVImageViewerFrm::Sharpen(int amount) {
  keep_undo();
  Sharpen_Graphic(DIB, amount);
  show_image();
  Modified = true;
}

// Takes over the picture that the rotate dialog built. Null, which Rotated() returns for an empty
// picture, changes nothing.
void TOVImageViewerFrm::Set_Rotated(std::unique_ptr<TOvGraphic> rotated) {
  if (!rotated) return;
  DIB = std::move(*rotated);
  show_image();
  Modified = true;
}

// There is one level of undo: the copy is cleared once used, so a second call returns at the test
// above, and show_image() greys out the menu entry.
void TOVImageViewerFrm::Undo() {
  if (FUndo.Empty()) return;
  DIB = FUndo;
  FUndo = TOvGraphic();
  show_image();
}

void TOVImageViewerFrm::File_Save() {
  // Metafiles are read, never written: they are saved under a new name.
  if (!CurrFn.empty() && CurrFormat != rsEmf && CurrFormat != rsWmf) {
    if (Save_To(CurrFn)) Modified = false;
    return;
  }
  File_Save_As();
}

// Returns false both when the user cancels and when writing fails, and then the name, the undo
// copy and Modified stay as they were. closeEvent relies on this to keep the window open.
bool TOVImageViewerFrm::File_Save_As() {
  const QString name = QFileDialog::getSaveFileName(this, QStringLiteral("Save As"),
                                                    QString::fromStdString(CurrFn), QString::fromLatin1(save_filter));
  if (name.isEmpty() || !Save_To(name.toStdString())) return false;
  Modified = false;
  // Cleared before show_image(), which then disables Undo: the saved picture is the new starting
  // point.
  FUndo = TOvGraphic();
  CurrFn = name.toStdString();
  CurrFormat = Image_Type_From_Extension(CurrFn);
  setWindowTitle(QString::fromStdString("Raster Viewer - " + CurrFn));
  show_image();
  return true;
}

// Without changes the window closes with no question. Cancel keeps it open, Yes goes through Save
// As even when the file already has a name, and No falls to the default branch and drops the
// changes.
void TOVImageViewerFrm::closeEvent(QCloseEvent* event) {
  if (Modified) {
    TMessageRequest request;
    request.kind = TMessageKind::Question;
    request.title = "Raster Viewer";
    request.text = "Do you want to save the modfifed image?";
    request.yes_no = true;
    request.with_cancel = true;
    request.default_answer = TMessageAnswer::Cancel;
    switch (Show_Message_Request(request)) {
      case TMessageAnswer::Cancel:
        event->ignore();
        return;
      case TMessageAnswer::Yes:
        // A cancelled or failed save stops the close, so the edited picture is not lost with the
        // window.
        if (!File_Save_As() || Modified) {
          event->ignore();
          return;
        }
        break;
      default:
        break;
    }
  }
  QMainWindow::closeEvent(event);
}

// The viewer is parented to the given or active window but is a window of its own. show() does not
// wait, so the caller goes on while the viewer is open, and several can be open at once.
void Show_Raster_Viewer(QWidget* parent) {
  auto* viewer = new TOVImageViewerFrm(parent ? parent : QApplication::activeWindow());
  viewer->show();
}

// The command succeeds as soon as the window is up; what the user does in the viewer later has no
// effect on its result.
void Register_Raster_Viewer_Command() {
  Register_Window_Command(pixlane_command, [](TCommandContext&) {
    Show_Raster_Viewer();
    return TCommandResult{};
  });
}
