#pragma once

#include "calculators/igneous_key.h"
#include "datasheet_tools/ui/tablet_base.h"

class QFrame;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// "Igneous": the igneous rock identification key as a tablet. Yes and No
// answer the question shown; the summary collects the answers given, and
// at the end of the key the answer memo names the rock with its accessory
// minerals, occurrences and typical chemistry.
class TTabletIgneous : public TTabletBase {
  Q_OBJECT

 public:
  explicit TTabletIgneous(QWidget* parent = nullptr);

  QFrame* QA_Panel = nullptr;
  QLabel* Question = nullptr;
  QPushButton* Yes_Button = nullptr;
  QPushButton* No_Button = nullptr;
  QPushButton* Reset_Button = nullptr;
  QPlainTextEdit* Answer = nullptr;
  QGroupBox* Summary_Group = nullptr;
  QPlainTextEdit* Memo = nullptr;

  void Form_Activate() override;
  void Button_Click(QObject* sender) override;
  void Reset_Button_Click();

  const TIgneousKey& Key() const { return m_key; }

 private:
  // Shows the key's state: the question or the answer, and the summary.
  void show_state();
  TIgneousKey m_key;
};

// Shows the key modally.
void Show_Igneous_Tablet(QWidget* parent = nullptr);
void Register_Igneous_Command();
