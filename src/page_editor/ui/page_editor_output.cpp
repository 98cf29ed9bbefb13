// The File commands that take the page off the screen: printing in bands
// and the picture and metafile exports.
#include <QApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <filesystem>

#include "commands/ui/file_dialogs.h"
#include "core/message_boxes.h"
#include "core/safe_save.h"
#include "core/zardoz.h"
#include "graphics_tables/raster_functions.h"
#include "graphics_tables/raster_image.h"
#include "page_editor/page_print.h"
#include "page_editor/render/page_export.h"
#include "page_editor/ui/page_editor_window.h"
#include "plot2d/render/emf_writer.h"

namespace page_editor {

namespace fs = std::filesystem;

namespace {

QPrinter& Page_Printer() {
  static QPrinter printer(QPrinter::HighResolution);
  return printer;
}

// The window waits with a wait cursor while it prints or exports.
class TBusy {
 public:
  explicit TBusy(QWidget* window) : m_window(window) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_window->setEnabled(false);
  }
  ~TBusy() {
    m_window->setEnabled(true);
    QApplication::restoreOverrideCursor();
  }

 private:
  QWidget* m_window;
};

}  // namespace

bool TOVReportFrm::Print_On(QPrinter& printer) {
  const int nx = printer.resolution();
  const int ny = printer.resolution();
  const QRect paper = printer.pageLayout().fullRectPixels(nx);
  const QRect printable = printer.pageLayout().paintRectPixels(nx);
  const TPagePrintPlan plan =
      Plan_Page_Print(Page->Page_Setup(), nx, ny, printable.width(), printable.height());
  std::int32_t scale = plan.Scale();
  if (plan.Larger()) {
    TMessageRequest request;
    request.kind = TMessageKind::Question;
    request.title = "Confirm";
    request.text = "The design page is larger than the printer page.\r\n\r\nDo you want to rescale to fit the page?";
    request.yes_no = true;
    request.with_cancel = true;
    request.default_answer = TMessageAnswer::Yes;
    const TMessageAnswer answer = Show_Message_Request(request);
    if (answer == TMessageAnswer::Cancel) return false;
    scale = answer == TMessageAnswer::Yes ? plan.Fit_Scale() : 100;
  }
  // A PDF is written beside its name and put in place only when it is
  // whole: a failed or cancelled print leaves the old file alone.
  const bool to_file = !printer.outputFileName().isEmpty();
  const std::string target = printer.outputFileName().toStdString();
  const std::string partial = target + ".printing";
  if (to_file) printer.setOutputFileName(QString::fromStdString(partial));
  printer.setDocName(QStringLiteral("Folivane"));
  bool done = false;
  {
    TBusy busy(this);
    Zardoz_Show_Line("Printing...");
    QPainter painter;
    try {
      if (!painter.begin(&printer)) throw EOvError("The printer could not start the print job.");
      TPrinterGeometry geometry;
      geometry.HorzDPI = nx;
      geometry.VertDPI = ny;
      geometry.PageWidth = printable.width();
      geometry.PageHeight = printable.height();
      geometry.Margin = {printable.left() - paper.left(), printable.top() - paper.top()};
      // The band maker draws lines as lines on every device Qt prints to,
      // straight onto the page: one band of the whole page.
      geometry.Whole_Page_Band = true;
      TPrinterDraw draw(geometry, Direct_Band_Maker(painter));
      draw.SetupScaling(scale, nx, ny);
      done = Print_Page_Bands(*Page, draw);
    } catch (...) {
      if (painter.isActive()) painter.end();
      Zardoz_Close();
      if (to_file) {
        std::error_code error;
        fs::remove(partial, error);
        printer.setOutputFileName(QString::fromStdString(target));
      }
      throw;
    }
    if (!done) printer.abort();
    if (painter.isActive()) painter.end();
    Zardoz_Close();
  }
  if (to_file) {
    printer.setOutputFileName(QString::fromStdString(target));
    if (done)
      Replace_File_Safely(partial, target);
    else {
      std::error_code error;
      fs::remove(partial, error);
    }
  }
  raise();
  activateWindow();
  return done;
}

bool TOVReportFrm::Printer_To_Page(QPrinter& printer) const {
  const TPageSetup page = Page->Page_Setup();
  const double x = std::max(page.XDPI, 1);
  const double y = std::max(page.YDPI, 1);
  const double width = page.PageWidth / x;
  const double height = page.PageHeight / y;
  if (width <= 0 || height <= 0) return false;
  const bool landscape = width > height;
  const QPageSize sheet(landscape ? QSizeF(height, width) : QSizeF(width, height), QPageSize::Inch, QString(),
                        QPageSize::FuzzyMatch);
  const QMarginsF margins(page.PageLeft / x, page.PageTop / y, (page.PageWidth - page.PageRight) / x,
                          (page.PageHeight - page.PageBottom) / y);
  return printer.setPageLayout(QPageLayout(sheet, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                           margins, QPageLayout::Inch));
}

