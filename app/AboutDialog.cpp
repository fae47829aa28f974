/*
 * Builds a fixed-size window from child labels at fixed places, then sorts mouse events into two
 * outcomes: opening a link or closing the window. The constructor installs the dialog as event
 * filter on the two link labels, and the filter consumes their presses and releases. Clicks on the
 * rest of the window therefore arrive at the dialog's own handlers, which pair press and release
 * through pressed_ and end in formClick. Fonts, banner and link sizes depend on the screen's pixel
 * ratio, so they are set together in one callback.
 */
#include "app/AboutDialog.h"
#include "app/DialogPictures.h"
#include "app/RatioFollower.h"
#include "platform/qt/Fonts.h"
#include "platform/qt/StoredColour.h"
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <utility>

namespace vandrel {

namespace {

constexpr int kWidth = 322, kHeight = 325;
// Stored colours (0x00BBGGRR).
constexpr unsigned kGround = 0x705F52;
constexpr unsigned kPale = 0xF4F8F8;
constexpr unsigned kHeading = 0xB0C3DD;
constexpr unsigned kWhite = 0xFFFFFF;

// Serves both as the text of the mail label and as the link that is opened, so what is shown and
// what is opened cannot differ.
const std::string kMailLink = std::string("mailto:") + kMailAddress;

struct LabelLook {
    const char* text;
    QRect at;
    int pixels;
    bool bold;
    unsigned colour;
};
// The links' face.
constexpr int kLinkPixels = 11;
constexpr bool kLinkBold = true;

// The colour goes into the label's own palette, so it does not depend on the palette the dialog
// sets for its ground. The parent owns the label.
QLabel* label(QWidget* parent, const QString& text, unsigned colour) {
    auto* l = new QLabel(text, parent);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, toQColor(colour));
    l->setPalette(pal);
    return l;
}

// The 1-pixel black outline over the whole client area; clicks pass through it.
class Frame : public QWidget {
  public:
    explicit Frame(QWidget* parent) : QWidget(parent) {
        // The frame covers the whole window and lies on top, so without this it would take the
        // clicks meant for the links and the dialog.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(Qt::black);
        p.setBrush(Qt::NoBrush);
        // A 1-pixel pen draws the right and bottom lines one pixel beyond the rectangle's size.
        // Taking one off each keeps them inside: at 322 x 325 they fall on column 321 and row 324.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

} // namespace

AboutDialog::AboutDialog(QWidget* parent, LinkOpenerPort& links)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), links_(links) {
    setObjectName("fmAbout");
    setWindowTitle(tr("About"));
    setFixedSize(kWidth, kHeight);
    QPalette ground = palette();
    ground.setColor(QPalette::Window, toQColor(kGround));
    setPalette(ground);
    setAutoFillBackground(true);

    banner = new QLabel(this);
    banner->setGeometry(0, 0, kBannerWidth, kBannerHeight);

    // The first nine labels: fixed boxes that centre their text.
    static const LabelLook centred[] = {
        {"NFK Vandrel v1.2", {0, 126, 319, 23}, 19, false, kPale}, // a name, in every language
        {QT_TR_NOOP("Programming: "), {0, 155, 319, 19}, 11, true, kHeading},
        {QT_TR_NOOP("Vandrel contributors"), {0, 170, 319, 16}, 11, true, kPale},
        {QT_TR_NOOP("Design:"), {0, 194, 319, 21}, 11, true, kHeading},
        {QT_TR_NOOP("Vandrel contributors"), {0, 208, 319, 16}, 11, true, kWhite},
        {QT_TR_NOOP("Thanx to:"), {0, 232, 319, 20}, 11, true, kHeading},
        {QT_TR_NOOP("the Need For Kill community"), {0, 247, 319, 17}, 11, true, kWhite},
        {QT_TR_NOOP("everyone who runs a game server"), {0, 260, 319, 17}, 11, true, kWhite},
        {QT_TR_NOOP("everyone who reports a fault"), {0, 274, 319, 17}, 11, true, kWhite},
    };
    for (size_t i = 0; i < std::size(centred); ++i) {
        const LabelLook& look = centred[i];
        // The table is static and holds the source texts; translating here gives each new dialog
        // the language in force when it is built.
        labels[i] = label(this, tr(look.text), look.colour);
        labels[i]->setGeometry(look.at);
        labels[i]->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }
    // References into the array: the assignments below fill labels[9] and labels[10], the entries
    // by which eventFilter recognises the links.
    QLabel*& web = labels[9];
    QLabel*& mail = labels[10];
    web = label(this, kWebAddress, kWhite);
    mail = label(this, QString::fromStdString(kMailLink), kWhite);
    web->move(8, 307);
    mail->move(192, 307);
    for (QLabel* link : {web, mail}) {
        link->setCursor(Qt::PointingHandCursor);
        link->installEventFilter(this);
    }
    // The lambda copies the two pointers, so this must come after both labels have been created.
    followPixelRatio(*this, [this, web, mail](qreal ratio) {
        banner->setPixmap(QPixmap::fromImage(aboutBanner(ratio)));
        for (size_t i = 0; i < std::size(centred); ++i)
            labels[i]->setFont(fontAtRatio(tahomaFont(centred[i].pixels, centred[i].bold), ratio));
        for (QLabel* link : {web, mail}) {
            link->setFont(fontAtRatio(tahomaFont(kLinkPixels, kLinkBold), ratio));
            // The links have no fixed box. Their size must follow the new font, or the text could
            // be cut off and the area that eventFilter accepts as the link would be wrong.
            link->adjustSize();
        }
    });

    frame = new Frame(this);
    frame->setGeometry(0, 0, kWidth, kHeight);
    // The banner starts at the window's top left corner and would hide part of the outline if it
    // lay above the frame.
    frame->raise();
}

void AboutDialog::setVisible(bool visible) {
    if (visible) {
        const QScreen* s = screen();
        // Done before the window is shown, so that it appears in place. On a 1920 x 1080 screen at
        // the origin the centres are (959, 539) and (160, 162), which puts the corner at (799,
        // 377).
        if (s) move(s->geometry().center() - rect().center());
    }
    QDialog::setVisible(visible);
}

void AboutDialog::formClick() {
    done(QDialog::Accepted);
}

void AboutDialog::webLinkClick() {
    links_.openLink(kWebAddress);
}

void AboutDialog::mailLinkClick() {
    links_.openLink(kMailLink);
}

void AboutDialog::keyPressEvent(QKeyEvent* event) {
    // QDialog's own handler is deliberately not called: it would reject the dialog on Escape.
    event->accept();
}

// A left click is a press and a release over the same control; the labels and the picture
// leave theirs to the window.
void AboutDialog::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) pressed_ = true;
    QDialog::mousePressEvent(event);
}

