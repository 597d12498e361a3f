#include "checks/IndexChecker.h"

#include "checks/CheckMarks.h"
#include "checks/CheckPanel.h"
#include "checks/DocumentChecks.h"
#include "checks/ScanFolderNames.h"
#include "grid/IndexGrid.h"

#include <QDate>

namespace {

int currentYear()
{
    return QDate::currentDate().year();
}

} // namespace

IndexChecker::IndexChecker(IndexGrid &grid, QWidget *parentWidget)
    : QObject(parentWidget),
      m_checks(std::make_unique<DocumentChecks>(grid.document(), CheckContext{currentYear(), {}})),
      m_marks(new CheckMarks(grid, *m_checks, parentWidget)),
      m_panel(new CheckPanel(
          *m_checks, [&grid](int column) { return grid.columnTitle(column); }, parentWidget))
{
    m_panel->hide();
    connect(m_panel, &CheckPanel::problemChosen, m_marks, &CheckMarks::goToCell);
}

IndexChecker::~IndexChecker()
{
    // They show the checks and so go before them.
    delete m_panel;
    delete m_marks;
}

void IndexChecker::showPanel()
{
    m_panel->show();
    m_panel->raise();
}

void IndexChecker::startIndex()
{
    // Opening gives the columns their catalogue numbers after the content, unreported.
    if (m_checks->checks().context().currentYear != currentYear()) {
        CheckContext context = m_checks->checks().context();
        context.currentYear = currentYear();
        m_checks->setContext(std::move(context));
    }
    m_checks->checkAll();
}

void IndexChecker::setScansFolder(const QString &folder)
{
    CheckContext context = m_checks->checks().context();
    context.scanNames = scanFolderNames(folder);
    m_checks->setContext(std::move(context));
}
