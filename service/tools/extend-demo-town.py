#!/usr/bin/env python3
"""Adds the demo town's further restaurants (ids 15 and up) to the seed, each
with two menu categories of dishes copied from a restaurant of the same
cuisine, and its published reviews, whose number and mean are the
restaurant's review count and rating. The first 14 restaurants, their menus
and reviews and every other file are left as they are. Run again after changing the table below: earlier additions are
replaced, so the result is the same every time.

Usage: service/tools/extend-demo-town.py [SEED_DIR]
"""
import copy
import datetime
import json
import math
import pathlib
import sys

SEED = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent / "seed")
FIRST_NEW = 15
CENTRE = (53.8008, -1.5491)  # YB1 2AB

# name, cuisine ids, dietary ids, rating, reviews, orders, delivery charge, minimum order,
# status ("open", "closed", "preorder"), delivers, popular ("1" marks new), reward, offer text
TOWN = [
    ("Bella Napoli", "6,1", "1", 4.6, 41, 812, 0.0, 12.0, "open", True, "1", "yes", "Free delivery on every order"),
    ("Tandoor House", "2", "4,1", 4.3, 28, 640, 2.5, 15.0, "open", True, "0", "yes", "10% off over £30"),
    ("Golden Dragon", "3", "", 3.9, 17, 455, 1.99, 10.0, "open", True, "0", "no", ""),
    ("Bangkok Street", "4", "2,3", 4.4, 22, 390, 2.0, 12.0, "open", True, "1", "yes", "Free spring rolls over £20"),
    ("Patty Lab", "5", "", 4.1, 35, 905, 0.0, 8.0, "open", True, "0", "no", "Free delivery on every order"),
    ("Sakura Rolls", "7", "6", 4.8, 52, 733, 3.0, 18.0, "open", True, "1", "yes", "Buy one get one free on rolls"),
    ("El Camino", "8", "1,4", 4.0, 12, 210, 2.5, 12.0, "closed", True, "0", "no", ""),
    ("Istanbul Kebab", "9", "4", 4.2, 30, 670, 1.5, 10.0, "open", True, "0", "yes", ""),
    ("Leaf & Root", "10", "2,1,3", 4.7, 19, 288, 0.0, 14.0, "open", True, "1", "yes", "20% off your first order"),
    ("Crumb Bakery", "11,12", "1", 4.5, 26, 350, 2.0, 8.0, "open", False, "0", "no", ""),
    ("Sunrise Cafe", "12", "1,5", 3.8, 9, 140, 1.0, 6.0, "preorder", True, "0", "no", ""),
    ("Pasta Fresca", "1", "1", 4.4, 33, 560, 2.99, 15.0, "open", True, "0", "yes", "Free tiramisu over £35"),
    ("Curry Leaf", "2,10", "2,4", 4.6, 44, 1020, 0.0, 15.0, "open", True, "1", "yes", "Free naan over £25"),
    ("Wok Express", "3,4", "", 3.6, 14, 480, 1.5, 10.0, "open", True, "0", "no", ""),
    ("Smash Shack", "5", "5", 4.3, 27, 760, 2.0, 10.0, "open", True, "0", "yes", ""),
    ("Tokyo Table", "7,3", "6", 4.1, 11, 199, 3.5, 20.0, "closed", True, "0", "no", ""),
    ("Taco Loco", "8", "1,3", 4.2, 21, 330, 0.0, 10.0, "open", False, "1", "yes", "Taco Tuesday: 2 for 1"),
    ("Meze Garden", "9,10", "1,2", 4.5, 25, 415, 2.5, 14.0, "open", True, "0", "yes", ""),
    ("Green Bowl", "10", "2,3,6", 4.0, 8, 120, 1.99, 12.0, "open", True, "0", "no", ""),
    ("Scoop Parlour", "11", "1", 4.9, 60, 980, 1.0, 5.0, "open", True, "1", "yes", "Free sprinkles on every tub"),
    ("Daybreak Diner", "12,5", "", 3.7, 13, 260, 2.0, 9.0, "open", True, "0", "no", ""),
    ("Roma Slice", "6", "1", 4.2, 31, 690, 0.0, 10.0, "open", True, "0", "yes", "Free garlic bread over £20"),
    ("Spice Bazaar", "2,9", "4", 3.9, 16, 305, 2.5, 15.0, "preorder", True, "0", "no", ""),
    ("Lotus Kitchen", "3", "2", 4.6, 29, 540, 1.5, 12.0, "open", True, "1", "yes", ""),
    ("Chiang Mai", "4", "3", 4.3, 18, 275, 3.0, 15.0, "open", False, "0", "yes", ""),
    ("Grill Yard", "5,9", "4", 4.0, 20, 600, 2.0, 12.0, "closed", True, "0", "no", ""),
    ("Umami Box", "7", "6,3", 4.4, 23, 365, 2.5, 16.0, "open", True, "0", "yes", "10% off sushi platters"),
    ("Cantina Sol", "8", "1", 3.8, 10, 150, 1.99, 11.0, "open", True, "0", "no", ""),
    ("Plant Power", "10", "2,1,6", 4.7, 34, 470, 0.0, 12.0, "open", True, "1", "yes", "Free smoothie over £25"),
    ("The Pancake Place", "12,11", "1", 4.1, 15, 230, 1.5, 8.0, "open", True, "0", "no", ""),
]

