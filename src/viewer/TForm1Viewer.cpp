/*
 * Builds the panel with the scan tree and zoom buttons, and turns folder choice, selection,
 * zooming and dragging into what the scan view paints. The handlers share one state, scan_image
 * with pan_x, pan_y and zoom_factor: they change it and call DrawView, which clamps the pan and
 * repaints, and painting comes back through PaintBox1Paint. buildScanViewer has to run first,
 * since it creates the tree the handlers use; the panel, menu item, scan view and grid must exist
 * by then.
 */
#include "app/TForm1.h"

#include "app/Prompter.h"
#include "grid/IndexGrid.h"
#include "viewer/ScanFolder.h"
#include "viewer/ScanTree.h"
#include "viewer/ScanView.h"
#include "viewer/Viewport.h"

#include <QAction>
#include <QBoxLayout>
#include <QSplitter>
#include <QToolButton>

namespace {

constexpr int kPanelWidth = 170;

QToolButton *zoomButton(QWidget *strip, const QString &text, const char *name)
{
    auto *button = new QToolButton(strip);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setFixedSize(32, 32);
    // Clicking the zoom must leave the keyboard where the indexer types.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

void TForm1::buildScanViewer()
{
    auto *column = new QVBoxLayout(Panel1);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    STV_Skany = new ScanTree(Panel1);
    STV_Skany->setObjectName(QStringLiteral("STV_Skany"));
    column->addWidget(STV_Skany);

    // The buttons keep their distance from the strip's top and right edges: 7 and 11.
    Panel2 = new QWidget(Panel1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(50);
    auto *strip = new QHBoxLayout(Panel2);
    strip->setContentsMargins(0, 7, 11, 11);
    strip->setSpacing(8);
    // The stretch takes the spare width and so holds the buttons at the right edge. In height the
    // margins and a button fill the strip: 7 + 32 + 11 = 50.
    strip->addStretch();
    SpeedButton1 = zoomButton(Panel2, QStringLiteral("+"), "SpeedButton1");
    SpeedButton2 = zoomButton(Panel2, QStringLiteral("-"), "SpeedButton2");
    strip->addWidget(SpeedButton1);
    strip->addWidget(SpeedButton2);
    column->addWidget(Panel2);

    connect(MenuItem9, &QAction::triggered, this, &TForm1::MenuItem9Click);
    connect(STV_Skany, &ScanTree::selectedEntryChanged, this, &TForm1::STV_SkanySelectionChanged);
    connect(PaintBox1, &ScanView::painting, this, &TForm1::PaintBox1Paint);
    connect(PaintBox1, &ScanView::mouseDown, this, &TForm1::PaintBox1MouseDown);
    connect(PaintBox1, &ScanView::mouseMove, this, &TForm1::PaintBox1MouseMove);
    connect(PaintBox1, &ScanView::mouseUp, this, &TForm1::PaintBox1MouseUp);
    connect(PaintBox1, &ScanView::mouseEnter, this, &TForm1::PaintBox1MouseEnter);
    connect(PaintBox1, &ScanView::mouseLeave, this, &TForm1::PaintBox1MouseLeave);
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm1::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TForm1::SpeedButton2Click);

    // The view and the buttons take no focus, so the grid learns of the press this way.
    connect(PaintBox1, &ScanView::mouseDown, SGIndeks, &IndexGrid::reportFocuslessMousePress);
    connect(SpeedButton1, &QToolButton::pressed, SGIndeks, &IndexGrid::reportFocuslessMousePress);
    connect(SpeedButton2, &QToolButton::pressed, SGIndeks, &IndexGrid::reportFocuslessMousePress);
}

void TForm1::MenuItem9Click()
{
    const std::optional<QString> chosen = m_prompter.folder();
    if (!chosen)
        return;
    STV_Skany->showScansFolder(*chosen);
    // Sizes are set only while the panel is hidden, so a width dragged by hand survives a later
    // folder choice. With a splitter 1000 wide and a handle of 5, the rest is 825.
    if (Panel1->isHidden()) {
        Panel1->show();
        const int rest = Splitter2->width() - kPanelWidth - Splitter2->handleWidth();
        Splitter2->setSizes({kPanelWidth, rest});
    }
}

void TForm1::STV_SkanySelectionChanged()
{
    const QString path = STV_Skany->selectedEntryPath();
    // An entry failing this test leaves the shown scan and its pan alone. A new scan starts at its
    // top-left corner but keeps the zoom.
    if (!hasJpgExtension(path))
        return;
    pan_x = 0.0;
    pan_y = 0.0;
    scan_image.load(path);
    DrawView();
}

void TForm1::ClampPan()
{
    Viewport::clampPan(pan_x, pan_y, zoom_factor, scan_image.width(), scan_image.height(),
                       PaintBox1->size());
}

void TForm1::DrawView()
{
    ClampPan();
    PaintBox1->repaint();
}

void TForm1::PaintBox1Paint(QPainter &painter)
{
    // Resizing the view repaints it without DrawView, so the pan is bounded again for the present
    // size.
    ClampPan();
    PaintBox1->drawScan(painter, scan_image,
                        Viewport::sourceRect(pan_x, pan_y, zoom_factor, PaintBox1->size()));
}

void TForm1::ZoomIn()
{
    zoom_factor = Viewport::zoomIn(zoom_factor);
    DrawView();
}

void TForm1::ZoomOut()
{
    zoom_factor = Viewport::zoomOut(zoom_factor);
    DrawView();
}

void TForm1::SpeedButton1Click()
{
    ZoomIn();
}

void TForm1::SpeedButton2Click()
{
    ZoomOut();
}

void TForm1::PaintBox1MouseDown(int x, int y)
{
    drag_active = true;
    drag_last_x = x;
    drag_last_y = y;
}

void TForm1::PaintBox1MouseMove(int x, int y)
{
    if (!drag_active)
        return;
    // Mouse distances are view pixels and the pan is in image pixels, hence the factor. At zoom
    // 2.0 a move of 10 to the right lowers pan_x by 20, and the picture follows the pointer.
    pan_x += (drag_last_x - x) * zoom_factor;
    pan_y += (drag_last_y - y) * zoom_factor;
    DrawView();
    // Stored even when clamping stopped the pan, so that dragging back from an edge moves the
    // picture at once.
    drag_last_x = x;
    drag_last_y = y;
}

void TForm1::PaintBox1MouseUp()
{
    drag_active = false;
}

void TForm1::PaintBox1MouseEnter()
{
    drag_active = false;
}

void TForm1::PaintBox1MouseLeave()
{
    drag_active = false;
}
