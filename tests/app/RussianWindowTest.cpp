// The window under a Russian locale, with the translation installed the way the program does.
#include "WindowFixture.h"
#include "app/AboutDialog.h"
#include "app/HeaderBar.h"
#include "app/ListSurface.h"
#include "app/LogOutputs.h"
#include "app/PeriodSpinBox.h"
#include "app/ScreenText.h"
#include "app/SessionView.h"
#include "app/SetupDialog.h"
#include "app/StatusBar.h"
#include "app/ToolbarPictures.h"
#include "app/Translation.h"
#include "app/Version.h"
#include "core/Cp1251.h"
#include "platform/qt/Fonts.h"
#include "tests/support/RecordingPorts.h"
#include <QAction>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>

using namespace vandrel;
using namespace vandrel::test;

namespace {

// Installing is a separate step from open(), because a test may need the English window first or
// no window at all.
class RussianWindow : public WindowFixture {
  protected:
    // A failed ASSERT leaves only this function. The test body would go on with English texts.
    void install() { ASSERT_TRUE(translation.install(QLocale("ru_RU"))); }
    Translation translation;
};

// Players as the list counts them: the first digit of each server's load.
std::vector<Server> listing(int servers, int players) {
    std::vector<Server> servs;
    for (int i = 0; i < servers; ++i) {
        // At most 9 players go to a server, so that the load keeps a single digit in front. 21
        // players on 5 servers become 9, 9, 3, 0, 0; players beyond 9 per server would be dropped.
        const int here = std::min(players, 9);
        players -= here;
        servs.push_back(
            serv("127.0.4." + std::to_string(i + 1), "dm2", "DM", std::to_string(here) + "/9"));
    }
    return servs;
}

// Every text a person reads in these windows, in the order their controls were made.
QStringList texts(const std::vector<QWidget*>& windows) {
    QStringList out;
    for (QWidget* window : windows) {
        out << window->windowTitle();
        // The search goes through all levels below the window, so controls nested in tabs and
        // group boxes are found too.
        for (QObject* o : window->findChildren<QObject*>()) {
            if (auto* l = qobject_cast<QLabel*>(o)) out << l->text();
            if (auto* b = qobject_cast<QAbstractButton*>(o)) out << b->text();
            if (auto* g = qobject_cast<QGroupBox*>(o)) out << g->title();
            if (auto* a = qobject_cast<QAction*>(o)) out << a->text();
            if (auto* t = qobject_cast<QTabWidget*>(o))
                for (int i = 0; i < t->count(); ++i)
                    out << t->tabText(i);
            if (auto* h = qobject_cast<HeaderBar*>(o))
                for (int i = 0; i < h->count(); ++i)
                    out << h->model()->headerData(i, Qt::Horizontal).toString();
        }
    }
    // Controls without text drop out. Two lists can then be compared by index only while the same
    // controls are empty in both languages.
    out.removeAll(QString());
    return out;
}

// Gives an empty string for a widget that is neither a label nor a button.
QString textOf(QWidget* w) {
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    return {};
}

TEST_F(RussianWindow, CaptionCountsInThePluralOfEachNumber) {
    install();
    open();
    // Servers and players choose their forms independently. 1 and 21 take the singular, 3 the form
    // for few, and 5, 11 and 12 the form for many, so the last digit alone does not decide.
    const struct {
        int servers, players;
        const char* caption;
    } cases[] = {
        {1, 3, "NFK Vandrel - 1 сервер / 3 игрока."},
        {3, 5, "NFK Vandrel - 3 сервера / 5 игроков."},
        {5, 21, "NFK Vandrel - 5 серверов / 21 игрок."},
        {21, 1, "NFK Vandrel - 21 сервер / 1 игрок."},
        {11, 12, "NFK Vandrel - 11 серверов / 12 игроков."},
    };
    for (const auto& c : cases) {
        showListing(listing(c.servers, c.players));
        EXPECT_EQ(shownCaption(*window), QString::fromUtf8(c.caption));
    }
}

TEST_F(RussianWindow, MenuDialogsAndToolbarSpeakRussian) {
    install();
    MainWindow& w = open();
    EXPECT_EQ(control<QAction>(w, "pbConnect")->text(), "Подключиться");
    EXPECT_EQ(control<QAction>(w, "pbConnectSpect")->text(), "Подключиться зрителем");
    EXPECT_EQ(inside().setup().windowTitle(), "Настройка");
    EXPECT_EQ(inside().about().windowTitle(), "О программе");
    // A label too wide for its picture would keep its English.
    for (const ButtonLabel& label : buttonLabels())
        EXPECT_TRUE(label.fits) << label.english.toStdString() << ": \""
                                << label.translated.toStdString() << "\" is too wide";
    EXPECT_EQ(toolbarLabels(), QStringList({"ОПЦИИ", "ОБНОВИТЬ", "В БОЙ", "КОПИЯ", "ИНФО"}));
}

// The message quotes the toolbar label, so the two translations have to change together.
TEST_F(RussianWindow, FightWithoutAGameNamesTheButtonAndTabAsShown) {
    install();
    MainWindow& w = open();
    showListing(listing(1, 1));
    QTest::keyClick(&w, Qt::Key_Return);
    EXPECT_EQ(control<StatusBar>(w, "sbStatus")->text(0),
              "NFK не указан: выберите игру в ОПЦИИ, вкладка «Бой»");
    // Halving a picture index gives the index of its label, as two neighbouring pictures belong to
    // one button.
    EXPECT_EQ(toolbarLabels().at(kSetupNormal / 2), "ОПЦИИ"); // what the button shows
}

// A text the code shows without passing it through the translation stays English: here it
// would be the same in both languages. Names alone are.
TEST_F(RussianWindow, NoTextOfTheWindowStaysEnglish) {
    // A function rather than a stored list, because program.reset() below ends the first window
    // and its dialogs, and the pointers must be fetched again from the second.
    const auto windows = [this] {
        return std::vector<QWidget*>{&v().window(), &inside().setup(), &inside().about()};
    };
    open();
    // The English texts and picture are copied out before the program is replaced, then the window
    // is built anew so that its controls take their texts in Russian.
    const QStringList english = texts(windows());
    const QImage englishFight = ilImages()[kFightNormal];
    program.reset();
    install();
    open();
    const QStringList russian = texts(windows());
    const QStringList names = {"NFK Vandrel", "NFK Vandrel v1.2", "IP", kWebAddress,
                               QString("mailto:") + kMailAddress};
    // Has to stop the test: the loop below pairs the two lists by index and would read past the
    // shorter one.
    ASSERT_EQ(russian.size(), english.size()) << russian.join(" | ").toStdString();
    for (qsizetype i = 0; i < english.size(); ++i) {
        if (names.contains(english[i])) continue;
        EXPECT_NE(russian[i].toStdString(), english[i].toStdString());
    }
    EXPECT_NE(ilImages()[kFightNormal], englishFight); // the pictures follow the language
}

// Where a label's or a check box's text lies in its parent, as wide as the text is.
QRect textRect(QWidget* w) {
    // Starts from the whole widget; for a check box the style then says where the text begins,
    // right of the box itself.
    QRect room = w->rect();
    if (auto* b = qobject_cast<QCheckBox*>(w)) {
        QStyleOptionButton option;
        option.initFrom(b);
        option.text = b->text();
        room = b->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, b);
    }
    // The left edge stays and the width becomes that of the unclipped text, so the result can
    // stick out of the widget. That is how a cut text is noticed.
    room.setWidth(w->fontMetrics().horizontalAdvance(textOf(w)));
    // Moves the rectangle into the parent's coordinates, the ones geometry() and x() use.
    return room.translated(w->pos());
}

