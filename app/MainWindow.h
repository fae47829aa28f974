#pragma once
#include "app/ColumnHeader.h"
#include "app/FramePace.h"
#include "app/Keys.h"
#include "app/Notification.h"
#include "app/ScrollBarView.h"
#include "app/TablePorts.h"
#include "app/Toolbar.h"
#include "app/WindowPorts.h"
#include "core/State.h"
#include "platform/ports/WindowVisibility.h"
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QLineEdit;
class QMenu;
class QScrollBar;

namespace vandrel {

class FavouritesKeeper;
class HeaderBar;
class Launch;
class ListSurface;
class PictureBox;
class RecordedPicture;
class ServerTable;
class StatusBar;
class TrayIcon;
class TrayToggle;
class TypeToFind;
struct Settings;
struct ServerList;

// Stored colours (0x00BBGGRR) of the window.
constexpr unsigned kToolbarColour = 0x715F51; // RGB(0x51, 0x5F, 0x71)

// The main window fmVandrel: its controls at their fixed places, the ports the rest of the
// program draws through, and its events, each handed to the one object that decides.
class MainWindow : public QWidget,
                   public ListMenuPort,
                   public StatusPort,
                   public ToolbarPort,
                   public SurfacePort,
                   public ArrowsPort {
    Q_OBJECT
  public:
    MainWindow();
    ~MainWindow() override;

    // Who handles the controls' events.
    struct Handlers {
        ServerTable& table;
        ColumnHeader& header;
        Toolbar& toolbar;
        Launch& launch;
        Keys& keys;
        TypeToFind& find;
        TrayToggle& tray;
        Settings& settings;     // the "Show message" box's setting
        const ServerList& list; // the pop-up menu asks for a selection
        FavouritesKeeper& favourites;
        std::function<void()> showSetup, showAbout;
        std::function<void()> closing; // shut-down; the window closes afterwards
        std::function<void(int height)> listResized;
    };
    void attach(Handlers handlers);
    // The handlers are going: no event reaches them any more.
    void detach();

    // The list surface shows this picture, drawn in the list font.
    void showPicture(const RecordedPicture* picture);
    ScrollBarPort& scrollBar() { return *scrollBarView_; }
    // The list and its header, as the list's reader tells them.
    ListSurface& listSurface() { return *listView; }
    HeaderBar& headerBar() { return *headerView; }
    NotificationPort& notification() { return *notification_; }
    WindowVisibility& trayWindow();
    // The header's widths: applied (each at least its minimum) and returned as applied.
    std::array<int, kSections> setColumnWidths(const std::array<int, kSections>& widths);
    std::array<int, kSections> columnWidths() const;
    void setShowMessage(bool ticked);
    // Where the window is, and, when maximised, where it goes back to.
    WindowPlace place() const;
    // Placed there before it is shown, on a screen of the desktop.
    void setPlace(const WindowPlace& place);

    // Steps of start-up and shut-down that work on the controls.
    void drawBevel();
    void createIpMemo();
    void createArrows();
    void destroyIpMemo();

    // The ports.
    void setCaption(const std::string& text) override;
    void setStatusText(int panel, const std::string& text) override;
    void setIpMemoText(const std::string& text) override;
    void setIpMemoVisible(bool visible) override;
    bool ipMemoHidden() override;
    void drawButton(ButtonCode button, int picture) override;
    void repaintButtons() override;
    void pictureChanged() override;
    void placeArrows(const ArrowPlaces& places) override;
    void openListMenu() override;

  protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

  private:
    PictureBox* makeButton(const ToolbarButton& button);
    PictureBox* buttonOf(ButtonCode code) const;
    // True when the key was the window's or the list's; with `typing`, printable text goes to
    // type to find.
    bool formKeyDown(QKeyEvent* event, bool typing);
    void keepNormalPlace();
    void popUpListMenu();
    // Recomputes the toolbar's hot button from a point of a control in toolbarPanel coordinates.
    void updateButtons(QWidget* control, QPoint point);

    // The controls; each keeps its name in the layout as its object name.
    QWidget* toolbarPanel;
    PictureBox* fightButton;
    PictureBox* refreshButton;
    PictureBox* copyButton;
    PictureBox* bevel;
    PictureBox* setupButton;
    PictureBox* aboutButton;
    HeaderBar* headerView;
    ListSurface* listView;
    QScrollBar* listScroll;
    StatusBar* statusBar;
    QCheckBox* showMessageBox;
    QMenu* listMenu;
    QAction* connectAction;
    QAction* spectateAction;
    QAction* copyAction;
    QAction* favouriteAction;
    TrayIcon* trayIcon;
    // Created by start-up; ipMemo is gone again after shut-down.
    QLineEdit* ipMemo = nullptr;
    PictureBox* arrowUp = nullptr;
    PictureBox* arrowDown = nullptr;

    WindowPlace normalPlace_ = kLayoutPlace;
    std::unique_ptr<ScrollBarView> scrollBarView_;
    std::unique_ptr<Notification> notification_;
    std::unique_ptr<Handlers> handlers_;
    std::unique_ptr<QObject> attached_;
    // The window is painted at most once a frame, the paint held back going past the pace to
    // the widget's own handling; its caption is set at most once a frame.
    FramePace paintPace_{this, [this] {
                             QEvent paint(QEvent::UpdateRequest);
                             QWidget::event(&paint);
                         }};
    QString caption_; // the newest caption
    FramePace captionPace_{this, [this] { setWindowTitle(caption_); }};
};

} // namespace vandrel
