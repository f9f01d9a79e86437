// The participant row's structure, layout, drawing and images.

#include "meeting/participants/QNContactViewCell.h"

#include "center/QNMeetingCenter.h"
#include "meeting/MeetingNotificationNames.h"
#include "platform/NotificationCenter.h"
#include "records/QNUserSession.h"
#include "ui/MyCommonView.h"
#include "ui/MyFlashLightView.h"
#include "ui/MyStateButton.h"
#include "ui/QNBaseButton.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNBaseView.h"
#include "ui/QNPointerFollow.h"
#include "ui/QNProgressIndicator.h"
#include "ui/QNStateButton.h"
#include "ui/QNView.h"
#include "util/NSContorlUtility.h"
#include "util/QNWindowAdditions.h"

#include <QHash>
#include <QWindow>

namespace {

constexpr double kLeftMargin = 20, kRightMargin = 22, kButtonSpacing = 18, kGap = 10, kButtonSize = 26;
constexpr double kSpinnerSize = 20;

// A negative value asks the screen, 0 forces the plain images and a positive value the Retina
// ones.
int g_retinaForTests = -1;

// Joins stem, step and suffix into ten names in the order of the steps. The array reference lets
// only tables of ten compile, so an index from 0 to 9 always finds a name.
QStringList levelNames(const QString& stem, const QString& suffix, const int (&steps)[10]) {
    QStringList names;
    for (int step : steps) names << stem + QString::number(step) + suffix;
    return names;
}

constexpr int kEveryStep[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
// The Retina microphone images of steps 2, 4 and 6 are those of 3, 5 and 7.
constexpr int kMicphoneRetinaSteps[10] = {0, 1, 3, 3, 5, 5, 7, 7, 8, 9};

// A plain child view's geometry from a y-up frame inside `parent`.
void placeIn(QNFrameWidget* parent, QWidget* child, const QRectF& frame) {
    if (!parent || !child) return;
    child->setGeometry(parent->toQt(frame).toRect());
}

// A 26 by 26 slot at (252, 7) has its middle at (265, 20), so a spinner of 20 goes to (255, 10).
QRectF centredOn(const QRectF& slot, double width, double height) {
    return QRectF(slot.center().x() - width / 2, slot.center().y() - height / 2, width, height);
}

}  // namespace

QNContactViewCell::QNContactViewCell(const QRectF& frame, QWidget* parent) : QNTableCellView(frame, parent) {
    setIsMouseEnabled(true);
    // Comes first because the labels take these fonts and the layout measures text with them.
    initAllVariable();
    installAllSubviews();
    installHoverActionSubviews();
    // The blinking frame draws above everything; pointer events pass through it.
    if (flashlightView()) flashlightView()->raise();
    installNotification();
    // The bar follows the pointer itself, not Qt's enter and leave alone.
    QNPointerFollow::instance().follow(this);
}

QNContactViewCell::~QNContactViewCell() {
    uninstallNotification();
}

void QNContactViewCell::initAllVariable() {
    m_userNameFont = QFont();
    m_userNameFont.setPointSizeF(12);
    m_userRoleFont = QFont();
    m_userRoleFont.setPointSizeF(11);
}

// Looks the session up on each call instead of keeping it. The session holds the adapter that
// deletes this row, so a strong reference from here would keep both alive. The result is null for
// id 0 or when the participant has no session, and callers have to test it.
std::shared_ptr<QNUserSession> QNContactViewCell::session() const {
    return m_userID == 0 ? nullptr : QNMeetingCenter::sharedInstance()->getUserSessionByID(m_userID);
}

void QNContactViewCell::installAllSubviews() {
    if (isInit()) return;
    const QRectF b = bounds();
    m_hoverBackgroundView = new QNBaseView(b, this);
    m_hoverBackgroundView->setXRadius(1);
    m_hoverBackgroundView->setYRadius(1);
    m_hoverBackgroundView->setRectFill(QColor(240, 240, 240, 239));
    m_hoverBackgroundView->setIsDrawFill(true);
    m_hoverBackgroundView->setIsDrawStroke(false);
    m_hoverBackgroundView->setIsMouseEnabled(false);
    m_hoverBackgroundView->setAlphaValue(0.01);

    QNTableCellView::installAllSubviews();

    auto* buttons = new QNView(b, this);
    buttons->setIsMouseEnabled(false);
    m_buttonSupperView = buttons;
    auto* labels = new QNView(QRectF(0, b.y(), 200, b.height()), this);
    labels->setIsMouseEnabled(false);
    m_labelSupperView = labels;

    m_userNameLabel = new QNBaseLabel(QRectF(0, 0, 26, 26), labels);
    m_userNameLabel->setFont(m_userNameFont);
    m_userNameLabel->setTextColor(QColor(51, 51, 51));
    m_userNameLabel->setText(QStringLiteral("UserName"));
    m_userRoleLabel = new QNBaseLabel(QRectF(26, 0, 26, 26), labels);
    m_userRoleLabel->setFont(m_userRoleFont);
    m_userRoleLabel->setTextColor(QColor(102, 102, 102));
    m_userRoleLabel->setText(QStringLiteral("UserRole"));

    // Both states get the same image, so these icons look alike whether on or off, and they take
    // no clicks.
    const auto icon = [&](const QString& name) {
        auto* button = new QNBaseButton(QRectF(0, 0, kButtonSize, kButtonSize), labels);
        button->setIsImageScale(false);
        button->setIsFixImageScaleMax(true);
        button->setImagePosition(QNBaseButton::NSImageOnly);
        resetButtonIcon(button, name, name);
        button->setIsMouseEnabled(false);
        return button;
    };
    m_userInfoIcon = icon(ParticipantsTypeNormalUser());
    m_userTypeIcon = icon(ParticipantsTypeNormalMac());

    m_handUpButton = createWithTag(kTagHandUp, ParticipantsIconNormalHandup(), ParticipantsIconSelectHandup());
    // createWithTag makes the button a child of the cell. It then moves into the container, whose
    // frame equals the cell's bounds, so a position means the same in both.
    m_handUpButton->setParent(buttons);
    m_handUpButton->hide();
    m_cameraButton = createWithTag(kTagCamera, ParticipantsIconNormalVideo(), ParticipantsIconSelectVideo());
    m_cameraButton->setParent(buttons);
    m_micphoneButton = createWithTag(kTagMicphone, ParticipantsIconNormalMicphone(), ParticipantsIconSelectMicphone());
    m_micphoneButton->setParent(this);
    m_telphoneButton = createWithTag(kTagTelphone, ParticipantsIconNormalTelphone(), ParticipantsIconSelectTelphone());
    m_telphoneButton->setParent(buttons);
    for (QNStateButton* button : {m_handUpButton, m_cameraButton, m_micphoneButton, m_telphoneButton})
        button->setIsMouseEnabled(true);
    // A new parent leaves a child hidden until it is shown again.
    for (QNStateButton* button : {m_cameraButton, m_micphoneButton, m_telphoneButton}) button->show();
    m_handUpButton->hide();

    const QRectF spinner(0, 0, kSpinnerSize, kSpinnerSize);
    m_handUpIndicator = indicatorView(spinner, buttons);
    m_cameraIndicator = indicatorView(spinner, buttons);
    m_micphoneIndicator = indicatorView(spinner, buttons);

    // Back to front: veil, blinking frame, status buttons, labels, microphone.
    m_hoverBackgroundView->lower();
    if (flashlightView()) flashlightView()->stackUnder(buttons);
    labels->raise();
    m_micphoneButton->raise();
    // The layout takes one off the height for the content, so a row of height 1 or less would
    // leave no room for it; such a cell waits for a later layout with a real frame.
    if (b.width() > 0 && b.height() > 1) layoutAllSubviews();
}

// The buttons made here share one click handler, which gets the button as its sender; the tag
// marks which one it is.
QNStateButton* QNContactViewCell::createWithTag(qint64 tag, const QString& normalName, const QString& onName) {
    auto* button = new QNStateButton(QRectF(0, 0, kButtonSize, kButtonSize), this);
    button->setTag(tag);
    button->setIsImageScale(false);
    button->setIsFixImageScaleMax(true);
    button->setImagePosition(QNBaseButton::NSImageOnly);
    button->setIsMouseEnabled(true);
    button->setTarget(this, [this](QNBaseButton* sender) { cellStateButtonTouchUpInside(sender); });
    selectWithButton(button, normalName, onName);
    return button;
}

QNBaseButton* QNContactViewCell::resetButtonIcon(QNBaseButton* button, const QString& normalName,
                                                 const QString& onName) {
    if (!button) return nullptr;
    button->setImageNormal(cachedImageData(normalName, QStringLiteral("png")));
    button->setImageStateOn(cachedImageData(onName, QStringLiteral("png")));
    button->update();
    return button;
}

QNBaseButton* QNContactViewCell::selectWithButton(QNBaseButton* button, const QString& normalName,
                                                  const QString& onName) {
    return resetButtonIcon(button, normalName, onName);
}

void QNContactViewCell::enableButton(QNBaseButton* button, bool flag) {
    if (button) button->setIsMouseEnabled(flag);
}

QNProgressIndicator* QNContactViewCell::indicatorView(const QRectF& frame, QWidget* parent) {
    auto* spinner = new QNProgressIndicator(parent);
    spinner->resize(int(frame.width()), int(frame.height()));
    spinner->hide();
    return spinner;
}

// Keeps the view's own size and only moves it: with a content height of 40, a view 26 high gets y
// = 7. A widget that is not a QNFrameWidget is left where it is without notice.
void QNContactViewCell::placeAtMidHeight(QWidget* view, double x, double contentHeight) {
    auto* frameView = qobject_cast<QNFrameWidget*>(view);
    if (!frameView) return;
    const QSizeF size = frameView->frame().size();
    frameView->setFrame(QRectF(x, (contentHeight - size.height()) / 2, size.width(), size.height()));
}

// Works from the right edge to the left: the audio slot fixes the camera, the camera fixes the
// hand, and these fix the room left for the labels. Each step reads frames set by the one before,
// so their order has to stay.
void QNContactViewCell::layoutAllSubviews() {
    const QRectF b = bounds();
    if (b.isEmpty()) return;
    QNTableCellView::layoutAllSubviews();
    const double w = b.width(), hc = b.height() - 1;
    if (flashlightView()) flashlightView()->setFrame(b);
    m_hoverBackgroundView->setFrame(b);
    static_cast<QNView*>(m_buttonSupperView)->setFrame(b);
    auto* buttons = static_cast<QNView*>(m_buttonSupperView);

    // Microphone and telephone share this slot. In a row 300 wide and 41 high it starts at x = 300
    // - 22 - 26 = 252 and y = (40 - 26) / 2 = 7; the camera follows at 252 - 18 - 26 = 208 and the
    // hand at 208 - 18 - 26 = 164.
    const QRectF audio(w - kRightMargin - kButtonSize, (hc - kButtonSize) / 2, kButtonSize, kButtonSize);
    m_micphoneButton->setFrame(audio);
    m_telphoneButton->setFrame(audio);
    placeIn(buttons, m_micphoneIndicator, centredOn(audio, m_micphoneIndicator->width(), m_micphoneIndicator->height()));
    placeAtMidHeight(m_cameraButton, audio.x() - kButtonSpacing - kButtonSize, hc);
    // Reads the camera button's frame, so the button must be placed first; the same holds for the
    // hand below.
    placeIn(buttons, m_cameraIndicator,
            centredOn(m_cameraButton->frame(), m_cameraIndicator->width(), m_cameraIndicator->height()));
    placeAtMidHeight(m_handUpButton, m_cameraButton->frame().x() - kButtonSpacing - kButtonSize, hc);
    placeIn(buttons, m_handUpIndicator,
            centredOn(m_handUpButton->frame(), m_handUpIndicator->width(), m_handUpIndicator->height()));

    auto* labels = static_cast<QNView*>(m_labelSupperView);
    // isHidden reads the widget's own flag; isVisible would be false for both while the row itself
    // is not on screen. A spinner in place of the hand counts as present, so the labels don't jump
    // while it is shown.
    const bool handAbsent = m_handUpButton->isHidden() && m_handUpIndicator->isHidden();
    // With the camera at 208 and no hand the width is 198; with the hand at 164 it is 154. Showing
    // or hiding the hand therefore needs a new layout before the labels gain or give up the space.
    const double labelWidth = (handAbsent ? m_cameraButton->frame().x() : m_handUpButton->frame().x()) - kGap;
    labels->setFrame(QRectF(labels->frame().x(), labels->frame().y(), labelWidth, hc));

    // Both icons get the same place, and the info icon is hidden again on each layout so that it
    // doesn't cover the type icon.
    placeAtMidHeight(m_userInfoIcon, kLeftMargin, hc);
    placeAtMidHeight(m_userTypeIcon, kLeftMargin, hc);
    m_userInfoIcon->hide();

    const double n = NSContorlUtility::sizeForText(m_userNameLabel->text(), m_userNameFont).width();
    const double r = NSContorlUtility::sizeForText(m_userRoleLabel->text(), m_userRoleFont).width();
    const double x0 = m_userTypeIcon->frame().x() + m_userTypeIcon->frame().width() + kGap;
    QRectF nameFrame(x0, 0, n + kGap, hc);
    QRectF roleFrame(x0 + n + kGap, 0, r + kGap, hc);
    // When both don't fit, the role keeps its full width at the right end and the name gives way.
    // With a label width of 198, x0 = 56, a name of 100 and a role of 40, the sum is 56 + 110 + 50
    // = 216; the role moves to 198 - 50 = 148 and the name is cut to 148 - 56 - 10 = 82.
    if (x0 + (n + kGap) + (r + kGap) > labelWidth) {
        roleFrame.moveLeft(labelWidth - (r + kGap));
        nameFrame.setWidth(roleFrame.x() - x0 - kGap);
    }
    m_userNameLabel->setFrame(nameFrame);
    m_userRoleLabel->setFrame(roleFrame);
    layoutHoverActionSubviews();
}

// The icons are child widgets: Qt paints those the dirty area covers after
// the cell. Asking them to paint again from here would paint the cell (which
// lies beneath them) again on the next pass, and so on without end.
void QNContactViewCell::drawRect(QPainter& painter, const QRectF& dirty) { QNTableCellView::drawRect(painter, dirty); }

// Only asks for a repaint, and must stay out of drawRect for the reason given there. The hover
// buttons are included only while their bar runs, and each is tested for null.
void QNContactViewCell::displayAllSubviews() {
    for (QWidget* view : std::initializer_list<QWidget*>{m_userInfoIcon, m_userTypeIcon, m_handUpButton, m_cameraButton,
                                                         m_micphoneButton, m_telphoneButton})
        view->update();
    if (!m_isHoverSupperRunning) return;
    for (QWidget* view : std::initializer_list<QWidget*>{m_hoverCareamButton, m_hoverMicphoneButton,
                                                         m_hoverTelphoneButton, m_hoverMoreInfoButton})
        if (view) view->update();
}

// Each cell registers for itself, so a notice reaches the rows out of view too. All three go under
// m_observer, and one removal in the destructor ends them before the captured pointer becomes
// invalid.
void QNContactViewCell::installNotification() {
    auto& center = nk::NotificationCenter::defaultCenter();
    center.addObserver(QString::fromLatin1(MeetingNotificationName::contactViewScrollViewDidLiveScroll), &m_observer,
                       [this](const nk::Notification& n) { contactViewScrollViewDidLiveScroll(n); });
    center.addObserver(QString::fromLatin1(MeetingNotificationName::contactViewCellMoreMenuItemDidPressed), &m_observer,
                       [this](const nk::Notification& n) { handleMoreMenuItemDidPressed(n); });
    center.addObserver(QString::fromLatin1(MeetingNotificationName::videoItemCloseVideoButtonDidPress), &m_observer,
                       [this](const nk::Notification& n) { videoItemViewCloseVideoButtonDidPress(n); });
}

void QNContactViewCell::uninstallNotification() { nk::NotificationCenter::defaultCenter().removeObserver(&m_observer); }

// ---- images ----

void QNContactViewCell::setRetinaForTests(int retina) { g_retinaForTests = retina; }

// The test value wins. Otherwise the native window is handed over only while the row is visible,
// so images chosen in the constructor are picked with a null window.
bool QNContactViewCell::isRetinaDisplay() const {
    if (g_retinaForTests >= 0) return g_retinaForTests != 0;
    const QWidget* top = window();
    return QNWindowAdditions::isRetinaDisplay(top && top->isWindow() && isVisible() ? top->windowHandle() : nullptr);
}

namespace {
QString pick(bool retina, const char* name) {
    const QString base = QString::fromLatin1(name);
    return retina ? base + QStringLiteral("@2x") : base;
}
}  // namespace

QString QNContactViewCell::ParticipantsTypeNormalUser() const { return QStringLiteral("Participants-icon@2x"); }
QString QNContactViewCell::ParticipantsTypeNormalPC() const { return pick(isRetinaDisplay(), "Participants-type-Pc-ex"); }
QString QNContactViewCell::ParticipantsTypeNormalMac() const { return pick(isRetinaDisplay(), "Participants-type-mac-ex"); }
QString QNContactViewCell::ParticipantsTypeNormalIPad() const { return pick(isRetinaDisplay(), "Participants-type-ipad-ex"); }
QString QNContactViewCell::ParticipantsTypeNormalIPhone() const {
    return pick(isRetinaDisplay(), "Participants-type-iphone-ex");
}
QString QNContactViewCell::ParticipantsTypeNormalAndroid() const {
    return pick(isRetinaDisplay(), "Participants-type-android-ex");
}
QString QNContactViewCell::ParticipantsTypeNormalTelephone() const {
    return pick(isRetinaDisplay(), "Participants-type-phone-ex");
}
QString QNContactViewCell::ParticipantsIconNormalHandup() const {
    return pick(isRetinaDisplay(), "Participants-icon-handup-ex");
}
QString QNContactViewCell::ParticipantsIconSelectHandup() const { return ParticipantsIconNormalHandup(); }
QString QNContactViewCell::ParticipantsIconNormalVideo() const {
    return pick(isRetinaDisplay(), "Participants-icon-video-closed-ex");
}
QString QNContactViewCell::ParticipantsIconSelectVideo() const {
    return pick(isRetinaDisplay(), "Participants-icon-video-open-ex");
}
QString QNContactViewCell::ParticipantsIconNormalMicphone() const {
    return pick(isRetinaDisplay(), "Participants-icon-mic-closed-ex");
}
QString QNContactViewCell::ParticipantsIconNormalTelphone() const {
    return pick(isRetinaDisplay(), "Participants-icon-phone-closed-ex");
}

// Picks the open microphone by the participant's current level: 47 gives step 4, which is image 4
// in the plain table and image 5 in the Retina one. Without a session step 0 is used.
QString QNContactViewCell::ParticipantsIconSelectMicphone() const {
    const bool retina = isRetinaDisplay();
    const QStringList& table = retina ? micphoneWaveValuesTitles2X() : micphoneWaveValuesTitles();
    const auto found = session();
    if (!found) return table.at(0);
    const qint64 step = imageIndexByWaveValue(found->speakerWaveValue());
    return step < table.size() ? table.at(int(step)) : table.at(0);
}

// The telephone audio's level of the row: the level service stores a
// telephone participant's level on the session of the computer participant
// it is paired with, else on its own session, so the row's own session
// carries it in both cases.
QString QNContactViewCell::ParticipantsIconSelectTelphone() const {
    const bool retina = isRetinaDisplay();
    const QStringList& table = retina ? telphoneWaveValuesTitles2X() : telphoneWaveValuesTitles();
    const auto found = session();
    // A paired telephone counts only while its session can still be found; a userPhoneID alone
    // gives step 0.
    const bool telephoneAudio =
        found && (found->isUserTypeTelephone() ||
                  (found->userPhoneID() != 0 &&
                   QNMeetingCenter::sharedInstance()->getUserSessionByID(found->userPhoneID()) != nullptr));
    if (!telephoneAudio) return table.at(0);
    // The index needs no range test, as it runs from 0 to 9 and the table has ten names.
    return table.at(int(imageIndexByWaveValue(found->speakerWaveValue())));
}

// Ten levels make one step: 9 gives 0, 10 gives 1, 47 gives 4, and from 90 on it stays at 9. The
// early return also catches negative levels, which could otherwise become a negative index.
qint64 QNContactViewCell::imageIndexByWaveValue(qint64 level) {
    if (level < 10) return 0;
    return std::min<qint64>(9, level / 10);
}

// Built on the first call and kept for the life of the program, so callers may hold the reference;
// the tables below work the same way.
const QStringList& QNContactViewCell::micphoneWaveValuesTitles() {
    static const QStringList names = levelNames(QStringLiteral("Participants-icon-mic-open-ex-"), QString(), kEveryStep);
    return names;
}

const QStringList& QNContactViewCell::micphoneWaveValuesTitles2X() {
    static const QStringList names =
        levelNames(QStringLiteral("Participants-icon-mic-open-ex-"), QStringLiteral("@2x"), kMicphoneRetinaSteps);
    return names;
}

const QStringList& QNContactViewCell::telphoneWaveValuesTitles() {
    static const QStringList names = levelNames(QStringLiteral("Participants-icon-phone-open-ex-"), QString(), kEveryStep);
    return names;
}

const QStringList& QNContactViewCell::telphoneWaveValuesTitles2X() {
    static const QStringList names =
        levelNames(QStringLiteral("Participants-icon-phone-open-ex-"), QStringLiteral("@2x"), kEveryStep);
    return names;
}

QString QNContactViewCell::cachedName(const QString& name, const QString& fileType) {
    return name + QLatin1Char('.') + fileType;
}

// One cache serves all rows, and nothing removes an entry. A failed load isn't stored, so the next
// request tries again; the caller gets null, as for an empty name. The default type is filled in
// before the key is made, so an empty type and png meet in the same entry.
QNImageDataPtr QNContactViewCell::cachedImageData(const QString& name, const QString& fileType) {
    if (name.isEmpty()) return nullptr;
    const QString type = fileType.isEmpty() ? QStringLiteral("png") : fileType;
    static QHash<QString, QNImageDataPtr> cachedImageInfos;
    const QString key = cachedName(name, type);
    if (const auto it = cachedImageInfos.constFind(key); it != cachedImageInfos.constEnd()) return it.value();
    QNImageDataPtr image = MyCommonView::imageWithName(name, type);
    if (!image || !image->hasImage()) return nullptr;
    cachedImageInfos.insert(key, image);
    return image;
}
