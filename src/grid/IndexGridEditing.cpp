// The cell editor: opening and closing it, the keys it hands to the grid, and the cell's
// text following the editor's text.
#include "grid/IndexGrid.h"

#include "grid/CellEditor.h"
#include "grid/IndexGridModel.h"
#include "model/IndexDocument.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>

namespace {

// Keys that type their text: no Ctrl, Alt or Meta, except Ctrl+Alt, which is AltGr on some
// systems. Alt with a key is a command (Alt+minus zooms the scan), never typing.
bool typesText(const QKeyEvent *event)
{
    const QString text = event->text();
    if (text.isEmpty() || !text.at(0).isPrint())
        return false;
    const Qt::KeyboardModifiers held =
        event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return held == Qt::NoModifier || held == (Qt::ControlModifier | Qt::AltModifier);
}

bool isFocusLossOfWindow(const QFocusEvent *event)
{
    // Another window or a menu took the focus for a while; the grid's focus comes back.
    return event->reason() == Qt::ActiveWindowFocusReason ||
           event->reason() == Qt::PopupFocusReason;
}

} // namespace

// Every typed character goes through the typing filter before it is used.
QString IndexGrid::typedText(const QKeyEvent *event)
{
    QString accepted;
    if (!typesText(event))
        return accepted;
    for (QChar ch : event->text())
        if (!m_typingFilter || m_typingFilter(ch))
            accepted += ch;
    return accepted;
}

void IndexGrid::openEditor(const QString *typed)
{
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !isColumnVisible(current.column()))
        return;
    if (!m_editing) {
        scrollTo(current);
        m_editing = true;
        if (m_history)
            m_editStep.emplace(*m_history);
        m_editIndex = current;
        emit selectEditor(current.column(), current.row() + 1, m_editor);
        m_editOriginal = m_model->cellBytes(current.row(), current.column()).toByteArray();
        m_loadingEditor = true;
        m_editor->setText(QString::fromUtf8(m_editOriginal));
        m_loadingEditor = false;
        m_editor->setGeometry(visualRect(current));
        m_editor->show();
        m_editor->setFocus(Qt::OtherFocusReason);
    }
    m_editor->selectAll();
    // A typed character replaces the text, as typing over a selection does.
    if (typed)
        m_editor->insert(*typed);
}

void IndexGrid::closeEditor(bool reportDone)
{
    if (!m_editing)
        return;
    if (reportDone)
        emit editingDone();
    m_closingEditor = true;
    if (m_editor->hasFocus())
        setFocus(Qt::OtherFocusReason);
    m_editor->hide();
    m_closingEditor = false;
    m_editing = false;
    m_editIndex = QPersistentModelIndex();
    m_editStep.reset();
}

std::optional<UndoHistory::Step> IndexGrid::stepOfHistory()
{
    std::optional<UndoHistory::Step> step;
    if (m_history)
        step.emplace(*m_history);
    return step;
}

// Escape: the cell gets back the bytes it had when the editor opened.
void IndexGrid::cancelEditing()
{
    // Typing and taking it back leave no step.
    const std::optional<UndoHistory::Step> step = stepOfHistory();
    const QPersistentModelIndex edited = m_editIndex;
    const QByteArray original = m_editOriginal;
    closeEditor(false);
    if (!edited.isValid() || m_model->cellBytes(edited.row(), edited.column()) == original)
        return;
    document().setCell(edited.row(), edited.column(), original);
    emit setEditText(edited.column(), edited.row() + 1, original);
}

// Returns true when the key is used up here; false lets the editor have it.
bool IndexGrid::editorKeyPress(QKeyEvent *event)
{
    const int key = event->key();
    const bool alt = event->modifiers() & Qt::AltModifier;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        handleMoveKey(event, true);
        return true;
    case Qt::Key_Escape:
        cancelEditing();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        emit keyDown(key, event->modifiers());
        handleMoveKey(event, true);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        if (!alt)
            return false;
        const bool left = key == Qt::Key_Left;
        const bool allSelected = m_editor->selectedText().size() == m_editor->text().size();
        const int edge = left ? 0 : int(m_editor->text().size());
        if (allSelected || m_editor->cursorPosition() == edge) {
            emit keyDown(key, event->modifiers());
            handleMoveKey(event, true);
        } else if (left) {
            m_editor->cursorBackward(false);
        } else {
            m_editor->cursorForward(false);
        }
        return true;
    }
    case Qt::Key_Minus:
    case Qt::Key_Equal:
    case Qt::Key_Plus: // the equals key types plus without Shift on some layouts
        // The scan's zoom keys work while editing; the keypad's keys are only typing.
        if (!(event->modifiers() & Qt::KeypadModifier))
            emit keyDown(key, event->modifiers());
        break;
    default:
        break;
    }
    if (event->text().isEmpty() || !event->text().at(0).isPrint())
        return false;
    const QString typed = typedText(event);
    if (typed == event->text())
        return false;
    if (!typed.isEmpty())
        m_editor->insert(typed);
    return true;
}

void IndexGrid::editorFocusOut(const QFocusEvent *event)
{
    if (m_closingEditor || !m_editing || isFocusLossOfWindow(event))
        return;
    closeEditor(true);
}

void IndexGrid::editorTextChanged(const QString &text)
{
    if (m_loadingEditor || !m_editing || !m_editIndex.isValid())
        return;
    const QByteArray bytes = text.toUtf8();
    const int row = m_editIndex.row() + 1;
    const int col = m_editIndex.column();
    document().setCell(row - 1, col, bytes);
    emit setEditText(col, row, bytes);
}

// The edited cell was removed with its row or column: the editor goes without a report.
void IndexGrid::dropLostEditor()
{
    if (m_editing && !m_editIndex.isValid())
        closeEditor(false);
}

bool IndexGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editor) {
        if (event->type() == QEvent::KeyPress)
            return editorKeyPress(static_cast<QKeyEvent *>(event));
        if (event->type() == QEvent::FocusOut)
            editorFocusOut(static_cast<QFocusEvent *>(event));
    }
    return QTableView::eventFilter(watched, event);
}

void IndexGrid::focusOutEvent(QFocusEvent *event)
{
    QTableView::focusOutEvent(event);
    if (QApplication::focusWidget() != m_editor && !isFocusLossOfWindow(event))
        emit editingDone();
}

void IndexGrid::updateEditorGeometries()
{
    QTableView::updateEditorGeometries();
    if (m_editing && m_editIndex.isValid())
        m_editor->setGeometry(visualRect(m_editIndex));
}
