#include "plot2d/primitive_registry.h"

#include <array>
#include <new>

#include "core/ov_error.h"
#include "plot2d/gprime.h"
#include "plot2d/sc_arrow.h"
#include "plot2d/sc_line.h"
#include "plot2d/sc_polyfill.h"
#include "plot2d/sc_polyline.h"
#include "plot2d/sc_text.h"

namespace {

using TSCFactory = TSCBase* (*)(TGPrime* document);

template <typename T>
TSCBase* Make_Primitive(TGPrime* document) {
  if (!document) return new T();
  return new (document->Arena().Allocate(sizeof(T), alignof(T))) T();
}

// In registry order (TSCKind); null: the class is not built yet.
constexpr std::array<TSCFactory, SCKind_Count> Factories = {
    &Make_Primitive<TSCBase>,      // TSCBase
    &Make_Primitive<TSCLine>,      // TSCLine
    &Make_Primitive<TSCArrow>,     // TSCArrow
    &Make_Primitive<TSCPolyline>,  // TSCPolyline
    &Make_Primitive<TSCPolyfill>,  // TSCPolyfill
    nullptr,                       // TSCSymbol
    nullptr,                       // TSCCircle
    nullptr,                       // TSCRectangle
    nullptr,                       // TSCRaster
    nullptr,                       // TSCGrid
    nullptr,                       // TSCScalebar
    &Make_Primitive<TScText>,      // TScText
    nullptr,                       // TSCQuadFill
    nullptr,                       // TSCColorFill
    nullptr,                       // TSCTriangleFill
    nullptr,                       // TSCBaseLegend
    nullptr,                       // TSCTextTable
    nullptr,                       // TSCIndexLegend
    nullptr,                       // TSCColorLegend
    nullptr,                       // TSCPatternLegend
};

int Kind_Of_Name(const std::string& name) {
  for (int k = 0; k < SCKind_Count; ++k)
    if (name == SCKind_Class_Name(static_cast<TSCKind>(k))) return k;
  return -1;
}

}  // namespace

bool Primitive_Class_Registered(const std::string& name) { return Kind_Of_Name(name) >= 0; }

TSCBase* Create_Object_By_Class_Name(const std::string& name, TGPrime* document) {
  const int kind = Kind_Of_Name(name);
  if (kind < 0) throw EOvError("Class " + name + " not found");
  const TSCFactory factory = Factories[static_cast<std::size_t>(kind)];
  if (!factory) throw EOvError("The 2D primitive class " + name + " is not available yet.");
  TSCBase* item = factory(document);
  item->fInArena = document != nullptr;
  return item;
}
