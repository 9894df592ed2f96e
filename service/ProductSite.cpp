/*
 * Serves a small web site from text built into the program. Fixed pages pass through one shared
 * frame and style, while the hygiene badge is a whole document built for each rating. Every route
 * first offers the request to `scripted`, and its own handler runs only when that declines. The
 * routes are tried in the order they are added, so the one that catches everything else under
 * "/site/" has to come last.
 */
#include "service/ProductSite.h"

#include <httplib.h>

#include <string>

namespace standin {

namespace {

// Goes into the head of each page that sitePage builds; the hygiene badge carries its own inline
// styles instead.
constexpr const char* kSiteStyle = R"css(
body { font-family: sans-serif; color: #1F1F1F; margin: 16px; background-color: #FFFFFF; }
h1 { color: #C8102E; font-size: 26px; margin-top: 4px; }
h2 { font-size: 19px; margin-top: 18px; margin-bottom: 6px; }
p { line-height: 1.4; margin-top: 6px; margin-bottom: 6px; }
li { margin-bottom: 4px; }
a { color: #C8102E; }
ul.links { list-style: none; padding-left: 0; margin-top: 0; }
ul.links li { margin-bottom: 0; border-bottom: 1px solid #EEEEEE; }
ul.links a { display: block; line-height: 44px; }
.logo { text-align: center; margin-top: 4px; }
.note { color: #6B6B6B; font-size: 13px; }
)css";

// Title and content go in exactly as given, so callers must pass text that is already valid HTML.
std::string sitePage(const std::string& title, const std::string& content) {
  return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + title + "</title><style>" + kSiteStyle +
         "</style></head><body>" + content + "</body></html>\n";
}

// Beside ordinary text and links within the site, the page holds a link to another host, a
// "javascript:" link and a script that would change the title and leave the page if it ran. A
// client that shows the page unchanged has therefore not run it.
std::string homePage() {
  return sitePage("About Yumbora",
                  R"html(<div class="logo"><img src="/site/logo.svg" width="120" height="120" alt="Yumbora"></div>
<h1>About Yumbora</h1>
<p>Yumbora brings the restaurants of your town to your door. Order from local kitchens, pay your way and follow
your order until it arrives.</p>
<h2>What we do</h2>
<ul>
<li>Delivery and collection from independent restaurants</li>
<li>Table bookings and dine-in ordering</li>
<li>Rewards and wallet credit for every order</li>
</ul>
<h2>More about us</h2>
<ul class="links">
<li><a href="/site/privacy-policy">Privacy Policy</a></li>
<li><a href="/site/terms-and-conditions">Terms and Conditions</a></li>
<li><a href="https://partners.yumbora-kitchens.test/join">Partner with us</a></li>
<li><a href="javascript:alert('hello')">Say hello</a></li>
</ul>
<script>document.title = "Changed by a script"; window.location = "https://scripted.yumbora.test/";</script>
<p class="note">Yumbora Ltd, 1 Market Street, Yumbridge YB1 2AB.</p>)html");
}

std::string privacyPage() {
  return sitePage("Privacy Policy", R"html(<h1>Privacy Policy</h1>
<p>This policy explains what we keep about you and why.</p>
<h2>What we keep</h2>
<ol>
<li>Your name, e-mail address and phone number, to run your account.</li>
<li>Your delivery addresses, to bring your orders.</li>
<li>Your orders and reviews, to show your history.</li>
</ol>
<h2>Your choices</h2>
<p>You can change your details in the app at any time, or delete your account from its settings.</p>
<p><a href="/site">Back to About Yumbora</a></p>)html");
}

std::string termsPage() {
  return sitePage("Terms and Conditions", R"html(<h1>Terms and Conditions</h1>
<p>By ordering through Yumbora you agree to these terms.</p>
<h2>Orders</h2>
<ul>
<li>A restaurant may decline an order it cannot prepare.</li>
<li>Prices and charges are confirmed before you pay.</li>
</ul>
<p><a href="/site">Back to About Yumbora</a></p>)html");
}

// A badge of six boxes, the rating's own box filled, drawn in HTML and CSS only.
std::string hygienePage(int rating) {
  // One cell for each score from 0 to 5. For a rating of 3 the fourth cell is white on green and
  // the other five are green on white.
  std::string boxes;
  for (int score = 0; score <= 5; ++score) {
    bool chosen = score == rating;
    boxes += std::string("<td style=\"width: 22px; height: 26px; text-align: center; font-weight: bold; ") +
             (chosen ? "background-color: #1B7F3B; color: #FFFFFF;" : "background-color: #FFFFFF; color: #1B7F3B;") +
             " border: 1px solid #1B7F3B;\">" + std::to_string(score) + "</td>";
  }
  // Indexed by the rating, so hygienePage must be given 0 to 5; the route's pattern lets nothing
  // else through. A rating of 3 reads "Generally satisfactory".
  const std::string labels[] = {"Urgent improvement necessary",
                                "Major improvement necessary",
                                "Improvement necessary",
                                "Generally satisfactory",
                                "Good",
                                "Very good"};
  // The badge does not use sitePage, as it needs no margin around it and none of the site's style.
  // Its script would replace the whole body with one word, so a visible badge shows that it did
  // not run.
  std::string html =
      "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Food hygiene rating " + std::to_string(rating) +
      "</title></head><body style=\"margin: 0; font-family: sans-serif; background-color: #FFFFFF;\">"
      "<div style=\"border: 2px solid #1B7F3B; background-color: #E8F5EC; padding: 6px; width: 180px;\">"
      "<div style=\"font-size: 12px; font-weight: bold; color: #1B7F3B;\">FOOD HYGIENE RATING</div>"
      "<table style=\"margin-top: 6px; border-spacing: 2px;\"><tr>" +
      boxes +
      "</tr></table>"
      "<div style=\"font-size: 12px; color: #1F1F1F; margin-top: 4px;\">" +
      labels[rating] +
      "</div></div>"
      "<script>document.body.innerHTML = 'scripted';</script>"
      // The link sits under the badge, in the badge's green, not pressed against its frame.
      "<p style=\"margin: 8px 0 0 0; font-size: 13px;\"><a href=\"https://ratings.yumbora-kitchens.test/\" "
      "style=\"color: #1B7F3B;\">Find out more</a></p>"
      "</body></html>\n";
  return html;
}

// Served under its own address, which the home page's picture names; a change of that route must
// be made in both places.
constexpr const char* kSiteLogo =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="120" viewBox="0 0 120 120">
<circle cx="60" cy="60" r="56" fill="#C8102E"/>
<circle cx="60" cy="60" r="40" fill="#FFFFFF"/>
<path d="M40 44 L60 66 L80 44" stroke="#C8102E" stroke-width="10" fill="none" stroke-linecap="round" stroke-linejoin="round"/>
<path d="M60 66 L60 86" stroke="#C8102E" stroke-width="10" stroke-linecap="round"/>
</svg>
)svg";

void answerHtml(httplib::Response& response, int status, const std::string& html) {
  response.status = status;
  response.set_content(html, "text/html; charset=utf-8");
}

}  // namespace

void installProductSite(httplib::Server& server, SiteScript scripted) {
  // The inner handler outlives this function, so it holds its own copies of `scripted` and
  // `handler`. Only the outer lambda, used during installation, refers to the server.
  auto serve = [&server, scripted](const std::string& path, httplib::Server::Handler handler) {
    server.Get(path, [scripted, handler](const httplib::Request& request, httplib::Response& response) {
      // An empty `scripted` tests false and is skipped. One that returns true must have filled in
      // the response, as nothing more is done to it.
      if (scripted && scripted(request, response)) return;
      handler(request, response);
    });
  };
  // The page is built anew for each request, after `scripted` has declined it.
  auto page = [&serve](const std::string& path, std::string (*build)()) {
    serve(path, [build](const httplib::Request&, httplib::Response& response) { answerHtml(response, 200, build()); });
  };
  // A route matches the whole path, so both spellings are needed: without the second, "/site/"
  // would fall to the last route and give 404.
  page("/site", homePage);
  page("/site/", homePage);
  page("/site/privacy-policy", privacyPage);
  page("/site/terms-and-conditions", termsPage);
  // The group takes a single digit from 0 to 5, so the conversion cannot fail.
  // "/site/hygiene-rating/6" does not match and ends as not found.
  serve(R"(/site/hygiene-rating/([0-5]))", [](const httplib::Request& request, httplib::Response& response) {
    answerHtml(response, 200, hygienePage(std::stoi(request.matches[1].str())));
  });
  serve("/site/logo.svg", [](const httplib::Request&, httplib::Response& response) {
    response.status = 200;
    response.set_content(kSiteLogo, "image/svg+xml");
  });
  // Must stay last: added earlier, it would answer for the routes that follow it.
  serve(R"(/site/.*)", [](const httplib::Request&, httplib::Response& response) {
    answerHtml(response, 404, sitePage("Not found", "<h1>Not found</h1><p>There is no such page.</p>"));
  });
}

}  // namespace standin
