#!/usr/bin/env python3
"""Writes service/seed/showcase_menus.json: the menu showcase restaurants
(ids 9001 and up) with their categories, dishes, variants, add-on groups,
offers and reviews, by record kind. Restaurant 9001 has a menu long enough to
scroll (12 categories of 10 dishes); the others show the other states of a
menu screen (a second basket, pre-order, closed). The record shape is copied
from restaurant 1 of restaurant.json, so every member the app reads is there.
The result is the same every time.

Usage: service/tools/make-showcase-menus.py [SEED_DIR]
"""
import copy
import json
import math
import pathlib
import sys

SEED = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent / "seed")
DAYS = ["monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"]
ALLERGEN_FLAGS = ["gluten_free", "fish", "eggs", "halal", "koshar", "contains_nuts", "milk", "mustard", "vegan",
                  "vegetarian", "sulphites", "sulphur_dioxide", "molluscs", "crustaceans"]

# Add-on groups: name, least, most, options (name, price).
GROUPS = {
    "sauce": ("Sauce", 0, 2, [("BBQ", 0.5), ("Mayo", 0.3), ("Garlic", 0.4), ("Mint", 0.3)]),
    "sides": ("Sides", 1, 1, [("Chips", 1.5), ("Rice", 1.8), ("Salad", 1.2)]),
    "spice": ("Spice level", 1, 1, [("Mild", 0.0), ("Medium", 0.0), ("Hot", 0.0)]),
    "extras": ("Extras", 0, 3, [("Extra cheese", 0.8), ("Jalapenos", 0.5), ("Fried onions", 0.4),
                                ("Extra chicken", 2.0)]),
    "toppings": ("Toppings", 3, 2, [("Raita", 0.6), ("Chutney", 0.5), ("Pickle", 0.5), ("Salad", 0.7)]),
}

