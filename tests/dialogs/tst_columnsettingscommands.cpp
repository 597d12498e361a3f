#include "ColumnListEvents.h"
#include "app/TForm1.h"
#include "dialogs/ColumnSettingsDialog.h"
#include "model/Catalogue.h"
#include "support/ScriptedPrompter.h"
#include "support/TestSettings.h"

#include <QAction>
#include <QPushButton>
#include <QSettings>
#include <QTest>

namespace {

QSettings store()
{
    return QSettings(QStringLiteral("KRQ"), QStringLiteral("Wpisownik"));
}

// Runs a menu command whose dialog gets the script; returns the kind of the dialog shown.
IndexKind runCommand(TForm1 &form, ScriptedPrompter &prompter, const char *menuItem,
                     const std::function<void(ColumnSettingsDialog &)> &script)
{
    IndexKind shown = IndexKind::None;
    prompter.answerDialog([&](QDialog &dialog) {
        auto &settings = static_cast<ColumnSettingsDialog &>(dialog);
        shown = settings.kind();
        script(settings);
    });
    form.findChild<QAction *>(QLatin1String(menuItem))->trigger();
    if (!prompter.allConsumed())
        QTest::qFail("the dialog was not shown", __FILE__, __LINE__);
    return shown;
}

} // namespace

class TestColumnSettingsCommands : public QObject {
    Q_OBJECT
private slots:
    void init() { Catalogue::resetToDefaults(); }

    void okStoresEveryDefinitionOfTheKind_data()
    {
        QTest::addColumn<QString>("menuItem");
        QTest::addColumn<IndexKind>("kind");
        QTest::newRow("births") << "MenuItem12" << IndexKind::Births;
        QTest::newRow("marriages") << "MenuItem13" << IndexKind::Marriages;
        QTest::newRow("deaths") << "MenuItem14" << IndexKind::Deaths;
    }
    void okStoresEveryDefinitionOfTheKind()
    {
        QFETCH(QString, menuItem);
        QFETCH(IndexKind, kind);
        TestSettings settings;
        ScriptedPrompter prompter;
        TForm1 form(prompter);
        const IndexKind shown =
            runCommand(form, prompter, qPrintable(menuItem), [](ColumnSettingsDialog &dialog) {
                clickItem(dialog.CLBKolumny, "akt");
                QTest::mouseClick(dialog.UpDown2->upButton(), Qt::LeftButton);
                QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
            });
        QCOMPARE(shown, kind);
        QCOMPARE(Catalogue::definition(kind, Catalogue::kActNumber).position, 2);

        QSettings stored = store();
        QStringList expectedKeys;
        for (const t_column &column : Catalogue::table(kind))
            for (const char *suffix : {"_visible", "_position"})
                expectedKeys << "Kolumny/" + kindInfo(kind).settingsSubKey + '/' +
                                    QString::fromLatin1(column.key + suffix);
        QStringList storedKeys = stored.allKeys();
        expectedKeys.sort();
        storedKeys.sort();
        QCOMPARE(storedKeys, expectedKeys);

        stored.beginGroup("Kolumny/" + kindInfo(kind).settingsSubKey);
        for (const t_column &column : Catalogue::table(kind)) {
            QCOMPARE(stored.value(QString::fromLatin1(column.key + "_visible")).toInt(),
                     int(column.visible));
            QCOMPARE(stored.value(QString::fromLatin1(column.key + "_position")).toInt(),
                     column.position);
        }
    }

    void cancelStoresNothing()
    {
        TestSettings settings;
        ScriptedPrompter prompter;
        TForm1 form(prompter);
        runCommand(form, prompter, "MenuItem12", [](ColumnSettingsDialog &dialog) {
            clickItem(dialog.CLBKolumny, "akt");
            QTest::mouseClick(dialog.UpDown2->upButton(), Qt::LeftButton);
            QTest::keyClick(dialog.CLBKolumny, Qt::Key_Escape);
        });
        QCOMPARE(store().allKeys(), QStringList());
        QCOMPARE(Catalogue::definition(IndexKind::Births, Catalogue::kActNumber).position, 3);
    }
};

QTEST_MAIN(TestColumnSettingsCommands)
#include "tst_columnsettingscommands.moc"
