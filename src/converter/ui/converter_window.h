#pragma once

#include <QString>
#include <QWidget>

#include <array>
#include <filesystem>
#include <vector>

#include "converter/conversion_script.h"
#include "converter/ui/main_program_link.h"

class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

// The converter's one window: the old project's folder, the five pages of
// its files to tick, the current project that receives them, and the
// buttons that convert the active page or all pages through the main
// program. Widgets carry the object names of their roles (OV15InputEd,
// OV16OutputEd, FileTypePC, GRDClb ... SC3DClb, PageBtn, BitBtn1, BitBtn2,
// HelpBtn).
class TOV16Converter : public QWidget {
  Q_OBJECT
 public:
  explicit TOV16Converter(QWidget* parent = nullptr);

  // The old project's folder; changing it lists every page again.
  QLineEdit* Input_Edit() const { return OV15InputEd; }
  QLineEdit* Output_Edit() const { return OV16OutputEd; }
  QListWidget* Check_List(int page) const { return fLists[static_cast<std::size_t>(page)]; }
  const TMainProgramLink& Link() const { return fLink; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FileTypePCChange();
  void OV15InputEdChange();
  void CheckAllItems(QListWidget* list, bool checked);
  // page < 0: every page. After the run a box reports each file: converted,
  // skipped or failed, with the main program's reasons.
  void Convert(int page);
  // Whether the main program could be reached; its run's success, and what
  // it said about the script's lines, in the arguments.
  bool RunConversionScript(const std::filesystem::path& script, bool& succeeded,
                           std::vector<TScriptMessage>& messages);
  void Show_Help();
  QWidget* folder_group(const QString& title, const QString& dialog_title, QLineEdit*& edit, const char* name);

  QLineEdit* OV15InputEd = nullptr;
  QLineEdit* OV16OutputEd = nullptr;
  QTabWidget* FileTypePC = nullptr;
  QPushButton* PageBtn = nullptr;
  std::array<QListWidget*, Converter_Page_Count> fLists{};
  TMainProgramLink fLink;
  bool fShown = false;
};
