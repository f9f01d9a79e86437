/*
 * Keeps a meeting's title bar in step with the open document, a shared desktop or playing media,
 * and builds the drop-down menus under its document, page and zoom buttons. A single instance
 * subscribes to notifications when it is made. Each handler closes the menu concerned if the
 * choice came from one, records the choice and redraws the button faces. Document, desktop and
 * media faces go through gates on the show-mode bits, so the mode has to be set before a face is
 * requested. Menus are built on first request, then kept and resized at each later one. Controls,
 * lists and menus are held through weak pointers, so a getter may answer null.
 */
#include "meeting/multiview/QNMultiTitleViewManage.h"

#include "center/QNMeetingCenter.h"
#include "dispatch/QNNotificationNames.h"
#include "document/DocumentDefaultsKeys.h"
#include "document/VLDocDocument.h"
#include "document/VLDocManager.h"
#include "meeting/MeetingNotificationNames.h"
#include "meeting/documents/QNDocSelectPageView.h"
#include "meeting/documents/QNDocSelectScaleView.h"
#include "meeting/documents/QNDocumentItemCell.h"
#include "meeting/documents/QNDocumentItemView.h"
#include "meeting/multiview/QNDocumentToolbar.h"
#include "meeting/multiview/QNMeetingMultiMediaView.h"
#include "meeting/shared/QNMultiViewStrings.h"
#include "meeting/shared/QNPostLater.h"
#include "pageplayer/SwfPlayerManager.h"
#include "platform/NotificationCenter.h"
#include "platform/TestReset.h"
#include "records/QNUserSession.h"
#include "records/VLLiveodItem.h"
#include "records/VLLodManager.h"
#include "ui/MyCommonView.h"
#include "ui/QNBaseButton.h"
#include "ui/QNMenu.h"
#include "ui/QNMenuItem.h"
#include "ui/QNPopUpButton.h"
#include "util/QNDispatchThreadHelp.h"
#include "util/ValueConversions.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <algorithm>

