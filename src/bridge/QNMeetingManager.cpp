/*
 * Runs the life cycle of the one engine object: creation, event sinks, heartbeat, connection and
 * teardown. A connect call creates the engine, starts the timer and installs the sinks before it
 * passes the launch text on; events then come back through the sinks into the manager's handlers.
 * Setting a delegate also creates the engine and installs the sink of its family, so delegates may
 * be set before connecting. invalidate undoes all this in a fixed order, after which a new connect
 * can build it up again. Delegates and raw observers sit in slots under a separate mutex and
 * survive the teardown.
 */
#include "QNMeetingManager.h"

#include "bridge/BridgeDefaultsKeys.h"
#include "bridge/DiagnosisFiles.h"
#include "bridge/EngineLibrary.h"
#include "bridge/IAsEventOSX.h"
#include "bridge/IAudioEventOSX.h"
#include "bridge/IChatEventOSX.h"
#include "bridge/IDocEventOSX.h"
#include "bridge/ILodEventOSX.h"
#include "bridge/IQaEventOSX.h"
#include "bridge/IRoomEventOSX.h"
#include "bridge/IVideoEventOSX.h"
#include "bridge/IVoteEventOSX.h"
#include "bridge/VLExtraInitParam.h"
#include "platform/Log.h"
#include "platform/TestReset.h"
#include "platform/UserDefaults.h"

#include <QTimer>
#include <cstring>
#include <exception>

namespace {

// Created and cleared without a lock, so sharedInstance and resetForTests belong on the main
// thread.
QNMeetingManager* g_instance = nullptr;

// Writes a pointer in hexadecimal for the log: address 255 becomes "0xff", and null becomes
// "(null)".
QString describe(const void* object) {
    return object ? QStringLiteral("0x%1").arg(quintptr(object), 0, 16) : QStringLiteral("(null)");
}

}  // namespace

QNMeetingManager* QNMeetingManager::sharedInstance() {
    if (!g_instance) {
        g_instance = new QNMeetingManager;
        nk::addTestReset("QNMeetingManager", nk::TestResetKind::Singleton, &QNMeetingManager::resetForTests);
    }
    return g_instance;
}

// invalidate has to come before the delete, because the destructor itself neither releases the
// engine nor takes the sinks out of it. Clearing the pointer lets the next sharedInstance call
// build a fresh manager.
void QNMeetingManager::resetForTests() {
    if (!g_instance) return;
    g_instance->invalidate();
    delete g_instance;
    g_instance = nullptr;
}

QNMeetingManager::QNMeetingManager() = default;

// Covers a timer that is still running. Its callback captures this manager, so it must be stopped
// before the object goes.
QNMeetingManager::~QNMeetingManager() {
    if (mTimer) {
        mTimer->stop();
        mTimer->deleteLater();
    }
}

// Levels 0 to 3 reach the engine; -1 or 4 is logged and then ignored. The range check also makes
// the narrowing to int32_t lossless.
void QNMeetingManager::setLogLevel(qint64 level) {
    LQSDK_LOG(QStringLiteral("level =%1").arg(level));
    if (level < 0 || level > 3) return;
    if (auto f = EngineLibrary::current().set_log_level) f(int32_t(level));
}

// Can be called repeatedly, since an existing engine object is kept. If the library lacks the
// entry point, mRoutine stays null, so callers have to test it afterwards.
void QNMeetingManager::createRoutineIfNeeded() {
    if (mRoutine) return;
    if (auto f = EngineLibrary::current().RoutineInstance) mRoutine = f(0);
}

// ---- Sinks -----------------------------------------------------------------

