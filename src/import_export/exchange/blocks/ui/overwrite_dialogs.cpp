/*
 * Puts three import questions to the user as modal windows: a borehole that exists, a file that
 * exists, and rows that a group already holds. Each form keeps a reference to the caller's
 * request, presets its controls from it and writes the answer back in Store, so the request must
 * outlive the form. The Show functions run a form and then call Store, whichever way the window
 * was closed. Install_Overwrite_Dialogs registers these functions as the handlers of the
 * questions, and Remove_Overwrite_Dialogs takes them out again.
 */
#include "import_export/exchange/blocks/ui/overwrite_dialogs.h"

#include <algorithm>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/ui/form_style.h"
#include "core/guarded_click.h"

namespace {

// The position of a caption becomes the id of its button, and that id is compared with the owo
// values, so the order here has to follow theirs.
const char* const option_captions[] = {"Skip", "Create New", "Replace", "Update"};

}  // namespace

TOverwriteOptForm::TOverwriteOptForm(TDuplicateBoreholeRequest& request, QWidget* parent)
    : QDialog(parent), fRequest(request) {
  setWindowTitle(QStringLiteral("Duplicate Borehole"));
  auto* layout = new QVBoxLayout(this);
  lblWarning = new QLabel(QString::fromStdString("The borehole \"" + request.BhName + "\" already exists."), this);
  layout->addWidget(lblWarning);
  auto* group = new QGroupBox(QStringLiteral("Options"), this);
  auto* group_layout = new QVBoxLayout(group);
  rgOverwriteOption = new QButtonGroup(this);
  for (int i = 0; i < 4; ++i) {
    auto* button = new QRadioButton(QString::fromLatin1(option_captions[i]), group);
    rgOverwriteOption->addButton(button, i);
    group_layout->addWidget(button);
  }
  layout->addWidget(group);
  lblNewName = new QLabel(QStringLiteral("New Borehole Name"), this);
  edtNewName = new QLineEdit(QString::fromStdString(request.NewName), this);
  lblNewName->setBuddy(edtNewName);
  layout->addWidget(lblNewName);
  layout->addWidget(edtNewName);
  auto* buttons = new QHBoxLayout;
  auto* btnOk = new QPushButton(QStringLiteral("OK for This Borehole only"), this);
  auto* btnAll = new QPushButton(QStringLiteral("&Apply for Any Remaining Duplicate Boreholes"), this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnAll->setObjectName(QStringLiteral("btnAll"));
  btnOk->setDefault(true);
  buttons->addWidget(btnOk);
  buttons->addWidget(btnAll);
  layout->addLayout(buttons);
  // An option outside the range from owoSkip to owoUpdate is shown as Skip, so one button is
  // checked from the start.
  const int preset = request.Option >= owoSkip && request.Option <= owoUpdate ? request.Option : owoSkip;
  rgOverwriteOption->button(preset)->setChecked(true);
  // This follows the setChecked above because it reads the checked id. It is called directly
  // because idClicked is emitted for the user's clicks and not for setChecked.
  Refresh_New_Name();
  connect(rgOverwriteOption, &QButtonGroup::idClicked, this, [this] { Guarded_Click([this] { Refresh_New_Name(); }); });
  // A typed name goes through Unique_Name when the edit is left or Enter is pressed, and the
  // result replaces the text, so the user sees the name that Store will take.
  connect(edtNewName, &QLineEdit::editingFinished, this, [this] {
    Guarded_Click([this] {
      if (fRequest.Unique_Name)
        edtNewName->setText(QString::fromStdString(fRequest.Unique_Name(edtNewName->text().toStdString())));
    });
  });
  connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
  // Both buttons accept the window; only this one sets ApplyToAll. The flag is never cleared here,
  // so after the other button it keeps the value the caller gave it.
  connect(btnAll, &QPushButton::clicked, this, [this] {
    fRequest.ApplyToAll = true;
    accept();
  });
  Apply_Form_Style(this);
}

// Shows the name edit for Create New only. A name is proposed just when the edit is empty, so a
// text the user typed survives a change to another option and back.
void TOverwriteOptForm::Refresh_New_Name() {
  const bool create = rgOverwriteOption->checkedId() == owoCreateNew;
  if (create && edtNewName->text().isEmpty() && fRequest.Unique_Name)
    edtNewName->setText(QString::fromStdString(fRequest.Unique_Name(fRequest.BhName)));
  edtNewName->setVisible(create);
  lblNewName->setVisible(create);
}

// An id that matches none of the first three options is stored as Update. The new name is stored
// for every option, even while its edit is hidden, so it has a meaning only together with
// owoCreateNew.
void TOverwriteOptForm::Store() {
  const int chosen = rgOverwriteOption->checkedId();
  fRequest.Option = chosen == owoSkip ? owoSkip : chosen == owoCreateNew ? owoCreateNew : chosen == owoReplace ? owoReplace : owoUpdate;
  fRequest.NewName = edtNewName->text().toStdString();
}

TOverwriteForm::TOverwriteForm(TFileExistsRequest& request, QWidget* parent) : QDialog(parent), fRequest(request) {
  setWindowTitle(QStringLiteral("File Exists"));
  auto* layout = new QVBoxLayout(this);
  auto* lblFilename = new QLabel(QString::fromStdString(request.FileName), this);
  lblFilename->setObjectName(QStringLiteral("lblFilename"));
  layout->addWidget(lblFilename);
  layout->addWidget(new QLabel(QStringLiteral("This file exists.  What do you wish to do?"), this));
  rbSkip = new QRadioButton(QStringLiteral("Skip this file."), this);
  rbCreate = new QRadioButton(QStringLiteral("Create a new file."), this);
  rbOverwrite = new QRadioButton(QStringLiteral("Overwrite this file."), this);
  cbForAll = new QCheckBox(QStringLiteral("Repeat this action for all files."), this);
  for (QWidget* widget : {static_cast<QWidget*>(rbSkip), static_cast<QWidget*>(rbCreate),
                          static_cast<QWidget*>(rbOverwrite), static_cast<QWidget*>(cbForAll)})
    layout->addWidget(widget);
  (request.Option == 0 ? rbSkip : request.Option == 1 ? rbCreate : rbOverwrite)->setChecked(true);
  auto* btnOk = new QPushButton(QStringLiteral("OK"), this);
  btnOk->setDefault(true);
  layout->addWidget(btnOk);
  connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
  Apply_Form_Style(this);
}

// Uses the numbers the constructor reads: 0 skips, 1 creates and 2 overwrites. There, a value
// other than 0 or 1 presets the overwrite button.
void TOverwriteForm::Store() {
  fRequest.Option = rbSkip->isChecked() ? 0 : rbCreate->isChecked() ? 1 : 2;
  fRequest.ForAll = cbForAll->isChecked();
}

TExistingDataForm::TExistingDataForm(TExistingDataRequest& request, QWidget* parent)
    : QDialog(parent), fRequest(request) {
  setWindowTitle(QStringLiteral("Existing Data"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QString::fromStdString("The project already holds " + request.Group +
                                                      " rows of the borehole \"" + request.Borehole + "\"."),
                               this));
  auto* group = new QGroupBox(QStringLiteral("Options"), this);
  auto* group_layout = new QVBoxLayout(group);
  rgOption = new QButtonGroup(this);
  const char* const captions[] = {"Skip: keep the project's rows, leave the file's out",
                                  "Create: add the file's rows beside the project's",
                                  "Replace: the file's rows in place of the project's"};
  for (int i = 0; i < 3; ++i) {
    auto* button = new QRadioButton(QString::fromLatin1(captions[i]), group);
    rgOption->addButton(button, i);
    group_layout->addWidget(button);
  }
  layout->addWidget(group);
  // The option's number has to be a button id from 0 to 2, in the order of the captions, since
  // button() returns null for any other id.
  rgOption->button(static_cast<int>(request.Option))->setChecked(true);
  cbForAll = new QCheckBox(QStringLiteral("Apply to Every Remaining Group"), this);
  layout->addWidget(cbForAll);
  auto* btnOk = new QPushButton(QStringLiteral("OK"), this);
  btnOk->setDefault(true);
  layout->addWidget(btnOk);
  connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
  Apply_Form_Style(this);
}

void TExistingDataForm::Store() {
  // checkedId() is -1 when no button is checked; max turns that into 0, the Skip choice.
  fRequest.Option = static_cast<TExistingData>(std::max(rgOption->checkedId(), 0));
  fRequest.ForAll = cbForAll->isChecked();
}

// The active window becomes the parent, so the form is modal over it; with no active window the
// parent is null and the form stands alone.
void Show_Existing_Data_Dialog(TExistingDataRequest& request) {
  TExistingDataForm form(request, QApplication::activeWindow());
  // The window has no Cancel: closing it takes the choice as it stands.
  form.exec();
  form.Store();
}

void Show_Duplicate_Borehole_Dialog(TDuplicateBoreholeRequest& request) {
  TOverwriteOptForm form(request, QApplication::activeWindow());
  // The window has no Cancel: closing it takes the choice as it stands.
  form.exec();
  form.Store();
}

void Show_File_Exists_Dialog(TFileExistsRequest& request) {
  TOverwriteForm form(request, QApplication::activeWindow());
  // Here closing the window is told apart from OK through Accepted. The choices are stored in both
  // cases, so the caller has to look at Accepted before it uses them.
  request.Accepted = form.exec() == QDialog::Accepted;
  form.Store();
}

void Install_Overwrite_Dialogs() {
  Set_Duplicate_Borehole_Dialog(&Show_Duplicate_Borehole_Dialog);
  Set_File_Exists_Dialog(&Show_File_Exists_Dialog);
  Set_Existing_Data_Dialog(&Show_Existing_Data_Dialog);
}

void Remove_Overwrite_Dialogs() {
  Set_Duplicate_Borehole_Dialog(nullptr);
  Set_File_Exists_Dialog(nullptr);
  Set_Existing_Data_Dialog(nullptr);
}
