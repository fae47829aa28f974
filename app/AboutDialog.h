#pragma once
#include "app/Version.h"
#include "platform/ports/LinkOpener.h"
#include <QDialog>
#include <array>

class QLabel;

namespace vandrel {

// The About dialog fmAbout: a borderless box with the banner, the credits and two links. A
// click anywhere but on a link closes it.
class AboutDialog : public QDialog {
    Q_OBJECT
  public:
    AboutDialog(QWidget* parent, LinkOpenerPort& links);

    // The controls: the banner, the labels and the frame drawn above them all.
    QLabel* banner;
    std::array<QLabel*, 11> labels; // nine centred texts, the web link and the mail link
    QWidget* frame;

    void formClick();
    void webLinkClick();
    void mailLinkClick();
    // Centred on the screen at each showing.
    void setVisible(bool visible) override;

  protected:
    // No keyboard control: a click closes the box, no key does (not even Escape).
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    LinkOpenerPort& links_;
    bool pressed_ = false;
};

} // namespace vandrel
