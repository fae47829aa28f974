#include "app/Translation.h"
#include <QCoreApplication>
#include <QLibraryInfo>

namespace vandrel {

bool Translation::install(const QLocale& locale) {
    // Installed and built alike, the files lie at the same place relative to the program.
    const QString folder =
        QCoreApplication::applicationDirPath() + QStringLiteral("/" VANDREL_TRANSLATIONS_DIR);
    // In the order the user gave the languages; English, the code's own, ends the search, so
    // that LANGUAGE=en:ru stays English.
    for (const QString& name : locale.uiLanguages()) {
        const QLocale language(name);
        if (language.language() == QLocale::English) return false;
        if (!program_.load(language, QStringLiteral("vandrel"), QStringLiteral("_"), folder))
            continue;
        QCoreApplication::installTranslator(&program_);
        if (qt_.load(language, QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(&qt_);
        return true;
    }
    return false;
}

} // namespace vandrel
