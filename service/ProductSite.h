#pragma once

namespace httplib {
class Server;
}

namespace standin {

// The product's web site as plain pages under "/site": the home page ("/site"), the privacy policy, the terms,
// the food hygiene badges a restaurant's "food_rating" points at ("/site/hygiene-rating/0" to "5") and the
// site's logo. Real HTML with headings, lists, links and a picture; a script in a page is there to show it
// does not run.
void installProductSite(httplib::Server& server);

}  // namespace standin
