/*
 * Ties each dictionary's name to a pointer to member, so a caller can look one up or walk the
 * table against the Dictionaries object it holds.
 */
#pragma once

#include "entry/Dictionaries.h"

#include <QByteArray>

#include <map>

// The main window's dictionaries by their names, in the order of the names.
inline const std::map<QByteArray, NameDictionary Dictionaries::*> &dictionariesByName()
{
    // Built on the first call and shared afterwards. The map sorts by bytes, so BDImionaM is
    // walked before BDImionaO, whatever the order here.
    static const std::map<QByteArray, NameDictionary Dictionaries::*> names = {
        {"BDImiona", &Dictionaries::BDImiona},
        {"BDImionaK", &Dictionaries::BDImionaK},
        {"BDImionaO", &Dictionaries::BDImionaO},
        {"BDImionaM", &Dictionaries::BDImionaM},
        {"BDNazwiskaOrg", &Dictionaries::BDNazwiskaOrg},
        {"BDNazwiskaOrgK", &Dictionaries::BDNazwiskaOrgK},
        {"BDNazwiskaWsp", &Dictionaries::BDNazwiskaWsp},
        {"BDNazwiskaWspK", &Dictionaries::BDNazwiskaWspK},
        {"BDNazwiskaM", &Dictionaries::BDNazwiskaM},
        {"BDMiejscowosc", &Dictionaries::BDMiejscowosc},
    };
    return names;
}
