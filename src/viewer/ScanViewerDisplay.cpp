// The viewer's reading aids: fitting the page, the wheel, turning, the ruler and the image
// fixes, on top of the pan and zoom steps of ScanViewer.cpp.
#include "viewer/ScanViewer.h"

#include "viewer/ImageFixStrip.h"
#include "viewer/ScanTree.h"
#include "viewer/ScanView.h"

#include <QAction>
#include <QBoxLayout>
#include <QIcon>
#include <QPainter>
#include <QToolButton>

#include <algorithm>
#include <tuple>

namespace {

// One wheel notch, in eighths of a degree, moves the scan an eighth of the view.
constexpr int kNotch = 120;
constexpr double kNotchShare = 1.0 / 8.0;
// Each key press moves a slider this far.
constexpr int kAdjustmentStep = 10;

QToolButton *fitButton(QWidget *strip, const QString &text, const QString &icon,
                       ViewerCommand command)
{
    const ViewerKey &key = viewerKey(command);
    auto *button = new QToolButton(strip);
    button->setObjectName(QLatin1String(key.objectName) + QLatin1String("Button"));
    button->setText(text);
    button->setIcon(QIcon(icon));
    button->setToolTip(QString::fromUtf8(key.name) + QStringLiteral(" (") +
                       QKeySequence(key.keys).toString(QKeySequence::NativeText) +
                       QLatin1Char(')'));
    // Three of them fit left of "+" in the panel's 170 pixels.
    button->setFixedSize(25, 32);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

int stepped(int value, int direction)
{
    return std::clamp(value + direction * kAdjustmentStep, -ImageAdjustments::kLimit,
                      ImageAdjustments::kLimit);
}

} // namespace

QHBoxLayout *ScanViewer::buildFitButtons(QWidget *strip)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(2);
    const std::tuple<QString, QString, ViewerCommand> buttons[] = {
        {QStringLiteral("▯"), QStringLiteral(":/icons/fit-page.svg"), ViewerCommand::FitPage},
        {QStringLiteral("↔"), QStringLiteral(":/icons/fit-width.svg"), ViewerCommand::FitWidth},
        {QStringLiteral("1:1"), QStringLiteral(":/icons/actual-size.svg"),
         ViewerCommand::ActualSize}};
    for (const auto &[text, icon, command] : buttons) {
        QToolButton *button = fitButton(strip, text, icon, command);
        connect(button, &QToolButton::clicked, this, [this, command] { runCommand(command); });
        connect(button, &QToolButton::pressed, this, &ScanViewer::focuslessPress);
        row->addWidget(button);
    }
    return row;
}

void ScanViewer::connectReadingAids()
{
    for (const ViewerKey &key : viewerKeys()) {
        auto *action = new QAction(QString::fromUtf8(key.name), this);
        action->setObjectName(QLatin1String(key.objectName));
        action->setShortcut(QKeySequence(key.keys));
        // On the view, which is always shown: the keys work wherever the focus is in the
        // window, the grid, its editor and the tree included.
        action->setShortcutContext(Qt::WindowShortcut);
        m_view->addAction(action);
        const ViewerCommand command = key.command;
        connect(action, &QAction::triggered, this, [this, command] { runCommand(command); });
        m_actions.append(action);
    }
    for (const ViewerCommand command :
         {ViewerCommand::ToggleRuler, ViewerCommand::Negative, ViewerCommand::Greyscale})
        m_actions[int(command)]->setCheckable(true);

    m_averaging.setMaxThreadCount(1);
    connect(m_view, &ScanView::wheelTurned, this, &ScanViewer::wheelTurned);
    connect(m_fixes, &ImageFixStrip::adjustmentsEdited, this, &ScanViewer::setAdjustments);
    connect(m_fixes, &ImageFixStrip::pressed, this, &ScanViewer::focuslessPress);
    // After the scan is shown: a row's line waiting for it is brought into sight.
    connect(m_tree, &ScanTree::selectedEntryChanged, this, &ScanViewer::showPendingLine);
    // A register's fixes hold for its folder; another folder starts from the scans as they are.
    connect(this, &ScanViewer::scansFolderOpened, this,
            [this] { setAdjustments(ImageAdjustments()); });
}

