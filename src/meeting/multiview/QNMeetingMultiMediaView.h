#pragma once
// The multi-view area, the central pane of the main meeting window: a
// 44-point strip along its top holding the title bar, and below it the
// media area with the document, shared-media and desktop-share panes
// stacked at full size, one shown at a time by the show mode the title
// manager holds (a share beats media, media beats the document), the pen
// options pop-over under the annotation toolbar and the recording overlay
// the main view adds. It follows the meeting's desktop-share, media,
// presenter and join events by writing show-mode bits and re-applying
// them; its arrow keys turn pages in document mode, Escape leaves the
// area's full screen; and it opens content for a presenter or host: a
// whiteboard, local documents (uploaded and opened for everyone) and local
// media files, chosen in our open panel. Not flipped. Main thread.

#include "meeting/multiview/QNMultiMediaPanes.h"
#include "meeting/shared/QNPaneContext.h"
#include "ui/MyBaseView.h"
#include "ui/QNView.h"

#include <QStringList>
#include <functional>
#include <memory>

class MyBaseView;
class QNDocumentTitleView;
class QNMultiMediaASStream;
class QNMultiMediaDocument;
class QNMultimediaLodShare;
class QNPenSelectView;
class VLLiveodItem;
namespace nk {
struct Notification;
}

class QNMeetingMultiMediaView : public QNView {
    Q_OBJECT

public:
    // The open panel's answer: the chosen files in order, none when it was
    // cancelled. `folder` is where it starts, `types` the extensions it offers.
    using FileChooser = std::function<QStringList(const QString& folder, const QStringList& types, bool multiple)>;
    // Tests put a chooser of their own in place of the panel (none: the panel).
    static void setFileChooser(FileChooser chooser);
    // The 10 document and the 61 media extensions, lowercase.
    static const QStringList& documentFileTypes();
    static const QStringList& mediaFileTypes();

    // The window's area becomes the title manager's and starts it showing the
    // document; a spare one takes nothing over (QNMultiViewRole.h).
    explicit QNMeetingMultiMediaView(const QRectF& frame = QRectF(), QWidget* parent = nullptr,
                                     QNMultiViewRole role = QNMultiViewRole::Window);
    ~QNMeetingMultiMediaView() override;

    void installAllSubviews() override;
    void layoutAllSubviews() override;
    void installNotification() override;
    void uninstallNotification() override;

    // ---- fields ----
    MyBaseView* headContainer() const { return m_headContainer; }
    QNPenSelectView* penSelectView() const { return m_penSelectView; }
    QNDocumentTitleView* doctitleView() const { return m_doctitleView; }
    MyBaseView* multiContainer() const { return m_multiContainer; }
    QNMultiMediaASStream* asstreamMedia() const { return m_asstreamMedia; }
    QNMultimediaLodShare* lodshareMedia() const { return m_lodshareMedia; }
    QNMultiMediaDocument* documentMedia() const { return m_documentMedia; }
    // Made, placed and driven by the main view, which adds it to the media area.
    QWidget* recorderView() const { return m_recorderView; }
    void setRecorderView(QWidget* recorder);

    // ---- show modes ----
    qint64 viewShowMode() const;
    void setViewShowMode(qint64 mode);
    bool isShowDocumentMode() const;
    bool isShowASStreamMode() const;
    bool isShowLiveodItemMode() const;
    // Stores `mode` and shows its pane.
    void resetMultiMediaShowMode(qint64 mode);
    // The title bar's tool groups from the stored mode (the argument is not read).
    void resetMultiMediaTitleBarShowMode(qint64 mode);
    void resetMultiMediaVideoDisplayMode(bool display);

    // ---- keys ----
    // Left and right arrows turn pages in document mode; Escape leaves the
    // area's full screen. `key` is a Qt key.
    void keyDownWithKey(int key);

    // ---- events ----
    void leaveBroadcastClearMySelf();
    void receiveBroadcastJoinSuccess();
    void roomDidChangeRoleLecturer(const nk::Notification& notification);
    void broadcastManagerDidLodStart(const nk::Notification& notification);
    void broadcastManagerDidLodFailed(const nk::Notification& notification);
    void broadcastManagerDidLodPlaying(const nk::Notification& notification);
    void broadcastManagerDidLodSkip(const nk::Notification& notification);
    void broadcastManagerDidLodPause(const nk::Notification& notification);
    void broadcastManagerDidLodStop(const nk::Notification& notification);
    void broadcastManagerDidLodResourceRemove(const nk::Notification& notification);
    // The host role moved: the film's controls become mine or go greyed.
    void roomDidChangeRoleOrganizer();
    void toolBarAnnoViewItemSelectState(const nk::Notification& notification);
    void meetingViewWillEnterFullScreen();
    void meetingViewWillExitFullScreen();
    void broadcastDidActivateDesktopShare(const nk::Notification& notification);
    void broadcastDidInactivateDesktopShare(const nk::Notification& notification);
    void docSelectorCellDidSlideToPageOfDocStep(const nk::Notification& notification);
    void lodSelectorCellDidClickLodOfLiveodItem(const nk::Notification& notification);
    void updateLodShowState(const QString& lodID, const std::shared_ptr<VLLiveodItem>& item);
    void lodSelectorCellOfRoomDidCancelRoleLecturer();

    // ---- opening content ----
    bool DocNewWhiteboard(const QString& name, bool createOnce);
    static QString getWhiteboardName();
    void DocOpenRemoteFile(const QString& folderPath, bool isMultiSelect);
    bool DocOpenRemoteFromPath(const QString& path, bool isMultiSelect = false);
    // The file to hand over for `path`, recorded under its name; "" for none.
    QString checkDocumentUploadPath(const QString& path);
    bool isHasSameDocNameWithPath(const QString& path) const;
    void LodOpenRemoteFile(const QString& folderPath, bool isMultiSelect);
    bool LodOpenRemoteFromPath(const QString& path, bool isMultiSelect = false);
    QString checkLiveodItemUploadPath(const QString& path);
    void showAlertPopoverForciblyMessage();
    void showAlertPopoverForciblySameDocMessage();
    // The share chooser's image buttons: 1 whiteboard, 2 documents, 3 media.
    void imageButton(qint64 tagValue);
    // The window the area stands in: Escape leaves its view full screen, and
    // the refusals of content show at the window's share item.
    void setPaneContext(const QNPaneContext& context) { m_paneContext = context; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void applyMode(qint64 mode);
    void lodEvent(const nk::Notification& notification, bool pointSelector, bool touchSelector);
    // The film shown ended or went: its controls and pane give way to the
    // document.
    void leaveLiveodItem();
    void hidePenSelectView();
    void setFullScreenButtonLook(bool on);
    QStringList chooseFiles(const QString& folder, const QStringList& types, bool multiple);
    void showSharePopover(const QString& text);
    QString recordUploadPath(const QString& path);

    MyBaseView* m_headContainer = nullptr;
    QNPenSelectView* m_penSelectView = nullptr;
    QNMultiViewRole m_role = QNMultiViewRole::Window;
    QNDocumentTitleView* m_doctitleView = nullptr;
    MyBaseView* m_multiContainer = nullptr;
    QNMultiMediaASStream* m_asstreamMedia = nullptr;
    QNMultimediaLodShare* m_lodshareMedia = nullptr;
    // The media item of the last start, move or pause: the selector names it
    // when a desktop share that covered it ends.
    std::shared_ptr<VLLiveodItem> m_lastLodItem;
    QNMultiMediaDocument* m_documentMedia = nullptr;
    QWidget* m_recorderView = nullptr;
    QNPaneContext m_paneContext;
};
