#pragma once
#include "app/VandrelOptions.h"
#include "core/Sorting.h"
#include <QWidget>
#include <memory>

class QAction;
class QCheckBox;
class QLineEdit;
class QMenu;
class QScrollBar;

namespace vandrel {

class HeaderBar;
class ListSurface;
class PictureBox;
class StatusBar;
class TfmAbout;
class TfmSetup;
class TrayIcon;
class Vandrel;

// Stored colours (0x00BBGGRR) of the window.
constexpr unsigned kToolbarColour = 0x715F51; // RGB(0x51, 0x5F, 0x71)

// The main window fmVandrel: its controls at their fixed places and its event handlers,
// which hand the work to the controller.
class MainWindow : public QWidget {
    Q_OBJECT
  public:
    explicit MainWindow(VandrelOptions options);
    ~MainWindow() override;

    Vandrel& vandrel() { return *vandrel_; }

    // The controls, by their names in the layout.
    QWidget* pMenu;
    PictureBox* iFight;
    PictureBox* iRefresh;
    PictureBox* iCopy;
    PictureBox* imBevel;
    PictureBox* iSetup;
    PictureBox* iAbout;
    HeaderBar* hcTopServs;
    ListSurface* imServs;
    QScrollBar* sbScroll;
    StatusBar* sbStatus;
    QCheckBox* CheckBox1;
    QMenu* PopupMenu1;
    QAction* pbConnect;
    QAction* pbConnectSpect;
    QAction* pbCopy;
    TrayIcon* trayIcon;
    // Created by start-up; IpMemo is gone again after shut-down.
    QLineEdit* IpMemo = nullptr;
    PictureBox* ArrowUp = nullptr;
    PictureBox* ArrowDown = nullptr;
    // The dialogs, made once after the window's first start-up.
    TfmSetup* fmSetup;
    TfmAbout* fmAbout;

    // Steps of start-up and shut-down that work on the controls.
    void drawBevel();
    void createIpMemo();
    void createArrows();
    void placeArrows(const ArrowPlaces& places);
    void destroyIpMemo();

    // Event handlers.
    void hcTopServsSectionClick(int section);
    void hcTopServsSectionResize(int section);
    void imServsMouseDown(Qt::MouseButton button, int y);
    void imServsDblClick();
    void sbScrollChange();
    void iFightMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void iRefreshClick();
    void iCopyClick();
    void iSetupClick();
    void iAboutClick();
    void pMenuMouseMove(int x, int y);
    void iFightMouseMove(int x, int y);
    void iRefreshMouseMove(int x, int y);
    void iCopyMouseMove(int x, int y);
    void iSetupMouseMove(int x, int y);
    void iAboutMouseMove(int x, int y);
    // Recomputes the toolbar's hot button from a point in pMenu coordinates.
    void UpdateButtons(int x, int y);
    void CheckBox1Click();
    void FormKeyDown(QKeyEvent* event);
    void PopupMenu1Popup();
    void pbConnectClick();
    void pbConnectSpectClick();
    void pbCopyClick();
    void TrayIconMouseDown();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    PictureBox* toolbarButton(int left);

    std::unique_ptr<Vandrel> vandrel_;
};

} // namespace vandrel
