#pragma once

#include <QObject>

class QSocketNotifier;

// Turns a request to end the process (SIGTERM, as sent by a session's log-out, a service manager
// or `kill`) into a signal on the event loop, so that the program can close its windows as the
// user would and keep its settings, instead of dying where it stands. One per process; while none
// exists, SIGTERM keeps its default action.
class TerminationWatcher : public QObject
{
    Q_OBJECT

public:
    explicit TerminationWatcher(QObject *parent = nullptr);
    ~TerminationWatcher() override;

signals:
    // Emitted on the event loop once for each request received.
    void terminationRequested();

private:
    QSocketNotifier *m_notifier = nullptr;
};

// Closes every window as the user would, dialogs first: a modal dialog is closed and its caller
// given time to return from it before the frame is closed, so that no command goes on working
// on a closed frame.
void CloseAllWindowsAfterDialogs(int attemptsLeft = 20);
