#pragma once
// What the server table's redraw uses besides the surface, and who follows it.
#include "core/ServerList.h"
#include <cstddef>
#include <string>

namespace vandrel {

class ScrollBarPort {
  public:
    virtual ~ScrollBarPort() = default;
    virtual void setEnabled(bool enabled) = 0;
    // Range 0..max. Setting range or position may call scrollChange at once.
    virtual void setMax(int max) = 0;
    virtual void setPosition(int position) = 0;
    virtual int position() const = 0;
};

// Told after each redraw of the table, in the order they were added: the web status script,
// the new-server notice, the caption and the list as screen readers get it.
class RedrawObserver {
  public:
    virtual ~RedrawObserver() = default;
    virtual void redrawn(const ServerList& list) = 0;
};

// The surface shows the picture the table drew: its widget repaints at the next frame.
class SurfacePort {
  public:
    virtual ~SurfacePort() = default;
    virtual void pictureChanged() = 0;
};

// The web status script, written in three moments of a redraw (no-op while logs are off).
class WebScriptPort {
  public:
    virtual ~WebScriptPort() = default;
    virtual void begin(int rows, int players) = 0;
    // The first `rows` rows are as the last redraw gave them: the rows that follow come next.
    virtual void keep(size_t rows) { (void)rows; }
    virtual void row(const std::string& webName, const std::string& map) = 0;
    virtual void end() = 0;
    virtual void noServers() = 0;
    // False while the calls above write nothing ("Save logs" unticked): the redraw then skips
    // forming a web name for every row.
    virtual bool writing() { return true; }
};

// New-server notification: the "Show message" box, the sound and the tray balloon.
class NotificationPort {
  public:
    virtual ~NotificationPort() = default;
    virtual bool showMessageTicked() = 0;
    // Starts the notification sound and returns at once.
    virtual void playSound() = 0;
    // An information balloon, taken down after the given time. Texts in CP1251.
    virtual void balloon(const std::string& title, const std::string& text, int seconds) = 0;
};

} // namespace vandrel
