/*
 * Scales the grid's letters and column widths together, by a percentage taken from a fixed ladder
 * of steps. The menu's three actions and direct callers alike end in setPercent, which works out
 * the font afresh from the one the grid had at construction, so going up and down repeatedly
 * gathers no rounding error.
 */
#include "app/GridFontSize.h"

#include "grid/IndexGrid.h"

#include <QAction>
#include <QMenu>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {
constexpr std::array kSteps{70, 80, 90, 100, 110, 125, 150, 175, 200, 250, 300};
} // namespace

GridFontSize::GridFontSize(IndexGrid &grid) : QObject(&grid), m_grid(grid), m_baseFont(grid.font())
{
}

void GridFontSize::setPercent(int percent)
{
    // On a tie min_element keeps the earlier step: 105 lies 5 away from both 100 and 110 and
    // becomes 100. A value past the ends is clamped, so 400 becomes 300.
    m_percent = *std::min_element(kSteps.begin(), kSteps.end(), [percent](int a, int b) {
        return std::abs(a - percent) < std::abs(b - percent);
    });
    QFont font = m_baseFont;
    // pointSizeF() is -1 for a font whose size was set in pixels.
    if (m_baseFont.pointSizeF() > 0)
        font.setPointSizeF(m_baseFont.pointSizeF() * m_percent / 100.0);
    else // a font given in pixels
        font.setPixelSize(qRound(m_baseFont.pixelSize() * m_percent / 100.0));
    m_grid.setFont(font);
    m_grid.setWidthScale(m_percent / 100.0);
}

void GridFontSize::larger()
{
    // The first step strictly above the current one: 110 gives 125. At 300 there is none and
    // nothing changes.
    const auto next = std::upper_bound(kSteps.begin(), kSteps.end(), m_percent);
    if (next != kSteps.end())
        setPercent(*next);
}

void GridFontSize::smaller()
{
    const auto here = std::lower_bound(kSteps.begin(), kSteps.end(), m_percent);
    if (here != kSteps.begin())
        setPercent(*(here - 1));
}

void GridFontSize::reset()
{
    setPercent(100);
}

void GridFontSize::fillMenu(QMenu &menu, QWidget &window)
{
    const auto add = [&](const QString &text, const char *name, QList<QKeySequence> keys,
                         void (GridFontSize::*command)()) {
        QAction *action = menu.addAction(text);
        action->setObjectName(QLatin1String(name));
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        window.addAction(action);
        connect(action, &QAction::triggered, this, command);
    };
    // Plus is shifted on most keyboards, so Ctrl with the key under it counts too.
    add(QStringLiteral("Większe litery w tabeli"), "largerGridFont",
        {Qt::CTRL | Qt::Key_Plus, Qt::CTRL | Qt::Key_Equal}, &GridFontSize::larger);
    add(QStringLiteral("Mniejsze litery w tabeli"), "smallerGridFont", {Qt::CTRL | Qt::Key_Minus},
        &GridFontSize::smaller);
    add(QStringLiteral("Zwykłe litery w tabeli"), "normalGridFont", {Qt::CTRL | Qt::Key_0},
        &GridFontSize::reset);
}
