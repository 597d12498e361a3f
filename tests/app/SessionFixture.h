#pragma once

#include "app/MainWindow.h"
#include "app/SessionMemory.h"
#include "support/ScriptedPrompter.h"
#include "viewer/ScanFixtures.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// A folder with an index of three births rows and a scans folder, a scan at its top and one
// in a subfolder, and the program's window started as the program starts it.
struct SessionFixture {
    static constexpr const char *kHeader =
        "b_lp;b_rok;b_aktnr;b_aktsufix;b_imie1;b_imiona;b_nazorg;b_nazwsp;b_nazvel;b_plec;"
        "b_miejsc;b_plik;b_uwagi;b_data;b_imieojca;b_imiematki;b_nazmatki;b_idautor;b_idwer";

    QTemporaryDir dir;

    QString path(const QString &name) const { return dir.filePath(name); }
    QString scans() const { return path(QStringLiteral("skany")); }

    // Writes an index of `rows` rows named `name` and gives its path.
    QString writeIndex(const QString &name, int rows = 3) const
    {
        QByteArray bytes = QByteArray(kHeader) + "\r\n";
        for (int row = 1; row <= rows; ++row)
            bytes += QByteArray::number(row) + ";1850;" + QByteArray::number(10 + row) +
                     ";;Jan;;Kowalski;Kowalski;;M;Zagórze;a.jpg;;;;;;57;\r\n";
        QFile file(path(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write the index fixture");
        return file.fileName();
    }

    SessionFixture()
    {
        QDir(dir.path()).mkpath(QStringLiteral("skany/r1851"));
        ScanFixtures::writeJpeg(scans() + QStringLiteral("/a.jpg"),
                                ScanFixtures::tiledScan(320, 480));
        ScanFixtures::writeJpeg(scans() + QStringLiteral("/r1851/b.jpg"),
                                ScanFixtures::tiledScan(480, 320));
    }

    // The window placed, given `arguments`, shown, and its start done (the recovery offer and
    // the index opened at start).
    static std::unique_ptr<MainWindow> start(ScriptedPrompter &prompter,
                                             const StartArguments &arguments = {})
    {
        auto form = std::make_unique<MainWindow>(prompter);
        form->session().placeWindow();
        form->session().startWith(arguments);
        form->show();
        if (!QTest::qWaitForWindowExposed(form.get()))
            qFatal("the window was not shown");
        // The start's own work is queued behind the first show.
        QCoreApplication::processEvents();
        return form;
    }

    static void trigger(MainWindow &form, const char *action)
    {
        form.findChild<QAction *>(QLatin1String(action))->trigger();
    }

    // "Otwórz indeks" answered with the file.
    static void openIndex(MainWindow &form, ScriptedPrompter &prompter, const QString &path)
    {
        prompter.answerFile(path);
        trigger(form, "openIndex");
    }
};
