/*
 * Holds a fixed table of keys with their Polish descriptions, built at compile time, and hands it
 * out as a read-only view. The entries are grouped by area, and those of one area stand next to
 * one another.
 */
#include "app/KeyTable.h"

#include <array>

namespace {

constexpr const char *kGrid = "Tabela indeksu";
constexpr const char *kEditor = "Edycja komórki";
constexpr const char *kViewer = "Zdjęcie (z tabeli)";
constexpr const char *kCompare = "Porównanie z indeksem";

// The array's length is deduced from its entries, so a new one needs no count changed, but each
// must be written as KeyTableEntry for the deduction to work.
constexpr std::array kKeys{
    KeyTableEntry{kGrid, "Tab",
                  "następna komórka; w ostatniej kolumnie ostatniego wiersza nowy "
                  "wiersz"},
    KeyTableEntry{kGrid, "Shift + Tab", "poprzednia komórka"},
    KeyTableEntry{kGrid, "Enter", "koniec edycji komórki; w ostatniej kolumnie nowy wiersz"},
    KeyTableEntry{kGrid, "Strzałka w dół", "w ostatnim wierszu nowy wiersz"},
    KeyTableEntry{kGrid, "Home", "pierwszy przystanek Tab wiersza; drugie Home: pierwsza kolumna"},
    KeyTableEntry{kGrid, "Ctrl + strzałka w dół, gdy ustawione są przystanki Tab",
                  "następny wiersz od pierwszego przystanku (następne zdjęcie: Ctrl + Page Down)"},
    KeyTableEntry{kEditor, "Litery", "podpowiedź reszty słowa ze słownika kolumny"},
    KeyTableEntry{kEditor, "Backspace, Delete, strzałki w lewo i w prawo, Home, End",
                  "bez podpowiedzi"},
    KeyTableEntry{kViewer, "Alt + strzałki", "przesuwanie zdjęcia"},
    KeyTableEntry{kViewer, "Alt + minus", "pomniejszanie zdjęcia"},
    KeyTableEntry{kViewer, "Alt + plus (Alt + =)", "powiększanie zdjęcia"},
    KeyTableEntry{kViewer, "Ctrl + strzałka w górę", "poprzednie zdjęcie"},
    KeyTableEntry{kViewer, "Ctrl + strzałka w dół", "następne zdjęcie"},
    KeyTableEntry{kCompare, "Litery w komórce różnicy",
                  "trzecie odczytanie, inne niż tutaj i w drugim pliku"},
};

} // namespace

// The span refers to static storage, so it stays valid for the whole run and callers need not copy
// it.
std::span<const KeyTableEntry> keysWithoutMenuItems()
{
    return kKeys;
}
