#!/usr/bin/env python3
"""Writes the app's icons and pictures into resources/images/ as small SVG files.

Icons are 24 x 24 points, drawn in black (template images take the tint); brand marks, badges and
illustrations carry their own colours. Run it again after changing a drawing here.
"""
import math
import os

MAIN = "#F2542D"
DARK = "#1E1E24"
GRAY = "#9A9AA3"
LIGHT = "#F4F4F6"
LIGHT_LINE = "#D5D5DB"
GREEN = "#2E9E5B"
RED = "#C62828"


def svg(body, w=24, h=24):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">'
            f'{body}</svg>\n')


def line_style(color="#000", width=2):
    return f'fill="none" stroke="{color}" stroke-width="{width}" stroke-linecap="round" stroke-linejoin="round"'


def path(d, color="#000", width=2):
    return f'<path d="{d}" {line_style(color, width)}/>'


def solid(d, color="#000"):
    return f'<path d="{d}" fill="{color}"/>'


def circle(cx, cy, r, color="#000", width=2, filled=False):
    if filled:
        return f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{color}"/>'
    return f'<circle cx="{cx}" cy="{cy}" r="{r}" {line_style(color, width)}/>'


def rect(x, y, w, h, rx=0, color="#000", width=2, filled=False):
    if filled:
        return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{rx}" fill="{color}"/>'
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{rx}" {line_style(color, width)}/>'


def star_points(cx, cy, outer, inner):
    pts = []
    for i in range(10):
        r = outer if i % 2 == 0 else inner
        a = -math.pi / 2 + i * math.pi / 5
        pts.append(f"{cx + r * math.cos(a):.2f},{cy + r * math.sin(a):.2f}")
    return "M" + " L".join(pts) + " Z"


# The brand mark: a serving dome on its plate, drawn in lines so that as a template it keeps its shape.
LOGO = (path("M46 74 A54 52 0 0 1 154 74", MAIN, 10) + path("M72 52 A30 28 0 0 1 92 36", MAIN, 7)
        + path("M28 84 H172", MAIN, 10) + circle(100, 15, 6, MAIN, 5))
CLOCHE_SMALL = (path("M4.5 16.5 A7.5 7.5 0 0 1 19.5 16.5", MAIN, 2.2) + path("M8 13 A4 4 0 0 1 10.5 10.5", MAIN, 1.6)
                + path("M2.5 19.5 H21.5", MAIN, 2.2) + circle(12, 6.5, 1.3, MAIN, 1.4))
HEART = "M12 20.5 C5 15.5 2.5 12 2.5 8.5 C2.5 5.5 4.8 3.5 7.4 3.5 C9.4 3.5 11 4.7 12 6.3 " \
        "C13 4.7 14.6 3.5 16.6 3.5 C19.2 3.5 21.5 5.5 21.5 8.5 C21.5 12 19 15.5 12 20.5 Z"
PIN = "M12 22 C12 22 4.5 14.5 4.5 9.5 A7.5 7.5 0 0 1 19.5 9.5 C19.5 14.5 12 22 12 22 Z"
BELL = "M6 17 V11 A6 6 0 0 1 18 11 V17 L20 19 H4 Z"
BAG = "M5 8 H19 L18 21 H6 Z"
HOUSE = "M3 11 L12 3.5 L21 11 M5.5 9 V20.5 H18.5 V9"
EYE = "M1.5 12 C4.5 6.5 8 4.5 12 4.5 C16 4.5 19.5 6.5 22.5 12 C19.5 17.5 16 19.5 12 19.5 C8 19.5 4.5 17.5 1.5 12 Z"
TRASH = "M4 6.5 H20 M9 6.5 V4 H15 V6.5 M6 6.5 L7 21 H17 L18 6.5 M10 10.5 V17 M14 10.5 V17"
PENCIL = "M4 20 L5 15.5 L15.5 5 L19 8.5 L8.5 19 Z M13.5 7 L17 10.5"
USER = '<circle cx="12" cy="8" r="4" {s}/><path d="M4 21 C4 16.5 7.5 14 12 14 C16.5 14 20 16.5 20 21" {s}/>'


def user(color="#000"):
    return USER.format(s=line_style(color))


def magnifier(color="#000"):
    return circle(10.5, 10.5, 6.5, color) + path("M15.5 15.5 L21 21", color)


def card(stripe="#000", body=None):
    if body:
        return rect(2, 5, 20, 14, 2.5, body, filled=True) + rect(2, 8.5, 20, 3, 0, stripe, filled=True)
    return rect(2.5, 5, 19, 14, 2.5) + path("M2.5 10 H21.5 M6 15 H10")


def brand_card(colors):
    body = rect(1, 4, 22, 16, 2.5, colors[0], filled=True)
    return body + "".join(colors[1])