// The places were made for the English texts; the Russian ones show whole, and a row's left
// text ends before what stands right of it.
TEST_F(RussianWindow, SetupTextsShowWholeAndClearOfTheirNeighbours) {
    install();
    open();
    SetupDialog& d = inside().setup();
    for (QWidget* w : d.findChildren<QWidget*>()) {
        if (!qobject_cast<QLabel*>(w) && !qobject_cast<QCheckBox*>(w)) continue;
        SCOPED_TRACE(textOf(w).toStdString());
        // Both sides are in the parent's coordinates. The next check takes the parent's own rect,
        // since a label may hold its text and still be cut off by the parent.
        EXPECT_TRUE(w->geometry().contains(textRect(w)));
        EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry()));
    }
    const std::pair<QWidget*, QWidget*> rows[] = {{d.nfkPathLabel, d.nfkPathExample},
                                                  {d.cmdLineLabel, d.cmdLineExample},
                                                  {d.logsDirLabel, d.logsDirExample},
                                                  {d.autorefBox, d.arefSpin}};
    // Measures to the end of the text, not of the label, whose empty part may reach under its
    // neighbour.
    for (const auto& [left, right] : rows)
        EXPECT_LT(textRect(left).right(), right->x()) << textOf(left).toStdString();
}

struct RecordingNotices : NoticeBoxPort {
    void showNotice(const std::string& text) override { shown.push_back(text); }
    std::vector<std::string> shown;
};

