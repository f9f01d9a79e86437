/*
 * Turns a participant's credentials into the launch text of a meeting by asking the site over
 * HTTPS, and can also move the process's standard streams into log files. A room number is first
 * exchanged for a webcast id; the id then goes into three role logins, and when the last has
 * finished the first success in slot order becomes key=value lines. Building that text also stores
 * the participant's identity in the user defaults. Results and failures go to m_delegate if it is
 * set. Pending requests hold the helper through shared_from_this, so a shared_ptr must own it
 * before a fetch.
 */
#include "VLInitHelper.h"

#include "bridge/BridgeDefaultsKeys.h"
#include "bridge/DiagnosisFiles.h"
#include "bridge/VLConnectInfo.h"
#include "platform/HttpClient.h"
#include "platform/Log.h"
#include "platform/UserDefaults.h"
#include "util/QNDispatchThreadHelp.h"
#include "util/ValueConversions.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <cstdio>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <unistd.h>

namespace {

namespace keys = nk::bridgekeys;

// Reading the site's answer: values may come as text or as numbers, and an
// absent value reads as empty, never as "(null)".

bool isAbsent(const QJsonValue& v) { return v.isUndefined() || v.isNull(); }

QString textOf(const QJsonValue& v) {
    switch (v.type()) {
    case QJsonValue::String:
        return v.toString();
    case QJsonValue::Double: {
        // An integer is written exactly (an id beyond 2^53 keeps its last
        // digit); toInteger answers its default for anything no qint64 holds.
        const qint64 exact = v.toInteger(0);
        // Two different defaults reveal a failed conversion: 1.5 answers 0 and then 1, so it falls
        // through to the 17-digit form, which is enough to restore any double. A real 0 answers 0
        // both times and is written as "0".
        if (exact == v.toInteger(1)) return QString::number(exact);
        return QString::number(v.toDouble(), 'g', 17);
    }
    case QJsonValue::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    // Nested values are kept as compact JSON, which has no line breaks between its tokens.
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    default:
        return QString();
    }
}

qint64 integerOf(const QJsonValue& v) { return longLongValue(v.toVariant()); }

bool boolOf(const QJsonValue& v) { return boolValue(v.toVariant()); }

// A value written into the launch text must not start a line of its own.
QString oneLine(QString text) {
    // Breaks are dropped, not replaced: "a\r\nb" becomes "ab".
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    return text;
}

// Malformed JSON and a root that is not an object both give an empty object, so callers need no
// separate error path: they find no "result" in it.
QJsonObject objectFromJson(const QByteArray& bytes) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    return error.error == QJsonParseError::NoError && document.isObject() ? document.object() : QJsonObject();
}

// The role-login answer arrives with line breaks and tabs inside its texts,
// which the JSON reader would refuse: they are taken out first. Text that is
// not UTF-8 reads as an answer without a result.
QJsonObject roleLoginAnswer(const QByteArray& bytes) {
    // Stateless because the whole body is decoded at once: a character cut off at the end counts
    // as an error instead of being held back for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoding runs when the result is turned into a QString, so hasError() means something
    // only after this line.
    QString text = decoder(bytes);
    if (decoder.hasError()) return QJsonObject();
    // The pair has to go before the single '\n'; the other way round each "\r\n" would leave its
    // '\r' behind.
    text.remove(QStringLiteral("\r\n"));
    text.remove(QLatin1Char('\n'));
    text.remove(QLatin1Char('\t'));
    return objectFromJson(text.toUtf8());
}

// Five digits at most keep toInt within range; the comparison then does the real limiting, so
// "65535" passes while "0" and "65536" do not.
bool isValidPort(const QString& port) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
    if (!digits.match(port).hasMatch()) return false;
    const int value = port.toInt();
    return value >= 1 && value <= 65535;
}

// Accepts a dotted IPv4 address or a host name made of labels.
bool isValidHost(const QString& host) {
    static const QRegularExpression ipv4(QStringLiteral("^[0-9]{1,3}(\\.[0-9]{1,3}){3}$"));
    static const QRegularExpression label(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?$"));
    static const QRegularExpression numeric(QStringLiteral("^[0-9.]+$"));
    if (ipv4.match(host).hasMatch()) {
        QHostAddress address;
        return address.setAddress(host) && address.protocol() == QAbstractSocket::IPv4Protocol;
    }
    // Digits and dots that are not a full IPv4 address, such as "10.1", would otherwise pass as
    // labels. 253 is the longest host name in DNS text form.
    if (host.isEmpty() || host.size() > 253 || numeric.match(host).hasMatch()) return false;
    const QStringList labels = host.split(QLatin1Char('.'));
    // A label has 1 to 63 characters (1 + 61 + 1) and no hyphen at either end. An empty label, as
    // in "a..b" or after a trailing dot, fails as well.
    for (const QString& l : labels)
        if (!label.match(l).hasMatch()) return false;
    return true;
}

}  // namespace

