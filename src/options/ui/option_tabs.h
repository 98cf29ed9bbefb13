#pragma once

#include <QString>
#include <QWidget>
#include <string>
#include <vector>

class QListWidget;
class QStackedWidget;
class TPageControl;

// The images a tab can carry: the tab's state when its page is an option
// switch (check tab) or one of several alternatives (radio tab). Any other
// image index draws no mark.
constexpr int Check_Tab_On_Image = 473;
constexpr int Radio_Tab_Off_Image = 474;
constexpr int Radio_Tab_On_Image = 475;
constexpr int Check_Tab_Off_Image = 476;
// A mouse-down counts as a click on a tab's image when its x, in the page
// control's coordinates, is at most this.
constexpr int Tab_Image_Strip = 24;

// One page of a page control, with the caption and image of its tab.
class TTabSheet : public QWidget {
  Q_OBJECT
 public:
  TTabSheet(TPageControl* control, const QString& caption, int image);
  TPageControl* PageControl() const { return m_control; }
  QString Caption() const { return m_caption; }
  int ImageIndex() const { return m_image; }
  void SetImageIndex(int image);
  bool TabVisible() const { return m_tab_visible; }
  void SetTabVisible(bool visible);

 private:
  TPageControl* m_control;
  QString m_caption;
  int m_image;
  bool m_tab_visible = true;
};

// Pages with their tabs in a column on the left, each tab's image first, so
// that the images of every tab lie in the strip at the control's left edge.
// A mouse-down on a tab first shows its page, then tells MouseDown with the
// point in the control's coordinates; the handlers decide what a press on
// the image does.
class TPageControl : public QWidget {
  Q_OBJECT
 public:
  explicit TPageControl(QWidget* parent);

  TTabSheet* Add_Sheet(const QString& caption, int image = -1);
  const std::vector<TTabSheet*>& Pages() const { return m_pages; }
  TTabSheet* ActivePage() const;
  void SetActivePage(TTabSheet* sheet);
  // The sheet whose tab holds the point (control coordinates); null when
  // the point lies on no visible tab.
  TTabSheet* Tab_At(int x, int y) const;
  // A point inside the sheet's tab at the given x, for tools and tests that
  // press on a tab; (-1, -1) when the tab is hidden.
  QPoint Tab_Point(const TTabSheet* sheet, int x) const;
  // A mouse-down at the point (control coordinates), as a press of the
  // left button there does it.
  void Press_At(int x, int y);

  // Refreshes a tab from its sheet (caption, image, visibility).
  void Update_Tab(TTabSheet* sheet);

 signals:
  void MouseDown(int x, int y);
  void Changed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int row_of(const TTabSheet* sheet) const;
  void refit_tabs();

  QListWidget* m_tabs;
  QStackedWidget* m_stack;
  std::vector<TTabSheet*> m_pages;
};

// The shared operations of check tabs and radio tabs.
// Image 473 when on, 476 when off.
void Set_Check_Tab_Image(TTabSheet* sheet, bool on);
// A press at (x, y) of the sheet's control on this sheet's image flips the
// option and its image; any other press changes nothing.
void Toggle_Check_Tab(int x, int y, bool& option, TTabSheet* sheet);
// Image 475 when chosen, 474 when not.
void Set_Tab_Check_Image(TTabSheet* sheet, bool chosen);
// A press within the image strip: the sheet under the point takes the
// chosen image and gives value its number; every other sheet this is called
// for takes the not-chosen image. A press further right changes nothing.
void Select_Checked_Tab(int x, int y, int sheet_value, int& value, TTabSheet* sheet);
// A press within the image strip: every page becomes an unchosen radio tab,
// then the one under the point, if any, chosen.
void Select_Radio_Tab_At(TPageControl* control, int x, int y);
// Every radio tab of the control unchosen; the sheet shown and, when it is
// a radio tab, chosen.
void Activate_Radio_Tab(TPageControl* control, TTabSheet* sheet);
bool Is_Radio_Tab(const TTabSheet* sheet);

// "DEFINE:" line of a stored setting: its text as the store holds it.
std::string Stored_Define_Line(const std::string& section, const std::string& key);
