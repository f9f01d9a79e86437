/*
 * Offers the settings of the current annotation tool: line width or font size, and colour. Fixed
 * tables tie button tags to stored strings and tools to their defaults keys. A press works out the
 * key from m_selectForTag, stores the choice and then posts a notification, so listeners can
 * already read the new value. In the other direction, updatePenSelectShowStateWithTag reads the
 * stored values and switches on the matching buttons. m_showState decides which group
 * layoutAllSubviews places before the colours.
 */
#include "meeting/documents/QNPenSelectView.h"

#include "center/QNMeetingCenter.h"
#include "meeting/MeetingNotificationNames.h"
#include "meeting/shared/QNMultiViewStrings.h"
#include "meeting/shared/QNPostLater.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "ui/MyCommonView.h"
#include "ui/QNBaseButton.h"
#include "ui/QNImageDataFactory.h"
#include "ui/QNImageSource.h"
#include "ui/QNMenu.h"
#include "ui/QNMenuItem.h"
#include "ui/QNPopUpButton.h"
#include "docview/DocViewDefaultsKeys.h"

namespace {

constexpr double kStart = 4.0;
constexpr double kGap = 2.0;

// Ties a tool's tag to its defaults keys. A null lineKey and lineDefault mean the tool has no line
// width; the lookups turn them into empty strings.
struct ToolKeys {
    qint64 tag;
    const char* lineKey;
    const char* lineDefault;
    const char* colorKey;
};

// Tool 9 has a colour but no line width; its font size is stored under a separate key. Tags not
// listed here have no settings at all.
constexpr ToolKeys kTools[] = {
    {2, nk::docview::kAnnoPenLineSize, "3", nk::docview::kAnnoPenLineColor},
    {3, nk::docview::kAnnoBrushLineSize, "6", nk::docview::kAnnoBrushLineColor},
    {4, nk::docview::kAnnoLineLineSize, "3", nk::docview::kAnnoLineLineColor},
    {5, nk::docview::kAnnoRectLineSize, "3", nk::docview::kAnnoRectLineColor},
    {9, nullptr, nullptr, nk::docview::kAnnoTextColor},
};

const ToolKeys* toolOf(qint64 tag) {
    for (const ToolKeys& tool : kTools)
        if (tool.tag == tag) return &tool;
    return nullptr;
}

// The order is fixed by the button tags: entry 0 belongs to tag 101, entry 2 to tag 103.
// Reordering would change what a press stores.
const char* const kLineValues[] = {"1", "3", "6"};
// Colours are stored as decimal text, entry 0 for tag 1 up to entry 7 for tag 8. The same tag also
// picks the button's pictures, so table and image order must stay in step.
const char* const kColorValues[] = {"0", "255", "65280", "16711935", "16711680", "65535", "32767", "26265"};

// QNFrameWidget and QNPopUpButton each have a frame() of their own, so both casts are tried before
// falling back to Qt's size. A null item has an empty size.
QSizeF sizeOf(QWidget* item) {
    if (auto* view = qobject_cast<QNFrameWidget*>(item)) return view->frame().size();
    if (auto* popup = qobject_cast<QNPopUpButton*>(item)) return popup->frame().size();
    return item ? QSizeF(item->size()) : QSizeF();
}

// Widgets of any other type are not moved.
void placeAt(QWidget* item, const QRectF& frame) {
    if (auto* view = qobject_cast<QNFrameWidget*>(item)) view->setFrame(frame);
    else if (auto* popup = qobject_cast<QNPopUpButton*>(item)) popup->setFrame(frame);
}

QVariant object(QObject* o) { return QVariant::fromValue(o); }

}  // namespace

QNPenSelectView::QNPenSelectView(const QRectF& frame, QWidget* parent) : QNBaseView(frame, parent) {
    setXRadius(2);
    setYRadius(2);
    initAllVariable();
    installAllSubviews();
    installNotification();
    setIsDrawFill(true);
    setRectFill(QColor(246, 246, 246));
    setIsDrawStroke(true);
    setRectStroke(QColor(208, 208, 208));
    // The drawing view beneath shows its tool's cursor; here it is the arrow.
    setCursor(Qt::ArrowCursor);
}

