# The diner's past orders: both lists (orders and the dine-in history) with both tabs, their loading placeholder and
# their failed load, a dine-in card's details, the receipt a completed card opens, the review sheet and page, a
# restaurant's reviews, and the receipt of a delivery, a collection and a failed order.


def history_orders(app):
    """My orders: Active, Completed, and the review sheet from a card."""
    app.wait(identifier="tabbar", timeout=40)
    app.send(command="open-page", page="myorder")
    if app.wait(identifier="activeCard.5048", timeout=30):
        app.settle()
        app.shot("my-orders-active")
    app.tap(text="Completed")
    if app.wait(identifier="pastCard.5045"):
        app.settle()
        app.shot("my-orders-completed")
    app.tap(identifier="pastCard.addReview.5045")
    if app.wait(identifier="ReviewWriteView"):
        app.tap(identifier="review.star.4")
        app.settle()
        app.shot("review-sheet")
        app.tap(identifier="review.submit")
        if app.wait(text="Please enter rating and order instructions."):
            app.shot("review-sheet-refused")


def history_orders_receipt(app):
    """The account tab's Orders row, then a completed order's card opens its receipt."""
    if not open_account_row(app, "orders"):
        return
    app.wait(identifier="activeCard.5048", timeout=30)
    app.tap(text="Completed")
    if not app.wait(identifier="pastCard.5045"):
        return
    app.tap(identifier="pastCard.5045")
    if app.wait(identifier="receipt.row.Total"):
        app.wait(identifier="receipt.loading", gone=True)
        app.settle()
        app.shot("my-orders-receipt")


def history_orders_failed(app):
    """Both tabs of My orders when the service cannot answer for the orders."""
    failing(app, "orders", "The orders are resting.")
    if open_account_row(app, "orders"):
        shoot_both_tabs(app, "my-orders-failed", "myOrders.empty")


# The restaurant as the service writes it; its till knows the demo diner by 4701.
DINE_IN_RESTAURANT = {"id": 1, "restaurant_name": "Trattoria Lumo", "epos_customer": {"id": 4701, "name": "Demo Diner"}}


def open_dine_in_history(app, restaurant):
    """Trattoria Lumo's dine-in history, once its first tab has loaded; false when it did not open."""
    app.wait(identifier="tabbar", timeout=40)
    app.send(command="open-page", page="myorder",
             payload={"orderhistryType": "dineorderhistroy", "restuarantData": restaurant})
    if not app.wait(text="Dine In History", timeout=30):
        return False
    app.wait(identifier="OrderHistoryShimmerView", gone=True)
    app.settle()
    return True


def history_dine_in(app):
    """Trattoria Lumo's dine-in history: its bookings under way, then its past ones with Rebook."""
    restaurant = dict(DINE_IN_RESTAURANT,
                      promotions=[{"image_url": app.service_url() + "/media/restaurant-1-cover.png"}])
    if open_dine_in_history(app, restaurant):
        app.shot("dine-in-history-active")
    app.tap(identifier="activeCard.details.toggle")
    if app.wait(text="Hide"):
        app.shot("dine-in-history-card-details")
        app.tap(identifier="activeCard.details.toggle")
    app.tap(text="Completed")
    app.wait(identifier="OrderHistoryShimmerView", gone=True)
    app.settle()
    app.shot("dine-in-history-completed")


def history_dine_in_failed(app):
    """The dine-in history when the restaurant's till cannot answer."""
    failing(app, "dinein-orders/*", "The till is offline.")
    if open_dine_in_history(app, DINE_IN_RESTAURANT):
        app.shot("dine-in-history-failed")