def clock(color="#000"):
    return circle(12, 12, 9, color) + path("M12 7 V12 L15.5 14", color)


def chevron(direction, color="#000"):
    d = {"down": "M6 9 L12 15 L18 9", "up": "M6 15 L12 9 L18 15",
         "left": "M15 6 L9 12 L15 18", "right": "M9 6 L15 12 L9 18"}[direction]
    return path(d, color, 2.2)


def knockout(name, base, holes):
    """A filled symbol whose white details are cut out of it, so that drawn as a template (tinted by its
    alpha) the details still show."""
    return (f'<mask id="{name}-holes"><rect width="24" height="24" fill="#FFFFFF"/>'
            f'{holes.replace("#FFFFFF", "#000000")}</mask><g mask="url(#{name}-holes)">{base}</g>')


def radio(color, dot):
    return circle(12, 12, 9, color) + (circle(12, 12, 4.5, color, filled=True) if dot else "")


def badge(color, inner):
    return circle(12, 12, 11, color, filled=True) + inner


def illustration(w, h, body):
    return svg(f'<rect width="{w}" height="{h}" rx="24" fill="{LIGHT}"/>' + body, w, h)


def plate(cx, cy, r):
    return circle(cx, cy, r, "#FFFFFF", filled=True) + circle(cx, cy, r * 0.72, GRAY, 3)


