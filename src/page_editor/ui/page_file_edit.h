#pragma once

#include <QString>
#include <QWidget>

#include <string>

class QLineEdit;
class QToolButton;

namespace page_editor {

// The file edits of the page objects' dialogs: a name with a browse button
// whose open dialog (filter "Description|*.ext;...|...") only takes files
// that exist. Changed() follows every change of the name.
class TPageFileEdit : public QWidget {
  Q_OBJECT
 public:
  TPageFileEdit(QWidget* parent, const std::string& filter, const std::string& default_extension = "");

  QLineEdit* Edit = nullptr;
  QToolButton* Browse_Button = nullptr;

  std::string FileName() const;
  void SetFileName(const std::string& name);
  void Browse();

 signals:
  void Changed();

 private:
  std::string m_filter;
  std::string m_default_extension;
};

// The open dialog of a page editor file search, preset to the name; the
// file chosen, empty when cancelled.
std::string Search_Page_File(const std::string& name, const std::string& filter,
                             const std::string& default_extension);
// A file a page refers to is missing: "Do you want to search?", then the
// open dialog on Yes. The name again on No, empty when the dialog is
// cancelled.
std::string Search_Missing_Page_File(const std::string& name, const std::string& filter,
                                     const std::string& default_extension);

}  // namespace page_editor
