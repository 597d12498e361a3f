#include "dialogs/ColumnSettingsDialog.h"
#include "dialogs/ConfigurationDialog.h"
#include "dialogs/QtPolishTexts.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <algorithm>

namespace {

// The push buttons of a shown dialog from left to right: their text, and whether they carry a
// glyph.
QStringList buttonsOf(QDialog &dialog)
{
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog))
        return {"not shown"};
    QList<QPushButton *> buttons = dialog.findChildren<QPushButton *>();
    buttons.removeIf([](const QPushButton *button) { return !button->isVisible(); });
    std::ranges::sort(buttons, {}, [&dialog](const QPushButton *button) {
        return button->mapTo(&dialog, QPoint(0, 0)).x();
    });
    QStringList described;
    for (const QPushButton *button : buttons)
        described << button->text() + (button->icon().isNull() ? "" : " with a glyph");
    dialog.hide();
    return described;
}

} // namespace

class TestDialogButtons : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(installQtPolishTexts(*qApp), "Qt's Polish translation is not installed");
    }

    // OK and Cancel read alike in every dialog, in Qt's Polish texts as the program loads them.
    void sameButtonsInEveryDialog()
    {
        QWidget mainWindow;
        ConfigurationDialog configuration(&mainWindow);
        ColumnSettingsDialog births(IndexKind::Births, &mainWindow);
        ColumnSettingsDialog marriages(IndexKind::Marriages, &mainWindow);
        ColumnSettingsDialog deaths(IndexKind::Deaths, &mainWindow);

        const QStringList expected = buttonsOf(configuration);
        QCOMPARE(expected.size(), 2);
        QCOMPARE(expected.at(0).section(" with", 0, 0), "&OK");
        QCOMPARE(expected.at(1).section(" with", 0, 0), "Anuluj");
        QCOMPARE(buttonsOf(births), expected);
        QCOMPARE(buttonsOf(marriages), expected);
        QCOMPARE(buttonsOf(deaths), expected);
    }
};

QTEST_MAIN(TestDialogButtons)
#include "tst_dialogbuttons.moc"