QSize ScanViewer::turnedScanSize() const
{
    return Viewport::turnedSize(QSize(int(m_scan.width()), int(m_scan.height())), quarterTurns());
}

int ScanViewer::quarterTurns() const
{
    return m_placements.value(m_shownPath).quarterTurns;
}

Ruler ScanViewer::ruler() const
{
    return m_placements.value(m_shownPath).ruler;
}

void ScanViewer::scanShown(const QString &path)
{
    m_shownPath = path;
    syncActions();
    if (m_scan.isNull() || m_scan.averagedCopies())
        return;
    // Only the scan shown last is worth its copies: the queued ones are dropped, and with
    // them their hold on their pixels.
    m_averaging.clear();
    // The pool is the viewer's, and waits for its task before the viewer goes.
    m_averaging.start([this, scan = m_scan, path] {
        scan.makeAveragedCopies();
        QMetaObject::invokeMethod(
            this,
            [this, path] {
                if (path == m_shownPath)
                    m_view->update();
            },
            Qt::QueuedConnection);
    });
}

void ScanViewer::setZoomStep(double zoom)
{
    // "-" beyond a fitted zoom leaves it, and the fit, as they are.
    if (zoom != m_zoomFactor)
        m_fit = Viewport::Fit::None;
    m_zoomFactor = zoom;
    DrawView();
}

void ScanViewer::zoomAbout(QPointF at, double zoom)
{
    ClampPan();
    const QPointF pan = Viewport::panZoomedAbout(QPointF(m_panX, m_panY), at, m_zoomFactor, zoom);
    m_panX = pan.x();
    m_panY = pan.y();
    setZoomStep(zoom);
}

void ScanViewer::restoreZoom(Viewport::Fit fit, double zoom)
{
    m_fit = fit;
    if (fit == Viewport::Fit::None)
        m_zoomFactor = std::clamp(zoom, Viewport::kMinZoom, Viewport::kMaxZoom);
    DrawView();
}

void ScanViewer::fitTo(Viewport::Fit fit)
{
    m_fit = fit;
    m_panX = 0.0;
    m_panY = 0.0;
    DrawView();
}

void ScanViewer::wheelTurned(QPoint angleDelta, QPoint pixelDelta, QPointF at,
                             Qt::KeyboardModifiers modifiers)
{
    if (modifiers == Qt::ControlModifier) {
        // Touchpads send small parts of a notch; a step is taken per whole notch.
        m_wheelZoomRest += angleDelta.y();
        for (; m_wheelZoomRest >= kNotch; m_wheelZoomRest -= kNotch)
            zoomAbout(at, Viewport::zoomIn(m_zoomFactor));
        for (; m_wheelZoomRest <= -kNotch; m_wheelZoomRest += kNotch)
            zoomAbout(at, Viewport::zoomOut(m_zoomFactor));
        return;
    }
    if (modifiers == Qt::ShiftModifier) {
        // Some systems turn Shift+wheel into a sideways wheel themselves.
        const auto sideways = [](QPoint delta) {
            return QPoint(delta.y() != 0 ? delta.y() : delta.x(), 0);
        };
        angleDelta = sideways(angleDelta);
        pixelDelta = sideways(pixelDelta);
    } else if (modifiers != Qt::NoModifier) {
        return;
    }
    const QSizeF notch = QSizeF(m_view->size()) * kNotchShare;
    const QPointF moved = pixelDelta.isNull() ? QPointF(angleDelta.x() * notch.width() / kNotch,
                                                        angleDelta.y() * notch.height() / kNotch)
                                              : QPointF(pixelDelta);
    m_panX -= moved.x() * m_zoomFactor;
    m_panY -= moved.y() * m_zoomFactor;
    DrawView();
}

void ScanViewer::turn(int quarterTurns)
{
    ScanPlacement &placement = m_placements[m_shownPath];
    // The ruler keeps its place in the view.
    const double rulerTop = (placement.ruler.top - m_panY) / m_zoomFactor;
    placement.quarterTurns = (placement.quarterTurns + quarterTurns + 4) % 4;
    m_panX = 0.0;
    m_panY = 0.0;
    ClampPan();
    placement.ruler.top = m_panY + rulerTop * m_zoomFactor;
    DrawView();
}

