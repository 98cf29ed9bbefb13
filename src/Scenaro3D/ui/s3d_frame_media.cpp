// The viewer frame's pictures: image export, image copy and printing (all
// rendered off screen in tiles), the rotation recording and spin options,
// the block-model reveal, DXF import and the About box.

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>

#include <filesystem>

#include "Scenaro3D/dxf_reader.h"
#include "Scenaro3D/render/viewer_settings.h"
#include "Scenaro3D/ui/animation_frames.h"
#include "Scenaro3D/ui/bitmap_dialog.h"
#include "Scenaro3D/ui/dxf_import_dialog.h"
#include "Scenaro3D/ui/gl_panel.h"
#include "Scenaro3D/ui/iso_animation.h"
#include "Scenaro3D/iso_surface.h"
#include "Scenaro3D/ui/reveal_model.h"
#include "Scenaro3D/ui/s3d_frame.h"
#include "Scenaro3D/ui/tiled_render.h"
#include "platform/errors/ov_error.h"
#include "core/file_utilities.h"
#include "core/message_boxes.h"
#include "core/program_variables.h"
#include "core/zardoz.h"

namespace fs = std::filesystem;

namespace s3d_media_detail {

// The frame as the tiled renderers see it.
class TFrameTileOwner : public ITileRenderOwner {
 public:
  explicit TFrameTileOwner(TS3DFrm& frame) : m_frame(frame) {}
  std::int32_t PanelWidth() const override { return std::max(m_frame.OpenGL->width(), 1); }
  std::int32_t PanelHeight() const override { return std::max(m_frame.OpenGL->height(), 1); }
  void SetPrinting(bool printing) override { m_frame.Scene().Printing = printing; }
  void SetTextScaler(float scaler) override { m_frame.Scene().TextScaler = scaler; }
  bool DrawTile(const TTileView& tile) override {
    m_frame.TileView = &tile;
    struct TReset {
      TS3DFrm& frame;
      ~TReset() { frame.TileView = nullptr; }
    } reset{m_frame};
    return m_frame.Draw();
  }
  QOpenGLContext* PanelContext() const override {
    return m_frame.OpenGL && m_frame.OpenGL->Ready() ? m_frame.OpenGL->context() : nullptr;
  }

 private:
  TS3DFrm& m_frame;
};

// Hourglass and lock for the life of an export.
class TBusyScope {
 public:
  explicit TBusyScope(TS3DFrm& frame) : m_frame(frame) {
    m_frame.Lock();
    QApplication::setOverrideCursor(Qt::WaitCursor);
  }
  ~TBusyScope() {
    QApplication::restoreOverrideCursor();
    m_frame.UnLock();
  }
  TBusyScope(const TBusyScope&) = delete;
  TBusyScope& operator=(const TBusyScope&) = delete;

 private:
  TS3DFrm& m_frame;
};

const char* const Progress_Texts[4] = {"Exporting Bitmap...", "Exporting JPEG...", "Exporting PNG...",
                                       "Exporting TIFF..."};

}  // namespace s3d_media_detail

ITileRenderOwner& TS3DFrm::TileOwner() {
  if (!m_tile_owner) m_tile_owner = std::make_unique<s3d_media_detail::TFrameTileOwner>(*this);
  return *m_tile_owner;
}

void TS3DFrm::build_media_menus(QMenu* file, QMenu* edit, QMenu* help) {
  auto* import_menu = new QMenu("Import", file);
  import_menu->addAction("DXF ...", this, [this] { DXF_Import_Action_Execute(); });
  // Pictures join the geometry exports in the one Export menu when it is there.
  QMenu* existing_export = nullptr;
  for (QAction* action : file->actions())
    if (action->menu() && action->text() == "Export") existing_export = action->menu();
  QMenu* export_menu = existing_export ? existing_export : new QMenu("Export", file);
  if (existing_export) export_menu->addSeparator();
  export_menu->addAction("BMP ...", this, [this] { File_Export_BMP_Action_Execute(); });
  export_menu->addAction("JPEG ...", this, [this] { File_Export_JPEG_Action_Execute(); });
  export_menu->addAction("PNG ...", this, [this] { File_Export_PNG_Action_Execute(); });
  export_menu->addAction("TIFF ...", this, [this] { File_Export_TIFF_Execute(); });
  auto* animation_menu = new QMenu("Animations", file);
  animation_menu->addAction("Rotation ...", this, [this] { Rotation_Action_Execute(); });
  animation_menu->addAction("Model Reveal ...", this, [this] { Model_Reveal_Action_Execute(); });
  animation_menu->addAction("Spin Options", this, [this] { Spin_Options_Action_Execute(); });
  animation_menu->addAction("Animate IsoLevel...", this, [this] {
    // The iso-surface selected in the scene tree.
    for (TSceneTreeItem* item : SelectedSceneItems())
      if (auto* iso = dynamic_cast<T3DIsoSurface*>(item->Data())) {
        Show_IsoSurface_Animation(*this, *iso);
        return;
      }
    Zardoz_Show_Line("Select an iso-surface in the scene tree first.");
  });
  file->insertMenu(ExitAction, import_menu);
  if (!existing_export) file->insertMenu(ExitAction, export_menu);
  file->insertMenu(ExitAction, animation_menu);
  auto* print = new QAction("Print ...", file);
  connect(print, &QAction::triggered, this, [this] { File_Print_Action_Execute(); });
  file->insertAction(ExitAction, print);
  file->insertSeparator(ExitAction);
  edit->addSeparator();
  edit->addAction("Copy Image", this, [this] { Edit_Copy_Image_Action_Execute(); });
  help->addAction("About ...", this, [this] { About_Action_Execute(); });
}

