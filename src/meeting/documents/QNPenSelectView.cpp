#include "meeting/documents/QNPenSelectView.h"

#include "center/QNMeetingCenter.h"
#include "meeting/MeetingNotificationNames.h"
#include "meeting/multiview/QNMultiViewStrings.h"
#include "platform/NotificationCenter.h"
#include "ui/MyCommonView.h"
#include "ui/QNBaseButton.h"
#include "ui/QNImageDataFactory.h"
#include "ui/QNImageSource.h"
#include "ui/QNPopUpButton.h"
#include "util/QNDispatchThreadHelp.h"

#include <QPointer>

namespace {

constexpr double kGap = 4.0;

struct ToolKeys {
    qint64 tag;
    const char* lineKey;
    const char* lineDefault;
    const char* colorKey;
};

constexpr ToolKeys kTools[] = {
    {2, "save.doc.annoPen.lineSize", "3", "save.doc.annoPen.lineColor"},
    {3, "save.doc.annoBrush.lineSize", "6", "save.doc.annoBrush.lineColor"},
    {4, "save.doc.annoLine.lineSize", "3", "save.doc.annoLine.lineColor"},
    {5, "save.doc.annoRect.lineSize", "3", "save.doc.annoRect.lineColor"},
    {9, "save.doc.annoText.fontSize", "12", "save.doc.annoText.textColor"},
};

const ToolKeys* toolOf(qint64 tag) {
    for (const ToolKeys& tool : kTools)
        if (tool.tag == tag) return &tool;
    return nullptr;
}

QString readOrDefault(const QString& key, const QString& fallback) {
    if (key.isEmpty()) return QString();
    const QString stored = QNMeetingCenter::userDefaults(key).toString();
    if (!stored.isEmpty()) return stored;
    QNMeetingCenter::resetDefaults(key, fallback);
    return fallback;
}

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
}

QNPenSelectView::~QNPenSelectView() { uninstallNotification(); }

QString QNPenSelectView::lineSizeKeyForTag(qint64 tag) {
    const ToolKeys* tool = toolOf(tag);
    return tool ? QString::fromLatin1(tool->lineKey) : QString();
}

QString QNPenSelectView::colorKeyForTag(qint64 tag) {
    const ToolKeys* tool = toolOf(tag);
    return tool ? QString::fromLatin1(tool->colorKey) : QString();
}

QString QNPenSelectView::defaultLineSizeForTag(qint64 tag) {
    const ToolKeys* tool = toolOf(tag);
    return tool ? QString::fromLatin1(tool->lineDefault) : QString();
}

QString QNPenSelectView::colorValueForTag(qint64 tag) {
    static const char* const values[] = {"0", "255", "65280", "16711935", "16711680", "65535", "32767", "26265"};
    return tag >= 1 && tag <= 8 ? QString::fromLatin1(values[tag - 1]) : QString();
}

QString QNPenSelectView::lineValueForTag(qint64 tag) {
    static const char* const values[] = {"1", "3", "6"};
    return tag >= 101 && tag <= 103 ? QString::fromLatin1(values[tag - 101]) : QString();
}

const QStringList& QNPenSelectView::fontSizes() {
    static const QStringList sizes = {"6", "8", "10", "12", "14", "16", "18", "20", "24", "28", "32", "36"};
    return sizes;
}

void QNPenSelectView::initAllVariable() {
    m_lineValueList.clear();
    for (double width : {1.0, 3.0, 6.0}) m_lineValueList << QString::asprintf("%f", width);
    m_colorValueList.clear();
    for (int i = 1; i <= 8; ++i) m_colorValueList << QNMultiViewStrings::text(QStringLiteral("toolbar.pen.color%1").arg(i));
}

void QNPenSelectView::installAllSubviews() {
    if (isInit()) return;
    QNBaseView::installAllSubviews();
    QNBaseView* separator = toolItemSeparator();
    m_separImgList << separator;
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
    QPointer<QNPenSelectView> self(this);
    QObject::connect(m_textPopUp, &QComboBox::activated, this, [self](int index) {
        if (!self || index < 0 || index >= fontSizes().size()) return;
        QNMeetingCenter::resetDefaults(QStringLiteral("save.doc.annoText.fontSize"), fontSizes().at(index));
        self->postChoice(MeetingNotificationName::penSelectViewMenuItemCommonSelector, nullptr, fontSizes().at(index));
    });
}

void QNPenSelectView::installColorSubviews() {
    for (qint64 tag = 1; tag <= 8; ++tag) m_colorBtnList << colorItemButton(tag);
}

