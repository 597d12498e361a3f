/*
 * The window shows the guide as a laid-out text beside a list of its headings, with a search line
 * above. Headings are the key that ties the parts together: the list, openAt and currentSection
 * all use the heading's exact text. Scrolling to a section also moves the text cursor, and
 * findNext searches on from that cursor.
 */
#include "help/GuideWindow.h"

#include "help/GuideText.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QSplitter>
#include <QTextBlock>
#include <QTextBrowser>

namespace {

// The heading blocks of the shown guide, top to bottom.
template <typename Visit> void forEachHeading(const QTextDocument &document, Visit visit)
{
    // Ordinary paragraphs have heading level 0. The walk has no early end, so a visitor sees every
    // heading.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        if (block.blockFormat().headingLevel() > 0)
            visit(block);
}

} // namespace

GuideWindow::GuideWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("guideWindow"));
    setWindowTitle(QStringLiteral("Podręcznik"));
    resize(900, 700);

    m_text = new QTextBrowser(this);
    m_text->setObjectName(QStringLiteral("guideText"));
    // Relative picture names in the Markdown are looked up under this folder.
    m_text->setSearchPaths({QLatin1String(kGuideFolder)});
    m_text->setOpenExternalLinks(true);
    m_text->setMarkdown(guideMarkdown());

    m_contents = new QListWidget(this);
    m_contents->setObjectName(QStringLiteral("guideContents"));
    // Needs the Markdown set already, as the headings are read from the document. Level 1 gets no
    // indent and level 3 four spaces; the bare text is stored beside it because scrollTo compares
    // without the indent.
    forEachHeading(*m_text->document(), [this](const QTextBlock &block) {
        const QString indent(2 * (block.blockFormat().headingLevel() - 1), u' ');
        auto *item = new QListWidgetItem(indent + block.text(), m_contents);
        item->setData(Qt::UserRole, block.text());
    });
    const auto showChosen = [this](QListWidgetItem *item) {
        scrollTo(item->data(Qt::UserRole).toString());
    };
    // Activation covers the keyboard. Where one click sends both signals, the second scroll goes
    // to the same place.
    connect(m_contents, &QListWidget::itemActivated, this, showChosen);
    connect(m_contents, &QListWidget::itemClicked, this, showChosen);

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("guideSearch"));
    m_search->setPlaceholderText(QStringLiteral("Szukaj w podręczniku (Ctrl+F), Enter: dalej"));
    connect(m_search, &QLineEdit::returnPressed, this, [this] {
        if (!findNext())
            m_search->setStyleSheet(QStringLiteral("background: #f6c0c0;"));
    });
    // The red background of a failed search lasts until the user edits the text.
    connect(m_search, &QLineEdit::textEdited, this, [this] { m_search->setStyleSheet({}); });
    auto *findKey = new QAction(this);
    findKey->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    connect(findKey, &QAction::triggered, this, [this] {
        m_search->setFocus(Qt::ShortcutFocusReason);
        m_search->selectAll();
    });
    // The shortcut works only once the action belongs to a widget; here that is the whole window.
    addAction(findKey);

    auto *splitter = new QSplitter(this);
    splitter->addWidget(m_contents);
    splitter->addWidget(m_text);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({220, 680});
    auto *layout = new QVBoxLayout(this);
    auto *searchRow = new QHBoxLayout;
    auto *searchLabel = new QLabel(QStringLiteral("&Szukaj:"), this);
    // The buddy gives the label's mnemonic, Alt+S, a field to focus.
    searchLabel->setBuddy(m_search);
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(m_search, 1);
    layout->addLayout(searchRow);
    layout->addWidget(splitter, 1);
}

void GuideWindow::openAt(const QString &heading)
{
    // Shown before scrolling, since a heading's height in the text depends on the width it is laid
    // out at. A heading the guide lacks leaves the text where it was.
    show();
    raise();
    activateWindow();
    scrollTo(heading);
}

void GuideWindow::scrollTo(const QString &heading)
{
    const QTextDocument &document = *m_text->document();
    forEachHeading(document, [&](const QTextBlock &block) {
        if (block.text() != heading)
            return;
        // Laying the text out up to the heading also sets the scroll bar's range.
        const qreal top = document.documentLayout()->blockBoundingRect(block).top();
        m_text->verticalScrollBar()->setValue(int(top));
        QTextCursor cursor(block);
        // Puts the cursor at the heading, so the next search starts from this section.
        m_text->setTextCursor(cursor);
        // Setting the current row sends neither of the signals connected to showChosen, so this
        // does not call scrollTo again.
        for (int row = 0; row < m_contents->count(); ++row)
            if (m_contents->item(row)->data(Qt::UserRole).toString() == heading)
                m_contents->setCurrentRow(row);
    });
}

QString GuideWindow::currentSection() const
{
    const QTextDocument &document = *m_text->document();
    const int top = m_text->verticalScrollBar()->value();
    QString section;
    forEachHeading(document, [&](const QTextBlock &block) {
        // Headings come top to bottom, so the last one at or above the view's top edge wins. The
        // extra 1 makes up for scrollTo cutting the fraction: a heading at 240.6 is scrolled to
        // 240 and still counts, as 240.6 <= 241. Above the first heading the answer is empty.
        if (document.documentLayout()->blockBoundingRect(block).top() <= top + 1)
            section = block.text();
    });
    return section;
}

bool GuideWindow::findNext()
{
    const QString wanted = m_search->text();
    if (wanted.isEmpty())
        return false;
    if (m_text->find(wanted))
        return true;
    // A failed find leaves the cursor in place, so the search is repeated from the start. If that
    // fails too, the cursor stays at the top.
    m_text->moveCursor(QTextCursor::Start);
    return m_text->find(wanted);
}
