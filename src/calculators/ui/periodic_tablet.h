#pragma once

#include <array>
#include <string>
#include <vector>

#include "calculators/periodic_table.h"
#include "datasheet_tools/ui/tablet_base.h"

class QLabel;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;

// "Periodic": the periodic table of the elements 1 to 109 from the tables
// folder's periodic_table.txt. Each element is a button coloured by its
// family, its symbol coloured by its state; clicking it lists its
// properties, clicking a group number describes the group.
class TTabletPeriodic : public TTabletBase {
  Q_OBJECT

 public:
  explicit TTabletPeriodic(QWidget* parent = nullptr);

  QWidget* Top_Panel = nullptr;
  // G01 to G18.
  std::array<QToolButton*, 18> Group_Labels{};
  QTabWidget* Page_Control = nullptr;
  QWidget *Welcome_Page = nullptr, *Element_Page = nullptr, *Group_Page = nullptr;
  QLabel *NameLabel = nullptr, *SymbolLabel = nullptr, *AtomicNumber = nullptr, *AtomicWeight = nullptr;
  QLabel *State = nullptr, *Melting = nullptr, *Boiling = nullptr, *Valence = nullptr, *Abundance = nullptr;
  QLabel *Density1 = nullptr, *Density2 = nullptr, *Density3 = nullptr;
  QPlainTextEdit* Memo = nullptr;

  // The element's button (1 to 109), or null when the table did not load.
  QToolButton* Element_Button(int number) const;

  void Form_Activate() override;
  void Button_Click(QObject* sender) override;
  void Show_Element(int number);
  void Show_Group(int group);

 private:
  void build_table();
  std::vector<TElement> m_elements;
  std::vector<QToolButton*> m_element_buttons;
  std::vector<QLabel*> m_caption_labels;
  std::vector<QLabel*> m_value_labels;
  std::vector<QLabel*> m_legend;
  std::string m_load_error;
};

// Shows the table modally.
void Show_Periodic_Tablet(QWidget* parent = nullptr);
void Register_Periodic_Command();
