#include "app/MainWindow.h"
#include "app/AboutDialog.h"
#include "app/HeaderBar.h"
#include "app/ListSurface.h"
#include "app/PictureBox.h"
#include "app/RatioFollower.h"
#include "app/SetupDialog.h"
#include "app/StatusBar.h"
#include "app/ToolbarPictures.h"
#include "app/Tray.h"
#include "app/Vandrel.h"
#include "platform/qt/Fonts.h"
#include "platform/qt/ProgramIcon.h"
#include "platform/qt/RatioImage.h"
#include "platform/qt/StoredColour.h"
#include "platform/qt/TrayIcon.h"
#include "platform/qt/VirtualKeys.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace vandrel {

namespace {

constexpr int kButtonTop = 12;
constexpr int kArrowTop = 7;
constexpr int kIpMemoLeft = 60, kIpMemoTop = 6, kIpMemoHeight = 15;

} // namespace

MainWindow::MainWindow(VandrelOptions options)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint) {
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

    pMenu = new QWidget(this);
    pMenu->setGeometry(0, 0, 506, 63);
    QPalette toolbar = pMenu->palette();
    toolbar.setColor(QPalette::Window, toQColor(kToolbarColour));
    pMenu->setPalette(toolbar);
    pMenu->setBackgroundRole(QPalette::Window); // not the window's button face
    pMenu->setAutoFillBackground(true);
    pMenu->setMouseTracking(true);
    pMenu->installEventFilter(this);

    iFight = toolbarButton(5);
    iRefresh = toolbarButton(90);
    iCopy = toolbarButton(175);
    imBevel = new PictureBox(pMenu, QRect(282, 10, 15, 45));
    iSetup = toolbarButton(320);
    iAbout = toolbarButton(416);

    hcTopServs = new HeaderBar(this);
    hcTopServs->setGeometry(0, 63, 506, 17);

    imServs = new ListSurface(this, QRect(-1, 81, 490, 178));

    sbScroll = new QScrollBar(Qt::Vertical, this);
    sbScroll->setGeometry(490, 80, 16, 179);
    sbScroll->setRange(0, 3);
    sbScroll->setPageStep(0);
    sbScroll->setEnabled(false);
    sbScroll->setFocusPolicy(Qt::NoFocus);

    sbStatus = new StatusBar(this, QRect(0, 259, 506, 23), {400, 100});

    CheckBox1 = new QCheckBox("Show message", this);
    CheckBox1->setGeometry(404, 265, 97, 17);
    // It lies over the status bar's second panel and hides what is beneath.
    CheckBox1->setAutoFillBackground(true);
    CheckBox1->raise();

    connect(iFight, &PictureBox::pressed, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers m) { iFightMouseDown(b, m); });
    connect(iRefresh, &PictureBox::clicked, this, &MainWindow::iRefreshClick);
    connect(iCopy, &PictureBox::clicked, this, &MainWindow::iCopyClick);
    connect(iSetup, &PictureBox::clicked, this, &MainWindow::iSetupClick);
    connect(iAbout, &PictureBox::clicked, this, &MainWindow::iAboutClick);
    connect(iFight, &PictureBox::moved, this, [this](QPoint p) { iFightMouseMove(p.x(), p.y()); });
    connect(iRefresh, &PictureBox::moved, this,
            [this](QPoint p) { iRefreshMouseMove(p.x(), p.y()); });
    connect(iCopy, &PictureBox::moved, this, [this](QPoint p) { iCopyMouseMove(p.x(), p.y()); });
    connect(iSetup, &PictureBox::moved, this, [this](QPoint p) { iSetupMouseMove(p.x(), p.y()); });
    connect(iAbout, &PictureBox::moved, this, [this](QPoint p) { iAboutMouseMove(p.x(), p.y()); });
    connect(hcTopServs, &HeaderBar::sectionClick, this, &MainWindow::hcTopServsSectionClick);
    connect(hcTopServs, &HeaderBar::sectionResize, this, &MainWindow::hcTopServsSectionResize);
    connect(imServs, &ListSurface::pressed, this, &MainWindow::imServsMouseDown);
    connect(imServs, &ListSurface::doubleClicked, this, &MainWindow::imServsDblClick);
    connect(sbScroll, &QScrollBar::valueChanged, this, &MainWindow::sbScrollChange);
    // Like the original box, a change made by the program reports as a click, too.
    connect(CheckBox1, &QCheckBox::toggled, this, &MainWindow::CheckBox1Click);

    PopupMenu1 = new QMenu(this);
    pbConnect = PopupMenu1->addAction("Connect", this, &MainWindow::pbConnectClick);
    pbConnectSpect =
        PopupMenu1->addAction("Connect as spect", this, &MainWindow::pbConnectSpectClick);
    pbCopy = PopupMenu1->addAction("Copy", this, &MainWindow::pbCopyClick);
    connect(PopupMenu1, &QMenu::aboutToShow, this, &MainWindow::PopupMenu1Popup);
    // The menu opens on the right press, after that press has selected the row.
    imServs->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(imServs, &QWidget::customContextMenuRequested, this,
            [this](QPoint p) { PopupMenu1->popup(imServs->mapToGlobal(p)); });

    trayIcon = new TrayIcon(*this);
    connect(trayIcon, &TrayIcon::pressed, this, &MainWindow::TrayIconMouseDown);

    vandrel_ = std::make_unique<Vandrel>(*this, std::move(options));
    vandrel_->FormCreate();
    fmSetup = new TfmSetup(this, vandrel_->state(), *vandrel_);
    vandrel_->attachSetup(*fmSetup);
    fmAbout = new TfmAbout(this, vandrel_->links());
}

