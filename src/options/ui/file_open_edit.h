#pragma once

#include <QLineEdit>
#include <QString>
#include <QWidget>
#include <string>

class QToolButton;

// An edit for the name of an existing input file with a browse button that
// opens the file-open dialog. The option frames set it up the same way
// everywhere (Setup_File_Open_Edit): the dialog starts in the project
// folder with the frame's filter, only names of existing files are shown,
// and a file that lies outside the project folder is shown in red on
// yellow, so that the user sees a model reads from elsewhere.
class TFileOpenEdit : public QWidget {
  Q_OBJECT
 public:
  explicit TFileOpenEdit(QWidget* parent);

  // The name shown; while the edit is left empty and untouched after a
  // stored file was found missing, the stored name, so that OK does not
  // wipe a setting only because its file is away for the moment.
  QString FileName() const;
  void SetFileName(const QString& name);
  // Shows the edit empty but keeps the stored name of a file that is
  // missing (as a grey hint) until the user types or browses.
  void Keep_Missing_Name(const QString& name);

  // The browse dialog's settings.
  QString Title;
  QString InitialDir;
  QString Filter;
  QString DefaultExt;  // with its dot; empty for none

  QLineEdit* Edit;
  QToolButton* Browse_Button;

  // Opens the file-open dialog; the chosen file becomes the name.
  void Browse();

 signals:
  void Changed();

 private:
  QString Missing_Name;
};

// The default extension the known filters of the option frames go with
// (".OvGrd" for the grid filter); empty for any other filter.
QString File_Edit_Default_Extension(const QString& filter);

// Reads the file-name variable (a bare name of a project section lies in
// the project folder) and sets the edit up with it.
void Setup_File_Open_Edit_From_Var(const QString& caption, TFileOpenEdit* edit, const std::string& section,
                                   const QString& filter, const std::string& variable);
// Title "Select Existing <caption> ...", the project folder to start in,
// the name only when that file exists, the filter followed by the all-files
// pair, the filter's default extension; then marks the folder.
void Setup_File_Open_Edit(const QString& caption, TFileOpenEdit* edit, const std::string& file_name,
                          const QString& filter);
// Normal colours for a file of the project folder, red on yellow for a file
// of any other folder (a sub-folder too); a name without a folder only gets
// the normal text colour back. Nothing while the name is empty.
void Mark_File_Edit_Folder(TFileOpenEdit* edit);
// True while the edit shows a file outside the project folder.
bool File_Edit_Marked_Outside(const TFileOpenEdit* edit);
