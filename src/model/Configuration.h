#pragma once

#include <QString>

// The indexer's configuration for the run: the ID as typed and the two fill options. It is
// loaded from the settings store once and stored only when the indexer confirms a change;
// whatever was typed stays in force for the run either way.
class Configuration {
public:
    const QString &indexerId() const { return m_indexerId; }
    bool fillYear() const { return m_fillYear; }
    bool fillActNumber() const { return m_fillActNumber; }

    void setIndexerId(const QString &id) { m_indexerId = id; }
    void setFillYear(bool fill) { m_fillYear = fill; }
    void setFillActNumber(bool fill) { m_fillActNumber = fill; }

    // Takes the values found in the settings store (with the column settings of every kind
    // into the catalogue); values that are missing keep what is here.
    void loadFromStore();
    // Writes both fill options, and the ID when it is a 32-bit integer.
    void store() const;

private:
    QString m_indexerId;
    bool m_fillYear = false;
    bool m_fillActNumber = false;
};