# Dish kinds: "plain" (one variant), "sizes" (2 or 3 variants), or a list of add-on group keys on one variant.
# Each dish: name, price, kind, featured text, is_suggest, type, description.
MASALA = [
    ("Starters", [
        ("Onion Bhaji", 3.95, "plain", "yes", 1, "veg", "Crisp onion fritters with mint dip."),
        ("Vegetable Samosa", 3.5, "plain", "", 0, "veg", "Two pastries of spiced potato and peas."),
        ("Chicken Pakora", 4.5, ["sauce"], "", 0, "other", "Battered chicken pieces, fried golden."),
        ("Poppadoms", 1.2, "plain", "", 1, "veg", "Two poppadoms with chutney."),
        ("Aloo Tikki", 3.75, "plain", "", 0, "veg", "Spiced potato patties."),
        ("Prawn Puri", 5.5, "plain", "", 0, "other", "Prawns on fried bread."),
        ("Chicken Chaat", 4.95, ["spice"], "", 0, "other", "Chicken in tangy chaat masala."),
        ("Paneer Pakora", 4.25, "plain", "", 0, "veg", "Cottage cheese fritters."),
        ("Lamb Samosa", 3.95, "plain", "", 0, "other", "Two pastries of minced lamb."),
        ("Mixed Platter", 8.95, "sizes", " yes", 0, "other", "A bit of everything for two."),
    ]),
    ("Tandoori", [
        ("Chicken Tikka", 6.95, "sizes", "Yes", 1, "other", "Chicken marinated in yoghurt and spices."),
        ("Tandoori Chicken", 7.5, "sizes", "", 0, "other", "Half or whole chicken from the clay oven."),
        ("Lamb Chops", 9.95, ["sauce"], "", 0, "other", "Four chops, charred and tender."),
        ("Seekh Kebab", 5.95, "plain", "", 0, "other", "Minced lamb skewers."),
        ("Paneer Tikka", 6.5, ["spice"], "", 0, "veg", "Cottage cheese and peppers, grilled."),
        ("Tandoori King Prawns", 11.95, "plain", "", 0, "other", "King prawns from the tandoor."),
        ("Chicken Shashlik", 8.5, "plain", "", 0, "other", "Chicken with onions and peppers."),
        ("Malai Tikka", 7.25, "plain", "", 0, "other", "Creamy cardamom chicken."),
        ("Fish Tikka", 8.95, "plain", "", 0, "other", "Salmon in carom seed marinade."),
        ("Tandoori Mixed Grill", 13.95, "sizes", "", 0, "other", "Chicken, lamb and prawns."),
    ]),
    ("Tikka Specials", [
        ("Chicken Tikka Masala", 9.95, ["spice", "sides"], "YES", 1, "other", "The favourite, in a rich sauce."),
        ("Lamb Tikka Masala", 10.95, ["spice", "sides"], "", 0, "other", "Lamb tikka in a rich sauce."),
        ("Paneer Tikka Masala", 9.5, ["spice"], "", 0, "veg", "Paneer tikka in a rich sauce."),
        ("Chicken Tikka Jalfrezi", 9.95, "plain", "", 0, "other", "Hot, with green chillies."),
        ("Tikka Butter Chicken", 10.5, "plain", "", 0, "other", "Mild and buttery."),
        ("Prawn Tikka Masala", 12.5, "plain", "", 0, "other", "King prawns in masala sauce."),
        ("Chicken Tikka Bhuna", 9.95, "plain", "", 0, "other", "Dry, thick and spiced."),
        ("Tikka Saag", 9.75, "plain", "", 0, "other", "Chicken tikka with spinach."),
        ("Tikka Pasanda", 10.25, "plain", "", 0, "other", "Mild, with almonds and cream."),
        ("Tikka Karahi", 10.5, "sizes", "", 0, "other", "Cooked in the iron pan."),
    ]),
    ("Curries", [
        ("Lamb Rogan Josh", 10.5, ["spice", "sides"], "", 0, "other", "Slow-cooked Kashmiri lamb."),
        ("Chicken Korma", 8.95, ["sides"], "", 0, "other", "Mild, creamy and nutty."),
        ("Beef Madras", 10.25, ["spice"], "", 0, "other", "Hot and tangy."),
        ("Chicken Dhansak", 9.25, "plain", "", 0, "other", "Sweet and sour with lentils."),
        ("Lamb Vindaloo", 10.5, "plain", "", 0, "other", "Very hot."),
        ("Chicken Balti", 9.5, "plain", "", 0, "other", "Cooked in a balti pan."),
        ("Keema Peas", 9.25, "plain", "", 0, "other", "Minced lamb with peas."),
        ("Chicken Pathia", 9.25, "plain", "", 0, "other", "Hot, sweet and sour."),
        ("Lamb Dopiaza", 10.25, "plain", "", 0, "other", "With double onions."),
        ("Goan Chicken", 9.95, "sizes", "", 0, "other", "Coconut and vinegar."),
    ]),
    ("Biryani", [
        ("Chicken Biryani", 10.95, ["sauce"], "yes", 0, "other", "Layered rice with chicken, with curry sauce."),
        ("Lamb Biryani", 11.95, "plain", "", 0, "other", "Layered rice with lamb."),
        ("Vegetable Biryani", 9.5, "plain", "", 0, "veg", "Layered rice with vegetables."),
        ("Prawn Biryani", 12.95, "plain", "", 0, "other", "Layered rice with prawns."),
        ("Special Biryani", 13.95, "sizes", "", 0, "other", "Chicken, lamb and prawns."),
        ("Egg Biryani", 9.25, "plain", "", 0, "other", "With boiled eggs."),
        ("Keema Biryani", 10.95, "plain", "", 0, "other", "With minced lamb."),
        ("Mushroom Biryani", 9.5, "plain", "", 0, "veg", "With mushrooms."),
        ("Paneer Biryani", 10.25, "plain", "", 0, "veg", "With paneer."),
        ("Chicken Tikka Biryani", 11.5, "plain", "", 0, "other", "With chicken tikka."),
    ]),
    ("Vegetarian", [
        ("Saag Paneer", 7.95, "plain", "", 0, "veg", "Spinach with cottage cheese."),
        ("Chana Masala", 6.95, "plain", "", 0, "veg", "Chickpeas in spiced sauce."),
        ("Tarka Dal", 6.5, "plain", "", 0, "veg", "Lentils with fried garlic."),
        ("Bombay Aloo", 5.95, "plain", "", 0, "veg", "Spiced potatoes."),
        ("Bhindi Bhaji", 6.25, "plain", "", 0, "veg", "Okra with onions."),
        ("Mushroom Bhaji", 5.95, "plain", "", 0, "veg", "Mushrooms with spices."),
        ("Vegetable Korma", 7.5, "plain", "", 0, "veg", "Mild and creamy."),
        ("Aloo Gobi", 6.5, "plain", "", 0, "veg", "Potato and cauliflower."),
        ("Baingan Bharta", 6.95, "plain", "", 0, "veg", "Smoky aubergine."),
        ("Paneer Makhani", 8.5, "plain", "", 0, "veg", "Paneer in butter sauce."),
    ]),
    ("Seafood", [
        ("King Prawn Bhuna", 13.5, "plain", "", 0, "other", "Dry, spiced king prawns."),
        ("Fish Curry", 11.5, "plain", "", 0, "other", "Cod in coconut curry."),
        ("Prawn Korma", 11.25, "plain", "", 0, "other", "Mild prawns."),
        ("Goan Fish", 11.95, "plain", "", 0, "other", "Tangy coastal curry."),
        ("Crab Masala", 14.5, "plain", "", 0, "other", "Crab in masala sauce."),
        ("Mussels Moilee", 12.5, "plain", "", 0, "other", "Mussels in coconut."),
        ("Prawn Saag", 11.95, "plain", "", 0, "other", "Prawns with spinach."),
        ("Salmon Tikka Curry", 13.25, "plain", "", 0, "other", "Salmon tikka in curry sauce."),
        ("Squid Fry", 8.95, "plain", "", 0, "other", "Spiced fried squid."),
        ("Seafood Platter", 18.95, "sizes", "", 0, "other", "Prawns, fish and squid."),
    ]),
    ("Breads", [
        ("Plain Naan", 2.5, "plain", "", 0, "veg", "From the tandoor."),
        ("Garlic Naan", 2.95, "plain", "", 1, "veg", "With garlic and coriander."),
        ("Peshwari Naan", 3.25, "plain", "", 0, "veg", "Sweet, with coconut and almonds."),
        ("Keema Naan", 3.75, "plain", "", 0, "other", "Stuffed with minced lamb."),
        ("Cheese Naan", 3.5, "plain", "", 0, "veg", "Stuffed with cheese."),
        ("Chapati", 1.5, "plain", "", 0, "veg", "Thin wholemeal bread."),
        ("Tandoori Roti", 1.95, "plain", "", 0, "veg", "Wholemeal from the oven."),
        ("Paratha", 2.75, "plain", "", 0, "veg", "Flaky and buttery."),
        ("Stuffed Paratha", 3.5, "plain", "", 0, "veg", "With spiced potato."),
        ("Chilli Naan", 2.95, "plain", "", 0, "veg", "With green chillies."),
    ]),
    ("Rice & Sides", [
        ("Pilau Rice", 2.95, "plain", "", 0, "veg", "Fragrant basmati."),
        ("Boiled Rice", 2.5, "plain", "", 0, "veg", "Plain basmati."),
        ("Mushroom Rice", 3.5, "plain", "", 0, "veg", "With mushrooms."),
        ("Egg Fried Rice", 3.5, "plain", "", 0, "other", "With egg."),
        ("Raita", 1.95, "plain", "", 0, "veg", "Yoghurt with cucumber."),
        ("Masala Chips", 3.25, "plain", "", 0, "veg", "Chips in spice."),
        ("Green Salad", 2.5, "plain", "", 0, "veg", "Fresh and crisp."),
        ("Mango Chutney", 0.95, "plain", "", 0, "veg", "Sweet mango."),
        ("Lime Pickle", 0.95, "plain", "", 0, "veg", "Hot and sour."),
        ("Onion Salad", 1.5, "plain", "", 0, "veg", "With lemon."),
    ]),
    ("Burgers & Wraps", [
        ("Tikka Burger", 7.95, ["sauce", "sides"], "yes", 0, "other", "Chicken tikka in a bun."),
        ("Lamb Kebab Wrap", 7.5, ["sauce"], "", 0, "other", "Seekh kebab in a naan wrap."),
        ("Paneer Wrap", 6.95, ["sauce"], "", 0, "veg", "Grilled paneer wrap."),
        ("Chicken Tikka Wrap", 7.25, ["sauce", "sides"], "", 1, "other", "Chicken tikka in a naan wrap."),
        ("Masala Burger", 7.5, ["sauce", "extras"], "", 0, "other", "Spiced beef burger."),
        ("Veggie Burger", 6.5, ["sauce"], "", 0, "veg", "Spiced vegetable patty."),
        ("Fish Burger", 7.25, ["sauce"], "", 0, "other", "Battered fish in a bun."),
        ("Chef's Platter", 14.95, ["toppings"], "", 2, "other", "The chef's pick with sides."),
        ("Kebab Roll", 6.95, "plain", "", 0, "other", "Kebab in a paratha."),
        ("Bombay Toastie", 5.5, "plain", "", 0, "veg", "Spiced potato toastie."),
    ]),
    ("Desserts", [
        ("Gulab Jamun", 3.95, "plain", "yes", 0, "veg", "Warm syrup dumplings."),
        ("Kulfi", 3.5, "sizes", "", 0, "veg", "Indian ice cream."),
        ("Rasmalai", 4.25, "plain", "", 0, "veg", "Cheese dumplings in milk."),
        ("Gajar Halwa", 3.95, "plain", "", 0, "veg", "Carrot pudding."),
        ("Mango Sorbet", 3.5, "plain", "", 0, "veg", "Light and cold."),
        ("Chocolate Fudge Cake", 4.5, "plain", "", 0, "veg", "Warm, with cream."),
        ("Kheer", 3.5, "plain", "", 0, "veg", "Rice pudding."),
        ("Jalebi", 3.25, "plain", "", 0, "veg", "Crisp syrup spirals."),
        ("Pistachio Kulfi", 3.95, "plain", "", 0, "veg", "With pistachio."),
        ("Falooda", 4.95, "plain", "", 0, "veg", "Rose milk dessert."),
    ]),
    ("Drinks", [
        ("Mango Lassi", 3.25, "sizes", "", 0, "veg", "Yoghurt and mango."),
        ("Sweet Lassi", 2.95, "plain", "", 0, "veg", "Sweet yoghurt drink."),
        ("Salted Lassi", 2.95, "plain", "", 0, "veg", "Salted yoghurt drink."),
        ("Masala Chai", 2.5, "plain", "", 0, "veg", "Spiced tea."),
        ("Cola", 1.5, "sizes", "", 0, "veg", "Can or bottle."),
        ("Lemonade", 1.5, "plain", "", 0, "veg", "Still lemonade."),
        ("Sparkling Water", 1.25, "plain", "", 0, "veg", "Chilled."),
        ("Indian Lager", 4.5, "plain", "", 0, "other", "Bottled lager."),
        ("Rose Milk", 2.75, "plain", "", 0, "veg", "Chilled rose milk."),
        ("Nimbu Pani", 2.5, "plain", "", 0, "veg", "Fresh lime soda."),
    ]),
]

