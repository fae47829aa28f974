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
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <utility>

namespace vandrel {

namespace {

constexpr int kArrowTop = 7;
constexpr int kIpMemoLeft = 60, kIpMemoTop = 6, kIpMemoHeight = 15;

template <class T> T* named(T* control, const char* name) {
    control->setObjectName(name);
    return control;
}

} // namespace

MainWindow::MainWindow()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint) {
    setObjectName("fmVandrel");
    setWindowTitle("NFK Vandrel");
    setWindowIcon(programIcon());
    followPixelRatio(*this, [this](qreal ratio) {
        setFont(fontAtRatio(windowFont(), ratio));
        if (IpMemo) IpMemo->setFont(fontAtRatio(tahomaFont(), ratio));
    });
    setFixedSize(506, 282);
    move(131, 212);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);

    pMenu = named(new QWidget(this), "pMenu");
    pMenu->setGeometry(0, 0, 506, 63);
    QPalette toolbar = pMenu->palette();
    toolbar.setColor(QPalette::Window, toQColor(kToolbarColour));
    pMenu->setPalette(toolbar);
    pMenu->setBackgroundRole(QPalette::Window); // not the window's button face
    pMenu->setAutoFillBackground(true);
    pMenu->setMouseTracking(true);
    pMenu->installEventFilter(this);

    iFight = named(makeButton(toolbarButton(kFight)), "iFight");
    iRefresh = named(makeButton(toolbarButton(kRefresh)), "iRefresh");
    iCopy = named(makeButton(toolbarButton(kCopy)), "iCopy");
    imBevel = named(new PictureBox(pMenu, QRect(282, 10, 15, 45)), "imBevel");
    iSetup = named(makeButton(toolbarButton(kSetup)), "iSetup");
    iAbout = named(makeButton(toolbarButton(kAbout)), "iAbout");

    hcTopServs = named(new HeaderBar(this), "hcTopServs");
    hcTopServs->setGeometry(0, 63, 506, 17);

    imServs = named(new ListSurface(this, QRect(-1, 81, 490, 178)), "imServs");

    sbScroll = named(new QScrollBar(Qt::Vertical, this), "sbScroll");
    sbScroll->setGeometry(490, 80, 16, 179);
    sbScroll->setRange(0, 3);
    sbScroll->setPageStep(0);
    sbScroll->setEnabled(false);
    sbScroll->setFocusPolicy(Qt::NoFocus);
    scrollBarView_ = std::make_unique<ScrollBarView>(*sbScroll);

    sbStatus = named(new StatusBar(this, QRect(0, 259, 506, 23), {400, 100}), "sbStatus");

    cbShowMessage = named(new QCheckBox(tr("Show message"), this), "cbShowMessage");
    cbShowMessage->setGeometry(404, 265, 97, 17);
    // It lies over the status bar's second panel and hides what is beneath.
    cbShowMessage->setAutoFillBackground(true);
    cbShowMessage->raise();
    cbShowMessage->installEventFilter(this);
    hcTopServs->installEventFilter(this);

    PopupMenu1 = named(new QMenu(this), "PopupMenu1");
    pbConnect = named(PopupMenu1->addAction(tr("Connect")), "pbConnect");
    pbConnectSpect = named(PopupMenu1->addAction(tr("Connect as spect")), "pbConnectSpect");
    pbCopy = named(PopupMenu1->addAction(tr("Copy")), "pbCopy");
    PopupMenu1->addSeparator();
    pbFavourite = named(PopupMenu1->addAction(tr("Favourite")), "pbFavourite");
    pbFavourite->setCheckable(true);
    connect(PopupMenu1, &QMenu::aboutToShow, this, &MainWindow::PopupMenu1Popup);
    // The menu opens on the right press, after that press has selected the row.
    imServs->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(imServs, &QWidget::customContextMenuRequested, this,
            [this](QPoint p) { PopupMenu1->popup(imServs->mapToGlobal(p)); });

    trayIcon = new TrayIcon(*this);
    notification_ = std::make_unique<Notification>(*cbShowMessage, *trayIcon);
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
    connect(iFight, &PictureBox::pressed, ctx, [&h](Qt::MouseButton, Qt::KeyboardModifiers m) {
        h.launch.connectToServer(m.testFlag(Qt::ShiftModifier));
    });
    connect(iRefresh, &PictureBox::clicked, ctx, [&h] { h.toolbar.iRefreshClick(); });
    connect(iCopy, &PictureBox::clicked, ctx, [&h] { h.launch.CopyServToClb(); });
    connect(iSetup, &PictureBox::clicked, ctx, [&h] { h.showSetup(); });
    connect(iAbout, &PictureBox::clicked, ctx, [&h] { h.showAbout(); });
    for (PictureBox* button : {iFight, iRefresh, iCopy, iSetup, iAbout})
        connect(button, &PictureBox::moved, ctx,
                [this, button](QPoint p) { UpdateButtons(button, p); });
    connect(hcTopServs, &HeaderBar::sectionClick, ctx,
            [&h](int section) { h.header.hcTopServsSectionClick(section); });
    connect(hcTopServs, &HeaderBar::sectionResize, ctx,
            [this, &h](int) { h.header.hcTopServsSectionResize(hcTopServs->widths()); });
    connect(imServs, &ListSurface::pressed, ctx,
            [&h](Qt::MouseButton, int y) { h.table.imServsMouseDown(y); });
    connect(imServs, &ListSurface::doubleClicked, ctx, [&h] { h.launch.connectToServer(false); });
    // Three rows a notch, as list views scroll.
    connect(imServs, &ListSurface::wheeled, ctx,
            [&h](int notches) { h.table.scrollBy(-3 * notches); });
    imServs->cutText = [this](QPoint at) {
        if (!handlers_) return QString();
        const auto text = handlers_->table.cutText(at.x(), at.y());
        return text ? screenText(*text) : QString();
    };
    connect(sbScroll, &QScrollBar::valueChanged, ctx, [&h] { h.table.sbScrollChange(); });
    // Like the original box, a change made by the program reports as a click, too.
    connect(cbShowMessage, &QCheckBox::toggled, ctx,
            [&h](bool ticked) { h.settings.MessageOn = ticked ? 1 : 0; });
    connect(pbConnect, &QAction::triggered, ctx, [&h] { h.launch.connectToServer(false); });
    connect(pbConnectSpect, &QAction::triggered, ctx, [&h] { h.launch.connectToServer(true); });
    connect(pbCopy, &QAction::triggered, ctx, [&h] { h.launch.CopyServToClb(); });
    connect(pbFavourite, &QAction::triggered, ctx, [&h] { h.favourites.toggleSelected(); });
    connect(trayIcon, &TrayIcon::pressed, ctx, [&h] { h.tray.TrayIconMouseDown(); });
}

