#pragma once

#include <QTemporaryDir>

// Points the settings store (QSettings "KRQ"/"Wpisownik") at a fresh temporary folder for
// the life of the object, so tests never read or write the user's own settings.
class TestSettings {
public:
    TestSettings();
    ~TestSettings();
    QString path() const { return m_dir.path(); }
    // The settings file that the store writes to.
    QString fileName() const;

private:
    QTemporaryDir m_dir;
};
