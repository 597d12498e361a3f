/*
 * Applies the data entry rules to an IndexGrid through its typing filter and signals: digits
 * columns, dictionaries taught by finished cells, rows added after the last column, and proposals
 * in the cell editor. Starting or opening an index resets the dictionaries before anything is
 * typed. A key release in the editor leads from the typed prefix through a dictionary lookup to
 * showProposal. m_proposals remembers what was offered, and showsProposal compares it with the
 * editor before a choice is kept or stepped.
 */
#include "entry/TypingRules.h"

#include "entry/ColumnAutoFill.h"
#include "entry/CompletionStep.h"
#include "entry/LatinNameCommand.h"
#include "entry/NewRowFill.h"
#include "entry/ProposalList.h"
#include "grid/CellEditor.h"
#include "grid/IndexGrid.h"
#include "model/Catalogue.h"
#include "model/Configuration.h"
#include "model/IndexDocument.h"

#include <QApplication>
#include <QKeyEvent>

// The proposal list is a child of the grid's viewport, so showUnder measures the room below a cell
// against the viewport's height.
TypingRules::TypingRules(IndexGrid &grid, const Configuration &configuration,
                         SelectedScan selectedScan, QObject *parent)
    : QObject(parent), m_grid(grid), m_configuration(configuration),
      m_selectedScan(std::move(selectedScan)), m_proposalList(new ProposalList(grid.viewport()))
{
    grid.setTypingFilter([this](QChar ch) { return acceptsTyped(ch); });
    connect(&grid, &IndexGrid::setEditText, this,
            [this](int col, int, const QByteArray &) { cellEdited(col); });
    connect(&grid, &IndexGrid::editingDone, this, &TypingRules::editingDone);
    connect(&grid, &IndexGrid::keyUp, this,
            [this](int qtKey, Qt::KeyboardModifiers) { keyUp(qtKey); });
    connect(&grid, &IndexGrid::colRowInserted, this, &TypingRules::rowInserted);
    connect(&grid, &IndexGrid::selectEditor, this,
            [this](int, int, CellEditor *editor) { editorOpened(editor); });
    // Passed as a function, so the names are loaded when it is called. Problems are joined into
    // one message, and the names obtained are still returned.
    m_dictionaries.setGivenNames([this] {
        QStringList problems;
        GivenNames names = GivenNames::installed(&problems);
        if (!problems.isEmpty())
            emit message(problems.join(u' '));
        return names;
    });
    m_autoFill = new ColumnAutoFill(grid, configuration, m_dictionaries, this);
    m_latinNames = new LatinNameCommand(grid, this);
    connect(m_latinNames, &LatinNameCommand::message, this, &TypingRules::message);
}

namespace {

const t_column *definitionOfColumn(const IndexGrid &grid, int col)
{
    return Catalogue::findDefinition(grid.document().kind(), grid.columnTag(col));
}

} // namespace

// Resets the dictionaries for the kind, then puts the selected scan's name into row 1, which
// rowInserted leaves alone.
void TypingRules::startNewIndex(IndexKind kind)
{
    m_dictionaries.ResetDictionaries(kind);
    // The first row is begun like every later one: on the scan being read.
    if (const std::optional<QString> scan = m_selectedScan()) {
        // The column is -1 when this kind of index has no place for the scan file.
        const int column = NewRowFill::roleColumns(kind, m_grid.document().columnTags()).scanFile;
        if (column >= 0)
            m_grid.setCell(column, 1, scan->toUtf8());
    }
    readyToType();
}

// The reset has to come before the fill, which learns from the cells already in the grid.
void TypingRules::learnOpenedIndex(IndexKind kind)
{
    m_dictionaries.ResetDictionaries(kind);
    m_dictionaries.FillDictionaries(kind, m_grid.cells(), m_grid.document().columnTags());
    readyToType();
}

// The first thing typed after new or open goes into the index, not wherever the focus was.
void TypingRules::readyToType()
{
    // A negative column means there is no stop to go to; the cursor then stays put, but the grid
    // still gets the focus.
    if (const int first = m_grid.firstStopColumn(); first >= 0)
        m_grid.setCurrentCell(first, 1);
    m_grid.setFocus(Qt::OtherFocusReason);
}

// Serves both as the grid's typing filter and as the filter for text taken over by copyCellAbove.
// It judges by the current column, so the cursor must already be in the column the character is
// meant for.
bool TypingRules::acceptsTyped(QChar ch) const
{
    const t_column *definition = definitionOfColumn(m_grid, m_grid.currentColumn());
    if (!definition || definition->input_kind != InputKind::digits)
        return true;
    return (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) || ch == QLatin1Char('\b') ||
           ch == QLatin1Char('\r');
}

