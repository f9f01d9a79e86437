#pragma once
// The login window's content: background, logo, the login form under it, the
// settings button near the top right corner, the certification and copyright
// lines at the bottom, and above all the joining view, hidden until a join
// runs. Every position follows sizeScale = width / 1440. Not flipped (y up).
// Main thread.

#include "ui/QNView.h"

#include <functional>

class QNBaseLabel;
class QNImageView;
class QNMeetingJoiningView;
class QNMeetingLoginView;
class QNStateButton;

class QNMeetingLoginBaseView : public QNView {
    Q_OBJECT

public:
    explicit QNMeetingLoginBaseView(const QRectF& frame = QRectF(), QWidget* parent = nullptr);

    bool isFlipped() const override { return false; }
    void installAllSubviews() override;
    void layoutAllSubviews() override;
    void installLoginSubviews();
    void layoutLoginSubviews();

    static QImage backgroundViewImage();
    static QImage logoViewImage();
    static QImage groupViewImage();
    void testImageTransformColor();

    // The settings button opens the server-address settings through this.
    std::function<void()> settingButtonDidPressed;

    double sizeScale() const { return m_sizeScale; }
    QNImageView* logoView() const { return m_logoView; }
    QNImageView* backgroundView() const { return m_backgroundView; }
    QNImageView* groupView() const { return m_groupView; }
    QNBaseLabel* groupLabel() const { return m_groupLabel; }
    QNBaseLabel* copyrightLabel() const { return m_copyrightLabel; }
    QNStateButton* settingButton() const { return m_settingButton; }
    QNMeetingLoginView* loginView() const { return m_loginView; }
    QNMeetingJoiningView* joiningView() const { return m_joiningView; }

    static QString groupText() { return QStringLiteral("  已通过ISO 20000 和 ISO 27001 认证"); }
    static QString copyrightText();

private:
    QRectF loginFrame() const;
    double groupLabelWidth() const;

    double m_sizeScale = 0;
    QNImageView* m_logoView = nullptr;
    QNImageView* m_backgroundView = nullptr;
    QNImageView* m_groupView = nullptr;
    QNBaseLabel* m_groupLabel = nullptr;
    QNBaseLabel* m_copyrightLabel = nullptr;
    QNStateButton* m_settingButton = nullptr;
    QNMeetingLoginView* m_loginView = nullptr;
    QNMeetingJoiningView* m_joiningView = nullptr;
};