MainWindow::~MainWindow() {
    // The dialogs work on the controller's state: they go first.
    delete fmAbout;
    delete fmSetup;
}

PictureBox* MainWindow::toolbarButton(int left) {
    return new PictureBox(pMenu, QRect(left, kButtonTop, kButtonWidth, kButtonHeight));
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
        IpMemo = new QLineEdit(sbStatus);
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
    const auto make = [this](PictureBox*& arrow, int picture) {
        if (!arrow) {
            arrow = new PictureBox(hcTopServs,
                                   QRect(kArrowHidden, kArrowTop, kArrowWidth, kArrowHeight));
            arrow->setAttribute(Qt::WA_TransparentForMouseEvents); // clicks reach the header
            arrow->show();
        }
        arrow->move(kArrowHidden, kArrowTop);
        arrow->setPicture([picture](qreal ratio) { return ilArrows(ratio)[size_t(picture)]; });
        arrow->raise();
    };
    make(ArrowUp, kArrowUpPicture);
    make(ArrowDown, kArrowDownPicture);
}

void MainWindow::placeArrows(const ArrowPlaces& places) {
    if (ArrowUp) ArrowUp->move(places.up, kArrowTop);
    if (ArrowDown) ArrowDown->move(places.down, kArrowTop);
}

void MainWindow::destroyIpMemo() {
    delete IpMemo;
    IpMemo = nullptr;
}

void MainWindow::hcTopServsSectionClick(int section) {
    vandrel_->hcTopServsSectionClick(section);
}
void MainWindow::hcTopServsSectionResize(int section) {
    vandrel_->hcTopServsSectionResize(section);
}
void MainWindow::imServsMouseDown(Qt::MouseButton, int y) {
    vandrel_->imServsMouseDown(y);
}
void MainWindow::sbScrollChange() {
    vandrel_->sbScrollChange();
}
void MainWindow::iRefreshClick() {
    vandrel_->iRefreshClick();
}
void MainWindow::CheckBox1Click() {
    vandrel_->CheckBox1Click(CheckBox1->isChecked());
}

void MainWindow::imServsDblClick() {
    vandrel_->launch().connectToServer(false);
}
// Any button; Shift makes a spectator.
void MainWindow::iFightMouseDown(Qt::MouseButton, Qt::KeyboardModifiers modifiers) {
    vandrel_->launch().connectToServer(modifiers.testFlag(Qt::ShiftModifier));
}
void MainWindow::iCopyClick() {
    vandrel_->launch().CopyServToClb();
}
void MainWindow::iSetupClick() {
    vandrel_->showModal(*fmSetup);
}
void MainWindow::iAboutClick() {
    vandrel_->showModal(*fmAbout);
}
void MainWindow::pMenuMouseMove(int x, int y) {
    UpdateButtons(x, y);
}
void MainWindow::iFightMouseMove(int x, int y) {
    UpdateButtons(x + iFight->x(), y + iFight->y());
}
void MainWindow::iRefreshMouseMove(int x, int y) {
    UpdateButtons(x + iRefresh->x(), y + iRefresh->y());
}
void MainWindow::iCopyMouseMove(int x, int y) {
    UpdateButtons(x + iCopy->x(), y + iCopy->y());
}
void MainWindow::iSetupMouseMove(int x, int y) {
    UpdateButtons(x + iSetup->x(), y + iSetup->y());
}
void MainWindow::iAboutMouseMove(int x, int y) {
    UpdateButtons(x + iAbout->x(), y + iAbout->y());
}
void MainWindow::UpdateButtons(int x, int y) {
    vandrel_->toolbar().UpdateButtons(x, y);
}
void MainWindow::FormKeyDown(QKeyEvent* event) {
    vandrel_->FormKeyDown(virtualKeyCode(*event), ctrlHeld(*event));
}
void MainWindow::PopupMenu1Popup() {
    const bool enabled = vandrel_->state().list.SelIndex != -1;
    for (QAction* item : {pbConnect, pbConnectSpect, pbCopy})
        item->setEnabled(enabled);
}
void MainWindow::pbConnectClick() {
    vandrel_->launch().connectToServer(false);
}
void MainWindow::pbConnectSpectClick() {
    vandrel_->launch().connectToServer(true);
}
void MainWindow::pbCopyClick() {
    vandrel_->launch().CopyServToClb();
}
void MainWindow::TrayIconMouseDown() {
    vandrel::TrayIconMouseDown(vandrel_->state(), *trayIcon);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (vandrel_->FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // A key the address box left unused comes up here as well; the box has had its turn.
    if (IpMemo && IpMemo->hasFocus()) return;
    FormKeyDown(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == pMenu && event->type() == QEvent::MouseMove) {
        const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
        pMenuMouseMove(p.x(), p.y());
    } else if (watched == IpMemo && event->type() == QEvent::KeyPress) {
        FormKeyDown(static_cast<QKeyEvent*>(event));
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vandrel
