#include "meeting/multiview/QNDocumentToolbar.h"

#include "center/QNMeetingCenter.h"
#include "dispatch/QNMeetingDelegate.h"
#include "document/VLDocManager.h"
#include "meeting/MeetingNotificationNames.h"
#include "platform/NotificationCenter.h"
#include "ui/MyCommonView.h"
#include "ui/QNBaseButton.h"
#include "ui/QNBaseView.h"
#include "ui/QNImageDataFactory.h"
#include "ui/QNImageSource.h"
#include "util/QNDispatchThreadHelp.h"
#include "util/ValueConversions.h"

#include <QPointer>

namespace {

// The left margin of the row, and the gap left after an item.
constexpr double kSpace = 4.0;

}  // namespace

// The lists are emptied before the subviews fill them, and observers are added last, so a role
// change cannot reach a half-built row.
QNDocumentToolbar::QNDocumentToolbar(const QRectF& frame, QWidget* parent) : QNView(frame, parent) {
    initAllVariable();
    installAllSubviews();
    installNotification();
}

// Observers go first, as their callbacks hold a plain this and walk the button list. Clearing the
// lists deletes no widget: they hold bare pointers to items made with this view as parent.
QNDocumentToolbar::~QNDocumentToolbar() {
    uninstallNotification();
    m_toolList.clear();
    m_itemList.clear();
}

void QNDocumentToolbar::initAllVariable() {
    m_toolList.clear();
    m_itemList.clear();
}

QNBaseView* QNDocumentToolbar::toolItemSeparator() {
    auto* view = new QNBaseView(QRectF(0, 0, 1, 28), this);
    view->setIsMouseEnabled(false);
    view->setIsImageScale(true);
    view->setIsFixImageScaleMax(true);
    view->setImageNormal(MyCommonView::imageWithName(QStringLiteral("i.doc.toolbar.sep"), QStringLiteral("png")));
    return view;
}

QString QNDocumentToolbar::imageNameWithTag(qint64 tag) {
    switch (tag) {
    case 1: return QStringLiteral("btnNoteLaserPointer");
    case 2: return QStringLiteral("btnNotePencil");
    case 3: return QStringLiteral("btnNoteBrush");
    case 4: return QStringLiteral("btnNoteLine");
    case 5: return QStringLiteral("btnNoteBox");
    case 6: return QStringLiteral("btnNoteBack");
    case 7: return QStringLiteral("btnNoteEraser");
    case 8: return QStringLiteral("btnNoteClear");
    case 9: return QStringLiteral("btnNoteText");
    default: return QString();
    }
}

QNBaseButton* QNDocumentToolbar::toolItemButton(qint64 tag) {
    auto* button = new QNBaseButton(QRectF(0, 0, 28, 28), this);
    button->setTag(tag);
    button->setIsMouseEnabled(true);
    const QString name = imageNameWithTag(tag);
    // An unknown tag or an image that is not found leaves a working button without pictures. The
    // sheet is read in a fixed order: 0 normal, 1 mouse over, 2 pressed, 3 disabled, 4 switched
    // on.
    if (!name.isEmpty())
        if (const QNImageSourcePtr source =
                QNImageDataFactory::sharedInstance()->imageSourceWithName(name, QStringLiteral("png"))) {
            button->setImageNormal(source->imageDataWithIndex(0));
            button->setImageEnter(source->imageDataWithIndex(1));
            button->setImagePress(source->imageDataWithIndex(2));
            button->setImageDisable(source->imageDataWithIndex(3));
            button->setImageStateOn(source->imageDataWithIndex(4));
        }
    button->setIsImageScale(true);
    button->setImagePosition(QNBaseButton::NSImageOnly);
    // The target set here is what cleanToolBarSelectItemSelectState() compares with this to decide
    // that a button can be put down through pressTool().
    button->setTarget(this, [this](QNBaseButton* b) { toolItemButtonPressed(b); });
    return button;
}

