#include "app/ProgramIcon.h"

QIcon programIcon()
{
    // Drawn from SVG at whatever size is asked (the plugin comes with libqt6svg6).
    return QIcon(QStringLiteral(":/icons/pl.krq.wpisownik.svg"));
}
