#pragma once

#include <httplib.h>

namespace standin {

// The HTTP layer: reads one request the front door has taken in whole (and written out again as it read
// it), routes it and writes the answer on the same stream.
class HttpLayer : public httplib::Server {
public:
  // False when the connection must close; `connectionClosed` is set when the request asked to close it.
  bool answer(httplib::Stream& stream, bool closeConnection, bool& connectionClosed) {
    return process_request(stream, closeConnection, connectionClosed, {});
  }
};

}  // namespace standin
