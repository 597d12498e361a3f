#pragma once

#include "entry/NameDictionary.h"
#include "model/CellTable.h"
#include "model/IndexKind.h"

#include <QByteArray>

#include <vector>

// The ten name dictionaries of the main window and which columns of each kind feed them.
struct Dictionaries {
    NameDictionary BDImiona, BDImionaK, BDImionaO, BDImionaM, BDNazwiskaOrg, BDNazwiskaOrgK,
        BDNazwiskaWsp, BDNazwiskaWspK, BDNazwiskaM, BDMiejscowosc;

    // The dictionary of the column with this key in an index of this kind, or null.
    NameDictionary *DictionaryForColumn(IndexKind kind, const QByteArray &key);
    // Empties the dictionaries the kind uses (seven, or ten for marriages); the others keep
    // their entries.
    void ResetDictionaries(IndexKind kind);
    // Adds every data row's cell of each column with a dictionary, hidden columns and empty
    // cells included. columnTags[c] is the catalogue number (Tag) of table column c.
    void FillDictionaries(IndexKind kind, const CellTable &cells,
                          const std::vector<int> &columnTags);
};
