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
QRect fitted(QRect at, const char* english, const QString& shown, Keep keep = Keep::Left) {
    const QFontMetrics m(windowFont());
    const int more = m.horizontalAdvance(shown) - m.horizontalAdvance(QString::fromUtf8(english));
    if (more <= 0) return at;
    return keep == Keep::Right ? at.adjusted(-more, 0, 0, 0) : at.adjusted(0, 0, more, 0);
}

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
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const int top = fontMetrics().height() / 2;
        const QRect r = rect().adjusted(0, top, -2, -2);
        p.setPen(palette().color(QPalette::Light));
        p.drawRect(r.translated(1, 1));
        p.setPen(palette().color(QPalette::Mid));
        p.drawRect(r);
        const QRect caption(8, 0, fontMetrics().horizontalAdvance(title()) + 2,
                            fontMetrics().height());
        p.fillRect(caption, palette().color(QPalette::Button));
        p.setPen(palette().color(QPalette::ButtonText));
        p.drawText(caption.adjusted(1, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, title());
    }
};

void setText(QLineEdit* e, const std::string& cp1251) {
    const QString text = screenText(cp1251);
    e->setMaxLength(std::max<qsizetype>(kEditLimit, text.size()));
    e->setText(text);
}

} // namespace

SetupDialog::SetupDialog(QWidget* parent, State& state, ListPort& list, LocalPaths& paths,
                         FavouritesKeeper& favourites, std::function<void()> taken)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      state_(state), actions_(state, list, paths), taken_(std::move(taken)) {
    setObjectName("fmSetup");
    setWindowTitle(tr("Setup"));
    setFixedSize(kWidth, kHeight);
    move(kLeft, kTop);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);

    pcSetup = new QTabWidget(this);
    pcSetup->setGeometry(0, 0, kWidth, kHeight - kPanelHeight);
    tsFight = new QWidget;
    tsFilter = new QWidget;
    tsRefresh = new QWidget;
    pcSetup->addTab(tsFight, tr("Fight"));
    pcSetup->addTab(tsFilter, tr("Filter"));
    pcSetup->addTab(tsRefresh, tr("Other"));
    tsFavourites = new FavouritesPage(state.favourites, favourites);
    pcSetup->addTab(tsFavourites, tr("Favourites"));

    lNfkpath = label(tsFight, QT_TR_NOOP("NFK exe file:"), {2, 13, 60, 13});
    edNfkPath =
        edit(new PathEdit(tsFight, PathEdit::Names::Files, tr("NFK exe file")), {2, 26, 285, 21});
    lNfkPathExample = label(tsFight, QT_TR_NOOP(R"(e.g. "C:\Games\nfk\nfk.exe")"),
                            {146, 12, 139, 13}, Keep::Right);
    lCmdLine = label(tsFight, QT_TR_NOOP("Command Line:"), {2, 58, 73, 13});
    lCmdLineExample =
        label(tsFight, QT_TR_NOOP(R"(e.g. "+game Simple02")"), {176, 58, 109, 13}, Keep::Right);
    edCmdLine = edit(new QLineEdit(tsFight), {2, 72, 285, 21});
    lLogsDir = label(tsFight, QT_TR_NOOP("Output log and script:"), {0, 100, 101, 13});
    lLogsDirExample = label(tsFight, QT_TR_NOOP(R"(e.g. "C:\Inetpub\wwwroot\")"),
                            {148, 100, 134, 13}, Keep::Right);
    edNFKLogs = edit(new PathEdit(tsFight, PathEdit::Names::Folders, tr("Output log and script")),
                     {2, 118, 285, 21});

    gbFilter = new EtchedGroupBox(tr("Filter"), tsFilter);
    gbFilter->setGeometry(8, 3, 273, 134);
    lFilterTitle =
        label(gbFilter, QT_TR_NOOP("Do not show servers with game type:"), {8, 12, 178, 17});
    cbDM = box(gbFilter, QT_TR_NOOP("Deathmatch"), {8, 27, 97, 17});
    cbTDM = box(gbFilter, QT_TR_NOOP("Team Deathmatch"), {8, 44, 113, 17});
    cbCTF = box(gbFilter, QT_TR_NOOP("Capture The Flag"), {8, 61, 121, 17});
    cbRail = box(gbFilter, QT_TR_NOOP("Rail Arena"), {8, 78, 97, 17});
    cbPrac = box(gbFilter, QT_TR_NOOP("Practice"), {8, 95, 97, 17});
    cbDOM = box(gbFilter, QT_TR_NOOP("Domination"), {8, 112, 97, 17});
    cbHideEmpty = box(tsFilter, QT_TR_NOOP("Hide empty servers"), {16, 140, 121, 17});
    cbHideFull = box(tsFilter, QT_TR_NOOP("Hide full servers"), {145, 140, 121, 17});

    cbAutoref = box(tsRefresh, QT_TR_NOOP("Autorefresh"), {3, 8, 78, 17});
    seAref = new PeriodSpinBox(tsRefresh, kArefMin, kArefMax);
    seAref->setGeometry(80, 5, 49, 22);
    seAref->setValue(kArefMin);
    lArefUnit = label(tsRefresh, QT_TR_NOOP("Sec."), {134, 8, 22, 13});
    cbAllow = box(tsRefresh, QT_TR_NOOP("Allow Revodu Invite"), {3, 33, 117, 17});
    cbColors = box(tsRefresh, QT_TR_NOOP("Coloured letters"), {3, 56, 97, 17});
    cbLogs = box(tsRefresh, QT_TR_NOOP("Save logs"), {3, 80, 97, 17});
    cbPlaying = box(tsRefresh, QT_TR_NOOP("Tell me when people start playing"), {3, 104, 185, 17});
    cbPlayingFavourites = box(tsRefresh, QT_TR_NOOP("Favourites only"), {19, 121, 97, 17});

    pButtons = new QWidget(this);
    pButtons->setGeometry(0, kHeight - kPanelHeight, kWidth, kPanelHeight);
    bbOK = new QPushButton(tr("OK"), pButtons);
    bbOK->setGeometry(112, 4, 75, 25);
    bbOK->setDefault(true);
    followPixelRatio(*this, [this](qreal ratio) {
        setFont(fontAtRatio(windowFont(), ratio));
        bbOK->setIcon(QIcon(QPixmap::fromImage(okPicture(ratio))));
    });

    // Like the original boxes, a change made by the program reports as a click, too.
    const auto boxes = filterBoxes();
    for (size_t i = 0; i < boxes.size(); ++i)
        connect(boxes[i], &QCheckBox::toggled, this,
                [this, bit = kFilterBits[i]](bool ticked) { actions_.filterClick(bit, ticked); });
    connect(cbColors, &QCheckBox::toggled, this,
            [this](bool ticked) { actions_.cbColorsClick(ticked); });
    connect(cbAutoref, &QCheckBox::toggled, this, [this](bool ticked) {
        seAref->setValue(actions_.cbAutorefClick(ticked, seAref->value()));
    });
    connect(cbLogs, &QCheckBox::toggled, this,
            [this](bool ticked) { actions_.cbLogsClick(ticked); });
    connect(cbHideEmpty, &QCheckBox::toggled, this,
            [this](bool ticked) { actions_.cbHideEmptyClick(ticked); });
    connect(cbHideFull, &QCheckBox::toggled, this,
            [this](bool ticked) { actions_.cbHideFullClick(ticked); });
    connect(cbPlaying, &QCheckBox::toggled, this, [this](bool ticked) {
        actions_.cbPlayingClick(ticked);
        cbPlayingFavourites->setEnabled(ticked);
    });
    connect(cbPlayingFavourites, &QCheckBox::toggled, this,
            [this](bool ticked) { actions_.cbPlayingFavouritesClick(ticked); });
    connect(bbOK, &QPushButton::clicked, this, &SetupDialog::bbOKClick);
    // A refusal's reason stays at the edit until its text changes.
    connect(edNfkPath, &QLineEdit::textChanged, this, [this] { edNfkPath->setToolTip({}); });

    pcSetup->setCurrentWidget(tsRefresh);
    FormCreate();
}

