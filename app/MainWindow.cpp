#include "app/MainWindow.h"
#include "app/FavouritesKeeper.h"
#include "app/HeaderBar.h"
#include "app/Keys.h"
#include "app/Launch.h"
#include "app/ListSurface.h"
#include "app/PictureBox.h"
#include "app/RatioFollower.h"
#include "app/ScreenText.h"
#include "app/ServerTable.h"
#include "app/StatusBar.h"
#include "app/ToolbarPictures.h"
#include "app/Tray.h"
#include "app/TypeToFind.h"
#include "app/WindowPlacement.h"
#include "core/Cp1251.h"
#include "platform/qt/Fonts.h"
#include "platform/qt/ProgramIcon.h"
#include "platform/qt/RatioImage.h"
#include "platform/qt/StoredColour.h"
#include "platform/qt/TrayIcon.h"
#include "platform/qt/VirtualKeys.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace vandrel {

namespace {

constexpr int kArrowTop = 7;
constexpr int kIpMemoLeft = 60, kIpMemoTop = 6, kIpMemoHeight = 15;
constexpr int kWindowWidth = 506;
// What lies below the toolbar and the header, as laid out; a taller window lengthens the list
// and its scroll bar and moves the status bar down.
constexpr QRect kListRect(-1, 81, kSurfaceWidth, kSurfaceHeight);
constexpr QRect kScrollRect(490, 80, 16, 179);
constexpr QRect kStatusRect(0, 259, kWindowWidth, 23);
constexpr QRect kShowMessageRect(404, 265, 97, 17);

template <class T> T* named(T* control, const char* name) {
    control->setObjectName(name);
    return control;
}

// The text of a key that type to find takes: printable, within the code page, typed without
// Ctrl, Alt or the logo key.
std::optional<std::string> typedText(const QKeyEvent& event) {
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return std::nullopt;
    const QString text = event.text();
    if (text.isEmpty()) return std::nullopt;
    for (QChar c : text)
        if (!c.isPrint()) return std::nullopt;
    std::string bytes = portText(text);
    // A character outside the code page is in no name.
    if (std::count(bytes.begin(), bytes.end(), '?') != text.count(u'?')) return std::nullopt;
    return bytes;
}

} // namespace

MainWindow::MainWindow()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint) {
    setObjectName("fmVandrel");
    setWindowTitle("NFK Vandrel");
    setWindowIcon(programIcon());
    followPixelRatio(*this, [this](qreal ratio) {
        setFont(fontAtRatio(windowFont(), ratio));
        if (ipMemo) ipMemo->setFont(fontAtRatio(tahomaFont(), ratio));
    });
    // As wide as laid out; as tall as the user likes, not less than laid out.
    setMinimumSize(kWindowWidth, kMinWindowHeight);
    setMaximumWidth(kWindowWidth);
    resize(kWindowWidth, kLayoutPlace.height);
    move(kLayoutPlace.left, kLayoutPlace.top);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);

    toolbarPanel = named(new QWidget(this), "pMenu");
    toolbarPanel->setGeometry(0, 0, kWindowWidth, 63);
    QPalette toolbar = toolbarPanel->palette();
    toolbar.setColor(QPalette::Window, toQColor(kToolbarColour));
    toolbarPanel->setPalette(toolbar);
    toolbarPanel->setBackgroundRole(QPalette::Window); // not the window's button face
    toolbarPanel->setAutoFillBackground(true);
    toolbarPanel->setMouseTracking(true);
    toolbarPanel->installEventFilter(this);

    fightButton = named(makeButton(toolbarButton(kFight)), "iFight");
    refreshButton = named(makeButton(toolbarButton(kRefresh)), "iRefresh");
    copyButton = named(makeButton(toolbarButton(kCopy)), "iCopy");
    bevel = named(new PictureBox(toolbarPanel, QRect(282, 10, 15, 45)), "imBevel");
    setupButton = named(makeButton(toolbarButton(kSetup)), "iSetup");
    aboutButton = named(makeButton(toolbarButton(kAbout)), "iAbout");

    headerView = named(new HeaderBar(this), "hcTopServs");
    headerView->setGeometry(0, 63, kWindowWidth, 17);

    listView = named(new ListSurface(this, kListRect), "imServs");
    // A click on the list takes the keys from the address box, so that typed names find servers
    // again; the list itself takes no focus, as it never did.
    connect(listView, &ListSurface::pressed, this, [this] {
        if (ipMemo && ipMemo->hasFocus()) ipMemo->clearFocus();
    });

    listScroll = named(new QScrollBar(Qt::Vertical, this), "sbScroll");
    listScroll->setGeometry(kScrollRect);
    listScroll->setRange(0, 3);
    listScroll->setPageStep(0);
    listScroll->setEnabled(false);
    listScroll->setFocusPolicy(Qt::NoFocus);
    scrollBarView_ = std::make_unique<ScrollBarView>(*listScroll);

    statusBar = named(new StatusBar(this, kStatusRect, {400, 100}), "sbStatus");

    showMessageBox = named(new QCheckBox(tr("Show message"), this), "cbShowMessage");
    showMessageBox->setGeometry(kShowMessageRect);
    // It lies over the status bar's second panel and hides what is beneath.
    showMessageBox->setAutoFillBackground(true);
    showMessageBox->raise();
    showMessageBox->installEventFilter(this);
    headerView->installEventFilter(this);

    listMenu = named(new QMenu(this), "PopupMenu1");
    connectAction = named(listMenu->addAction(tr("Connect")), "pbConnect");
    spectateAction = named(listMenu->addAction(tr("Connect as spect")), "pbConnectSpect");
    copyAction = named(listMenu->addAction(tr("Copy")), "pbCopy");
    listMenu->addSeparator();
    favouriteAction = named(listMenu->addAction(tr("Favourite")), "favouriteAction");
    favouriteAction->setCheckable(true);
    connect(listMenu, &QMenu::aboutToShow, this, &MainWindow::popUpListMenu);
    // The menu opens on the right press, after that press has selected the row.
    listView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(listView, &QWidget::customContextMenuRequested, this,
            [this](QPoint p) { listMenu->popup(listView->mapToGlobal(p)); });

    trayIcon = new TrayIcon(*this);
    notification_ = std::make_unique<Notification>(*showMessageBox, *trayIcon);
}