void TypingRules::cellEdited(int col)
{
    if (col == m_grid.ColCount() - 1)
        m_lastColumnEdited = true;
}

// Takes the text from the current cell, so the cursor must not have moved on yet. Columns without
// a definition teach nothing.
void TypingRules::editingDone()
{
    const int col = m_grid.currentColumn();
    const t_column *definition = definitionOfColumn(m_grid, col);
    if (!definition)
        return;
    m_dictionaries.learn(m_grid.document().kind(), definition->key,
                         m_grid.cell(col, m_grid.currentRow()));
}

// Leaving the edited last column of row 4 with Enter or Tab inserts row 5 and puts the cursor in
// its first stop column. The row must exist before the cursor can go there.
void TypingRules::keyUp(int qtKey)
{
    const bool closesCell = qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter ||
                            qtKey == Qt::Key_Tab || qtKey == Qt::Key_Backtab;
    const int lastColumn = m_grid.ColCount() - 1;
    if (m_lastColumnEdited && closesCell && m_grid.currentColumn() == lastColumn) {
        const int row = m_grid.currentRow() + 1;
        m_grid.insertRow(row); // filled before the cursor gets there
        m_grid.setCurrentCell(m_grid.firstStopColumn(), row);
    }
    // Forgotten after each release handled here, so closing the last column again without an edit
    // adds no further row.
    m_lastColumnEdited = false;
}

// Row 1 is skipped because it has no data row above to continue from.
void TypingRules::rowInserted(bool isColumn, int row)
{
    if (!isColumn && row > 1)
        FillNewRow(row);
}

// Gathers the settings and the selected scan at the moment of the call, then writes what cellsFor
// returns. Grid row 5 continues cell table row 3, which is grid row 4.
void TypingRules::FillNewRow(int row)
{
    NewRowFill::Options options;
    options.fillYear = m_configuration.fillYear();
    options.fillActNumber = m_configuration.fillActNumber();
    options.indexerId = m_configuration.indexerId().toUtf8();
    if (const std::optional<QString> scan = m_selectedScan())
        options.scanName = scan->toUtf8();

    // Grid row r is row r - 1 of the cell table; the row above the new one is row - 2.
    const IndexDocument &document = m_grid.document();
    const NewRowFill::RoleColumns columns =
        NewRowFill::roleColumns(document.kind(), document.columnTags());
    for (const NewRowFill::CellWrite &write :
         NewRowFill::cellsFor(document.cells(), row - 2, columns, options))
        m_grid.setCell(write.column, row, write.text);
}

// Runs whenever the grid announces its editor, possibly the same one again; unique connections
// keep each handler to one call per signal. A proposal dropped in an earlier cell does not count
// for this one.
void TypingRules::editorOpened(CellEditor *editor)
{
    connect(editor, &CellEditor::keyReleased, this, &TypingRules::editorKeyUp,
            Qt::UniqueConnection);
    connect(editor, &CellEditor::textEdited, this, &TypingRules::editorTextEdited,
            Qt::UniqueConnection);
    m_proposalDropped = false;
    // The proposals go with the editor.
    connect(editor, &CellEditor::hidden, this, &TypingRules::hideProposals, Qt::UniqueConnection);
}

// Typing, or any other edit by the user, lets proposals come again.
void TypingRules::editorTextEdited()
{
    m_proposalDropped = false;
}