void QNDocumentToolbar::installAllSubviews() {
    // A second run would append another twelve items to the row, so it stops here.
    if (isInit()) return;
    QNView::installAllSubviews();
    const auto separator = [this] {
        QNBaseView* view = toolItemSeparator();
        m_toolList << view;
        return view;
    };
    const auto tool = [this](qint64 tag) {
        QNBaseButton* button = toolItemButton(tag);
        m_toolList << button;
        return button;
    };
    // The order of creation is the order from left to right, and it is not the order of the tags:
    // text (9) stands between highlighter (3) and line (4).
    m_separ0 = separator();
    m_point = tool(1);
    m_pen = tool(2);
    m_light = tool(3);
    m_word = tool(9);
    m_line = tool(4);
    m_rect = tool(5);
    m_separ1 = separator();
    m_undo = tool(6);
    m_eraser = tool(7);
    m_clean = tool(8);
    m_separ2 = separator();
    // The button list is filtered from the finished row, so this has to follow the last item
    // added.
    updateItemButtonList();
    updateItemButtonTips();
    layoutAllSubviews();
}

void QNDocumentToolbar::updateItemButtonList() {
    m_itemList.clear();
    // The cast drops the separators: of the 12 items in the row, 9 buttons remain, still in row
    // order.
    for (QWidget* item : m_toolList)
        if (auto* button = qobject_cast<QNBaseButton*>(item)) m_itemList << button;
}

void QNDocumentToolbar::updateItemButtonTips() {
    const std::pair<QNBaseButton*, const char*> tips[] = {
        {m_point, "激光笔"}, {m_pen, "记号笔"},   {m_light, "荧光笔"},        {m_word, "文字"},
        {m_line, "直线"},    {m_rect, "矩形"},    {m_undo, "撤消"},           {m_eraser, "擦除一个注释"},
        {m_clean, "清除所有注释"},
    };
    for (const auto& [button, tip] : tips)
        if (button) button->setToolTip(QString::fromUtf8(tip));
}

void QNDocumentToolbar::layoutAllSubviews() {
    // Laid out once, from the sizes as made; a later size change keeps the row.
    const double height = bounds().height();
    // Items are centred vertically and placed one after another. In a bar 36 high the first
    // separator (1 x 28) goes to x 4, y 4, the next button to x 4 + 1 + 4 = 9, and the one after
    // it to 9 + 28 + 4 = 41.
    double x = kSpace;
    for (QWidget* item : m_toolList) {
        auto* view = qobject_cast<QNFrameWidget*>(item);
        if (!view) continue;
        const QSizeF size = view->frame().size();
        view->setFrame(QRectF(x, (height - size.height()) / 2, size.width(), size.height()));
        x += size.width() + kSpace;
    }
}

void QNDocumentToolbar::toolItemButtonPressed(QNBaseButton* button) { pressTool(button, false); }

// Toggles the button and announces the result. The old state is read first, because the branch
// without documents resets it and still needs to know whether there was a selection to announce.
void QNDocumentToolbar::pressTool(QNBaseButton* button, bool fromCode) {
    if (!button) return;
    const bool wasOn = button->state() == 1;
    if (VLDocManager::shareDocumentManager()->documents().isEmpty()) {
        button->setState(0);
        // A tool put down from code is announced all the same, so that the
        // pen options and the drawing view let it go too; the warning is
        // for the person's own press only.
        if (fromCode) {
            if (wasOn) postPress(button);
            return;
        }
        QNMeetingDelegate::sharedInstance()->showMainWindowAlertWarning(
            QStringLiteral("当前数据共享为空，请选择共享白板或共享文档"), 3.0);
        return;
    }
    button->setState(wasOn ? 0 : 1);
    // This runs on deselection as well as selection. Undo and clear skip it, so pressing them
    // leaves the chosen tool on.
    if (isDrawingTool(button->tag())) cleanOtherSelectStateByNew(button);
    postPress(button);
}

// A press toggles, so a tool already on must not be pressed again or it would go off. With no
// document open this shows the same warning as a click.
void QNDocumentToolbar::chooseTool(qint64 tag) {
    QNBaseButton* button = buttonWithTag(tag);
    if (button && button->state() != 1) pressTool(button, false);
}

