#pragma once
// The server list for screen readers: the list surface listView, which shows only a picture,
// served to Qt's accessibility as a table of the rows the server table draws, and the events
// that tell a reader what each redraw changed.
#include "app/TablePorts.h"
#include <cstdint>
#include <string>

class QAccessibleInterface;
class QHeaderView;
class QObject;
class QString;
class QWidget;

namespace vandrel {

class ServerTable;
class ListTableAccessible;

class ListAccessibility : public RedrawObserver {
  public:
    struct Deps {
        const ServerList& list;
        const ServerTable& table; // the first row in view
        QWidget& surface;
        const QHeaderView& header; // the column titles and where the columns stand
    };
    // Qt asks for the surface's interface from now on; one program may hold several lists.
    explicit ListAccessibility(Deps deps);
    ~ListAccessibility() override;
    ListAccessibility(const ListAccessibility&) = delete;
    ListAccessibility& operator=(const ListAccessibility&) = delete;

    // The rows, the cell texts and the selected row as this redraw left them, told to a
    // reader as what changed since the last one.
    void redrawn(const ServerList& list) override;

  private:
    friend class ListTableAccessible;
    static QAccessibleInterface* factory(const QString& key, QObject* object);

    // What the last redraw left, as the table shows it.
    struct Seen {
        uint64_t epoch = 0;
        int rows = 0;
        int selected = -1;
        std::string address; // of the selected row
    };

    Deps deps_;
    ListTableAccessible* interface_ = nullptr; // while Qt holds it
    Seen seen_;
};

} // namespace vandrel
