# Prints what ezdxf reads from a 3D DXF export, one entity a line: kind,
# layer, colour index, then the points (x,y,z) of the entity.
import sys
import ezdxf

doc = ezdxf.readfile(sys.argv[1])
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
        kind += ":" + entity.dxf.text
    else:
        points = []
    text = " ".join(f"{p[0]:g},{p[1]:g},{p[2]:g}" for p in points)
    print(f"{kind}|{entity.dxf.layer}|{entity.dxf.color}|{text}")
