/*
 * Shows a failed command's exception in an error box, passing the exception's own text along as a
 * separate last argument.
 */
#include "app/CommandGuard.h"

#include "dialogs/Prompter.h"

#include <QString>

#include <new>

void reportFailedCommand(Prompter &prompter, const std::exception &error)
{
    // Matches classes derived from bad_alloc too, such as std::bad_array_new_length.
    const bool outOfMemory = dynamic_cast<const std::bad_alloc *>(&error) != nullptr;
    prompter.ask(QStringLiteral("Błąd"),
                 outOfMemory
                     ? QStringLiteral("Polecenie nie powiodło się: brakło pamięci.")
                     : QStringLiteral("Polecenie nie powiodło się z powodu błędu programu."),
                 Prompter::Buttons::Ok, Prompter::Button::Ok, QString::fromLocal8Bit(error.what()));
}
