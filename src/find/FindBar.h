#pragma once

#include "find/CellPattern.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The find bar under the grid: the text looked for with its four options, and on demand the
// replacement with its two buttons; a note tells how the last command went. It only asks;
// its owner searches and replaces.
class FindBar : public QWidget {
    Q_OBJECT
public:
    explicit FindBar(QWidget *parent = nullptr);

    // Shows the bar with the text to find selected, without or with the replacement row.
    void openFind();
    void openReplace();
    // Hides the bar; `closed` follows.
    void close();

    QString text() const;
    QString replacement() const;
    CellPattern::Options options() const;
    bool currentColumnOnly() const;

    void showNote(const QString &note);
    // The note of a command that found nothing in the columns shown, while hidden columns hold
    // this many matches (none: the note alone): the bar offers to show them.
    void showNoteOfMiss(const QString &note, int hiddenMatches);

signals:
    void findNext();
    void findPrevious();
    void replaceOne();
    void replaceAll();
    // The offer of showNoteOfMiss was taken.
    void showHiddenColumns();
    void closed();

private:
    void open(bool withReplacement);
    void setReplacementShown(bool shown);
    void clearNote();

    QLineEdit *m_text;
    QLineEdit *m_replacement;
    QCheckBox *m_currentColumnOnly;
    QCheckBox *m_wholeCell;
    QCheckBox *m_matchCase;
    QCheckBox *m_polishLetters;
    QLabel *m_note;
    QPushButton *m_showHidden;
    QList<QWidget *> m_replaceRow;
};