void QNMeetingManager::installSinkIfMissing(Family family) {
    // A sink is made only when there is an engine to register it with. The member pointer
    // therefore doubles as the "already installed" mark: in each case a non-null pointer ends the
    // call, and deleteSink clears it so that a later engine gets a new sink. The object is stored
    // in its member before its address goes to the engine.
    if (!mRoutine) return;
    switch (family) {
    case Family::Room:
        if (mRoomEvent) return;
        mRoomEvent = std::make_unique<IRoomEventOSX>(this);
        mRoutine->SetRoomEvent(mRoomEvent.get());
        return;
    case Family::Chat:
        if (mChatEvent) return;
        mChatEvent = std::make_unique<IChatEventOSX>(this);
        mRoutine->SetChatEvent(mChatEvent.get());
        return;
    case Family::Doc:
        // This check also protects the cached documents: once the sink exists, setting the
        // document delegate again does not reach the removal below, so the running meeting keeps
        // its data.
        if (mDocEvent) return;
        // Cached document data of earlier meetings goes first.
        DiagnosisFiles::current().removeAllDocumentData();
        mDocEvent = std::make_unique<IDocEventOSX>(this);
        mRoutine->SetDocEvent(mDocEvent.get());
        return;
    case Family::Audio:
        if (mAudiomEvent) return;
        mAudiomEvent = std::make_unique<IAudioEventOSX>(this);
        mRoutine->SetAudioEvent(mAudiomEvent.get());
        return;
    case Family::Lod:
        if (mLodEvent) return;
        mLodEvent = std::make_unique<ILodEventOSX>(this);
        mRoutine->SetLodEvent(mLodEvent.get());
        return;
    case Family::Video:
        if (mVideoEvent) return;
        mVideoEvent = std::make_unique<IVideoEventOSX>(this);
        mRoutine->SetVideoEvent(mVideoEvent.get());
        return;
    case Family::Vote:
        if (mVoteEvent) return;
        mVoteEvent = std::make_unique<IVoteEventOSX>(this);
        mRoutine->SetVoteEvent(mVoteEvent.get());
        return;
    case Family::As:
        if (mAsEvent) return;
        mAsEvent = std::make_unique<IAsEventOSX>(this);
        mRoutine->SetAsEvent(mAsEvent.get());
        return;
    case Family::Qa:
        if (mQaEvent) return;
        mQaEvent = std::make_unique<IQaEventOSX>(this);
        mRoutine->SetQaEvent(mQaEvent.get());
        return;
    }
}

// Clears only the engine's pointer; the sink object lives on until deleteSink. mRoutine is used
// without a test, so the caller must have checked it.
void QNMeetingManager::removeSinkFromEngine(Family family) {
    switch (family) {
    case Family::Chat:
        mRoutine->SetChatEvent(nullptr);
        return;
    case Family::Room:
        mRoutine->SetRoomEvent(nullptr);
        return;
    case Family::Doc:
        mRoutine->SetDocEvent(nullptr);
        return;
    case Family::Audio:
        mRoutine->SetAudioEvent(nullptr);
        return;
    case Family::Lod:
        mRoutine->SetLodEvent(nullptr);
        return;
    case Family::Video:
        mRoutine->SetVideoEvent(nullptr);
        return;
    case Family::Vote:
        mRoutine->SetVoteEvent(nullptr);
        return;
    case Family::As:
        mRoutine->SetAsEvent(nullptr);
        return;
    case Family::Qa:
        mRoutine->SetQaEvent(nullptr);
        return;
    }
}

// Destroys the sink object. If an engine exists, removeSinkFromEngine must have run first, or the
// engine would keep a dangling address. Resetting a family that was never installed does nothing.
void QNMeetingManager::deleteSink(Family family) {
    switch (family) {
    case Family::Room:
        mRoomEvent.reset();
        return;
    case Family::Chat:
        mChatEvent.reset();
        return;
    case Family::Doc:
        mDocEvent.reset();
        return;
    case Family::Audio:
        mAudiomEvent.reset();
        return;
    case Family::Lod:
        mLodEvent.reset();
        return;
    case Family::Video:
        mVideoEvent.reset();
        return;
    case Family::Vote:
        mVoteEvent.reset();
        return;
    case Family::As:
        mAsEvent.reset();
        return;
    case Family::Qa:
        mQaEvent.reset();
        return;
    }
}

// Entry points of the engine library are looked up at each call and may be absent, in which case
// the request is skipped.
void QNMeetingManager::engineClearAudioPlaybuffer() {
    if (auto f = EngineLibrary::current().clear_audio_playbuffer) f();
}

void QNMeetingManager::engineSetQaHistoryOff(int32_t off) {
    if (auto f = EngineLibrary::current().set_qa_history_off) f(off);
}

// Brings all nine families up to date. If a delegate setter has already installed the chat sink,
// for example, that one is kept and the other eight are added.
void QNMeetingManager::checkRoutineInstance() {
    createRoutineIfNeeded();
    for (Family f : {Family::Room, Family::Chat, Family::As, Family::Audio, Family::Video, Family::Lod, Family::Doc,
                     Family::Qa, Family::Vote})
        installSinkIfMissing(f);
}

// ---- Heartbeat -------------------------------------------------------------