void MainWindow::detach() {
    attached_.reset();
    handlers_.reset();
}

PictureBox* MainWindow::makeButton(const ToolbarButton& button) {
    return new PictureBox(
        pMenu, QRect(button.left, button.top, ToolbarButton::kWidth, ToolbarButton::kHeight));
}

PictureBox* MainWindow::buttonOf(ButtonCode code) const {
    switch (code) {
    case kFight:
        return iFight;
    case kRefresh:
        return iRefresh;
    case kCopy:
        return iCopy;
    case kSetup:
        return iSetup;
    case kAbout:
        return iAbout;
    case kNoButton:
        break;
    }
    return nullptr;
}

void MainWindow::showPicture(const RecordedPicture* picture) {
    imServs->setSource(picture, listFont());
}

WindowVisibility& MainWindow::trayWindow() {
    return *trayIcon;
}

std::array<int, kSections> MainWindow::setColumnWidths(const std::array<int, kSections>& widths) {
    return hcTopServs->setWidths(widths);
}

std::array<int, kSections> MainWindow::columnWidths() const {
    return hcTopServs->widths();
}

void MainWindow::setShowMessage(bool ticked) {
    cbShowMessage->setChecked(ticked);
}

void MainWindow::drawBevel() {
    imBevel->setPicture([size = imBevel->size()](qreal ratio) {
        QImage img = ratioImage(size, ratio, QImage::Format_RGB32);
        QPainter p(&img);
        p.fillRect(QRect(0, 0, 15, 50), toQColor(kToolbarColour));
        for (int i = 0; i <= 20; ++i)
            p.fillRect(QRect(1, 3 * i, 1, 1), Qt::black); // below the image: no effect
        return img;
    });
}