void ScanViewer::startRuler(int y)
{
    Ruler &ruler = m_placements[m_shownPath].ruler;
    ClampPan();
    m_rulerDragFrom = m_panY + y * m_zoomFactor;
    ruler.placeAt(*m_rulerDragFrom, m_view->height() * m_zoomFactor);
    syncActions();
    DrawView();
}

void ScanViewer::dragRuler(int y)
{
    m_placements[m_shownPath].ruler.span(*m_rulerDragFrom, m_panY + y * m_zoomFactor);
    DrawView();
}

void ScanViewer::stepRuler(int direction)
{
    Ruler &ruler = m_placements[m_shownPath].ruler;
    const double footprint = m_view->height() * m_zoomFactor;
    ClampPan();
    if (!ruler.shown)
        ruler.showIn(m_panY, footprint);
    else
        ruler.step(direction, turnedScanSize().height());
    m_panY = ruler.panShowing(m_panY, footprint);
    syncActions();
    DrawView();
}

void ScanViewer::toggleRuler()
{
    Ruler &ruler = m_placements[m_shownPath].ruler;
    ClampPan();
    if (ruler.shown)
        ruler.shown = false;
    else
        ruler.showIn(m_panY, m_view->height() * m_zoomFactor);
    syncActions();
    DrawView();
}

void ScanViewer::paintRuler(QPainter &painter)
{
    const Ruler ruler = this->ruler();
    if (!ruler.shown || m_scan.isNull())
        return;
    const QRectF band(0.0, (ruler.top - m_panY) / m_zoomFactor, m_view->width(),
                      ruler.height / m_zoomFactor);
    // Translucent, so that the line under it stays legible; its edges drawn firmer.
    painter.fillRect(band, QColor(255, 214, 0, 64));
    painter.setPen(QColor(200, 120, 0, 200));
    painter.drawLine(band.topLeft(), band.topRight());
    painter.drawLine(band.bottomLeft(), band.bottomRight());
}

void ScanViewer::setAdjustments(const ImageAdjustments &adjustments)
{
    m_adjustments = adjustments;
    if (adjustments.isNeutral())
        m_look.reset();
    else
        m_look.emplace(adjustments);
    m_fixes->showAdjustments(adjustments);
    syncActions();
    DrawView();
}

void ScanViewer::syncActions()
{
    m_actions[int(ViewerCommand::ToggleRuler)]->setChecked(ruler().shown);
    m_actions[int(ViewerCommand::Negative)]->setChecked(m_adjustments.negative);
    m_actions[int(ViewerCommand::Greyscale)]->setChecked(m_adjustments.greyscale);
}

void ScanViewer::runCommand(ViewerCommand command)
{
    ImageAdjustments adjusted = m_adjustments;
    switch (command) {
    case ViewerCommand::FitPage:
        return fitTo(Viewport::Fit::Page);
    case ViewerCommand::FitWidth:
        return fitTo(Viewport::Fit::Width);
    case ViewerCommand::ActualSize:
        m_fit = Viewport::Fit::None;
        m_zoomFactor = 1.0;
        return DrawView();
    case ViewerCommand::TurnLeft:
        return turn(-1);
    case ViewerCommand::TurnRight:
        return turn(1);
    case ViewerCommand::ToggleRuler:
        return toggleRuler();
    case ViewerCommand::RulerDown:
        return stepRuler(1);
    case ViewerCommand::RulerUp:
        return stepRuler(-1);
    case ViewerCommand::Brighter:
    case ViewerCommand::Darker:
        adjusted.brightness =
            stepped(adjusted.brightness, command == ViewerCommand::Brighter ? 1 : -1);
        break;
    case ViewerCommand::MoreContrast:
    case ViewerCommand::LessContrast:
        adjusted.contrast =
            stepped(adjusted.contrast, command == ViewerCommand::MoreContrast ? 1 : -1);
        break;
    case ViewerCommand::GammaUp:
    case ViewerCommand::GammaDown:
        adjusted.gamma = stepped(adjusted.gamma, command == ViewerCommand::GammaUp ? 1 : -1);
        break;
    case ViewerCommand::Negative:
        adjusted.negative = !adjusted.negative;
        break;
    case ViewerCommand::Greyscale:
        adjusted.greyscale = !adjusted.greyscale;
        break;
    case ViewerCommand::ResetImage:
        adjusted = ImageAdjustments();
        break;
    }
    setAdjustments(adjusted);
}
