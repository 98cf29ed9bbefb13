#pragma once

class TTriangleList;
class TOVMemoryStream;

// Divides one grid cell among the classes of its four corners, so that a
// colour fill shows crisp class areas instead of blended ones: every fragment
// is written as triangles whose three vertices carry the same class, and
// the class boundaries inside the cell may be written as segments (four
// doubles x1, y1, x2, y2 each) into a stream.
class TClassBasedCountours {
 public:
  // Neither target is owned; ALines may be null.
  TClassBasedCountours(TTriangleList* ATriList, TOVMemoryStream* ALines);

  TTriangleList* TriList;
  TOVMemoryStream* Lines;

  void Classify(double x_min, double y_min, double x_max, double y_max, double sw_z, double nw_z, double ne_z,
                double se_z);
};
