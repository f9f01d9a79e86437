#pragma once
// The one keeper of the state around the multi-view title bar, for the
// whole process: the show-mode bits (which pane the multi-view area shows
// and which tools its title bar offers), the title bar's controls it was
// handed, the three lists that open under the document, page and zoom
// drop-downs (each the one view of its menu, built on first use and
// reused), the zoom table, the page turns of the previous and next buttons
// and the arrow keys, the gates on the show mode, the selector faces, and
// the reactions to the lists' choices. Start-up installs it as the bridge's
// MultiViewCalls (bit 0x8) and the document layer's MultiTitleCalls.
//
// Main thread: every reader and writer of the bits runs there, the engine
// bridge's desktop-share events included (they arrive inside the
// heartbeat), so the bits need no lock.
//
// Show-mode bits: 0x1 and 0x2 the document, 0x4 a participant's shared
// desktop shown, 0x8 another participant's share begun at the engine, 0x10
// shared media shown view-only, 0x20 shared media I may control. A share
// beats media, media beats the document.

#include "bridge/MultiViewCalls.h"
#include "document/MultiTitleCalls.h"
#include "meeting/shared/QNDocumentSelectorCalls.h"
#include "ui/QNImageData.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

class QNBaseButton;
class QNDocSelectPageView;
class QNDocSelectScaleView;
class QNDocumentItemView;
class QNDocumentToolbar;
class QNMeetingMultiMediaView;
class QNMenu;
class QNPopUpButton;
class VLLiveodItem;
class QWidget;
namespace nk {
struct Notification;
}

