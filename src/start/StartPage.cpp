/*
 * Builds the start page as one column of buttons and turns their clicks into signals; what follows
 * a choice is up to the receivers. The constructor makes the fixed buttons, and the show methods
 * later fill in the recent indexes, the recovery offer and the scans folder. Every button is made
 * by addButton, which sets the page as its event filter, so the arrow keys pressed on it come to
 * eventFilter. That moves the focus along walkOrder, which has to list the buttons as they stand
 * on the screen.
 */
#include "start/StartPage.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "start/RecentIndexText.h"

namespace {

// Alt+1, Alt+9, Alt+0 and the letters of the viewer's keys (work anywhere in the window) are
// taken; the recent indexes get the digits between.
constexpr int kFirstRecentDigit = 2;
// Both ends count, so seven recent indexes can have a key.
constexpr int kLastRecentDigit = 8;

} // namespace

StartPage::StartPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("startPage"));
    auto *outer = new QHBoxLayout(this);
    auto *column = new QVBoxLayout;
    column->setSpacing(6);
    // The stretches 1, 3 and 1 give the column about three fifths of the width.
    outer->addStretch(1);
    outer->addLayout(column, 3);
    outer->addStretch(1);
    column->addStretch(1);

    auto *title = new QLabel(QStringLiteral("Co chcesz zrobić?"), this);
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    title->setFont(big);
    column->addWidget(title);

    const std::pair<const char *, IndexKind> kinds[] = {{"newBirths", IndexKind::Births},
                                                        {"newMarriages", IndexKind::Marriages},
                                                        {"newDeaths", IndexKind::Deaths}};
    // In the same order as `kinds`, since the loop pairs them by position. The letter after each &
    // is the button's Alt key and must differ from those of the other buttons below.
    const QString texts[] = {QStringLiteral("Nowy indeks &urodzeń"),
                             QStringLiteral("Nowy indeks m&ałżeństw"),
                             QStringLiteral("Nowy indeks &zgonów")};
    for (int k = 0; k < 3; ++k) {
        const IndexKind kind = kinds[k].second;
        QPushButton *button = addButton(*column, texts[k], kinds[k].first);
        // `kind` is captured by value because the click comes long after the loop has ended.
        connect(button, &QPushButton::clicked, this, [this, kind] { emit newIndexChosen(kind); });
        m_fixedTop.push_back(button);
    }
    QPushButton *open = addButton(*column, QStringLiteral("&Otwórz indeks..."), "openIndex");
    connect(open, &QPushButton::clicked, this, &StartPage::openIndexChosen);
    m_fixedTop.push_back(open);

    // A layout of its own keeps the place of the recent indexes between the fixed buttons, however
    // often the list is rebuilt.
    m_recentColumn = new QVBoxLayout;
    m_recentColumn->setSpacing(6);
    column->addLayout(m_recentColumn);

    m_recover = addButton(*column, QStringLiteral("O&dzyskaj zmiany..."), "recoverChanges");
    connect(m_recover, &QPushButton::clicked, this, &StartPage::recoverChosen);
    // addButton shows what it makes, so the hiding has to come after it.
    m_recover->hide();
    m_scans = addButton(*column, QStringLiteral("Otwórz &folder ze skanami"), "openScansFolder");
    connect(m_scans, &QPushButton::clicked, this, &StartPage::scansFolderChosen);
    m_scansFolder = new QLabel(this);
    m_scansFolder->setObjectName(QStringLiteral("scansFolder"));
    m_scansFolder->hide();
    column->addWidget(m_scansFolder);
    // Twice the stretch of the top, so the spare height is split one to two and the buttons sit
    // above the middle.
    column->addStretch(2);
}

QPushButton *StartPage::addButton(QVBoxLayout &column, const QString &text, const char *name)
{
    auto *button = new QPushButton(text, this);
    button->setObjectName(QLatin1String(name));
    button->setMinimumHeight(44);
    button->setAutoDefault(true); // Enter chooses the button with the focus
    // Key presses go to the button with the focus, not to the page; the filter lets the page see
    // them first.
    button->installEventFilter(this);
    column.addWidget(button);
    // At once, not when the layout gets to it: its Alt key works from now on.
    button->show();
    return button;
}

