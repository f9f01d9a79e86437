#pragma once
// One row of the preferred network list: the access point's name and a
// check button (state 1 ticked). Releasing the button flips it and posts
// "QNSettingNetworkCellSelectTouchUpInsideNotification" with the row's
// access point; the list then ticks exactly the chosen row. Unflipped.
// Main thread.

#include "bridge/VLIDCInfo.h"
#include "ui/QNTableCellView.h"

#include <optional>

class QNBaseLabel;
class QNStateButton;

class QNSettingNetworkCell : public QNTableCellView {
    Q_OBJECT
public:
    static constexpr double kRowHeight = 32;

    explicit QNSettingNetworkCell(const QRectF& frame = QRectF(), QWidget* parent = nullptr);

    // Builds the button and the label once, in place of the base cell's
    // decorations.
    void installAllSubviews() override;
    void layoutAllSubviews() override;
    void selectButtonTouchUpInside(QObject* sender);

    const std::optional<VLIDCInfo>& idcInfo() const { return m_idcInfo; }
    void setIdcInfo(const std::optional<VLIDCInfo>& info);
    void setSelectButtonStateFor(bool ticked);
    QNBaseLabel* idcNameLabel() const { return m_idcNameLabel; }
    QNStateButton* selectButton() const { return m_selectButton; }

private:
    bool m_built = false;
    std::optional<VLIDCInfo> m_idcInfo;
    QNBaseLabel* m_idcNameLabel = nullptr;
    QNStateButton* m_selectButton = nullptr;
};