HARBOUR = [
    ("Fish & Chips", [
        ("Cod & Chips", 8.95, "sizes", "yes", 0, "other", "Fresh cod in crisp batter."),
        ("Haddock & Chips", 9.5, "plain", "", 0, "other", "Haddock in crisp batter."),
        ("Scampi & Chips", 8.5, "plain", "", 0, "other", "Whitby scampi."),
        ("Fishcake & Chips", 6.5, "plain", "", 0, "other", "Homemade fishcake."),
    ]),
    ("Sides", [
        ("Mushy Peas", 1.5, "plain", "", 0, "veg", "Proper mushy peas."),
        ("Curry Sauce", 1.5, "plain", "", 0, "veg", "Chip shop curry sauce."),
        ("Battered Sausage", 2.25, "plain", "", 0, "other", "Pork sausage in batter."),
        ("Chips", 2.95, ["sauce"], "", 0, "veg", "Chunky chips."),
    ]),
]

NIGHT_OWL = [("Grill", [
    ("Mixed Grill", 15.5, "plain", "yes", 0, "other", "Steak, chicken and lamb."),
    ("Peri Chicken", 9.95, ["spice"], "", 0, "other", "Flame-grilled half chicken."),
    ("Halloumi Skewers", 7.5, "plain", "", 0, "veg", "With peppers."),
    ("Loaded Fries", 4.95, "plain", "", 0, "veg", "Cheese and jalapenos."),
])]

