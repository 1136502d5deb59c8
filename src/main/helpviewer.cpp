#include "helpviewer.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

namespace {

const QString LinkScheme = QStringLiteral("topic");

} // namespace

HelpViewer::HelpViewer(QString helpFilePath, QWidget *parent)
    : QWidget(parent, Qt::Window), m_path(std::move(helpFilePath)), m_searchField(new QLineEdit),
      m_topicList(new QListWidget), m_countLabel(new QLabel), m_browser(new QTextBrowser),
      m_backButton(new QToolButton), m_forwardButton(new QToolButton), m_homeButton(new QToolButton)
{
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(QStringLiteral("Quelbrin ヘルプ"));
    resize(880, 640);

    m_backButton->setObjectName(QStringLiteral("backButton"));
    m_forwardButton->setObjectName(QStringLiteral("forwardButton"));
    m_homeButton->setObjectName(QStringLiteral("homeButton"));
    m_backButton->setText(QStringLiteral("← 戻る"));
    m_backButton->setToolTip(QStringLiteral("前に見たトピックに戻ります (Alt+←)"));
    m_forwardButton->setText(QStringLiteral("進む →"));
    m_forwardButton->setToolTip(QStringLiteral("戻る前のトピックに進みます (Alt+→)"));
    m_homeButton->setText(QStringLiteral("はじめに"));
    m_homeButton->setToolTip(QStringLiteral("最初のトピック「はじめに」を表示します"));
    connect(m_backButton, &QToolButton::clicked, this, &HelpViewer::goBack);
    connect(m_forwardButton, &QToolButton::clicked, this, &HelpViewer::goForward);
    connect(m_homeButton, &QToolButton::clicked, this, [this] { navigateTo(1); });

    // Alt+Left and Alt+Right as in web browsers; they act only while the help window is active.
    auto *backAction = new QAction(this);
    backAction->setShortcut(QKeySequence::Back);
    connect(backAction, &QAction::triggered, this, &HelpViewer::goBack);
    auto *forwardAction = new QAction(this);
    forwardAction->setShortcut(QKeySequence::Forward);
    connect(forwardAction, &QAction::triggered, this, &HelpViewer::goForward);
    addActions({backAction, forwardAction});

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_backButton);
    buttons->addWidget(m_forwardButton);
    buttons->addWidget(m_homeButton);
    buttons->addStretch();

    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setPlaceholderText(QStringLiteral("調べたい語を入力"));
    m_searchField->setClearButtonEnabled(true);
    auto *searchLabel = new QLabel(QStringLiteral("トピックの検索(&S):"));
    searchLabel->setBuddy(m_searchField);
    m_topicList->setObjectName(QStringLiteral("topicList"));
    connect(m_searchField, &QLineEdit::textChanged, this, &HelpViewer::fillTopicList);
    // Enter in the search field shows the first topic found.
    connect(m_searchField, &QLineEdit::returnPressed, this, [this] {
        if (m_topicList->count() > 0)
            onTopicChosen(m_topicList->item(0));
    });
    connect(m_topicList, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem *item) { onTopicChosen(item); });
    connect(m_topicList, &QListWidget::itemActivated, this, &HelpViewer::onTopicChosen);

    auto *finder = new QWidget;
    auto *finderLayout = new QVBoxLayout(finder);
    finderLayout->setContentsMargins(0, 0, 0, 0);
    finderLayout->addWidget(searchLabel);
    finderLayout->addWidget(m_searchField);
    finderLayout->addWidget(m_countLabel);
    finderLayout->addWidget(m_topicList, 1);

    m_browser->setObjectName(QStringLiteral("browser"));
    // Links are ours to follow: topic links change the topic, web links leave the program.
    m_browser->setOpenLinks(false);
    m_browser->setOpenExternalLinks(false);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &HelpViewer::onLinkClicked);

    auto *splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(finder);
    splitter->addWidget(m_browser);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({240, 640});

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(splitter, 1);

    loadFile();
    updateNavigation();
}

void HelpViewer::showTopic(int contextId)
{
    reloadIfChanged();
    navigateTo(contextId);
    bringToFront();
}

void HelpViewer::showFinder()
{
    reloadIfChanged();
    if (m_file.isLoaded()) {
        m_current = 0;
        m_browser->setMarkdown(QStringLiteral(
            "## トピックの検索\n\n"
            "左上の欄に調べたい語を入力すると、その語を含むトピックだけが一覧に残ります。"
            "一覧のトピックをクリックすると、ここに表示されます。\n\n"
            "欄を空にすると、すべてのトピックが一覧に戻ります。"));
        selectInList(0);
    }
    updateNavigation();
    bringToFront();
    m_searchField->setFocus(Qt::OtherFocusReason);
    m_searchField->selectAll();
}

void HelpViewer::reloadIfChanged()
{
    if (m_file.fileChanged())
        loadFile();
}

void HelpViewer::loadFile()
{
    m_file.load(m_path);
    fillTopicList();
    if (!m_file.isLoaded()) {
        m_current = 0;
        displayError();
    } else if (m_current != 0) {
        display(m_current);
    }
}

void HelpViewer::fillTopicList()
{
    const QSignalBlocker blocker(m_topicList);
    m_topicList->clear();
    if (!m_file.isLoaded()) {
        m_countLabel->setText(QStringLiteral("ヘルプファイルを読み込めません"));
        return;
    }
    const auto found = m_file.search(m_searchField->text());
    for (const HelpTopic *topic : found) {
        auto *item = new QListWidgetItem(topic->title, m_topicList);
        item->setData(Qt::UserRole, topic->contextId);
        item->setToolTip(QStringLiteral("トピック %1").arg(topic->contextId));
    }
    m_countLabel->setText(found.empty() ? QStringLiteral("該当するトピックはありません")
                                        : QStringLiteral("%1 件のトピック").arg(found.size()));
    selectInList(m_current);
}

