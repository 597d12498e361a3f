/*
 * Gives a level its printed word; whatever is not Error reads "uwaga".
 */
#include "checks/Finding.h"

QString levelName(CheckLevel level)
{
    return level == CheckLevel::Error ? QStringLiteral("błąd") : QStringLiteral("uwaga");
}