CLOSED_KITCHEN = [("Bowls", [
    ("Teriyaki Bowl", 9.5, "plain", "", 0, "other", "Chicken teriyaki over rice."),
    ("Tofu Bowl", 8.5, "plain", "", 0, "veg", "Crispy tofu over rice."),
    ("Salmon Poke", 10.95, "plain", "yes", 0, "other", "Salmon, rice and pickles."),
    ("Edamame", 3.5, "plain", "", 0, "veg", "Salted soy beans."),
])]

# id, name, menu, position, status, delivers, collects, online, reward, allergies, days closed, about
RESTAURANTS = [
    (9001, "Masala Junction", MASALA, (53.7992, -1.5468), "open", "yes", "yes", "yes", "Yes",
     ["Eggs", "Halal", "Mustard", "Nuts", "Gluten", "Dairy", "Vegetarian", "Sulphur dioxide", "Nuts"], [],
     "Tandoori, tikka and curries from the clay oven, cooked to order."),
    (9002, "Harbour Chippy", HARBOUR, (53.8021, -1.5440), "open", "yes", "yes", "yes", "no",
     ["Fish", "Gluten"], [], "Fish and chips fried fresh."),
    (9003, "Night Owl Grill", NIGHT_OWL, (53.8040, -1.5520), "preorder", "yes", "yes", "yes", "no",
     ["Halal"], [], "Late grills; order ahead for tonight."),
    (9004, "Closed Kitchen", CLOSED_KITCHEN, (53.7975, -1.5531), "closed", "no", "yes", "no", "no",
     [], DAYS, "Rice bowls, back soon."),
]


