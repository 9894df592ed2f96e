# The in-app web pages and a restaurant's information sheet, with its reviews when they cannot load. Runs with scripts/screens' names in scope.


def web_pages(app):
    """About us and the product site's pages, served by the embedded stand-in, inside the app."""
    if not app.wait(identifier="home.all", timeout=40):
        return
    app.send(command="open-page", page="aboutus")
    if not app.wait(identifier="AboutUsView"):
        return
    app.shot("about-us")
    for row, name in (("Visit Our Website", "web-home"), ("Privacy Policy", "web-privacy-policy")):
        app.tap(identifier="aboutUs.row." + row)
        if app.wait(identifier="web.document"):
            app.wait(identifier="account.progress", gone=True)
            app.shot(name)
        app.tap(identifier="webPage.back")
        app.wait(identifier="AboutUsView")


def info_sheet_open(app):
    if not (menu_reveal(app, "menu.info") and app.tap(identifier="menu.info").get("handled")):
        return False
    return app.wait(identifier="BusinessInfoSheetView")


def info_sheet(app):
    """The showcase restaurant's sheet: every block, its delivery and its collection hours, all reviews."""
    if not menu_open(app, 9001) or not info_sheet_open(app):
        return
    app.wait(identifier="web.document")
    app.shot("info-sheet", audit=False)
    app.send(command="scroll", identifier="info.content", dy=700)
    app.shot("info-sheet-delivery", audit=False)
    app.tap(identifier="info.collection")
    app.shot("info-sheet-collection", audit=False)
    app.send(command="scroll", identifier="info.content", dy=-20000)
    app.tap(identifier="info.allReviews")
    app.settle()
    app.shot("info-sheet-all-reviews")


def info_sheet_without_collection(app):
    """A restaurant that sends no collection timing: every day closed under Collection; its reviews, which the
    service cannot answer for, from the sheet's "See all reviews"."""
    failing(app, "reviews", "The reviews are resting.")
    if not menu_open_by_search(app, 3, "Jade") or not app.wait(identifier="menu.name") or not info_sheet_open(app):
        return
    app.send(command="scroll", identifier="info.content", dy=700)
    app.tap(identifier="info.collection")
    app.shot("info-sheet-no-collection", audit=False)
    app.send(command="scroll", identifier="info.content", dy=-20000)
    app.tap(identifier="info.allReviews")
    if app.wait(identifier="UsersReviewsView"):
        app.shot("reviews-list-failed")


TOUR.append(("web pages", NEAR_YB1, web_pages))
TOUR.append(("info sheet", NEAR_YB1, info_sheet))
TOUR.append(("info sheet without collection", NEAR_YB1, info_sheet_without_collection))
