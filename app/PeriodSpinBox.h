#pragma once
#include <QSpinBox>

namespace vandrel {

// A spin box that lets any number be typed and takes it clamped into its range when the text
// is read (Enter, leaving the box), instead of refusing the keystroke or falling back to the
// previous value.
class PeriodSpinBox : public QSpinBox {
  public:
    PeriodSpinBox(QWidget* parent, int minimum, int maximum);

  protected:
    QValidator::State validate(QString& text, int& pos) const override;
    void fixup(QString& text) const override;
};

} // namespace vandrel
