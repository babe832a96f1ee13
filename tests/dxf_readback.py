#!/usr/bin/python3
"""Reads an exported DXF file back with ezdxf and prints what it found as JSON on stdout.

The file is loaded with the strict reader, audited, and drawn through a recording back end of the
drawing front end. The output holds every entity with its geometry, the audit's errors and fixes,
and the entities the front end drew or skipped. A file that does not load prints {"load_error": ...}.
Exit status 3 when ezdxf cannot be imported, so a test can skip instead of failing.
"""

import json
import sys

try:
    import ezdxf
    from ezdxf.addons.drawing.backend import Backend
    from ezdxf.addons.drawing.frontend import Frontend
    from ezdxf.addons.drawing.properties import RenderContext
    from ezdxf.tools.fonts import FontMeasurements
except ImportError:
    sys.exit(3)


class RecordingBackend(Backend):
    """Counts the primitives drawn for each entity, by handle."""

    def __init__(self):
        super().__init__()
        self.drawn = {}

    def _count(self):
        entity = self.current_entity
        if entity is not None:
            handle = entity.dxf.handle
            self.drawn[handle] = self.drawn.get(handle, 0) + 1

    def set_background(self, color):
        pass

    def draw_point(self, pos, properties):
        self._count()

    def draw_line(self, start, end, properties):
        self._count()

    def draw_filled_polygon(self, points, properties):
        list(points)
        self._count()

    def draw_text(self, text, transform, properties, cap_height):
        self._count()

    def get_font_measurements(self, cap_height, font=None):
        return FontMeasurements(
            baseline=0, cap_height=cap_height, x_height=cap_height * 0.5, descender_height=cap_height * 0.2
        )

    def get_text_line_width(self, text, cap_height, font=None):
        return len(text) * cap_height

    def clear(self):
        pass


class RecordingFrontend(Frontend):
    def __init__(self, ctx, out):
        super().__init__(ctx, out)
        self.skipped = []
        self.messages = []

    def skip_entity(self, entity, msg):
        self.skipped.append({"handle": entity.dxf.handle, "reason": msg})

    def log_message(self, message):
        self.messages.append(message)


def xy(v):
    return [v[0], v[1]]


def describe(e):
    kind = e.dxftype()
    d = {"type": kind, "handle": e.dxf.handle, "layer": e.dxf.layer}
    if kind == "LINE":
        d["start"] = xy(e.dxf.start)
        d["end"] = xy(e.dxf.end)
    elif kind == "CIRCLE":
        d["center"] = xy(e.dxf.center)
        d["radius"] = e.dxf.radius
    elif kind == "ARC":
        d["center"] = xy(e.dxf.center)
        d["radius"] = e.dxf.radius
        d["start_angle"] = e.dxf.start_angle
        d["end_angle"] = e.dxf.end_angle
    elif kind == "TEXT":
        d["insert"] = xy(e.dxf.insert)
        d["height"] = e.dxf.height
        d["rotation"] = e.dxf.rotation
        d["text"] = e.dxf.text
    elif kind == "POLYLINE":
        d["flags"] = e.dxf.flags
        d["closed"] = e.is_closed
        d["vertices"] = [xy(v.dxf.location) for v in e.vertices]
        d["vertex_flags"] = [v.dxf.flags for v in e.vertices]
        d["vertex_handles"] = [v.dxf.handle for v in e.vertices]
        d["seqend_handle"] = e.seqend.dxf.handle if e.seqend is not None else None
    return d


def main():
    path = sys.argv[1]
    try:
        doc = ezdxf.readfile(path)
    except Exception as error:  # any refusal of the strict reader
        print(json.dumps({"load_error": f"{type(error).__name__}: {error}"}))
        return
    msp = doc.modelspace()
    entities = [describe(e) for e in msp]
    auditor = doc.audit()
    audit = {
        "errors": [f"{e.code}: {e.message}" for e in auditor.errors],
        "fixes": [f"{e.code}: {e.message}" for e in auditor.fixes],
    }
    backend = RecordingBackend()
    frontend = RecordingFrontend(RenderContext(doc), backend)
    draw_error = None
    try:
        frontend.draw_layout(msp, finalize=True)
    except Exception as error:
        draw_error = f"{type(error).__name__}: {error}"
    # The \U+XXXX escapes that the strict reader leaves as they are, decoded as CAD readers do.
    decoded = [ezdxf.lldxf.encoding.decode_dxf_unicode(e.dxf.text) for e in msp.query("TEXT")]
    print(
        json.dumps(
            {
                "entities": entities,
                "audit": audit,
                "drawn": backend.drawn,
                "skipped": frontend.skipped,
                "draw_error": draw_error,
                "decoded_texts": decoded,
            },
            ensure_ascii=True,
        )
    )


if __name__ == "__main__":
    main()
