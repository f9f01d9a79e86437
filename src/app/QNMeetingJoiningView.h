#pragma once
// The joining view over the login form: state label, spinner and the stop
// button "断开连接"; Escape presses the stop button. Main thread.

#include "ui/QNMeetingBaseLoading.h"

class QNMeetingJoiningView : public QNMeetingBaseLoading {
    Q_OBJECT

public:
    using QNMeetingBaseLoading::QNMeetingBaseLoading;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