// The tag is copied as text now, while the button surely exists. The guarded pointers turn null if
// the button or toolbar is destroyed before the call runs, so receivers must expect a null
// itemView or toolbarView. They read the button's state at delivery, not at the press.
void QNDocumentToolbar::postPress(QNBaseButton* button) {
    const QString itemID = QString::number(button->tag());
    QPointer<QNBaseButton> sender(button);
    QPointer<QNDocumentToolbar> self(this);
    QNDispatchThreadHelp::callInMainThread([sender, self, itemID] {
        const QVariantMap info{{QStringLiteral("itemID"), itemID},
                               {QStringLiteral("itemView"), QVariant::fromValue(static_cast<QObject*>(sender.data()))},
                               {QStringLiteral("toolbarView"), QVariant::fromValue(static_cast<QObject*>(self.data()))}};
        QNDispatchThreadHelp* help = QNDispatchThreadHelp::sharedInstance();
        help->postNotificationOnMainThread(QString::fromLatin1(MeetingNotificationName::toolbarItemAnnoTouchUpInside), info,
                                           std::nullopt, false);
        help->postNotificationOnMainThread(QString::fromLatin1(MeetingNotificationName::toolbarItemAnnoTouchUpInside2),
                                           info, std::nullopt, false);
    });
}

// Switches the others off directly, without announcing them; receivers learn of the change from
// the new button's press. A null button switches off everything that is on.
void QNDocumentToolbar::cleanOtherSelectStateByNew(QNBaseButton* button) {
    for (QNBaseButton* other : m_itemList)
        if (other != button && (!button || other->tag() != button->tag()) && other->state() == 1) other->setState(0);
}

// Finds the first switched-on button in row order, undo and clear included, which chosenTool()
// passes over.
QNBaseButton* QNDocumentToolbar::selectItemByToolBarSelectState() const {
    for (QNBaseButton* button : m_itemList)
        if (button->state() == 1) return button;
    return nullptr;
}

QNBaseButton* QNDocumentToolbar::chosenTool() const {
    for (QNBaseButton* button : m_itemList)
        if (button->state() == 1 && isDrawingTool(button->tag())) return button;
    return nullptr;
}

void QNDocumentToolbar::cleanToolBarSelectItemSelectState() {
    // Each pass turns one selected button off through its press.
    for (int guard = 0; guard <= m_itemList.size(); ++guard) {
        QNBaseButton* selected = selectItemByToolBarSelectState();
        if (!selected) return;
        if (selected->target() == this) pressTool(selected, true);
        else if (selected->hasTargetAndAction()) selected->callInvokeAction(nullptr);
        else selected->setState(0);
        // A press routed elsewhere may leave the button on; forcing it off keeps the next pass
        // from finding the same one.
        if (selected->state() == 1) selected->setState(0);
    }
}

QNBaseButton* QNDocumentToolbar::buttonWithTag(qint64 tag) const {
    for (QNBaseButton* button : m_itemList)
        if (button->tag() == tag) return button;
    return nullptr;
}

void QNDocumentToolbar::installNotification() {
    nk::NotificationCenter& center = nk::NotificationCenter::defaultCenter();
    center.addObserver(QString::fromLatin1(CenterNotificationName::setRoleLecturer), this,
                       [this](const nk::Notification& n) { roomDidSetRoleLecturer(n); });
    center.addObserver(QString::fromLatin1(CenterNotificationName::cancelRoleLecturer), this,
                       [this](const nk::Notification& n) { roomDidCancelRoleLecturer(n); });
}

void QNDocumentToolbar::uninstallNotification() { nk::NotificationCenter::defaultCenter().removeObserver(this); }

void QNDocumentToolbar::roomDidSetRoleLecturer(const nk::Notification& n) { clearSelectionWhenPresenterLeft(n); }
void QNDocumentToolbar::roomDidCancelRoleLecturer(const nk::Notification& n) { clearSelectionWhenPresenterLeft(n); }

// Serves both role notifications, so it acts whether the role was passed on or cancelled. With my
// ID 42, an old lecturer of 42 clears the selection and 7 does nothing. An ID of 0 counts as
// having none and never matches.
void QNDocumentToolbar::clearSelectionWhenPresenterLeft(const nk::Notification& n) {
    const QVariantMap info = n.object.value_or(QVariantMap());
    const qint64 old = longLongValue(info.value(QStringLiteral("oldRoleLecturer")));
    const qint64 me = QNMeetingCenter::sharedInstance()->myUserID();
    if (me != 0 && old == me) cleanToolBarSelectItemSelectState();
}