// The network and the settings make some of the window's texts in English, the window says
// them in Russian.
TEST_F(RussianWindow, TextsMadeBelowTheWindowReachItsPortsInCp1251) {
    // No window is opened here: the view talks to recording ports, which keep the bytes as they
    // arrive.
    install();
    RecordingPorts p;
    SessionView view({p.list, p.button, p.status, p.output, p.life, p.box});
    view.connectFailed(10061);
    view.disconnected();
    view.reconnectDue(3);
    view.monitorActivated();
    EXPECT_EQ(p.list.notices, (std::vector<std::string>{
                                  utf8ToCp1251("Ошибка 10061: мастер-сервер отклонил соединение"),
                                  utf8ToCp1251("Соединение с ROREdedir разорвано")}));
    // The literal is broken before the 3 because a hex escape takes all the hex digits that
    // follow, so \xB93 would be read as one character.
    EXPECT_EQ(p.status.caption, "\xCF\xEE\xE4\xEA\xEB\xFE\xF7\xE5\xED\xE8\xE5... \xB9"
                                "3"); // "Подключение... №3"
    EXPECT_EQ(p.log.starting("showMessage:"),
              (std::vector<std::string>{"showMessage:" + utf8ToCp1251("Отладка включена")}));

    RecordingNotices notices;
    WebScriptNotice webNotice(notices);
    // The path is already in CP1251 when it is handed over and has to come out unchanged inside
    // the translated sentence, not converted a second time.
    const std::string path = utf8ToCp1251("/home/игрок/test.js");
    webNotice.showNotice(WebScriptNoticePort::Kind::Unwritten, path);
    EXPECT_EQ(notices.shown, (std::vector<std::string>{utf8ToCp1251(
                                 "Веб-сценарий /home/игрок/test.js не удаётся записать; "
                                 "веб-страница показывает то, что было записано последним.")}));
}

// Beside its code, a failed attempt's reason fits the list area in either language.
TEST_F(RussianWindow, ConnectErrorsFitTheListArea) {
    MainWindow& w = open();
    const int width = control<ListSurface>(w, "imServs")->width();
    const QFontMetrics metrics(listFont());
    // English goes first because the loop has no step that takes the translation out again. The
    // texts are asked for anew in each pass, so installing it after the window was opened is
    // enough.
    for (bool russian : {false, true}) {
        if (russian) install();
        for (uint16_t code : {10061, 10060, 11001, 10065, 10051, 10013, 10001, 10111}) {
            const QString text = screenText(connectErrorText(code));
            EXPECT_TRUE(text.startsWith(russian ? QString::fromUtf8("Ошибка %1: ").arg(code)
                                                : QString("Error %1: ").arg(code)))
                << text.toStdString();
            // 5 is the x at which the table starts a notice, so the text has to fit in what is
            // left of the width.
            EXPECT_LE(5 + metrics.horizontalAdvance(text), width) << text.toStdString();
        }
    }
}

// Ukrainian is among them: install() must refuse it and not fall back to Russian. After a refusal,
// translate() returns the source text.
TEST(Translation, OtherLanguagesKeepTheEnglishTexts) {
    for (const char* name : {"en_US", "de_DE", "uk_UA", "C"}) {
        Translation translation;
        EXPECT_FALSE(translation.install(QLocale(name))) << name;
        EXPECT_EQ(QCoreApplication::translate("vandrel::MainWindow", "Connect"), "Connect");
    }
}

} // namespace