ICONS = {
    # Arrows and marks
    "ic_back": path("M20 12 H4 M10 6 L4 12 L10 18"),
    "ic_leftArrow": chevron("left"),
    "ic_rightArrow": chevron("right"),
    "ic_down_arrow": chevron("down"),
    "chevron.down": chevron("down"),
    "ic_close": path("M6 6 L18 18 M18 6 L6 18"),
    "ic_plus": path("M12 5 V19 M5 12 H19"),
    "plus": path("M12 5 V19 M5 12 H19"),
    "ic_add": circle(12, 12, 9) + path("M12 8 V16 M8 12 H16"),
    "ic_increes": circle(12, 12, 10, MAIN, filled=True) + path("M12 7.5 V16.5 M7.5 12 H16.5", "#FFFFFF"),
    "ic_decress": circle(12, 12, 9.2, MAIN, 1.6) + path("M7.5 12 H16.5", MAIN),
    "multiply.circle.fill": knockout("multiply.circle.fill", circle(12, 12, 10, filled=True),
                                      path("M8.5 8.5 L15.5 15.5 M15.5 8.5 L8.5 15.5", "#FFFFFF")),
    "pause": rect(6, 4, 4, 16, 1, filled=True) + rect(14, 4, 4, 16, 1, filled=True),
    # Dots, checks and choices
    "ic_blackdot": circle(12, 12, 5, DARK, filled=True),
    "ic_darkdot": circle(12, 12, 5, GRAY, filled=True),
    "slider_dot": circle(12, 12, 8, MAIN, filled=True) + circle(12, 12, 3.5, "#FFFFFF", filled=True),
    "ic_checkbox": rect(3, 3, 18, 18, 4, MAIN, filled=True) + path("M7.5 12 L10.5 15 L16.5 9", "#FFFFFF"),
    "ic_checkboxblank": rect(3.5, 3.5, 17, 17, 4, GRAY, 1.6),
    "ic_circledarkblank": circle(12, 12, 9, GRAY, 1.6),
    "ic_fillRoundactive": radio(MAIN, True),
    "ic_fillRoundblack": radio(DARK, False),
    "ic_deliverd": circle(12, 12, 10, GREEN, filled=True) + path("M7.5 12 L10.5 15 L16.5 9", "#FFFFFF"),
    "ic_delivered": rect(2.5, 6.5, 7, 6, 1.2) + path("M6 12.5 V15.5 H14.5 L17 9.5 H20 M14.5 9.5 L15.5 6.5 H18")
                    + circle(6.5, 17.5, 2.2) + circle(18, 17.5, 2.2),
    # Stars and hearts
    "ic_fillStar": solid(star_points(12, 12.5, 10, 4.2), "#FFB400"),
    "ic_rating": solid(star_points(12, 12.5, 10, 4.2), "#FFB400"),
    "ic_rating1": f'<path d="{star_points(12, 12.5, 10, 4.2)}" {line_style("#FFB400", 1.6)}/>',
    "star.fill": solid(star_points(12, 12.5, 10, 4.2)),
    "star": f'<path d="{star_points(12, 12.5, 10, 4.2)}" {line_style()}/>',
    "ic_Likeactive": solid(HEART, MAIN),
    "ic_like": path(HEART),
    "ic_likedark": path(HEART, DARK),
    "ic_favouriteprofile": path(HEART),
    # Places
    "ic_location": path(PIN) + circle(12, 9.5, 2.5),
    "ic_hotellocation": path(PIN) + circle(12, 9.5, 2.5),
    "ic_pin": solid(PIN, MAIN) + circle(12, 9.5, 2.8, "#FFFFFF", filled=True),
    "location.fill": solid("M21 3 L3 10.5 L11 13 L13.5 21 Z"),
    "ic_postcode": path(PIN) + path("M9.5 9.5 H14.5"),
    "ic_changepostcode": path(PIN) + path("M9.5 9.5 H14.5 M12 7 V12"),
    "ic_home_location": path(PIN) + path("M8.5 10.5 L12 7.5 L15.5 10.5 M9.5 9.5 V13 H14.5 V9.5", width=1.6),
    "ic_currentlocation": circle(12, 12, 7) + path("M12 2 V5 M12 19 V22 M2 12 H5 M19 12 H22") + circle(12, 12, 2.5, filled=True),
    "ic_currentlocationfill": circle(12, 12, 7, MAIN) + path("M12 2 V5 M12 19 V22 M2 12 H5 M19 12 H22", MAIN)
    + circle(12, 12, 4, MAIN, filled=True),
    "ic_addresshome": path(HOUSE) + path("M10 20.5 V14.5 H14 V20.5"),
    "ic_addresshome1": path(HOUSE),
    "ic_addresswork": rect(3, 7.5, 18, 13, 2) + path("M9 7.5 V4.5 H15 V7.5 M3 13 H21"),
    "ic_work": rect(3, 7.5, 18, 13, 2) + path("M9 7.5 V4.5 H15 V7.5 M3 13 H21"),
    "arrow.triangle.turn.up.right.diamond.fill": knockout("arrow.triangle.turn.up.right.diamond.fill", solid("M12 1.5 L22.5 12 L12 22.5 L1.5 12 Z"),
                                                           path("M8.5 15.5 V11 H15 M12.5 8.5 L15 11 L12.5 13.5", "#FFFFFF")),
    "ic_discover": circle(12, 12, 9) + solid("M15.5 8.5 L13.5 13.5 L8.5 15.5 L10.5 10.5 Z"),
    # People
    "ic_user": user(),
    "ic_tabuser": user(),
    "ic_userprofile": user(),
    "ic_editprofile": user() + path("M15 21 L16 18 L20.5 13.5 L22 15 L17.5 19.5 Z", width=1.4),
    "ic_userdelete": user() + path("M16 4 H22"),
    "ic_userdeletednew": user(RED) + path("M16 4 H22", RED),
    "ic_logout": path("M10 4 H5 V20 H10 M15 8 L19 12 L15 16 M19 12 H9"),
    "ic_logoutwhite": path("M10 4 H5 V20 H10 M15 8 L19 12 L15 16 M19 12 H9", "#FFFFFF"),
    # Talk and help
    "ic_call": path("M5 3.5 H8.5 L10 8 L8 9.5 C9 12 12 15 14.5 16 L16 14 L20.5 15.5 V19 C20.5 20 19.5 21 18.5 21 "
                    "C10 20.5 3.5 14 3 5.5 C3 4.5 4 3.5 5 3.5 Z"),
    "ic_mail": rect(2.5, 5, 19, 14, 2) + path("M3 6 L12 13 L21 6"),
    "ic_info": circle(12, 12, 9) + path("M12 11 V16.5 M12 7.5 V7.6", width=2.2),
    "ic_aboutusnew": circle(12, 12, 9) + path("M12 11 V16.5 M12 7.5 V7.6", width=2.2),
    "ic_helpnew": circle(12, 12, 9) + path("M9.5 9.5 A2.5 2.5 0 1 1 12 12 V13.5 M12 16.8 V16.9", width=2),
    "FQA": path("M4 5 H20 V16 H10 L6 20 V16 H4 Z") + path("M10 8.5 A2 2 0 1 1 12 10.5 V11.5 M12 13.8 V13.9", width=1.8),
    "ic_feedbacknew": path("M4 5 H20 V16 H10 L6 20 V16 H4 Z") + path("M8 9 H16 M8 12.5 H13"),
    "ic_orderchatLeave": path("M4 5 H20 V16 H10 L6 20 V16 H4 Z") + circle(8.5, 10.5, 1.2, filled=True)
    + circle(12, 10.5, 1.2, filled=True) + circle(15.5, 10.5, 1.2, filled=True),
    "ic_orderTrackRatingLeave": path("M4 5 H20 V16 H10 L6 20 V16 H4 Z") + solid(star_points(12, 10.5, 4.5, 1.9)),
    "paperplane.fill": solid("M2.5 11 L21.5 3 L14 21.5 L11 13.5 Z"),
    "ic_notification": path(BELL) + path("M10 21 H14"),
    "ic_notificationfill": solid(BELL) + path("M10 21 H14"),
    # Ordering
    "ic_tabbasket": path("M3 9 H21 L19 20 H5 Z M8 9 L11 3.5 M16 9 L13 3.5 M9 13 V16.5 M15 13 V16.5"),
    "ic_collection": path(BAG) + path("M9 8 V6 A3 3 0 0 1 15 6 V8"),
    "ic_redtakebag": solid(BAG, MAIN) + path("M9 8 V6 A3 3 0 0 1 15 6 V8", MAIN),
    "ic_orderNew": path("M6 2.5 H18 V21.5 L15 19.5 L12 21.5 L9 19.5 L6 21.5 Z M9 7.5 H15 M9 11 H15 M9 14.5 H13"),
    "ic_orderReceived": path("M6 2.5 H18 V21.5 L15 19.5 L12 21.5 L9 19.5 L6 21.5 Z M9 10 L11 12 L15 8"),
    "ic_preparingorder": path("M3 11 H21 C21 16 17 20 12 20 C7 20 3 16 3 11 Z M8 7 C8 5.5 9 5.5 9 4 M12 7 C12 5.5 13 5.5 13 4 "
                              "M16 7 C16 5.5 17 5.5 17 4"),
    "ic_orderonway": path("M2 6 H14 V16 H2 Z M14 9.5 H18.5 L21.5 13 V16 H14") + circle(6, 17.5, 2, filled=True)
    + circle(17.5, 17.5, 2, filled=True),
    "ic_orderTrackNew": path("M4 19 C4 13 11 15 11 9 C11 5.5 15 4 18 5", MAIN) + circle(4, 19, 2, MAIN, filled=True)
    + circle(19, 5, 2.5, MAIN, filled=True),
    "ic_timer": clock(),
    "ic_timerblue": clock("#2F6FDE"),
    "ic_reservation": rect(3, 5, 18, 16, 2) + path("M3 10 H21 M8 3 V7 M16 3 V7"),
    "ReceiptBill": path("M5 2.5 V21.5 L8 19.5 L10.5 21.5 L13 19.5 L15.5 21.5 L19 19.5 V2.5 Z M8.5 7.5 H15.5 M8.5 11.5 H15.5 M8.5 15.5 H12.5"),
    "wallet": rect(2.5, 6, 19, 14, 2.5) + path("M5 6 L15.5 2.5 L17 6 M21.5 11 H17 C15.5 11 15.5 15 17 15 H21.5"),
    "Flag": path("M5 21.5 V3 M5 4 C9 1.5 12 6.5 19 4 V14 C12 16.5 9 11.5 5 14"),
    "help": circle(12, 12, 9.5) + path("M9.3 9.3 C9.3 6 14.7 6 14.7 9.3 C14.7 11.5 12 11.6 12 14") + circle(12, 17.3, 0.6, filled=True),
    "Setting": circle(12, 12, 3.2) + path("M12 2.5 V5 M12 19 V21.5 M2.5 12 H5 M19 12 H21.5 M5.3 5.3 L7.1 7.1 M16.9 16.9 L18.7 18.7 M5.3 18.7 L7.1 16.9 M16.9 7.1 L18.7 5.3") + circle(12, 12, 7),
    "ic_restaurant1": path("M7 2.5 V21.5 M4.5 2.5 V8 C4.5 9.5 9.5 9.5 9.5 8 V2.5 M17 21.5 V2.5 C14 4 14 11 17 12"),
    "ic_burger": path("M4 10 C4 5 20 5 20 10 Z M3.5 14 H20.5 M4 17.5 H20 C20 19.5 18.5 20.5 17 20.5 H7 C5.5 20.5 4 19.5 4 17.5"),
    "ic_hot": solid("M12 22 C7 22 4.5 18.5 4.5 15 C4.5 10 9 8.5 9.5 3 C13 5 15 8 14.5 11.5 C16 10.5 16.5 9 16.5 8 "
                    "C18.5 10 19.5 12.5 19.5 15 C19.5 18.5 17 22 12 22 Z", MAIN),
    "ic_dimand": path("M6 3.5 H18 L22 9 L12 21 L2 9 Z M2 9 H22 M9 3.5 L12 21 M15 3.5 L12 21"),
    "ic_doller": path("M16 7 C16 5.5 14.5 4.5 12 4.5 C9.5 4.5 8 5.5 8 7.5 C8 12 16 10 16 15.5 C16 17.5 14.5 19 12 19 "
                      "C9.5 19 8 18 8 16.5 M12 2.5 V21.5"),
    "ic_filter": path("M3 6 H21 M6.5 12 H17.5 M10 18 H14"),
    "line.3.horizontal.decrease.circle.fill": knockout("line.3.horizontal.decrease.circle.fill", circle(12, 12, 10.5, filled=True),
                                                        path("M7 8.5 H17 M8.5 12 H15.5 M10.5 15.5 H13.5", "#FFFFFF")),
    "ic_searchicon": magnifier(),
    "ic_tabsearch": magnifier(),
    "ic_shadowseach": magnifier(GRAY),
    # Editing
    "ic_edit": path(PENCIL),
    "ic_delete": path(TRASH),
    "ic_deleteAddon": path(TRASH, RED),
    "ic_deletedFill": solid("M6 6.5 H18 L17 21 H7 Z", RED) + path("M4 6.5 H20 M9 6.5 V4 H15 V6.5", RED),
    # Passwords
    "ic_password_show": path(EYE) + circle(12, 12, 3.5),
    "ic_password_hide": path(EYE) + circle(12, 12, 3.5) + path("M3 3 L21 21"),
    "ic_password_changed": rect(4, 10.5, 16, 11, 2.5) + path("M7.5 10.5 V7.5 A4.5 4.5 0 0 1 16.5 7.5 V10.5 M8.5 16 L11 18.5 L15.5 14"),
    # Camera and scanning
    "camera": path("M3 8 H7.5 L9.5 5 H14.5 L16.5 8 H21 V19.5 H3 Z") + circle(12, 13.5, 3.8),
    "camera.fill": knockout("camera.fill", solid("M3 8 H7.5 L9.5 5 H14.5 L16.5 8 H21 V19.5 H3 Z"),
                             circle(12, 13.5, 3.8, "#FFFFFF", filled=True)),
    "ic_QR": rect(3, 3, 7, 7, 1) + rect(14, 3, 7, 7, 1) + rect(3, 14, 7, 7, 1) + rect(5.5, 5.5, 2, 2, 0, filled=True)
    + rect(16.5, 5.5, 2, 2, 0, filled=True) + rect(5.5, 16.5, 2, 2, 0, filled=True) + path("M14 14 H17 V17 M21 14 V21 H17 M14 19 V21"),
    "ic_flaselight": path("M7 2.5 H17 V7 L14.5 11 V21.5 H9.5 V11 L7 7 Z M7 7 H17 M12 14 V16"),
    # Payment
    "ic_card": card(),
    "ic_fullcard": card(DARK, MAIN),
    "ic_cardpay": card(),
    # Drawn on the black "Add Credits" button: a plus on a disc, in the middle of its box, so it sits on the
    # text's middle line.
    "ic_creditAdd": circle(12, 12, 8, MAIN, filled=True) + path("M12 8 V16 M8 12 H16", "#FFFFFF", 2),
    # A ticket with its notches and a per-cent sign, in the green of an applied voucher.
    "ic_voucher": path("M3 7 A2 2 0 0 1 5 5 H19 A2 2 0 0 1 21 7 V9.5 A2.5 2.5 0 0 0 21 14.5 V17 A2 2 0 0 1 19 19 H5"
                       " A2 2 0 0 1 3 17 V14.5 A2.5 2.5 0 0 0 3 9.5 Z", GREEN)
    + path("M9.5 14.5 L14.5 9.5", GREEN) + circle(9.5, 9.5, 1.25, GREEN, filled=True)
    + circle(14.5, 14.5, 1.25, GREEN, filled=True),
    "ic_cash": rect(2, 6, 20, 12, 2) + circle(12, 12, 3) + path("M5.5 9.5 V9.6 M18.5 14.5 V14.6"),
    "ic_visa": brand_card(("#1A1F71", [path("M5 9 L7 15 L9 9 M11 9 V15 M16 9.5 C14 8.5 13 10 14.5 11.5 C16 13 15 15.5 13 14.5", "#FFFFFF", 1.4),
                                       rect(18, 9, 2.5, 6, 1, "#F7B600", filled=True)])),
    "visa-card-icon": brand_card(("#1A1F71", [path("M5 9 L7 15 L9 9 M11 9 V15 M16 9.5 C14 8.5 13 10 14.5 11.5 C16 13 15 15.5 13 14.5",
                                                   "#FFFFFF", 1.4), rect(18, 9, 2.5, 6, 1, "#F7B600", filled=True)])),
    "ic_master": brand_card(("#222222", [circle(9.5, 12, 5, "#EB001B", filled=True), circle(14.5, 12, 5, "#F79E1B", filled=True)])),
    "mastericon": brand_card(("#222222", [circle(9.5, 12, 5, "#EB001B", filled=True), circle(14.5, 12, 5, "#F79E1B", filled=True)])),
    "ic_maestro": brand_card(("#222222", [circle(9.5, 12, 5, "#0099DF", filled=True), circle(14.5, 12, 5, "#ED0006", filled=True)])),
    "ic_american": brand_card(("#2E77BC", [path("M5 15 L7.5 9 L10 15 M6 13 H9 M12 9 H16 M12 12 H15 M12 15 H16 M12 9 V15",
                                                "#FFFFFF", 1.4)])),
    "ic_applepayment": rect(1, 4, 22, 16, 3, filled=True)
    + solid("M8.5 9.5 C7 9.5 6 10.7 6 12.3 C6 14.3 7.3 16 8.2 16 C8.8 16 9 15.7 9.6 15.7 C10.2 15.7 10.4 16 11 16 "
            "C11.6 16 12.2 15.2 12.6 14.3 C11.3 13.7 11.2 11.6 12.5 10.8 C12 10 11.2 9.6 10.5 9.6 C9.8 9.6 9.3 10 8.9 10 Z "
            "M9.8 9.2 C10.1 8.6 10.5 8.2 11 8 C11 8.6 10.7 9.2 10.2 9.4 Z", "#FFFFFF")
    + path("M14.5 10 V15.5 M14.5 10 H16 A1.5 1.5 0 0 1 16 13 H14.5 M18.5 11.5 L19.8 15 M21 11.5 L19.2 16.5", "#FFFFFF", 1.1),
    "ic_apple_logo": solid("M12.5 7.5 C10 7.5 7.5 9 7.5 12.5 C7.5 16.5 10 21 12 21 C13 21 13.5 20.5 14.5 20.5 C15.5 20.5 16 21 17 21 "
                           "C18 21 19.5 19 20 17 C18 16 17.5 12.5 19.8 11 C19 9.5 17.5 8.5 16.3 8.5 C15 8.5 14 9.2 13.3 9.2 "
                           "C12.8 9.2 12.5 8 12.5 7.5 Z M14.5 6.7 C15 5.5 16 4.5 17.3 4 C17.3 5.3 16.5 6.5 15.3 7 Z", "#FFFFFF"),
    "ic_google": f'<path d="M21 12.2 C21 11.5 20.9 11 20.8 10.4 H12 V13.9 H17.1 C16.9 15 16.2 16 15.2 16.7 V19 H18.2 '
                 f'C20 17.3 21 15 21 12.2 Z" fill="#4285F4"/>'
                 f'<path d="M12 21.5 C14.5 21.5 16.6 20.7 18.2 19 L15.2 16.7 C14.3 17.3 13.2 17.7 12 17.7 C9.6 17.7 7.5 16 6.8 13.8 '
                 f'H3.7 V16.2 C5.3 19.4 8.4 21.5 12 21.5 Z" fill="#34A853"/>'
                 f'<path d="M6.8 13.8 C6.6 13.2 6.5 12.6 6.5 12 C6.5 11.4 6.6 10.8 6.8 10.2 V7.8 H3.7 C3 9.1 2.6 10.5 2.6 12 '
                 f'C2.6 13.5 3 14.9 3.7 16.2 Z" fill="#FBBC05"/>'
                 f'<path d="M12 6.3 C13.3 6.3 14.5 6.8 15.5 7.7 L18.2 5 C16.6 3.5 14.5 2.5 12 2.5 C8.4 2.5 5.3 4.6 3.7 7.8 '
                 f'L6.8 10.2 C7.5 8 9.6 6.3 12 6.3 Z" fill="#EA4335"/>',
    "yumobraicon": CLOCHE_SMALL,
    # Food marks and allergen badges
    "ic_vegicon": rect(3, 3, 18, 18, 2, GREEN, 2) + circle(12, 12, 5, GREEN, filled=True),
    "ic_nonveg": rect(3, 3, 18, 18, 2, "#8B3A1E", 2) + solid("M12 6.5 L17.5 16.5 H6.5 Z", "#8B3A1E"),
    "halal": badge("#2E9E5B", solid("M14.5 6 A6.5 6.5 0 1 0 14.5 18 A5 5 0 1 1 14.5 6 Z", "#FFFFFF")),
    "vagan": badge("#5FAE3E", solid("M6 18 C6 10 11 5.5 18 5.5 C18 12.5 14 18 6 18 Z", "#FFFFFF") + path("M6 18 L13 11", "#5FAE3E", 1.4)),
    "vegetarian": badge("#8CC152", solid("M6 18 C6 10 11 5.5 18 5.5 C18 12.5 14 18 6 18 Z", "#FFFFFF")),
    "nut": badge("#A0643C", solid("M12 5 C16 5 18 8.5 18 12 C18 16 15.5 19 12 19 C8.5 19 6 16 6 12 C6 8.5 8 5 12 5 Z", "#FFFFFF")
                 + path("M8 11 H16", "#A0643C", 1.4)),
    "gluten": badge("#E3A21A", path("M12 19 V6 M12 9 C9.5 8 9 6.5 9 5.5 M12 9 C14.5 8 15 6.5 15 5.5 M12 13 C9.5 12 9 10.5 9 9.5 "
                                    "M12 13 C14.5 12 15 10.5 15 9.5", "#FFFFFF", 1.6)),
    "milk": badge("#4A90D9", solid("M9.5 4.5 H14.5 V7 L16.5 10 V19.5 H7.5 V10 L9.5 7 Z", "#FFFFFF")),
    "crab": badge("#D9534F", solid("M7 13 C7 10.5 9.5 9.5 12 9.5 C14.5 9.5 17 10.5 17 13 C17 15.5 14.5 16.5 12 16.5 C9.5 16.5 7 15.5 7 13 Z",
                                   "#FFFFFF") + path("M7.5 11 L5 7.5 M16.5 11 L19 7.5 M8 15.5 L5.5 18 M16 15.5 L18.5 18", "#FFFFFF", 1.4)),
    "shellfish": badge("#E07B53", solid("M5.5 15 C5.5 9 8.5 6 12 6 C15.5 6 18.5 9 18.5 15 Z", "#FFFFFF")
                       + path("M12 6 V15 M8.5 8 L9.5 15 M15.5 8 L14.5 15", "#E07B53", 1.2)),
    "fish": badge("#3B8FC4", solid("M4.5 12 C7 8.5 10 7.5 12.5 7.5 C15.5 7.5 17.5 10 17.5 12 C17.5 14 15.5 16.5 12.5 16.5 "
                                   "C10 16.5 7 15.5 4.5 12 Z M17 12 L20.5 8.5 V15.5 Z", "#FFFFFF")),
    "so2": badge("#7D5BA6", circle(12, 12, 3, "#FFFFFF", filled=True) + circle(6.5, 9, 2.2, "#FFFFFF", filled=True)
                 + circle(17.5, 9, 2.2, "#FFFFFF", filled=True) + path("M8.5 10 L10 11 M15.5 10 L14 11", "#FFFFFF", 1.4)),
    "egg": badge("#F0B429", solid("M12 5 C15 5 17 10 17 13.5 C17 16.5 15 19 12 19 C9 19 7 16.5 7 13.5 C7 10 9 5 12 5 Z", "#FFFFFF")),
    "lab": badge("#5C6BC0", solid("M9.5 5 H14.5 V6.5 H13.5 V10 L17.5 17.5 C17.8 18.2 17.3 19 16.5 19 H7.5 C6.7 19 6.2 18.2 6.5 17.5 "
                                  "L10.5 10 V6.5 H9.5 Z", "#FFFFFF")),
}