class QNMultiTitleViewManage : public QObject,
                               public MultiViewCalls,
                               public MultiTitleCalls,
                               public QNDocumentSelectorCalls {
    Q_OBJECT

public:
    enum ShowMode : qint64 {
        kShowDocument = 0x1,
        kShowDocument2 = 0x2,
        kShowDesktopShare = 0x4,
        kShowDesktopShareBegun = 0x8,
        kShowMediaViewOnly = 0x10,
        kShowMediaControllable = 0x20,
    };

    // The manager, made on first use (with its three lists).
    static QNMultiTitleViewManage* sharedInstance();
    // Tests: the manager and its lists and menus go; the next call makes anew.
    static void resetForTests();

    // ---- fields ----
    qint64 viewShowMode() override { return m_viewShowMode; }
    qint64 showMode() const { return m_viewShowMode; }
    void setViewShowMode(qint64 mode) override { m_viewShowMode = mode; }
    QNMeetingMultiMediaView* multiView() const;
    void setMultiView(QNMeetingMultiMediaView* view);
    QString selectorID() const { return m_selectorID; }
    QString currentSelectLiveodItemID() const { return m_currentSelectLiveodItemID; }
    void setCurrentSelectLiveodItemID(const QString& id) { m_currentSelectLiveodItemID = id; }
    QNPopUpButton* docSelector() const;
    void setDocSelector(QNPopUpButton* button);
    QNPopUpButton* docPageSelector() const;
    void setDocPageSelector(QNPopUpButton* button);
    QNPopUpButton* docScaleSelector() const;
    void setDocScaleSelector(QNPopUpButton* button);
    QNDocumentToolbar* annoToolbar() const;
    void setAnnoToolbar(QNDocumentToolbar* toolbar);
    QNBaseButton* prevPageButton() const;
    void setPrevPageButton(QNBaseButton* button);
    QNBaseButton* nextPageButton() const;
    void setNextPageButton(QNBaseButton* button);
    QNDocumentItemView* doclistView() const;
    QNDocSelectPageView* docpageView() const;
    QNDocSelectScaleView* docscaleView() const;
    QNMenu* doclistMenu() const;
    QNMenu* docpageMenu() const;
    QNMenu* docscaleMenu() const;

    // Makes the three lists once.
    void installAllSubviews();

    // ---- the zoom table ----
    // "1" to "12" in tag order.
    static QStringList selectPageScaleKeys();
    // Key to {"itemValue" ("%lf"), "itemTag", "itemTitle"}.
    QVariantMap selectPageScaleInfos() const override;
    static QVariantMap scaleInfos();
    static QStringList selectPageScaleNames();

    // ---- menus ----
    // Each sizes its list from the rows it holds now and answers the menu
    // whose one item shows it; `role` does not change the answer.
    QNMenu* menuDocSelectorWithUserRole(qint64 role, QNPopUpButton* button);
    QNMenu* menuDocPageSelectWithUserRole(qint64 role, QNPopUpButton* button);
    QNMenu* menuDocPageScaleWithUserRole(qint64 role, QNPopUpButton* button);
    // Close the matching menu when it is open, on the next pass of the
    // event loop: a list's own choice closes the menu that holds the list.
    void closeDocSelectorPopupButtonMenu(QObject* sender = nullptr) override;
    void closeDocPageSelectPopupButtonMenu(QObject* sender = nullptr);
    void closeDocPageScalePopupButtonMenu(QObject* sender = nullptr);
    void menuItemCommonSelector(QObject*) {}

    void installNotification();
    void uninstallNotification();

    // ---- page turns ----
    void titleBarGotoPrevPage(QObject* sender = nullptr);
    // Asks the page player for its next step first; a step of 0 or more is
    // shown on the current page, otherwise the following page, unless this
    // is the last one.
    void titleBarGotoNextPage(QObject* sender = nullptr);
    bool changeDocEnableSyncToOther() const;
    // The page player's next step (tests put a fake answer in its place).
    using NextAnimation = std::function<int32_t()>;
    void setNextAnimation(NextAnimation next) { m_nextAnimation = std::move(next); }

    // ---- gates ----
    bool isCanSetDocSelectorByDocumentChange() const override;
    bool isCanSetDocSelectorByLiveodItemChange() const override;
    bool isCanSetDocSelectorByDesktopShareStart() const;

    // ---- icons ----
    QString imageNameWithDocumentType(qint64 type) const;
    static QString baseImageNameWithDocumentType(qint64 type);
    QNImageDataPtr sourceDataWithDocumentType(qint64 type) const;
    QNImageDataPtr sourceDataWithDesktopShareUser(qint64 userID = 0) const;
    QNImageDataPtr sourceDataWithLiveodItem(const std::shared_ptr<VLLiveodItem>& item) const;

    // ---- faces ----
    void resetPopupButtonSelectorWithDocumentManager();
    void resetPopupButtonSelectorWithDocumentID(quint64 docID);
    void resetPopupButtonSelectorWithDocumentID(quint64 docID, quint64 pageID);
    void resetPopupButtonSelectorWithDesktopShareUser(qint64 userID);
    void resetPopupButtonSelectorWithLiveodItem(const std::shared_ptr<VLLiveodItem>& item);

    // ---- reactions ----
    void receiveBroadcastDidCloseDocument(const nk::Notification& notification);
    void receiveBroadcastDidSlideToPage(const nk::Notification& notification);
    void docSelectorCellDidSlideToPageOfDocStep(const nk::Notification& notification);
    void docSelectorCellDidSelectToPageOfDocStep(const nk::Notification& notification);
    void docSelectorCellDidScaleToPageOfDocStep(const nk::Notification& notification);
    void lodSelectorCellDidClickLodOfLiveodItem(const nk::Notification& notification);
    void docSelectorCellResetScaleToPageOfDocStep() override;

    // The zoom selector's face for stored mode `mode` (repaired to 10).
    void showScaleTitle(const QString& title);

private:
    QNMultiTitleViewManage();
    ~QNMultiTitleViewManage() override;
    QNMenu* buildMenu(QPointer<QWidget>& field, QWidget* list, int rows, QNPopUpButton* button, double cell,
                      double factor, int maxRows, double listWidth, double menuWidth, const QString& title);
    void closeMenuLater(QNMenu* menu);
    void setPageFace(const QString& title);

    qint64 m_viewShowMode = 0;
    QPointer<QNMeetingMultiMediaView> m_multiView;
    QString m_selectorID;
    QString m_currentSelectLiveodItemID;
    QPointer<QWidget> m_docSelector, m_docPageSelector, m_docScaleSelector;
    QPointer<QObject> m_annoToolbar, m_prevPageButton, m_nextPageButton;
    QPointer<QWidget> m_doclistView, m_docpageView, m_docscaleView;
    QPointer<QWidget> m_doclistMenu, m_docpageMenu, m_docscaleMenu;
    bool m_isInit = false;
    NextAnimation m_nextAnimation;
};