QNPenSelectView::~QNPenSelectView() {
    // The pop-up observer captures this view, so it is removed before the rest is torn down.
    uninstallNotification();
    m_lineBtnList.clear();
    m_textBtnList.clear();
    m_colorBtnList.clear();
    m_separImgList.clear();
}

// ---- lookups ----

QString QNPenSelectView::lineSelectByItemTag(qint64 tag) {
    // Tag 102 gives entry 1, "3"; a tag outside 101 to 103 gives "1".
    return QString::fromLatin1(tag >= 101 && tag <= 103 ? kLineValues[tag - 101] : "1");
}

// The inverse of lineSelectByItemTag: "6" gives 103. An empty or unknown value gives 101, so there
// is always a button to switch on.
qint64 QNPenSelectView::lineSelectItemByValue(const QString& value) {
    for (int i = 0; i < 3; ++i)
        if (value == QLatin1String(kLineValues[i])) return 101 + i;
    return 101;
}

// Tag 4 reads entry 3, "16711935"; the range test keeps other tags out of the table and gives them
// "0".
QString QNPenSelectView::colorSelectByItemTag(qint64 tag) {
    return QString::fromLatin1(tag >= 1 && tag <= 8 ? kColorValues[tag - 1] : "0");
}

// The inverse lookup: "65535" is entry 5 and gives tag 6. Unknown or empty text falls back to tag
// 1.
qint64 QNPenSelectView::colorSelectItemByValue(const QString& value) {
    for (int i = 0; i < 8; ++i)
        if (value == QLatin1String(kColorValues[i])) return 1 + i;
    return 1;
}

QString QNPenSelectView::lineUserDefaultKeyByAnnoTag(qint64 toolTag) {
    const ToolKeys* tool = toolOf(toolTag);
    // An empty key tells lineItemButtonPressed that the tool has no width to store.
    return tool && tool->lineKey ? QString::fromLatin1(tool->lineKey) : QString();
}

QString QNPenSelectView::colorUserDefaultKeyByAnnoTag(qint64 toolTag) {
    const ToolKeys* tool = toolOf(toolTag);
    return tool ? QString::fromLatin1(tool->colorKey) : QString();
}

QString QNPenSelectView::lineDefaultValueByAnnoTag(qint64 toolTag) {
    const ToolKeys* tool = toolOf(toolTag);
    return tool && tool->lineDefault ? QString::fromLatin1(tool->lineDefault) : QString();
}

const QStringList& QNPenSelectView::fontSizes() {
    static const QStringList sizes = {"6", "8", "10", "12", "14", "16", "18", "20", "24", "28", "32", "36"};
    return sizes;
}

// Reading has a side effect: when nothing is stored yet, "12" is written as well as returned, so
// other readers of the key find the same size.
QString QNPenSelectView::saveAnnoTextFontSize() {
    nk::UserDefaults& defaults = nk::UserDefaults::standard();
    const QString stored = defaults.stringForKey(saveAnnoTextFontSizeKey());
    if (!stored.isEmpty()) return stored;
    defaults.setString(saveAnnoTextFontSizeKey(), QStringLiteral("12"));
    return QStringLiteral("12");
}

QNMenu* QNPenSelectView::fontSizeMenu() const { return qobject_cast<QNMenu*>(m_fontSizeMenu.data()); }

QNBaseButton* QNPenSelectView::lineItemWithItemID(qint64 tag) const {
    for (QNBaseButton* button : m_lineBtnList)
        if (button->tag() == tag) return button;
    return nullptr;
}

QNBaseButton* QNPenSelectView::colorItemWithItemID(qint64 tag) const {
    for (QNBaseButton* button : m_colorBtnList)
        if (button->tag() == tag) return button;
    return nullptr;
}

// ---- building ----

void QNPenSelectView::initAllVariable() {
    m_lineValueList.clear();
    // The %f format gives "1.000000", "3.000000" and "6.000000", not the short strings kept in the
    // defaults, so the two cannot be compared as text.
    for (double width : {1.0, 3.0, 6.0}) m_lineValueList << QString::asprintf("%f", width);
    m_textValueList.clear();
    m_colorValueList.clear();
    for (int i = 1; i <= 8; ++i) m_colorValueList << QNMultiViewStrings::text(QStringLiteral("toolbar.pen.color%1").arg(i));
}