def load(name):
    return json.loads((SEED / name).read_text())


def ids():
    state = {"variant": 900000, "group": 90000, "option": 900000}

    def take(kind):
        state[kind] += 1
        return state[kind]
    return take


def make_group(take, key):
    name, least, most, options = GROUPS[key]
    return {"id": take("group"), "mainaddons_name": name, "mainaddons_mini_count": least, "mainaddons_count": most,
            "sub_addons": [{"id": take("option"), "subaddons_name": option, "subaddons_price": price}
                           for option, price in options]}


def make_variants(take, price, kind):
    if kind == "plain":
        return [{"id": take("variant"), "sub_name": "Regular", "orginal_price": price, "main_addons": []}]
    if kind == "sizes":
        sizes = [("Half", price), ("Full", round(price * 1.6, 2))]
        if price < 5:
            sizes = [("Small", price), ("Medium", round(price + 1.0, 2)), ("Large", round(price + 2.0, 2))]
        return [{"id": take("variant"), "sub_name": name, "orginal_price": value, "main_addons": []}
                for name, value in sizes]
    return [{"id": take("variant"), "sub_name": "Regular", "orginal_price": price,
             "main_addons": [make_group(take, key) for key in kind]}]


def make_menu(template_item, restaurant_id, categories, first_category, first_item, take):
    rows_c, rows_m = [], []
    category_id, item_id = first_category, first_item
    for category_name, dishes in categories:
        rows_c.append({"id": category_id, "restaurant_id": restaurant_id, "category_name": category_name})
        for index, (name, price, kind, featured, suggest, dish_type, about) in enumerate(dishes):
            item = copy.deepcopy(template_item)
            variants = make_variants(take, price, kind)
            item.update({
                "restaurant_id": restaurant_id, "id": item_id, "menu_id": item_id, "menu_name": name,
                "delete_status": "0", "featured": featured, "menu_image": f"showcase-dish-{item_id}.png",
                "menu_description": about, "menu_type": dish_type,
                "menu_addon": "no" if isinstance(kind, str) else "yes", "is_suggest": suggest,
                "menu_details": variants, "dinein_menu_details": copy.deepcopy(variants), "variants": variants,
                "MainAddon": variants[0]["main_addons"], "quantity": 0, "total_price": 0.0,
                "price_option": "multiple" if kind == "sizes" else "single",
                "image_url": f"{{media}}/showcase-dish-{item_id}.png", "product_percentage": 10.0 if index == 3 else 0.0,
                "category_id": category_id,
            })
            for position, flag in enumerate(ALLERGEN_FLAGS):
                item[flag] = 1 if (item_id + position) % 5 == 0 else 0
            item["vegetarian"] = 1 if dish_type == "veg" else 0
            rows_m.append(item)
            item_id += 1
        category_id += 1
    return rows_c, rows_m


