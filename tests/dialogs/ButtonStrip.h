#pragma once

// Where the OK/Cancel strip of a dialog stands, shared by the dialogs' tests.

#include <QDialog>
#include <QPushButton>
#include <QTest>

// Along the whole bottom edge and at least as high as designed; OK left of Cancel, each
// button at least its designed size.
inline void verifyButtonStrip(const QDialog &dialog, const QWidget *strip, const QPushButton *ok,
                              const QPushButton *cancel)
{
    QCOMPARE(strip->geometry(),
             QRect(0, dialog.height() - strip->height(), dialog.width(), strip->height()));
    QVERIFY(strip->height() >= 50);
    QCOMPARE(ok->parentWidget(), strip);
    QCOMPARE(cancel->parentWidget(), strip);
    QVERIFY(ok->x() < cancel->x());
    for (const QPushButton *button : {ok, cancel})
        QVERIFY(button->width() >= 75 && button->height() >= 30);
}
