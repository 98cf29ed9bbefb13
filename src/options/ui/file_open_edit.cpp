/*
 * Implements a file name edit that tells apart the text it shows and a stored name whose file is
 * missing. Setup_File_Open_Edit fills it, and typing or browsing replaces the name. FileName is
 * the one place where the shown text and the kept name are merged, so callers should read it
 * instead of Edit. The folder colouring works on that merged name too, and the palette itself is
 * the only record of the mark, which File_Edit_Marked_Outside reads back.
 */
#include "options/ui/file_open_edit.h"

#include <QHBoxLayout>
#include <QPalette>
#include <QStyle>
#include <QToolButton>
#include <filesystem>

#include "commands/ui/file_dialogs.h"
#include "core/project_file_names.h"
#include "core/text_utilities.h"

namespace {

struct TFileEditFilter {
  const char* filter;
  const char* extension;
};

// The key of each row is the complete filter string, compared character by character. A caller
// that words its filter differently gets no default extension, so both texts must change together.
const TFileEditFilter file_edit_known_filters[] = {
    {"Faults (*.OvFlt)|*.OvFlt", ".OvFlt"},
    {"Grid Models (*.OvGrd)|*.OvGrd|Orvane 15 Grid (*.grd)|*.grd", ".OvGrd"},
    {"Tallyra Keyword File (*.key)|*.key", ".key"},
    {"All Raster Images|*.bmp;*.jpg;*.jpeg;*.tif;*.tiff;*.png|Bitmap (*.bmp)|*.bmp|JPEG (*.jpeg,*.jpg)|*.jpeg;*.jpg|"
     "PNG (*.png)|*.png|Targa (*.tga)|*.tga|Tiff (*.tiff,*.tif)|*.tiff;*.tif|All Files (*.*)|*.*",
     ".png"},
    {"Symbol File (*.sym)|*.sym", ".sym"},
    {"Text Files (*.txt)|*.txt", ".txt"},
    {".jfw;*.jgw;*.bpw|TIFF (*.tfw)|*.tfw|JPG (*.jfw,*.jgw)|*.jfw;*.jgw|BMP (*.bpw)|*.bpw", ".tfw"},
    {"XML Files (*.xml)|*.xml", ".xml"},
};

// The folder part of a name as older projects write it too ("\" or "/"),
// without the trailing delimiter; empty for a bare name.
std::string file_edit_folder_of(const std::string& name) {
  // Both delimiters count, whichever comes last: "data\run/a.key" gives "data\run", and "a.key"
  // gives an empty folder.
  const std::size_t slash = name.find_last_of("/\\");
  if (slash == std::string::npos) return {};
  return name.substr(0, slash);
}

bool file_edit_exists(const std::string& name) {
  // With the error_code overload an unreadable path yields false instead of an exception. A folder
  // of that name does not count as a file.
  std::error_code error;
  return !name.empty() && std::filesystem::is_regular_file(std::filesystem::path(name), error);
}

}  // namespace

TFileOpenEdit::TFileOpenEdit(QWidget* parent) : QWidget(parent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  Edit = new QLineEdit(this);
  Edit->setObjectName(QStringLiteral("Edit"));
  Browse_Button = new QToolButton(this);
  Browse_Button->setText(QStringLiteral("..."));
  layout->addWidget(Edit, 1);
  layout->addWidget(Browse_Button);
  // The hint always names the whole file, which a narrow edit cuts off.
  connect(Edit, &QLineEdit::textChanged, this, [this](const QString& text) {
    setToolTip(text);
    emit Changed();
  });
  // Unlike textChanged, textEdited is not sent for setText, so only the user's typing drops the
  // kept name. Once the user has typed and erased something, FileName is really empty.
  connect(Edit, &QLineEdit::textEdited, this, [this] {
    Missing_Name.clear();
    Edit->setPlaceholderText(QString());
  });
  // The colours are renewed when editing finishes, not at each keystroke, so a half-typed path is
  // not marked.
  connect(Edit, &QLineEdit::editingFinished, this, [this] { Mark_File_Edit_Folder(this); });
  connect(Browse_Button, &QToolButton::clicked, this, &TFileOpenEdit::Browse);
}

