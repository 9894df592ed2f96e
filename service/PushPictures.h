#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "service/Answer.h"
#include "service/PushChannel.h"

namespace httplib {
class Server;
}

namespace standin {

// The push marked for the device's service extension (aps "mutable-content") with the picture it should
// attach ("fcm_options" "image").
Json withPushPicture(Json payload, const std::string& imageUrl);

// In test mode, pictures a push can name and a way to send such a push:
//   GET  /test-mode/pictures/png          a PNG (a picture of the media folder)
//   GET  /test-mode/pictures/missing      404
//   GET  /test-mode/pictures/slow         a PNG, 45 seconds later (or after ?seconds=, up to 99)
//   GET  /test-mode/pictures/oversize     more than 10 MB
//   GET  /test-mode/pictures/not-image    a text that calls itself a PNG
//   POST /test-mode/push/picture {"token"?, "picture": one of the above}  a promotion push naming it
// `baseUrl` gives the service's own address once it is known.
void installPushPictureServices(httplib::Server& server, PushChannel& pushes, std::function<std::string()> baseUrl,
                                std::filesystem::path mediaDir, bool testMode);

}  // namespace standin
