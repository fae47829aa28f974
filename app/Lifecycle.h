#pragma once
// Start-up, which runs again at every reconnect, and shut-down of the main window.
#include "app/ColumnHeader.h"
#include "app/Launch.h"
#include "app/LogOutputs.h"
#include "app/MainWindow.h"
#include "app/ModalOpener.h"
#include "app/RecordedPicture.h"
#include "app/ServerTable.h"
#include "app/Toolbar.h"
#include "app/Tray.h"
#include "app/VandrelOptions.h"
#include "app/WindowPorts.h"
#include "core/State.h"
#include "net/Session.h"
#include "platform/ports/MessageBox.h"
#include <QCoreApplication>
#include <QTimer>

class QDialog;

namespace vandrel {

class Lifecycle : public LifePort, public ReadYield {
    Q_DECLARE_TR_FUNCTIONS(vandrel::Lifecycle)

  public:
    struct Deps {
        const VandrelOptions& options;
        State& state;
        MainWindow& window;
        Session& session;
        Toolbar& toolbar;
        ServerTable& table;
        ColumnHeader& header;
        RecordedPicture& picture;
        Launch& launch;
        LogOutputs& logs;
        TrayToggle& tray;
        QTimer& tick;
        QTimer& reconnect;
    };
    explicit Lifecycle(Deps deps);

    void formCreate() override;
    // The 100 ms tick: the connection's duties, then the address box after a notice.
    void tick();
    void setReconnectTimer(bool enabled) override;
    // Shut-down, once; the window closes afterwards. A failed save of the settings waits for
    // its box to be answered.
    void formCloseQuery();
    // Whether the close saved the settings; false before it.
    bool closeSaved() const { return closeSaved_; }
    // The settings as they are now go to the settings file (after Setup's OK).
    void saveSettings();
    // Lets waiting events run; a dialog asked for meanwhile opens afterwards.
    void processPendingEvents();
    void yieldAfterRead() override { processPendingEvents(); }
    void showModal(QDialog& dialog);
    // The same for a message box.
    void showBox(MessageBoxPort& box, const std::string& text);

  private:
    void reportSaveFailure(const std::string& reason);

    Deps d_;
    ModalOpener modals_;
    bool started_ = false; // the settings file has been read
    bool closed_ = false;
    bool closeSaved_ = false;
};

// A message box that opens as the dialogs do: not in the middle of a handler that lets waiting
// events run (start-up's, before the window is shown), but right after it.
class LaterBox : public MessageBoxPort {
  public:
    LaterBox(Lifecycle& life, MessageBoxPort& box) : life_(life), box_(box) {}
    void showMessage(const std::string& text) override { life_.showBox(box_, text); }

  private:
    Lifecycle& life_;
    MessageBoxPort& box_;
};

} // namespace vandrel