// A listing changes the list, the scroll bar and the caption hundreds of times a second; each
// paint is a round trip to the display. The widgets keep every change at once, the screen
// gets the last state of each frame: Qt asks the window for its paints with update requests.
bool MainWindow::event(QEvent* e) {
    if (e->type() == QEvent::UpdateRequest && !paintPace_.pass()) return true;
    return QWidget::event(e);
}

MainWindow::~MainWindow() = default;

void MainWindow::attach(Handlers handlers) {
    handlers_ = std::make_unique<Handlers>(std::move(handlers));
    attached_ = std::make_unique<QObject>();
    QObject* ctx = attached_.get(); // its end ends every connection made here
    Handlers& h = *handlers_;
    // Any button on Fight; Shift makes a spectator.
    connect(fightButton, &PictureBox::pressed, ctx, [&h](Qt::MouseButton, Qt::KeyboardModifiers m) {
        h.launch.connectToServer(m.testFlag(Qt::ShiftModifier));
    });
    connect(refreshButton, &PictureBox::clicked, ctx, [&h] { h.toolbar.refreshClick(); });
    connect(copyButton, &PictureBox::clicked, ctx, [&h] { h.launch.copyServToClipboard(); });
    connect(setupButton, &PictureBox::clicked, ctx, [&h] { h.showSetup(); });
    connect(aboutButton, &PictureBox::clicked, ctx, [&h] { h.showAbout(); });
    for (PictureBox* button : {fightButton, refreshButton, copyButton, setupButton, aboutButton})
        connect(button, &PictureBox::moved, ctx,
                [this, button](QPoint p) { updateButtons(button, p); });
    connect(headerView, &HeaderBar::sectionClick, ctx,
            [&h](int section) { h.header.headerSectionClick(section); });
    connect(headerView, &HeaderBar::sectionResize, ctx,
            [this, &h](int) { h.header.headerSectionResize(headerView->widths()); });
    connect(listView, &ListSurface::pressed, ctx,
            [&h](Qt::MouseButton, int y) { h.table.listMouseDown(y); });
    connect(listView, &ListSurface::doubleClicked, ctx, [&h] { h.launch.connectToServer(false); });
    connect(listView, &ListSurface::resized, ctx, [&h](int height) { h.listResized(height); });
    // Three rows a notch, as list views scroll.
    connect(listView, &ListSurface::wheeled, ctx,
            [&h](int notches) { h.table.scrollBy(-3 * notches); });
    listView->cutText = [this](QPoint at) {
        if (!handlers_) return QString();
        const auto text = handlers_->table.cutText(at.x(), at.y());
        return text ? screenText(*text) : QString();
    };
    connect(listScroll, &QScrollBar::valueChanged, ctx, [&h] { h.table.scrollChange(); });
    // Like the original box, a change made by the program reports as a click, too.
    connect(showMessageBox, &QCheckBox::toggled, ctx,
            [&h](bool ticked) { h.settings.messageOn = ticked; });
    connect(connectAction, &QAction::triggered, ctx, [&h] { h.launch.connectToServer(false); });
    connect(spectateAction, &QAction::triggered, ctx, [&h] { h.launch.connectToServer(true); });
    connect(copyAction, &QAction::triggered, ctx, [&h] { h.launch.copyServToClipboard(); });
    connect(favouriteAction, &QAction::triggered, ctx, [&h] { h.favourites.toggleSelected(); });
    connect(trayIcon, &TrayIcon::pressed, ctx, [&h] { h.tray.trayIconMouseDown(); });
}

