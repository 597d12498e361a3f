/*
 * Drives the main window for tests with simulated keys, mouse clicks and menu commands. The
 * constructor brings the window to a state the other methods count on: active, with a new index
 * open and the grid focused. File prompts are answered before the command that raises them is
 * triggered. Columns are addressed by caption and data rows from 1. Methods that click in the scan
 * tree hand the focus back to the grid, so that the next scripted keys land there. A state that
 * cannot be reached stops the run through qFatal.
 */
#include "IndexWindow.h"

#include "DictionaryNames.h"

#include "entry/TypingRules.h"
#include "grid/IndexGrid.h"
#include "viewer/ScanFixtures.h"
#include "viewer/ScanTree.h"
#include "viewer/ScanViewer.h"

#include <QAction>
#include <QDir>
#include <QTest>

namespace {

// Searches depth first, an entry before its children, so of several equal texts the topmost in the
// tree wins. An invalid parent stands for the root, and an invalid result means not found.
QModelIndex findEntry(const QAbstractItemModel &model, const QModelIndex &parent,
                      const QString &text)
{
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        if (index.data().toString() == text)
            return index;
        if (const QModelIndex inside = findEntry(model, index, text); inside.isValid())
            return inside;
    }
    return {};
}

} // namespace

// Members are built in the order the header declares them, so the settings and the prompter exist
// before the window that is given the prompter, and they outlive it.
IndexWindow::IndexWindow(IndexKind kind) : form(prompter)
{
    form.show();
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form))
        qFatal("main window not active");
    // Must come before the trigger below: the command runs inside trigger(), and the save prompt
    // with it.
    prompter.answerFile(dir.filePath(QStringLiteral("index") + kindInfo(kind).extension));
    QAction *command = kind == IndexKind::Births
                           ? form.findChild<QAction *>(QStringLiteral("newBirthsIndex"))
                       : kind == IndexKind::Marriages
                           ? form.findChild<QAction *>(QStringLiteral("newMarriagesIndex"))
                           : form.findChild<QAction *>(QStringLiteral("newDeathsIndex"));
    command->trigger();
    if (form.document().kind() != kind)
        qFatal("no new index");
    // The splitter makes room for the grid once the layout request is handled.
    if (!QTest::qWaitFor([this] { return grid().viewport()->height() > 0; }))
        qFatal("grid not laid out");
    grid().setFocus();
}

IndexGrid &IndexWindow::grid()
{
    return form.grid();
}

int IndexWindow::column(const QString &caption)
{
    // Compares the whole title; if two columns share a caption, the leftmost is returned.
    for (int c = 0; c < grid().ColCount(); ++c)
        if (grid().columnTitle(c) == caption)
            return c;
    return -1;
}

QString IndexWindow::cell(const QString &caption, int row)
{
    // The caption has to be an existing title, since the -1 for an unknown one is passed straight
    // to the grid.
    return QString::fromUtf8(grid().cell(column(caption), row));
}

void IndexWindow::setCell(const QString &caption, int row, const QString &text)
{
    grid().setCell(column(caption), row, text.toUtf8());
}

QString IndexWindow::cursor()
{
    return grid().columnTitle(grid().currentColumn()) + u',' + QString::number(grid().currentRow());
}

void IndexWindow::run(const QString &script)
{
    // Steps are split at spaces, so typed text cannot contain one; a space has to be sent as a
    // key.
    for (const QString &step : script.split(u' ', Qt::SkipEmptyParts)) {
        if (step.startsWith(QLatin1String("type:"))) {
            Keyboard::type(step.mid(5));
            continue;
        }
        if (step.startsWith(QLatin1String("click:"))) {
            // "click:Rok,3" gives the caption "Rok" and row 3. The first comma divides them, so
            // the caption cannot hold one.
            clickCell(step.mid(6).section(u',', 0, 0), step.section(u',', 1).toInt());
            continue;
        }
        // A plain step does both halves of the stroke. "press:Down press:Down release:Down" sends
        // two presses and one release, like a key held down.
        const bool pressOnly = step.startsWith(QLatin1String("press:"));
        const bool releaseOnly = step.startsWith(QLatin1String("release:"));
        const QString keys = pressOnly || releaseOnly ? step.section(u':', 1) : step;
        const QKeyCombination combination = Keyboard::parse(keys);
        const Qt::Key key = combination.key();
        const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
        if (!releaseOnly)
            Keyboard::press(key, modifiers);
        if (!pressOnly)
            Keyboard::release(key, modifiers);
    }
}