# Template restaurant of each cuisine among the first 14: its menu is copied.
TEMPLATE = {1: 1, 2: 2, 3: 3, 4: 4, 5: 5, 6: 6, 7: 7, 8: 8, 9: 9, 10: 10, 11: 11, 12: 12}
DAYS = ["monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"]


def load(name):
    return json.loads((SEED / name).read_text())


def save(name, rows):
    (SEED / name).write_text(json.dumps(rows, indent=1, ensure_ascii=False) + "\n")


def position(index):
    # A spiral around the postcode, all within about two miles.
    angle = index * 2.39996
    # Beyond the nearest of the first restaurants, which stays the nearest to the postcode.
    radius = 0.011 + 0.0008 * index
    return CENTRE[0] + radius * math.cos(angle), CENTRE[1] + 1.6 * radius * math.sin(angle)


def slug(name):
    return "".join(c if c.isalnum() else "-" for c in name.lower().replace("&", "and")).strip("-").replace("--", "-")


def restaurant(base, index, row):
    name, cuisines, dietary, rating, reviews, orders, charge, minimum, status, delivers, new, reward, offer = row
    rid = FIRST_NEW + index
    lat, lng = position(index)
    r = copy.deepcopy(base)
    names = {c["id"]: c["cuisine_name"] for c in load("cuisine.json")}
    r.update({
        "id": rid,
        "restaurant_name": name,
        "seo_url": slug(name),
        "restaurant_cuisine": cuisines,
        "cuisine_list": [names[int(c)] for c in cuisines.split(",")],
        "restaurant_dietary": dietary,
        "average_rating": rating,
        "food_rating": "%.1f" % rating,
        "total_reviews": reviews,
        "total_orders": orders,
        "deliveryCharges": charge,
        "delivery_charge": "%.2f" % charge,
        "minimum_order": minimum,
        "currentStatus": status,
        "restaurant_status": "closed" if status == "closed" else "open",
        "close": 1 if status == "closed" else 0,
        "restaurant_delivery": "yes" if delivers else "no",
        "new": new,
        "reward_option": reward,
        "online_order": "no" if status == "closed" else "yes",
        "offer_texts": [{"offer_name": offer}] if offer else [],
        "promotions": [{"image_url": "{media}/restaurant-%d-cover.png" % rid}],
        "image_url": "{media}/restaurant-%d-logo.png" % rid,
        "sourcelatitude": "%.6f" % lat,
        "sourcelongitude": "%.6f" % lng,
        "contact_address": "%d %s, Yumbridge YB1 2AB" % (2 + 3 * index, ["High Street", "Mill Road", "Canal Walk", "Park Row"][index % 4]),
        "contact_phone": "0113 496 %04d" % (200 + index),
        "restaurant_phone": "0113 496 %04d" % (200 + index),
        "order_email": "orders@%s.yumbora.test" % slug(name),
        "restaurant_about": "%s, freshly made in Yumbridge." % name,
        "meta_description": "%s, freshly made in Yumbridge." % name,
        "free_delivery": 0 if charge == 0 else 25,
    })
    r["business"] = dict(r["business"], id=100 + rid)
    r["surcharges"] = [dict(s, id=100 * rid + i) for i, s in enumerate(r["surcharges"], 1)]
    if status == "closed":
        for day in DAYS:
            r[day + "_status"] = "close"
    return r


FIRST_REVIEW_ID = 101
REVIEW_TEXTS = [
    ("Hot, fresh and on time.", "Thank you, see you again soon!"),
    ("Generous portions and friendly driver.", ""),
    ("Exactly as good as last time.", "Thanks for coming back!"),
    ("Lovely food, a little late tonight.", "Sorry for the wait, we are adding a driver on Fridays."),
    ("Well packed and still warm.", ""),
    ("Our new Friday favourite.", "That is lovely to hear."),
    ("Tasty, but the portion was small.", "Thanks, we have passed this on to the kitchen."),
    ("Great value for the price.", ""),
]
REVIEWER_NAMES = ["Amira", "Ben", "Chloe", "Dev", "Ellie", "Finn", "Grace", "Harry", "Isla", "Jay", "Kiran",
                  "Leah", "Marco", "Nadia", "Oscar", "Priya", "Rosie", "Sam", "Tariq", "Zoe"]


