#include "app/PeriodSpinBox.h"
#include <QLineEdit>
#include <algorithm>

namespace vandrel {

namespace {
// Long enough for any value of the range with a few digits to spare, short enough that the
// number always fits in a long long.
constexpr int kMaxDigits = 9;

bool allDigits(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}
} // namespace

PeriodSpinBox::PeriodSpinBox(QWidget* parent, int minimum, int maximum) : QSpinBox(parent) {
    setRange(minimum, maximum);
    lineEdit()->setMaxLength(kMaxDigits);
}

QValidator::State PeriodSpinBox::validate(QString& text, int&) const {
    const QString t = text.trimmed();
    if (t.isEmpty()) return QValidator::Intermediate;
    if (t.size() > kMaxDigits || !allDigits(t)) return QValidator::Invalid;
    const long long v = t.toLongLong();
    return v >= minimum() && v <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
}

void PeriodSpinBox::fixup(QString& text) const {
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > kMaxDigits || !allDigits(t)) {
        text = QString::number(value());
        return;
    }
    text = QString::number(std::clamp<long long>(t.toLongLong(), minimum(), maximum()));
}

} // namespace vandrel
