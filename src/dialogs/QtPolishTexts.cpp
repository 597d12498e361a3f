/*
 * Loads Qt's qtbase texts for Polish from Qt's own translations directory and installs them; when
 * loading fails, the unique_ptr deletes the translator, which also detaches it from the
 * application.
 */
#include "dialogs/QtPolishTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

bool installQtPolishTexts(QCoreApplication &app)
{
    auto texts = std::make_unique<QTranslator>(&app);
    if (!texts->load(QLocale(QLocale::Polish), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    // The application owns the translator from here on.
    return QCoreApplication::installTranslator(texts.release());
}
