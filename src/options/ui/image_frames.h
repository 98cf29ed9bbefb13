#pragma once

#include <QWidget>
#include <string>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class TFileOpenEdit;
class TOptionRealEdit;
class TPageControl;
class TTabSheet;

// The four limits of a rectangle in world coordinates (section
// RECTANGLE_DIMENSIONS), around a drawn rectangle. Limits that do not form a
// rectangle are pointed out, but stored as they are.
class TRectangle_Frame : public QWidget {
  Q_OBJECT
 public:
  explicit TRectangle_Frame(QWidget* parent);

  void Initialize();
  // Shows the warning panel while a minimum is not below its maximum.
  void Check_For_Errors();
  void Save();
  // The four limits as stored, always all of them.
  void Save_OCL(std::vector<std::string>& list, bool Include_All);

  TOptionRealEdit *X_Minimum, *X_Maximum, *Y_Minimum, *Y_Maximum;
  QLabel* Error_Panel;
};

// A background picture and where it lies: on the project's output
// dimensions, by a world file (found beside the picture, or named) or on a
// rectangle typed in (sections BACKGROUND, IMAGE_LOCATION and
// RECTANGLE_DIMENSIONS). Without the input file the picture's own group is
// hidden and its variable left alone.
class TBackground_Image_Frame : public QWidget {
  Q_OBJECT
 public:
  explicit TBackground_Image_Frame(QWidget* parent);

  void Initialize(bool User_Include_Input_File);
  void Save();
  void Save_OCL(std::vector<std::string>& list, bool Include_All);

  QGroupBox* Image_Group;
  TFileOpenEdit* Image_File_Name;
  TPageControl* PC1;
  TTabSheet *Output_Dimensions_Sheet, *World_File_Sheet, *Manual_Sheet;
  QGroupBox* Manually_Specify;  // "Manually Specify*": the world file named
  TFileOpenEdit* World_File_Name;
  TRectangle_Frame* Rectangle_Frame = nullptr;
  bool Include_Input_File = true;
  // 1 output dimensions, 2 world file, 3 the rectangle.
  int Image_Dimensions = 0;

 private:
  void PC1MouseDown(int x, int y);
};