void HelpViewer::display(int contextId, const QString &note)
{
    if (!m_file.isLoaded()) {
        m_current = 0;
        displayError();
        return;
    }
    const HelpTopic *topic = m_file.topic(contextId);
    QString shownNote = note;
    if (!topic) {
        // The frame asks for a topic by number; an edited file may lack it. Show where to start
        // instead of an empty window.
        shownNote = QStringLiteral("トピック %1 はヘルプファイルにないため、%2を表示しています。")
                        .arg(contextId)
                        .arg(m_file.topic(1) ? QStringLiteral("「はじめに」")
                                             : QStringLiteral("最初のトピック"));
        topic = m_file.topic(1) ? m_file.topic(1) : &m_file.topics().front();
    }
    m_current = topic->contextId;
    QString markdown;
    if (!shownNote.isEmpty())
        markdown += QStringLiteral("*%1*\n\n").arg(shownNote);
    markdown += QStringLiteral("# %1\n\n%2\n").arg(topic->title, topic->body);
    m_browser->setMarkdown(markdown);
    selectInList(m_current);
}

void HelpViewer::displayError()
{
    // The file's error names a path, which may hold characters that Markdown would read as
    // markup; HTML with escaping shows it exactly.
    m_browser->setHtml(
        QStringLiteral("<h2>ヘルプを表示できません</h2><p>%1</p>"
                       "<p>ヘルプファイル QUELBRIN.HLP をプログラムと同じフォルダーに置いてから、"
                       "もう一度ヘルプを開いてください。</p>")
            .arg(m_file.errorString().toHtmlEscaped()));
}

void HelpViewer::navigateTo(int contextId)
{
    if (!m_file.isLoaded()) {
        display(contextId);
        updateNavigation();
        return;
    }
    display(contextId);
    // The history records the topic actually shown, so that Back never returns to a number the
    // file does not hold.
    if (m_current != 0 && !(m_historyIndex >= 0 && m_history[m_historyIndex] == m_current)) {
        m_history.resize(m_historyIndex + 1);
        m_history.push_back(m_current);
        m_historyIndex = static_cast<int>(m_history.size()) - 1;
    }
    updateNavigation();
}

void HelpViewer::goBack()
{
    if (m_historyIndex < 0)
        return;
    // From the finder page Back returns to the topic last shown.
    if (m_current != 0 && m_historyIndex > 0)
        --m_historyIndex;
    display(m_history[m_historyIndex]);
    updateNavigation();
}

void HelpViewer::goForward()
{
    if (m_historyIndex + 1 >= static_cast<int>(m_history.size()))
        return;
    ++m_historyIndex;
    display(m_history[m_historyIndex]);
    updateNavigation();
}

void HelpViewer::updateNavigation()
{
    const bool loaded = m_file.isLoaded();
    m_backButton->setEnabled(loaded && m_historyIndex >= 0 &&
                             (m_historyIndex > 0 || m_current == 0));
    m_forwardButton->setEnabled(loaded && m_historyIndex + 1 < static_cast<int>(m_history.size()));
    m_homeButton->setEnabled(loaded);
}

void HelpViewer::selectInList(int contextId)
{
    const QSignalBlocker blocker(m_topicList);
    m_topicList->setCurrentItem(nullptr);
    m_topicList->clearSelection();
    for (int row = 0; row < m_topicList->count(); ++row) {
        QListWidgetItem *item = m_topicList->item(row);
        if (item->data(Qt::UserRole).toInt() == contextId) {
            m_topicList->setCurrentItem(item);
            m_topicList->scrollToItem(item);
            return;
        }
    }
}

void HelpViewer::onLinkClicked(const QUrl &url)
{
    if (url.scheme() == LinkScheme) {
        bool ok = false;
        const int contextId = url.path().toInt(&ok);
        if (ok)
            navigateTo(contextId);
        return;
    }
    if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
        QDesktopServices::openUrl(url);
}

void HelpViewer::onTopicChosen(QListWidgetItem *item)
{
    if (!item)
        return;
    navigateTo(item->data(Qt::UserRole).toInt());
}

void HelpViewer::bringToFront()
{
    attachToModalDialog();
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

// Help asked for while a modal dialog is open must come up above that dialog and take input: any
// other window is blocked by the dialog, and a window manager keeps it below a dialog that stays
// on top. As the dialog's transient window that stays on top as well, it is neither. When the
// dialog goes, the window belongs to the frame again, as an ordinary window, and stays open.
void HelpViewer::attachToModalDialog()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || modal == this || modal == m_modalOwner)
        return;
    if (m_modalOwner)
        m_modalOwner->removeEventFilter(this);
    m_modalOwner = modal;
    modal->installEventFilter(this);
    setOwnerWindow(modal, true);
}

bool HelpViewer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_modalOwner && event->type() == QEvent::Hide) {
        m_modalOwner->removeEventFilter(this);
        m_modalOwner = nullptr;
        setOwnerWindow(parentWidget() ? parentWidget()->window() : nullptr, false);
    }
    return QWidget::eventFilter(watched, event);
}

void HelpViewer::setOwnerWindow(QWidget *owner, bool staysOnTop)
{
    // Told to the window as it is, without unmapping it, so that it keeps its place on the
    // screen (a window manager would place a remapped window anew).
    winId();
    if (owner)
        owner->winId();
    QWindow *window = windowHandle();
    window->setTransientParent(owner ? owner->windowHandle() : nullptr);
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, staysOnTop);
    overrideWindowFlags(flags);
    window->setFlags(flags);
}
