#pragma once
// The window's texts are English in the code; for a user whose locale asks for a language the
// program has a translation of (Russian), that translation stands in, with Qt's own texts in
// it where the system has them. Installed before any window is built.
#include <QLocale>
#include <QTranslator>

namespace vandrel {

class Translation {
  public:
    // Removed again with the object. False when the locale keeps the English texts.
    bool install(const QLocale& locale = QLocale());

  private:
    QTranslator program_;
    QTranslator qt_;
};

} // namespace vandrel
