#include "meeting/window/QNMeetingWindowView.h"

#include "meeting/multiview/QNMeetingMultiMediaView.h"
#include "meeting/participants/QNMeetingContactView.h"
#include "meeting/window/QNMeetingInfoView.h"
#include "platform/Log.h"
#include "ui/QNBaseButton.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNBaseView.h"
#include "ui/QNBottomBar.h"
#include "ui/QNCommonView.h"
#include "ui/QNImageDataFactory.h"
#include "ui/QNMeetingMutableButton.h"
#include "ui/QNTabItemView.h"
#include "ui/QNTabView.h"
#include "util/NSContorlUtility.h"

#include <QContextMenuEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStackedWidget>
#include <QStyleOptionTab>

#include <algorithm>
#include <functional>

namespace {

// A container whose children it lays out itself, flipped or not.
class LayoutView : public QNView {
public:
    LayoutView(bool flipped, QWidget* parent) : QNView(QRectF(), parent), m_flipped(flipped) {}
    bool isFlipped() const override { return m_flipped; }
    std::function<void(const QRectF& bounds)> layout;
    void layoutAllSubviews() override {
        QNView::layoutAllSubviews();
        if (layout) layout(bounds());
    }

private:
    bool m_flipped;
};

// A tab page whose one content view follows its size, inset on every side.
class TabPage : public QNTabItemView {
public:
    using QNTabItemView::QNTabItemView;
    QPointer<QNFrameWidget> content;
    double inset = 0;
    void setContent(QNFrameWidget* view, double by) {
        content = view;
        inset = by;
        view->setParent(this);
        view->show();
        layoutAllSubviews();
    }
    void layoutAllSubviews() override {
        QNTabItemView::layoutAllSubviews();
        if (content) content->setFrame(bounds().adjusted(inset, inset, -inset, -inset));
    }
};

QNImageDataPtr cellOf(const char* sheet, int index) {
    const QNImageSourcePtr source =
        QNImageDataFactory::sharedInstance()->imageSourceWithName(QString::fromLatin1(sheet), QStringLiteral("png"));
    return source ? source->imageDataWithIndex(index) : nullptr;
}

QNBaseButton* stateButton(const char* sheet, int cell, const QString& title, QWidget* parent) {
    auto* button = new QNBaseButton(QRectF(0, 0, 26, 26), parent);
    // The picture first: the regions follow it when the title and the
    // position are set.
    button->setImageNormal(cellOf(sheet, cell));
    button->setTitle(title);
    button->setImagePosition(QNBaseButton::NSImageOnly);
    return button;
}

QNBaseLabel* rateLabel(QWidget* parent) {
    auto* label = new QNBaseLabel(QRectF(0, 0, 72, 22), parent);
    label->setNumberOfLines(1);
    label->setTextAlignment(0);
    label->setFont(NSContorlUtility::systemFont(12));
    label->setTextColor(QColor::fromRgbF(0.2f, 0.2f, 0.2f, 1.0f));
    label->setText(QStringLiteral("0.00Kbps"));
    return label;
}

void setUpTabView(QNTabView* view) {
    view->tabBar()->hide();
    view->setDocumentMode(true);
    view->setElideMode(Qt::ElideRight);
    view->setAutoFillBackground(true);
}

}  // namespace

// ---- the tab strip ----

QNMeetingTabBar::QNMeetingTabBar(QWidget* parent) : QTabBar(parent) {
    setObjectName(QStringLiteral("leftTabBar"));
    setTabsClosable(false);
    setMovable(false);
    setExpanding(false);
    setDrawBase(false);
    setDocumentMode(true);
    setElideMode(Qt::ElideRight);
    setUsesScrollButtons(false);
    setFixedHeight(kHeight);
}

void QNMeetingTabBar::setPartnerView(QNTabView* view) {
    if (m_partner) disconnect(this, nullptr, m_partner, nullptr);
    m_partner = view;
    if (!view) return;
    connect(this, &QTabBar::currentChanged, view, [view](int index) {
        if (index >= 0 && index < view->count()) view->setCurrentIndex(index);
    });
}

QString QNMeetingTabBar::identifierAt(int index) const { return tabData(index).toString(); }

QSize QNMeetingTabBar::tabSizeHint(int index) const {
    const QSize hint = QTabBar::tabSizeHint(index);
    return QSize(std::min(hint.width(), kMaxTabWidth), kHeight);
}

