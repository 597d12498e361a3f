#pragma once

#include <QWidget>

class QLineEdit;
class QListWidget;
class QTextBrowser;

// "Podręcznik": the guide in a window of its own, its contents listed beside the text and a
// search line under Ctrl+F.
class GuideWindow : public QWidget {
    Q_OBJECT
public:
    explicit GuideWindow(QWidget *parent = nullptr);

    // Shows the window with the section under the heading at the top.
    void openAt(const QString &heading);
    // The heading of the section at the top of the text.
    QString currentSection() const;
    // Selects the next place, after the selection, that holds the search line's text, from
    // the top again past the end; false when there is none.
    bool findNext();

private:
    void scrollTo(const QString &heading);

    QLineEdit *m_search = nullptr;
    QListWidget *m_contents = nullptr;
    QTextBrowser *m_text = nullptr;
};
