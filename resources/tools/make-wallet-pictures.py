#!/usr/bin/env python3
"""Writes the wallet's card backgrounds, brand marks and share icons into resources/images/ as SVG files.

Card backgrounds are drawn at card proportions and stretched over a card face; brand marks carry their own
colours; icons are 24 x 24 points in black (template images take the tint). Run it again after changing a
drawing here.
"""
import os

OUT = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "images")


def svg(body, w=24, h=24):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">'
            f'{body}</svg>\n')


def card_layer(name, start, end):
    return svg(f'<defs><linearGradient id="{name}" x1="0" y1="0" x2="1" y2="1">'
               f'<stop offset="0" stop-color="{start}"/><stop offset="1" stop-color="{end}"/></linearGradient></defs>'
               f'<rect width="340" height="200" fill="url(#{name})"/>'
               f'<circle cx="300" cy="10" r="120" fill="#FFFFFF" fill-opacity="0.08"/>'
               f'<circle cx="20" cy="210" r="90" fill="#FFFFFF" fill-opacity="0.06"/>', 340, 200)


def mark(background, body):
    return svg(f'<rect x="1" y="4" width="22" height="16" rx="2.5" fill="{background}"/>{body}')


def stroke(d, color="#000", width=2):
    return (f'<path d="{d}" fill="none" stroke="{color}" stroke-width="{width}" stroke-linecap="round" '
            f'stroke-linejoin="round"/>')


PICTURES = {
    "visa-layer": card_layer("visa", "#1A1F71", "#3C56C9"),
    "master-layer": card_layer("master", "#2B2B31", "#EB6A1E"),
    "maestro-layer": card_layer("maestro", "#0A5FA8", "#D7263D"),
    "discover-layer": card_layer("discover", "#1E1E24", "#F28C1E"),
    # The placeholder card of an empty wallet: a light card with faint rings, under black texts.
    "no-card-layer": svg('<rect width="340" height="200" fill="#F7F7F9"/>'
                         '<circle cx="300" cy="10" r="120" fill="none" stroke="#E4E4EA" stroke-width="2"/>'
                         '<circle cx="20" cy="210" r="90" fill="none" stroke="#E4E4EA" stroke-width="2"/>'
                         '<rect x="20" y="70" width="40" height="30" rx="5" fill="#E4E4EA"/>', 340, 200),
    "american_express": mark("#2E77BC", stroke("M5 15 L7.5 9 L10 15 M6 13 H9 M12 9 H16 M12 12 H15 M12 15 H16 M12 9 V15 M17 9 L20 15 M20 9 L17 15", "#FFFFFF", 1.2)),
    "discover-white": svg(stroke("M3 8 H7 A4 4 0 0 1 7 16 H3 Z", "#FFFFFF", 1.6)
                          + '<circle cx="15" cy="12" r="4" fill="#FFFFFF"/>'),
    "diners-club": mark("#0079BE", '<circle cx="12" cy="12" r="5" fill="none" stroke="#FFFFFF" stroke-width="1.4"/>'
                        + stroke("M10.5 8.5 V15.5 M13.5 8.5 V15.5", "#FFFFFF", 1.2)),
    "mastercard-icon": mark("#FFFFFF", '<circle cx="9.5" cy="12" r="5" fill="#EB001B"/>'
                            '<circle cx="14.5" cy="12" r="5" fill="#F79E1B" fill-opacity="0.9"/>'),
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
