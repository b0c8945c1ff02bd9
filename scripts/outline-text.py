#!/usr/bin/python3
"""Turns the text of a picture drawn for the program into outlines.

    scripts/outline-text.py SOURCE.svg OUTPUT.svg

The menu's pictures are drawn on every start; text in an SVG makes Qt load a font at
100 pixels for each weight, shape it and draw it glyph by glyph, which costs more than
the rest of the picture. The pictures under resources/pictures/sources keep their text
as text, to be edited; this script writes each <text> as one <path> with the glyphs'
outlines, in the same font, size, weight, anchor and letter spacing, and leaves every
other element as it is. It needs pycairo (python3-cairo) and the fonts the text names.
"""
import sys
import xml.etree.ElementTree as ET

import cairo

SVG = "http://www.w3.org/2000/svg"
ET.register_namespace("", SVG)


def number(value):
    text = f"{value:.1f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def outline(element):
    family = element.get("font-family", "Liberation Sans")
    size = float(element.get("font-size", "16"))
    weight = cairo.FONT_WEIGHT_BOLD if element.get("font-weight") == "bold" else cairo.FONT_WEIGHT_NORMAL
    spacing = float(element.get("letter-spacing", "0"))
    anchor = element.get("text-anchor", "start")
    x, y = float(element.get("x", "0")), float(element.get("y", "0"))
    text = element.text or ""

    surface = cairo.RecordingSurface(cairo.CONTENT_ALPHA, None)
    ctx = cairo.Context(surface)
    # The outlines as the font draws them, not snapped to a pixel grid.
    options = cairo.FontOptions()
    options.set_hint_style(cairo.HINT_STYLE_NONE)
    options.set_hint_metrics(cairo.HINT_METRICS_OFF)
    ctx.set_font_options(options)
    ctx.select_font_face(family, cairo.FONT_SLANT_NORMAL, weight)
    ctx.set_font_size(size)
    advances = [ctx.text_extents(ch).x_advance for ch in text]
    width = sum(advances) + spacing * max(len(text) - 1, 0)
    left = x - {"middle": width / 2, "end": width}.get(anchor, 0)

    pen = left
    for ch, advance in zip(text, advances):
        ctx.move_to(pen, y)
        ctx.text_path(ch)
        pen += advance + spacing

    parts = []
    for kind, points in ctx.copy_path():
        if kind == cairo.PATH_MOVE_TO:
            parts.append("M" + " ".join(number(p) for p in points))
        elif kind == cairo.PATH_LINE_TO:
            parts.append("L" + " ".join(number(p) for p in points))
        elif kind == cairo.PATH_CURVE_TO:
            parts.append("C" + " ".join(number(p) for p in points))
        elif kind == cairo.PATH_CLOSE_PATH:
            parts.append("Z")
    path = ET.Element(f"{{{SVG}}}path", {"d": "".join(parts), "fill": element.get("fill", "#000000")})
    path.tail = element.tail
    return path


def main():
    if len(sys.argv) != 3:
        print("uso: outline-text.py SORGENTE.svg DESTINAZIONE.svg", file=sys.stderr)
        return 2
    tree = ET.parse(sys.argv[1])
    for parent in tree.iter():
        for index, child in enumerate(list(parent)):
            if child.tag == f"{{{SVG}}}text":
                parent.remove(child)
                parent.insert(index, outline(child))
    tree.write(sys.argv[2], encoding="unicode", xml_declaration=False)
    with open(sys.argv[2], "a", encoding="utf-8") as out:
        out.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
