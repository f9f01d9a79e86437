#pragma once
// The share chooser's pane ("数据共享"): three tiles in a row, "添加白板"
// (tag 2), "共享桌面" (3) and "共享程序" (5), and a hidden fourth,
// "添加视频" (4), at row 1, column 0 of the three-column grid. A tile's
// click records -1002 and its tag as selectTag and closes the dialog; every
// other way out ("关闭", which is the OK button, "取消", Return, keypad
// Enter, Escape, the title-bar close) leaves selectTag 0. The main meeting
// window reads selectTag after the modal run and does the sharing itself;
// the chooser checks neither the presenter role nor a running share.
// Unflipped (y up). Main thread.

#include "ui/QNMeetingBaseView.h"
#include "ui/QNStateButton.h"

#include <QList>

// The chooser's tile: the image above its title, 16-point corners, a blue
// fill with a light title under the mouse, darker while pressed.
class QNShareBaseButton : public QNStateButton {
    Q_OBJECT
public:
    explicit QNShareBaseButton(const QRectF& frame = QRectF(), QWidget* parent = nullptr);
};

class QNMeetingShareDataView : public QNMeetingBaseView {
    Q_OBJECT
    Q_PROPERTY(qint64 selectTag READ selectTag WRITE setSelectTag)
public:
    static constexpr double kTileWidth = 200;
    static constexpr double kTileHeight = 204;
    static constexpr double kGap = 10;

    explicit QNMeetingShareDataView(const QRectF& frame, QWidget* parent = nullptr);
    ~QNMeetingShareDataView() override;

    QString viewTitleString() const override { return QStringLiteral("数据共享"); }
    void installAllSubviews() override;
    void installWorkSubviews();
    void layoutAllSubviews() override;
    void layoutWorkSubviews();

    qint64 selectTag() const { return m_selectTag; }
    void setSelectTag(qint64 tag) { m_selectTag = tag; }
    const QList<QNShareBaseButton*>& itemList() const { return m_itemList; }
    // The tile at `index`, or null past the end.
    QNShareBaseButton* itemViewAtIndex(quint64 index) const;

    QNShareBaseButton* buttonWithRect(const QRectF& frame, const QString& title, qint64 tag, const QString& normalImage,
                                      const QString& overImage);
    void selectButtonDidPressed(QNBaseButton* sender);

private:
    qint64 m_selectTag = 0;
    QList<QNShareBaseButton*> m_itemList;
};