void IndexWindow::clickCell(const QString &caption, int row)
{
    // The grid counts its header as row 0, the model does not: grid row 1 is model row 0. Nothing
    // is scrolled, so the cell must be in view.
    const QModelIndex index = grid().model()->index(row - 1, column(caption));
    QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, grid().visualRect(index).center());
}

QString IndexWindow::makeScans(const QList<std::pair<QString, QSize>> &files)
{
    const QString folder = dir.filePath(QStringLiteral("skany"));
    for (const auto &[path, size] : files) {
        const QString file = folder + u'/' + path;
        QDir().mkpath(QFileInfo(file).path());
        // An entry with an empty size, such as a default QSize, becomes a folder instead of an
        // image.
        if (size.isEmpty())
            QDir().mkpath(file);
        else
            ScanFixtures::writeJpeg(file, ScanFixtures::tiledScan(size.width(), size.height()));
    }
    return folder;
}

void IndexWindow::openScans(const QString &folder)
{
    // Queued first, because the folder prompt comes up while the action is being triggered.
    prompter.answerFile(folder);
    form.findChild<QAction *>(QStringLiteral("openScansFolder"))->trigger();
}

void IndexWindow::clickScan(const QString &name)
{
    ScanTree &tree = *form.viewer().tree();
    const QModelIndex entry = findEntry(*tree.model(), {}, name);
    if (!entry.isValid())
        qFatal("no scan entry %s", qPrintable(name));
    // Opens collapsed parents and brings the entry into view; otherwise the click below would have
    // no place to land.
    tree.scrollTo(entry);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualRect(entry).center());
    // A scan not held is decoded off the window's thread: shown once it is decoded.
    QTRY_VERIFY(!form.viewer().awaitsScan());
    // Not reached when the wait above times out: the macro records the failure and returns from
    // this method.
    backToGrid();
}

void IndexWindow::backToGrid()
{
    QTest::mouseClick(grid().viewport(), Qt::LeftButton, {},
                      grid().visualRect(grid().currentIndex()).center());
}

void IndexWindow::expandScanFolder(const QString &name)
{
    ScanTree &tree = *form.viewer().tree();
    const QModelIndex entry = findEntry(*tree.model(), {}, name);
    // The click gives the tree the focus and makes the entry current, which the Right key needs.
    // The folder must exist and already be in view.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualRect(entry).center());
    Keyboard::key(Qt::Key_Right);
    backToGrid();
}

QString IndexWindow::selectedScan()
{
    return form.viewer().tree()->selectedEntryName().value_or(QString());
}

NameDictionary &IndexWindow::dictionary(const QString &name)
{
    // Returns a reference into the window's own dictionaries, so changes made through it are seen
    // by the window.
    for (const auto &[dictionaryName, member] : dictionariesByName())
        if (name.toLatin1() == dictionaryName)
            return form.typing().dictionaries().*member;
    qFatal("no dictionary %s", qPrintable(name));
}

QStringList IndexWindow::dictionaryContents()
{
    QStringList contents;
    // Lists come in the order of the names, texts in the order they are stored, repeats included.
    for (const auto &[name, member] : dictionariesByName()) {
        QStringList texts;
        for (const NameDictionaryEntry &entry : (form.typing().dictionaries().*member).entries())
            texts << QString::fromUtf8(entry.BDTekst);
        if (!texts.isEmpty())
            contents << QString::fromLatin1(name) + QStringLiteral(": ") +
                            texts.join(QStringLiteral(", "));
    }
    return contents;
}
