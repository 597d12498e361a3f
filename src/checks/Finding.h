#pragma once

#include <QString>

#include <optional>

// How sure a check is: a błąd is almost surely wrong, an uwaga is worth a look.
enum class CheckLevel { Error, Note };

// The Polish word for the level, as the checker prints it.
QString levelName(CheckLevel level);

// What one rule found in one cell: its level and a short Polish message naming it.
struct Finding {
    CheckLevel level;
    QString message;
};

using MaybeFinding = std::optional<Finding>;