void QNMeetingManager::startHeartBeating() {
    LQSDK_LOG(QString());
    // Cleared before the timer test, so a start while the timer already runs still leaves the
    // manager marked as active.
    m_isInvalidate = false;
    if (mTimer) return;
    // A Qt timer also fires inside modal dialogs, menus and live resizes,
    // which is where the engine must keep running.
    mTimer = new QTimer;
    // Asks Qt for millisecond accuracy; with a 10 ms interval the engine gets at most about 100
    // pumps a second.
    mTimer->setTimerType(Qt::PreciseTimer);
    mTimer->setInterval(10);
    QTimer* timer = mTimer;
    // The timer is also the context object, so the connection ends when the timer is deleted. The
    // captured pointer tells heartBeat which timer fired, even after mTimer has moved on to
    // another one.
    QObject::connect(timer, &QTimer::timeout, timer, [this, timer] { heartBeat(timer); });
    mTimer->start();
}

void QNMeetingManager::stopHeartBeating() {
    LQSDK_LOG(QString());
    if (!mTimer) return;
    // From here on a tick returns at its first test, even one that was already on its way.
    m_isInvalidate = true;
    mTimer->stop();
    // The tick that is running may be this timer's own.
    mTimer->deleteLater();
    // Forgetting the timer at once lets startHeartBeating create a new one while the old one still
    // waits for its deferred deletion.
    mTimer = nullptr;
}

// Pumps only if the manager is active, the tick comes from the current timer and the library
// offers the pump. Engine events are raised inside this call, so a handler may stop the heartbeat
// or tear the manager down while it is still on the stack.
void QNMeetingManager::heartBeat(QTimer* timer) {
    if (m_isInvalidate) return;
    if (timer != mTimer) {
        // Left over from an earlier start: it must not pump again.
        if (timer) timer->stop();
        return;
    }
    auto pump = EngineLibrary::current().VlHeartBeat;
    if (!pump) return;
    // An exception must not travel on into Qt's event loop, which does not support that. It is
    // logged and the timer keeps running, so the next tick pumps again.
    try {
        pump();
    } catch (const std::exception& e) {
        nk::log::write(QStringLiteral("exception = %1").arg(QString::fromUtf8(e.what())));
    } catch (...) {
        nk::log::write(QStringLiteral("exception = unknown"));
    }
}

// ---- Connecting ------------------------------------------------------------

void QNMeetingManager::connectExtraInitParam(const VLExtraInitParam* param) {
    LQSDK_LOG(QStringLiteral("param = %1").arg(param ? param->description() : QStringLiteral("(null)")));
    createRoutineIfNeeded();
    if (!mRoutine) return;
    if (auto f = EngineLibrary::current().set_allow_lod_with_mic) f();
    ExtraInitParam engineParam;
    // Zeroes the whole record, so whatever is not assigned below, or everything when param is
    // null, reaches the engine as zero and not as stack leftovers.
    std::memset(static_cast<void*>(&engineParam), 0, sizeof engineParam);
    if (param) {
        engineParam.enablePhoneSupport = param->enablePhoneSupport;
        engineParam.autoRecordOnServer = param->autoRecordOnServer;
        engineParam.videoMaxWidth = param->videoMaxWidth;
        engineParam.videoMaxHeight = param->videoMaxHeight;
        engineParam.videoMaxFps = param->videoMaxFps;
        engineParam.videoAutoFps = param->videoAutoFps;
        engineParam.fileshareMaxFileQuantity = param->fileshareMaxFileQuantity;
        engineParam.fileshareMaxSizePerFile = param->fileshareMaxSizePerFile;
    }
    // Stored first, so the saved copy is already current while the engine handles the record.
    cachedExtraInitParam(param);
    mRoutine->SetExtraInitParam(&engineParam);
}

void QNMeetingManager::cachedExtraInitParam(const VLExtraInitParam* param) {
    namespace keys = nk::bridgekeys;
    // For a null param the values of a freshly built VLExtraInitParam are written, which replaces
    // those of an earlier connection instead of leaving them in place.
    const VLExtraInitParam none;
    const VLExtraInitParam& p = param ? *param : none;
    auto& defaults = nk::UserDefaults::standard();
    // Numbers are saved as decimal text, so 640 is stored as the string "640"; a reader has to
    // convert it back.
    auto put = [&](const char* key, int value) { defaults.setString(QLatin1String(key), QString::number(value)); };
    put(keys::kExtraVideoMaxWidth, p.videoMaxWidth);
    put(keys::kExtraVideoMaxHeight, p.videoMaxHeight);
    put(keys::kExtraVideoMaxFps, p.videoMaxFps);
    put(keys::kExtraVideoAutoFps, p.videoAutoFps);
    put(keys::kExtraAutoRecordOnServer, p.autoRecordOnServer);
    put(keys::kExtraEnablePhoneSupport, p.enablePhoneSupport);
    put(keys::kExtraFileshareMaxFileQuantity, p.fileshareMaxFileQuantity);
    put(keys::kExtraFileshareMaxSizePerFile, p.fileshareMaxSizePerFile);
}

