#pragma once

// The main window with scripted dialogs, a temporary settings store and a folder for index
// files, for tests of new, open, save and close.
#include "app/MainWindow.h"
#include "entry/TypingRules.h"
#include "files/IndexLifecycle.h"
#include "grid/IndexGrid.h"
#include "model/Catalogue.h"
#include "support/ScriptedPrompter.h"
#include "support/TestSettings.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

// Scripted answers, with a hook run when a question comes (e.g. to make a file writable
// before answering Retry) and the cursor in force at each question.
class HookedPrompter : public ScriptedPrompter {
public:
    Button ask(const QString &caption, const QString &text, Buttons buttons, Button defaultButton,
               const QString &details = {}) override
    {
        cursorOverridden.append(QApplication::overrideCursor() != nullptr);
        if (onQuestion)
            onQuestion();
        return ScriptedPrompter::ask(caption, text, buttons, defaultButton, details);
    }
    std::function<void()> onQuestion;
    QList<bool> cursorOverridden;
};

// What the user sees of the grid: every column with its look, and every cell.
struct GridSnapshot {
    struct Column {
        int tag;
        QString title;
        int width;
        bool visible;
        bool operator==(const Column &) const = default;
    };
    QList<Column> columns;
    QList<QByteArrayList> rows;
    bool operator==(const GridSnapshot &) const = default;
};

inline GridSnapshot snapshot(const IndexGrid &grid)
{
    GridSnapshot shot;
    for (int c = 0; c < grid.ColCount(); ++c)
        shot.columns.append({grid.columnTag(c), grid.columnTitle(c), grid.columnOwnWidth(c),
                             grid.isColumnVisible(c)});
    for (int row = 1; row < grid.RowCount(); ++row) {
        QByteArrayList cells;
        for (int c = 0; c < grid.ColCount(); ++c)
            cells.append(grid.cell(c, row));
        shot.rows.append(cells);
    }
    return shot;
}

inline char *toString(const GridSnapshot &shot)
{
    QByteArray text;
    for (const GridSnapshot::Column &column : shot.columns)
        text += QByteArray::number(column.tag) + ' ' + column.title.toUtf8() + ' ' +
                QByteArray::number(column.width) + (column.visible ? "" : " hidden") + " | ";
    for (const QByteArrayList &row : shot.rows)
        text += "\n" + row.join(';');
    return qstrdup(text.constData());
}

inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll();
}

inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        QTest::qFail("cannot write a fixture file", __FILE__, __LINE__);
}

inline void setWritable(const QString &path, bool writable)
{
    const auto write = QFile::WriteOwner | QFile::WriteUser;
    const QFile::Permissions now = QFile::permissions(path);
    QFile::setPermissions(path, writable ? now | write
                                         : now & ~write & ~QFile::WriteGroup & ~QFile::WriteOther);
}

// The keys of a kind joined as a header line, without its line end.
inline QByteArray headerOf(IndexKind kind)
{
    QByteArrayList keys;
    for (const t_column &definition : Catalogue::table(kind))
        keys.append(definition.key);
    return keys.join(';');
}

struct LifecycleWindow {
    TestSettings settings;
    QTemporaryDir dir;
    HookedPrompter prompter;
    MainWindow form{prompter};

    LifecycleWindow()
    {
        Catalogue::resetToDefaults();
        form.show();
        QApplication::setActiveWindow(&form);
        if (!QTest::qWaitForWindowActive(&form))
            QTest::qFail("main window not active", __FILE__, __LINE__);
        form.configuration().setIndexerId(QStringLiteral("57"));
    }

    IndexGrid &grid() { return form.grid(); }
    QString path(const QString &name) const { return dir.filePath(name); }

    void trigger(const char *action)
    {
        form.findChild<QAction *>(QLatin1String(action))->trigger();
    }
    // Ctrl+S pressed where the focus is.
    void pressSave()
    {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : &form;
        QTest::keyClick(target, Qt::Key_S, Qt::ControlModifier);
    }
    // A new index of the kind under the file name given, answering No if asked to save.
    void newIndex(IndexKind kind, const QString &fileName)
    {
        if (form.document().kind() != IndexKind::None)
            prompter.answer(Prompter::Button::No);
        prompter.answerFile(path(fileName));
        trigger(kind == IndexKind::Births      ? "newBirthsIndex"
                : kind == IndexKind::Marriages ? "newMarriagesIndex"
                                               : "newDeathsIndex");
    }
    // A new index under the name of a read-only file that holds "stary"; the file's path.
    QString newIndexOverReadOnlyFile(IndexKind kind, const QString &fileName)
    {
        const QString file = path(fileName);
        writeBytes(file, "stary");
        setWritable(file, false);
        newIndex(kind, fileName);
        return file;
    }
    void open(const QString &fileName)
    {
        if (form.document().kind() != IndexKind::None)
            prompter.answer(Prompter::Button::No);
        prompter.answerFile(path(fileName));
        trigger("openIndex");
    }
    // Text in every cell of the grid, telling its column's catalogue number and its row.
    void fillCells()
    {
        for (int row = 1; row < grid().RowCount(); ++row)
            for (int c = 0; c < grid().ColCount(); ++c)
                grid().setCell(c, row,
                               "r" + QByteArray::number(row) + "c" +
                                   QByteArray::number(grid().columnTag(c)));
    }
};

// "nazwisko (wsp)" (No. 8) moved to the left of "1 imię" (No. 5), as the column settings
// dialog would leave it; the same numbers hold for the man's columns of marriages.
inline void moveSurnameLeftOfFirstName(IndexKind kind)
{
    for (int number = 5; number < 8; ++number)
        Catalogue::definition(kind, number).position = number + 1;
    Catalogue::definition(kind, 8).position = 5;
}