QSize QNMeetingTabBar::minimumTabSizeHint(int index) const {
    const QSize hint = QTabBar::minimumTabSizeHint(index);
    return QSize(std::min(hint.width(), kMaxTabWidth), kHeight);
}

void QNMeetingTabBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor border = QColor::fromRgbF(0.666f, 0.666f, 0.666f, 1.0f);
    for (int i = 0; i < count(); ++i) {
        const QRectF tab = QRectF(tabRect(i)).adjusted(0.5, 0.5, -0.5, 0.5);
        if (i == currentIndex()) {
            // The card: rounded upper corners, open at the bottom, where it
            // joins the page it overlaps by one point.
            QPainterPath card;
            const double r = 4;
            card.moveTo(tab.left(), tab.bottom());
            card.lineTo(tab.left(), tab.top() + r);
            card.quadTo(tab.left(), tab.top(), tab.left() + r, tab.top());
            card.lineTo(tab.right() - r, tab.top());
            card.quadTo(tab.right(), tab.top(), tab.right(), tab.top() + r);
            card.lineTo(tab.right(), tab.bottom());
            painter.fillPath(card, Qt::white);
            painter.setPen(QPen(border, 1));
            painter.drawPath(card);
        }
        painter.setPen(i == currentIndex() ? QColor(51, 51, 51) : QColor(102, 102, 102));
        painter.setFont(font());
        const QString text = fontMetrics().elidedText(tabText(i), Qt::ElideRight, int(tab.width()) - 16);
        painter.drawText(tab, Qt::AlignCenter, text);
    }
}

void QNMeetingTabBar::contextMenuEvent(QContextMenuEvent* event) { event->accept(); }

// ---- the window view ----

QNMeetingWindowView::QNMeetingWindowView(const QRectF& frame, QWidget* parent) : QNView(frame, parent) {
    initVariable();
    installAllSubviews();
}

QNMeetingWindowView::~QNMeetingWindowView() = default;

void QNMeetingWindowView::installAllSubviews() {
    if (isInit()) return;
    QNView::installAllSubviews();
    installLeftLogoAllSubviews();
    installRightBottomAllSubviews();
    installRightToolsAllSubviews();
    installLeftTabViewAllSubviews();
    installRightTabViewAllSubviews();
    m_leftTabBar->setCurrentIndex(m_leftTabBar->count() - 1);
    m_logoBar->raise();
    layoutAllSubviews();
}

void QNMeetingWindowView::installLeftLogoAllSubviews() {
    m_logoBar = new QNBaseView(QRectF(10, 10, 134, 12), this);
    m_logoBar->setIsDrawFill(false);
    m_logoBar->setIsDrawStroke(false);
    // "mainLogo" is no sheet of the image factory's table: the bar stays blank.
    m_logoBar->setImageNormal(cellOf("mainLogo", 0));
}

void QNMeetingWindowView::installRightBottomAllSubviews() {
    m_bottomBar = new QNBottomBar(QRectF(), kBottomBarThickness, this);
    m_selectNetButton = stateButton("iconSetToolbar", 11, QStringLiteral("netSelect"), m_bottomBar);
    m_bytesRecvLabel = rateLabel(m_bottomBar);
    m_bytesRecvState = stateButton("iconNetState", 1, QStringLiteral("bytesRecv"), m_bottomBar);
    m_bytesSendLabel = rateLabel(m_bottomBar);
    m_bytesSendState = stateButton("iconNetState", 0, QStringLiteral("bytesSend"), m_bottomBar);
}

void QNMeetingWindowView::installRightToolsAllSubviews() {
    auto* pane = new LayoutView(true, this);
    m_rightContainer = pane;
    auto* bar = new LayoutView(true, m_rightContainer);
    m_rightToolsBar = bar;
    const auto tool = [this, bar](const char* sheet, const QString& title) {
        QNBaseButton* button = QNCommonView::rightToolsButton(QString::fromLatin1(sheet), QStringLiteral("png"));
        button->setTitle(title);
        button->setParent(bar);
        button->setTarget(this, [this](QNBaseButton* sender) { rightToolsItemButtonPress(sender); });
        button->show();
        return button;
    };
    // Right to left, flush.
    m_moreButton = tool("iconHomeNavMore", QStringLiteral("更多"));
    m_recordButton = tool("iconHomeNavRecode", QStringLiteral("录制"));
    m_chatButton = tool("iconHomeNavChat", QStringLiteral("聊天"));
    m_contactButton = tool("iconHomeNavPerson", QStringLiteral("参会人"));
    bar->layout = [this](const QRectF& b) {
        double right = b.width();
        for (QNBaseButton* button : {m_moreButton, m_recordButton, m_chatButton, m_contactButton}) {
            const QSizeF size = button->frame().size();
            right -= size.width();
            button->setFrame(QRectF(right, b.height() - size.height(), size.width(), size.height()));
        }
    };
}

