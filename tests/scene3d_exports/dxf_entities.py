# Prints what ezdxf reads from a 3D DXF export, one entity a line: kind,
# layer, colour index, then the points (x,y,z) of the entity; with "exact"
# after the file name the numbers keep every digit (else 6 significant).
import sys
import ezdxf

# Strings are decoded as a CAD program shows them: characters outside the
# file's code page come as "\U+XXXX" escapes, which readfile leaves as they are.
sys.stdout.reconfigure(encoding="utf-8")
text_of = ezdxf.decode_dxf_unicode
doc = ezdxf.readfile(sys.argv[1])
number = "{!r}" if sys.argv[2:] == ["exact"] else "{:g}"
for entity in doc.modelspace():
    kind = entity.dxftype()
    if kind == "3DFACE":
        points = [entity.dxf.vtx0, entity.dxf.vtx1, entity.dxf.vtx2, entity.dxf.vtx3]
    elif kind == "POLYLINE":
        points = [v.dxf.location for v in entity.vertices]
        kind += "-closed" if entity.is_closed else "-open"
    elif kind == "LINE":
        points = [entity.dxf.start, entity.dxf.end]
    elif kind in ("POINT",):
        points = [entity.dxf.location]
    elif kind == "TEXT":
        points = [entity.dxf.insert]
        kind += ":" + text_of(entity.dxf.text)
    else:
        points = []
    text = " ".join(",".join(number.format(float(c)) for c in (p[0], p[1], p[2])) for p in points)
    print(f"{kind}|{text_of(entity.dxf.layer)}|{entity.dxf.color}|{text}")