void AboutDialog::mouseReleaseEvent(QMouseEvent* event) {
    // The order of the tests matters. Releasing another button stops at the first one and leaves
    // pressed_ alone; a left release clears pressed_ even when the pointer has left the window, so
    // an abandoned click cannot be completed by a later release.
    const bool click = event->button() == Qt::LeftButton && std::exchange(pressed_, false) &&
                       rect().contains(event->position().toPoint());
    QDialog::mouseReleaseEvent(event);
    if (click) formClick();
}

// Returning true ends the event here. A press or release passed on to the label would be ignored
// by it and travel up to the dialog, where the pair would count as a click that closes the window.
bool AboutDialog::eventFilter(QObject* watched, QEvent* event) {
    const bool web = watched == labels[9], mail = watched == labels[10];
    if (!web && !mail) return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return true; // a link's own: not a click on the window
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        auto* link = static_cast<QLabel*>(watched);
        // Qt sends the release to the widget that took the press, wherever the pointer is by then.
        // The test of the rectangle lets the user cancel by dragging off the link.
        if (e->button() == Qt::LeftButton && link->rect().contains(e->position().toPoint()))
            web ? webLinkClick() : mailLinkClick();
        return true;
    }
    default:
        return QDialog::eventFilter(watched, event);
    }
}

} // namespace vandrel
