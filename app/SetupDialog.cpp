/*
 * Builds the Setup dialog's four pages, fills them from the State and turns the controls into
 * SetupActions calls. Most option boxes act as soon as they toggle, while the texts and the invite
 * box count only on OK. OK runs from okClick through pathReady to finishOk, at once or when the
 * answer comes, and oks_ tells whether that answer still belongs to the latest press. The signals
 * are connected before formCreate sets the controls, so filling the dialog runs the live handlers
 * too.
 */
#include "app/SetupDialog.h"
#include "app/DialogPictures.h"
#include "app/FavouritesPage.h"
#include "app/PathEdit.h"
#include "app/PeriodSpinBox.h"
#include "app/RatioFollower.h"
#include "app/ScreenText.h"
#include "platform/qt/Fonts.h"
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QToolTip>
#include <algorithm>

namespace vandrel {

namespace {

// 16 higher than the first layout's 203: room for the boxes below the type filter.
constexpr int kWidth = 295, kHeight = 219, kPanelHeight = 33;
constexpr int kLeft = 311, kTop = 94;
// What a user may type or paste into an edit; a longer text from the settings is kept whole.
constexpr int kEditLimit = 1 << 20;

// The places were made for the English texts: a longer translation widens its control by as
// much as it is longer, away from the edge the control keeps (the examples end where the
// edits do).
enum class Keep { Left, Right };
// Compares the two texts' widths in the window font. If the English takes 60 pixels and the
// translation 75, a Left control gains 15 at its right edge and a Right one starts 15 further
// left. A text that is no longer than the English leaves the place alone.
QRect fitted(QRect at, const char* english, const QString& shown, Keep keep = Keep::Left) {
    const QFontMetrics m(windowFont());
    const int more = m.horizontalAdvance(shown) - m.horizontalAdvance(QString::fromUtf8(english));
    if (more <= 0) return at;
    return keep == Keep::Right ? at.adjusted(-more, 0, 0, 0) : at.adjusted(0, 0, more, 0);
}

// The English text is both the key for the translation and the measure for the width, so callers
// mark it with QT_TR_NOOP for the translation tools to find.
QLabel* label(QWidget* parent, const char* english, QRect at, Keep keep = Keep::Left) {
    auto* l = new QLabel(SetupDialog::tr(english), parent);
    l->setGeometry(fitted(at, english, l->text(), keep));
    return l;
}
QLineEdit* edit(QLineEdit* e, QRect at) {
    e->setGeometry(at);
    e->setMaxLength(kEditLimit);
    return e;
}
QCheckBox* box(QWidget* parent, const char* english, QRect at) {
    auto* b = new QCheckBox(SetupDialog::tr(english), parent);
    b->setGeometry(fitted(at, english, b->text()));
    return b;
}
// A group box drawn the classic way: an etched frame with the caption on its top line, so
// the controls placed just below that line stay clear of it.
class EtchedGroupBox : public QGroupBox {
  public:
    EtchedGroupBox(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {}

  protected:
    // The base class is not called, so the whole look of the group, caption included, comes from
    // here.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The frame's top line runs through the middle of the caption: a font 14 high puts it at y
        // 7.
        const int top = fontMetrics().height() / 2;
        // Two pixels are left at the right and bottom: drawRect's outline reaches one past the
        // rectangle's size, and the light copy is shifted by one more. In a group 273 wide the
        // light line falls on pixel 272, the last.
        const QRect r = rect().adjusted(0, top, -2, -2);
        p.setPen(palette().color(QPalette::Light));
        p.drawRect(r.translated(1, 1));
        p.setPen(palette().color(QPalette::Mid));
        p.drawRect(r);
        const QRect caption(8, 0, fontMetrics().horizontalAdvance(title()) + 2,
                            fontMetrics().height());
        // Wipes the frame line behind the caption, so it has to come after the frame and before
        // the text.
        p.fillRect(caption, palette().color(QPalette::Button));
        p.setPen(palette().color(QPalette::ButtonText));
        p.drawText(caption.adjusted(1, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, title());
    }
};

// The limit is set before the text because QLineEdit cuts a text to its maximum length. A text of
// 2,000,000 characters raises the limit to just that; a shorter one brings it back to kEditLimit.
void setText(QLineEdit* e, const std::string& cp1251) {
    const QString text = screenText(cp1251);
    e->setMaxLength(std::max<qsizetype>(kEditLimit, text.size()));
    e->setText(text);
}

} // namespace

// SetupActions keeps references to state, list and paths, so these must outlive the dialog.
// `taken` may be empty; otherwise it runs after OK has stored the fields, even when the game path
// was refused.
SetupDialog::SetupDialog(QWidget* parent, State& state, ListPort& list, LocalPaths& paths,
                         FavouritesKeeper& favourites, std::function<void()> taken)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      state_(state), actions_(state, list, paths), taken_(std::move(taken)) {
    setObjectName("fmSetup");
    setWindowTitle(tr("Setup"));
    // The controls have fixed places and no layout, so nothing would follow a change of size.
    setFixedSize(kWidth, kHeight);
    // These are screen coordinates, as the dialog is a window of its own; an explicit move also
    // keeps Qt from centring it on its parent.
    move(kLeft, kTop);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);