std::array<QCheckBox*, 6> SetupDialog::filterBoxes() const {
    return {cbDM, cbTDM, cbCTF, cbRail, cbPrac, cbDOM};
}

void SetupDialog::FormCreate() {
    const Settings& s = state_.settings;
    setText(edNfkPath, s.NfkPath);
    setText(edNFKLogs, s.LogsDir);
    setText(edCmdLine, s.CmdLine);
    if (s.RefreshRate != 0) {
        seAref->setValue(s.RefreshRate); // held within the box's range
        cbAutoref->setChecked(true);
    }
    cbAllow->setChecked(s.AllowInvite == 1);
    const uint8_t mask = state_.list.filterMask();
    const auto boxes = filterBoxes();
    for (size_t i = 0; i < boxes.size(); ++i)
        boxes[i]->setChecked(HasBit(mask, kFilterBits[i]));
    cbColors->setChecked(s.Colors == 1);
    cbLogs->setChecked(s.Logs == 1);
    cbHideEmpty->setChecked(state_.list.hideEmpty());
    cbHideFull->setChecked(state_.list.hideFull());
    cbPlaying->setChecked(state_.playing.on);
    cbPlayingFavourites->setChecked(state_.playing.favouritesOnly);
    cbPlayingFavourites->setEnabled(state_.playing.on);
}

void SetupDialog::bbOKClick() {
    seAref->interpretText(); // a number typed just before Enter
    const SetupFields f = fields();
    const unsigned ok = ++oks_;
    const auto answered = [self = QPointer(this), ok, f] {
        if (self && self->oks_ == ok) self->finishOk(f);
    };
    if (actions_.pathReady(f.nfkPath, answered)) finishOk(f);
}

void SetupDialog::reject() {
    ++oks_;
    QDialog::reject();
}

SetupFields SetupDialog::fields() const {
    SetupFields f;
    f.nfkPath = portText(edNfkPath->text());
    f.cmdLine = portText(edCmdLine->text());
    f.logsDir = portText(edNFKLogs->text());
    f.autoref = cbAutoref->isChecked();
    f.aref = seAref->value();
    f.allow = cbAllow->isChecked();
    const auto boxes = filterBoxes();
    for (size_t i = 0; i < boxes.size(); ++i)
        if (boxes[i]->isChecked()) f.filterTicked |= kFilterBits[i];
    f.colors = cbColors->isChecked();
    f.logs = cbLogs->isChecked();
    return f;
}

void SetupDialog::finishOk(const SetupFields& f) {
    const auto refused = actions_.bbOKClick(f);
    // What OK took is kept at once: a reconnect or a crash cannot lose it.
    if (taken_) taken_();
    if (!refused) {
        accept();
        return;
    }
    pcSetup->setCurrentWidget(tsFight);
    edNfkPath->setFocus();
    const QString why = screenText(*refused);
    edNfkPath->setToolTip(why);
    QToolTip::showText(edNfkPath->mapToGlobal(QPoint(0, edNfkPath->height())), why, edNfkPath);
}

} // namespace vandrel
