#pragma once

#include <QIcon>

// The program's icon, the drawing the desktop's menu shows too, from the program's resources.
QIcon programIcon();