// Every connect call passes through here before it hands over its launch data. False means that no
// engine object could be created, and then neither heartbeat nor sinks are started.
bool QNMeetingManager::prepareConnection() {
    {
        // Engine creation and timer start share one lock with invalidate, so a teardown cannot
        // fall between the two.
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        createRoutineIfNeeded();
        if (!mRoutine) return false;
        startHeartBeating();
    }
    // Installs the sinks before the caller starts the connection, so that its outcome finds a
    // receiver.
    checkRoutineInstance();
    return true;
}

bool QNMeetingManager::connectBroadcastWithLaunchCode(const QString& launchCode) {
    LQSDK_LOG(QStringLiteral("launchCode = %1").arg(nk::log::mask(launchCode)));
    if (!prepareConnection()) return false;
    // The engine takes the part before the first "-"; the rest is the user code.
    const std::string code = launchCode.section(QLatin1Char('-'), 0, 0).toStdString();
    LQSDK_LOG(QString());
    return mRoutine->Init(code);
}

bool QNMeetingManager::connectBroadcastWithKeyValueString(const QString& keyValueString) {
    LQSDK_LOG(QStringLiteral("keyValueString = %1").arg(nk::log::mask(keyValueString)));
    if (!prepareConnection()) return false;
    // Unlike a launch code, this text is not cut at a dash; all of it goes to the engine as UTF-8.
    const std::string text = keyValueString.toStdString();
    LQSDK_LOG(QString());
    return mRoutine->InitWithParam(text);
}

// Does not create an engine: a connect call or a delegate setter must have done so before.
bool QNMeetingManager::join() {
    LQSDK_LOG(QString());
    if (!mRoutine) {
        LQSDK_LOG(QStringLiteral("mRoutine is nil"));
        return false;
    }
    return Join();
}

// Leaves the heartbeat, the sinks and the engine object to invalidate; this method only passes the
// request on.
bool QNMeetingManager::leaveAndShouldTerminateBroadcast(bool bTerminated) {
    LQSDK_LOG(QStringLiteral("bTerminated: %1").arg(int(bTerminated)));
    if (!mRoutine) {
        LQSDK_LOG(QStringLiteral("mRoutine is nil"));
        return false;
    }
    return Leave(bTerminated);
}

// The order matters: stop the pump, detach the sinks, destroy them, end capture, release the
// engine. A second call finds no timer and no engine and only resets empty pointers. The lock is
// recursive, so the same thread may enter again while it holds it.
void QNMeetingManager::invalidate() {
    LQSDK_LOG(QString());
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    stopHeartBeating();
    if (mRoutine) {
        for (Family f : {Family::Room, Family::Audio, Family::Video, Family::As, Family::Doc, Family::Chat,
                         Family::Qa, Family::Vote, Family::Lod})
            removeSinkFromEngine(f);
    }
    // Runs without an engine too, since the sinks belong to the manager and not to the engine.
    for (Family f : {Family::Room, Family::Audio, Family::Video, Family::Doc, Family::Chat, Family::Qa, Family::Vote,
                     Family::As, Family::Lod})
        deleteSink(f);
    if (mRoutine) {
        // No frame may reach the engine's input, and no camera stay open, once it is gone.
        endCaptureForEngineRelease();
        if (auto release = EngineLibrary::current().RoutineRelease) release();
        // Cleared even if the library has no release entry point, so the wrappers then act as they
        // do without an engine, and the next connect asks for a new one.
        mRoutine = nullptr;
    }
}

// ---- Delegates and raw observers -------------------------------------------

template <class T>
T* QNMeetingManager::delegateOf(const VLWeak<T>& slot) const {
    // The lock covers only the read, and the caller uses the delegate after it is released. This
    // mutex is not recursive, so calling a delegate under it would deadlock as soon as that
    // delegate used a setter or getter here.
    std::lock_guard<std::mutex> guard(m_slotMutex);
    return slot.get();
}

// Replaces the whole weak slot; a null delegate empties it.
template <class T>
void QNMeetingManager::storeDelegate(VLWeak<T>& slot, T* delegate) {
    std::lock_guard<std::mutex> guard(m_slotMutex);
    slot = VLWeak<T>(delegate);
}