void QNMeetingWindowView::installLeftTabViewAllSubviews() {
    auto* pane = new LayoutView(true, this);
    m_leftContainer = pane;
    m_leftTabView = new QNTabView(QRectF(), m_leftContainer);
    setUpTabView(m_leftTabView);
    m_leftTabBar = new QNMeetingTabBar(m_leftContainer);
    m_leftTabBar->setPartnerView(m_leftTabView);

    m_tabStartView = addNewTabItem(QStringLiteral("1"), QStringLiteral("起始页"));
    auto* start = new LayoutView(true, nullptr);
    m_leftTabStartView = start;
    static_cast<TabPage*>(m_tabStartView)->setContent(start, 1);
    m_meetingInfoView = new QNMeetingInfoView(QRectF(), start);
    const auto block = [start](const char* sheet, qint64 topTag, qint64 bottomTag, const QString& title) {
        QNMeetingMutableButton* button =
            QNCommonView::leftHomeMutable(QString::fromLatin1(sheet), QStringLiteral("png"), topTag, bottomTag);
        button->topButton()->setTitle(title);
        button->setParent(start);
        button->show();
        return button;
    };
    m_selectAudio = block("iconHomeBtnMIC", 16, 17, QStringLiteral("计算机音频"));
    m_selectASStream = block("iconHomeBtnShare", 32, 33, QStringLiteral("共享桌面"));
    m_selectInvite = block("iconHomeBtnAdd", 48, 49, QStringLiteral("邀 请"));
    QNBaseButton* copy = m_selectInvite->bottomButton();
    copy->setTitle(QStringLiteral("复制会议地址"));
    copy->setFontColor(QColor(120, 120, 120));
    copy->setImagePosition(QNBaseButton::NSNoImage);
    copy->setImageNormal(nullptr);
    copy->setImageEnter(nullptr);
    copy->setImagePress(nullptr);
    copy->setImageDisable(nullptr);
    copy->setImageStateOn(nullptr);
    start->layout = [this](const QRectF&) { layoutStartPageAllSubviews(); };

    m_tabDocumentView = addNewTabItem(QStringLiteral("2"), QStringLiteral("文档"));
    auto* documents = new LayoutView(false, nullptr);
    m_leftTabDocumentView = documents;
    static_cast<TabPage*>(m_tabDocumentView)->setContent(documents, 0);
    m_multiMediaView = new QNMeetingMultiMediaView(QRectF(), documents, QNMultiViewRole::Spare);
    documents->layout = [this](const QRectF& b) {
        m_multiMediaView->setFrame(QRectF(0.5, 1, b.width() - 1, b.height() - 1));
    };
}

void QNMeetingWindowView::installRightTabViewAllSubviews() {
    m_rightTabView = new QNTabView(QRectF(), m_rightContainer);
    setUpTabView(m_rightTabView);
    m_rightTabView->isDrawLineTop = true;
    m_tabContactView = addNewTabItem(QStringLiteral("10"), QStringLiteral("参会人"), m_rightTabView);
    m_contactView = new QNMeetingContactView(QRectF(), nullptr);
    static_cast<TabPage*>(m_tabContactView)->setContent(m_contactView, 0);
    m_tabChatView = addNewTabItem(QStringLiteral("20"), QStringLiteral("聊天"), m_rightTabView);
    m_rightTabView->setCurrentWidget(m_tabContactView);
}

QNTabItemView* QNMeetingWindowView::addNewTabItem(const QString& identifier, const QString& label,
                                                  QNTabView* tabView) {
    QNTabView* view = tabView ? tabView : m_leftTabView;
    if (!view) return nullptr;
    auto* page = new TabPage();
    page->setObjectName(identifier);
    const int index = view->addTab(page, label);
    if (view == m_leftTabView && m_leftTabBar) {
        const QSignalBlocker quiet(m_leftTabBar);
        const int tab = m_leftTabBar->addTab(label);
        m_leftTabBar->setTabData(tab, identifier);
    }
    if (view == m_leftTabView && m_leftTabBar) m_leftTabBar->setCurrentIndex(index);
    view->setCurrentIndex(index);
    return page;
}

