# Help with its question pages, the FAQ, both again when their lists cannot load, and the partner introduction and
# application with every page and sheet.


def help_pages(app):
    """The help screen, each question page with an answer open, the FAQ with a card open, and both when their lists
    cannot load."""
    app.wait(identifier="tabbar")
    app.send(command="open-page", page="help")
    if app.wait(text="Account Help"):
        app.wait(identifier="help.loading", gone=True)
        app.shot("help")
    for topic, page, question, name in [
            ("Payment help", "PaymentHelpView", "When is a refund paid back?", "help-payment"),
            ("order help", "OrderHelpView", "Something is wrong with my food.", "help-order"),
            ("Account Help", "AccountHelpVIew", "How do I delete my account?", "help-account")]:
        app.tap(text=topic)
        if app.wait(identifier=page):
            app.shot(name)
            app.tap(text=question)
            app.shot(name + "-answer")
            app.tap(identifier="header.back")
            app.wait(identifier=page, gone=True)
    app.send(command="open-page", page="FQAView")
    if app.wait(text="What is Yumbora?"):
        app.wait(identifier="help.loading", gone=True)
        app.shot("faq")
        app.tap(text="Which areas do you cover?")
        app.shot("faq-card-open")
    help_and_faq_failed(app)


def help_and_faq_failed(app):
    """The FAQ and the help screen from the account tab when the service cannot answer for their lists."""
    failing(app, "/V2/public/api/faqs/home", "The questions are resting.")
    failing(app, "account-help/", "Help is resting.")
    # Back from the FAQ and the help screen under it, to the tabs.
    for page in ("FQAView", "HelpView"):
        app.tap(identifier="header.back")
        app.wait(identifier=page, gone=True)
    for row, page, name in (("faq", "FQAView", "faq-failed"), ("help", "HelpView", "help-failed")):
        if not open_account_row(app, row) or not app.wait(identifier=page):
            return
        if app.wait(text="Yumobra"):
            app.shot(name)
            app.tap(text="OK")
        app.tap(identifier="header.back")
        app.wait(identifier=page, gone=True)


def partner_application(app):
    """The five introduction pages, the six form pages with each page's sheets, and the confirmation."""
    app.wait(identifier="tabbar")
    app.send(command="open-page", page="becomepartnerView")
    for page in range(5):
        if app.wait(identifier="partnerIntro.page.%d" % page):
            app.shot("partner-intro-%d" % page)
        app.tap(identifier="partnerIntro.next")
    if not app.wait(identifier="BusinessDetailsView"):
        return
    app.shot("partner-form-business")
    sheets = {
        0: [("partner.companyType", "CompanyTypeSheetView", "companyType.row.Limited Liability Partnership",
             "partner-sheet-company-type"),
            ("partner.address", "BusinessAddressSheetView", "address.row.1", "partner-sheet-address")],
        1: [("partner.cuisines", "CusinessSelectionSheetView", "cuisine.tile.2", "partner-sheet-cuisines"),
            ("partner.locations", "NumberOfLocationSheetView", "locations.plus", "partner-sheet-locations"),
            ("partner.delivery", "DeliverProvideSheetView", "delivery.row.0", "partner-sheet-delivery")],
    }
    for page in range(6):
        if page > 0:
            app.tap(identifier="partner.next")
            app.wait(identifier="partner.page.%d" % page)
        for box, sheet, choice, name in sheets.get(page, []):
            app.tap(identifier=box)
            if app.wait(identifier=sheet):
                app.tap(identifier=choice)
                if box == "partner.cuisines":
                    for tile in (5, 9, 12, 17):
                        app.tap(identifier="cuisine.tile.%d" % tile)
                app.shot(name)
                app.tap(identifier="sheet.confirm")
                app.wait(identifier=sheet, gone=True)
        if page == 0:
            app.shot("partner-form-business-answered")
            app.tap(identifier="partner.tradingName")
            app.shot("partner-form-trading-name")
            app.tap(identifier="partner.tradingName")
        elif page == 1:
            app.shot("partner-form-restaurant")
        elif page == 2:
            type_into(app, "partner.firstName", "Asha")
            type_into(app, "partner.lastName", "Patel")
            app.tap(identifier="partner.owner")
            app.shot("partner-form-owner")
        else:
            app.shot("partner-form-page-%d" % page)
    app.tap(identifier="partner.agreement.check")
    app.shot("partner-form-agreement-ticked")
    app.tap(identifier="partner.submit")
    if app.wait(text="Be sure to check all your details are correct before confirming."):
        app.shot("partner-confirmation")
        app.tap(text="Confirm")
        if app.wait(identifier="partner.notice"):
            app.shot("partner-confirmation-notice")


TOUR.append(("help and FAQ", SIGNED_IN, help_pages))
TOUR.append(("partner application", SIGNED_IN, partner_application))
