#pragma once

#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>

#include <optional>

// Points the settings store (QSettings "KRQ"/"Wpisownik") and the per-user data folder, where
// the recovery journals live, at a fresh temporary folder for the life of the object, so tests
// never read or write the user's own settings or journals.
class TestSettings {
public:
    TestSettings();
    ~TestSettings();
    QString path() const { return m_dir.path(); }
    // The settings file that the store writes to.
    QString fileName() const;

    // Writes the values ("group/name" keys) into the store.
    static void put(const QVariantMap &values);
    // "name=value" of everything in the store, sorted.
    static QStringList contents();

private:
    QTemporaryDir m_dir;
    std::optional<QByteArray> m_oldDataHome;
};
