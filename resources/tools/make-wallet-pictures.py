#!/usr/bin/env python3
"""Writes the wallet's placeholder card and its copy and share icons into resources/images/ as SVG files.

The placeholder is drawn at card proportions and stretched over a card face; icons are 24 x 24 points in black
(template images take the tint) or in their own colours. Run it again after changing a
drawing here.
"""
import os

OUT = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "images")


def svg(body, w=24, h=24):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">'
            f'{body}</svg>\n')


def stroke(d, color="#000", width=2):
    return (f'<path d="{d}" fill="none" stroke="{color}" stroke-width="{width}" stroke-linecap="round" '
            f'stroke-linejoin="round"/>')


PICTURES = {
    # The placeholder card of an empty wallet: a light card with faint rings, under black texts.
    "no-card-layer": svg('<rect width="340" height="200" fill="#F7F7F9"/>'
                         '<circle cx="300" cy="10" r="120" fill="none" stroke="#E4E4EA" stroke-width="2"/>'
                         '<circle cx="20" cy="210" r="90" fill="none" stroke="#E4E4EA" stroke-width="2"/>'
                         '<rect x="20" y="70" width="40" height="30" rx="5" fill="#E4E4EA"/>', 340, 200),
    "ic_copy": svg('<rect x="8" y="8" width="12" height="12" rx="2" fill="none" stroke="#000" stroke-width="2"/>'
                   + stroke("M16 8 V6 A2 2 0 0 0 14 4 H6 A2 2 0 0 0 4 6 V14 A2 2 0 0 0 6 16 H8")),
    "ic_whatsapp": svg('<circle cx="12" cy="12" r="9" fill="none" stroke="#25D366" stroke-width="2"/>'
                       + stroke("M4.5 20 L6 15.5", "#25D366", 2)
                       + stroke("M9 8.5 C9 12 12 15 15.5 15 L16 13.5 L14 12.5 L13 13.5 C12 13 11 12 10.5 11 "
                                "L11.5 10 L10.5 8 Z", "#25D366", 1.4)),
    "ic_sharewhite": svg(stroke("M12 3 V15 M7.5 7.5 L12 3 L16.5 7.5 M5 12 V20 H19 V12", "#FFFFFF")),
}


def main():
    for name, text in PICTURES.items():
        with open(os.path.join(OUT, name + ".svg"), "w") as f:
            f.write(text)


if __name__ == "__main__":
    main()
