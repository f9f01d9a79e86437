#pragma once
// The custom URL scheme of QNMeetingDelegate: netkorvel:// links reach the
// running copy over the per-user local link (a copy started with a link
// forwards it there and quits), the launch code after the last "//" is held
// until start-up has made the windows, and a decision queued on the
// callback queue either hands the code to the login window's launch-code
// join or, while a join runs, a meeting is joined or was just left, refuses
// it with a warning banner; when idle, a link no join can start from gets an
// alert that says so. Launch links are secrets: a log line shows the
// scheme and the length of a link, and a launch code with its user code
// masked. Main thread only.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>

class QNDismissAlertView;
class QNMeetingDelegateServices;

namespace nk {
class LocalLinkServer;
}

class QNMeetingDelegateURLSchemes : public QObject {
public:
    // The alert's text for a link no join can start from.
    static constexpr const char* kUnreadableLinkText = "无法读取这个会议链接，请从会议网页重新打开";

    explicit QNMeetingDelegateURLSchemes(QNMeetingDelegateServices& services, QObject* parent = nullptr);
    ~QNMeetingDelegateURLSchemes() override;

    // Listens on the local link for links forwarded by later copies; again
    // does nothing.
    void installAppleEventManagerURLSchemes();
    void uninstallAppleEventManagerURLSchemes();
    bool isAppleEventManagerURLSchemesInstalled() const { return m_installed; }
    // The running copy's end of the local link while installed (null when
    // another copy holds the socket): the single-copy guard's raise
    // requests arrive there too.
    nk::LocalLinkServer* linkServer() const;

    // A link received from the local link.
    void handleURLEvent(const QString& url);
    // The last step of start-up: acts on firstURLSchemes, else on the first
    // argument after the program when it is a netkorvel:// link, else on the
    // last one when it is.
    void checkAppleEventManagerURLSchemes(const QStringList& arguments);
    void actionAppleEventManagerURLSchemes(const QString& code);
    // Queues the decision; always answers false.
    bool invokeAppleEventManagerURLSchemesByJoinCode(const QString& code);
    // True when the code was handed to the login window.
    bool myTestAppleEventManagerURLSchemesByJoinCode(const QString& code);
    // The desktop entry registered for netkorvel:// (xdg-mime), as a path
    // where it is found; empty when none is. Blocks up to 3 s on xdg-mime.
    QString myAppleEventManagerURLSchemes();

    // The launch link a process was started with: its first argument when
    // that begins with "netkorvel://", else its last when that does; empty
    // otherwise.
    static QString launchLinkOfArguments(const QStringList& arguments);
    // True for a text that begins with "netkorvel://".
    static bool isLaunchLink(const QString& text);
    // The text after the last "//", or the whole text without one.
    static QString launchCodeOfURL(const QString& url);
    // A log line's form of a launch link or code: the scheme kept, the
    // user code after the code's last "-" masked (the whole code masked
    // when it has no "-").
    static QString maskedLaunchText(const QString& text);

    bool isFirstURLSchemes = false;
    QString firstURLSchemes;

private:
    void decide(const QString& code);
    void showBusyWarning(const QString& text);
    void showUnreadableLink();

    QNMeetingDelegateServices& m_services;
    bool m_installed = false;
    std::unique_ptr<nk::LocalLinkServer> m_server;
    // The refusal banner shown over the login window before a join answered.
    QPointer<QNDismissAlertView> m_loginWarning;
};
