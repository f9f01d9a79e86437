#pragma once
// The leave dialog (460 x 225, "MyLeaveWindowControllerKey") and the
// host's end-meeting dialog (460 x 295, "MyTerminateWindowControllerKey")
// on the dialog frame (meeting/shared/QNDialogWindowController.h): each
// opening builds a fresh dialog, so the question shows the current meeting
// name and the end-meeting dialog starts on "leave only". The main meeting
// window runs them modally through MeetingLeaveDialogCalls, which its tests
// implement with dialogs that answer at once. Main thread.

#include "meeting/shared/QNDialogWindowController.h"
#include "meeting/leave/QNMeetingLeaveView.h"
#include "dispatch/WindowRegistryKeys.h"

class MeetingLeaveDialogCalls {
public:
    virtual ~MeetingLeaveDialogCalls() = default;
    // Shows the dialog modally over `parent` and answers its pane's code
    // when it ended: -1000 confirmed, anything else cancelled.
    virtual qint64 runLeaveDialog(QWidget* parent) = 0;
    // The host chose to end the meeting for everyone (end-meeting dialog).
    virtual bool isTerminateAll() const { return false; }
};

inline constexpr char kQNLeaveViewControllerName[] = "QNLeaveViewController";
using QNLeaveViewController = QNDialogViewControllerNamed<kQNLeaveViewControllerName>;
inline constexpr char kQNTerminateViewControllerName[] = "QNTerminateViewController";
using QNTerminateViewController = QNDialogViewControllerNamed<kQNTerminateViewControllerName>;

// What a leave dialog's pane said when its window closed, kept by the
// controller: the pane may be gone by the time the modal run has returned.
class QNLeaveDialogOutcome : public MeetingLeaveDialogCalls {
public:
    qint64 runLeaveDialog(QWidget* parent) override;
    bool isTerminateAll() const override { return m_terminateAll; }

protected:
    virtual MyMeetingWindowController* dialog() = 0;
    void record(const QNMeetingBaseView* pane, bool terminateAll);

private:
    qint64 m_returnCode = 0;
    bool m_terminateAll = false;
};

class QNLeaveWindowController final
    : public QNDialogWindowController<QNLeaveWindowController, QNMeetingLeaveView, QNLeaveViewController>,
      public QNLeaveDialogOutcome {
public:
    static constexpr const char* kClassName = "QNLeaveWindowController";
    static constexpr const char* kRegistryKey = nk::registrykeys::kLeave;
    static constexpr CloseRule kCloseRule = CloseRule::Release;
    static QRectF defualtRect() { return QRectF(0, 0, 460, 225); }
    static QNLeaveWindowController* createLeaveWindowController() { return create(); }
    explicit QNLeaveWindowController(const QRectF& frame) : QNDialogWindowController(frame) {}

    // Registers the leave and the end-meeting dialog with the registry.
    static void registerWindowControllers();

protected:
    MyMeetingWindowController* dialog() override { return this; }
    void paneWillClose() override { record(contentPane(), false); }
};

class QNTerminateWindowController final
    : public QNDialogWindowController<QNTerminateWindowController, QNMeetingTerminateView, QNTerminateViewController>,
      public QNLeaveDialogOutcome {
public:
    static constexpr const char* kClassName = "QNTerminateWindowController";
    static constexpr const char* kRegistryKey = nk::registrykeys::kTerminate;
    static constexpr CloseRule kCloseRule = CloseRule::Release;
    static QRectF defualtRect() { return QRectF(0, 0, 460, 295); }
    static QNTerminateWindowController* createTerminateWindowController() { return create(); }
    explicit QNTerminateWindowController(const QRectF& frame) : QNDialogWindowController(frame) {}

protected:
    MyMeetingWindowController* dialog() override { return this; }
    void paneWillClose() override;
};