// One fetch of the webcast phase: the three role logins, each with its own
// answer and its own transport failure.
struct VLInitHelper::RoleLogins {
    // Indexed like the answers. Slot 1 is recorded as 8 even for the training service, where the
    // login itself was sent with role 7.
    static constexpr std::array<qint64, 3> kRecordedRoles{3, 8, 4};
    // No value means that no answer came; an empty object means that one came but could not be
    // used.
    std::array<std::optional<QJsonObject>, 3> answers;
    std::array<bool, 3> transportFailed{false, false, false};
    // Counts transport failures too, so it reaches 3 whatever the outcome of the requests.
    int finished = 0;
    QString webcastID;
};

// Copies the request, so later changes to `info` have no effect on the helper.
std::shared_ptr<VLInitHelper> VLInitHelper::initWithBroadcastConnectingInfo(const VLConnectInfo& info) {
    std::shared_ptr<VLInitHelper> helper(new VLInitHelper);
    helper->m_domain = info.domain();
    helper->setServiceType(info.serviceType());
    helper->m_loginName = info.loginName();
    helper->m_loginPWD = info.loginPassword();
    helper->m_nickName = info.nickName();
    helper->m_watchPWD = info.watchPassword();
    helper->m_customUserID = info.customUserID();
    helper->m_needsValidateCustomUserID = info.needsValidateCustomUserID();
    helper->m_gliveFlag = info.gliveFlag();
    return helper;
}

// The number and the service name change together here; setting only one would send requests to
// the path of the old service.
void VLInitHelper::setServiceType(qint64 serviceType) {
    m_serviceType = serviceType;
    m_service = serviceForType(serviceType);
}

// An unknown type gives a null string, which the fetch methods test with isNull() before they
// build an address.
QString VLInitHelper::serviceForType(qint64 serviceType) {
    if (serviceType == 0) return QStringLiteral("webcast");
    if (serviceType == 1) return QStringLiteral("training");
    return QString();
}

// Accepts a host with an optional port, or an IPv6 address in brackets. In "[::1]:8443" the
// bracket closes at index 4, "::1" is checked as the address and "8443" as the port.
bool VLInitHelper::isValidDomain(const QString& domain) {
    if (domain.startsWith(QLatin1Char('['))) {
        const qsizetype close = domain.indexOf(QLatin1Char(']'));
        if (close < 0) return false;
        QHostAddress address;
        if (!address.setAddress(domain.mid(1, close - 1)) || address.protocol() != QAbstractSocket::IPv6Protocol)
            return false;
        const QString rest = domain.mid(close + 1);
        return rest.isEmpty() || (rest.startsWith(QLatin1Char(':')) && isValidPort(rest.mid(1)));
    }
    // An IPv6 address without brackets has too many colons and is refused: "::1" splits into three
    // parts. "host:" is refused as well, since its port is empty.
    const QStringList parts = domain.split(QLatin1Char(':'));
    if (parts.size() > 2) return false;
    if (parts.size() == 2 && !isValidPort(parts[1])) return false;
    return isValidHost(parts[0]);
}

// The path comes out as, for example, "/training/site/loginInfo?". Nothing follows the question
// mark because the parameters travel in the form body.
QString VLInitHelper::siteAddress(const char* request) const {
    return QStringLiteral("https://%1/%2/site/%3?").arg(m_domain, m_service, QLatin1String(request));
}

