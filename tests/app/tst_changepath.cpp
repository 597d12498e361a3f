// Every change of the open index reaches the document's observers with what was before and
// after, whoever made it: a mirror built from the reports alone ends equal to the index.
#include "entry/IndexWindow.h"

#include "files/IndexLifecycle.h"
#include "grid/IndexGrid.h"
#include "model/Configuration.h"
#include "model/IndexDocument.h"

#include <QTest>

#include <type_traits>

namespace {

// The index as the reports tell it, and every report in order.
class Mirror : public QObject {
public:
    explicit Mirror(IndexDocument &document) : m_document(document)
    {
        m_cells = document.cells();
        connect(&document, &IndexDocument::changed, this, &Mirror::follow);
    }

    QStringList log;

    // Cell by cell, the mirror against the document; empty when they agree.
    QString difference() const
    {
        if (m_cells.rowCount() != m_document.rowCount() ||
            m_cells.columnCount() != m_document.columnCount())
            return QStringLiteral("shape %1x%2 against %3x%4")
                .arg(m_cells.rowCount())
                .arg(m_cells.columnCount())
                .arg(m_document.rowCount())
                .arg(m_document.columnCount());
        for (int r = 0; r < m_cells.rowCount(); ++r)
            for (int c = 0; c < m_cells.columnCount(); ++c)
                if (m_cells.cell(r, c) != m_document.cell(r, c))
                    return QStringLiteral("cell %1,%2").arg(r).arg(c);
        return {};
    }

private:
    void follow(const IndexChange &change)
    {
        using Type = IndexChange::Type;
        switch (change.type) {
        case Type::Cell:
            // What the report calls "before" is what the mirror held.
            QCOMPARE(change.before, m_cells.cell(change.row, change.column).toByteArray());
            QCOMPARE(change.tag, m_document.columnTag(change.column));
            m_cells.setCell(change.row, change.column, change.after);
            log << QStringLiteral("cell %1 %2 %3>%4")
                       .arg(change.row)
                       .arg(change.tag)
                       .arg(QString::fromUtf8(change.before), QString::fromUtf8(change.after));
            break;
        case Type::RowsInserted:
            m_cells.insertRows(change.row, change.count);
            log << QStringLiteral("inserted %1").arg(change.row);
            break;
        case Type::RowsRemoved:
            QVERIFY(change.removedRows);
            QCOMPARE(change.removedRows->rowCount(), change.count);
            for (int c = 0; c < m_cells.columnCount(); ++c)
                QCOMPARE(change.removedRows->cell(0, c), m_cells.cell(change.row, c));
            m_cells.removeRows(change.row, change.count);
            log << QStringLiteral("removed %1").arg(change.row);
            break;
        case Type::Block:
            for (int r = 0; r < change.blockAfter->rowCount(); ++r)
                for (int c = 0; c < change.blockAfter->columnCount(); ++c) {
                    QCOMPARE(change.blockBefore->cell(r, c),
                             m_cells.cell(change.row + r, change.column + c));
                    m_cells.setCell(change.row + r, change.column + c,
                                    change.blockAfter->cell(r, c));
                }
            log << QStringLiteral("block %1 %2").arg(change.row).arg(change.column);
            break;
        case Type::ContentReplaced:
            QVERIFY(change.previous);
            QCOMPARE(change.previous->rowCount(), m_cells.rowCount());
            m_cells = m_document.cells();
            log << QStringLiteral("replaced");
            break;
        case Type::ColumnsInserted:
        case Type::ColumnsRemoved:
        case Type::ColumnMoved:
            QFAIL("the columns of an open index changed");
        }
    }

    IndexDocument &m_document;
    CellTable m_cells;
};

} // namespace

class TestChangePath : public QObject {
    Q_OBJECT
private slots:
    // The grid reads the cells and can change them only through the document.
    void gridHasNoWritableCells()
    {
        static_assert(std::is_const_v<
                      std::remove_reference_t<decltype(std::declval<IndexGrid &>().cells())>>);
        static_assert(std::is_const_v<
                      std::remove_reference_t<decltype(std::declval<IndexDocument &>().cells())>>);
    }

    void everyKindOfChangeIsReported()
    {
        IndexWindow window;
        window.form.configuration().setIndexerId(QStringLiteral("77"));
        Mirror mirror(window.form.document());

        // Typed cells, a row appended by Down and filled, then taken back by Up.
        window.clickCell(QStringLiteral("1 imię"), 1);
        window.run(QStringLiteral("type:Jan Tab type:Ewa Escape Down Up"));
        QCOMPARE(mirror.difference(), QString());
        QVERIFY(mirror.log.contains(QStringLiteral("cell 0 5 >J")));
        QVERIFY(mirror.log.contains(QStringLiteral("cell 0 5 J>Jan"))); // the list's proposal
        QVERIFY(mirror.log.contains(QStringLiteral("cell 0 6 Ewa>")));  // Escape
        QVERIFY(mirror.log.contains(QStringLiteral("inserted 1")));
        QVERIFY(mirror.log.contains(QStringLiteral("cell 1 18 >77"))); // the new row's filling
        QVERIFY(mirror.log.contains(QStringLiteral("removed 1")));
        QCOMPARE(window.grid().RowCount(), 2);

        // A new index replaces the whole content.
        window.prompter.answer(Prompter::Button::No);
        window.prompter.answerFile(window.dir.filePath(QStringLiteral("drugi.b.csv")));
        window.form.lifecycle().newIndex(IndexKind::Births);
        QCOMPARE(mirror.log.filter(QStringLiteral("replaced")).size(), 1);
        QCOMPARE(mirror.difference(), QString());
        QCOMPARE(window.cell(QStringLiteral("1 imię"), 1), QString());
    }
};

QTEST_MAIN(TestChangePath)
#include "tst_changepath.moc"