    tabs = new QTabWidget(this);
    tabs->setGeometry(0, 0, kWidth, kHeight - kPanelHeight);
    // The pages are made without a parent: addTab hands them to the tab widget, which deletes them
    // with itself.
    fightPage = new QWidget;
    filterPage = new QWidget;
    refreshPage = new QWidget;
    tabs->addTab(fightPage, tr("Fight"));
    tabs->addTab(filterPage, tr("Filter"));
    tabs->addTab(refreshPage, tr("Other"));
    favouritesPage = new FavouritesPage(state.favourites, favourites);
    tabs->addTab(favouritesPage, tr("Favourites"));

    nfkPathLabel = label(fightPage, QT_TR_NOOP("NFK exe file:"), {2, 13, 60, 13});
    nfkPathEdit =
        edit(new PathEdit(fightPage, PathEdit::Names::Files, tr("NFK exe file")), {2, 26, 285, 21});
    nfkPathExample = label(fightPage, QT_TR_NOOP(R"(e.g. "C:\Games\nfk\nfk.exe")"),
                           {146, 12, 139, 13}, Keep::Right);
    cmdLineLabel = label(fightPage, QT_TR_NOOP("Command Line:"), {2, 58, 73, 13});
    cmdLineExample =
        label(fightPage, QT_TR_NOOP(R"(e.g. "+game Simple02")"), {176, 58, 109, 13}, Keep::Right);
    cmdLineEdit = edit(new QLineEdit(fightPage), {2, 72, 285, 21});
    logsDirLabel = label(fightPage, QT_TR_NOOP("Output log and script:"), {0, 100, 101, 13});
    logsDirExample = label(fightPage, QT_TR_NOOP(R"(e.g. "C:\Inetpub\wwwroot\")"),
                           {148, 100, 134, 13}, Keep::Right);
    logsDirEdit =
        edit(new PathEdit(fightPage, PathEdit::Names::Folders, tr("Output log and script")),
             {2, 118, 285, 21});

    filterGroup = new EtchedGroupBox(tr("Filter"), filterPage);
    filterGroup->setGeometry(8, 3, 273, 134);
    filterTitle =
        label(filterGroup, QT_TR_NOOP("Do not show servers with game type:"), {8, 12, 178, 17});
    dmBox = box(filterGroup, QT_TR_NOOP("Deathmatch"), {8, 27, 97, 17});
    tdmBox = box(filterGroup, QT_TR_NOOP("Team Deathmatch"), {8, 44, 113, 17});
    ctfBox = box(filterGroup, QT_TR_NOOP("Capture The Flag"), {8, 61, 121, 17});
    railBox = box(filterGroup, QT_TR_NOOP("Rail Arena"), {8, 78, 97, 17});
    pracBox = box(filterGroup, QT_TR_NOOP("Practice"), {8, 95, 97, 17});
    domBox = box(filterGroup, QT_TR_NOOP("Domination"), {8, 112, 97, 17});
    // These two sit on the page, not in the group, so their places count from the page's corner.
    // The group ends at y 3 + 134 = 137, just above them.
    hideEmptyBox = box(filterPage, QT_TR_NOOP("Hide empty servers"), {16, 140, 121, 17});
    hideFullBox = box(filterPage, QT_TR_NOOP("Hide full servers"), {145, 140, 121, 17});