// First phase: asks the site for the webcast id of a room number, then hands over to the role
// logins.
void VLInitHelper::fetchBroadcastInitParamWithRoomNumber(const QString& roomNumber) {
    // Checked before m_domain is placed in an address that will receive the credentials; the
    // webcast fetch repeats the check because it can also be called directly.
    if (!isValidDomain(m_domain) || m_service.isNull()) {
        LQSDK_LOG(QStringLiteral("domain or service is invalid"));
        failLater(kTransportFailed);
        return;
    }
    const nk::HttpRequest request = [&] {
        nk::HttpRequest r = nk::HttpRequest::postForm(QUrl(siteAddress("accessInfo")),
                                                      {{QStringLiteral("number"), roomNumber},
                                                       {QStringLiteral("domain"), m_domain}});
        r.timeoutMs = kSiteRequestTimeoutMs;
        return r;
    }();
    // The callback's copy keeps the helper alive until the answer arrives, even if the caller lets
    // go of it meanwhile.
    auto self = shared_from_this();
    nk::HttpClient::shared().send(request, [self](const nk::HttpResponse& response) {
        // Only a missing answer counts as a transport failure; an answer that is not ok() becomes
        // an empty object below and ends as kRoomNumberRefused.
        if (response.noAnswer()) {
            nk::log::lqsdk("fetchBroadcastInitParamWithRoomNumber", __LINE__,
                           QStringLiteral("accessInfo failed: %1").arg(response.errorText));
            self->fail(kTransportFailed);
            return;
        }
        const QJsonObject answer = response.ok() ? objectFromJson(response.body) : QJsonObject();
        // Any result but 1 is a refusal; an unreadable answer is one too.
        if (integerOf(answer.value(QStringLiteral("result"))) != 1) {
            self->fail(kRoomNumberRefused);
            return;
        }
        // The nickname is demanded only after the room is accepted, because the site's "watchWord"
        // value decides which of the two codes is reported.
        if (self->m_gliveFlag && self->m_nickName.isEmpty()) {
            self->fail(integerOf(answer.value(QStringLiteral("watchWord"))) == 1 ? kNickNameNeededWithWatchWord
                                                                                 : kNickNameNeeded);
            return;
        }
        // textOf lets the id arrive as a number or as text without losing digits.
        self->fetchBroadcastInitParamWithWebcastID(textOf(answer.value(QStringLiteral("webcastId"))));
    });
}

// Second phase: tries three roles with the same credentials, without waiting for one answer before
// sending the next request. The slot index, not the order of arrival, decides which success wins.
void VLInitHelper::fetchBroadcastInitParamWithWebcastID(const QString& webcastID) {
    if (!isValidDomain(m_domain) || m_service.isNull()) {
        LQSDK_LOG(QStringLiteral("domain or service is invalid"));
        failLater(kTransportFailed);
        return;
    }
    // Shared by the three callbacks and fresh for each call, so two overlapping fetches do not mix
    // their answers.
    auto logins = std::make_shared<RoleLogins>();
    logins->webcastID = webcastID;
    sendRoleLogin(logins, 0, 3);
    sendRoleLogin(logins, 1, m_service == QLatin1String("training") ? 7 : 8);
    sendRoleLogin(logins, 2, 4);
}

void VLInitHelper::sendRoleLogin(const std::shared_ptr<RoleLogins>& logins, int index, qint64 roleCode) {
    nk::HttpRequest request = nk::HttpRequest::postForm(QUrl(siteAddress("loginInfo")),
                                                        {{QStringLiteral("login"), m_loginName},
                                                         {QStringLiteral("password"), m_loginPWD},
                                                         {QStringLiteral("watchword"), m_watchPWD},
                                                         {QStringLiteral("webcastId"), logins->webcastID},
                                                         {QStringLiteral("nickName"), m_nickName},
                                                         {QStringLiteral("role"), QString::number(roleCode)}});
    request.timeoutMs = kSiteRequestTimeoutMs;
    auto self = shared_from_this();
    // The answer goes into this login's own slot, so the requests may finish in any order.
    nk::HttpClient::shared().send(request, [self, logins, index](const nk::HttpResponse& response) {
        if (response.noAnswer()) {
            nk::log::lqsdk("sendRoleLogin", __LINE__, QStringLiteral("loginInfo failed: %1").arg(response.errorText));
            // The slot in `answers` stays without a value, which the evaluation reads as result 0.
            logins->transportFailed[index] = true;
        } else {
            logins->answers[index] = response.ok() ? roleLoginAnswer(response.body) : QJsonObject();
        }
        // Runs after failures as well as answers; if failures were not counted, one lost request
        // would leave the delegate without any reply.
        if (++logins->finished == 3) self->evaluateRoleLogins(*logins);
    });
}

