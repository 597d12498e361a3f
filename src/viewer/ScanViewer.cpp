#include "viewer/ScanViewer.h"

#include "dialogs/Prompter.h"
#include "model/UserMessages.h"
#include "viewer/ImageFixStrip.h"
#include "viewer/ScanFolder.h"
#include "viewer/ScanTree.h"
#include "viewer/ScanView.h"
#include "viewer/Viewport.h"

#include <QBoxLayout>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QToolButton>

namespace {

QToolButton *zoomButton(QWidget *strip, const QString &text, const char *name, const QString &icon,
                        const QString &toolTip)
{
    auto *button = new QToolButton(strip);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setIcon(QIcon(icon));
    button->setToolTip(toolTip);
    button->setFixedSize(32, 32);
    // Clicking the zoom must leave the keyboard where the indexer types.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

ScanViewer::ScanViewer(Prompter &prompter, QWidget *parentWidget, ScanCache::Decoder decoder)
    : QObject(parentWidget), m_prompter(prompter),
      m_scans(std::move(decoder), 3, [this](const QString &path) {
          QMetaObject::invokeMethod(
              this, [this, path] { showDecoded(path); }, Qt::QueuedConnection);
      })
{
    m_firstFrames.setMaxThreadCount(1);
    buildPanel(parentWidget);
    m_view = new ScanView(parentWidget);
    m_view->setObjectName(QStringLiteral("scanView"));

    connect(m_tree, &ScanTree::selectedEntryChanged, this, &ScanViewer::showSelectedScan);
    connect(m_view, &ScanView::painting, this, &ScanViewer::paintView);
    connect(m_view, &ScanView::mouseDown, this, &ScanViewer::mouseDown);
    connect(m_view, &ScanView::mouseMove, this, &ScanViewer::mouseMove);
    connect(m_view, &ScanView::mouseUp, this, &ScanViewer::endDrag);
    connect(m_view, &ScanView::mouseEnter, this, &ScanViewer::endDrag);
    connect(m_view, &ScanView::mouseLeave, this, &ScanViewer::endDrag);
    connect(m_zoomIn, &QToolButton::clicked, this, &ScanViewer::ZoomIn);
    connect(m_zoomOut, &QToolButton::clicked, this, &ScanViewer::ZoomOut);

    connect(m_view, &ScanView::mouseDown, this, &ScanViewer::focuslessPress);
    connect(m_zoomIn, &QToolButton::pressed, this, &ScanViewer::focuslessPress);
    connect(m_zoomOut, &QToolButton::pressed, this, &ScanViewer::focuslessPress);
    connectReadingAids();
}

void ScanViewer::buildPanel(QWidget *parentWidget)
{
    m_panel = new QWidget(parentWidget);
    m_panel->setObjectName(QStringLiteral("scansPanel"));
    m_panel->hide();
    auto *column = new QVBoxLayout(m_panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_tree = new ScanTree(m_panel);
    m_tree->setObjectName(QStringLiteral("scansTree"));
    // The strips under the tree are tall; a short tree keeps the grid's bar free to move.
    m_tree->setMinimumHeight(24);
    column->addWidget(m_tree);

    // The buttons keep their distance from the strip's top and right edges: 7 and 11.
    auto *buttons = new QWidget(m_panel);
    buttons->setObjectName(QStringLiteral("zoomButtons"));
    buttons->setFixedHeight(50);
    auto *strip = new QHBoxLayout(buttons);
    strip->setContentsMargins(0, 7, 11, 11);
    strip->setSpacing(8);
    strip->addStretch();
    strip->addLayout(buildFitButtons(buttons));
    m_zoomIn =
        zoomButton(buttons, QStringLiteral("+"), "zoomIn", QStringLiteral(":/icons/zoom-in.svg"),
                   QStringLiteral("Powiększ (Alt + plus)"));
    m_zoomOut =
        zoomButton(buttons, QStringLiteral("-"), "zoomOut", QStringLiteral(":/icons/zoom-out.svg"),
                   QStringLiteral("Pomniejsz (Alt + minus)"));
    strip->addWidget(m_zoomIn);
    strip->addWidget(m_zoomOut);
    column->addWidget(buttons);
    m_fixes = new ImageFixStrip(m_panel);
    column->addWidget(m_fixes);
}

std::optional<QString> ScanViewer::selectedScanName() const
{
    return m_tree->selectedEntryName();
}

void ScanViewer::openScansFolder()
{
    const std::optional<QString> chosen = m_prompter.folder();
    if (!chosen)
        return;
    // Shown, it would be an empty tree that leaves the indexer guessing why.
    if (!QFileInfo(*chosen).isDir() || !QDir(*chosen).isReadable()) {
        m_prompter.ask(QStringLiteral("Skany"),
                       withAdvice(MessageId::ScansFolderUnreadable,
                                  messageText(MessageId::ScansFolderUnreadable)
                                      .arg(QDir::toNativeSeparators(*chosen))),
                       Prompter::Buttons::Ok, Prompter::Button::Ok);
        return;
    }
    showScansFolder(*chosen);
}

void ScanViewer::showScansFolder(const QString &folder)
{
    const bool another = m_tree->showScansFolder(folder);
    m_panel->show();
    if (another)
        emit scansFolderOpened(m_tree->scansRoot());
}

void ScanViewer::showSelectedScan()
{
    const QString path = m_tree->selectedEntryPath();
    if (scanFormatOf(path) == ScanFormat::None)
        return;
    m_panX = 0.0;
    m_panY = 0.0;
    m_scan.release(); // let go before another is decoded
    m_awaitedScan.clear();
    const bool held = m_scans.holds(path);
    if (held)
        m_scan = m_scans.take(path);
    else
        decodeInBackground(path);
    scanShown(path);
    DrawView();
    if (held)
        fullScanShown();
}

// Keys and typing never wait for a decode: the full one goes to the cache's worker, and a
// reduced first frame, a fraction of its time, to a thread of its own, shown until the full
// one comes.
void ScanViewer::decodeInBackground(const QString &path)
{
    m_awaitedScan = path;
    m_scans.request(path);
    const int reduction = firstFrameReduction();
    m_firstFrames.clear(); // a first frame not begun is of a scan no longer awaited
    m_firstFrames.start([this, path, reduction] {
        ScanImage frame;
        frame.loadReduced(path, reduction);
        QMetaObject::invokeMethod(
            this, [this, path, frame] { showFirstFrame(path, frame); }, Qt::QueuedConnection);
    });
}

// About a pixel per screen pixel where the view is zoomed out that far; a half at least, so
// that the handwriting is legible close up too.
int ScanViewer::firstFrameReduction() const
{
    const double perScreenPixel = m_zoomFactor / m_view->devicePixelRatioF();
    int reduction = 1;
    while (reduction < 3 && perScreenPixel >= double(1 << (reduction + 1)))
        ++reduction;
    return reduction;
}

void ScanViewer::showFirstFrame(const QString &path, const ScanImage &frame)
{
    if (path != m_awaitedScan || frame.isNull())
        return;
    // The frame has the full scan's size: pan and zoom hold for both.
    m_scan = frame;
    DrawView();
}

void ScanViewer::showDecoded(const QString &path)
{
    if (path != m_awaitedScan || !m_scans.holds(path))
        return;
    m_awaitedScan.clear();
    m_scan = m_scans.take(path);
    scanShown(path);
    DrawView();
    fullScanShown();
}

void ScanViewer::fullScanShown()
{
    m_scans.prefetch(m_tree->neighbourScanPaths());
    if (m_scan.isNull())
        tellIfDecoderMissing();
}

// A scan that cannot be decoded just leaves the view empty, but without the decoder library
// every scan would, with nothing to say why: that is told, once.
void ScanViewer::tellIfDecoderMissing()
{
    const FreeImageLibrary &decoder = FreeImageLibrary::instance();
    if (m_toldDecoderMissing || decoder.functions())
        return;
    m_toldDecoderMissing = true;
    m_prompter.ask(QStringLiteral("Skany"), decoder.missingText(), Prompter::Buttons::Ok,
                   Prompter::Button::Ok, decoder.loadError());
}

void ScanViewer::setPan(double x, double y)
{
    m_panX = x;
    m_panY = y;
}

void ScanViewer::ClampPan()
{
    const QSize image = turnedScanSize();
    if (const std::optional<double> fitted = Viewport::fitZoom(m_fit, image, m_view->size()))
        m_zoomFactor = *fitted;
    Viewport::clampPan(m_panX, m_panY, m_zoomFactor, quint32(image.width()),
                       quint32(image.height()), m_view->size());
    if (m_fit != Viewport::Fit::None)
        Viewport::centreFitted(m_panX, m_panY, m_zoomFactor, image, m_view->size());
}

void ScanViewer::DrawView()
{
    ClampPan();
    m_view->repaint();
}

void ScanViewer::paintView(QPainter &painter)
{
    ClampPan();
    m_view->drawScan(painter, m_scan,
                     Viewport::sourceRect(m_panX, m_panY, m_zoomFactor, m_view->size()),
                     quarterTurns(), m_look ? &*m_look : nullptr);
    paintRuler(painter);
}

void ScanViewer::ZoomIn()
{
    setZoomStep(Viewport::zoomIn(m_zoomFactor));
}

void ScanViewer::ZoomOut()
{
    setZoomStep(Viewport::zoomOut(m_zoomFactor));
}

void ScanViewer::mouseDown(int x, int y, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & Qt::ShiftModifier)
        return startRuler(y);
    m_dragActive = true;
    m_dragLastX = x;
    m_dragLastY = y;
}

void ScanViewer::mouseMove(int x, int y)
{
    if (m_rulerDragFrom)
        return dragRuler(y);
    if (!m_dragActive)
        return;
    m_panX += (m_dragLastX - x) * m_zoomFactor;
    m_panY += (m_dragLastY - y) * m_zoomFactor;
    DrawView();
    m_dragLastX = x;
    m_dragLastY = y;
}

void ScanViewer::endDrag()
{
    m_dragActive = false;
    m_rulerDragFrom.reset();
}