PICTURES = {
    # Placeholders for pictures that have not loaded
    "placeholder": illustration(120, 120, rect(30, 36, 60, 48, 6, GRAY, 4) + circle(48, 52, 6, GRAY, filled=True)
                                + path("M34 80 L56 62 L68 72 L76 64 L88 78", GRAY, 4)),
    "no_preview": illustration(120, 120, rect(30, 36, 60, 48, 6, GRAY, 4) + path("M30 36 L90 84", GRAY, 4)),
    "no_preview1": illustration(160, 120, rect(50, 36, 60, 48, 6, GRAY, 4) + path("M50 36 L110 84", GRAY, 4)),
    "profile_placeholder": svg(circle(60, 60, 60, LIGHT, filled=True) + circle(60, 48, 20, GRAY, filled=True)
                               + solid("M24 100 C28 80 44 72 60 72 C76 72 92 80 96 100 C86 110 74 116 60 116 C46 116 34 110 24 100 Z", GRAY),
                               120, 120),
    # Brand and onboarding pictures
    "ic_logo": svg(LOGO, 200, 100),
    "ic_welcome": illustration(240, 200, plate(120, 104, 64) + circle(120, 104, 18, MAIN, filled=True)
                               + path("M40 40 V168 M32 40 V64 C32 72 48 72 48 64 V40 M200 168 V40 C188 52 188 88 200 92", DARK, 5)),
    "ic_welcomeshadow": svg(f'<ellipse cx="120" cy="20" rx="100" ry="14" fill="{DARK}" fill-opacity="0.15"/>', 240, 40),
    # The partner pages' pictures, drawn like "ic_welcome" beside them: a listing with its price tag reading 0,
    # and a site in a browser window beside the same shop on a phone.
    "ic_freelisting": illustration(240, 200, rect(44, 40, 112, 128, 12, "#FFFFFF", filled=True) + rect(44, 40, 112, 128, 12, DARK, 5)
                                   + circle(74, 74, 14, MAIN, filled=True) + path("M98 68 H136 M98 82 H124 M64 112 H136 M64 132 H120",
                                                                                  GRAY, 6)
                                   + solid("M150 96 H188 L206 114 L188 132 H150 Z", MAIN) + circle(160, 114, 5, "#FFFFFF", filled=True)
                                   + path("M180 106 A7 8 0 1 1 180 122 A7 8 0 1 1 180 106 Z", "#FFFFFF", 4)),
    "ic_ownwebsite": illustration(240, 200, rect(24, 40, 150, 112, 10, "#FFFFFF", filled=True) + rect(24, 40, 150, 112, 10, DARK, 5)
                                  + path("M24 62 H174", DARK, 5) + circle(38, 51, 3, MAIN, filled=True) + circle(50, 51, 3, MAIN, filled=True)
                                  + rect(40, 76, 52, 40, 6, MAIN, filled=True) + path("M104 80 H156 M104 96 H146 M104 112 H152 M40 132 H120",
                                                                                       GRAY, 6)
                                  + rect(156, 84, 56, 96, 10, "#FFFFFF", filled=True) + rect(156, 84, 56, 96, 10, DARK, 5)
                                  + rect(166, 100, 36, 22, 4, MAIN, filled=True) + path("M166 134 H202 M166 148 H192", GRAY, 5)
                                  + path("M178 170 H190", DARK, 5)),
    "ic_intro1": illustration(240, 200, path("M70 70 H170 L160 160 H80 Z", MAIN, 6) + path("M95 70 V55 A25 25 0 0 1 145 55 V70", MAIN, 6)),
    "ic_intro2": illustration(240, 200, plate(120, 100, 60) + path("M96 100 L112 116 L146 84", GREEN, 8)),
    "ic_intro3": illustration(240, 200, path("M40 120 H140 V60 H40 Z M140 84 H176 L200 110 V120 H140", DARK, 6)
                              + circle(72, 134, 14, MAIN, filled=True) + circle(170, 134, 14, MAIN, filled=True)),
    "ic_intro4": illustration(240, 200, solid("M120 176 C120 176 70 126 70 92 A50 50 0 0 1 170 92 C170 126 120 176 120 176 Z", MAIN)
                              + circle(120, 92, 18, "#FFFFFF", filled=True)),
    "icLogin": illustration(200, 160, rect(60, 30, 80, 100, 8, DARK, 5) + path("M30 80 H100 M84 64 L100 80 L84 96", MAIN, 6)),
    "icSignUp": illustration(200, 160, circle(90, 62, 22, DARK, 5) + path("M50 130 C50 104 68 92 90 92 C112 92 130 104 130 130", DARK, 5)
                             + path("M150 50 V86 M132 68 H168", MAIN, 6)),
    "ic_orderTracking": illustration(300, 300, f'<path d="M62 232 C62 172 150 196 150 136 C150 96 196 84 222 96" fill="none" '
                                     f'stroke="{GRAY}" stroke-width="6" stroke-linecap="round" stroke-dasharray="2 14"/>'
                                     + circle(62, 232, 16, MAIN, filled=True) + circle(62, 232, 6, "#FFFFFF", filled=True)
                                     + f'<g transform="translate(192 34) scale(2.6)">{solid(PIN, MAIN)}'
                                     f'{circle(12, 9.5, 2.8, "#FFFFFF", filled=True)}</g>'
                                     + circle(224, 226, 36, GREEN, filled=True) + path("M207 226 L219 238 L242 214", "#FFFFFF", 8)),
    # The tick that marks a chosen row (drawn as a template, 15 x 10 on the screens)
    "ic_rightIcon": svg(path("M2.5 8.5 L9 14 L21.5 2.5", "#000", 3), 24, 16),
    # The empty state lays this over the magnifier "ic_shadowseach" (120 x 153, 5 left of and 17 below its centre),
    # so its page sits inside the lens and nothing of it is drawn over the ring.
    "ic_foundblank": svg(solid("M30.5 25 V69 A5 5 0 0 0 35.5 74 H69.5 A5 5 0 0 0 74.5 69 V33 L61.5 20 H35.5 A5 5 0 0 0 30.5 25 Z",
                               "#FFFFFF") + path("M30.5 25 V69 A5 5 0 0 0 35.5 74 H69.5 "
                                                                                   "A5 5 0 0 0 74.5 69 V33 L61.5 20 H35.5 "
                                                                                   "A5 5 0 0 0 30.5 25 Z M61.5 20 V33 H74.5",
                                                                                   GRAY, 3)
                         + path("M39 46 H66 M39 55 H66 M39 64 H56", LIGHT_LINE, 3), 120, 153),
    # Laid over the magnifier as "ic_foundblank" is: the struck-out shop sits inside the lens, clear of the ring.
    "ic_notAvailablerestaurant": svg(path("M34 44 H71 V66 H34 Z M30 44 L36 32 H69 L75 44 M48 66 V55 H57 V66", DARK, 3)
                                     + path("M32 70 L73 28", RED, 3.5), 120, 153),
}


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "images")
    os.makedirs(folder, exist_ok=True)
    for name, body in ICONS.items():
        with open(os.path.join(folder, name + ".svg"), "w") as f:
            f.write(svg(body))
    for name, text in PICTURES.items():
        with open(os.path.join(folder, name + ".svg"), "w") as f:
            f.write(text)


if __name__ == "__main__":
    main()
