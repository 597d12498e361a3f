#pragma once

#include <QString>

// Which section of the guide F1 opens: for a dialog (by its object or class name) and for a
// menu item (by the title of the menu bar's menu it is under). Sections are named by their
// headings; the first section answers anything unknown.
QString guideSectionForDialog(const QString &objectName, const QString &className);
QString guideSectionForMenu(const QString &menuTitle);
// The section F1 opens from the window itself.
QString guideFirstSection();
// Every heading named here, for the test that the guide has them all.
QStringList guideSectionsNamed();
