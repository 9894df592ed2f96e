/*
 * Holds the wording of the partner agreement as one constant, which the agreement page of the
 * application copies into a scrolling text view. The wording is plain text with its own numbering
 * and line breaks; nothing here splits it into clauses or formats it. The header has to be
 * included before the definition: a const at namespace scope is private to its file by default,
 * and the extern declaration there is what lets other files link to it.
 */
#include "help/PartnerAgreementText.h"

namespace yumbora {

// A raw string literal, so each line break, blank line and space in it reaches the screen, and a
// code comment or indentation put inside would be shown to the reader. The wording must not
// contain a closing parenthesis directly followed by a double quote, which would end the literal.
// Section numbers are typed by hand: 1.2 points to section 9, and 9.2 points to sections 3, 4 and
// 7, so renumbering means changing those too.
const std::string_view kPartnerAgreementText = R"(1. PURPOSE
1.1 This agreement sets out how your restaurant ("you") and Yumbora ("we") work together when diners order your food through the Yumbora app and web site.
1.2 It applies from the day we accept your application until either of us ends it as described in section 9.

2. YOUR LISTING
2.1 We will show your restaurant, its menu, prices, opening times and photographs to diners in the areas you deliver to or serve.
2.2 You tell us what to show and keep it correct. If a price, dish or opening time changes, you update it before it takes effect.
2.3 We may decline or remove content that is misleading, unlawful or offensive, and we will tell you when we do.

3. TAKING ORDERS
3.1 An order is placed when a diner pays or chooses to pay on delivery or collection, and it reaches you through the partner app.
3.2 You accept or decline each order promptly. Once accepted, you prepare it as described on your menu and have it ready at the time you gave.
3.3 If you cannot complete an accepted order, you tell the diner and us at once so that the diner can be refunded.

4. FOOD SAFETY AND ALLERGENS
4.1 You hold every licence and registration your local authority requires and keep your food hygiene rating up to date on your listing.
4.2 You give accurate allergen information for every dish and answer diners' allergy questions honestly. If you are unsure, you say so.
4.3 You package food so that it stays safe, sealed and at the right temperature until it reaches the diner.

5. DELIVERY AND COLLECTION
5.1 We do not provide delivery drivers. Where you offer delivery, you arrange it yourself and are responsible for it.
5.2 Where you offer collection, you hand the order only to the diner or the person the diner names.

6. MONEY
6.1 For each order paid through the app, we collect the payment on your behalf and pay it to you, less our commission, every week.
6.2 Our commission is 5% of the value of each completed order, excluding tips, which are passed to you in full.
6.3 Listing your restaurant is free. We do not charge a joining fee, rent or monthly fee.
6.4 Refunds for orders that were wrong, late or not delivered are taken from the next payment to you, and we show each one on your statement.

7. DINERS' DETAILS
7.1 You use diners' names, addresses and phone numbers only to prepare and deliver their orders.
7.2 You do not keep them longer than you need, share them or use them for marketing unless the diner has agreed to it.

8. YOUR NAME AND OURS
8.1 You let us use your restaurant's name and logo to promote your listing.
8.2 You may say that you are a Yumbora partner, but you may not change our name or logo or suggest that we own your business.

9. ENDING THIS AGREEMENT
9.1 There is no minimum term. Either of us may end this agreement at any time with 14 days' notice in writing.
9.2 We may end it at once if you seriously or repeatedly break it, in particular sections 3, 4 or 7.
9.3 When it ends, we remove your listing and pay you what you are owed for completed orders.

10. GENERAL
10.1 If we change this agreement, we will tell you at least 30 days beforehand. If you do not agree with a change, you may end the agreement before it takes effect.
10.2 If any part of this agreement cannot be enforced, the rest still applies.
10.3 This agreement is governed by the law of England and Wales.)";

}  // namespace yumbora