    autorefBox = box(refreshPage, QT_TR_NOOP("Autorefresh"), {3, 8, 78, 17});
    arefSpin = new PeriodSpinBox(refreshPage, kArefMin, kArefMax);
    arefSpin->setGeometry(80, 5, 49, 22);
    // This stands until formCreate finds a refresh rate other than 0.
    arefSpin->setValue(kArefMin);
    arefUnit = label(refreshPage, QT_TR_NOOP("Sec."), {134, 8, 22, 13});
    allowBox = box(refreshPage, QT_TR_NOOP("Allow Revodu Invite"), {3, 33, 117, 17});
    colorsBox = box(refreshPage, QT_TR_NOOP("Coloured letters"), {3, 56, 97, 17});
    logsBox = box(refreshPage, QT_TR_NOOP("Save logs"), {3, 80, 97, 17});
    playingBox =
        box(refreshPage, QT_TR_NOOP("Tell me when people start playing"), {3, 104, 185, 17});
    playingFavouritesBox = box(refreshPage, QT_TR_NOOP("Favourites only"), {19, 121, 97, 17});

    buttonPanel = new QWidget(this);
    // The panel starts at 219 - 33 = 186, where the tab widget ends.
    buttonPanel->setGeometry(0, kHeight - kPanelHeight, kWidth, kPanelHeight);
    okButton = new QPushButton(tr("OK"), buttonPanel);
    okButton->setGeometry(112, 4, 75, 25);
    okButton->setDefault(true);
    // The font and the OK picture both depend on the pixel ratio, so they are set together for the
    // ratio handed in. The lambda uses okButton, which is why the button is made first.
    followPixelRatio(*this, [this](qreal ratio) {
        setFont(fontAtRatio(windowFont(), ratio));
        okButton->setIcon(QIcon(QPixmap::fromImage(okPicture(ratio))));
    });

    // Like the original boxes, a change made by the program reports as a click, too.
    const auto boxes = filterBoxes();
    // Each lambda holds its own copy of the bit, since `i` and `boxes` are gone when a box is
    // clicked.
    for (size_t i = 0; i < boxes.size(); ++i)
        connect(boxes[i], &QCheckBox::toggled, this,
                [this, bit = kFilterBits[i]](bool ticked) { actions_.filterClick(bit, ticked); });
    connect(colorsBox, &QCheckBox::toggled, this,
            [this](bool ticked) { actions_.colorsClick(ticked); });
    // Ticking stores the period at once and shows it as clamped. A change of the number alone is
    // not connected here: it counts from the next tick or OK.
    connect(autorefBox, &QCheckBox::toggled, this, [this](bool ticked) {
        arefSpin->setValue(actions_.autorefClick(ticked, arefSpin->value()));
    });
    connect(logsBox, &QCheckBox::toggled, this,
            [this](bool ticked) { actions_.logsClick(ticked); });
    connect(hideEmptyBox, &QCheckBox::toggled, this,
            [this](bool ticked) { actions_.hideEmptyClick(ticked); });
    connect(hideFullBox, &QCheckBox::toggled, this,
            [this](bool ticked) { actions_.hideFullClick(ticked); });
    connect(playingBox, &QCheckBox::toggled, this, [this](bool ticked) {
        actions_.playingClick(ticked);
        playingFavouritesBox->setEnabled(ticked);
    });
    connect(playingFavouritesBox, &QCheckBox::toggled, this,
            [this](bool ticked) { actions_.playingFavouritesClick(ticked); });
    connect(okButton, &QPushButton::clicked, this, &SetupDialog::okClick);
    // A refusal's reason stays at the edit until its text changes.
    connect(nfkPathEdit, &QLineEdit::textChanged, this, [this] { nfkPathEdit->setToolTip({}); });

