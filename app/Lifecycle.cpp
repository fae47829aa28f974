#include "app/Lifecycle.h"
#include "app/ColouredText.h"
#include "settings/SettingsStore.h"
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <cstdio>
#include <utility>

namespace vandrel {

Lifecycle::Lifecycle(Deps deps)
    : d_(deps), modals_([w = &deps.window](std::function<void()> call) {
          QTimer::singleShot(0, w, std::move(call));
      }) {}

void Lifecycle::formCreate() {
    State& s = d_.state;
    d_.tray.reset();
    d_.table.reset();
    d_.launch.reset();
    d_.session.startUp(d_.options.localPorts);
    processPendingEvents();

    d_.window.drawBevel();
    d_.toolbar.drawNormal();
    d_.window.createIpMemo();
    d_.window.createArrows();
    d_.header.reset();
    d_.table.clearServs();
    d_.picture.setFontColour(kBlack);

    // A reconnect reruns start-up: what the user chose since the first start stays as it is.
    if (!std::exchange(started_, true))
        loadSettingsFile(s, d_.session.debug(), d_.options.settingsFile);
    s.sectionWidths = d_.window.setColumnWidths(s.sectionWidths);
    d_.header.placeArrows(); // the arrow follows the stored widths at once

    d_.tick.start();
    d_.session.connect();
    d_.window.setShowMessage(s.settings.messageOn);
}

void Lifecycle::tick() {
    d_.session.connection().tick();
    d_.launch.tick();
}

void Lifecycle::setReconnectTimer(bool enabled) {
    // Enabling a running timer keeps its phase.
    if (!enabled)
        d_.reconnect.stop();
    else if (!d_.reconnect.isActive())
        d_.reconnect.start();
}

void Lifecycle::formCloseQuery() {
    if (closed_) return;
    d_.reconnect.stop();
    d_.session.debug().debugLog("Close2");
    d_.state.sectionWidths = d_.window.columnWidths();
    const SaveResult saved = saveSettingsFile(d_.state, d_.options.settingsFile);
    d_.window.destroyIpMemo();
    d_.launch.deleteSpectatorScript();
    d_.logs.flush();
    d_.session.shutDown();
    closed_ = true;
    closeSaved_ = saved.ok;
    // Last, so that nothing of the network runs under the box; the window closes all the same.
    if (!saved) reportSaveFailure(saved.reason);
}

void Lifecycle::saveSettings() {
    d_.state.sectionWidths = d_.window.columnWidths();
    if (const SaveResult saved = saveSettingsFile(d_.state, d_.options.settingsFile); !saved)
        reportSaveFailure(saved.reason);
}

void Lifecycle::reportSaveFailure(const std::string& reason) {
    const auto& file = d_.options.settingsFile;
    // In English on stderr, as the program's other errors there; in the user's language in the
    // box.
    const char* const what = QT_TR_NOOP("The settings of this session were not saved to %1: %2.");
    const char* const nowhere = QT_TR_NOOP("(no settings file)");
    const QString why = QString::fromLocal8Bit(reason.c_str());
    const auto text = [&](const QString& format, const QString& none) {
        return format.arg(file ? QString::fromStdString(file->string()) : none, why);
    };
    const QString english = text(QString::fromUtf8(what), QString::fromUtf8(nowhere));
    std::fprintf(stderr, "vandrel: %s\n", english.toLocal8Bit().constData());
    // Seen whatever window is active, and answered before the program goes on (at the close,
    // before the window goes): in front of all of the program's windows, or on its own when
    // the window is hidden or minimised; answered then, it does not end the program.
    const bool shown = d_.window.isVisible() && !d_.window.isMinimized();
    QMessageBox box(QMessageBox::Warning, QApplication::applicationName(),
                    text(tr(what), tr(nowhere)), QMessageBox::Ok, shown ? &d_.window : nullptr);
    box.setWindowModality(Qt::ApplicationModal);
    box.setAttribute(Qt::WA_QuitOnClose, false);
    box.show();
    box.raise();
    box.activateWindow();
    box.exec();
}

void Lifecycle::processPendingEvents() {
    modals_.pump([] { QCoreApplication::processEvents(); });
}

void Lifecycle::showBox(MessageBoxPort& box, const std::string& text) {
    modals_.open(&box, [&box, text] { box.showMessage(text); });
}

void Lifecycle::showModal(QDialog& dialog) {
    modals_.open(&dialog, [&dialog] { dialog.exec(); });
}

} // namespace vandrel
