#pragma once

#include <QDialog>
#include <memory>
#include <string>
#include <vector>

#include "shell/url_grabber.h"

class QDateTimeEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// The list of downloadable files published on the update server (root
// element "Downloadables", nested "group" and "item" elements), shown as a
// tree with a description panel. The user selects files; the dialog hands
// back their addresses and, per file name, the folder that receives it.
class TfrmDownloadSamples : public QDialog, public IDownloadList {
  Q_OBJECT

 public:
  explicit TfrmDownloadSamples(QWidget* owner = nullptr);
  ~TfrmDownloadSamples() override;

  bool LoadFilelist(const std::string& base_folder, const std::string& list_url) override;
  // Fills the tree from the text of a list; false (after the error box) for a
  // list that cannot be read.
  bool Load_List_Text(const std::string& base_folder, const std::string& text);
  void SelectBasedOnName(const std::string& name) override;
  bool ShowModal() override;
  // Raises EOvError "Create Lists before calling this function." when either
  // list is missing.
  void PrepareDownloadList(std::vector<std::string>& urls, std::vector<std::string>& destinations) override;
  void PrepareDownloadList(std::vector<std::string>* urls, std::vector<std::string>* destinations);

  // The mouse selection: without Shift or Ctrl the item alone; a group takes
  // all its descendants with it.
  void Click_Item(QTreeWidgetItem* item, Qt::KeyboardModifiers modifiers);
  void Check_All(bool selected);
  void Toggle_Details();

  QTreeWidget* Tree = nullptr;
  QPlainTextEdit* memDesc = nullptr;
  QDateTimeEdit* edtDate = nullptr;
  QLineEdit* edtSize = nullptr;
  QLineEdit* edtVer = nullptr;
  QLineEdit* edtDest = nullptr;
  QLineEdit* edtUrl = nullptr;
  QWidget* pnlFileSpecs = nullptr;
  QWidget* Details_Panel = nullptr;
  QPushButton* btnExpose = nullptr;

  // The folder of a destination key ("landgrid", "tutorial", "system"); empty
  // for any other text.
  static std::string Key_Folder(const std::string& destination);
  // The text after the last "/"; empty without one.
  static std::string FilenameFromURL(const std::string& url);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct TDocument;
  void Show_Details(QTreeWidgetItem* item);
  std::unique_ptr<TDocument> XmlDoc;
  std::string BaseFolder;
};