// Generates one setter and getter pair. The delegate is stored before the sink is installed, so
// the first event already finds it. Setting null clears the slot but leaves the sink with the
// engine, and it creates no engine. logName is joined to the format text as adjacent literals, so
// it has to be a string literal.
#define NK_DELEGATE_PROPERTY(Type, getter, setter, slot, logName, family)      \
    void QNMeetingManager::setter(Type* delegate) {                            \
        LQSDK_LOG(QStringLiteral(logName " = %1").arg(describe(delegate)));    \
        storeDelegate(slot, delegate);                                         \
        if (!delegate) return;                                                 \
        createRoutineIfNeeded();                                               \
        installSinkIfMissing(family);                                          \
    }                                                                          \
    Type* QNMeetingManager::getter() const { return delegateOf(slot); }

// Each line ties a slot to the family whose sink feeds it: setBroadcastDelegate fills
// m_broadcastDelegate and makes sure the Room sink exists. A wrong family here would still
// compile, but could leave the delegate without its events.
NK_DELEGATE_PROPERTY(VLBroadcastDelegate, broadcastDelegate, setBroadcastDelegate, m_broadcastDelegate,
                     "broadcastDelegate", Family::Room)
NK_DELEGATE_PROPERTY(VLBroadcastChatDelegate, chatDelegate, setChatDelegate, m_chatDelegate, "chatDelegate",
                     Family::Chat)
NK_DELEGATE_PROPERTY(VLBroadcastASStreamDelegate, streamDelegate, setStreamDelegate, m_streamDelegate,
                     "desktopShareDelegate", Family::As)
NK_DELEGATE_PROPERTY(VLBroadcastAudioDelegate, audioDelegate, setAudioDelegate, m_audioDelegate, "audioDelegate",
                     Family::Audio)
NK_DELEGATE_PROPERTY(VLBroadcastVideoDelegate, videoDelegate, setVideoDelegate, m_videoDelegate, "videoDelegate",
                     Family::Video)
NK_DELEGATE_PROPERTY(VLBroadcastLodDelegate, lodDelegate, setLodDelegate, m_lodDelegate, "lodDelegate", Family::Lod)
NK_DELEGATE_PROPERTY(VLBroadcastDocumentDelegate, documentDelegate, setDocumentDelegate, m_documentDelegate,
                     "documentDelegate", Family::Doc)
NK_DELEGATE_PROPERTY(VLBroadcastQuestionDelegate, questionDelegate, setQuestionDelegate, m_questionDelegate,
                     "qaDelegate", Family::Qa)
NK_DELEGATE_PROPERTY(VLBroadcastInvestigationDelegate, investigationDelegate, setInvestigationDelegate,
                     m_investigationDelegate, "investigationDelegate", Family::Vote)

#undef NK_DELEGATE_PROPERTY

#define NK_OBSERVER_PROPERTY(Type, getter, setter, slot)                        \
    std::shared_ptr<Type> QNMeetingManager::getter() const {                    \
        std::lock_guard<std::mutex> guard(m_slotMutex);                         \
        return slot;                                                            \
    }                                                                           \
    void QNMeetingManager::setter(std::shared_ptr<Type> controller) {           \
        std::shared_ptr<Type> previous;                                         \
        std::lock_guard<std::mutex> guard(m_slotMutex);                         \
        previous.swap(slot);                                                    \
        slot = std::move(controller);                                           \
    }

NK_OBSERVER_PROPERTY(RoomDelegate, roomController, setRoomController, m_roomController)
NK_OBSERVER_PROPERTY(DocDelegate, docController, setDocController, m_docController)
NK_OBSERVER_PROPERTY(ChatDelegate, chatController, setChatController, m_chatController)
NK_OBSERVER_PROPERTY(AudioDelegate, audioController, setAudioController, m_audioController)
NK_OBSERVER_PROPERTY(ASDelegate, asController, setAsController, m_asController)
NK_OBSERVER_PROPERTY(LodDelegate, lodController, setLodController, m_lodController)
NK_OBSERVER_PROPERTY(VideoDelegate, videoController, setVideoController, m_videoController)
NK_OBSERVER_PROPERTY(QaDelegate, qaController, setQaController, m_qaController)
NK_OBSERVER_PROPERTY(VoteDelegate, voteController, setVoteController, m_voteController)
NK_OBSERVER_PROPERTY(FileDelegate, fileController, setFileController, m_fileController)

#undef NK_OBSERVER_PROPERTY
