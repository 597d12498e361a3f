#pragma once

#include <QString>

// The indexer's configuration for the run: the ID as typed, the fill options and the proposal
// options. It is loaded from the settings store once and stored only when the indexer confirms a
// change; whatever was typed stays in force for the run either way.
class Configuration {
public:
    const QString &indexerId() const { return m_indexerId; }
    bool fillYear() const { return m_fillYear; }
    bool fillActNumber() const { return m_fillActNumber; }
    // "Podpowiadaj najczęściej wpisywane" and "Wspólne podpowiedzi imion i nazwisk".
    bool proposeMostFrequent() const { return m_proposeMostFrequent; }
    bool proposeShared() const { return m_proposeShared; }
    // "Skan bieżącego wiersza": the scans tree follows the current row.
    bool scanFollowsRow() const { return m_scanFollowsRow; }
    // "Otwieraj ostatni indeks przy starcie".
    bool openLastIndex() const { return m_openLastIndex; }
    // An empty "nazwisko (wsp)" reached gets the row's "nazwisko (org)"; an empty "płeć" the
    // sex recorded for the row's given name. On for a new user.
    bool fillSurname() const { return m_fillSurname; }
    bool fillSex() const { return m_fillSex; }
    // "Dopasuj przystanki Tab" done by itself after the first rows of a new index while every
    // shown column is a stop. On for a new user.
    bool fitStopsByItself() const { return m_fitStopsByItself; }

    void setIndexerId(const QString &id) { m_indexerId = id; }
    void setFillYear(bool fill) { m_fillYear = fill; }
    void setFillActNumber(bool fill) { m_fillActNumber = fill; }
    void setProposeMostFrequent(bool on) { m_proposeMostFrequent = on; }
    void setProposeShared(bool on) { m_proposeShared = on; }
    void setScanFollowsRow(bool on) { m_scanFollowsRow = on; }
    void setOpenLastIndex(bool on) { m_openLastIndex = on; }
    void setFillSurname(bool on) { m_fillSurname = on; }
    void setFillSex(bool on) { m_fillSex = on; }
    void setFitStopsByItself(bool on) { m_fitStopsByItself = on; }

    // Takes the values found in the settings store (with the column settings of every kind
    // into the catalogue); values that are missing keep what is here.
    void loadFromStore();
    // Writes the fill and proposal options, and the ID when it is a 32-bit integer.
    void store() const;

private:
    QString m_indexerId;
    bool m_fillYear = false;
    bool m_fillActNumber = false;
    bool m_proposeMostFrequent = false;
    bool m_proposeShared = false;
    bool m_scanFollowsRow = false;
    bool m_openLastIndex = false;
    bool m_fillSurname = true;
    bool m_fillSex = true;
    bool m_fitStopsByItself = true;
};
