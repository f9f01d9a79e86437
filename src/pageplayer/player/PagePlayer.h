#pragma once
// The page player behind SwfPlayerBase: one open page (a decoded PNG or JPEG
// image and its animation steps), the step shown, the animation between
// steps and the drawing. Main thread only; events go to the sink at once.

#include "SwfView/SwfPlayer.h"
#include "PageRenderer.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRect>
#include <QRectF>
#include <QColor>
#include <optional>

namespace nk::swfview {

class PagePlayer final : public SwfPlayerBase {
public:
    // Ticks of one animated step change.
    static constexpr int kAnimationTicks = 5;
    static constexpr int kVersion = 1;

    PagePlayer() = default;
    ~PagePlayer() = default;
    PagePlayer(const PagePlayer&) = delete;
    PagePlayer& operator=(const PagePlayer&) = delete;

    void setSwfPlayerSink(SwfPlayerSink* sink) override;
    int isFileOpened() override;
    int OpenFile(const unsigned char* swfBuffer, int swfSize, const unsigned char* xmlBuffer, int xmlSize,
                 int pageId) override;
    int OpenFile(const char* path, const char* xmlUrl, int pageId) override;
    void CloseFile() override;
    int ReOpenFile() override;
    void Draw(void* reserved) override;
    void SetViewPort(float x, float viewY, float viewW, float viewH) override;
    void SetBkColor(int red, int green, int blue) override;
    int GetFrameCount() override;
    int IsBitmapFontEnable() override;
    void EnableBitmapFont(int enable) override;
    void callOnTimer() override;
    void GotoAnimation(int step, int animation) override;
    int nextAnimation() override;
    int getVersion() override;

    // The step the page is at or animating to (0 without a page).
    int currentStep() const { return m_step; }

private:
    struct Page {
        int id = 0;
        QByteArray digest;  // of page and configuration bytes: "the same page"
        QImage image;
        QList<QRect> steps;
    };

    bool open(const QByteArray& data, const QByteArray& config, int pageId);
    bool refuse(const QString& reason);
    void stopAnimation();
    double position() const;

    SwfPlayerSink* m_sink = nullptr;
    std::optional<Page> m_page;
    quint64 m_generation = 0;
    int m_step = 0;
    double m_from = 0;  // where the running animation started
    int m_tick = 0;     // ticks done of the running animation
    bool m_animating = false;
    bool m_bitmapFont = false;
    QRectF m_viewport;
    QColor m_background = Qt::white;
    PageRenderer m_renderer;
};

}  // namespace nk::swfview