def make_restaurant(template, entry):
    (rid, name, _, (lat, lng), status, delivers, collects, online, reward, allergies, closed_days, about) = entry
    record = copy.deepcopy(template)
    published = [stars for (of, stars, shown, *_rest) in REVIEWS if of == rid and shown]
    # The mean of the published reviews, rounded half up as the app shows it.
    rating = math.floor(10 * sum(published) / len(published) + 0.5) / 10
    slug = name.lower().replace(" ", "-")
    record.update({
        "id": rid, "restaurant_name": name, "seo_url": slug, "sourcelatitude": f"{lat:.6f}",
        "sourcelongitude": f"{lng:.6f}", "currentStatus": status,
        "restaurant_status": "closed" if status == "closed" else "open", "restaurant_delivery": delivers,
        "restaurant_pickup": collects, "online_order": online, "reward_option": reward, "allergies": allergies,
        "order_email": f"orders@{slug}.yumbora.test", "contact_address": f"{rid - 8960} Station Road, Yumbridge YB1 2AB",
        "contact_phone": f"+44 113 496 {rid - 8000:04d}", "restaurant_phone": f"+44 113 496 {rid - 8000:04d}",
        "image_url": f"{{media}}/showcase-logo-{rid}.png", "restaurant_about": about, "meta_description": about,
        "promotions": [{"image_url": f"{{media}}/showcase-cover-{rid}.png"}], "new": "1" if rid == 9001 else "0",
        "offer_texts": [{"offer_name": "10% off orders over £15"}] if rid == 9001 else [],
        "is_favourite": 0, "estimate_time": "35-50", "pickup_estimate_time": "15-20", "minimum_order": 12.0,
        "restaurant_cuisine": CUISINES[rid][0], "cuisine_list": CUISINES[rid][1],
        "business": {**template["business"], "id": rid},
        "total_reviews": len(published), "average_rating": rating,
        "food_rating": "{site}/hygiene-rating/4" if rid == 9001 else "%.1f" % rating,
    })
    for day in DAYS:
        shut = day in closed_days
        record[f"{day}_status"] = "close" if shut else "open"
        record["restaurant_timing"][f"pick_{day}_status"] = "close" if shut else "open"
        if rid == 9001:  # collection ends earlier at lunchtime than delivery
            record["restaurant_timing"][f"pick_{day}_first_closetime"] = "02:00 PM"
        if rid == 9003:  # late opening only
            record[f"{day}_first_opentime"] = "12:00 PM"
            record[f"{day}_first_closetime"] = "12:00 PM"
            record[f"{day}_second_opentime"] = "06:00 PM"
            record[f"{day}_second_closetime"] = "11:30 PM"
    return record


def offer(**fields):
    base = {"day": "", "day_offer_type": "", "status": 1, "pickup_type": 1, "dinein_type": 0, "delivery_type": 1,
            "purchase_price": 0.0, "offer_amount": 0.0, "offer_id": 0, "offer_qty": 0, "product_qty": 0, "menu_id": 0,
            "free_price": 0.0, "offer_from": "2026-01-01", "offer_to": "2027-12-31", "first_user": "no",
            "free_percentage": 0.0, "normal": "", "normal_percentage": 0.0, "normal_price": 0.0, "offer_mode": "",
            "day_product": ""}
    base.update(fields)
    return base


def item_named(menu, name):
    return next(item["id"] for item in menu if item["menu_name"] == name)


def masala_offers(menu):
    counter = iter(range(90001, 90100))
    with_id = lambda **fields: offer(id=next(counter), **fields)
    return {
        "id": 9001,
        "multiple_price_offers": [with_id(offer_qty=1, purchase_price=25.0, offer_mode="product")],
        "day_offers": [
            with_id(day="friday", day_offer_type="0", offer_amount=5.0, purchase_price=20.0, offer_mode="price"),
            with_id(day="sunday", day_offer_type="1", offer_amount=10.0, purchase_price=12.5, pickup_type=0,
                    offer_mode="percentage"),
        ],
        "day_product_offers": [with_id(day="wednesday", offer_id=item_named(menu, "Mango Lassi"), offer_qty=1,
                                       menu_id=item_named(menu, "Chicken Tikka Masala"), product_qty=2,
                                       day_product="wednesday", offer_mode="product")],
        "day_price_offers": [with_id(day="saturday", offer_id=item_named(menu, "Garlic Naan"), purchase_price=30.0,
                                     offer_mode="product")],
        "offers": [with_id(normal="Y", normal_percentage=10.0, normal_price=15.0, offer_mode="percentage")],
        "product_offers": [with_id(offer_id=item_named(menu, "Gulab Jamun"), menu_id=item_named(menu, "Lamb Biryani"),
                                   offer_qty=1, product_qty=1, offer_mode="product")],
        "price_offers": [
            with_id(offer_id=item_named(menu, "Poppadoms"), offer_qty=2, purchase_price=18.6, offer_mode="product"),
            with_id(offer_id=99999, purchase_price=40.0, offer_mode="product"),
            with_id(offer_id=item_named(menu, "Raita"), purchase_price=10.0, status=0, offer_mode="product"),
            with_id(offer_id=item_named(menu, "Raita"), purchase_price=10.0, pickup_type=0, delivery_type=0,
                    dinein_type=1, offer_mode="product"),
        ],
        "restaurant_vouchers": [],
    }


