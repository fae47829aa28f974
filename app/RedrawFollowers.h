#pragma once
// What follows each redraw of the server table: the web status script, the new-server notice
// and the caption.
#include "app/TablePorts.h"
#include "app/WindowPorts.h"
#include "net/LinkState.h"
#include <QCoreApplication>

namespace vandrel {

// The web status script gets the rows as drawn. A listing's redraws mostly add a row at the
// end: only the rows new since the last redraw are given, so a listing costs the script as
// much as its rows, not their square.
class WebScriptFeed : public RedrawObserver {
  public:
    explicit WebScriptFeed(WebScriptPort& web) : web_(web) {}
    void redrawn(const ServerList& list) override;

  private:
    WebScriptPort& web_;
    uint64_t epoch_ = 0; // of the shown rows last given
    size_t given_ = 0;   // of those rows
};

// A server in a list that was empty: the sound and the balloon, once the "Show message" box
// is ticked.
class NewServerNotice : public RedrawObserver {
    Q_DECLARE_TR_FUNCTIONS(vandrel::NewServerNotice)

  public:
    static constexpr int kBalloonSeconds = 10;
    explicit NewServerNotice(NotificationPort& notification) : notification_(notification) {}
    void redrawn(const ServerList& list) override;

  private:
    NotificationPort& notification_;
    bool armed_ = false; // an empty list was drawn since the last notice
};

// "NFK Vandrel - 3 servers / 7 players." while connected.
class Caption : public RedrawObserver {
    Q_DECLARE_TR_FUNCTIONS(vandrel::Caption)

  public:
    Caption(StatusPort& status, const LinkState& link) : status_(status), link_(link) {}
    void redrawn(const ServerList& list) override;

  private:
    StatusPort& status_;
    const LinkState& link_;
};

} // namespace vandrel