// Turns the state left by a released key into a proposal. It works on release because the editor's
// text and cursor then already include the key's effect.
void TypingRules::editorKeyUp(int qtKey, Qt::KeyboardModifiers)
{
    CellEditor *editor = m_grid.cellEditor();
    const t_column *definition = definitionOfColumn(m_grid, m_grid.currentColumn());
    if (!editor || !definition)
        return;
    CompletionStep::EditorText now{editor->text(), editor->cursorPosition(), 0};
    if (editor->hasSelectedText()) {
        now.selectionStart = editor->selectionStart();
        now.selectionLength = editor->selectionLength();
    }
    // The deletion itself clears this flag through editorTextEdited, and its release sets it again
    // here. The proposal just deleted therefore stays away until the next edit.
    if (qtKey == Qt::Key_Backspace || qtKey == Qt::Key_Delete)
        m_proposalDropped = true;
    const std::optional<QString> typed =
        m_proposalDropped ? std::nullopt : CompletionStep::typedPrefix(qtKey, now);
    // Releasing Ctrl or Shift after a choice among the proposals keeps that choice.
    if (typed && m_proposals && m_proposals->typed == *typed && showsProposal())
        return;
    // A release that gives no prefix ends the proposals only if the editor no longer shows the
    // current one; otherwise the list stays.
    if (!typed) {
        if (!showsProposal())
            hideProposals();
        return;
    }
    const ProposalOptions options{m_configuration.proposeMostFrequent(),
                                  m_configuration.proposeShared()};
    std::vector<QByteArray> texts = m_dictionaries.proposals(
        m_grid.document().kind(), definition->key, typed->toUtf8(), options, kListedProposals);
    if (texts.empty()) {
        hideProposals();
        return;
    }
    // The prefix is stored with the texts so that stepping can rebuild each proposal from what was
    // typed, not from what the editor shows.
    m_proposals = Proposals{*typed, std::move(texts), 0};
    showProposal(0);
}

// Needs an open editor, proposals in m_proposals and an index within their texts. The text is set
// before the selection, whose positions refer to it.
void TypingRules::showProposal(int index)
{
    CellEditor *editor = m_grid.cellEditor();
    m_proposals->shown = index;
    const CompletionStep::EditorText proposed =
        CompletionStep::proposing(m_proposals->typed, m_proposals->texts[size_t(index)]);
    editor->setText(proposed.text);
    editor->setSelection(proposed.selectionStart, proposed.selectionLength);
    // One proposal is all the editor shows already.
    if (m_proposals->texts.size() > 1)
        m_proposalList->showUnder(editor->geometry(), m_proposals->texts, index);
    else
        m_proposalList->hide();
}

// Tells whether the editor still holds exactly what showProposal put there, in text and in
// selection. Any difference means the user has changed something since.
bool TypingRules::showsProposal() const
{
    const CellEditor *editor = m_grid.cellEditor();
    if (!m_proposals || !m_grid.isEditing() || !editor)
        return false;
    const CompletionStep::EditorText proposed = CompletionStep::proposing(
        m_proposals->typed, m_proposals->texts[size_t(m_proposals->shown)]);
    if (editor->text() != proposed.text)
        return false;
    // With nothing selected there is no selection start to compare, so the cursor position decides
    // instead.
    if (proposed.selectionLength == 0)
        return !editor->hasSelectedText() && editor->cursorPosition() == proposed.selectionStart;
    return editor->selectionStart() == proposed.selectionStart &&
           editor->selectionLength() == proposed.selectionLength;
}

void TypingRules::nextProposal()
{
    stepProposal(1);
}

void TypingRules::previousProposal()
{
    stepProposal(-1);
}

// Goes round the list in either direction, but only from a proposal still showing unchanged in the
// editor.
void TypingRules::stepProposal(int step)
{
    // Asked for proposals while none is shown: the key's release brings the first one, even
    // after the user dropped one.
    if (!showsProposal()) {
        m_proposalDropped = false;
        return;
    }
    const int count = int(m_proposals->texts.size());
    // Adding count keeps the remainder from going negative: with 3 texts, stepping back from 0
    // gives (0 - 1 + 3) % 3 = 2.
    showProposal((m_proposals->shown + step + count) % count);
}

// Clears the stored proposals together with the widget, so that stepping cannot go on from a
// hidden list.
void TypingRules::hideProposals()
{
    m_proposals.reset();
    m_proposalList->hide();
}

// Takes over the text of the same column one row up and then moves on. Row 1 has no data row above
// it, so nothing happens there.
void TypingRules::copyCellAbove()
{
    const int col = m_grid.currentColumn();
    const int row = m_grid.currentRow();
    if (col < 0 || row <= 1)
        return;
    // As if typed: a digits column keeps only the digits.
    QString text;
    for (QChar ch : QString::fromUtf8(m_grid.cell(col, row - 1)))
        if (acceptsTyped(ch))
            text += ch;
    m_grid.editCurrentCell();
    // The grid may not open an editor for this cell; the copy is then given up before anything is
    // changed.
    if (!m_grid.isEditing())
        return;
    m_grid.cellEditor()->setText(text);
    // On as Tab goes, the release included: appending, and the rule for the last column.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    // sendEvent returns only after delivery, so the press is fully handled before the release
    // follows. The release goes to the grid because keyUp listens there.
    QApplication::sendEvent(m_grid.cellEditor(), &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    QApplication::sendEvent(&m_grid, &release);
}
