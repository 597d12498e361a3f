// The real save dialog of index files refuses a read-only file and stays for another name; the
// real question before closing an index offers Anuluj.
#include "app/QtPrompter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>

class TestLifecycleSaveDialog : public QObject {
    Q_OBJECT
private slots:
    void readOnlyFileIsNotReturned()
    {
        QTemporaryDir dir;
        const QString readOnly = dir.filePath(QStringLiteral("stary.b.csv"));
        const QString writable = dir.filePath(QStringLiteral("nowy.b.csv"));
        {
            QFile file(readOnly);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QVERIFY(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadUser));
        Prompter::FileRequest request;
        request.title = QStringLiteral("Wybierz nazwę pliku");
        request.filter = QStringLiteral("Indeksy urodzeń (*.b.csv)|*.b.csv");
        request.defaultSuffix = QStringLiteral("b.csv");
        request.hideReadOnly = true;
        request.noReadOnlyReturn = true;

        // The user picks the read-only file first, reads the warning, then picks another.
        const QStringList picks = {readOnly, writable};
        QStringList warnings;
        int ticks = 0;
        QTimer user;
        user.setInterval(20);
        connect(&user, &QTimer::timeout, this, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            // Never left blocking: whatever is still open after a while (30 s, for a machine
            // busy with other tests) is closed.
            if (++ticks > 1500) {
                if (modal)
                    modal->close();
                return;
            }
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                warnings << box->text();
                box->accept();
            } else if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
                // Picked again every 200 ms while the dialog shows: under load a click can
                // come before the dialog takes it.
                if (dialog->isVisible() && ticks % 10 == 0) {
                    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                    dialog->setDirectory(dir.path()); // the user goes to the folder
                    name->clear();
                    const QString pick = picks.value(std::min<qsizetype>(warnings.size(), 1));
                    QTest::keyClicks(name, QFileInfo(pick).fileName());
                    // The dialog's own button: a Return can go to the list of names the
                    // dialog offers to complete the typed one, and the dialog stays open. That
                    // list is closed first, as a click outside it would only close it.
                    if (QWidget *offered = QApplication::activePopupWidget())
                        QTest::keyClick(offered, Qt::Key_Escape);
                    auto *buttons = dialog->findChild<QDialogButtonBox *>();
                    QTest::mouseClick(buttons->button(QDialogButtonBox::Save), Qt::LeftButton);
                }
            }
        });
        user.start();
        QWidget window;
        QtPrompter prompter(&window);

        const std::optional<QString> chosen = prompter.saveFileName(request);

        QCOMPARE(chosen, std::optional<QString>(writable));
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings[0].contains(readOnly) && warnings[0].contains("tylko do odczytu"),
                 qPrintable(warnings[0]));
    }

    // The question before an index is closed: Tak, Nie and Anuluj, Esc meaning Anuluj.
    void yesNoCancelQuestion_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Prompter::Button>("answer");
        QTest::newRow("Enter") << int(Qt::Key_Return) << Prompter::Button::Yes;
        QTest::newRow("Esc") << int(Qt::Key_Escape) << Prompter::Button::Cancel;
    }
    void yesNoCancelQuestion()
    {
        QFETCH(int, key);
        QFETCH(Prompter::Button, answer);
        QStringList buttons;
        QTimer user;
        user.setInterval(20);
        connect(&user, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            user.stop();
            for (const QAbstractButton *button : box->buttons())
                buttons << button->text();
            QTest::keyClick(box, Qt::Key(key));
        });
        user.start();
        QWidget window;
        QtPrompter prompter(&window);

        const Prompter::Button given =
            prompter.ask(QStringLiteral("Zamknij indeks"), QStringLiteral("Zapisać?"),
                         Prompter::Buttons::YesNoCancel, Prompter::Button::Yes);

        QCOMPARE(given, answer);
        buttons.sort();
        QCOMPARE(buttons, (QStringList{"Anuluj", "Nie", "Tak"}));
    }
};

QTEST_MAIN(TestLifecycleSaveDialog)
#include "tst_lifecycle_savedialog.moc"
