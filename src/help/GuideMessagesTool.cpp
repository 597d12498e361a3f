// Writes the guide's tables of messages anew from the catalogue, in the file given.
#include "help/GuideMessages.h"

#include <QFile>
#include <QTextStream>

// Rewrites one Markdown file through withMessageTables, with exit code 2 for wrong arguments, 1
// for a file it can't open or write and 0 otherwise.
int main(int argc, char **argv)
{
    QTextStream err(stderr);
    if (argc != 2) {
        err << "Użycie: wpisownik_guide_messages podrecznik.md\n";
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        err << "Nie można odczytać pliku " << file.fileName() << ": " << file.errorString() << '\n';
        return 1;
    }
    // The whole text is in memory before the file is opened again, since Truncate empties it at
    // once.
    const QString guide = QString::fromUtf8(file.readAll());
    file.close();
    const QString made = withMessageTables(guide);
    // An up-to-date guide is not written, so its modification time stays.
    if (made == guide)
        return 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(made.toUtf8()) < 0) {
        err << "Nie można zapisać pliku " << file.fileName() << ": " << file.errorString() << '\n';
        return 1;
    }
    return 0;
}