def harbour_offers(menu):
    """A basket of £15 or more takes two of the sides free, in any mix."""
    counter = iter(range(90101, 90200))
    sides = ",".join(str(item_named(menu, name)) for name in ("Mushy Peas", "Curry Sauce", "Battered Sausage"))
    return {**empty_offers(9002),
            "multiple_price_offers": [offer(id=next(counter), offer_id=sides, offer_qty=2, purchase_price=15.0,
                                            offer_mode="product")]}


def empty_offers(rid):
    lists = ["multiple_price_offers", "day_offers", "day_product_offers", "day_price_offers", "offers",
             "product_offers", "price_offers", "restaurant_vouchers"]
    return {"id": rid, **{name: [] for name in lists}}


# restaurant, stars, published, message, answer, name
REVIEWS = [
    (9001, 5, 1, "Best tikka masala in town.", "Thank you!", "Asha"),
    (9001, 4, 1, "Generous portions and quick delivery.", "", "Tom"),
    (9001, 5, 1, "The garlic naan is a must.", "Glad you liked it.", "Priya"),
    (9001, 3, 1, "Good food, a little late.", "Sorry for the wait.", "Sam"),
    (9001, 4, 1, "Lovely biryani.", "", "Jo"),
    (9001, 1, 0, "Not yet published.", "", "Hidden"),
    (9002, 5, 1, "Proper chippy chips and crisp batter.", "Cheers!", "Dan"),
    (9002, 4, 1, "Big portion of cod.", "", "Mia"),
    (9002, 4, 1, "Mushy peas were spot on.", "", "Ollie"),
    (9002, 3, 1, "Good, but the chips were a bit soft.", "Sorry, we will do better.", "Ruth"),
    (9003, 5, 1, "Best late-night mixed grill around.", "Thanks!", "Kaan"),
    (9003, 4, 1, "Peri chicken was juicy.", "", "Leila"),
    (9003, 4, 1, "Worth ordering ahead.", "", "Sean"),
    (9004, 4, 1, "The salmon poke is lovely.", "See you when we reopen!", "Hana"),
    (9004, 3, 1, "Tasty bowls, slow delivery.", "", "Joe"),
]
# restaurant -> cuisine ids and their names
CUISINES = {9001: ("2", ["Indian"]), 9002: ("13", ["Fish & Chips"]), 9003: ("9,5", ["Turkish", "Burgers"]),
            9004: ("7", ["Sushi"])}


def main():
    template_restaurant = load("restaurant.json")[0]
    template_item = load("menu.json")[0]
    take = ids()
    out = {"restaurant": [], "category": [], "menu": [], "offer_all": [], "review": []}
    first_category, first_item = 9001, 90001
    for entry in RESTAURANTS:
        out["restaurant"].append(make_restaurant(template_restaurant, entry))
        categories, menu = make_menu(template_item, entry[0], entry[2], first_category, first_item, take)
        out["category"] += categories
        out["menu"] += menu
        first_category += len(categories)
        first_item += len(menu)
        offers = {9001: masala_offers, 9002: harbour_offers}.get(entry[0])
        out["offer_all"].append(offers(menu) if offers else empty_offers(entry[0]))
    for index, (rid, rating, status, message, answer, name) in enumerate(REVIEWS):
        out["review"].append({"id": 90001 + index, "restaurant_id": rid, "status": status, "message": message,
                              "rating": rating, "responce": answer, "created": f"2026-11-{10 + index} 19:30:00",
                              "first_name": name,
                              "user": {"id": 1001, "username": "", "first_name": name, "last_name": "",
                                       "image_url": ""}})
    (SEED / "showcase_menus.json").write_text(json.dumps(out, indent=1, ensure_ascii=False) + "\n")


if __name__ == "__main__":
    main()
