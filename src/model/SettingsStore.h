#pragma once

#include "model/IndexKind.h"

#include <QString>
#include <QtGlobal>

#include <optional>
#include <utility>
#include <vector>

// The per-user settings store (QSettings "KRQ"/"Wpisownik"): column settings of the three
// kinds and the indexer's configuration. Every value is a 32-bit integer, read and written on
// its own; a value that is missing or of another kind keeps the default, and nothing is ever
// reported.

// The configuration values found in the store; an empty optional was absent or unusable.
struct StoredConfiguration {
    std::optional<bool> uzupRok, uzupAkt;
    std::optional<bool> podpowiedziCzeste, podpowiedziWspolne;
    std::optional<bool> skanZaWierszem;
    std::optional<bool> otwierajOstatni;
    std::optional<bool> uzupNazwiskoWsp, uzupPlec, dopasujPrzystanki;
    std::optional<qint32> autorId;
};

// Reads the column settings of every kind into the catalogue and returns the configuration.
// A kind whose positions are not a permutation of its catalogue numbers gets the default
// visibility and positions back, so every lookup by place finds a column.
StoredConfiguration loadAllSettings();

// Sets the width of each definition named by a tag and writes it as key + "_width".
// Tags that name no definition of the kind are skipped.
void storeColumnWidths(IndexKind kind, const std::vector<std::pair<int, int>> &tagAndWidth);

// Whether any width of the kind's columns was ever stored, by the user or a closed index.
bool hasStoredColumnWidths(IndexKind kind);

// Writes key + "_visible", key + "_position" and key + "_tabstop" of every definition of the
// kind.
void storeColumnSettings(IndexKind kind);

// Writes both fill options; the ID only when its text is a 32-bit integer.
void storeConfiguration(bool uzupRok, bool uzupAkt, const QString &autorIdText);

// Writes the two proposal options beside the fill options.
void storeProposalOptions(bool podpowiedziCzeste, bool podpowiedziWspolne);

// Writes whether the last index is reopened at start, beside the fill options; off removes
// the value.
void storeStartOption(bool otwierajOstatni);

// Writes whether "nazwisko (wsp)" and "płeć" fill themselves from their row; on, the default,
// removes the value.
void storeNewUserAids(bool uzupNazwiskoWsp, bool uzupPlec, bool dopasujPrzystanki);

// Writes whether the scan follows the current row, beside the fill options.
void storeScanFollowsRow(bool skanZaWierszem);

// The value of a decimal integer text (surrounding blanks allowed), if it fits in 32 bits.
std::optional<qint32> int32FromText(const QString &text);