void QNPenSelectView::installAllSubviews() {
    // The builders below append to their lists, so a second pass would add a second set of
    // buttons.
    if (isInit()) return;
    QNBaseView::installAllSubviews();
    m_separImgList << toolItemSeparator();
    installLineSubviews();
    installTextSubviews();
    installColorSubviews();
    layoutAllSubviews();
}

void QNPenSelectView::installLineSubviews() {
    for (qint64 tag = 101; tag <= 103; ++tag) m_lineBtnList << lineItemButton(tag);
}

void QNPenSelectView::installTextSubviews() {
    m_textPopUp = MyCommonView::popupButtonWithRect(QRectF(0, 0, 60, 26));
    m_textPopUp->setParent(this);
    m_textBtnList << m_textPopUp;
    testPopupButtonSelector();
}

void QNPenSelectView::installColorSubviews() {
    for (qint64 tag = 1; tag <= 8; ++tag) m_colorBtnList << colorItemButton(tag);
}

void QNPenSelectView::layoutAllSubviews() {
    QNBaseView::layoutAllSubviews();
    // Both groups are hidden first, and only the one the show state picks is shown again. A state
    // other than 0, 1 or 2 leaves just the separator and colours.
    for (QNBaseButton* button : m_lineBtnList) button->hide();
    for (QWidget* item : m_textBtnList) item->hide();
    const double h = bounds().height();
    double x = kStart;
    // Places an item at x, centred in the height, and moves x past it. With three 20-wide line
    // buttons x runs 4, 26, 48, so the separator stands at 70 and the first colour at 73.
    const auto place = [&](QWidget* item) {
        const QSizeF size = sizeOf(item);
        placeAt(item, QRectF(x, (h - size.height()) / 2, size.width(), size.height()));
        x += size.width() + kGap;
    };
    QList<QWidget*> first;
    if (m_showState == 0)
        for (QNBaseButton* button : m_lineBtnList) first << button;
    else if (m_showState == 1 || m_showState == 2)
        first = m_textBtnList;
    // State 1 adds 2 on either side of a text item. A pop-up 60 wide then starts at 6 and the
    // separator lands at 70, as after the line buttons; in state 2 it starts at 4 and the
    // separator stands at 66.
    const bool spaced = m_showState == 1;
    for (QWidget* item : first) {
        if (spaced) x += 2;
        item->show();
        place(item);
        if (spaced) x += 2;
    }
    for (QNBaseView* separator : m_separImgList) place(separator);
    for (QNBaseButton* button : m_colorBtnList) place(button);
}

// No particular button is asked for here, so popUpButtonWillPopUp has to pick out this view's own
// pop-up by its sender.
void QNPenSelectView::installNotification() {
    nk::NotificationCenter::defaultCenter().addObserver(
        QString::fromLatin1(QNPopUpButton::kWillPopUpNotification), this,
        [this](const nk::Notification& n) { popUpButtonWillPopUp(n); });
}

void QNPenSelectView::uninstallNotification() { nk::NotificationCenter::defaultCenter().removeObserver(this); }

QNBaseView* QNPenSelectView::toolItemSeparator() {
    auto* view = new QNBaseView(QRectF(0, 0, 1, 24), this);
    view->setIsMouseEnabled(false);
    view->setIsImageScale(true);
    view->setIsFixImageScaleMax(true);
    view->setImageNormal(MyCommonView::imageWithName(QStringLiteral("i.doc.toolbar.sep"), QStringLiteral("png")));
    return view;
}

QNBaseButton* QNPenSelectView::lineItemButton(qint64 tag) {
    auto* button = new QNBaseButton(QRectF(0, 0, 20, 24), this);
    button->setTag(tag);
    const QNImageSourcePtr source =
        QNImageDataFactory::sharedInstance()->imageSourceWithName(QStringLiteral("btnNoteBrushSize"), QStringLiteral("png"));
    // Each width has two neighbouring cells, normal then on: tag 102 gives n = 2 and so cells 2
    // and 3.
    const int n = int(tag - 100);
    if (source) {
        button->setImageNormal(source->imageDataWithIndex(2 * n - 2));
        button->setImageStateOn(source->imageDataWithIndex(2 * n - 1));
    }
    button->setImagePosition(QNBaseButton::NSImageOnly);
    button->setTarget(this, [this](QNBaseButton* b) { lineItemButtonPressed(b); });
    return button;
}

