/*
 * Builds the bar's widgets and turns clicks, Enter and Escape into signals, keeping nothing about
 * a search beyond what its widgets hold. On a signal the owner reads the text, the replacement and
 * the options back through the getters, and answers with showNote or showNoteOfMiss. A change of
 * the text or of an option wipes the note together with its offer to show hidden columns, so the
 * offer cannot be taken for a search other than the one that raised it.
 */
#include "find/FindBar.h"

#include "grid/CellEditor.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>

namespace {

// Tab reaches the button but a click does not move the focus to it, so a user typing in the bar
// can click and go on typing.
QPushButton *button(const QString &text, const char *name, QWidget *parent)
{
    auto *made = new QPushButton(text, parent);
    made->setObjectName(QLatin1String(name));
    made->setAutoDefault(false);
    made->setFocusPolicy(Qt::TabFocus);
    return made;
}

QCheckBox *checkBox(const QString &text, const char *name, QWidget *parent)
{
    auto *made = new QCheckBox(text, parent);
    made->setObjectName(QLatin1String(name));
    return made;
}

// Shift+Enter in the text to find goes back, plain Enter forward.
class FindTextEdit : public QLineEdit {
public:
    // Only stores the reference: the bar is still being constructed when it is passed in.
    FindTextEdit(FindBar &bar, QWidget *parent) : QLineEdit(parent), m_bar(bar) {}

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // Return is the main key and Enter the one on the keypad; both must be caught here.
        if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
            QLineEdit::keyPressEvent(event);
            return;
        }
        // The base class does not see these keys, so this field never emits returnPressed; the two
        // signals below take its place.
        event->accept();
        if (event->modifiers() & Qt::ShiftModifier)
            emit m_bar.findPrevious();
        else
            emit m_bar.findNext();
    }

private:
    FindBar &m_bar;
};

} // namespace

FindBar::FindBar(QWidget *parent)
    : QWidget(parent), m_text(new FindTextEdit(*this, this)),
      // Cleans pasted line breaks as the grid's own editor does: no cell holds one.
      m_replacement(new CellEditor(this)),
      m_currentColumnOnly(
          checkBox(QStringLiteral("Tylko bieżąca kolumna"), "findCurrentColumn", this)),
      m_wholeCell(checkBox(QStringLiteral("Cała zawartość komórki"), "findWholeCell", this)),
      m_matchCase(checkBox(QStringLiteral("Uwzględniaj wielkość liter"), "findMatchCase", this)),
      m_polishLetters(
          checkBox(QStringLiteral("Uwzględniaj polskie znaki"), "findPolishLetters", this)),
      m_note(new QLabel(this)),
      m_showHidden(button(QStringLiteral("pokaż"), "findShowHidden", this))
{
    setObjectName(QStringLiteral("findBar"));
    // A narrow window squeezes the bar rather than the bar widening the window.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_text->setObjectName(QStringLiteral("findText"));
    m_replacement->setObjectName(QStringLiteral("replaceText"));
    // CellEditor turns its frame off to sit over a grid cell; in the bar it has to look like a
    // field again.
    m_replacement->setFrame(true);
    m_note->setObjectName(QStringLiteral("findNote"));

    auto *previous = button(QStringLiteral("Poprzedni"), "findPreviousButton", this);
    auto *next = button(QStringLiteral("Następny"), "findNextButton", this);
    auto *replace = button(QStringLiteral("Zamień"), "replaceOneButton", this);
    auto *replaceEvery = button(QStringLiteral("Zamień wszystkie"), "replaceAllButton", this);
    auto *closeButton = new QToolButton(this);
    closeButton->setObjectName(QStringLiteral("findClose"));
    closeButton->setText(QStringLiteral("✕"));
    closeButton->setToolTip(QStringLiteral("Zamknij (Esc)"));
    closeButton->setAutoRaise(true);
    auto *findLabel = new QLabel(QStringLiteral("Znajdź:"), this);
    auto *replaceLabel = new QLabel(QStringLiteral("Zamień na:"), this);
    findLabel->setBuddy(m_text);
    replaceLabel->setBuddy(m_replacement);

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setVerticalSpacing(2);
    layout->addWidget(findLabel, 0, 0);
    layout->addWidget(m_text, 0, 1);
    layout->addWidget(previous, 0, 2);
    layout->addWidget(next, 0, 3);
    // The note and the offer button share one grid cell; the stretch after them keeps the button
    // right beside the note's last word.
    auto *noteRow = new QHBoxLayout;
    noteRow->addWidget(m_note);
    noteRow->addWidget(m_showHidden);
    noteRow->addStretch(1);
    layout->addLayout(noteRow, 0, 4);
    layout->addWidget(closeButton, 0, 5);
    auto *options = new QHBoxLayout;
    for (QCheckBox *option : {m_currentColumnOnly, m_wholeCell, m_matchCase, m_polishLetters})
        options->addWidget(option);
    options->addStretch(1);
    // Row 1, from column 1 across five columns, so the options run under everything but the label.
    layout->addLayout(options, 1, 1, 1, 5);
    layout->addWidget(replaceLabel, 2, 0);
    layout->addWidget(m_replacement, 2, 1);
    layout->addWidget(replace, 2, 2);
    layout->addWidget(replaceEvery, 2, 3);
    // The text field and the note share the spare width equally; the other columns keep their
    // natural size.
    layout->setColumnStretch(1, 1);
    layout->setColumnStretch(4, 1);
    // Kept as a list so that the whole row is shown or hidden at once; hidden widgets take no room
    // in the layout.
    m_replaceRow = {replaceLabel, m_replacement, replace, replaceEvery};

    connect(previous, &QPushButton::clicked, this, &FindBar::findPrevious);
    connect(next, &QPushButton::clicked, this, &FindBar::findNext);
    connect(replace, &QPushButton::clicked, this, &FindBar::replaceOne);
    // QLineEdit emits returnPressed only for acceptable input, and CellEditor's validator accepts
    // every text once it has cleaned it.
    connect(m_replacement, &QLineEdit::returnPressed, this, &FindBar::replaceOne);
    connect(replaceEvery, &QPushButton::clicked, this, &FindBar::replaceAll);
    m_showHidden->hide();
    // The order matters: the focus is read before clearNote hides the button and so takes the
    // focus from it, and the signal comes last, so that the note of the repeated command is not
    // wiped.
    connect(m_showHidden, &QPushButton::clicked, this, [this] {
        const bool hadFocus = m_showHidden->hasFocus();
        clearNote();
        if (hadFocus)
            m_text->setFocus(Qt::OtherFocusReason);
        emit showHiddenColumns();
    });
    connect(closeButton, &QToolButton::clicked, this, &FindBar::close);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape closes the bar only while the focus is in it; elsewhere in the window the key keeps
    // its own meaning.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &FindBar::close);

    // A note tells of the last search only.
    connect(m_text, &QLineEdit::textChanged, this, &FindBar::clearNote);
    // The replacement text is left out, since it has no part in what matches.
    for (QCheckBox *option : {m_currentColumnOnly, m_wholeCell, m_matchCase, m_polishLetters})
        connect(option, &QCheckBox::toggled, this, &FindBar::clearNote);

    setReplacementShown(false);
    hide();
}

