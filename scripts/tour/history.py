# The diner's past orders: both lists (orders and the dine-in history) with both tabs and their loading placeholder,
# the review sheet and page, a restaurant's reviews, and the receipt of a delivery, a collection and a failed order.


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


def history_dine_in(app):
    """Trattoria Lumo's dine-in history: its bookings under way, then its past ones with Rebook."""
    app.wait(identifier="tabbar", timeout=40)
    # The restaurant as the service writes it; its till knows the demo diner by 4701.
    restaurant = {"id": 1, "restaurant_name": "Trattoria Lumo",
                  "epos_customer": {"id": 4701, "name": "Demo Diner"},
                  "promotions": [{"image_url": app.service_url() + "/media/restaurant-1-cover.png"}]}
    app.send(command="open-page", page="myorder",
             payload={"orderhistryType": "dineorderhistroy", "restuarantData": restaurant})
    if app.wait(text="Dine In History", timeout=30):
        app.wait(identifier="OrderHistoryShimmerView", gone=True)
        app.settle()
        app.shot("dine-in-history-active")
    app.tap(text="Completed")
    app.wait(identifier="OrderHistoryShimmerView", gone=True)
    app.settle()
    app.shot("dine-in-history-completed")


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


def history_write_review(app):
    """The pushed write-a-review page and a restaurant's reviews list."""
    app.wait(identifier="tabbar", timeout=40)
    app.send(command="open-page", page="writeReview")
    if app.wait(identifier="WriteReviewView"):
        app.settle()
        app.shot("write-review-page")
        app.tap(identifier="writeReview.submit")
        if app.wait(text="Please enter rating and order instructions."):
            app.shot("write-review-refused")


def history_reviews_list(app):
    app.wait(identifier="tabbar", timeout=40)
    app.send(command="open-page", page="usersreviewsView")
    if app.wait(identifier="UsersReviewsView"):
        app.settle()
        app.shot("reviews-list-empty")


TOUR.extend([("history orders", SIGNED_IN, history_orders),
             ("history dine-in", SIGNED_IN, history_dine_in),
             ("history empty", SIGNED_IN, history_empty),
             ("history receipt delivery", SIGNED_IN, history_receipt(5002, "receipt-delivery")),
             ("history receipt collection", NEAR_YB1, history_receipt(5005, "receipt-collection")),
             ("history receipt failed", SIGNED_IN, history_receipt(5024, "receipt-failed")),
             ("history write review", SIGNED_IN, history_write_review),
             ("history reviews list", SIGNED_IN, history_reviews_list)])