void QNMeetingWindowView::rightToolsItemButtonPress(QNBaseButton* sender) {
    nk::log::write(QStringLiteral("rightToolsItemButtonPress: %1").arg(sender ? sender->title() : QString()));
}

// ---- layout ----

void QNMeetingWindowView::layoutAllSubviews() {
    QNView::layoutAllSubviews();
    if (!m_bottomBar || !m_leftContainer || !m_rightContainer) return;
    const QRectF b = bounds();
    const double contentHeight = std::max(0.0, b.height() - kBottomBarThickness);
    m_bottomBar->setFrame(QRectF(0, b.height() - kBottomBarThickness, b.width(), kBottomBarThickness));
    m_logoBar->setFrame(QRectF(10, 10, 134, 12));
    m_rightContainer->setFrame(QRectF(b.width() - kRightWidth, 0, kRightWidth, contentHeight));
    m_leftContainer->setFrame(QRectF(0, 0, std::max(0.0, b.width() - kRightWidth), contentHeight));
    layoutBottomBarAllSubviews();
    layoutLeftAllSubviews();
    layoutRightAllSubviews();
}

void QNMeetingWindowView::layoutBottomBarAllSubviews() {
    // From the right edge leftward, 20 points in, flush, centred in the bar.
    double right = m_bottomBar->frame().width() - 20;
    const double h = m_bottomBar->frame().height();
    for (QNFrameWidget* part : std::initializer_list<QNFrameWidget*>{m_selectNetButton, m_bytesRecvLabel,
                                                                    m_bytesRecvState, m_bytesSendLabel,
                                                                    m_bytesSendState}) {
        const QSizeF size = part->frame().size();
        right -= size.width();
        part->setFrame(QRectF(right, (h - size.height()) / 2, size.width(), size.height()));
    }
}

void QNMeetingWindowView::layoutLeftAllSubviews() {
    const QRectF l = m_leftContainer->frame();
    const QRect tabs = QRectF(0, kLeftBandHeight, l.width(), std::max(0.0, l.height() - kLeftBandHeight)).toRect();
    m_leftTabView->setGeometry(tabs);
    // The strip lies in the band, one point over the tab view: 33 points
    // above it stay for the logo.
    m_leftTabBar->setGeometry(QRect(0, int(kLeftBandHeight) - QNMeetingTabBar::kHeight + 1, int(l.width()),
                                    QNMeetingTabBar::kHeight));
    m_leftTabBar->raise();
    for (int i = 0; i < m_leftTabView->count(); ++i)
        if (auto* page = qobject_cast<QNFrameWidget*>(m_leftTabView->widget(i)))
            page->setFrame(QRectF(QPointF(0, 0), QSizeF(tabs.size())));
}

void QNMeetingWindowView::layoutRightAllSubviews() {
    const QRectF r = m_rightContainer->frame();
    const double bandBottom = kRightToolsHeight - 4;
    m_rightToolsBar->setFrame(QRectF(0, -4, kRightWidth, kRightToolsHeight));
    const QRect tabs = QRectF(0, bandBottom, r.width(), std::max(0.0, r.height() - bandBottom)).toRect();
    m_rightTabView->setGeometry(tabs);
    for (int i = 0; i < m_rightTabView->count(); ++i)
        if (auto* page = qobject_cast<QNFrameWidget*>(m_rightTabView->widget(i)))
            page->setFrame(QRectF(QPointF(0, 0), QSizeF(tabs.size())));
}

void QNMeetingWindowView::layoutStartPageAllSubviews() {
    if (!m_leftTabStartView || !m_meetingInfoView) return;
    const QRectF page = m_leftTabStartView->bounds();
    // y down: the info view 40 below the page's top, the blocks below it.
    m_meetingInfoView->setFrame(QRectF(40, 40, std::max(page.width() - 80, 620.0), 90));
    const QSizeF block = QNMeetingMutableButton::containerSize();
    const double gap = 40 + std::max(0.0, (page.width() - 700) / 4);
    const double below = page.height() - 130;
    const double top = 130 + 40 + std::max(0.0, (below - 293) / 2);
    double x = gap;
    for (QNMeetingMutableButton* button : {m_selectAudio, m_selectASStream, m_selectInvite}) {
        button->setFrame(QRectF(x, top, block.width(), block.height()));
        x += block.width() + gap;
    }
}