def history_empty(app):
    """A diner without orders: the placeholder while the late first page loads, then each tab's sentence."""
    app.wait(identifier="tabbar", timeout=40)
    app.service_post("/test-mode/script", {"endpoint": "orders", "status": 200, "delay_ms": 3000,
                                           "body": json.dumps({"id": 0, "data": [], "total": 0})})
    app.send(command="open-page", page="myorder")
    if app.wait(identifier="OrderHistoryShimmerView", timeout=10):
        app.shot("my-orders-loading", settle=False)
    if app.wait(text="Seems like you don't have any Active Orders."):
        app.shot("my-orders-empty-active")
    app.tap(text="Completed")
    if app.wait(text="Seems like you don't have any Completed Orders."):
        app.shot("my-orders-empty-completed")


def history_receipt(order_id, name):
    def visit(app):
        app.wait(identifier="tabbar", timeout=40)
        app.send(command="push", payload={"data": {"order_id": str(order_id), "type": "order",
                                                   "order_status": "Delivered"}}, tap=True)
        if not app.wait(identifier="receipt.row.Total"):
            return
        app.wait(identifier="receipt.loading", gone=True)
        app.settle()
        app.shot(name)
        app.tap(identifier="receipt.toggleItems")
        app.settle()
        app.shot(name + "-lines")
        app.send(command="scroll", identifier="receipt.row.Total", dy=900)
        app.settle()
        app.shot(name + "-bill")
    return visit


def seed_order(order_id):
    """One of the demo diner's orders as the service writes it, from the records the service is seeded with."""
    seed = os.path.join(ROOT, "service", "seed")
    with open(os.path.join(seed, "account_orders.json")) as source:
        order = next(o for o in json.load(source) if o["id"] == order_id)
    with open(os.path.join(seed, "restaurant.json")) as source:
        order["restaurant"] = next(r for r in json.load(source) if r["id"] == order["restaurant_id"])
    return order


def history_write_review(app):
    """The pushed write-a-review page for a delivered order of the diner's: refused while empty, then sent."""
    app.wait(identifier="tabbar", timeout=40)
    app.send(command="open-page", page="writeReview", payload={"selectedOrder": seed_order(5045)})
    if not app.wait(identifier="WriteReviewView"):
        return
    app.settle()
    app.shot("write-review-page")
    app.tap(identifier="writeReview.submit")
    if app.wait(text="Please enter rating and order instructions."):
        app.shot("write-review-refused")
        app.tap(text="OK")
    # The page's star row is five small stars side by side in the middle of its frame: the fourth is tapped.
    stars = app.send(command="find", identifier="writeReview.stars").get("frame")
    if stars:
        app.tap(x=stars["x"] + stars["width"] / 2 + 14, y=stars["y"] + stars["height"] / 2)
    type_into(app, "writeReview.text", "The poke bowl was fresh and the wrap still warm.")
    app.shot("write-review-filled")
    # The service takes the review for the diner's own order, and the page closes.
    app.tap(identifier="writeReview.submit")
    app.wait(identifier="WriteReviewView", gone=True)


def history_reviews_list(app):
    app.wait(identifier="tabbar", timeout=40)
    app.send(command="open-page", page="usersreviewsView")
    if app.wait(identifier="UsersReviewsView"):
        app.settle()
        app.shot("reviews-list-empty")


TOUR.extend([("history orders", SIGNED_IN, history_orders),
             ("history orders receipt", SIGNED_IN, history_orders_receipt),
             ("history orders failed", SIGNED_IN, history_orders_failed),
             ("history dine-in", SIGNED_IN, history_dine_in),
             ("history dine-in failed", SIGNED_IN, history_dine_in_failed),
             ("history empty", SIGNED_IN, history_empty),
             ("history receipt delivery", SIGNED_IN, history_receipt(5002, "receipt-delivery")),
             ("history receipt collection", NEAR_YB1, history_receipt(5005, "receipt-collection")),
             ("history receipt failed", SIGNED_IN, history_receipt(5024, "receipt-failed")),
             ("history write review", SIGNED_IN, history_write_review),
             ("history reviews list", SIGNED_IN, history_reviews_list)])
