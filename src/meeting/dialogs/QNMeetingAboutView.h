#pragma once
// The about dialog's pane ("关于", 500 x 265): a background picture over the
// whole pane (and the dialog's title bar), and centred on it the logo, the
// version line "for Linux <version>", the company line and the copyright
// line. No buttons show; Return and keypad Enter close with -1000, Escape
// with 0. A missing picture leaves the pane's near-white background.
// Unflipped (y up). Main thread.

#include "ui/QNImageData.h"
#include "ui/QNMeetingBaseView.h"

class QNBaseLabel;
class QNBaseView;

class QNMeetingAboutView : public QNMeetingBaseView {
    Q_OBJECT
public:
    explicit QNMeetingAboutView(const QRectF& frame, QWidget* parent = nullptr);

    QString viewTitleString() const override { return QStringLiteral("关于"); }
    void installAllSubviews() override;
    void installWorkSubviews();
    void layoutAllSubviews() override;
    void layoutWorkSubviews();
    void drawRect(QPainter& painter, const QRectF& dirty) override;

    static QString versionString();

    QNImageDataPtr backgroundData() const { return m_backgroundData; }
    QNBaseView* aboutLogoView() const { return m_aboutLogoView; }
    QNBaseLabel* labelVersionView() const { return m_labelVersionView; }
    QNBaseLabel* enterpriseLabel() const { return m_enterpriseLabel; }
    QNBaseLabel* copyrightLabel() const { return m_copyrightLabel; }

protected:
    void viewDidMoveToWindow() override;

private:
    QNImageDataPtr m_backgroundData;
    QNBaseView* m_aboutLogoView = nullptr;
    QNBaseLabel* m_labelVersionView = nullptr;
    QNBaseLabel* m_enterpriseLabel = nullptr;
    QNBaseLabel* m_copyrightLabel = nullptr;
};
