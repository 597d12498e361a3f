#pragma once

#include <exception>

class Prompter;

// Tells the user that a command failed on an exception (a broken invariant, or memory running
// out); the program goes on.
void reportFailedCommand(Prompter &prompter, const std::exception &error);

// Runs one command of the menu; a std::exception escaping it is reported, not left to end the
// program.
template <typename Command> void runGuarded(Prompter &prompter, const Command &command)
{
    try {
        command();
    } catch (const std::exception &error) {
        reportFailedCommand(prompter, error);
    }
}