// --- Image export ------------------------------------------------------------------------------------------

bool TS3DFrm::Export_Image(const TImageExportRequest& r) {
  s3d_media_detail::TBusyScope busy(*this);
  Zardoz_Show_Line(s3d_media_detail::Progress_Texts[r.Kind]);
  bool written = false;
  auto run = [&](TXBitmap& renderer) {
    renderer.Width = r.Width;
    renderer.Height = r.Height;
    renderer.FileName = r.FileName;
    renderer.BkColor = r.BkColor;
    if (renderer.CalculateTileSize() && renderer.Render()) {
      written = renderer.Save();
      if (written && r.Display) Shell_Open(r.FileName);
    }
  };
  struct TCloseProgress {
    ~TCloseProgress() { Zardoz_Close(); }
  } close_progress;
  if (r.Kind == gtBMP) {
    // Failures of the bitmap export reach the caller after the clean-up.
    TXBitmap renderer(TileOwner());
    renderer.PixelFormat = static_cast<TPixelFormat>(r.PixelFormat);
    run(renderer);
    return written;
  }
  try {
    if (r.Kind == gtJPG) {
      TXJPEG renderer(TileOwner());
      renderer.Quality = r.Quality;
      run(renderer);
    } else if (r.Kind == gtPNG) {
      TXPNG renderer(TileOwner());
      renderer.Compression = static_cast<TPngCompression>(std::clamp(r.PngCompression, 0, 2));
      renderer.ProgressiveSave = r.Progressive;
      renderer.Transparent = r.Transparent;
      renderer.TransparentColor = r.TransparentColor;
      run(renderer);
    } else {
      TXTIFF renderer(TileOwner());
      renderer.Compression = static_cast<TTiffCompression>(r.TiffCompression);
      renderer.Format = static_cast<TImageFormat>(r.TiffFormat);
      run(renderer);
    }
  } catch (const std::exception& failure) {
    ShowError("Scenaro3D", failure.what());
    written = false;
  }
  return written;
}

