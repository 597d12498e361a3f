/*
 * Builds each dialog over a shown main window at four font scales, measures its laid-out widgets
 * for texts that are cut, covered or overlapping, then checks where it stands. Each data row
 * carries a factory instead of a dialog, so that the dialog is built under the row's font. The
 * helpers need a dialog already on screen: they gather its visible controls, map their rectangles
 * into shared coordinates and return the faults as texts, so a failed row names them together. The
 * application font is shared state, saved before the first row and put back after each.
 */
#include "dialogs/ColumnSettingsDialog.h"
#include "dialogs/ConfigurationDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionGroupBox>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

using DialogFactory = std::function<std::unique_ptr<QDialog>(QWidget *)>;

DialogFactory configurationFactory()
{
    return [](QWidget *parent) { return std::make_unique<ConfigurationDialog>(parent); };
}

DialogFactory columnsFactory(IndexKind kind)
{
    // The kind is captured by value because the factory is called after this function has
    // returned.
    return [kind](QWidget *parent) { return std::make_unique<ColumnSettingsDialog>(kind, parent); };
}

QString describe(const QWidget *widget)
{
    // Stays empty for fields and lists, so a line edit is reported by its class name and empty
    // quotes.
    QString text;
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        text = label->text();
    else if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        text = button->text();
    else if (const auto *box = qobject_cast<const QGroupBox *>(widget))
        text = box->title();
    // Both arguments go in with one call, so a "%1" or "%2" inside a widget's text is not replaced
    // in turn.
    return QStringLiteral("%1 \"%2\"").arg(widget->metaObject()->className(), text);
}

// The widgets that show something of their own: texts, fields, the list, the arrows.
QList<QWidget *> visibleControls(QDialog &dialog)
{
    QList<QWidget *> controls;
    for (QWidget *widget : dialog.findChildren<QWidget *>()) {
        // True just for widgets whose parents are shown as well. Before the dialog is shown the
        // list would come out empty and the check would pass without measuring anything.
        if (!widget->isVisible())
            continue;
        // Plain containers and the list's viewport are passed over: they carry no text and would
        // only add overlaps of their own.
        if (qobject_cast<QLabel *>(widget) || qobject_cast<QAbstractButton *>(widget) ||
            qobject_cast<QLineEdit *>(widget) || qobject_cast<QListWidget *>(widget) ||
            qobject_cast<QGroupBox *>(widget))
            controls << widget;
    }
    return controls;
}

QRect rectIn(const QWidget *widget, const QWidget *window)
{
    // mapTo needs window to be an ancestor of the widget: the dialog when controls are compared
    // with each other, the group box when they are compared with its title.
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

QRect groupTitleRect(const QGroupBox *box)
{
    // QGroupBox fills this option in a protected method, so it is filled here by hand. The style
    // then answers with the title's rectangle in the box's own coordinates.
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.textAlignment = box->alignment();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    return box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel,
                                        box);
}

// Everything that cuts or covers a text in the shown dialog, one line each.
QStringList coveredTexts(QDialog &dialog)
{
    QStringList faults;
    const QList<QWidget *> controls = visibleControls(dialog);
    for (const QWidget *control : controls) {
        const QString name = describe(control);
        if (!dialog.rect().contains(rectIn(control, &dialog)))
            faults << name + " reaches beyond the dialog";
        const bool hasText = qobject_cast<const QLabel *>(control) ||
                             qobject_cast<const QCheckBox *>(control) ||
                             qobject_cast<const QPushButton *>(control);
        // The size hint follows the current font, so a label that wants 120 pixels and got 100 is
        // a fault. Group boxes are left to the title check below.
        if (hasText && (control->width() < control->sizeHint().width() ||
                        control->height() < control->sizeHint().height()))
            faults << name + " is smaller than its text";
        // The width is not checked, because a line edit scrolls a long text sideways but cannot
        // show one taller than itself.
        if (qobject_cast<const QLineEdit *>(control) &&
            control->height() < control->sizeHint().height())
            faults << name + " is lower than its text";
        // The viewport is measured, not the list, since the frame and a vertical scroll bar take
        // their share of the width.
        if (const auto *list = qobject_cast<const QListWidget *>(control);
            list && list->viewport()->width() < list->sizeHintForColumn(0))
            faults << name + " is narrower than its items";
        if (const auto *box = qobject_cast<const QGroupBox *>(control)) {
            const QRect title = groupTitleRect(box);
            if (!box->rect().contains(title))
                faults << name + " cuts its title";
            // The title's lowest pixel row is left out. With a title on rows 0 to 19, a control
            // starting at 19 passes and one starting at 18 is a fault.
            for (const QWidget *inside : controls)
                if (inside != box && box->isAncestorOf(inside) &&
                    rectIn(inside, box).intersects(title.adjusted(0, 0, 0, -1)))
                    faults << describe(inside) + " covers the title of " + name;
        }
    }
    // Starting j after i takes each pair once. A widget always lies over its own ancestor, so such
    // pairs are skipped; neighbours that merely touch do not intersect.
    for (qsizetype i = 0; i < controls.size(); ++i)
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            const QWidget *a = controls[i];
            const QWidget *b = controls[j];
            if (a->isAncestorOf(b) || b->isAncestorOf(a))
                continue;
            if (rectIn(a, &dialog).intersects(rectIn(b, &dialog)))
                faults << describe(a) + " and " + describe(b) + " overlap";
        }
    return faults;
}

} // namespace

