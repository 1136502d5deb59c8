#pragma once

// The help window: a top-level, non-modal window that shows the topics of the help file
// (helpfile.h) by context number, with a topic finder and navigation between topics. It takes
// the place of the help viewer the common dialog control calls.
//
// Left, the finder: a search field over the topics' displayed text and the list of the matching
// topics in file order (every topic while the field is empty); choosing a topic in the list shows
// it. Right, the topic itself, rendered from its Markdown. Above, back and forward through the
// topics shown, and the introduction (topic 1). Links of the form "topic:N" inside a topic show
// topic N; http and https links open in the system's browser.
//
// The help file is read when the viewer is made and read again whenever it is shown after the
// file has changed on disk, so that an author sees an edit without restarting the program. A
// missing or unreadable file is reported inside the window, naming the path; nothing blocks.

#include "helpfile.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QTextBrowser;
class QToolButton;
class QUrl;

class HelpViewer : public QWidget
{
    Q_OBJECT

public:
    // The window is a top-level window even with a parent; the parent only ties its lifetime and
    // its place on the screen to the frame.
    explicit HelpViewer(QString helpFilePath, QWidget *parent = nullptr);

    // Shows the topic with this context number, then shows, raises and activates the window. An
    // unknown number shows the introduction (topic 1) under a note that names the number.
    void showTopic(int contextId);

    // Shows, raises and activates the window with the search field focused and its text selected;
    // no topic is chosen in the list.
    void showFinder();

    // The context number of the topic on display, or 0 when none is (finder page, error page).
    int currentTopic() const { return m_current; }

    const HelpFile &helpFile() const { return m_file; }
    QTextBrowser *browser() const { return m_browser; }
    QLineEdit *searchField() const { return m_searchField; }
    QListWidget *topicList() const { return m_topicList; }

private:
    void reloadIfChanged();
    void loadFile();
    void fillTopicList();
    void display(int contextId, const QString &note = QString());
    void displayError();
    void navigateTo(int contextId);
    void goBack();
    void goForward();
    void updateNavigation();
    void selectInList(int contextId);
    void onLinkClicked(const QUrl &url);
    void onTopicChosen(QListWidgetItem *item);
    void bringToFront();
    void attachToModalDialog();
    void setOwnerWindow(QWidget *owner, bool staysOnTop);
    bool eventFilter(QObject *watched, QEvent *event) override;

    QString m_path;
    HelpFile m_file;
    int m_current = 0;
    // Topics shown, oldest first; m_historyIndex is the one on display.
    std::vector<int> m_history;
    int m_historyIndex = -1;

    QLineEdit *m_searchField;
    QListWidget *m_topicList;
    QLabel *m_countLabel;
    QTextBrowser *m_browser;
    QToolButton *m_backButton;
    QToolButton *m_forwardButton;
    QToolButton *m_homeButton;
    // The modal dialog the window was opened over, while that dialog is on screen.
    QPointer<QWidget> m_modalOwner;
};