namespace s3d_media_detail {

// Start values, the dialog, the export and the settings written back.
void export_member(TS3DFrm& frame, TGraphicType kind) {
  TSC3DMemIniFile& ini = frame.Settings();
  TImageExportRequest r;
  r.Kind = kind;
  r.Width = frame.OpenGL->width();
  r.Height = frame.OpenGL->height();
  r.BkColor = frame.BackgroundColor() & 0xFFFFFF;
  r.PixelFormat = ini.ReadInteger("EXPORT", "BMP_FORMAT", 6);
  r.Quality = ini.ReadInteger("EXPORT", "JPEG_QUALITY", 80);
  r.Progressive = ini.ReadBool("EXPORT", "PNG_PROGRESSIVE", false);
  r.Transparent = ini.ReadBool("EXPORT", "PNG_TRANSPARENT", false);
  r.PngCompression = ini.ReadInteger("EXPORT", "PNG_COMPRESSION", 0);
  r.TiffCompression = ini.ReadInteger("EXPORT", "TIF_COMPRESSION", 1);
  r.TiffFormat = ini.ReadInteger("EXPORT", "TIF_FORMAT", 5);
  r.Display = GetVarBool("RASTER", "DISPLAY", false);
  r.TransparentColor = r.BkColor;
  const std::string folder = frame.CurrDir();
  bool ok = false;
  switch (kind) {
    case gtBMP:
      ok = ExecuteExportBMPDialog(&frame, folder, r.FileName, r.Width, r.Height, r.BkColor, r.PixelFormat, r.Display);
      break;
    case gtJPG:
      ok = ExecuteExportJPEGDialog(&frame, folder, r.FileName, r.Width, r.Height, r.BkColor, r.Quality, r.Display);
      break;
    case gtPNG:
      ok = ExecuteExportPNGDialog(&frame, folder, r.FileName, r.Width, r.Height, r.BkColor, r.PngCompression,
                                  r.Progressive, r.Transparent, r.TransparentColor, r.Display);
      break;
    case gtTIF:
      ok = ExecuteExportTIFFDialog(&frame, folder, r.FileName, r.Width, r.Height, r.BkColor, r.TiffCompression,
                                   r.TiffFormat, r.Display);
      break;
  }
  if (!ok) return;
  struct TRemember {
    TSC3DMemIniFile& ini;
    const TImageExportRequest& r;
    ~TRemember() {
      switch (r.Kind) {
        case gtBMP: ini.WriteInteger("EXPORT", "BMP_FORMAT", r.PixelFormat); break;
        case gtJPG: ini.WriteInteger("EXPORT", "JPEG_QUALITY", r.Quality); break;
        case gtPNG:
          ini.WriteBool("EXPORT", "PNG_PROGRESSIVE", r.Progressive);
          ini.WriteBool("EXPORT", "PNG_TRANSPARENT", r.Transparent);
          ini.WriteInteger("EXPORT", "PNG_COMPRESSION", r.PngCompression);
          break;
        case gtTIF:
          ini.WriteInteger("EXPORT", "TIF_COMPRESSION", r.TiffCompression);
          ini.WriteInteger("EXPORT", "TIF_FORMAT", r.TiffFormat);
          break;
      }
      SetVarBool("RASTER", "DISPLAY", r.Display);
    }
  } remember{ini, r};
  frame.Export_Image(r);
}

}  // namespace s3d_media_detail

void TS3DFrm::File_Export_BMP_Action_Execute() {
  try {
    s3d_media_detail::export_member(*this, gtBMP);
  } catch (const std::exception& failure) {
    // The bitmap export lets its failures through to here, the frame's
    // general handling.
    ShowError("Scenaro3D", failure.what());
  }
}
void TS3DFrm::File_Export_JPEG_Action_Execute() { s3d_media_detail::export_member(*this, gtJPG); }
void TS3DFrm::File_Export_PNG_Action_Execute() { s3d_media_detail::export_member(*this, gtPNG); }
void TS3DFrm::File_Export_TIFF_Execute() { s3d_media_detail::export_member(*this, gtTIF); }

QImage TS3DFrm::RenderScreenImage() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  struct TRestore {
    ~TRestore() { QApplication::restoreOverrideCursor(); }
  } restore;
  TXBitmap renderer(TileOwner());
  renderer.Silent = true;
  renderer.Width = OpenGL->width();
  renderer.Height = OpenGL->height();
  renderer.BkColor = m_background & 0xFFFFFF;
  if (!renderer.CalculateTileSize() || !renderer.Render()) return {};
  const std::vector<std::uint32_t> pixels = renderer.DIB().Pixels_ARGB32();
  QImage image(reinterpret_cast<const uchar*>(pixels.data()), renderer.DIB().Width(), renderer.DIB().Height(),
               QImage::Format_RGB32);
  return image.copy();
}

void TS3DFrm::Edit_Copy_Image_Action_Execute() {
  const QImage image = RenderScreenImage();
  if (image.isNull()) {
    Zardoz_Warning(" Unable to capture screen.");
    return;
  }
  QApplication::clipboard()->setImage(image);
}

// --- Printing ----------------------------------------------------------------------------------------------

bool TS3DFrm::Print_View(QPrinter& printer, int max_res) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  struct TRestore {
    TS3DFrm& frame;
    ~TRestore() {
      Zardoz_Close();
      QApplication::restoreOverrideCursor();
      frame.Render();
    }
  } restore{*this};
  Zardoz_Show_Line("Printing...");
  TXPrint renderer(TileOwner(), printer);
  renderer.MaxRes = max_res;
  return renderer.CalculateTileSize() && renderer.Print();
}

