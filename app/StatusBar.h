#pragma once
#include <QString>
#include <QWidget>
#include <vector>

namespace vandrel {

// A status bar of sunken text panels of fixed widths, without a size grip.
class StatusBar : public QWidget {
    Q_OBJECT
  public:
    StatusBar(QWidget* parent, const QRect& geometry, std::vector<int> panelWidths);

    void setText(int panel, const QString& text);
    QString text(int panel) const;
    QRect panelRect(int panel) const;

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    std::vector<int> widths_;
    std::vector<QString> texts_;
};

} // namespace vandrel
