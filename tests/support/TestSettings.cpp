#include "support/TestSettings.h"

#include "app/Application.h"

#include <QSettings>

TestSettings::TestSettings()
{
    setApplicationIdentity();
    QSettings::setDefaultFormat(QSettings::NativeFormat);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path());
}

TestSettings::~TestSettings() = default;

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
