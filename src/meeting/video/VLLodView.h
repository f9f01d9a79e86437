#pragma once
// A media-on-demand player panel and its progress slider cell. The panel
// follows the engine's media events (LodDelegate): a start shows its
// control panel to hosts and panelists, progress updates move the slider
// and the time text ("00:00:59 / 00:02:00", whole seconds, rounded down), a
// pause shows the panel to everyone, a stop hides it and forgets the item.
// Its buttons change only its own pause state; nothing is sent to the
// engine. Built in code (a control panel with a play/pause button, the
// slider and the time text); names are plain text.
//
// The slider cell draws the played part of the bar, the rest and the knob
// from the images "i.process.left.bg", "i.process.right" and
// "i.process.knob"; a maximum of 0 draws no played part, and a range of
// width 0 puts the knob at its start. Main thread.

#include "bridge/LodDelegate.h"
#include "ui/QNImageData.h"
#include "ui/QNView.h"

#include <QRectF>
#include <QString>
#include <memory>
#include <string>

class QNBaseButton;
class QNBaseLabel;
struct UserInfo;

// Told of the panel's failures and stage changes.
class recoveryStageDelegate {
public:
    virtual ~recoveryStageDelegate() = default;
    virtual void lodFailed() {}
    virtual void onLodStart(bool started) { (void)started; }
    virtual void lodChangeStageStatus(const QString& stage) { (void)stage; }
};

// The progress cell: geometry and drawing of the bar and the knob for a
// control of the given bounds (y up).
class VLVideoSliderCell {
public:
    double minValue = 0;
    double maxValue = 0;
    double value = 0;

    // The played width of a bar `width` wide: width x (whole value) / maximum.
    double playedWidth(double width) const;
    // The knob's rectangle in a control of `bounds`, the knob `knobSize`.
    QRectF knobRectFlipped(const QRectF& bounds, const QSizeF& knobSize) const;
    QRectF knobRectFlipped(const QRectF& bounds);
    void drawBarInside(QPainter& painter, const QRectF& rect);
    void drawKnob(QPainter& painter, const QRectF& knobRect);

    QNImageDataPtr image(const char* name);

private:
    QNImageDataPtr m_left, m_right, m_knob;
};

// The slider control holding a VLVideoSliderCell.
class VLVideoSlider : public QNView {
    Q_OBJECT
public:
    explicit VLVideoSlider(const QRectF& frame, QWidget* parent = nullptr) : QNView(frame, parent) {}
    VLVideoSliderCell& cell() { return m_cell; }
    void setMinValue(double v) { m_cell.minValue = v; update(); }
    void setMaxValue(double v) { m_cell.maxValue = v; update(); }
    void setIntValue(qint64 v) { m_cell.value = double(v); update(); }
    void drawRect(QPainter& painter, const QRectF& dirty) override;

private:
    VLVideoSliderCell m_cell;
};

class VLLodView : public QNView, public LodDelegate {
    Q_OBJECT
public:
    explicit VLLodView(const QRectF& frame, QWidget* parent = nullptr);

    void setMyUserInfo(const UserInfo* user) { m_myUser = user; }
    void setRecoveryDelegate(std::shared_ptr<recoveryStageDelegate> delegate) { m_recoveryDelegate = std::move(delegate); }
    void settingLodItem(const LiveodItem* item);
    // Shows the progress at `currentMs`.
    void update(uint32_t currentMs);
    // "%02d:%02d:%02d / %02d:%02d:%02d" of the current and the total time.
    static QString timeText(uint32_t currentMs, int32_t totalMs);

    void playPause();
    void playStop() {}
    void changeLodProgress() {}

    void OnLodJoinConfirm(int8_t) override {}
    void OnLodFailed(const std::string& id) override;
    void OnLodStart(const LiveodItem* item) override;
    void OnLodSkip(const LiveodItem*) override {}
    void OnLodPause(const LiveodItem* item) override;
    void OnLodStop(const LiveodItem* item) override;
    void OnLodPlaying(const LiveodItem* item) override;
    void OnLodResourceAdd(const LiveodItem*) override {}
    void OnLodResourceRemove(const std::string&) override {}

    QNView* playPanel() const { return m_playPanel; }
    VLVideoSlider* playtimeline() const { return m_playtimeline; }
    QNBaseLabel* playtime() const { return m_playtime; }
    QNBaseButton* pauseButton() const { return m_pauseButton; }
    QString pauseButtonImageName() const { return m_pauseImageName; }
    const std::string& playingId() const { return m_playingId; }
    int32_t totalTime() const { return m_totalTime; }
    int32_t currentTime() const { return m_currentTime; }
    int32_t repeatCount() const { return m_repeat; }
    bool isPause() const { return m_isPause; }
    bool imLoding() const { return m_imLoding; }
    bool isLod() const { return m_isLod; }
    QString lodStatus() const { return m_lodStatus; }

private:
    void setPauseImage(const QString& name);

    QNView* m_playPanel = nullptr;
    VLVideoSlider* m_playtimeline = nullptr;
    QNBaseLabel* m_playtime = nullptr;
    QNBaseButton* m_pauseButton = nullptr;
    QString m_pauseImageName;
    std::string m_playingId;
    int32_t m_totalTime = 0;
    int32_t m_currentTime = 0;
    int32_t m_repeat = 0;
    bool m_isPause = false;
    bool m_imLoding = false;
    bool m_isLod = false;
    QString m_lodStatus;
    const UserInfo* m_myUser = nullptr;
    std::shared_ptr<recoveryStageDelegate> m_recoveryDelegate;
};
