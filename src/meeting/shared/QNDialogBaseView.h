#pragma once
// What the panes of the meeting's dialogs share beyond QNMeetingBaseView:
// the fading warning at the title band, the checks that OK makes before a
// pane acts (in this order: the meeting server is reachable, then the
// pane's own input, then I am in a meeting), closing the pane's window, and
// the digit filter of the numeric fields. Unflipped (y up). Main thread.

#include "ui/QNMeetingBaseView.h"
#include "ui/QNTextFieldDelegate.h"

class QNBaseTextField;

class QNDialogBaseView : public QNMeetingBaseView, public QNTextFieldDelegate {
    Q_OBJECT
public:
    using QNMeetingBaseView::QNMeetingBaseView;

    static constexpr const char* kNotInMeetingMessage = "用户标识不能为空，请先确认用户是否已经入会";

    // A fading warning banner anchored to the lower edge of the title band,
    // across it and the top of the content, so that the title stays in
    // view; the dialog stays open. A null text counts as "".
    void showDismissWarningMessage(const QString& text);
    // False, with the state center's network text as a warning, while the
    // meeting server is unreachable.
    bool checkNetworkReachable();
    // False, with kNotInMeetingMessage as a warning, before I joined.
    bool checkInMeeting();
    // Closes the pane's window; the dialog frame then releases the dialog.
    void closeWindow();

    // The characters '0' to '9' of `text`, in order (digits of other
    // scripts dropped); "" for an empty text.
    static QString getStringIsNumber(const QString& text);
    // Keeps only ASCII digits in `field`, at most `maxLength` of them.
    static void filterDigits(QNBaseTextField* field, int maxLength);
    // Cuts `field` to `maxLength` UTF-16 units without splitting a character.
    static void limitLength(QNBaseTextField* field, int maxLength);
    // The one-field layout (own name, host password, whiteboard name): OK
    // and Cancel right under the content, without the tools row's band or
    // line, and a pill field of 26 along the bottom of the content area,
    // across its width. Call from installAllSubviews after the base's.
    QNBaseTextField* installSingleField(const QString& placeholder);
    // Gives `field` its place again (from layoutAllSubviews).
    void layoutSingleField(QNBaseTextField* field);
    // Fills `view` with the panes' background, calibrated 254, 254, 254 (a
    // part of a pane that is not a QNMeetingBaseView itself).
    static void fillPaneBackground(QWidget* view);
    // Places a plain Qt control (check box) at `frame`, y up in `parent`.
    static void placeControl(QWidget* control, QWidget* parent, const QRectF& frame);

    // How far the banner's band reaches up into the title band: the title's
    // glyphs end higher.
    static constexpr int kBannerRiseIntoTitle = 14;
    // The banner's band: a clear strip that takes no mouse, below the title.
    QWidget* bannerAnchor();

private:
    QWidget* m_bannerAnchor = nullptr;
};
