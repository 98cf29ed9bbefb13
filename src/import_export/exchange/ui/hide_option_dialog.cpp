/*
 * Runs a modal message box built from the request and returns the pressed button as a modal
 * result. One table serves both directions: it turns the requested button set into Qt buttons
 * before the box runs, and the pressed Qt button back into a result afterwards. The check box's
 * state travels back through the request.
 */
#include "import_export/exchange/ui/hide_option_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>

namespace {

struct TButtonMap {
  TMsgDlgBtn Button;
  QMessageBox::StandardButton Standard;
  int Result;
};

const TButtonMap Button_Map[] = {
    {mbYes, QMessageBox::Yes, mrYes},       {mbNo, QMessageBox::No, mrNo},
    {mbOK, QMessageBox::Ok, mrOk},          {mbCancel, QMessageBox::Cancel, mrCancel},
    {mbAbort, QMessageBox::Abort, mrAbort}, {mbRetry, QMessageBox::Retry, mrRetry},
    {mbIgnore, QMessageBox::Ignore, mrIgnore},
};

}  // namespace

int Show_Hide_Option_Dialog(THideOptionRequest& request) {
  QMessageBox box(QApplication::activeWindow());
  box.setIcon(request.DlgType == mtError         ? QMessageBox::Critical
              : request.DlgType == mtWarning     ? QMessageBox::Warning
              : request.DlgType == mtConfirmation ? QMessageBox::Question
                                                  : QMessageBox::Information);
  const char* type_caption = request.DlgType == mtError         ? "Error"
                             : request.DlgType == mtWarning     ? "Warning"
                             : request.DlgType == mtConfirmation ? "Confirm"
                                                                 : "Information";
  box.setWindowTitle(request.Title.empty() ? QString(type_caption) : QString::fromStdString(request.Title));
  box.setText(QString::fromStdString(request.Title));
  box.setInformativeText(QString::fromStdString(request.Msg));
  QMessageBox::StandardButtons buttons;
  for (const TButtonMap& map : Button_Map)
    if (request.Buttons & map.Button) buttons |= map.Standard;
  // A set that matches no row of the table still gets OK, which the last loop maps to mrOk.
  if (!buttons) buttons = QMessageBox::Ok;
  box.setStandardButtons(buttons);
  QCheckBox* hide = nullptr;
  if (request.OfferCheckBox) {
    hide = new QCheckBox(QStringLiteral("Hide warnings."));
    box.setCheckBox(hide);
  }
  // A negative Left or Top leaves the placement to Qt; 0, 0 is a real position.
  if (request.Left >= 0 && request.Top >= 0) box.move(request.Left, request.Top);
  box.exec();
  // The box owns the check box, so it is read before box goes out of scope; when none was offered,
  // Hidden keeps the caller's value.
  if (hide) request.Hidden = hide->isChecked();
  const QMessageBox::StandardButton pressed = box.standardButton(box.clickedButton());
  for (const TButtonMap& map : Button_Map)
    if (map.Standard == pressed) return map.Result;
  // Reached when the box ended without a button from the table.
  return mrCancel;
}
