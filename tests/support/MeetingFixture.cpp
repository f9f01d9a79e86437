#include "MeetingFixture.h"

#include "TestSupport.h"
#include "app/QNBaseLoginEvent.h"
#include "bridge/DesktopShareRenderCalls.h"
#include "bridge/VideoRenderCalls.h"
#include "media/VLASStreamRender.h"
#include "media/VLVideoRender.h"
#include "app/QNLoginWindowController.h"
#include "app/QNMeetingLoginBaseView.h"
#include "app/QNMeetingLoginView.h"
#include "bridge/EngineLibrary.h"
#include "bridge/QNMeetingManager.h"
#include "center/CenterDefaultsKeys.h"
#include "center/MeetingDispatchCalls.h"
#include "center/QNMeetingCenter.h"
#include "dispatch/QNMeetingDelegate.h"
#include "meeting/window/QNMeetingWindowController.h"
#include "platform/HttpClient.h"
#include "platform/TestReset.h"
#include "platform/UserDefaults.h"
#include "ui/MyStateButton.h"
#include "ui/QNBaseTextField.h"

#include <QPixmap>
#include <cstdio>
#include <unistd.h>

namespace nk::test {

MeetingFixture::MeetingFixture(const QJsonObject& demo, int reconnectWindowMs, const QStringList& serviceArguments)
    : m_service(demo, reconnectWindowMs, serviceArguments) {
    EngineLibrary::install(EngineLibrary::linked());
    QNBaseLoginEvent::setAlertPresenter(
        [this](QWidget*, const QString&, const QString& text, const QStringList&) { m_alerts << text; });
    auto& defaults = nk::UserDefaults::standard();
    defaults.setString(nk::HttpClient::kExtraCAFileKey, m_service.caFile());
    defaults.setString(nk::centerkeys::kServerIP, QStringLiteral("127.0.0.1"));
    defaults.setString(nk::centerkeys::kServerPort, QString::number(m_service.httpsPort()));
    // The real event dispatch turns the connect result into the join.
    if (!MeetingDispatchCalls::isInstalled()) MeetingDispatchCalls::install(QNMeetingDelegate::sharedInstance());
}

MeetingFixture::~MeetingFixture() {
    if (QNMeetingManager* manager = QNMeetingManager::sharedInstance()) manager->leaveAndShouldTerminateBroadcast(false);
    m_bots.clear();
    m_client.reset();
    QNBaseLoginEvent::setAlertPresenter(nullptr);
    // The manager lets go of its session while the service still answers.
    nk::resetAllForTests();
}

bool MeetingFixture::join(const QString& name, const QString& password) {
    if (!m_service.started()) {
        m_failure = QStringLiteral("the meeting service did not start: ") + m_service.log();
        return false;
    }
    // The renderers hand the frames they receive to the event dispatch, as
    // start-up installs them; a test installs the rest of what it needs.
    if (!VideoRenderCalls::isInstalled()) VideoRenderCalls::install(VLVideoRender::sharedInstance());
    if (!DesktopShareRenderCalls::isInstalled()) DesktopShareRenderCalls::install(VLASStreamRender::sharedInstance());
    m_client = std::make_unique<ClientStartUp>();
    // Start-up points the standard streams at the run's log file; the
    // test's own report stays on the terminal.
    std::fflush(stdout);
    std::fflush(stderr);
    const int out = ::dup(STDOUT_FILENO);
    const int err = ::dup(STDERR_FILENO);
    const bool started = m_client->start();
    std::fflush(stdout);
    std::fflush(stderr);
    if (out >= 0) ::dup2(out, STDOUT_FILENO), ::close(out);
    if (err >= 0) ::dup2(err, STDERR_FILENO), ::close(err);
    if (!started) {
        m_failure = QStringLiteral("start-up failed");
        return false;
    }
    QNLoginWindowController* login = m_client->delegate.loginWindowController();
    QNMeetingLoginView* form = login && login->loginBaseView() ? login->loginBaseView()->loginView() : nullptr;
    if (!form) {
        m_failure = QStringLiteral("no login form");
        return false;
    }
    form->userName()->setText(name);
    form->userPassword()->setText(password);
    form->loginButton()->callInvokeAction(nullptr);
    const bool shown = waitFor(
        [this] { return m_client->meetingWindowShown() && QNMeetingCenter::sharedInstance()->myUserID() != 0; }, 30000);
    if (!shown)
        m_failure = m_alerts.join(QStringLiteral(" | ")) + QLatin1Char('\n') + m_client->log.lines().join(QLatin1Char('\n'));
    return shown;
}

BotProcess& MeetingFixture::addBot(const QString& name, const QStringList& arguments, Standing standing) {
    // A host bot joins with a host code (its join fails with result 3 while
    // another participant, a client that logged in as host among them, holds the role).
    QStringList all{QStringLiteral("--launch-code"), m_service.launchCode(name, standing)};
    all << arguments;
    m_bots.push_back(std::make_unique<BotProcess>(all));
    return *m_bots.back();
}

QNMeetingWindowController* MeetingFixture::windowController() const {
    return QNMeetingWindowController::existingController();
}

QNMeetingWindowView2* MeetingFixture::meetingView() const {
    QNMeetingWindowController* controller = windowController();
    return controller ? controller->contentView() : nullptr;
}

QImage MeetingFixture::grab() const {
    QNMeetingWindowController* controller = windowController();
    if (!controller || !controller->window()) return QImage();
    return controller->window()->grab().toImage();
}

bool MeetingFixture::saveGrab(const QString& path) const {
    const QImage image = grab();
    return !image.isNull() && image.save(path, "PNG");
}

}  // namespace nk::test
