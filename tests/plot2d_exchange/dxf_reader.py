# Prints what ezdxf reads from a DXF file, one entity a line, for the tests
# to compare by value: kind, layer, colour index, then kind-specific fields.
import sys
import ezdxf

# Strings are decoded as a CAD program shows them: characters outside the
# file's code page come as "\U+XXXX" escapes, which readfile leaves as they are.
sys.stdout.reconfigure(encoding="utf-8")
text_of = ezdxf.decode_dxf_unicode
doc = ezdxf.readfile(sys.argv[1])
print("LAYERS", " ".join(sorted(text_of(layer.dxf.name) for layer in doc.layers)))
for entity in doc.modelspace():
    kind = entity.dxftype()
    head = f"{kind}|{text_of(entity.dxf.layer)}|{entity.dxf.color}"
    if kind == "POLYLINE":
        points = " ".join(f"{v.dxf.location[0]:.9f},{v.dxf.location[1]:.9f}" for v in entity.vertices)
        width = entity.dxf.get("default_start_width", 0)
        print(f"{head}|{int(entity.is_closed)}|{entity.dxf.linetype}|{points}|{width:.9f}")
    elif kind == "SOLID":
        points = " ".join(f"{p[0]:.9f},{p[1]:.9f}" for p in (entity.dxf.vtx0, entity.dxf.vtx1, entity.dxf.vtx2))
        print(f"{head}|{points}")
    elif kind == "TEXT":
        insert = entity.dxf.insert
        align = entity.dxf.get("align_point", insert)
        print(f"{head}|{text_of(entity.dxf.text)}|{entity.dxf.get('rotation', 0):.3f}|{entity.dxf.height:.9f}"
              f"|{insert[0]:.9f},{insert[1]:.9f}|{align[0]:.9f},{align[1]:.9f}"
              f"|{entity.dxf.get('halign', 0)}|{entity.dxf.get('valign', 0)}")
    elif kind == "CIRCLE":
        c = entity.dxf.center
        print(f"{head}|{c[0]:.9f},{c[1]:.9f}|{entity.dxf.radius:.9f}")
    else:
        print(head)
