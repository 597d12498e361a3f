/*
 * Carries the options between the running program and the settings store. Loading overwrites
 * values set earlier in the run.
 */
#include "model/Configuration.h"

#include "model/SettingsStore.h"

void Configuration::loadFromStore()
{
    const StoredConfiguration stored = loadAllSettings();
    if (stored.uzupRok)
        m_fillYear = *stored.uzupRok;
    if (stored.uzupAkt)
        m_fillActNumber = *stored.uzupAkt;
    if (stored.podpowiedziCzeste)
        m_proposeMostFrequent = *stored.podpowiedziCzeste;
    if (stored.podpowiedziWspolne)
        m_proposeShared = *stored.podpowiedziWspolne;
    if (stored.skanZaWierszem)
        m_scanFollowsRow = *stored.skanZaWierszem;
    if (stored.otwierajOstatni)
        m_openLastIndex = *stored.otwierajOstatni;
    // Tests whether a value was stored, not what it is: a stored false must replace the default
    // true.
    if (stored.uzupNazwiskoWsp)
        m_fillSurname = *stored.uzupNazwiskoWsp;
    if (stored.uzupPlec)
        m_fillSex = *stored.uzupPlec;
    if (stored.dopasujPrzystanki)
        m_fitStopsByItself = *stored.dopasujPrzystanki;
    // The store holds the ID as a number, so 42 comes back as the text "42".
    if (stored.autorId)
        m_indexerId = QString::number(*stored.autorId);
}

void Configuration::store() const
{
    storeConfiguration(m_fillYear, m_fillActNumber, m_indexerId);
    storeProposalOptions(m_proposeMostFrequent, m_proposeShared);
    storeStartOption(m_openLastIndex);
    storeNewUserAids(m_fillSurname, m_fillSex, m_fitStopsByItself);
}
