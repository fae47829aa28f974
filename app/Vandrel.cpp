#include "app/Vandrel.h"
#include "app/HeaderBar.h"
#include "app/Keys.h"
#include "app/ListSurface.h"
#include "app/MainWindow.h"
#include "app/PictureBox.h"
#include "app/SetupDialog.h"
#include "core/ColourCodes.h"
#include "platform/qt/Fonts.h"
#include "platform/qt/ImageCanvas.h"
#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QScrollBar>
#include <cstdio>

namespace vandrel {

namespace {

constexpr int kSurfaceWidth = 490, kSurfaceHeight = 178;

// Widths of the list font, per CP1251 byte, as the surface's real canvas draws them.
RecordedPicture::Widths listFontWidths() {
    QImage scratch(1, 1, QImage::Format_RGB32);
    ImageCanvas canvas(scratch, listFont());
    return RecordedPicture::measure(canvas);
}

} // namespace

Vandrel::Vandrel(MainWindow& window, VandrelOptions options)
    : w_(window), options_(std::move(options)), sockets_(notifiers_, options_), status_(window),
      scrollBar_(*window.sbScroll), box_(&window),
      notification_(*window.CheckBox1, *window.trayIcon), heldBox_(box_, sockets_.delivery),
      notice_(&window),
      logs_({logsGate_, state_.settings.LogsDir, paths_, wallClock_, heldBox_, notice_}),
      picture_(kSurfaceWidth, kSurfaceHeight, listFontWidths()), toolbarView_(window),
      toolbar_(state_, toolbarView_),
      session_({state_, clock_, *this, toolbar_, status_, logs_, *this, *this, box_}, sockets_,
               options_),
      table_({state_, picture_, scrollBar_, logs_, notification_, status_, session_.debug()}),
      launch_(
          {state_, clock_, sockets_.net, launcher_, finder_, clipboard_, box_, status_, paths_}),
      modals_([this](std::function<void()> call) { QTimer::singleShot(0, &w_, std::move(call)); }) {
    w_.imServs->setSource(&picture_, listFont());
    timer1_.setInterval(Connection::kTimer1Ms);
    timer2_.setInterval(Connection::kTimer2Ms);
    QObject::connect(&timer1_, &QTimer::timeout, [this] { connection().Timer1Timer(); });
    QObject::connect(&timer2_, &QTimer::timeout, [this] { connection().Timer2Timer(); });
}

Vandrel::~Vandrel() {
    // The surface must not paint from a picture that is gone.
    w_.imServs->setSource(nullptr, listFont());
}

void Vandrel::FormCreate() {
    State& s = state_;
    s.Hidden = false;
    s.list.SelIndex = -1;
    s.ScrollTop = 0;
    session_.startUp(options_.localPorts);
    processPendingEvents();

    w_.drawBevel();
    toolbar_.drawNormal();
    w_.createIpMemo();
    w_.createArrows();
    s.SortState[0] = 1;
    placeArrows();
    ServsClear();
    picture_.setFontColour(kBlack);

    LoadSettings(s, session_.debug(), options_.settingsFile);
    s.SectionWidths = w_.hcTopServs->setWidths(s.SectionWidths);
    placeArrows(); // the arrow follows the stored widths at once

    timer1_.start();
    session_.connect();
    w_.CheckBox1->setChecked(s.settings.MessageOn == 1);
}

void Vandrel::setTimer2(bool enabled) {
    // Enabling a running timer keeps its phase.
    if (!enabled)
        timer2_.stop();
    else if (!timer2_.isActive())
        timer2_.start();
}

bool Vandrel::FormCloseQuery() {
    if (closed_) return true;
    timer2_.stop();
    session_.debug().DebugLog("Close2");
    state_.SectionWidths = w_.hcTopServs->widths();
    const SaveResult saved = SaveSettings(state_, options_.settingsFile);
    w_.destroyIpMemo();
    launch_.deleteSpectatorScript();
    session_.shutDown();
    closed_ = true;
    // Last, so that nothing of the network runs under the box; the window closes all the same.
    if (!saved) reportSaveFailure(saved.reason);
    return true;
}

void Vandrel::reportSaveFailure(const std::string& reason) {
    const QString file = options_.settingsFile
                             ? QString::fromStdString(options_.settingsFile->string())
                             : QStringLiteral("(no settings file)");
    const QString text = QStringLiteral("The settings of this session were not saved to %1: %2.")
                             .arg(file, QString::fromLocal8Bit(reason.c_str()));
    std::fprintf(stderr, "vandrel: %s\n", text.toLocal8Bit().constData());
    QMessageBox::warning(&w_, QApplication::applicationName(), text);
}

void Vandrel::processPendingEvents() {
    modals_.pump([] { QCoreApplication::processEvents(); });
}

bool Vandrel::logsTicked() const {
    return setup_ && setup_->logsTicked();
}

void Vandrel::showModal(QDialog& dialog) {
    modals_.open(&dialog, [&dialog] { dialog.exec(); });
}

void Vandrel::DrawServs() {
    table_.DrawServs();
    surfaceChanged();
}

void Vandrel::ServsClear() {
    table_.ServsClear();
    surfaceChanged();
}

void Vandrel::drawNotice(const std::string& text) {
    table_.drawNotice(text);
    surfaceChanged();
}

void Vandrel::hcTopServsSectionClick(int section) {
    sortSectionClick(state_.SortState, section, state_.list.Servs);
    placeArrows();
    if (state_.Connected) DrawServs();
}

void Vandrel::hcTopServsSectionResize(int) {
    state_.SectionWidths = w_.hcTopServs->widths();
    placeArrows();
    if (state_.Connected) DrawServs();
}

void Vandrel::imServsMouseDown(int y) {
    table_.imServsMouseDown(y);
    surfaceChanged();
}

void Vandrel::sbScrollChange() {
    table_.sbScrollChange();
    surfaceChanged();
}

void Vandrel::iRefreshClick() {
    connection().iRefreshClick();
}

void Vandrel::CheckBox1Click(bool checked) {
    state_.settings.MessageOn = checked ? 1 : 0;
}

void Vandrel::FormKeyDown(uint16_t virtualKey, bool ctrl) {
    vandrel::FormKeyDown(virtualKey, ctrl, state_, launch_, connection());
}

void Vandrel::placeArrows() {
    w_.placeArrows(UpdateArrows(state_.SortState, state_.SectionWidths));
}

void Vandrel::surfaceChanged() {
    w_.imServs->pictureChanged();
}

} // namespace vandrel