    tabs->setCurrentWidget(refreshPage);
    // This comes last because it needs the controls made and connected. A box reports only when
    // its state changes, so one that stays unticked calls no handler.
    formCreate();
}

// The order must match kFilterBits, as the loops pair the two by index: railBox, the fourth,
// stands for bit 8.
std::array<QCheckBox*, 6> SetupDialog::filterBoxes() const {
    return {dmBox, tdmBox, ctfBox, railBox, pracBox, domBox};
}

void SetupDialog::formCreate() {
    const Settings& s = state_.settings;
    setText(nfkPathEdit, s.nfkPath);
    setText(logsDirEdit, s.logsDir);
    setText(cmdLineEdit, s.cmdLine);
    if (s.refreshRate != 0) {
        // The number goes in before the tick. Ticking passes the spin box's value to autorefClick,
        // which writes it into the same settings `s` refers to, so in the other order a saved 60
        // would be overwritten by the 10 set at start.
        arefSpin->setValue(s.refreshRate); // held within the box's range
        autorefBox->setChecked(true);
    }
    allowBox->setChecked(s.allowInvite);
    // A box ticked in the loop below runs filterClick, which sets a bit the mask already has: the
    // list is redrawn, but its filter stays the same.
    const uint8_t mask = state_.list.filterMask();
    const auto boxes = filterBoxes();
    for (size_t i = 0; i < boxes.size(); ++i)
        boxes[i]->setChecked(hasBit(mask, kFilterBits[i]));
    colorsBox->setChecked(s.colors);
    logsBox->setChecked(s.logs);
    hideEmptyBox->setChecked(state_.list.hideEmpty());
    hideFullBox->setChecked(state_.list.hideFull());
    playingBox->setChecked(state_.playing.on);
    playingFavouritesBox->setChecked(state_.playing.favouritesOnly);
    // This is set outright because the toggled handler does not run when playingBox keeps its
    // state: with `on` false, the inner box would otherwise stay enabled.
    playingFavouritesBox->setEnabled(state_.playing.on);
}

void SetupDialog::okClick() {
    arefSpin->interpretText(); // a number typed just before Enter
    const SetupFields f = fields();
    // Each press gets a number. If press 1 still waits when press 2 comes, oks_ is 2 and the
    // answer for 1 is dropped.
    const unsigned ok = ++oks_;
    // The answer may come after the dialog is deleted: QPointer is null by then, and the fields
    // are held by value, as they were at the press.
    const auto answered = [self = QPointer(this), ok, f] {
        if (self && self->oks_ == ok) self->finishOk(f);
    };
    if (actions_.pathReady(f.nfkPath, answered)) finishOk(f);
}

// Escape and the window's close button end here. Raising oks_ makes an answer still on its way
// find another number, so it cannot store the fields of a dialog already closed. What the live
// handlers changed is not taken back.
void SetupDialog::reject() {
    ++oks_;
    QDialog::reject();
}

// The hide and playing boxes are left out, as their handlers have already stored them.
SetupFields SetupDialog::fields() const {
    SetupFields f;
    f.nfkPath = portText(nfkPathEdit->text());
    f.cmdLine = portText(cmdLineEdit->text());
    f.logsDir = portText(logsDirEdit->text());
    f.autoref = autorefBox->isChecked();
    f.aref = arefSpin->value();
    f.allow = allowBox->isChecked();
    const auto boxes = filterBoxes();
    // The ticked bits add up: Deathmatch and Rail Arena give 1 | 8 = 9.
    for (size_t i = 0; i < boxes.size(); ++i)
        if (boxes[i]->isChecked()) f.filterTicked |= kFilterBits[i];
    f.colors = colorsBox->isChecked();
    f.logs = logsBox->isChecked();
    return f;
}

// Closes the dialog only when the game path was taken. After a refusal the other fields are stored
// all the same, and the user is led back to the path edit.
void SetupDialog::finishOk(const SetupFields& f) {
    const auto refused = actions_.okClick(f);
    // What OK took is kept at once: a reconnect or a crash cannot lose it.
    if (taken_) taken_();
    if (!refused) {
        accept();
        return;
    }
    tabs->setCurrentWidget(fightPage);
    nfkPathEdit->setFocus();
    const QString why = screenText(*refused);
    // Kept as the edit's tooltip, the reason can be read again by hovering; showText below brings
    // it up at once, at the edit's lower left corner.
    nfkPathEdit->setToolTip(why);
    QToolTip::showText(nfkPathEdit->mapToGlobal(QPoint(0, nfkPathEdit->height())), why,
                       nfkPathEdit);
}

} // namespace vandrel
