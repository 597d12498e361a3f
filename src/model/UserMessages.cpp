/*
 * Holds the Polish messages shown to the user in one compile-time table and hands them out by id.
 * An entry joins an id and a group with the sentence that states the problem and the advice on
 * what to do about it. The private lookup finds the entry, and the public functions turn its UTF-8
 * text into a QString; userMessages gives the whole table to those who want to go through it.
 * Nothing here fills in the numbered places such as %1: the caller does that with the text it
 * receives.
 */
#include "model/UserMessages.h"

#include <algorithm>
#include <array>

namespace {

using enum MessageId;
// Short names for the two groups, to keep the table entries narrow; using enum does the same for
// the ids.
constexpr MessageGroup kChecks = MessageGroup::Checks;
constexpr MessageGroup kOther = MessageGroup::Other;

// The array takes its size from the entries, so adding one needs no count changed. An id needs its
// entry here before it is used, because the lookup does not test for a missing one. Places are
// numbered by meaning, and a changed wording must keep them: with 12, 1850 and 15 the numbering
// gap reads "po akcie 12 z roku 1850 jest akt 15". They stand only in the first text, so the
// advice can be shown as it is. A '\r' inside a text begins a new line, and backquotes in the
// advice enclose key combinations.
constexpr std::array kMessages{
    UserMessage{YearOutOfRange, kChecks, "Rok %1 nie jest rokiem od 1500 do %2.",
                "Rok ma literówkę. Popraw go według skanu."},
    UserMessage{ActNumberNotWhole, kChecks, "Numer aktu %1 nie jest liczbą całkowitą.",
                "W numerze aktu jest coś poza cyframi. Litery (np. „a”) wpisz do kolumny "
                "sufiksu."},
    UserMessage{ActNumberBackwards, kChecks,
                "Numer aktu %1 jest mniejszy niż poprzedni z roku %2 (%3).",
                "Akty idą w księdze po kolei. Sprawdź na skanie oba numery; jeśli księga "
                "naprawdę cofa numerację, zostaw."},
    UserMessage{NumberingGap, kChecks, "Luka w numeracji: po akcie %1 z roku %2 jest akt %3.",
                "Brakuje aktów między tymi numerami. Sprawdź, czy żaden nie został pominięty; "
                "jeśli księga ma lukę, zostaw."},
    UserMessage{ActRepeated, kChecks, "Akt %1 z roku %2 jest też w wierszu %3.",
                "Ten sam numer aktu jest wpisany dwa razy. Popraw numer albo usuń powtórzony "
                "wiersz."},
    UserMessage{RowRepeatsAbove, kChecks, "Wiersz powtarza wiersz powyżej.",
                "Dwa jednakowe wiersze pod rząd – zwykle przez przypadkowe `Ctrl+D`. Usuń "
                "jeden (`Ctrl+Del`)."},
    UserMessage{DateNotReal, kChecks,
                "Data %1 nie jest prawdziwym dniem w postaci dzień.miesiąc.rok.",
                "Wpisz datę jako dzień.miesiąc.rok, np. 12.03.1850."},
    UserMessage{DateFarFromYear, kChecks, "Rok w dacie %1 jest daleko od roku wpisu (%2).",
                "Data i rok wpisu się nie zgadzają; jedno z nich ma literówkę."},
    UserMessage{SexNotMOrK, kChecks, "Płeć %1 to nie „m” ani „k”.",
                "W kolumnie płci wpisuje się tylko m albo k."},
    UserMessage{SexNotMatchingName, kChecks, "Płeć %1 nie pasuje do imienia %2.",
                "Sprawdź na skanie imię i płeć; jedno z nich jest źle odczytane."},
    UserMessage{SurnameForm, kChecks, "Nazwisko %1 ma formę %2, a tu potrzeba formy %3.",
                "Nazwisko kobiety lub mężczyzny ma nie tę końcówkę (np. Kowalski/Kowalska). "
                "Popraw formę."},
    UserMessage{ScanFileMissing, kChecks, "Pliku %1 nie ma w folderze skanów.",
                "Nazwa skanu w wierszu nie pasuje do żadnego pliku. Wybierz skan w drzewku i "
                "wpisz go ponownie."},
    UserMessage{RowWithoutPlace, kChecks, "Wiersz nie ma zapisanego miejsca na skanie.",
                "Pokaż skan tego wiersza, postaw linijkę na jego wpisie i naciśnij `Alt+Enter` "
                "(«Zakotwicz wiersz tutaj»)."},
    UserMessage{TwoSpaces, kChecks, "%1 ma dwie spacje z rzędu.", "Usuń zbędną spację."},
    UserMessage{SpaceAtEdge, kChecks, "%1 ma spację na początku lub na końcu.",
                "Usuń spację z brzegu komórki."},
    UserMessage{StartsSmall, kChecks, "%1 zaczyna się małą literą.",
                "Imiona, nazwiska i miejscowości pisze się wielką literą."},
    UserMessage{ContainsDigit, kChecks, "%1 zawiera cyfrę.",
                "W imieniu lub nazwisku jest cyfra – zwykle literówka."},

    UserMessage{OpenRefused, kOther, "Nie można otworzyć indeksu z pliku „%1”.\r%2",
                "Indeks otwarty w oknie został bez zmian. Sprawdź, czy wybrany plik to indeks "
                "zapisany tym programem (.b.csv, .m.csv albo .d.csv). Gdy plik indeksu urodzeń "
                "jest uszkodzony, otwórz jego kopię zapasową (.kopia) albo odzyskaj zmiany "
                "przez „Odzyskaj zmiany...”."},
    UserMessage{SaveFailed, kOther, "Nie można zapisać pliku!",
                "Indeks zostaje otwarty, nic nie ginie. Sprawdź, czy plik nie jest tylko do "
                "odczytu i czy na dysku jest miejsce, a potem wybierz Ponów; albo Anuluj i "
                "zapisz indeks gdzie indziej przez „Zapisz indeks jako...”."},
    UserMessage{HeldElsewhere, kOther, "Ten indeks jest już otwarty w innym oknie programu.",
                "Pracuj nad nim w tamtym oknie albo zamknij go tam („Zamknij indeks”) i otwórz "
                "tutaj."},
    UserMessage{ScansFolderUnreadable, kOther, "Nie można odczytać folderu ze skanami „%1”.",
                "Drzewko skanów zostało takie, jak było. Sprawdź, czy folder jest na miejscu, "
                "czy dysk albo pendrive jest podłączony i czy wolno ci go czytać, a potem "
                "wskaż go znowu przez „Otwórz folder ze zdjęciami”."},
    UserMessage{RecentFileGone, kOther,
                "Nie ma już pliku %1.\rUsunięto go z listy ostatnio otwieranych. Jeśli plik "
                "przeniesiono, otwórz go z nowego miejsca przez „Otwórz indeks”.",
                "Indeksu z listy ostatnio otwieranych nie ma tam, gdzie był. Jeśli go "
                "przeniesiono, otwórz go z nowego miejsca przez „Otwórz indeks”."},
    UserMessage{RecoverAfterCrash, kOther, "Czy odzyskać indeks w stanie z ostatniej zmiany?",
                "Program zakończył się bez zamknięcia indeksu. Odpowiedz Tak i zapisz "
                "odzyskany indeks (zob. niżej)."},
    UserMessage{NothingToRecover, kOther,
                "Nie ma zmian do odzyskania: w folderze „%1” nie ma dziennika, z którego można "
                "odtworzyć indeks.",
                "Nie ma czego odzyskać: wszystkie zmiany zostały zapisane."},
    UserMessage{RecoveryRefused, kOther, "Nie można odzyskać zmian indeksu „%1”. %2",
                "Dziennika nie da się odczytać do końca. Otwórz indeks z pliku przez „Otwórz "
                "indeks”: plik ma stan z ostatniego zapisu."},
};

// Returns a reference into the constant table, which stays valid for the whole run, so nothing is
// copied.
const UserMessage &message(MessageId id)
{
    // Searches from the start by id and not by position, so entries may be reordered freely; if an
    // id stood twice, the first entry would win.
    return *std::find_if(kMessages.begin(), kMessages.end(),
                         [id](const UserMessage &entry) { return entry.id == id; });
}

} // namespace

std::span<const UserMessage> userMessages()
{
    // A view of the table, not a copy: it owns nothing and may be kept, as the table lives as long
    // as the program. The entries come in the order written above, the checks before the others.
    return kMessages;
}

QString messageText(MessageId id)
{
    // The literals hold Polish letters and typographic quotes, which take several bytes each in
    // UTF-8; read as Latin-1, "ł" would become two characters. Places such as %1 are still open in
    // the result.
    return QString::fromUtf8(message(id).text);
}

QString messageAdvice(MessageId id)
{
    // Needs no values filled in, unlike the text of the same id.
    return QString::fromUtf8(message(id).advice);
}

QString withAdvice(MessageId id, const QString &shown)
{
    // The caller passes the sentence as already shown, with its values in place, since messageText
    // would return it with the places open; the id picks only the advice. For SaveFailed and "Nie
    // można zapisać pliku!" the result is that sentence, then '\r', then the advice that begins
    // "Indeks zostaje otwarty".
    return shown + u'\r' + messageAdvice(id);
}
