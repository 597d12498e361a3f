#include "checks/IndexChecker.h"

#include "checks/CheckMarks.h"
#include "checks/CheckPanel.h"
#include "checks/DocumentChecks.h"
#include "checks/ScanNamesReader.h"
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
          *m_checks, [&grid](int column) { return grid.columnTitle(column); }, parentWidget)),
      m_scanNames(new ScanNamesReader(this))
{
    m_panel->hide();
    connect(m_scanNames, &ScanNamesReader::namesRead, this,
            [this](const QString &, const QSet<QByteArray> &names) { setScanNames(names); });
    connect(m_panel, &CheckPanel::problemChosen, m_marks, &CheckMarks::goToCell);
}

IndexChecker::~IndexChecker()
{
    // A walk still under way would tell the checks of its names: it stops first. The panel
    // and the marks show the checks and so go before them.
    delete m_scanNames;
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
    m_scanNames->read(folder);
    // The names of the folder before are no guide to this one.
    if (m_checks->checks().context().scanNames)
        setScanNames(std::nullopt);
}

void IndexChecker::setScanNames(std::optional<QSet<QByteArray>> names)
{
    CheckContext context = m_checks->checks().context();
    context.scanNames = std::move(names);
    m_checks->setContext(std::move(context));
}
