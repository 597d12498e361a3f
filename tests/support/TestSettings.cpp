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