void FindBar::openFind()
{
    open(false);
}

void FindBar::openReplace()
{
    open(true);
}

// On a bar already open this just switches the replacement row and selects the text again, so
// typing overwrites it. A replacement typed earlier survives while its row is hidden.
void FindBar::open(bool withReplacement)
{
    setReplacementShown(withReplacement);
    show();
    m_text->setFocus(Qt::ShortcutFocusReason);
    m_text->selectAll();
}

// Emits closed only when the bar really goes from shown to hidden. QWidget::close is not virtual,
// so a call through a QWidget pointer does not come here.
void FindBar::close()
{
    // isHidden, unlike !isVisible, is false for an open bar whose window is not on screen, so such
    // a bar can still be closed.
    if (isHidden())
        return;
    hide();
    emit closed();
}

void FindBar::setReplacementShown(bool shown)
{
    for (QWidget *widget : m_replaceRow)
        widget->setVisible(shown);
}

QString FindBar::text() const
{
    return m_text->text();
}

QString FindBar::replacement() const
{
    return m_replacement->text();
}

CellPattern::Options FindBar::options() const
{
    CellPattern::Options options;
    options.fold.matchCase = m_matchCase->isChecked();
    options.fold.keepDiacritics = m_polishLetters->isChecked();
    options.wholeCell = m_wholeCell->isChecked();
    return options;
}

bool FindBar::currentColumnOnly() const
{
    return m_currentColumnOnly->isChecked();
}

// Also withdraws an earlier offer, which belonged to the note being replaced.
void FindBar::showNote(const QString &note)
{
    m_note->setText(note);
    m_showHidden->hide();
}

void FindBar::showNoteOfMiss(const QString &note, int hiddenMatches)
{
    if (hiddenMatches == 0)
        return showNote(note);
    // arg works on the literal alone, before the join, so a "%1" in the user's own text stays as
    // typed. With 3 matches the line ends "kolumnach: 3 —" and the button's "pokaż" completes it.
    m_note->setText(note + QStringLiteral(" Także w ukrytych kolumnach: %1 —").arg(hiddenMatches));
    m_showHidden->show();
}

void FindBar::clearNote()
{
    showNote({});
}