void MainWindow::detach() {
    attached_.reset();
    handlers_.reset();
}

PictureBox* MainWindow::makeButton(const ToolbarButton& button) {
    return new PictureBox(toolbarPanel, QRect(button.left, button.top, ToolbarButton::kWidth,
                                              ToolbarButton::kHeight));
}

PictureBox* MainWindow::buttonOf(ButtonCode code) const {
    switch (code) {
    case kFight:
        return fightButton;
    case kRefresh:
        return refreshButton;
    case kCopy:
        return copyButton;
    case kSetup:
        return setupButton;
    case kAbout:
        return aboutButton;
    case kNoButton:
        break;
    }
    return nullptr;
}

void MainWindow::showPicture(const RecordedPicture* picture) {
    listView->setSource(picture, listFont());
}

WindowVisibility& MainWindow::trayWindow() {
    return *trayIcon;
}

std::array<int, kSections> MainWindow::setColumnWidths(const std::array<int, kSections>& widths) {
    return headerView->setWidths(widths);
}

std::array<int, kSections> MainWindow::columnWidths() const {
    return headerView->widths();
}

void MainWindow::setShowMessage(bool ticked) {
    showMessageBox->setChecked(ticked);
}

WindowPlace MainWindow::place() const {
    const bool maximised = windowState().testFlag(Qt::WindowMaximized);
    WindowPlace place = maximised ? normalPlace_ : WindowPlace{x(), y(), height(), false};
    place.maximised = maximised;
    return place;
}

void MainWindow::setPlace(const WindowPlace& stored) {
    std::vector<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.push_back(screen->availableGeometry());
    const WindowPlace place = placedOnScreens(stored, width(), screens);
    resize(width(), place.height);
    move(place.left, place.top);
    normalPlace_ = place;
    normalPlace_.maximised = false;
    if (place.maximised) setWindowState(windowState() | Qt::WindowMaximized);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    const int taller = std::max(height() - kMinWindowHeight, 0);
    listView->setGeometry(kListRect.adjusted(0, 0, 0, taller));
    listScroll->setGeometry(kScrollRect.adjusted(0, 0, 0, taller));
    statusBar->move(kStatusRect.topLeft() + QPoint(0, taller));
    showMessageBox->move(kShowMessageRect.topLeft() + QPoint(0, taller));
    keepNormalPlace();
    QWidget::resizeEvent(event);
}

void MainWindow::moveEvent(QMoveEvent* event) {
    keepNormalPlace();
    QWidget::moveEvent(event);
}

// Where a maximised window goes back to.
void MainWindow::keepNormalPlace() {
    if (!isVisible() || windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)) return;
    normalPlace_ = {x(), y(), height(), false};
}

void MainWindow::drawBevel() {
    bevel->setPicture([size = bevel->size()](qreal ratio) {
        QImage img = ratioImage(size, ratio, QImage::Format_RGB32);
        QPainter p(&img);
        p.fillRect(QRect(0, 0, 15, 50), toQColor(kToolbarColour));
        for (int i = 0; i <= 20; ++i)
            p.fillRect(QRect(1, 3 * i, 1, 1), Qt::black); // below the image: no effect
        return img;
    });
}

void MainWindow::createIpMemo() {
    if (!ipMemo) {
        ipMemo = named(new QLineEdit(statusBar), "IpMemo");
        ipMemo->setReadOnly(true);
        ipMemo->setFrame(false);
        ipMemo->setFont(fontAtRatio(tahomaFont(), devicePixelRatioF()));
        QPalette pal = ipMemo->palette();
        pal.setColor(QPalette::Base, statusBar->palette().color(QPalette::Button));
        ipMemo->setPalette(pal);
        // Wide enough for any dotted IPv4 address, within the first panel (at every ratio as
        // wide as at 1).
        const int width = QFontMetrics(tahomaFont()).horizontalAdvance("255.255.255.255") + 8;
        ipMemo->setGeometry(kIpMemoLeft, kIpMemoTop, width, kIpMemoHeight);
        ipMemo->installEventFilter(this);
    }
    ipMemo->clear();
    ipMemo->hide();
}