void StartPage::showRecentIndexes(const QStringList &files)
{
    for (QPushButton *old : m_recent) {
        // Its own click may be what changed the list: it goes once that is over.
        old->hide();
        // Without a parent it leaves the page and its layout now, while deleteLater waits for the
        // event loop.
        old->setParent(nullptr);
        old->deleteLater();
    }
    m_recent.clear();
    int digit = kFirstRecentDigit;
    for (const QString &file : files) {
        const QFileInfo info(file);
        // An & in a file name would be taken for an Alt key, so it is doubled: "A&B" is shown as
        // written. This has to come before the digit is put in front, whose own & must stay
        // single.
        QString text = recentIndexText(file, info.isFile() ? info.lastModified() : QDateTime())
                           .replace(u'&', QStringLiteral("&&"));
        // The first file gets Alt+2 and the seventh Alt+8; those after it are listed without a
        // key.
        if (digit <= kLastRecentDigit)
            text.prepend(QStringLiteral("&%1  ").arg(digit++));
        QPushButton *button = addButton(*m_recentColumn, text, "recentIndex");
        button->setStyleSheet(QStringLiteral("text-align: left; padding: 4px 12px;"));
        // Still chosen as any other: the user is told it is gone and it leaves the list.
        if (!info.isFile())
            button->setStyleSheet(button->styleSheet() + QStringLiteral(" color: gray;"));
        // The lambda keeps its own copy of the name, as `files` may be gone by the time of the
        // click.
        connect(button, &QPushButton::clicked, this,
                [this, file] { emit recentIndexChosen(file); });
        m_recent.push_back(button);
    }
}

void StartPage::showRecoveryOffer(bool somethingToRecover)
{
    m_recover->setVisible(somethingToRecover);
}

void StartPage::showScansFolder(const QString &folder)
{
    m_scansFolder->setText(QStringLiteral("Skany z folderu: ") + QDir::toNativeSeparators(folder));
    m_scansFolder->show();
}

std::vector<QPushButton *> StartPage::walkOrder() const
{
    // A copy, so adding the other buttons leaves m_fixedTop as it was.
    std::vector<QPushButton *> order = m_fixedTop;
    order.insert(order.end(), m_recent.begin(), m_recent.end());
    // isHidden tells whether the button itself was hidden; isVisible would also be false whenever
    // the page is not on the screen.
    if (!m_recover->isHidden())
        order.push_back(m_recover);
    order.push_back(m_scans);
    return order;
}

bool StartPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    // Left and right do the same as up and down, there being only one column.
    const int step = key == Qt::Key_Down || key == Qt::Key_Right ? 1
                     : key == Qt::Key_Up || key == Qt::Key_Left  ? -1
                                                                 : 0;
    if (step == 0)
        return QWidget::eventFilter(watched, event);
    const std::vector<QPushButton *> order = walkOrder();
    const auto at = std::find(order.begin(), order.end(), watched);
    if (at == order.end())
        return QWidget::eventFilter(watched, event);
    const int count = int(order.size());
    // Adding `count` keeps the sum from going below zero. With five buttons, up from the first
    // gives (0 - 1 + 5) % 5 = 4, the last; down from the last gives (4 + 1 + 5) % 5 = 0, the
    // first.
    const int next = (int(at - order.begin()) + step + count) % count;
    order[size_t(next)]->setFocus(Qt::TabFocusReason);
    // The key is used up here, so the button's own handling of arrows does not move the focus a
    // second time.
    return true;
}

void StartPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Each time the page appears the focus starts at the first button, so the arrows and Enter
    // work at once. The constructor has filled m_fixedTop, so front() has something to return.
    m_fixedTop.front()->setFocus(Qt::OtherFocusReason);
}
