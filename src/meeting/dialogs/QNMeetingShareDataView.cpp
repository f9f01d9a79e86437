/*
 * Builds a fixed table of choices into buttons, lays them out on a grid and turns a click into a
 * tag that outlives the click. The constructor runs the whole set-up: the base pane's subviews
 * come first, then the tiles, then a layout pass that gives the tiles their places. Table order,
 * list index and grid cell are the same number throughout, so reordering the table moves the
 * tiles. A click ends in selectButtonDidPressed, which stores its result before it closes the
 * window.
 */
#include "meeting/dialogs/QNMeetingShareDataView.h"

#include "ui/MyCommonView.h"
#include "ui/MyStateButton.h"
#include "ui/QNBaseView.h"
#include "util/NSContorlUtility.h"

#include <cmath>

namespace {

struct Tile {
    const char* title;
    qint64 tag;
    // Base names of PNG images: normal is shown at rest, over when the mouse is on the tile, while
    // it is pressed and in its on state.
    const char* normal;
    const char* over;
};

// In creation order: the layout places a tile by its index here.
const Tile kTiles[] = {
    {"添加白板", 2, "DesktopShare-icon-白板-未选@2x", "DesktopShare-icon-白板-已选@2x"},
    {"共享桌面", 3, "DesktopShare-icon-桌面-未选@2x", "DesktopShare-icon-桌面-已选@2x"},
    {"共享程序", 5, "DesktopShare-icon-程序-未选@2x", "DesktopShare-icon-程序-已选@2x"},
    {"添加视频", 4, "DesktopShare-icon-视频-未选@2x", "DesktopShare-icon-视频-已选@2x"},
};
// The tile with this tag is created and laid out like the others but hidden. It is last in the
// table, so it leaves no gap between the visible ones.
constexpr qint64 kHiddenVideoTag = 4;

}  // namespace

QNShareBaseButton::QNShareBaseButton(const QRectF& frame, QWidget* parent) : QNStateButton(frame, parent) {
    setXRadius(16);
    setYRadius(16);
    setImagePosition(NSImageAbove);
    setFontSize(19);
    setTextFont(NSContorlUtility::systemFont(19));
    const QColor light(238, 238, 238);
    setFontColor(QColor(51, 51, 51));
    setOverColor(light);
    setDownColor(light);
    setCheckColor(light);
    setDisableColor(disabledControlTextColor());
    setIsDrawFill(true);
    setRectFill(QColor());
    setOverFill(QColor(3, 100, 189));
    setDownFill(QColor(17, 87, 152));
    setCheckFill(QColor(3, 100, 189));
    setDisableFill(QColor(189, 189, 189));
    setIsDrawStroke(false);
    // No hover re-test when shown: a new dialog opens with no tile lit.
    setIsHitMouse(false);
}

QNMeetingShareDataView::QNMeetingShareDataView(const QRectF& frame, QWidget* parent)
    : QNMeetingBaseView(frame, parent) {
    initAllVariable();
    installAllSubviews();
}

// Drops only the pointers; the tiles are children of the container and Qt deletes them with it.
QNMeetingShareDataView::~QNMeetingShareDataView() { m_itemList.clear(); }

void QNMeetingShareDataView::installAllSubviews() {
    // A second call must not append a second set of tiles to m_itemList.
    if (isInit()) return;
    QNMeetingBaseView::installAllSubviews();
    installWorkSubviews();
    layoutAllSubviews();
}

void QNMeetingShareDataView::installWorkSubviews() {
    if (MyStateButton* ok = enterButton()) ok->setTitle(QStringLiteral("关闭"));
    if (QNBaseView* tools = toolsContainer()) {
        tools->setIsDrawFill(false);
        tools->setIsDrawLineTop(true);
    }
    for (const Tile& tile : kTiles) {
        QNShareBaseButton* button =
            buttonWithRect(QRectF(0, 0, kTileWidth, kTileHeight), QString::fromUtf8(tile.title), tile.tag,
                           QString::fromUtf8(tile.normal), QString::fromUtf8(tile.over));
        m_itemList.append(button);
        button->setParent(containerView());
        button->setHidden(tile.tag == kHiddenVideoTag);
    }
    layoutAllSubviews();
}

// Returns a button without a parent, so the caller has to give it one. The click handler captures
// this pane, so a button must not outlive it.
QNShareBaseButton* QNMeetingShareDataView::buttonWithRect(const QRectF& frame, const QString& title, qint64 tag,
                                                          const QString& normalImage, const QString& overImage) {
    auto* button = new QNShareBaseButton(frame);
    button->setTag(tag);
    button->setTitle(title.isNull() ? QStringLiteral("") : title);
    button->setImageNormal(MyCommonView::imageWithName(normalImage, QStringLiteral("png")));
    const QNImageDataPtr over = MyCommonView::imageWithName(overImage, QStringLiteral("png"));
    button->setImageEnter(over);
    button->setImagePress(over);
    button->setImageStateOn(over);
    button->setTarget(this, [this](QNBaseButton* b) { selectButtonDidPressed(b); });
    // The image and the title share the tile: place them now that both are known.
    button->updateDrawRegionWhenSetImagePosition();
    return button;
}

// A negative number converted to quint64 becomes huge and so gives null as well.
QNShareBaseButton* QNMeetingShareDataView::itemViewAtIndex(quint64 index) const {
    return index < quint64(m_itemList.size()) ? m_itemList.at(qsizetype(index)) : nullptr;
}

void QNMeetingShareDataView::layoutAllSubviews() {
    QNMeetingBaseView::layoutAllSubviews();
    layoutWorkSubviews();
}

void QNMeetingShareDataView::layoutWorkSubviews() {
    QNBaseView* container = containerView();
    // A layout pass may come before the tiles exist; there is nothing to place then.
    if (!container || m_itemList.isEmpty()) return;
    constexpr int kColumns = 3;
    const qsizetype count = m_itemList.size();
    // Rounds up to whole rows: four tiles give (4 + 2) / 3 = 2. The 2 and 3 are tied to kColumns
    // and must change with it.
    const qsizetype rows = (count + 2) / 3;
    const double W = container->bounds().width(), H = container->bounds().height();
    const double column = W / kColumns;
    for (qsizetype i = 0; i < rows; ++i) {
        for (int j = 0; j < kColumns; ++j) {
            QNShareBaseButton* tile = itemViewAtIndex(quint64(i * kColumns + j));
            // The last row can be short: with four tiles, indexes 4 and 5 are null.
            if (!tile) continue;
            const double x = j * column + (column - kTileWidth) / 2;
            // y grows upwards, so row 0 hangs from the top edge and later rows have smaller y.
            // With H = 500, row 0 is at 296 and row 1 at 82.
            const double y = H - (double(i) * (kTileHeight + kGap) + kTileHeight);
            tile->setFrame(QRectF(x, y, kTileWidth, kTileHeight));
        }
    }
}

void QNMeetingShareDataView::selectButtonDidPressed(QNBaseButton* sender) {
    // Both results are set before close(), because the window controller copies selectTag while
    // the window is closing.
    returnCode = -1002;
    m_selectTag = sender ? sender->tag() : 0;
    // QWidget::window() returns the widget itself when it has no parent, so a pane outside a
    // dialog is not closed.
    if (window() && window() != this) window()->close();
}