// Reduces the three outcomes to one delegate call: a success first, then a transport failure, then
// the refusal codes.
void VLInitHelper::evaluateRoleLogins(const RoleLogins& logins) {
    std::array<qint64, 3> results{};
    bool anyTransportFailure = false;
    for (int i = 0; i < 3; ++i) {
        anyTransportFailure = anyTransportFailure || logins.transportFailed[i];
        results[i] = logins.answers[i] ? integerOf(logins.answers[i]->value(QStringLiteral("result"))) : 0;
    }
    // The lowest slot with result 1 wins: {4, 1, 1} picks slot 1 and records role 8. A success
    // counts even when another login got no answer.
    for (int i = 0; i < 3; ++i) {
        if (!logins.answers[i] || results[i] != 1) continue;
        // Must be set before the text is generated, which writes it as UserRole.
        m_fetchSuccessRole = RoleLogins::kRecordedRoles[i];
        if (VLInitHelperDelegate* d = m_delegate.get()) {
            // Also updates the stored identity, so without a delegate neither the text nor the
            // defaults are written.
            const QString text = generateParamsStringFromDictionary(*logins.answers[i]);
            d->didReceiveResult(this, text);
        }
        return;
    }
    // A lost login might have succeeded, so it outranks the refusals: 5, no answer and 4 together
    // report kTransportFailed.
    if (anyTransportFailure) {
        fail(kTransportFailed);
        return;
    }
    // One matching slot is enough for 5, 2 or 3, tested in that order: {2, 5, 3} gives
    // kLoginAnswered5. Code 4 must come from all three, so {4, 4, 0} ends as kLoginRefused.
    auto any = [&](qint64 code) { return std::find(results.begin(), results.end(), code) != results.end(); };
    if (any(5))
        fail(kLoginAnswered5);
    else if (any(2))
        fail(kLoginAnswered2);
    else if (any(3))
        fail(kLoginAnswered3);
    else if (results[0] == 4 && results[1] == 4 && results[2] == 4)
        fail(kAllLoginsAnswered4);
    else
        fail(kLoginRefused);
}

// Without a delegate the failure is dropped silently.
void VLInitHelper::fail(quint64 code) {
    if (VLInitHelperDelegate* d = m_delegate.get()) d->didFailwithError(this, code);
}

// Reports through the main-thread helper, for checks that fail before any request is sent; the
// captured pointer keeps this object alive until then.
void VLInitHelper::failLater(quint64 code) {
    auto self = shared_from_this();
    QNDispatchThreadHelp::callInMainThread([self, code] { self->fail(code); });
}