QNBaseButton* QNPenSelectView::colorItemButton(qint64 tag) {
    auto* button = new QNBaseButton(QRectF(0, 0, 20, 24), this);
    button->setTag(tag);
    const QNImageSourcePtr source =
        QNImageDataFactory::sharedInstance()->imageSourceWithName(QStringLiteral("btnNoteColor"), QStringLiteral("png"));
    if (source) {
        // The same pairing without the offset of 100: tag 1 uses cells 0 and 1, tag 8 uses cells
        // 14 and 15.
        button->setImageNormal(source->imageDataWithIndex(int(2 * tag - 2)));
        button->setImageStateOn(source->imageDataWithIndex(int(2 * tag - 1)));
    }
    button->setImagePosition(QNBaseButton::NSImageOnly);
    button->setTarget(this, [this](QNBaseButton* b) { colorItemButtonPressed(b); });
    return button;
}

// ---- choices ----

void QNPenSelectView::cleanOtherLineSelectStateByNew(QNBaseButton* button) {
    // Leaves the given button as it is and switches off the others that are on. A null button
    // clears the whole group.
    for (QNBaseButton* other : m_lineBtnList)
        if (other != button && (!button || other->tag() != button->tag()) && other->state() == 1) other->setState(0);
}

void QNPenSelectView::cleanOtherColorSelectStateByNew(QNBaseButton* button) {
    for (QNBaseButton* other : m_colorBtnList)
        if (other != button && (!button || other->tag() != button->tag()) && other->state() == 1) other->setState(0);
}

// The button must not be null, since its tag and state are read at once; both press handlers test
// it first. Numbers travel as text, and selectForTag tells the receiver which tool the choice was
// made for.
void QNPenSelectView::announce(const char* name, QNBaseButton* button) {
    nk::meeting::postLater(name, {{QStringLiteral("itemView"), object(this)},
                                  {QStringLiteral("itemSender"), object(button)},
                                  {QStringLiteral("itemTag"), QString::number(button->tag())},
                                  {QStringLiteral("itemState"), QString::number(button->state())},
                                  {QStringLiteral("selectForTag"), QString::number(m_selectForTag)}});
}

void QNPenSelectView::lineItemButtonPressed(QNBaseButton* button) {
    if (!button) return;
    // The state is set rather than toggled, so pressing the selected width again keeps it
    // selected.
    button->setState(1);
    cleanOtherLineSelectStateByNew(button);
    const QString key = lineUserDefaultKeyByAnnoTag(m_selectForTag);
    // A tool without a width key, such as 9, stores and announces nothing, although the button has
    // changed by now.
    if (key.isEmpty()) return;
    QNMeetingCenter::resetDefaults(key, lineSelectByItemTag(button->tag()));
    announce(MeetingNotificationName::penSelectViewLineItemButtonPressed, button);
}

void QNPenSelectView::colorItemButtonPressed(QNBaseButton* button) {
    if (!button) return;
    button->setState(1);
    cleanOtherColorSelectStateByNew(button);
    const QString key = colorUserDefaultKeyByAnnoTag(m_selectForTag);
    if (key.isEmpty()) return;
    // Stored before the announcement, so a receiver that reads the defaults finds the new colour.
    QNMeetingCenter::resetDefaults(key, colorSelectByItemTag(button->tag()));
    announce(MeetingNotificationName::penSelectViewColorItemButtonPressed, button);
}

void QNPenSelectView::testPopupButtonSelector() {
    if (!m_textPopUp) return;
    m_textPopUp->setFace(saveAnnoTextFontSize());
}

void QNPenSelectView::popUpButtonWillPopUp(const nk::Notification& notification) {
    const QVariantMap info = notification.object.value_or(QVariantMap());
    // Compares object pointers, so other pop-up buttons sending the same notification do not cause
    // a menu to be built.
    if (!m_textPopUp || info.value(QStringLiteral("sender")).value<QObject*>() != m_textPopUp) return;
    // The menu is built afresh at each opening, which makes the check mark follow the size stored
    // at that moment.
    m_textPopUp->setPullDownMenu(menuFontSizeWithUserRole(0));
}