void QNPenSelectView::layoutAllSubviews() {
    const double h = bounds().height();
    double x = kGap;
    const auto place = [&](QWidget* item, const QSizeF& size, bool shown) {
        item->setHidden(!shown);
        if (!shown) return;
        const QRectF frame(x, (h - size.height()) / 2, size.width(), size.height());
        if (auto* view = qobject_cast<QNFrameWidget*>(item)) view->setFrame(frame);
        else if (auto* popup = qobject_cast<QNPopUpButton*>(item)) popup->setFrame(frame);
        x += size.width() + kGap;
    };
    const bool widths = m_showState == 0;
    for (QNBaseButton* button : m_lineBtnList) place(button, button->frame().size(), widths);
    for (QWidget* item : m_textBtnList) {
        QSizeF size(60, 26);
        if (auto* view = qobject_cast<QNFrameWidget*>(item)) size = view->frame().size();
        else if (auto* popup = qobject_cast<QNPopUpButton*>(item)) size = popup->frame().size();
        place(item, size, !widths);
    }
    for (QNBaseView* separator : m_separImgList) place(separator, separator->frame().size(), true);
    for (QNBaseButton* button : m_colorBtnList) place(button, button->frame().size(), true);
}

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
        button->setImageNormal(source->imageDataWithIndex(int(2 * tag - 2)));
        button->setImageStateOn(source->imageDataWithIndex(int(2 * tag - 1)));
    }
    button->setImagePosition(QNBaseButton::NSImageOnly);
    button->setTarget(this, [this](QNBaseButton* b) { colorItemButtonPressed(b); });
    return button;
}

void QNPenSelectView::lineItemButtonPressed(QNBaseButton* button) {
    if (!button) return;
    const QString value = lineValueForTag(button->tag());
    const QString key = lineSizeKeyForTag(m_selectForTag);
    if (!key.isEmpty() && m_selectForTag != 9) QNMeetingCenter::resetDefaults(key, value);
    for (QNBaseButton* b : m_lineBtnList) b->setState(b == button ? 1 : 0);
    postChoice(MeetingNotificationName::penSelectViewLineItemButtonPressed, button, value);
}

void QNPenSelectView::colorItemButtonPressed(QNBaseButton* button) {
    if (!button) return;
    const QString value = colorValueForTag(button->tag());
    const QString key = colorKeyForTag(m_selectForTag);
    if (!key.isEmpty()) QNMeetingCenter::resetDefaults(key, value);
    for (QNBaseButton* b : m_colorBtnList) b->setState(b == button ? 1 : 0);
    postChoice(MeetingNotificationName::penSelectViewColorItemButtonPressed, button, value);
}

void QNPenSelectView::postChoice(const char* name, QNBaseButton* button, const QString& value) {
    const QString text = QString::fromLatin1(name);
    const qint64 tool = m_selectForTag;
    QPointer<QNBaseButton> sender(button);
    QPointer<QNPenSelectView> self(this);
    QNDispatchThreadHelp::callInMainThread([text, tool, sender, self, value] {
        QVariantMap info{{QStringLiteral("itemValue"), value},
                         {QStringLiteral("selectForTag"), QString::number(tool)},
                         {QStringLiteral("penView"), QVariant::fromValue(static_cast<QObject*>(self.data()))}};
        if (sender) {
            info.insert(QStringLiteral("itemID"), QString::number(sender->tag()));
            info.insert(QStringLiteral("itemView"), QVariant::fromValue(static_cast<QObject*>(sender.data())));
        }
        QNDispatchThreadHelp::sharedInstance()->postNotificationOnMainThread(text, info, std::nullopt, false);
    });
}

void QNPenSelectView::popUpButtonWillPopUp(const nk::Notification& notification) {
    const QVariantMap info = notification.object.value_or(QVariantMap());
    if (info.value(QStringLiteral("sender")).value<QObject*>() != m_textPopUp) return;
    testPopupButtonSelector();
}

void QNPenSelectView::testPopupButtonSelector() {
    if (!m_textPopUp) return;
    const QString current = readOrDefault(QStringLiteral("save.doc.annoText.fontSize"), QStringLiteral("12"));
    m_textPopUp->clear();
    m_textPopUp->addItems(fontSizes());
    m_textPopUp->setCurrentIndex(std::max(0, int(fontSizes().indexOf(current))));
}

void QNPenSelectView::updatePenSelectShowStateWithTag(qint64 tag) {
    if (!toolOf(tag)) return;
    const QString width = readOrDefault(lineSizeKeyForTag(tag), defaultLineSizeForTag(tag));
    const QString colour = readOrDefault(colorKeyForTag(tag), QStringLiteral("0"));
    if (tag == 9) {
        testPopupButtonSelector();
    } else {
        for (QNBaseButton* b : m_lineBtnList) b->setState(lineValueForTag(b->tag()) == width ? 1 : 0);
    }
    for (QNBaseButton* b : m_colorBtnList) b->setState(colorValueForTag(b->tag()) == colour ? 1 : 0);
    layoutAllSubviews();
}
