/*
 * Exercises small value records for points, rectangles, triangles, lines, patterns and symbols,
 * along with the text forms used to write and read them, and a list that looks values up by name.
 * The line and pattern readers are started from odd values, so a field left over from before would
 * show. Some results follow the current format settings or Float_Display_Format, which a test
 * changes for itself and then puts back.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/drawing_attributes.h"
#include "core/records.h"
#include "core/text_conversions.h"
#include "core/value_lists.h"
#include "scoped_format_settings.h"

// Equality allows a small tolerance, inequality is exact, so both can be true for one pair and
// neither may be replaced by negating the other. A difference of 5E-8 is equal, 2E-7 is not;
// IsZero still accepts 1E-7.
TEST(records, points_equal_within_tolerance_yet_differ_exactly) {
  const xy_type a = Make_XY(1, 2), b = Make_XY(1 + 5E-8, 2);
  EXPECT_TRUE(a == b);
  EXPECT_TRUE(a != b);
  EXPECT_FALSE(a == Make_XY(1 + 2E-7, 2));
  EXPECT_FALSE(a != a);
  xy_type moved = a;
  moved.Offset(Make_XY(2, 3));
  EXPECT_EQ(moved.x, 3);
  EXPECT_EQ(moved.y, 5);
  EXPECT_DOUBLE_EQ(Make_XY(0, 0).Distance(Make_XY(3, 4)), 5);
  EXPECT_TRUE(Make_XY(1E-7, -1E-7).IsZero());
  EXPECT_FALSE(Make_XY(2E-7, 0).IsZero());
}

TEST(records, rectangle_views_share_storage) {
  Rectangle_Type r = Make_Rectangle(5, 1, 2, 4);
  EXPECT_EQ(r.X_Min, 2);
  EXPECT_EQ(r.Y_Min, 1);
  EXPECT_EQ(r.X_Max, 5);
  EXPECT_EQ(r.Y_Max, 4);
  EXPECT_EQ(r.Left, 2);
  EXPECT_EQ(r.Bottom, 1);
  EXPECT_EQ(r.Right, 5);
  EXPECT_EQ(r.Top, 4);
  EXPECT_EQ(r.Points[1].x, 5);
  EXPECT_EQ(r.LeftBottom.y, 1);
  // Writing through RightTop changes X_Max and max_xy as well, since they name the same memory.
  r.RightTop = Make_XY(9, 8);
  EXPECT_EQ(r.X_Max, 9);
  EXPECT_EQ(r.max_xy.y, 8);

  const Rectangle_Type unnormalised = Rectangle_Type::Create(Make_XY(5, 4), Make_XY(2, 1), false);
  EXPECT_EQ(unnormalised.X_Min, 5);
  EXPECT_EQ(Rectangle_Type::Create(unnormalised, true), Make_Rectangle(2, 1, 5, 4));
  const Rectangle_Type sides = Rectangle_Type::Create(1, 10, 3, 2);
  EXPECT_EQ(sides.Left, 1);
  EXPECT_EQ(sides.Top, 10);
  EXPECT_EQ(sides.Right, 3);
  EXPECT_EQ(sides.Bottom, 2);
}

TEST(records, rectangle_operations) {
  const Rectangle_Type a = Make_Rectangle(0, 0, 10, 10);
  const Rectangle_Type touching = Make_Rectangle(10, 0, 20, 10);
  const Rectangle_Type overlap = Make_Rectangle(5, 5, 15, 15);

  // Rectangles that share just an edge intersect as an all-zero rectangle, not as the line at x
  // 10, yet IntersectsWith says true. Contact therefore has to be tested with IntersectsWith.
  const Rectangle_Type edge = Rectangle_Type::Intersect(a, touching);
  EXPECT_EQ(edge.X_Min, 0);
  EXPECT_EQ(edge.X_Max, 0);
  EXPECT_EQ(edge.Y_Max, 0);
  EXPECT_TRUE(a.IntersectsWith(touching));
  EXPECT_FALSE(a.IntersectsWith(Make_Rectangle(10.5, 0, 20, 10)));
  EXPECT_EQ(Rectangle_Type::Intersect(a, overlap), Make_Rectangle(5, 5, 10, 10));
  EXPECT_EQ(a + overlap, Make_Rectangle(0, 0, 15, 15));
  Rectangle_Type grown = a;
  grown.Union(Make_Rectangle(-1, 2, 3, 12));
  EXPECT_EQ(grown, Make_Rectangle(-1, 0, 10, 12));

  EXPECT_TRUE(Make_Rectangle(0, 0, 5E-8, 1).IsEmpty());
  EXPECT_FALSE(a.IsEmpty());
  EXPECT_TRUE(a.Contains(Make_XY(10, 0)));
  EXPECT_FALSE(a.Contains(Make_XY(10.01, 0)));
  EXPECT_TRUE(a.Contains(Make_Rectangle(1, 1, 10, 10)));
  EXPECT_FALSE(a.Contains(overlap));

  Rectangle_Type moved = a;
  moved.SetLocation(3, -2);
  EXPECT_EQ(moved, Make_Rectangle(3, -2, 13, 8));
  moved.Inflate(1, 2);
  EXPECT_EQ(moved, Make_Rectangle(2, -4, 14, 10));
  EXPECT_EQ(moved.Width(), 12);
  EXPECT_EQ(moved.Height(), 14);
  EXPECT_EQ(moved.CenterPoint(), Make_XY(8, 3));
}

TEST(records, triangle_create_and_colour_triangle_bounds) {
  TColorTriangles list;
  // Bounds of an empty list are inverted, so they can be recognised by a minimum above the
  // maximum.
  Rectangle_Type bounds = list.GetBounds();
  EXPECT_EQ(bounds.X_Min, 1E27);
  EXPECT_EQ(bounds.Y_Min, 1E27);
  EXPECT_EQ(bounds.X_Max, -1E27);
  EXPECT_EQ(bounds.Y_Max, -1E27);

  list.push_back(TTriangle::Create(0, 1, 4, -2, 3, 7, 255, 12.5));
  list.push_back(TTriangle::Create(-5, 0, 0, 0, 1, 1, 0, 0));
  EXPECT_EQ(list[0].p2.x, 4);
  EXPECT_EQ(list[0].color, 255);
  EXPECT_EQ(list[0].z, 12.5);
  bounds = list.GetBounds();
  EXPECT_EQ(bounds, Make_Rectangle(-5, -2, 4, 7));
}

// The byte offsets pin field order, size and padding: style at 0, width at 4, colour at 8, low
// byte first. Reordering or widening a field would change them.
TEST(records, stored_layouts_are_fixed) {
  LType line = Make_LType(0x0000FF, 2, psDashDot);
  unsigned char bytes[sizeof(LType)];
  std::memcpy(bytes, &line, sizeof bytes);
  EXPECT_EQ(bytes[0], 3);
  EXPECT_EQ(bytes[4], 2);
  EXPECT_EQ(bytes[8], 0xFF);
  EXPECT_EQ(bytes[9], 0);

  blok_type block{};
  block.x_nodes = 0x01020304;
  block.y_spacing = 1.0;
  unsigned char lattice[sizeof(blok_type)];
  std::memcpy(lattice, &block, sizeof lattice);
  EXPECT_EQ(lattice[24], 0x04);
  EXPECT_EQ(lattice[27], 0x01);
  EXPECT_EQ(lattice[55], 0x3F);  // 1.0 is 3FF0 0000 0000 0000, high byte last
  EXPECT_EQ(lattice[54], 0xF0);
}

TEST(drawing_attributes, line_type_texts) {
  EXPECT_EQ(LType_To_Text(Make_LType(255, 2, psDashDot)), "DASHDOT/2/255");
  EXPECT_EQ(LType().AsString(), "SOLID/1/0");

  // Text without a slash is not read at all, so "3" gives the default line although "2/" gives
  // dots. Otherwise each field falls back by itself: "7/2/Mauve" has an unknown style and colour
  // but keeps width 2.
  struct {
    const char* text;
    TPenStyle style;
    int width;
    TColor colour;
  } const cases[] = {
      {"Solid", psSolid, 1, 0},
      {"3", psSolid, 1, 0},
      {"2/", psDot, 1, 0},
      {"Clear/3/255", psSolid, 3, 255},
      {"0/1", psSolid, 1, 0},
      {"SOLID/1/0", psSolid, 1, 0},
      {"Dash/2/Red", psDash, 2, 0xFF},
      {"dashdot/x/Navy", psDashDot, 1, 0x800000},
      {"4/5/$FF00", psDashDotDot, 5, 0xFF00},
      {"7/2/Mauve", psSolid, 2, 0},
      {"1/2/$FF00000F", psDash, 2, static_cast<TColor>(0xFF00000Fu)},
      {"1/2/BtnFace", psDash, 2, static_cast<TColor>(0xFF00000Fu)},
  };
  for (const auto& c : cases) {
    LType line = Make_LType(123, 9, psDot);
    line.SetLine(c.text);
    EXPECT_EQ(line.style, c.style) << c.text;
    EXPECT_EQ(line.width, c.width) << c.text;
    EXPECT_EQ(line.color, c.colour) << c.text;
  }
}

TEST(drawing_attributes, pattern_texts) {
  EXPECT_EQ(Make_Pattern_Rec(12, 16777215, 0, 3, 1).AsString(), "12/3.00/16777215/0/1");
  pattern_rec fresh;
  EXPECT_EQ(fresh.AsString(), "1/3.00/16777215/0/1");

  // Sizes are held between 0.1 and 10, so 0.05 and 25 move to the limits; an unreadable size
  // becomes 3. A missing thickness gives 100, not the 1 of a fresh record.
  struct {
    const char* text;
    int number;
    double size;
    TColor background, foreground;
    int thickness;
  } const cases[] = {
      {"7/0.05", 7, 0.1, 16777215, 0, 100},         {"7/25", 7, 10, 16777215, 0, 100},
      {"7/2,5", 7, 3.0, 16777215, 0, 100},          {"", 1, 3.0, 16777215, 0, 100},
      {"4/2.5/255/65280/3", 4, 2.5, 255, 65280, 3},
  };
  for (const auto& c : cases) {
    pattern_rec p = Make_Pattern_Rec(99, 1, 2, 5, 6);
    p.SetPattern(c.text);
    EXPECT_EQ(p.Number, c.number) << c.text;
    EXPECT_DOUBLE_EQ(p.Size, c.size) << c.text;
    EXPECT_EQ(p.Background, c.background) << c.text;
    EXPECT_EQ(p.Foreground, c.foreground) << c.text;
    EXPECT_EQ(p.Thickness, c.thickness) << c.text;
  }
}

TEST(drawing_attributes, pattern_texts_in_the_users_conventions) {
  ov_test::ScopedFormatSettings comma(ov_test::comma_settings());
  const pattern_rec p = Make_Pattern_Rec(3, 255, 0, 1234.5, 2);
  // The size is written with the user's separators and comes back as 1234.5, since this reader
  // does not apply SetPattern's limit of 10.
  EXPECT_EQ(Pattern_Rec_To_Text(p), "3/1.234,5/255/0/2");
  pattern_rec back;
  Text_To_Pattern_Rec(Pattern_Rec_To_Text(p), back);
  EXPECT_EQ(back.Number, 3);
  EXPECT_EQ(back.Size, 1234.5);
  EXPECT_EQ(back.Background, 255);
  EXPECT_EQ(back.Thickness, 2);
  // An unreadable size is marked with Failed_Conversion_Value, and fields missing from the text
  // are set to 0 rather than kept.
  Text_To_Pattern_Rec("8/x", back);
  EXPECT_EQ(back.Number, 8);
  EXPECT_EQ(back.Size, Failed_Conversion_Value);
  EXPECT_EQ(back.Background, 0);
  EXPECT_EQ(back.Thickness, 0);
}

TEST(drawing_attributes, symbol_texts) {
  TSymbolRec symbol;
  EXPECT_EQ(symbol.Number, 1);
  EXPECT_EQ(symbol.Color, 0);
  EXPECT_TRUE(symbol.Border);

  symbol.SetSymbol("15/255");
  EXPECT_FALSE(symbol.Bitmapped);
  EXPECT_EQ(symbol.Number, 15);
  EXPECT_EQ(symbol.Color, 255);
  EXPECT_EQ(symbol.Foreground, 15);  // Number and Foreground share a slot
  EXPECT_EQ(symbol.AsString(), "15/255");

  // A leading b, in either case, selects the bitmap form: name, foreground, background, border.
  // Because of the shared slot, reading foreground 0 also replaces the earlier Number 15.
  symbol.SetSymbol("b/3/0/255/n");
  EXPECT_TRUE(symbol.Bitmapped);
  EXPECT_EQ(symbol.Name, "3");
  EXPECT_EQ(symbol.Index, 3);
  EXPECT_EQ(symbol.Foreground, 0);
  EXPECT_EQ(symbol.Background, 255);
  EXPECT_FALSE(symbol.Border);

  symbol.SetSymbol("B/3/0/255");
  EXPECT_FALSE(symbol.Border);
  symbol.SetSymbol("B;7;1;16777215;Y", ';');
  EXPECT_TRUE(symbol.Border);
  EXPECT_EQ(symbol.AsString(), "B/7/1/16777215/Y");
  EXPECT_EQ(symbol.AsString(';'), "B;7;1;16777215;Y");

  symbol.SetSymbol("x/y");
  EXPECT_EQ(symbol.Number, 1);
  EXPECT_EQ(symbol.Color, 0);
  symbol.SetToDefault();
  EXPECT_EQ(symbol.AsString(), "1/0");
}

TEST(drawing_attributes, next_field_walks_and_stops) {
  const std::string text = "ab//c";
  // The index counts from 1 and is moved past each separator, so the double slash yields an empty
  // field; at the end further calls keep giving empty text.
  int index = 1;
  std::string field;
  const char* expected[] = {"ab", "", "c", "", ""};
  for (const char* e : expected) {
    Next_Field(text, index, '/', field);
    EXPECT_EQ(field, e);
  }
  const std::string long_field(150, 'x');
  index = 1;
  Next_Field(long_field, index, '/', field);
  // The field is cut to 99 characters but the index still passes all 150, so the rest is lost
  // rather than returned as the next field.
  EXPECT_EQ(field.size(), 99u);
  EXPECT_EQ(index, 151);
}

TEST(drawing_attributes, decimal_format) {
  const std::string saved = Float_Display_Format;
  EXPECT_EQ(saved, "#,##0.0######");
  // One decimal is always written and the others are optional, so 7 gives a 0 and six # signs
  // after the point. The global is saved and put back for later tests.
  Set_Decimal_Format(7);
  EXPECT_EQ(Float_Display_Format, saved);
  for (int n : {0, 1}) {
    Set_Decimal_Format(n);
    EXPECT_EQ(Float_Display_Format, "#,##0.0");
  }
  Set_Decimal_Format(3);
  EXPECT_EQ(Float_Display_Format, "#,##0.0##");
  Float_Display_Format = saved;
}

TEST(value_lists, id_value_find_ignores_ascii_case_only) {
  TIdValueList list;
  EXPECT_EQ(list.AddIdValueItem("alpha", 10), 0);
  EXPECT_EQ(list.AddIdValueItem("", 11), 1);
  EXPECT_EQ(list.AddIdValueItem("Ärger", 12), 2);
  // Duplicates are allowed, and Find gives the first: alpha is at 0 and 3, and 0 comes back.
  EXPECT_EQ(list.AddIdValueItem("alpha", 13), 3);
  int index = -5;
  EXPECT_TRUE(list.Find("ALPHA", index));
  EXPECT_EQ(index, 0);
  EXPECT_TRUE(list.Find("", index));
  EXPECT_EQ(index, 1);
  EXPECT_TRUE(list.Find("Ärger", index));
  // A failed search leaves the index as it was, so only the return value tells whether it is
  // valid.
  index = -5;
  EXPECT_FALSE(list.Find("äRGER", index));
  EXPECT_FALSE(list.Find("alp", index));
  EXPECT_EQ(index, -5);

  const TIdValueListComparer comparer;
  EXPECT_EQ(comparer.Compare({"Bore", 1}, {"bORE", 2}), 0);
  EXPECT_LT(comparer.Compare({"apple", 1}, {"Banana", 2}), 0);
  EXPECT_GT(comparer.Compare({"b", 1}, {"A", 2}), 0);
}