def review_ratings(rating, count):
    """Whole stars whose mean is the nearest to `rating` that `count` reviews can give."""
    total = min(5 * count, max(count, round(rating * count)))
    high = total - 4 * count if total > 4 * count else total - 3 * count
    base = 4 if total > 4 * count else 3
    return [base + 1] * high + [base] * (count - high)


def reviews_of(rid, rating, count, first_id):
    rows = []
    for n, stars in enumerate(review_ratings(rating, count)):
        text, answer = REVIEW_TEXTS[(rid + n) % len(REVIEW_TEXTS)]
        name = REVIEWER_NAMES[(rid * 7 + n) % len(REVIEWER_NAMES)]
        day = datetime.date(2026, 1, 5) + datetime.timedelta(days=(n * 9 + rid) % 330)
        rows.append({"id": first_id + n, "restaurant_id": rid, "status": 1, "message": text, "rating": stars,
                     "responce": answer, "created": "%s 19:30:00" % day.isoformat(), "first_name": name,
                     "user": {"id": 2000 + first_id + n, "username": "", "first_name": name, "last_name": "",
                              "image_url": ""}})
    return rows


def renumber(item, counters):
    # Variant, add-on group and add-on ids stay unique across the whole menu: the basket keys lines by them.
    mapping = {"variant": {}, "group": {}, "addon": {}}

    def fresh(kind, old):
        if old not in mapping[kind]:
            counters[kind] += 1
            mapping[kind][old] = counters[kind]
        return mapping[kind][old]

    for key in ("variants", "menu_details", "dinein_menu_details"):
        for variant in item.get(key, []):
            variant["id"] = fresh("variant", variant["id"])
            for group in variant.get("main_addons", []):
                group["id"] = fresh("group", group["id"])
                for addon in group.get("sub_addons", []):
                    addon["id"] = fresh("addon", addon["id"])
    for group in item.get("MainAddon", []) or []:
        if isinstance(group, dict) and "id" in group:
            group["id"] = fresh("group", group["id"])
            for addon in group.get("sub_addons", []):
                addon["id"] = fresh("addon", addon["id"])


def main():
    restaurants = [r for r in load("restaurant.json") if r["id"] < FIRST_NEW]
    categories = [c for c in load("category.json") if c["restaurant_id"] < FIRST_NEW]
    menu = [m for m in load("menu.json") if m["restaurant_id"] < FIRST_NEW]
    base = restaurants[0]
    counters = {"variant": 0, "group": 0, "addon": 0}
    for m in menu:
        for key in ("variants", "menu_details", "dinein_menu_details"):
            for v in m.get(key, []):
                counters["variant"] = max(counters["variant"], v["id"])
                for g in v.get("main_addons", []):
                    counters["group"] = max(counters["group"], g["id"])
                    for a in g.get("sub_addons", []):
                        counters["addon"] = max(counters["addon"], a["id"])
    next_category = max(c["id"] for c in categories) + 1
    next_item = max(m["id"] for m in menu) + 1
    originals = list(menu)
    reviews = [v for v in load("review.json") if v["restaurant_id"] < FIRST_NEW]
    next_review = FIRST_REVIEW_ID
    for index, row in enumerate(TOWN):
        r = restaurant(base, index, row)
        written = reviews_of(r["id"], row[3], row[4], next_review)
        next_review += len(written)
        reviews += written
        # Rounded half up, as the app shows a rating.
        r["average_rating"] = math.floor(10 * sum(v["rating"] for v in written) / len(written) + 0.5) / 10
        r["food_rating"] = "%.1f" % r["average_rating"]
        restaurants.append(r)
        template = TEMPLATE[int(row[1].split(",")[0])]
        for category in [c for c in categories if c["restaurant_id"] == template][:2]:
            new_category = {"id": next_category, "restaurant_id": r["id"], "category_name": category["category_name"]}
            categories.append(new_category)
            for dish in [m for m in originals if m["category_id"] == category["id"]]:
                item = copy.deepcopy(dish)
                item.update({"id": next_item, "menu_id": next_item, "restaurant_id": r["id"],
                             "category_id": next_category})
                renumber(item, counters)
                menu.append(item)
                next_item += 1
            next_category += 1
    save("restaurant.json", restaurants)
    save("category.json", categories)
    save("menu.json", menu)
    save("review.json", reviews)
    print("%d restaurants, %d categories, %d dishes" % (len(restaurants), len(categories), len(menu)))


if __name__ == "__main__":
    main()