QNMenu* QNPenSelectView::menuFontSizeWithUserRole(qint64) {
    // deleteLater waits for the event loop, so an old menu still delivering a signal is not
    // destroyed in the middle of it.
    if (m_fontSizeMenu) m_fontSizeMenu->deleteLater();
    auto* menu = new QNMenu(this);
    menu->setMinimumWidth(m_textPopUp ? qRound(m_textPopUp->frame().width()) : 60);
    const QString saved = saveAnnoTextFontSize();
    for (const QString& size : fontSizes()) {
        auto* item = new QNMenuItem(size, QString(), menu);
        item->setTag(size.toLongLong());
        item->setCheckable(true);
        item->setChecked(size == saved);
        // The guarded pointer turns null if the item is destroyed, and the slot then does nothing.
        // With this view as context, the connection also ends when the view does.
        QPointer<QNMenuItem> weak(item);
        QObject::connect(item, &QAction::triggered, this, [this, weak] { if (weak) menuItemCommonSelector(weak); });
        menu->addAction(item);
    }
    m_fontSizeMenu = menu;
    return menu;
}

void QNPenSelectView::menuItemCommonSelector(QNMenuItem* item) {
    if (!item) return;
    // The tag holds the size as a number; 0 means it had none, and the item's text is used
    // instead.
    const QString size = item->tag() != 0 ? QString::number(item->tag()) : item->text();
    // On when the size chosen was the saved one already.
    const QString state = size == saveAnnoTextFontSize() ? QStringLiteral("1") : QStringLiteral("0");
    // Must follow the comparison above. With the new size saved first, the state would come out as
    // "1" for every choice.
    nk::UserDefaults::standard().setString(saveAnnoTextFontSizeKey(), size);
    if (m_textPopUp) m_textPopUp->setFace(size);
    nk::meeting::postLater(MeetingNotificationName::penSelectViewMenuItemCommonSelector,
                           {{QStringLiteral("itemView"), object(this)},
                            {QStringLiteral("itemSender"), object(item)},
                            {QStringLiteral("itemTag"), QString::number(item->tag())},
                            {QStringLiteral("itemState"), state},
                            {QStringLiteral("selectForTag"), QString::number(m_selectForTag)},
                            {QStringLiteral("selectTextFontSize"), size}});
}

// Brings the buttons into line with the stored values for a tool. m_selectForTag stays untouched,
// and that field, not this argument, decides which key a later press writes.
void QNPenSelectView::updatePenSelectShowStateWithTag(qint64 tag) {
    if (tag == 2 || tag == 3 || tag == 4 || tag == 5) {
        const QString key = lineUserDefaultKeyByAnnoTag(tag);
        QNMeetingCenter::checkDefaults(key, lineDefaultValueByAnnoTag(tag));
        // The stored text leads to a tag and the tag to a button: for tool 3 a stored "6" gives
        // 103, the third width.
        QNBaseButton* width = lineItemWithItemID(lineSelectItemByValue(QNMeetingCenter::userDefaults(key).toString()));
        cleanOtherLineSelectStateByNew(width);
        if (width) width->setState(1);
    } else if (tag == 9) {
        // The text tool has no width button to switch; it goes on to the colour part shared with
        // the line tools.
        QNMeetingCenter::checkDefaults(saveAnnoTextFontSizeKey(), QStringLiteral("12"));
    } else {
        // Other tags have no colour key, so they leave before an empty key is used below.
        return;
    }
    const QString key = colorUserDefaultKeyByAnnoTag(tag);
    QNMeetingCenter::checkDefaults(key, QStringLiteral("0"));
    QNBaseButton* colour = colorItemWithItemID(colorSelectItemByValue(QNMeetingCenter::userDefaults(key).toString()));
    cleanOtherColorSelectStateByNew(colour);
    if (colour) colour->setState(1);
}

void QNPenSelectView::leaveEvent(QEvent* event) {
    QNBaseView::leaveEvent(event);
    // A leave event alone is not enough: nothing is posted while the view is hidden or the mouse
    // still tests as inside it.
    if (!window() || !isVisible() || hitMouseInView()) return;
    nk::meeting::postLater(MeetingNotificationName::penSelectViewDidMouseExited, {{QStringLiteral("itemView"), object(this)}});
}