class TestDialogLayout : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { m_font = QApplication::font(); }
    // Runs after a failed row too, where a reset at the end of the test function would have been
    // skipped.
    void cleanup() { QApplication::setFont(m_font); }

    void textsStayWholeAtAnyFontSize_data()
    {
        QTest::addColumn<DialogFactory>("makeDialog");
        QTest::addColumn<qreal>("fontScale");
        QTest::addColumn<QPoint>("designedPlace"); // none: centred over the main window
        const struct {
            const char *name;
            DialogFactory make;
            QPoint place;
        } dialogs[] = {
            {"configuration", configurationFactory(), {}},
            {"births columns", columnsFactory(IndexKind::Births), {}},
            {"marriages columns", columnsFactory(IndexKind::Marriages), {380, 193}},
            {"deaths columns", columnsFactory(IndexKind::Deaths), {380, 193}},
        };
        // The scales are exact in binary, so the cast gives whole names such as "births columns,
        // font 150 %".
        for (const auto &dialog : dialogs)
            for (const qreal scale : {1.0, 1.5, 2.0, 2.5})
                QTest::addRow("%s, font %d %%", dialog.name, int(scale * 100))
                    << dialog.make << scale << dialog.place;
    }
    // No text is cut or covered, and each dialog keeps its place.
    void textsStayWholeAtAnyFontSize()
    {
        QFETCH(DialogFactory, makeDialog);
        QFETCH(qreal, fontScale);
        QFETCH(QPoint, designedPlace);
        QFont font = m_font;
        // Scaled from the saved font, so the factors do not build up from row to row.
        font.setPointSizeF(font.pointSizeF() * fontScale);
        QApplication::setFont(font);

        QWidget mainWindow;
        mainWindow.setGeometry(40, 30, 711, 508);
        mainWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
        const std::unique_ptr<QDialog> dialog = makeDialog(&mainWindow);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));

        const QStringList faults = coveredTexts(*dialog);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u"; ")));
        // QPoint(0, 0) counts as null, so a designed place in the very corner cannot be told from
        // none.
        if (designedPlace.isNull()) {
            // Centred over the main window, as far as the screen lets it: a large font can make
            // the dialog taller than the room above the window's centre.
            QRect centred = dialog->frameGeometry();
            centred.moveCenter(mainWindow.frameGeometry().center());
            const QRect screen = dialog->screen()->availableGeometry();
            // With the centre at y 283, a dialog 700 high would start near -67; on a screen
            // beginning at 0 it is moved to 0. The maximum is taken last, so a dialog taller than
            // the screen keeps its top edge visible.
            centred.moveTop(std::max(std::min(centred.top(), screen.bottom() - centred.height()),
                                     screen.top()));
            centred.moveLeft(std::max(std::min(centred.left(), screen.right() - centred.width()),
                                      screen.left()));
            const QPoint offset = dialog->frameGeometry().topLeft() - centred.topLeft();
            // Halving odd sizes rounds, so the two axes together may be off by two pixels.
            QVERIFY2(offset.manhattanLength() <= 2, "not centred over the main window");
        } else {
            QCOMPARE(dialog->pos(), designedPlace);
        }
    }

private:
    QFont m_font; // the platform's own
};

QTEST_MAIN(TestDialogLayout)
#include "tst_dialoglayout.moc"
