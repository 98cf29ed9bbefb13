#pragma once

#include <QDialog>

#include <string>
#include <vector>

class TAbstractDbBob;
class TSuperGridFrame;
class QAction;

// The datasheet editor of a borehole table ("Edit Grid"): the rows of the
// current borehole in a table frame are loaded into a datasheet, edited as
// cells, and written back on Save in one transaction, which is rolled back
// when any row fails or the user does not confirm.
class TfrmEditGrid : public QDialog {
  Q_OBJECT
 public:
  static constexpr int Yes = 6;
  static constexpr int No = 7;

  explicit TfrmEditGrid(QWidget* parent = nullptr);
  ~TfrmEditGrid() override;

  TSuperGridFrame* SGF = nullptr;
  QAction* cmdSave = nullptr;
  QAction* cmdCancel = nullptr;

  // Fills the sheet from the frame's visible columns and records.
  void Load(TAbstractDbBob& Bob, const std::string& aTitle);
  // Writes the sheet back to the frame's table for the current borehole;
  // true when committed (the editor then closes with Yes). A track frame's
  // sheet is written by cmdSaveExecuteCDS.
  bool cmdSaveExecute();
  // Writes a track sheet back through the kind's track writer: the
  // borehole's values of the tracks shown are replaced by the filled cells.
  bool cmdSaveExecuteCDS();
  // A list of longitude and latitude texts in turn ('.' decimals) as a
  // sheet of points; Save checks them and closes with Yes.
  void LoadList(const std::vector<std::string>& List, const std::string& aTitle);
  // Complete points are written back with '.' decimals; a row lacking a
  // number (or holding 0) is switched off.
  bool cmdSaveExecuteList();
  // The points of the rows switched on, closed into a ring: the first
  // complete point is repeated at the end when the last differs from it.
  void RetrieveList(std::vector<std::string>& List) const;
  void cmdCancelExecute() { done(No); }

  void done(int result) override;

 private:
  TAbstractDbBob* fBob = nullptr;
  bool fTrack = false;  // the frame shows a track kind's wide table
  bool fList = false;   // the sheet holds a list of points
};
