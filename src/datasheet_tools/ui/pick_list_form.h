#pragma once

#include <string>

#include "datasheet_tools/ui/tablet_base.h"

class QLabel;
class QListWidget;
class QTabWidget;
class QTextBrowser;
class QToolButton;

// The pick-list tablet: a cell takes one item of a text list. Each line of
// the list file is an item, a value optionally followed by ":" and a
// description; a help page of the same name with the extension ".html" may
// lie beside it and is shown on the "Info" page.
class TPickListForm : public TTabletBase {
  Q_OBJECT

 public:
  explicit TPickListForm(QWidget* parent = nullptr);

  QTabWidget* Page_Control = nullptr;
  QWidget* Selection_Page = nullptr;
  QWidget* Button_Panel = nullptr;
  QToolButton* Ok_Button = nullptr;
  QListWidget* List_Box = nullptr;
  QWidget* Info_Page = nullptr;
  QTextBrowser* WebBrowser = nullptr;
  QLabel* Ok_Label = nullptr;
  std::string File_Name;
  // The current value in, the chosen value out.
  std::string Pick_Item;

  void Button_Click(QObject* sender) override;
  void Form_Activate() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// Lets the user pick a value from the list file: true with the value
// replaced on OK. A missing file shows "Unable to locate Pick-List file: "
// and the name, and gives false.
bool Pick_From_Pick_List(const std::string& file_name, std::string& value, QWidget* parent = nullptr);