void TOVReportFrm::FilePrint() {
  // Qt always offers printing to a PDF file, so there is always a printer.
  // The dialog starts on the page's own sheet, so that the page prints at
  // its size and scale unless the user picks another.
  QPrinter& printer = Page_Printer();
  Printer_To_Page(printer);
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() != QDialog::Accepted) return;
  Print_On(printer);
}

bool TOVReportFrm::Export_Picture(TPageExportKind kind, const TPageExportOptions& options) {
  TBusy busy(this);
  try {
    std::int32_t width = 0, height = 0;
    Page_Image_Size(*Page, options.Resolution, width, height);
    const QImage image =
        Render_Page_Image(*Page, width, height, options.Resolution).convertToFormat(QImage::Format_ARGB32);
    TOvGraphic graphic = TOvGraphic::From_ARGB32(image.width(), image.height(),
                                                 reinterpret_cast<const std::uint32_t*>(image.constBits()));
    graphic.Set_Dpi(options.Resolution, options.Resolution);
    bool saved = false;
    switch (kind) {
      case TPageExportKind::Bitmap:
        saved = Save_Graphic_File(options.FileName, &graphic, 80, ifTrueColor, tcNone, ifTrueColor,
                                  static_cast<TPixelFormat>(options.PixelFormat));
        break;
      case TPageExportKind::Jpeg:
        saved = Save_Graphic_File(options.FileName, &graphic, options.Quality,
                                  options.ColorKind == 0 ? ifGray256 : ifTrueColor, tcNone, ifTrueColor, pf24bit);
        break;
      case TPageExportKind::Png:
        saved = Save_Png_File(graphic, options.FileName, options.Progressive, options.Transparent,
                              options.TransparentColor, false, clWhite, options.Compression);
        break;
    }
    if (!saved) throw EOvError("The file type of " + options.FileName + " is not known");
    return true;
  } catch (const std::exception& error) {
    Zardoz_Error(std::string(error.what()) + " - Unable to create image.");
    return false;
  }
}

void TOVReportFrm::FileExport(TPageExportKind kind) {
  TPageExportOptions options;
  std::error_code error;
  options.Folder = CurrFile != "UNKNOWN" && fs::exists(CurrFile, error) ? fs::path(CurrFile).parent_path().string()
                                                                        : StartFolder;
  options.Resolution = Page->XDPIScr;
  options.PixelFormat = 5;
  options.ColorKind = 1;
  options.Quality = 80;
  options.Compression = 1;
  bool chosen = false;
  switch (kind) {
    case TPageExportKind::Bitmap: chosen = Show_Page_BMP_Options(this, options); break;
    case TPageExportKind::Jpeg: chosen = Show_JPEG_Export_Options(this, options); break;
    case TPageExportKind::Png: chosen = Show_PNG_Export_Options(this, options); break;
  }
  if (chosen) Export_Picture(kind, options);
}

bool TOVReportFrm::Export_Metafile(const std::string& file_name, bool enhanced) {
  TBusy busy(this);
  std::unique_ptr<TEmfDevice> metafile = Make_Page_Metafile(*Page);
  if (!metafile) {
    Zardoz_Error("The page could not be drawn as a metafile.");
    return false;
  }
  std::string target = file_name;
  if (!enhanced) target = fs::path(file_name).replace_extension(".emf").string();
  metafile->Save(target);
  if (!enhanced)
    ShowMessage("Windows metafiles (WMF) are not written on this system: the picture was saved as the enhanced "
                "metafile " + target + ".");
  return true;
}

void TOVReportFrm::FileExportMetafile() {
  TCommandFileRequest request;
  request.Title = QStringLiteral("Save Windows Metafile");
  request.Filter = QStringLiteral("Enhanced (*.emf)|*.emf|Windows (*.wmf)|*.wmf");
  request.Default_Suffix = QStringLiteral("emf");
  std::error_code error;
  if (CurrFile != "UNKNOWN" && fs::exists(CurrFile, error))
    request.Folder = QString::fromStdString(fs::path(CurrFile).parent_path().string());
  std::string chosen;
  QString filter;
  if (!Ask_Save_File_Name(this, request, chosen, &filter)) return;
  Export_Metafile(chosen, !filter.contains(QStringLiteral("wmf"), Qt::CaseInsensitive));
}

}  // namespace page_editor
