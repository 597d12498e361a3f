/*
 * Redirects QSettings and XDG_DATA_HOME to the temporary folder on construction and puts the
 * variable back on destruction. The static functions open the default store, so a TestSettings has
 * to exist before they are called for them to reach that folder.
 */
#include "support/TestSettings.h"

#include "app/Application.h"

#include <QFile>
#include <QSettings>

TestSettings::TestSettings()
{
    setApplicationIdentity();
    QSettings::setDefaultFormat(QSettings::NativeFormat);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path());
    if (qEnvironmentVariableIsSet("XDG_DATA_HOME"))
        m_oldDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("data"))));
}

TestSettings::~TestSettings()
{
    // No value means the variable was unset before, which differs from set but empty: the first is
    // removed again, the second restored.
    if (m_oldDataHome)
        qputenv("XDG_DATA_HOME", *m_oldDataHome);
    else
        qunsetenv("XDG_DATA_HOME");
}

QString TestSettings::fileName() const
{
    return QSettings().fileName();
}

void TestSettings::put(const QVariantMap &values)
{
    QSettings settings;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        settings.setValue(it.key(), it.value());
}

QStringList TestSettings::contents()
{
    const QSettings settings;
    QStringList lines;
    for (const QString &name : settings.allKeys())
        lines << name + u'=' + settings.value(name).toString();
    lines.sort();
    return lines;
}
