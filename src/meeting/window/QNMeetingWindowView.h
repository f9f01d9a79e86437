#pragma once
// The tabbed arrangement of the main meeting window (no window installs
// it): a logo in the top-left corner; a 28-point bottom bar with the
// network choice and the send and receive rates; on the left a tab view
// under a tab strip with the start page ("起始页": the meeting's name and
// password over three two-part buttons) and the documents page ("文档":
// the multi-view area), the documents tab selected; on the right (384 pt)
// a row of four tool buttons over a tab view with the participants page
// ("参会人", selected) and an empty chat page ("聊天"). Flipped (y down).
// Its multi-view area is a spare one: the document and title managers stay
// bound to the main window's area.
// Main thread.

#include "ui/QNTabView.h"
#include "ui/QNView.h"

#include <QPointer>
#include <QTabBar>

class QNBaseButton;
class QNBaseLabel;
class QNBaseView;
class QNBottomBar;
class QNMeetingContactView;
class QNMeetingInfoView;
class QNMeetingMultiMediaView;
class QNMeetingMutableButton;
class QNTabItemView;
class QNVideoRegionView;

// The tab strip over a tab view: one tab per page of its partner tab view,
// whose selection follows the strip's; 32 points high, tabs at most 200
// wide, none closable, no add-tab button. The "Card" style draws the
// selected tab as a card joined to the page below and the others as their
// labels only.
class QNMeetingTabBar : public QTabBar {
    Q_OBJECT

public:
    static constexpr int kHeight = 32;
    static constexpr int kMaxTabWidth = 200;

    explicit QNMeetingTabBar(QWidget* parent = nullptr);

    QString styleName() const { return QStringLiteral("Card"); }
    QNTabView* partnerView() const { return m_partner.data(); }
    void setPartnerView(QNTabView* view);
    // The identifier of the tab at `index` (its page's), empty outside.
    QString identifierAt(int index) const;

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QPointer<QNTabView> m_partner;
};

class QNMeetingWindowView : public QNView {
    Q_OBJECT

public:
    static constexpr double kBottomBarThickness = 28;
    static constexpr double kRightWidth = 384;
    static constexpr double kLeftBandHeight = 64;
    static constexpr double kRightToolsHeight = 64;

    explicit QNMeetingWindowView(const QRectF& frame = QRectF(), QWidget* parent = nullptr);
    ~QNMeetingWindowView() override;

    bool isFlipped() const override { return true; }
    void installAllSubviews() override;
    void layoutAllSubviews() override;
    void installLeftLogoAllSubviews();
    void installRightBottomAllSubviews();
    void installRightToolsAllSubviews();
    void installLeftTabViewAllSubviews();
    void installRightTabViewAllSubviews();

    // Adds a page with that identifier and label to `tabView` (the left
    // one by default; its strip gets the tab), selects it and returns it.
    QNTabItemView* addNewTabItem(const QString& identifier, const QString& label, QNTabView* tabView = nullptr);
    // A tool button's press: logged with its title, nothing else.
    void rightToolsItemButtonPress(QNBaseButton* sender);

    QNBaseView* logoBar() const { return m_logoBar; }
    QNBottomBar* bottomBar() const { return m_bottomBar; }
    QNView* leftContainer() const { return m_leftContainer; }
    QNTabView* leftTabView() const { return m_leftTabView; }
    QNMeetingTabBar* leftTabBar() const { return m_leftTabBar; }
    QNTabItemView* tabStartView() const { return m_tabStartView; }
    QNTabItemView* tabDocumentView() const { return m_tabDocumentView; }
    QNView* rightContainer() const { return m_rightContainer; }
    QNTabView* rightTabView() const { return m_rightTabView; }
    QNTabItemView* tabChatView() const { return m_tabChatView; }
    QNTabItemView* tabContactView() const { return m_tabContactView; }
    QNView* rightToolsBar() const { return m_rightToolsBar; }
    QNBaseButton* moreButton() const { return m_moreButton; }
    QNBaseButton* recordButton() const { return m_recordButton; }
    QNBaseButton* chatButton() const { return m_chatButton; }
    QNBaseButton* contactButton() const { return m_contactButton; }
    QNBaseLabel* bytesSendLabel() const { return m_bytesSendLabel; }
    QNBaseButton* bytesSendState() const { return m_bytesSendState; }
    QNBaseLabel* bytesRecvLabel() const { return m_bytesRecvLabel; }
    QNBaseButton* bytesRecvState() const { return m_bytesRecvState; }
    QNBaseButton* selectNetButton() const { return m_selectNetButton; }
    // Never filled by this arrangement.
    QNVideoRegionView* videoView() const { return nullptr; }
    QNMeetingContactView* contactView() const { return m_contactView; }
    QNView* leftTabStartView() const { return m_leftTabStartView; }
    QNMeetingInfoView* meetingInfoView() const { return m_meetingInfoView; }
    QNMeetingMutableButton* selectAudio() const { return m_selectAudio; }
    QNMeetingMutableButton* selectASStream() const { return m_selectASStream; }
    QNMeetingMutableButton* selectInvite() const { return m_selectInvite; }
    QNView* leftTabDocumentView() const { return m_leftTabDocumentView; }
    QNMeetingMultiMediaView* multiMediaView() const { return m_multiMediaView; }

private:
    void layoutLeftAllSubviews();
    void layoutRightAllSubviews();
    void layoutBottomBarAllSubviews();
    void layoutStartPageAllSubviews();

    QNBaseView* m_logoBar = nullptr;
    QNBottomBar* m_bottomBar = nullptr;
    QNView* m_leftContainer = nullptr;
    QNTabView* m_leftTabView = nullptr;
    QNMeetingTabBar* m_leftTabBar = nullptr;
    QNTabItemView* m_tabStartView = nullptr;
    QNTabItemView* m_tabDocumentView = nullptr;
    QNView* m_rightContainer = nullptr;
    QNTabView* m_rightTabView = nullptr;
    QNTabItemView* m_tabChatView = nullptr;
    QNTabItemView* m_tabContactView = nullptr;
    QNView* m_rightToolsBar = nullptr;
    QNBaseButton* m_moreButton = nullptr;
    QNBaseButton* m_recordButton = nullptr;
    QNBaseButton* m_chatButton = nullptr;
    QNBaseButton* m_contactButton = nullptr;
    QNBaseLabel* m_bytesSendLabel = nullptr;
    QNBaseButton* m_bytesSendState = nullptr;
    QNBaseLabel* m_bytesRecvLabel = nullptr;
    QNBaseButton* m_bytesRecvState = nullptr;
    QNBaseButton* m_selectNetButton = nullptr;
    QNMeetingContactView* m_contactView = nullptr;
    QNView* m_leftTabStartView = nullptr;
    QNMeetingInfoView* m_meetingInfoView = nullptr;
    QNMeetingMutableButton* m_selectAudio = nullptr;
    QNMeetingMutableButton* m_selectASStream = nullptr;
    QNMeetingMutableButton* m_selectInvite = nullptr;
    QNView* m_leftTabDocumentView = nullptr;
    QNMeetingMultiMediaView* m_multiMediaView = nullptr;
};