// Has two effects: it stores the identity values and returns the launch text. A missing "mainIDC"
// reads as an empty object, so its values come out empty.
QString VLInitHelper::generateParamsStringFromDictionary(const QJsonObject& answer) {
    const QJsonObject mainIDC = answer.value(QStringLiteral("mainIDC")).toObject();
    auto text = [&](const char* key) { return textOf(answer.value(QLatin1String(key))); };

    // The identity of this participant, for the diagnosis report.
    auto& defaults = nk::UserDefaults::standard();
    // An absent value removes its key, so that the value of an earlier meeting does not remain; an
    // empty text is stored as it is.
    auto store = [&](const char* defaultsKey, const QJsonValue& value) {
        if (isAbsent(value))
            defaults.remove(QLatin1String(defaultsKey));
        else
            defaults.setString(QLatin1String(defaultsKey), textOf(value));
    };
    store(keys::kUserId, answer.value(QStringLiteral("userId")));
    store(keys::kUserName, answer.value(QStringLiteral("nickName")));
    defaults.setString(QLatin1String(keys::kUserRole), QString::number(m_fetchSuccessRole));
    store(keys::kConfId, answer.value(QStringLiteral("webcastId")));
    store(keys::kConfSiteId, answer.value(QStringLiteral("siteId")));
    store(keys::kConfName, answer.value(QStringLiteral("webcastSubject")));
    store(keys::kConfSiteName, answer.value(QStringLiteral("webUrl")));
    store(keys::kDiagnoseUploadUrl, mainIDC.value(QStringLiteral("diagnoseUploadUrl")));

    // The site's id is the fallback. With validation on, an id equal to customUserIDMinValue is
    // passed over without an error; with validation off any chosen id is used, even 0.
    QString globalUserID = text("userId");
    if (m_customUserID != VLConnectInfo::kNoCustomUserID &&
        (!m_needsValidateCustomUserID || m_customUserID > customUserIDMinValue))
        globalUserID = QString::number(m_customUserID);

    QString out;
    // Every value passes through oneLine here, so entries added through this lambda keep to one
    // line each.
    auto line = [&](const QString& key, const QString& value) { out += key + u'=' + oneLine(value) + u'\n'; };
    line(QStringLiteral("ServiceType"), QString::number(integerOf(answer.value(QStringLiteral("servicetype")))));
    line(QStringLiteral("ALBAddress"), text("ablServer"));
    // A key without a value is still written, as "ALBAddress2=".
    line(QStringLiteral("ALBAddress2"), QString());
    line(QStringLiteral("IPBelong"), QString::number(integerOf(answer.value(QStringLiteral("ipowner")))));
    line(QStringLiteral("ConfID"), text("webcastId"));
    line(QStringLiteral("GlobalUserID"), globalUserID);
    line(QStringLiteral("OwnerSiteID"), text("siteId"));
    line(QStringLiteral("UserName"), text("nickName"));
    line(QStringLiteral("UserRole"), QString::number(m_fetchSuccessRole));
    line(QStringLiteral("UserPri"), QStringLiteral("0"));
    line(QStringLiteral("webApiUrl"), text("webUrl"));
    line(QStringLiteral("needPing"), boolOf(answer.value(QStringLiteral("isNeedVisitALB"))) ? QStringLiteral("1")
                                                                                            : QStringLiteral("0"));
    line(QStringLiteral("idcId"), textOf(mainIDC.value(QStringLiteral("id"))));
    line(QStringLiteral("IDCId_Top"), textOf(mainIDC.value(QStringLiteral("code"))));
    line(QStringLiteral("UserInfo"), QString());
    line(QStringLiteral("eventUrl"), text("webUrl"));
    line(QStringLiteral("InvisibleUser"), QString());
    line(QStringLiteral("IsBranding"), QString());
    line(QStringLiteral("DiagnoseUploadUrl"), text("diagnoseUploadUrl"));
    line(QStringLiteral("ClassType"), QString());

    const QJsonArray entries = answer.value(QStringLiteral("array")).toArray();
    // The section header comes after the general entries, since whatever is appended below it
    // belongs to [IDC]. It is written with count=0 when the answer has no array.
    out += QStringLiteral("[IDC]\n");
    line(QStringLiteral("count"), QString::number(entries.size()));
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QJsonObject entry = entries.at(i).toObject();
        // Keys are numbered from 1, so two entries give url1 and url2 and the last number equals
        // count.
        const QString n = QString::number(i + 1);
        const QJsonValue supported = entry.value(QStringLiteral("supported"));
        line(QStringLiteral("url") + n, textOf(entry.value(QStringLiteral("pingUrl"))));
        line(QStringLiteral("id") + n, textOf(entry.value(QStringLiteral("code"))));
        // Only a missing or null value becomes 3; false is written as 0 and an empty text stays
        // empty.
        line(QStringLiteral("type") + n, isAbsent(supported) ? QStringLiteral("3") : textOf(supported));
        line(QStringLiteral("name") + n, textOf(entry.value(QStringLiteral("description"))));
    }
    return out;
}

// Affects the whole process: afterwards everything written to stdout and stderr goes to the files
// that could be opened.
bool VLInitHelper::redirectNSlogToDocumentFolder() {
    const QString folder = DiagnosisFiles::current().getDiagnosisRootFilePath();
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        LQSDK_LOG(QStringLiteral("no diagnosis folder"));
        return false;
    }
    // Taken once, so that the stored value and both file names carry the same 14 digits.
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    LQSDK_LOG(QStringLiteral("currentDateStr=%1").arg(now));
    // Saved before the files are opened, so it is set even when the redirection then fails.
    nk::UserDefaults::standard().setString(QLatin1String(keys::kCurrentDate), now);
    // Each stream moves only once its file is open, so a failure leaves it
    // writing where it did.
    auto reopen = [](FILE* stream, const QString& path) {
        // Appending keeps existing text if the same name is opened again within a second.
        // O_CLOEXEC covers only this temporary descriptor; the copy made by dup2 is inherited by
        // child processes.
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd < 0) return false;
        // Text still in the buffer belongs to the old target and would otherwise land in the new
        // file.
        std::fflush(stream);
        // Replaces the descriptor beneath the stream, so code that already holds stdout or stderr
        // follows without change.
        const bool moved = ::dup2(fd, ::fileno(stream)) >= 0;
        ::close(fd);
        return moved;
    };
    const bool outMoved = reopen(stdout, QDir(folder).filePath(QStringLiteral("stack-%1.log").arg(now)));
    // Tried even if stdout could not be moved, so a false result may still mean that one of the
    // two streams has moved.
    const bool errMoved = reopen(stderr, QDir(folder).filePath(QStringLiteral("app-%1.log").arg(now)));
    return outMoved && errMoved;
}
