#pragma once

#include <QByteArray>
#include <QList>

#include <vector>

// Seeded births entries of a rural parish: a few recurring families and villages, one year,
// acts numbered on from page to page.
struct BirthEntry {
    // Births keys of the typed columns and the text each one gets.
    QList<std::pair<QByteArray, QString>> cells;
};

std::vector<BirthEntry> registerPages(unsigned seed, int pages, int entriesPerPage);