void MainWindow::createIpMemo() {
    if (!IpMemo) {
        IpMemo = named(new QLineEdit(sbStatus), "IpMemo");
        IpMemo->setReadOnly(true);
        IpMemo->setFrame(false);
        IpMemo->setFont(fontAtRatio(tahomaFont(), devicePixelRatioF()));
        QPalette pal = IpMemo->palette();
        pal.setColor(QPalette::Base, sbStatus->palette().color(QPalette::Button));
        IpMemo->setPalette(pal);
        // Wide enough for any dotted IPv4 address, within the first panel (at every ratio as
        // wide as at 1).
        const int width = QFontMetrics(tahomaFont()).horizontalAdvance("255.255.255.255") + 8;
        IpMemo->setGeometry(kIpMemoLeft, kIpMemoTop, width, kIpMemoHeight);
        IpMemo->installEventFilter(this);
    }
    IpMemo->clear();
    IpMemo->hide();
}

void MainWindow::createArrows() {
    const auto make = [this](PictureBox*& arrow, int picture, const char* name) {
        if (!arrow) {
            arrow = named(new PictureBox(hcTopServs,
                                         QRect(kArrowHidden, kArrowTop, kArrowWidth, kArrowHeight)),
                          name);
            arrow->setAttribute(Qt::WA_TransparentForMouseEvents); // clicks reach the header
            arrow->show();
        }
        arrow->move(kArrowHidden, kArrowTop);
        arrow->setPicture([picture](qreal ratio) { return ilArrows(ratio)[size_t(picture)]; });
        arrow->raise();
    };
    make(ArrowUp, kArrowUpPicture, "ArrowUp");
    make(ArrowDown, kArrowDownPicture, "ArrowDown");
}

void MainWindow::placeArrows(const ArrowPlaces& places) {
    if (ArrowUp) ArrowUp->move(places.up, kArrowTop);
    if (ArrowDown) ArrowDown->move(places.down, kArrowTop);
}

void MainWindow::destroyIpMemo() {
    delete IpMemo;
    IpMemo = nullptr;
}

// Each new caption is a round trip of its own to the display; a listing changes it with
// every record. The first of a frame shows at once, the last of it at the frame's end.
void MainWindow::setCaption(const std::string& text) {
    caption_ = screenText(text);
    if (captionPace_.pass()) setWindowTitle(caption_);
}

void MainWindow::setStatusText(int panel, const std::string& text) {
    sbStatus->setText(panel, screenText(text));
}

void MainWindow::setIpMemoText(const std::string& text) {
    if (IpMemo) IpMemo->setText(screenText(text));
}

void MainWindow::setIpMemoVisible(bool visible) {
    if (IpMemo) IpMemo->setVisible(visible);
}

// Hidden by the program (not merely on a hidden window); false once the memo is gone.
bool MainWindow::ipMemoHidden() {
    return IpMemo && IpMemo->isHidden();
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
    imServs->pictureChanged();
}

void MainWindow::UpdateButtons(QWidget* control, QPoint point) {
    if (handlers_)
        handlers_->toolbar.UpdateButtons(point.x() + control->x(), point.y() + control->y());
}

bool MainWindow::FormKeyDown(QKeyEvent* event) {
    return handlers_ &&
           handlers_->keys.FormKeyDown(virtualKeyCode(*event), ctrlHeld(*event), shiftHeld(*event));
}

void MainWindow::openListMenu() {
    const int top = handlers_ ? handlers_->table.selectedRowTop() : -1;
    const QPoint at(10, top < 0 ? 10 : top + 10);
    PopupMenu1->popup(imServs->mapToGlobal(at));
}

void MainWindow::PopupMenu1Popup() {
    const bool enabled = handlers_ && handlers_->list.selIndex() != -1;
    for (QAction* item : {pbConnect, pbConnectSpect, pbCopy})
        item->setEnabled(enabled);
    // Only a row that is shown: an index past the rows names none.
    pbFavourite->setEnabled(handlers_ && handlers_->favourites.selectedChoosable());
    pbFavourite->setChecked(handlers_ && handlers_->favourites.selectedIsFavourite());
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (handlers_) handlers_->closing();
    event->accept();
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // A key the address box left unused comes up here as well; the box has had its turn.
    if (IpMemo && IpMemo->hasFocus()) return;
    FormKeyDown(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == pMenu && event->type() == QEvent::MouseMove) {
        if (handlers_) {
            const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
            handlers_->toolbar.UpdateButtons(p.x(), p.y());
        }
    } else if (event->type() == QEvent::KeyPress &&
               (watched == IpMemo || watched == cbShowMessage || watched == hcTopServs)) {
        // The list's keys act wherever the focus is in the window: the controls that can
        // take it have no use for them (the address box is one read-only line).
        if (FormKeyDown(static_cast<QKeyEvent*>(event))) return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vandrel