namespace {

constexpr double kDocumentCellHeight = 45.0;  // QNDocumentItemCell::cellHeight
constexpr double kMenuCellHeight = 21.0;      // QNDocSelectMenuCell::cellHeight
// Sets both the first height of the document list and the cap on its menu: with more than 8
// documents the menu grows no further.
constexpr int kDocumentRows = 8;

QNMultiTitleViewManage* s_instance = nullptr;

// A notification posted without an object yields an empty map, so handlers can look up keys
// without testing for one first.
QVariantMap objectOf(const nk::Notification& n) { return n.object.value_or(QVariantMap()); }

QString pageScaleKey() { return QString::fromLatin1(nk::document::kPageScaleKey); }

// The picture of `data` as a 16 x 16 point icon.
QNImageDataPtr iconOf(const QNImageDataPtr& data) {
    // A null or empty picture is handed back as it came, so callers still have to check for null.
    if (!data || !data->hasImage()) return data;
    // A double-resolution source is scaled to 32 x 32 pixels and marked with ratio 2, which still
    // measures 16 x 16 points; an ordinary one becomes 16 x 16 pixels with ratio 1.
    const double ratio = data->isRetina ? 2.0 : 1.0;
    QImage image = data->imageData.scaled(int(16 * ratio), int(16 * ratio), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    image.setDevicePixelRatio(ratio);
    QNImageDataPtr icon = QNImageData::imageDataWithImage(image, data->isRetina);
    icon->scaleWidth = 16;
    icon->scaleHeight = 16;
    return icon;
}

// Turns a missing picture into a null QImage, so a face can be set with its title alone.
QImage faceImageOf(const QNImageDataPtr& data) { return data && data->hasImage() ? data->imageData : QImage(); }

QNImageDataPtr iconWithName(const QString& name) {
    return iconOf(MyCommonView::imageWithName(name, QStringLiteral("png")));
}

}  // namespace

QNMultiTitleViewManage* QNMultiTitleViewManage::sharedInstance() {
    // The static runs the registration once per process, not once per instance, so a manager made
    // again after a reset does not add a second reset hook.
    static const bool registered =
        (nk::addTestReset("QNMultiTitleViewManage", nk::TestResetKind::Singleton, [] { resetForTests(); }), true);
    (void)registered;
    if (!s_instance) {
        // The pointer is stored before the set-up calls, so code that asks for the shared instance
        // during them gets this object and does not start building another.
        s_instance = new QNMultiTitleViewManage();
        s_instance->installAllSubviews();
        s_instance->installNotification();
    }
    return s_instance;
}

void QNMultiTitleViewManage::resetForTests() {
    // The destructor also takes down subscriptions, menus and lists, so pointers obtained from the
    // manager earlier must not be used after this.
    delete s_instance;
    s_instance = nullptr;
}

QNMultiTitleViewManage::QNMultiTitleViewManage() = default;

QNMultiTitleViewManage::~QNMultiTitleViewManage() {
    // Unsubscribes first, so no notification can reach a handler while the menus and lists are
    // being deleted.
    uninstallNotification();
    // A menu owns the list it shows; a list not yet shown is the manager's.
    for (QPointer<QWidget>* menu : {&m_doclistMenu, &m_docpageMenu, &m_docscaleMenu}) delete menu->data();
    // By now a list that went down with its menu has turned its QPointer null, and deleting null
    // does nothing. Deleting the lists before the menus would break the ownership order.
    delete m_doclistView.data();
    delete m_docpageView.data();
    delete m_docscaleView.data();
}

// The fields hold base-class pointers, which lets the header get by with forward declarations; the
// cast back needs the full type and is done here. The manager does not own the buttons: one
// deleted elsewhere reads as null, which is why users of these getters test the result.
QNPopUpButton* QNMultiTitleViewManage::docSelector() const { return qobject_cast<QNPopUpButton*>(m_docSelector.data()); }
void QNMultiTitleViewManage::setDocSelector(QNPopUpButton* button) { m_docSelector = button; }
QNPopUpButton* QNMultiTitleViewManage::docPageSelector() const { return qobject_cast<QNPopUpButton*>(m_docPageSelector.data()); }
void QNMultiTitleViewManage::setDocPageSelector(QNPopUpButton* button) { m_docPageSelector = button; }
QNPopUpButton* QNMultiTitleViewManage::docScaleSelector() const { return qobject_cast<QNPopUpButton*>(m_docScaleSelector.data()); }
void QNMultiTitleViewManage::setDocScaleSelector(QNPopUpButton* button) { m_docScaleSelector = button; }
QNDocumentItemView* QNMultiTitleViewManage::doclistView() const { return qobject_cast<QNDocumentItemView*>(m_doclistView.data()); }
QNDocSelectPageView* QNMultiTitleViewManage::docpageView() const { return qobject_cast<QNDocSelectPageView*>(m_docpageView.data()); }
QNDocSelectScaleView* QNMultiTitleViewManage::docscaleView() const { return qobject_cast<QNDocSelectScaleView*>(m_docscaleView.data()); }
QNMenu* QNMultiTitleViewManage::doclistMenu() const { return qobject_cast<QNMenu*>(m_doclistMenu.data()); }
QNMenu* QNMultiTitleViewManage::docpageMenu() const { return qobject_cast<QNMenu*>(m_docpageMenu.data()); }
QNMenu* QNMultiTitleViewManage::docscaleMenu() const { return qobject_cast<QNMenu*>(m_docscaleMenu.data()); }

QNMeetingMultiMediaView* QNMultiTitleViewManage::multiView() const { return m_multiView.data(); }
void QNMultiTitleViewManage::setMultiView(QNMeetingMultiMediaView* view) { m_multiView = view; }
QNDocumentToolbar* QNMultiTitleViewManage::annoToolbar() const { return qobject_cast<QNDocumentToolbar*>(m_annoToolbar.data()); }
void QNMultiTitleViewManage::setAnnoToolbar(QNDocumentToolbar* toolbar) { m_annoToolbar = toolbar; }
QNBaseButton* QNMultiTitleViewManage::prevPageButton() const { return qobject_cast<QNBaseButton*>(m_prevPageButton.data()); }
void QNMultiTitleViewManage::setPrevPageButton(QNBaseButton* button) { m_prevPageButton = button; }
QNBaseButton* QNMultiTitleViewManage::nextPageButton() const { return qobject_cast<QNBaseButton*>(m_nextPageButton.data()); }
void QNMultiTitleViewManage::setNextPageButton(QNBaseButton* button) { m_nextPageButton = button; }

void QNMultiTitleViewManage::installAllSubviews() {
    // A second run would overwrite the weak pointers and leak the first three lists, since nothing
    // else here refers to them.
    if (m_isInit) return;
    m_isInit = true;
    auto* doclist = new QNDocumentItemView(QRectF(0, 0, 180, kDocumentRows * kDocumentCellHeight));
    // Gives the document list a way to call back into this object through QNDocumentSelectorCalls,
    // for example to close its menu.
    doclist->setSelectorCalls(this);
    m_doclistView = doclist;
    // These heights are only starting values: buildMenu sets the size again from the current row
    // count each time a menu is requested.
    m_docpageView = new QNDocSelectPageView(QRectF(0, 0, 180, 8 * kMenuCellHeight));
    m_docscaleView = new QNDocSelectScaleView(QRectF(0, 0, 180, 8 * kMenuCellHeight));
}

// ---- the zoom table ----

QStringList QNMultiTitleViewManage::selectPageScaleKeys() {
    // The order matters because a QVariantMap sorts its string keys as text ("1", "10", "11",
    // "12", "2"); this list is what keeps the rows in numeric order.
    QStringList keys;
    for (int tag = 1; tag <= 12; ++tag) keys << QString::number(tag);
    return keys;
}

QVariantMap QNMultiTitleViewManage::scaleInfos() {
    // Indexed by tag - 1: tag 3 gives 0.75, stored as the text "0.750000". Tags 9 to 12 share the
    // value 1.0, so only tag and title tell them apart. A new entry needs a value here, a
    // "doc.scale.size" text, the higher bound in all three loops and a wider range check in
    // docSelectorCellDidScaleToPageOfDocStep.
    static const double values[] = {0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 4.0, 1.0, 1.0, 1.0, 1.0};
    QVariantMap infos;
    for (int tag = 1; tag <= 12; ++tag) {
        const QString key = QString::number(tag);
        infos.insert(key, QVariantMap{{QStringLiteral("itemValue"), QString::asprintf("%lf", values[tag - 1])},
                                      {QStringLiteral("itemTag"), key},
                                      {QStringLiteral("itemTitle"),
                                       QNMultiViewStrings::text(QStringLiteral("doc.scale.size%1").arg(tag))}});
    }
    return infos;
}

QVariantMap QNMultiTitleViewManage::selectPageScaleInfos() const { return scaleInfos(); }

QStringList QNMultiTitleViewManage::selectPageScaleNames() {
    QStringList names;
    for (int tag = 1; tag <= 12; ++tag) names << QNMultiViewStrings::text(QStringLiteral("doc.scale.size%1").arg(tag));
    return names;
}

// ---- menus ----

QNMenu* QNMultiTitleViewManage::buildMenu(QPointer<QWidget>& field, QWidget* list, int rows, QNPopUpButton* button,
                                          double cell, double factor, int maxRows, double listWidth, double menuWidth,
                                          const QString& title) {
    // Without a button the fixed minimum widths decide; with one, list and menu are at least as
    // wide as the button.
    const double w = button ? button->frame().width() : 0;
    const double row = cell * factor;
    const double most = cell * maxRows * factor;
    double h = most;
    // Zero rows still get the height of one, so an empty list does not collapse. For documents a
    // row is 45 * 1.05 = 47.25: three rows give 141.75, and eight or more stop at 378.
    if (list) h = rows > 1 ? std::min(cell * rows * factor, most) : row;
    const QRectF frame(0, 0, std::max(listWidth, w), h);
    // Shared by both paths below, so a reused menu and a new one size their list the same way. The
    // frame is captured by value and already final here.
    const auto place = [list, frame] {
        if (!list) return;
        list->setHidden(false);
        // The frame keeps the fractional height while the widget's fixed size is rounded up, so
        // 141.75 becomes 142 and the last row is not cut.
        if (auto* view = qobject_cast<QNFrameWidget*>(list)) view->setFrame(frame);
        // The menu lays its item's view out at the view's fixed size.
        list->setFixedSize(QSize(int(std::ceil(frame.width())), int(std::ceil(frame.height()))));
    };
    // `field` refers to one of the three menu members. If its menu was deleted elsewhere the
    // pointer is null and a new one is built.
    if (auto* menu = qobject_cast<QNMenu*>(field.data())) {
        menu->setMinimumWidth(int(std::ceil(std::max(menuWidth, w))));
        place();
        // A menu measures its items once: the list's new size is taken only
        // when its item tells the menu that it changed.
        for (QAction* action : menu->actions()) {
            action->setVisible(false);
            action->setVisible(true);
        }
        // Has to follow the toggling above, or the menu would be fitted to the item's old size.
        menu->adjustSize();
        return menu;
    }
    auto* menu = new QNMenu();
    menu->setMinimumWidth(int(std::ceil(std::max(menuWidth, w))));
    // The list gets its size before the item takes it, so the menu's first measurement is already
    // right.
    place();
    // Frees the list from any earlier parent, whose deletion would otherwise take the list along.
    if (list && list->parentWidget()) list->setParent(nullptr);
    // The item is a child of the menu and goes with it. The menu has no parent, so the destructor
    // has to delete it.
    auto* item = new QNMenuItem(list, menu);
    item->setText(title);
    menu->addAction(item);
    field = menu;
    return menu;
}

QNMenu* QNMultiTitleViewManage::menuDocSelectorWithUserRole(qint64, QNPopUpButton* button) {
    // The list may be gone; buildMenu is then given 0 rows and a null list, and skips the sizing.
    QNDocumentItemView* list = doclistView();
    return buildMenu(m_doclistMenu, list, list ? list->numberOfRowsInTableView() : 0, button, kDocumentCellHeight, 1.05,
                     kDocumentRows, 160, 140, QStringLiteral("文档列表"));
}

QNMenu* QNMultiTitleViewManage::menuDocPageSelectWithUserRole(qint64, QNPopUpButton* button) {
    QNDocSelectPageView* list = docpageView();
    return buildMenu(m_docpageMenu, list, list ? list->numberOfRowsInTableView() : 0, button, kMenuCellHeight, 1.095,
                     12, 40, 40, QStringLiteral("文档页面选择"));
}

QNMenu* QNMultiTitleViewManage::menuDocPageScaleWithUserRole(qint64, QNPopUpButton* button) {
    QNDocSelectScaleView* list = docscaleView();
    if (list) {
        // A user ID of 0 empties the zoom list. Either way the list is filled before the call
        // below reads its row count, since the menu height depends on it.
        if (QNMeetingCenter::sharedInstance()->myUserID() != 0) {
            list->setItemList(selectPageScaleKeys());
            list->setItemInfos(selectPageScaleInfos());
        } else {
            list->setItemList({});
            list->setItemInfos({});
        }
    }
    return buildMenu(m_docscaleMenu, list, list ? list->numberOfRowsInTableView() : 0, button, kMenuCellHeight, 1.095,
                     12, 40, 40, QStringLiteral("文档缩放"));
}

void QNMultiTitleViewManage::closeMenuLater(QNMenu* menu) {
    if (!menu || !menu->isVisible()) return;
    // The menu may be deleted or closed before the deferred call runs, so the call holds it weakly
    // and tests visibility again.
    QPointer<QNMenu> weak(menu);
    QNDispatchThreadHelp::callInMainThread([weak] {
        if (weak && weak->isVisible()) weak->close();
    });
}

void QNMultiTitleViewManage::closeDocSelectorPopupButtonMenu(QObject*) { closeMenuLater(doclistMenu()); }
void QNMultiTitleViewManage::closeDocPageSelectPopupButtonMenu(QObject*) { closeMenuLater(docpageMenu()); }
void QNMultiTitleViewManage::closeDocPageScalePopupButtonMenu(QObject*) { closeMenuLater(docscaleMenu()); }

// ---- subscriptions ----

void QNMultiTitleViewManage::installNotification() {
    nk::NotificationCenter& center = nk::NotificationCenter::defaultCenter();
    // Ties a notification name to a member function. Each subscription is registered under `this`,
    // which is what lets uninstallNotification drop them all with one call.
    const auto observe = [this, &center](const char* name, void (QNMultiTitleViewManage::*handler)(const nk::Notification&)) {
        center.addObserver(QString::fromLatin1(name), this, [this, handler](const nk::Notification& n) { (this->*handler)(n); });
    };
    observe(QNNotificationName::didCloseDocument, &QNMultiTitleViewManage::receiveBroadcastDidCloseDocument);
    observe(QNNotificationName::didSlideToPageOfDocStep, &QNMultiTitleViewManage::receiveBroadcastDidSlideToPage);
    observe(MeetingNotificationName::docSelectorCellDidSlideToPage, &QNMultiTitleViewManage::docSelectorCellDidSlideToPageOfDocStep);
    observe(MeetingNotificationName::docPageSelectorCellDidSelectToPage, &QNMultiTitleViewManage::docSelectorCellDidSelectToPageOfDocStep);
    observe(MeetingNotificationName::docPageScaleCellDidScaleToPage, &QNMultiTitleViewManage::docSelectorCellDidScaleToPageOfDocStep);
    observe(MeetingNotificationName::lodSelectorCellDidClickLod, &QNMultiTitleViewManage::lodSelectorCellDidClickLodOfLiveodItem);
}

void QNMultiTitleViewManage::uninstallNotification() { nk::NotificationCenter::defaultCenter().removeObserver(this); }

// ---- page turns ----

bool QNMultiTitleViewManage::changeDocEnableSyncToOther() const {
    return VLDocManager::shareDocumentManager()->getIsSync2Other();
}

void QNMultiTitleViewManage::titleBarGotoPrevPage(QObject*) {
    VLDocManager* docs = VLDocManager::shareDocumentManager();
    const quint64 d = docs->currentDocID();
    // Signed on purpose: on page 0, p - 1 is -1 and is clamped to 0, where an unsigned value would
    // wrap to a huge page number. The result then equals p and no page turn is sent.
    const qint64 p = qint64(docs->currentPageID());
    const qint64 q = std::max<qint64>(p - 1, 0);
    if (q != p) docs->DocGotoPage(d, quint64(q), changeDocEnableSyncToOther());
}

void QNMultiTitleViewManage::titleBarGotoNextPage(QObject*) {
    // The replacement function, when set, is asked in place of the player. The question comes
    // before the document lookup, so it is put even when no document is open.
    const int32_t s = m_nextAnimation ? m_nextAnimation() : SwfPlayerManager::shareSwfPlayerManager()->nextAnimation();
    VLDocManager* docs = VLDocManager::shareDocumentManager();
    const quint64 d = docs->currentDocID();
    const qint64 p = qint64(docs->currentPageID());
    const std::shared_ptr<VLDocDocument> document = docs->getDocument(d);
    if (!document) return;
    const qint64 n = document->pages().size();
    // A step of 0 counts as a valid step; only a negative answer moves on to the page turn.
    if (s >= 0) {
        docs->DocGotoAnimation(d, quint64(p), s, changeDocEnableSyncToOther());
        return;
    }
    // Pages count from 0: with 5 pages, page 3 turns to 4, and on page 4 nothing happens.
    if (p < n - 1) docs->DocGotoPage(d, quint64(p + 1), changeDocEnableSyncToOther());
}

// ---- gates ----

bool QNMultiTitleViewManage::isCanSetDocSelectorByDocumentChange() const {
    // A shown desktop, view-only media or a running media item each keep document events from
    // replacing the selector's face.
    if (m_viewShowMode & kShowDesktopShare) return false;
    if (m_viewShowMode & kShowMediaViewOnly) return false;
    return !VLLodManager::sharedInstance()->isHasOneLodItemRunning();
}

bool QNMultiTitleViewManage::isCanSetDocSelectorByLiveodItemChange() const {
    // The two share bits form the mask 0xC: mode 0x28 leaves 0x8 and refuses, while mode 0x21
    // leaves 0 and allows. A share therefore blocks media titles from the moment it has begun,
    // before it is shown.
    return (m_viewShowMode & (kShowDesktopShare | kShowDesktopShareBegun)) == 0;
}

bool QNMultiTitleViewManage::isCanSetDocSelectorByDesktopShareStart() const {
    return (m_viewShowMode & kShowMediaViewOnly) == 0;
}

// ---- icons ----

QString QNMultiTitleViewManage::baseImageNameWithDocumentType(qint64 type) {
    return QNDocumentItemCell::baseImageNameWithDocumentType(type);
}

QString QNMultiTitleViewManage::imageNameWithDocumentType(qint64 type) const {
    QString name = baseImageNameWithDocumentType(type);
    // Prefers the screen the selector's window is on. A window has no handle until its native
    // window exists, so the primary screen stands in until then; with no screen at all the plain
    // name is used.
    QScreen* screen = nullptr;
    if (QNPopUpButton* selector = docSelector())
        if (QWidget* top = selector->window(); top && top->windowHandle()) screen = top->windowHandle()->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    // A screen of at least 144 dpi in both axes takes the double-resolution picture.
    if (screen) {
        // Logical dpi times the ratio: 96 * 1.5 = 144 takes the "@2x" name, 96 * 1.25 = 120 does
        // not.
        const double ratio = screen->devicePixelRatio();
        if (screen->logicalDotsPerInchX() * ratio >= 144 && screen->logicalDotsPerInchY() * ratio >= 144)
            name += QStringLiteral("@2x");
    }
    return name;
}

QNImageDataPtr QNMultiTitleViewManage::sourceDataWithDocumentType(qint64 type) const {
    return iconWithName(imageNameWithDocumentType(type));
}

QNImageDataPtr QNMultiTitleViewManage::sourceDataWithDesktopShareUser(qint64) const {
    return iconWithName(QStringLiteral("DesktopShare-icon-桌面-未选"));
}

QNImageDataPtr QNMultiTitleViewManage::sourceDataWithLiveodItem(const std::shared_ptr<VLLiveodItem>&) const {
    return iconWithName(QStringLiteral("DesktopShare-icon-视频-未选"));
}

// ---- faces ----

void QNMultiTitleViewManage::setPageFace(const QString& title) {
    if (QNPopUpButton* page = docPageSelector()) page->setFace(title);
}

void QNMultiTitleViewManage::resetPopupButtonSelectorWithDocumentManager() {
    // Each reset function tests its gate itself, because each can also be called directly.
    if (!isCanSetDocSelectorByDocumentChange()) return;
    VLDocManager* docs = VLDocManager::shareDocumentManager();
    resetPopupButtonSelectorWithDocumentID(docs->currentDocID(), docs->currentPageID());
}

void QNMultiTitleViewManage::resetPopupButtonSelectorWithDocumentID(quint64 docID) {
    if (!isCanSetDocSelectorByDocumentChange()) return;
    QNPopUpButton* selector = docSelector();
    if (!selector) return;
    if (const std::shared_ptr<VLDocDocument> document = VLDocManager::shareDocumentManager()->getDocument(docID)) {
        selector->setFace(document->docName(), faceImageOf(sourceDataWithDocumentType(document->docType())));
        return;
    }
    // With no such document the selector shows a prompt to choose a file, without an icon.
    selector->setFace(QStringLiteral("点击选择将要打开的文件..."));
}

void QNMultiTitleViewManage::resetPopupButtonSelectorWithDocumentID(quint64 docID, quint64 pageID) {
    if (!isCanSetDocSelectorByDocumentChange()) return;
    // Sets the document selector's face; the rest of this overload deals with the page list and
    // the page face.
    resetPopupButtonSelectorWithDocumentID(docID);
    QNDocSelectPageView* pages = docpageView();
    const std::shared_ptr<VLDocDocument> document = VLDocManager::shareDocumentManager()->getDocument(docID);
    if (!document) {
        // Clearing the stored ID as well as the rows makes the next document, even the same one
        // reopened, count as a change and reload its pages.
        if (pages) {
            pages->setDocID(0);
            pages->resetPageCount(0, 0);
        }
        setPageFace(QString());
        return;
    }
    if (!pages) return;
    // The rows are rebuilt only when the document changes; a page turn within the same document
    // just moves the selection.
    if (pages->docID() != qint64(docID)) {
        pages->setDocID(qint64(docID));
        pages->resetPageCount(document->pages().size(), qint64(pageID));
    } else {
        pages->resetSelectPage(qint64(pageID));
    }
    // Read last, because the title comes from the list and has to reflect the selection just made.
    setPageFace(pages->titleWithPageSelect());
}

void QNMultiTitleViewManage::resetPopupButtonSelectorWithDesktopShareUser(qint64 userID) {
    if (!isCanSetDocSelectorByDesktopShareStart()) return;
    const auto session = QNMeetingCenter::sharedInstance()->getUserSessionByID(userID);
    // A user without a session, such as one no longer known to the meeting center, gets a generic
    // desktop-share title.
    const QString title = session ? session->userName() : QStringLiteral("桌面共享");
    if (QNPopUpButton* selector = docSelector())
        selector->setFace(title, faceImageOf(sourceDataWithDesktopShareUser(userID)));
}

void QNMultiTitleViewManage::resetPopupButtonSelectorWithLiveodItem(const std::shared_ptr<VLLiveodItem>& item) {
    if (!isCanSetDocSelectorByLiveodItemChange()) return;
    const QString title = item ? item->strName() : QStringLiteral("媒体播放");
    if (QNPopUpButton* selector = docSelector())
        selector->setFace(title, faceImageOf(sourceDataWithLiveodItem(item)));
}

// ---- reactions ----

void QNMultiTitleViewManage::receiveBroadcastDidCloseDocument(const nk::Notification&) {
    // Closing a document while another is still current leaves the faces alone.
    if (VLDocManager::shareDocumentManager()->currentDocID() == 0) resetPopupButtonSelectorWithDocumentManager();
}

void QNMultiTitleViewManage::receiveBroadcastDidSlideToPage(const nk::Notification& n) {
    const QVariantMap info = objectOf(n);
    resetPopupButtonSelectorWithDocumentID(quint64(longLongValue(info.value(QStringLiteral("docID")))),
                                           quint64(longLongValue(info.value(QStringLiteral("pageID")))));
}

void QNMultiTitleViewManage::docSelectorCellDidSlideToPageOfDocStep(const nk::Notification& n) {
    const QVariantMap info = objectOf(n);
    closeDocSelectorPopupButtonMenu();
    const qint64 docID = longLongValue(info.value(QStringLiteral("docID")));
    // Recorded before the gate is tested, so the chosen ID is kept even when a share or media
    // prevents the face from changing.
    m_selectorID = QString::number(docID);
    resetPopupButtonSelectorWithDocumentID(quint64(docID), quint64(longLongValue(info.value(QStringLiteral("pageID")))));
}

void QNMultiTitleViewManage::docSelectorCellDidSelectToPageOfDocStep(const nk::Notification& n) {
    const QVariantMap info = objectOf(n);
    closeDocPageSelectPopupButtonMenu();
    resetPopupButtonSelectorWithDocumentID(quint64(longLongValue(info.value(QStringLiteral("docID")))),
                                           quint64(longLongValue(info.value(QStringLiteral("pageID")))));
}

void QNMultiTitleViewManage::showScaleTitle(const QString& title) {
    if (QNPopUpButton* scale = docScaleSelector()) scale->setFace(title);
}

void QNMultiTitleViewManage::docSelectorCellDidScaleToPageOfDocStep(const nk::Notification& n) {
    const QVariantMap info = objectOf(n);
    closeDocPageScalePopupButtonMenu();
    showScaleTitle(info.value(QStringLiteral("itemTitle")).toString());
    qint64 mode = longLongValue(info.value(QStringLiteral("itemTag")));
    // An out-of-range tag is stored as 10, so a tag of 0 or 13 saves "10". Only the saved value is
    // repaired: the face and the update below carry the choice as received.
    if (mode < 1 || mode > 12) mode = 10;
    // Saved before the update is posted, so a listener that reads the setting finds the new mode.
    QNMeetingCenter::resetDefaults(pageScaleKey(), QString::number(mode));
    nk::meeting::postLater(MeetingNotificationName::docPageScaleCellDidScaleToPageUpdate, info);
}

void QNMultiTitleViewManage::docSelectorCellResetScaleToPageOfDocStep() {
    // Goes back to the same mode 10 that out-of-range tags fall back to. The update carries an
    // empty map since no row was chosen, so its listeners cannot count on the item keys being
    // there.
    QNMeetingCenter::resetDefaults(pageScaleKey(), QStringLiteral("10"));
    showScaleTitle(QNMultiViewStrings::text(QStringLiteral("doc.scale.size10")));
    nk::meeting::postLater(MeetingNotificationName::docPageScaleCellDidScaleToPageUpdate, QVariantMap());
}

void QNMultiTitleViewManage::lodSelectorCellDidClickLodOfLiveodItem(const nk::Notification& n) {
    const QVariantMap info = objectOf(n);
    closeDocSelectorPopupButtonMenu();
    const auto item = info.value(QStringLiteral("liveodItem")).value<std::shared_ptr<VLLiveodItem>>();
    // A missing item clears the remembered ID, and the face below falls back to the generic media
    // title. The ID is updated even when the gate refuses the face.
    m_currentSelectLiveodItemID = item ? item->strID() : QString();
    resetPopupButtonSelectorWithLiveodItem(item);
}
