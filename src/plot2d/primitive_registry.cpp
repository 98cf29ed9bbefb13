/*
 * Creates plot items from their class names. A name is looked up among the TSCKind values, and the
 * number found picks a function from the Factories table that constructs the matching class. That
 * ties the order of the table to the order of the enumeration: swapping two entries would build
 * the wrong class without any error.
 */
#include "plot2d/primitive_registry.h"

#include <array>
#include <new>

#include "platform/errors/ov_error.h"
#include "plot2d/gprime.h"
#include "plot2d/sc_arrow.h"
#include "plot2d/sc_base_legend.h"
#include "plot2d/sc_circle.h"
#include "plot2d/sc_color_fill.h"
#include "plot2d/sc_color_legend.h"
#include "plot2d/sc_grid.h"
#include "plot2d/sc_index_legend.h"
#include "plot2d/sc_line.h"
#include "plot2d/sc_pattern_legend.h"
#include "plot2d/sc_polyfill.h"
#include "plot2d/sc_polyline.h"
#include "plot2d/sc_raster.h"
#include "plot2d/sc_rectangle.h"
#include "plot2d/sc_scalebar.h"
#include "plot2d/sc_symbol.h"
#include "plot2d/sc_text.h"
#include "plot2d/sc_text_table.h"
#include "plot2d/sc_triangle_fill.h"

namespace {

using TSCFactory = TSCBase* (*)(TGPrime* document);

// Arena memory is requested with the size and alignment of T itself, and the object is constructed
// in place there. Such an item cannot be released with a plain delete, unlike one made without a
// document.
template <typename T>
TSCBase* Make_Primitive(TGPrime* document) {
  if (!document) return new T();
  return new (document->Arena().Allocate(sizeof(T), alignof(T))) T();
}

// In registry order (TSCKind).
constexpr std::array<TSCFactory, SCKind_Count> Factories = {
    &Make_Primitive<TSCBase>,           // TSCBase
    &Make_Primitive<TSCLine>,           // TSCLine
    &Make_Primitive<TSCArrow>,          // TSCArrow
    &Make_Primitive<TSCPolyline>,       // TSCPolyline
    &Make_Primitive<TSCPolyfill>,       // TSCPolyfill
    &Make_Primitive<TSCSymbol>,         // TSCSymbol
    &Make_Primitive<TSCCircle>,         // TSCCircle
    &Make_Primitive<TSCRectangle>,      // TSCRectangle
    &Make_Primitive<TSCRaster>,         // TSCRaster
    &Make_Primitive<TSCGrid>,           // TSCGrid
    &Make_Primitive<TSCScalebar>,       // TSCScalebar
    &Make_Primitive<TScText>,           // TScText
    &Make_Primitive<TSCQuadFill>,       // TSCQuadFill
    &Make_Primitive<TSCColorFill>,      // TSCColorFill
    &Make_Primitive<TSCTriangleFill>,   // TSCTriangleFill
    &Make_Primitive<TSCBaseLegend>,     // TSCBaseLegend
    &Make_Primitive<TSCTextTable>,      // TSCTextTable
    &Make_Primitive<TSCIndexLegend>,    // TSCIndexLegend
    &Make_Primitive<TSCColorLegend>,    // TSCColorLegend
    &Make_Primitive<TSCPatternLegend>,  // TSCPatternLegend
};

// Compares exactly, upper and lower case included. The result is either -1 or a valid index into
// Factories, which is why the table access needs no range check of its own.
int Kind_Of_Name(const std::string& name) {
  for (int k = 0; k < SCKind_Count; ++k)
    if (name == SCKind_Class_Name(static_cast<TSCKind>(k))) return k;
  return -1;
}

}  // namespace

bool Primitive_Class_Registered(const std::string& name) { return Kind_Of_Name(name) >= 0; }

TSCBase* Create_Object_By_Class_Name(const std::string& name, TGPrime* document) {
  const int kind = Kind_Of_Name(name);
  // Raised before anything is allocated, so an unknown name leaves no half-made item in the arena.
  if (kind < 0) throw EOvError("Class " + name + " not found");
  TSCBase* item = Factories[static_cast<std::size_t>(kind)](document);
  // Set after construction, since the factory runs the default constructor, which is not told
  // where the object lives.
  item->fInArena = document != nullptr;
  return item;
}