QString TFileOpenEdit::FileName() const {
  const QString shown = Edit->text();
  return shown.isEmpty() ? Missing_Name : shown;
}

void TFileOpenEdit::SetFileName(const QString& name) {
  Missing_Name.clear();
  Edit->setPlaceholderText(QString());
  Edit->setText(name);
}

void TFileOpenEdit::Keep_Missing_Name(const QString& name) {
  Missing_Name = name;
  Edit->setPlaceholderText(name);
}

void TFileOpenEdit::Browse() {
  TCommandFileRequest request;
  request.Title = Title;
  request.Folder = InitialDir;
  request.File_Name = FileName();
  request.Filter = Filter;
  // The suffix is passed without its dot: ".key" becomes "key", and an empty extension stays
  // empty.
  request.Default_Suffix = DefaultExt.startsWith('.') ? DefaultExt.mid(1) : DefaultExt;
  std::string chosen;
  // When no name is chosen, the edit, the kept name and the colours all stay as they were.
  if (!Ask_Open_File_Name(this, request, chosen)) return;
  SetFileName(QString::fromStdString(chosen));
  Mark_File_Edit_Folder(this);
}

QString File_Edit_Default_Extension(const QString& filter) {
  for (const TFileEditFilter& known : file_edit_known_filters)
    if (filter == QString::fromLatin1(known.filter)) return QString::fromLatin1(known.extension);
  return {};
}

void Setup_File_Open_Edit_From_Var(const QString& caption, TFileOpenEdit* edit, const std::string& section,
                                   const QString& filter, const std::string& variable) {
  Setup_File_Open_Edit(caption, edit, GetVarFileName(section, variable, ""), filter);
}

void Setup_File_Open_Edit(const QString& caption, TFileOpenEdit* edit, const std::string& file_name,
                          const QString& filter) {
  // The lookup needs the caller's bare filter. The all-files pair appended to edit->Filter further
  // down would keep it from matching a table row.
  edit->DefaultExt = File_Edit_Default_Extension(filter);
  edit->Title = QStringLiteral("Select Existing ") + caption + QStringLiteral(" ...");
  edit->InitialDir = QString::fromStdString(Current_Project_Folder());
  if (file_edit_exists(file_name)) {
    edit->SetFileName(QString::fromStdString(file_name));
  } else {
    // SetFileName clears the kept name, so it must run before Keep_Missing_Name; in the other
    // order the stored name would be lost.
    edit->SetFileName(QString());
    edit->Keep_Missing_Name(QString::fromStdString(file_name));
  }
  edit->Filter = filter + QStringLiteral("|All Files (*.*)|*.*");
  Mark_File_Edit_Folder(edit);
}

void Mark_File_Edit_Folder(TFileOpenEdit* edit) {
  // This may be the name of a missing file, so an edit that shows only the grey hint can be
  // coloured as well.
  const std::string name = edit->FileName().toStdString();
  if (name.empty()) return;
  QPalette palette = edit->Edit->palette();
  const QPalette normal = edit->Edit->style() ? edit->Edit->style()->standardPalette() : QPalette();
  const std::string folder = file_edit_folder_of(name);
  if (folder.empty()) {
    palette.setColor(QPalette::Text, normal.color(QPalette::Text));
  } else if (Texts_Equal(folder, Current_Project_Folder(), false)) {
    palette.setColor(QPalette::Base, normal.color(QPalette::Base));
    palette.setColor(QPalette::Text, normal.color(QPalette::Text));
  } else {
    palette.setColor(QPalette::Base, Qt::yellow);
    palette.setColor(QPalette::Text, Qt::red);
  }
  edit->Edit->setPalette(palette);
}

// Both colours must match the ones Mark_File_Edit_Folder sets. A change to either there has to be
// repeated here, or the test stops recognising the mark.
bool File_Edit_Marked_Outside(const TFileOpenEdit* edit) {
  const QPalette palette = edit->Edit->palette();
  return palette.color(QPalette::Base) == QColor(Qt::yellow) && palette.color(QPalette::Text) == QColor(Qt::red);
}
