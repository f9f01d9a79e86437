#pragma once
// A pop-up menu that closes, without choosing an item, when the main meeting
// window moves, resizes, miniaturises or changes full-screen mode (its
// "meetingWindow_" notifications). While its popup runs the platform's
// modal depth is raised, as for every menu, so that default-mode timers
// wait until it closed. Main thread.

#include <QMenu>
#include <QStringList>

class QNMenu : public QMenu {
    Q_OBJECT

public:
    explicit QNMenu(QWidget* parent = nullptr);
    ~QNMenu() override;

    // The ten notifications that close an open menu.
    static const QStringList& closingNotifications();

    bool isVisible() const { return m_isVisible; }
    // Runs the menu at `globalPos` until it closes; answers the chosen action.
    QAction* popUpMenuPositioningItem(const QPoint& globalPos);

    void insertNotificationResize();
    void uninsertNotificationResize();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool m_isVisible = false;
};
