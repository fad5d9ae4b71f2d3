#!/usr/bin/env python3
"""Draw the Vantrel application icon and write it as XPM files.

The icon shows an open hand (palm towards the viewer, thumb on the left) in a
blue cuff, standing on a green / yellow / red risk bar: the hand that the
Strain Index looks at, and the three bands in which Vantrel colours the score.

Both sizes are drawn pixel by pixel below, one character per pixel, so the
small one stays crisp instead of being a shrunken copy of the large one.
Edit the pictures (or the palette) and run:

    python3 resources/icons/make_icons.py

which rewrites vantrel-32.xpm and vantrel-16.xpm beside this script.
Only colours of the classic 16-colour palette are used; '.' is transparent.
"""

from pathlib import Path

# Character -> colour. The classic 16-colour palette, plus transparency.
PALETTE = {
    ".": "None",     # transparent
    "K": "#000000",  # black
    "W": "#FFFFFF",  # white
    "g": "#808080",  # dark grey
    "s": "#C0C0C0",  # light grey (silver)
    "R": "#FF0000",  # red
    "r": "#800000",  # dark red
    "G": "#00FF00",  # green
    "h": "#008000",  # dark green
    "Y": "#FFFF00",  # yellow
    "y": "#808000",  # dark yellow (olive)
    "B": "#0000FF",  # blue
    "b": "#000080",  # dark blue (navy)
    "C": "#00FFFF",  # cyan
    "c": "#008080",  # dark cyan (teal)
    "M": "#FF00FF",  # magenta
    "m": "#800080",  # dark magenta (purple)
}

ICON_32 = [
    # 0         1         2         3
    # 01234567890123456789012345678901
    "................................",  # 0
    "..............KKK...............",  # 1
    ".............KWWWK.KKK..........",  # 2
    "..........KKKKWWsKKWWWK.........",  # 3
    ".........KWWWKWWsKWWWsK.........",  # 4
    ".........KWWsKWWsKWWWsKKKK......",  # 5
    ".........KWWsKWWsKWWWsKWWsK.....",  # 6
    ".........KWWsKWWsKWWWsKWWsK.....",  # 7
    ".........KWWsKWWsKWWWsKWWsK.....",  # 8
    ".........KWWsKWWsKWWWsKWWsK.....",  # 9
    "...KKK...KWWsKWWsKWWWsKWWsK.....",  # 10
    "..KWWWK..KWWsKWWsKWWWsKWWsK.....",  # 11
    "..KWWWsK.KWWsKWWsKWWWsKWWsK.....",  # 12
    "...KWWWsKKWWsKWWsKWWWsKWWsK.....",  # 13
    "...KWWWWsKWWWWWWWWWWWWWWWsK.....",  # 14
    "....KWWWWsWWWWWWWWWWWWWWWsK.....",  # 15
    "....KWWWWWWWWWWWWWWWWWWWWsK.....",  # 16
    ".....KWWWWWWWWWWWWWWWWWWWsK.....",  # 17
    "......KWWWWWWWWWWWWWWWWWsK......",  # 18
    ".......KWWWWWWWWWWWWWWWWsK......",  # 19
    "........KWWWWWWWWWWWWWWsK.......",  # 20
    ".........KKKKKKKKKKKKKKKK.......",  # 21
    ".........KBBBBBBBBBBBBBbK.......",  # 22
    ".........KBBBBBBBBBBBBBbK.......",  # 23
    ".........KKKKKKKKKKKKKKKK.......",  # 24
    "................................",  # 25
    ".KKKKKKKKKKKKKKKKKKKKKKKKKKKKKK.",  # 26
    ".KGGGGGGGGhKYYYYYYYyKRRRRRRRRrK.",  # 27
    ".KGGGGGGGGhKYYYYYYYyKRRRRRRRRrK.",  # 28
    ".KGGGGGGGGhKYYYYYYYyKRRRRRRRRrK.",  # 29
    ".KhhhhhhhhhKyyyyyyyyKrrrrrrrrrK.",  # 30
    ".KKKKKKKKKKKKKKKKKKKKKKKKKKKKKK.",  # 31
]

ICON_16 = [
    # 0         1
    # 0123456789012345
    "........KK......",  # 0
    ".......KWWKKK...",  # 1
    ".....KKKWWKWWK..",  # 2
    "....KWWKWWKWWKK.",  # 3
    ".KK.KWWKWWKWWKWK",  # 4
    "KWWKKWWKWWKWWKWK",  # 5
    "KWWWKWWKWWKWWKWK",  # 6
    ".KWWWWWWWWWWWWsK",  # 7
    "..KWWWWWWWWWWWsK",  # 8
    "...KWWWWWWWWWsK.",  # 9
    "...KBBBBBBBBBbK.",  # 10
    "...KKKKKKKKKKKK.",  # 11
    "KKKKKKKKKKKKKKKK",  # 12
    "KGGGhKYYYyKRRRrK",  # 13
    "KhhhhKyyyyKrrrrK",  # 14
    "KKKKKKKKKKKKKKKK",  # 15
]


def check(name, rows, size):
    if len(rows) != size:
        raise SystemExit(f"{name}: {len(rows)} rows, expected {size}")
    for y, row in enumerate(rows):
        if len(row) != size:
            raise SystemExit(f"{name}: row {y} has {len(row)} pixels, expected {size}")
        for x, ch in enumerate(row):
            if ch not in PALETTE:
                raise SystemExit(f"{name}: unknown colour {ch!r} at ({x}, {y})")


def to_xpm(var_name, rows):
    used = sorted({ch for row in rows for ch in row}, key=list(PALETTE).index)
    if len([c for c in used if PALETTE[c] != "None"]) > 16:
        raise SystemExit(f"{var_name}: more than 16 colours")
    size = len(rows)
    lines = ["/* XPM */", f"static const char *{var_name}[] = {{",
             f"/* width height colours chars-per-pixel */",
             f'"{size} {size} {len(used)} 1",']
    lines += [f'"{ch} c {PALETTE[ch]}",' for ch in used]
    lines.append("/* pixels */")
    lines += [f'"{row}",' for row in rows[:-1]]
    lines.append(f'"{rows[-1]}"')
    lines.append("};")
    return "\n".join(lines) + "\n"


def main():
    here = Path(__file__).resolve().parent
    for size, rows in ((32, ICON_32), (16, ICON_16)):
        name = f"vantrel_{size}"
        check(name, rows, size)
        out = here / f"vantrel-{size}.xpm"
        out.write_text(to_xpm(name, rows), encoding="ascii")
        print(f"wrote {out}")


if __name__ == "__main__":
    main()
