#pragma once

#include <functional>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace standin {

// The product's web site as plain pages under "/site": the home page ("/site"), the privacy policy, the terms,
// the food hygiene badges a restaurant's "food_rating" points at ("/site/hygiene-rating/0" to "5") and the
// site's logo. Real HTML with headings, lists, links and a picture; a script in a page is there to show it
// does not run. `scripted` may answer a request first (the test mode's scripted answers); it tells whether it did.
using SiteScript = std::function<bool(const httplib::Request&, httplib::Response&)>;
void installProductSite(httplib::Server& server, SiteScript scripted = {});

}  // namespace standin
