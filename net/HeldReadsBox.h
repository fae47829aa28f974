#pragma once
#include "platform/ports/MessageBox.h"
#include "platform/ports/SocketEvents.h"

namespace vandrel {

// A modal box under which no socket event is handled: the ping and debug sockets' reads are
// held back while it is open. It is shown from inside the handling of a master message, so
// the master's own events already wait in the connection control's queue until that handling
// and the rest of the received text are done.
class HeldReadsBox : public MessageBoxPort {
  public:
    HeldReadsBox(MessageBoxPort& inner, ReadPause& reads) : inner_(inner), reads_(reads) {}

    void showMessage(const std::string& text) override {
        reads_.pauseReads(WM_UDPSOCK, true);
        reads_.pauseReads(WM_DEBUGSOCK, true);
        inner_.showMessage(text);
        reads_.pauseReads(WM_DEBUGSOCK, false);
        reads_.pauseReads(WM_UDPSOCK, false);
    }

  private:
    MessageBoxPort& inner_;
    ReadPause& reads_;
};

} // namespace vandrel