void MainWindow::createArrows() {
    const auto make = [this](PictureBox*& arrow, int picture, const char* name) {
        if (!arrow) {
            arrow = named(new PictureBox(headerView,
                                         QRect(kArrowHidden, kArrowTop, kArrowWidth, kArrowHeight)),
                          name);
            arrow->setAttribute(Qt::WA_TransparentForMouseEvents); // clicks reach the header
            arrow->show();
        }
        arrow->move(kArrowHidden, kArrowTop);
        arrow->setPicture([picture](qreal ratio) { return ilArrows(ratio)[size_t(picture)]; });
        arrow->raise();
    };
    make(arrowUp, kArrowUpPicture, "ArrowUp");
    make(arrowDown, kArrowDownPicture, "ArrowDown");
}

void MainWindow::placeArrows(const ArrowPlaces& places) {
    if (arrowUp) arrowUp->move(places.up, kArrowTop);
    if (arrowDown) arrowDown->move(places.down, kArrowTop);
}

void MainWindow::destroyIpMemo() {
    delete ipMemo;
    ipMemo = nullptr;
}

// Each new caption is a round trip of its own to the display; a listing changes it with
// every record. The first of a frame shows at once, the last of it at the frame's end.
void MainWindow::setCaption(const std::string& text) {
    caption_ = screenText(text);
    if (captionPace_.pass()) setWindowTitle(caption_);
}

void MainWindow::setStatusText(int panel, const std::string& text) {
    statusBar->setText(panel, screenText(text));
}

void MainWindow::setIpMemoText(const std::string& text) {
    if (ipMemo) ipMemo->setText(screenText(text));
}

void MainWindow::setIpMemoVisible(bool visible) {
    if (ipMemo) ipMemo->setVisible(visible);
}

// Hidden by the program (not merely on a hidden window); false once the memo is gone.
bool MainWindow::ipMemoHidden() {
    return ipMemo && ipMemo->isHidden();
}

void MainWindow::drawButton(ButtonCode button, int picture) {
    if (PictureBox* box = buttonOf(button))
        box->setPicture([picture](qreal ratio) { return ilImages(ratio)[size_t(picture)]; });
}

void MainWindow::repaintButtons() {
    for (const auto& b : kToolbarButtons)
        if (PictureBox* box = buttonOf(b.code)) box->update();
}

void MainWindow::pictureChanged() {
    listView->pictureChanged();
}

void MainWindow::updateButtons(QWidget* control, QPoint point) {
    if (handlers_)
        handlers_->toolbar.updateButtons(point.x() + control->x(), point.y() + control->y());
}

bool MainWindow::formKeyDown(QKeyEvent* event, bool typing) {
    if (!handlers_) return false;
    if (handlers_->keys.formKeyDown(virtualKeyCode(*event), ctrlHeld(*event), shiftHeld(*event)))
        return true;
    if (!typing) return false;
    const auto text = typedText(*event);
    return text && handlers_->find.typed(*text);
}

void MainWindow::openListMenu() {
    const int top = handlers_ ? handlers_->table.selectedRowTop() : -1;
    const QPoint at(10, top < 0 ? 10 : top + 10);
    listMenu->popup(listView->mapToGlobal(at));
}

void MainWindow::popUpListMenu() {
    const bool enabled = handlers_ && handlers_->list.selIndex() != -1;
    for (QAction* item : {connectAction, spectateAction, copyAction})
        item->setEnabled(enabled);
    // Only a row that is shown: an index past the rows names none.
    favouriteAction->setEnabled(handlers_ && handlers_->favourites.selectedChoosable());
    favouriteAction->setChecked(handlers_ && handlers_->favourites.selectedIsFavourite());
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (handlers_) handlers_->closing();
    event->accept();
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // A key the address box left unused comes up here as well; the box has had its turn.
    if (ipMemo && ipMemo->hasFocus()) return;
    formKeyDown(event, true);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == toolbarPanel && event->type() == QEvent::MouseMove) {
        if (handlers_) {
            const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
            handlers_->toolbar.updateButtons(p.x(), p.y());
        }
    } else if (event->type() == QEvent::KeyPress &&
               (watched == ipMemo || watched == showMessageBox || watched == headerView)) {
        // The list's keys act wherever the focus is in the window: the controls that can
        // take it have no use for them (the address box is one read-only line). Typed text
        // finds servers but in the address box, whose text it is.
        if (formKeyDown(static_cast<QKeyEvent*>(event), watched != ipMemo)) return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vandrel