void TS3DFrm::File_Print_Action_Execute() {
  int max_res = 300;
  if (TPrintQualityDialog quality = Print_Quality_Dialog()) {
    if (!quality(this, max_res)) return;
  } else {
    Zardoz_Show_Line("The rendering quality dialog is not available yet: printing at 300 dpi.");
  }
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() != QDialog::Accepted) return;
  try {
    Print_View(printer, max_res);
  } catch (const std::exception& failure) {
    ShowError("Scenaro3D", failure.what());
  }
}

// --- Animations --------------------------------------------------------------------------------------------

bool TS3DFrm::Record_Rotation(const TRotationOptions& options) {
  const TMatrix4 remembered = angle;
  struct TRestore {
    TS3DFrm& frame;
    TMatrix4 matrix;
    ~TRestore() {
      frame.angle = matrix;
      QApplication::restoreOverrideCursor();
      Zardoz_Close();
      frame.Render();
    }
  } restore{*this, remembered};
  QApplication::setOverrideCursor(Qt::WaitCursor);
  TFrameSequence sequence(*this, options.Output);
  for (std::int32_t k = 1; k <= options.Frames; ++k) {
    if (sequence.AddFrame(k)) Zardoz_Show_Line(" Frame " + std::to_string(k) + " written");
    Turn(options.Axis, options.Degrees);
  }
  angle = remembered;
  return sequence.Finish();
}

void TS3DFrm::Rotation_Action_Execute() {
  TRotationOptions options = Read_Rotation_Settings(*m_ini, m_curr_dir);
  options.Output.AviFile = fs::path(m_file_name).replace_extension(".avi").string();
  if (!Show_Rotation_Animation_Options(*this, options)) return;
  Write_Rotation_Settings(*m_ini, options);
  try {
    Record_Rotation(options);
  } catch (const std::exception& failure) {
    ShowError("Scenaro3D", failure.what());
  }
}

void TS3DFrm::Spin_Options_Action_Execute() {
  std::int32_t fps = m_ini->ReadInteger("AVI", "FPS", 2);
  double degrees = m_ini->ReadFloat("AVI", "DEGREES", 5.0);
  if (!Edit_Spin_Options(this, fps, degrees)) return;
  m_ini->WriteInteger("AVI", "FPS", fps);
  m_ini->WriteFloat("AVI", "DEGREES", degrees);
}

void TS3DFrm::Model_Reveal_Action_Execute() { Run_Model_Reveal(*this); }

// --- DXF import --------------------------------------------------------------------------------------------

bool TS3DFrm::Import_DXF(const std::string& dxf_file, bool three_d, double number, TColor default_colour) {
  std::string result;
  try {
    const std::string scratch = Make_Temp_File_Name("dxf");
    if (!SaveScene(scratch, true)) return false;
    TDxf_Reader reader(scratch, default_colour, number, three_d, dxf_file);
    reader.OnUnexpectedEntity = [this](const std::string& message) {
      if (QApplication::platformName() == "offscreen" || !isVisible()) {
        Zardoz_Log_Line(message);
        return false;
      }
      return QMessageBox::warning(this, "Scenaro3D", QString::fromStdString(message),
                                  QMessageBox::Abort | QMessageBox::Ignore, QMessageBox::Ignore) == QMessageBox::Abort;
    };
    reader.Process_DXF(result);
  } catch (const std::exception& failure) {
    ShowError("Scenaro3D", std::string("Unable to read the DXF file - ") + failure.what());
    return false;
  }
  // The scene keeps its own name and folder; it is now modified.
  const std::string name = m_file_name, folder = m_curr_dir;
  ClearTree();
  const bool ok = LoadXmlScene(result, false);
  std::error_code ec;
  fs::remove(result, ec);
  m_file_name = name;
  m_curr_dir = folder;
  m_scene.CurrDir = folder;
  SetSaved(false);
  UpdateCaption();
  return ok;
}

void TS3DFrm::DXF_Import_Action_Execute() {
  // Every import starts from an empty name, 3D on, 0 and black.
  std::string file;
  bool three_d = true;
  double number = 0;
  TColor colour = clBlack;
  if (!Execute_DXF_Import_Dialog(this, file, three_d, number, colour)) return;
  Import_DXF(file, three_d, number, colour);
}

// --- About --------------------------------------------------------------------------------------------------

void TS3DFrm::About_Action_Execute() {
  std::string diagnostics;
  if (OpenGL && OpenGL->Ready()) {
    OpenGL->makeCurrent();
    diagnostics = OpenGL_Diagnostics_Text();
    OpenGL->doneCurrent();
  }
  bool software = m_sw_accel;
  ShowViewerAboutDialog(this, software, diagnostics);
  m_sw_accel = software;
}
