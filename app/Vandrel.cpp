#include "app/Vandrel.h"
#include "app/HeaderBar.h"
#include "app/Keys.h"
#include "app/ListSurface.h"
#include "app/MainWindow.h"
#include "app/PictureBox.h"
#include "core/ColourCodes.h"
#include "platform/qt/Fonts.h"
#include "platform/qt/ImageCanvas.h"
#include <QCheckBox>
#include <QCoreApplication>
#include <QScrollBar>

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
    : w_(window), options_(std::move(options)), delivery_(notifiers_),
      net_(delivery_, {options_.masterHost, "127.0.0.1", options_.monitorPort}), status_(window),
      scrollBar_(*window.sbScroll), box_(&window),
      picture_(kSurfaceWidth, kSurfaceHeight, listFontWidths()),
      debug_({state_, net_, box_}, "127.0.0.1", options_.monitorPort),
      table_({state_, picture_, scrollBar_, outputs_, outputs_, status_, debug_,
              [this] { RefreshButtonRedraw(); }}),
      protocol_({state_, clock_, net_, *this, status_, outputs_, debug_, connection_},
                options_.probePort),
      ping_({state_, clock_, net_, *this}, options_.probePort),
      connection_({state_, clock_, net_, protocol_, ping_, debug_, *this, status_, outputs_, *this,
                   *this, delivery_},
                  options_.masterPort),
      launch_({state_, clock_, net_, launcher_, finder_, clipboard_, box_, status_, paths_}),
      toolbarView_(window), toolbar_(state_, toolbarView_) {
    notifiers_.setSink(&connection_);
    net_.onConnectedAtOnce = [this] { setTimer2(false); };
    w_.imServs->setSource(&picture_, listFont());
    timer1_.setInterval(kTimer1Ms);
    timer2_.setInterval(kTimer2Ms);
    QObject::connect(&timer1_, &QTimer::timeout, [this] { connection_.Timer1Timer(); });
    QObject::connect(&timer2_, &QTimer::timeout, [this] { connection_.Timer2Timer(); });
}

Vandrel::~Vandrel() {
    // The surface must not paint from a picture that is gone.
    w_.imServs->setSource(nullptr, listFont());
}

void Vandrel::FormCreate() {
    State& s = state_;
    s.Hidden = false;
    s.Reconnecting = false;
    s.DebugOn = false;
    s.RefreshHalf1 = false;
    s.RefreshHalf2 = false;
    s.Connected = false;
    s.Pending.clear();
    s.list.SelIndex = -1;
    // The period in force before the settings are read below (0 at the first start).
    s.NextAutoRefresh = clock_.now() + uint32_t(s.settings.RefreshRate) * 1000u;
    s.IpShowAt = 0;
    s.LocalIp.clear();
    s.ScrollTop = 0;

    net_.NetInit(options_.basePort);
    if (started_) net_.DebugDone(); // the debug socket of the previous run
    net_.DebugInit();
    debug_.sendHello();
    processPendingEvents();

    w_.drawBevel();
    toolbar_.drawNormal();
    w_.createIpMemo();
    w_.createArrows();
    s.SortState[0] = 1;
    placeArrows();
    ServsClear();
    picture_.setFontColour(kBlack);

    LoadSettings(s, debug_, options_.settingsFile);
    s.SectionWidths = w_.hcTopServs->setWidths(s.SectionWidths);
    placeArrows(); // the arrow follows the stored widths at once

    timer1_.start();
    connection_.ConnectToPlanet();
    w_.CheckBox1->setChecked(s.settings.MessageOn == 1);
    started_ = true;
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
    debug_.DebugLog("Close2");
    state_.SectionWidths = w_.hcTopServs->widths();
    SaveSettings(state_, options_.settingsFile);
    w_.destroyIpMemo();
    launch_.deleteSpectatorScript();
    net_.DebugDone();
    net_.NetDone();
    closed_ = true;
    return true;
}

void Vandrel::processPendingEvents() {
    QCoreApplication::processEvents();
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

void Vandrel::RefreshButtonRedraw() {
    toolbar_.RefreshButtonRedraw();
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
    connection_.iRefreshClick();
}

void Vandrel::CheckBox1Click(bool checked) {
    state_.settings.MessageOn = checked ? 1 : 0;
}

void Vandrel::FormKeyDown(uint16_t virtualKey, bool ctrl) {
    vandrel::FormKeyDown(virtualKey, ctrl, state_, launch_, connection_);
}

void Vandrel::placeArrows() {
    w_.placeArrows(UpdateArrows(state_.SortState, state_.SectionWidths));
}

void Vandrel::surfaceChanged() {
    w_.imServs->pictureChanged();
}

} // namespace vandrel
