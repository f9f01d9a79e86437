#pragma once
// The application-window picker's pane ("共享程序"): a snapshot of the
// windows on screen (the X server's window list without desktop, dock,
// menu and status windows, and without the picker's own window) as a grid
// of thumbnail tiles labelled with the window's title, or its program's
// name when it has none. The list is built once, at the first 0.5 s poll
// that finds the dialog's window visible, and again only on "刷新" (which
// drops the selection). One tile is selected at a time; "开始" (or Return,
// keypad Enter) posts "leftToolBarItem_shareApplicationDidPressed:" with
// {"windowNumber": the window's XID in decimal} as the notification's
// object on a later turn and closes, or, with no tile selected, warns
// "未选择有效程序窗口，请选中一个窗口对像" and stays open. Without an X11
// display there is no list: the pane says so. The picker starts nothing
// itself; the main meeting window shares the window. Unflipped (y up).
// Main thread.

#include "meeting/shared/QNDialogBaseView.h"
#include "media/QNScreenWindowInfos.h"
#include "platform/Clock.h"
#include "ui/QNStateButton.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <functional>

class QNBaseLabel;
class QNBaseView;
class QNProgressIndicator;
class QScrollArea;
class MyStateButton;

// One window's tile: its thumbnail above its label; grey at rest, blue
// under the mouse, deeper blue while selected.
class QNShareAppButton : public QNStateButton {
    Q_OBJECT
public:
    explicit QNShareAppButton(const QRectF& frame = QRectF(), QWidget* parent = nullptr);
    ~QNShareAppButton() override;

    qint64 windowNumber() const { return m_windowNumber; }
    void setWindowNumber(qint64 number) { m_windowNumber = number; }
    QNBaseView* imageView() const { return m_imageView; }
    QNBaseLabel* imageLabel() const { return m_imageLabel; }

    // The selected tile of the process, or null.
    static QNShareAppButton* getSelectShareAppButtonItem();
    // Forgets the selection (and the last tile entered) without redrawing.
    static void cleanLastSelectShareAppButton();
    // The tile's own action: it becomes the one selected tile.
    void sharedApplicationItemSelected(QObject* sender);

    // Every frame the tile is given places its label and thumbnail anew.
    void setFrame(const QRectF& frame) override;
    void mouseEntered(QEvent* e) override;

private:
    void placeSubviews();

    qint64 m_windowNumber = 0;
    QNBaseView* m_imageView = nullptr;
    QNBaseLabel* m_imageLabel = nullptr;
};

class QNMeetingShareAppView : public QNDialogBaseView {
    Q_OBJECT
public:
    using WindowList = std::optional<std::vector<std::shared_ptr<QNScreenWindowInfos>>>;
    using WindowListSource = std::function<WindowList(int flags)>;

    static constexpr double kTileWidth = 200;
    static constexpr double kTileHeight = 204;
    static constexpr double kMargin = 30;
    static constexpr double kGap = 10;
    static constexpr int kPollMs = 500;
    static constexpr const char* kNoSelectionMessage = "未选择有效程序窗口，请选中一个窗口对像";
    static constexpr const char* kNoX11Message = "共享程序窗口需要 X11 显示环境，当前桌面无法列出窗口";

    explicit QNMeetingShareAppView(const QRectF& frame, QWidget* parent = nullptr);
    ~QNMeetingShareAppView() override;

    // Tests: where the window list comes from (null: the X server's).
    static void setWindowListSourceForTests(WindowListSource source);

    QString viewTitleString() const override { return QStringLiteral("共享程序"); }
    void initAllVariable() override;
    void installAllSubviews() override;
    void installWorkSubviews();
    void layoutAllSubviews() override;
    void layoutWorkSubviews();

    void enterButtonDidPressed(QObject* sender) override;
    void refreshButtonDidPressed(QObject* sender);
    void resetCurrentScreenWindowInfos();
    void cleanCurrentScreenWindowInfos();
    void installShowTestTimer(QObject* sender);
    void uninstallShowTestTimer(QObject* sender);
    void testShowTestTimerFunc();
    void startAnimation(QObject* sender);
    void stopAnimation(QObject* sender);

    QNShareAppButton* buttonWithRect(const QRectF& frame, const QString& title, qint64 tag, const QImage& image);
    void updateAppButtonImage(QNShareAppButton* button, const QImage& image);
    QNShareAppButton* itemViewAtIndex(quint64 index) const;

    const QList<QNShareAppButton*>& itemList() const { return m_itemList; }
    QNShareAppButton* itemForWindowNumber(qint64 number) const { return m_itemInfos.value(QString::number(number)); }
    MyStateButton* refreshButton() const { return m_refreshButton; }
    QScrollArea* scrollView() const { return m_scrollView; }
    QNBaseView* windowListView() const { return m_windowListView; }
    QNProgressIndicator* progressIndicator() const { return m_progressIndicator2; }
    bool isProgressAnimation() const { return m_isProgressAnimation; }
    bool isPolling() const { return m_showTestTimer.isActive(); }
    // The line shown when there is no window list (no X11 display).
    QNBaseLabel* labelNoWindowList() const { return m_labelNoList; }

private:
    QList<QNShareAppButton*> m_itemList;
    QHash<QString, QNShareAppButton*> m_itemInfos;
    MyStateButton* m_refreshButton = nullptr;
    QScrollArea* m_scrollView = nullptr;
    QNBaseView* m_windowListView = nullptr;
    QNProgressIndicator* m_progressIndicator2 = nullptr;
    QNBaseLabel* m_labelNoList = nullptr;
    bool m_isProgressAnimation = false;
    nk::ClockTimer m_showTestTimer;
};
